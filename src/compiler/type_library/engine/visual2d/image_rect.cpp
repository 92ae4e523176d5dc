// The declaration of the engine class `image_rect`: an image cropped to the object's own
// rectangle, by a crop mode and a horizontal and a vertical alignment, each read in place and
// assigned through the engine, with the crop modes as class constants. Scripts make image rects,
// so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/visual2d/image_rows.h"

namespace type_library {
namespace {

// The cropping fields follow the image part directly.
using Crop = image_rows::CropSettings<"image_rect", image_rows::kImageEnd>;

constexpr TypeDecl kImageRect{
    .name = "image_rect",
    .size = 912,
    .alignment = 16,
    .tail = 912,
    .vTableTail = 232,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = Crop::kRows,
    .constants = image_rows::kCropModes,
    .documentation = "Crops a source image to the size of the image_rect. The cropping behaviour can be controlled "
                     "through cropmode and the align and valign properties.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::image_rect{&kImageRect, 1};

}  // namespace type_library
