// The declaration of the engine class `image_rect_reflected`: an image both cropped to the
// object's rectangle and reflected. It derives from `image` itself and declares the reflection
// settings and the cropping settings and crop modes again as its own, the reflection fields first;
// the alignment names of earlier versions remain as removed names that say what to assign
// instead. Scripts make these images, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/visual2d/image_rows.h"

namespace type_library {
namespace {

using Crop = image_rows::CropSettings<"image_rect_reflected", image_rows::kImageEnd + image_rows::kReflectionPart>;

constexpr const char kUseAlignXCentre[] = "in 3.3, use :code:`.align_x = 0.5` instead.";
constexpr const char kUseAlignYCentre[] = "in 3.3, use :code:`.align_y = 0.5` instead.";

// Both spellings of the centre names were names of their own.
constexpr PropertyDecl kRemovedAlignments[] = {
    {.name = "align_left", .type = "void", .removal = "in 3.3, use :code:`.align_x = 0` instead."},
    {.name = "align_centre", .type = "void", .removal = kUseAlignXCentre},
    {.name = "align_center", .type = "void", .removal = kUseAlignXCentre},
    {.name = "align_right", .type = "void", .removal = "in 3.3, use :code:`.align_x = 1` instead."},
    {.name = "valign_top", .type = "void", .removal = "in 3.3, use :code:`.align_y = 1` instead."},
    {.name = "valign_centre", .type = "void", .removal = kUseAlignYCentre},
    {.name = "valign_center", .type = "void", .removal = kUseAlignYCentre},
    {.name = "valign_bottom", .type = "void", .removal = "in 3.3, use :code:`.align_y = 0` instead."},
    {.name = "valign", .type = "void",
     .removal = "in 3.3, use :k:prop:`align_y<image_rect_reflected.align_y>` instead."},
    {.name = "align", .type = "void",
     .removal = "in 3.3, use :k:prop:`align_x<image_rect_reflected.align_x>` instead."},
};

constexpr auto kImageRectReflectedProperties =
    joinRows(image_rows::kReflectionProperties, Crop::kRows, kRemovedAlignments);

constexpr TypeDecl kImageRectReflected{
    .name = "image_rect_reflected",
    .size = 928,
    .alignment = 16,
    .tail = 928,
    .vTableTail = 232,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kImageRectReflectedProperties,
    .constants = image_rows::kCropModes,
};

}  // namespace

constexpr std::span<const TypeDecl> units::image_rect_reflected{&kImageRectReflected, 1};

}  // namespace type_library
