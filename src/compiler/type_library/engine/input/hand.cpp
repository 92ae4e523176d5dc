// The declaration of the engine class `hand`: one tracked hand as a depth camera fills it, by
// thirteen values; its fingers name it by their hand id. Scripts make the objects that the camera
// fills, so the runner adds the generated constructors and destructor. Only the engagement is
// writable, and only the values that depend on the camera's settings carry documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kReadOnly = PropertyFlag::ReadOnly;

// The side of the body and the engagement are plain numbers: the class names none of their values.
constexpr PropertyDecl kHandProperties[] = {
    {.name = "id", .type = "int32", .offset = 272, .flags = kReadOnly},
    {.name = "position", .type = "vec3", .offset = 276, .flags = kReadOnly},
    {.name = "screen_position", .type = "vec3", .offset = 288, .flags = kReadOnly},
    {.name = "adaptive_position", .type = "vec3", .offset = 300, .flags = kReadOnly,
     .documentation = "The position of the hand in a three-dimensional normalised coordinate system within the "
                      "adaptive bounding box, each axis taken on its own, with values from 0 to 1. It is only "
                      "available when :k:prop:`use_cursor<realsense_camera.use_cursor>` is in use."},
    {.name = "palm_direction", .type = "vec3", .offset = 312, .flags = kReadOnly},
    {.name = "palm_normal", .type = "vec3", .offset = 324, .flags = kReadOnly},
    {.name = "velocity", .type = "vec3", .offset = 336, .flags = kReadOnly},
    {.name = "wrist_position", .type = "vec3", .offset = 348, .flags = kReadOnly},
    {.name = "wrist_screen_position", .type = "vec2", .offset = 360, .flags = kReadOnly},
    {.name = "radius", .type = "real32", .offset = 368, .flags = kReadOnly},
    {.name = "openness", .type = "real32", .offset = 372, .flags = kReadOnly,
     .documentation = "How open the hand is, from 0 for closed to 1 for open."},
    {.name = "body_side", .type = "int32", .offset = 376, .flags = kReadOnly,
     .documentation = "The side of the body the hand belongs to: 0 unknown, 1 the left hand, 2 the right hand."},
    {.name = "engagement", .type = "int32", .offset = 380,
     .documentation = "The percentage of engagement on a cursor, from 0 to 100. The value -1 reports an error: "
                      "either :k:prop:`engagement_time<realsense_camera.engagement_time>` is below 32 ms or "
                      ":k:prop:`use_cursor<realsense_camera.use_cursor>` is not set."},
};

constexpr TypeDecl kHand{
    .name = "hand",
    .size = 384,
    .alignment = 8,
    .tail = 384,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kHandProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::hand{&kHand, 1};

}  // namespace type_library
