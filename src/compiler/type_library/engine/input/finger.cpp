// The declaration of the engine class `finger`: one tracked finger as a depth camera fills it, by
// eight read-only values, among them the id of the hand it belongs to. Scripts make the objects
// that the camera fills, so the runner adds the generated constructors and destructor; neither the
// class nor a member carries documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kReadOnly = PropertyFlag::ReadOnly;

// The screen position is two-dimensional here, three-dimensional in `hand`.
constexpr PropertyDecl kFingerProperties[] = {
    {.name = "id", .type = "int32", .offset = 272, .flags = kReadOnly},
    {.name = "position", .type = "vec3", .offset = 276, .flags = kReadOnly},
    {.name = "screen_position", .type = "vec2", .offset = 288, .flags = kReadOnly},
    {.name = "direction", .type = "vec3", .offset = 296, .flags = kReadOnly},
    {.name = "velocity", .type = "vec3", .offset = 308, .flags = kReadOnly},
    {.name = "is_finger", .type = "bool", .offset = 320, .flags = kReadOnly},
    {.name = "length", .type = "real32", .offset = 324, .flags = kReadOnly},
    {.name = "hand_id", .type = "int32", .offset = 328, .flags = kReadOnly},
};

constexpr TypeDecl kFinger{
    .name = "finger",
    .size = 336,
    .alignment = 8,
    .tail = 336,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kFingerProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::finger{&kFinger, 1};

}  // namespace type_library
