// The declaration of the engine class `image_slicer`: an image with four slice distances, each
// read in place and assigned through the engine, that reports the position and the size of its
// contents as read-only vectors whose components have names of their own. No member has a text.
// Scripts make image slicers, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/visual2d/image_rows.h"

namespace type_library {
namespace {

constexpr uint64_t kSlices = image_rows::kImageEnd;

constexpr PropertyDecl kImageSlicerProperties[] = {
    {.name = "slice_left", .type = "int32", .offset = kSlices, .flags = PropertyFlag::Setter},
    {.name = "slice_right", .type = "int32", .offset = kSlices + 4, .flags = PropertyFlag::Setter},
    {.name = "slice_top", .type = "int32", .offset = kSlices + 8, .flags = PropertyFlag::Setter},
    {.name = "slice_bottom", .type = "int32", .offset = kSlices + 12, .flags = PropertyFlag::Setter},
    {.name = "contents_position", .type = "vec2", .offset = kSlices + 16, .flags = PropertyFlag::ReadOnly},
    {.name = "contents_size", .type = "vec2", .offset = kSlices + 24, .flags = PropertyFlag::ReadOnly},
};

// The size's components keep the vector's names: its width is its x.
constexpr AliasDecl kImageSlicerMemberAliases[] = {
    {"contents_x", "contents_position", "x"},
    {"contents_y", "contents_position", "y"},
    {"contents_width", "contents_size", "x"},
    {"contents_height", "contents_size", "y"},
};

constexpr TypeDecl kImageSlicer{
    .name = "image_slicer",
    .size = 928,
    .alignment = 16,
    .tail = 928,
    .vTableTail = 232,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kImageSlicerProperties,
    .memberAliases = kImageSlicerMemberAliases,
};

}  // namespace

constexpr std::span<const TypeDecl> units::image_slicer{&kImageSlicer, 1};

}  // namespace type_library
