// The declaration of the engine class `group`: a visible object that holds visible children and
// decides how they are clipped. Beside the generated members it adds the clip mode with its
// setter, the four clip-mode constants and two properties the engine no longer has.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kClipModeDoc[] =
    "The clip mode of the group's children.\n"
    "\n"
    "Clipping uses a scissor rectangle: the group's axis-aligned bounding box clips the contents of the "
    "group per pixel. Rotation is not supported; to clip rotated objects or other shapes, use stencil "
    "clipping through :k:prop:`clip_object<visobj.clip_object>`.\n"
    "\n"
    "The clipping also limits the hit detection of the :k:class:`visobj<visobj>` children: without "
    "clipping, children outside the group's size still receive mouse, touch and pen input.\n"
    "\n"
    "The clip rectangle applies to all children and depends on the mode:\n"
    "\n"
    "- :k:const:`clip_inherit<group::clip_inherit>` (the default) adds no clipping to the current "
    "clip rectangle.\n"
    "- :k:const:`clip_enabled<group::clip_enabled>` clips to the group's bounding box, intersected "
    "with any clip rectangle further up the scene tree.\n"
    "- :k:const:`clip_disabled<group::clip_disabled>` stops clipping of groups higher in the scene "
    "tree from applying to this group's children.\n"
    "- :k:const:`clip_override<group::clip_override>` ignores the clip rectangles further up and "
    "clips to this group's bounding box.";

constexpr const char kSeeClipMode[] = "See :k:prop:`clip_mode<group.clip_mode>`.";

// Reads take the field; assignments go through the setter.
constexpr PropertyDecl kGroupProperties[] = {
    {.name = "clip_mode", .type = "int32", .offset = 736, .flags = PropertyFlag::Setter, .documentation = kClipModeDoc},
    {.name = "is_private", .type = "void", .removal = "in 3.3"},
    {.name = "is_flattened", .type = "void", .removal = "in 3.3"},
};

// Not in value order: the override mode came before the two others.
constexpr ConstantDecl kGroupConstants[] = {
    {.name = "clip_inherit", .type = "int32", .value = ValueDecl::ofSigned(0), .documentation = kSeeClipMode},
    {.name = "clip_enabled", .type = "int32", .value = ValueDecl::ofSigned(2), .documentation = kSeeClipMode},
    {.name = "clip_disabled", .type = "int32", .value = ValueDecl::ofSigned(3), .documentation = kSeeClipMode},
    {.name = "clip_override", .type = "int32", .value = ValueDecl::ofSigned(1), .documentation = kSeeClipMode},
};

// The visobj part ends at 736, where the one field of the group begins.
constexpr TypeDecl kGroup{
    .name = "group",
    .size = 752,
    .alignment = 16,
    .tail = 752,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kGroupProperties,
    .constants = kGroupConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::group{&kGroup, 1};

}  // namespace type_library
