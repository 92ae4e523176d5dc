// The declaration of the engine class `camera`: how a scene is seen. The eye, the clip distances,
// the field of view and the two matrices are fields the engine writes through its setters; the
// way the matrices are obtained and the screen corners of the generic way are plain fields; the
// camera-space matrix is the engine's own. The ambient colour is also known by its British name.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSetter = PropertyFlag::Setter;

// From 736, where the visobj part ends, without gaps up to the last screen corner; the matrices
// start at the next multiple of 16.
constexpr PropertyDecl kCameraProperties[] = {
    {.name = "type", .type = "uint32", .offset = 736,
     .documentation =
         "Defines how the view and projection matrix is calculated:\n\n"
         "- :k:const:`look_at_based<camera::look_at_based>`: from the :k:prop:`eye<camera.eye>` position, the "
         ":k:prop:`look_at<camera.look_at>` position, the :k:prop:`up<camera.up>` vector and the "
         ":k:prop:`fov<camera.fov>`.\n"
         "- :k:const:`orientation_based<camera::orientation_based>`: from the :k:prop:`eye<camera.eye>` "
         "position, the eye's orientation and the :k:prop:`fov<camera.fov>`; the eye looks down its z axis.\n"
         "- :k:const:`generic<camera::generic>`: from the :k:prop:`eye<camera.eye>` position and three corners "
         "of the screen, :k:prop:`screen_bl<camera.screen_bl>`, :k:prop:`screen_tl<camera.screen_tl>` and "
         ":k:prop:`screen_br<camera.screen_br>`; the screen is taken to be planar.\n"
         "- :k:const:`custom<camera::custom>`: No calculation takes place, script must provide both the view and "
         "projection matrix."},
    {.name = "eye", .type = "vec3", .offset = 740, .flags = kSetter,
     .documentation = "The position of the camera's eye in world space."},
    {.name = "frustum_near", .type = "real32", .offset = 752, .flags = kSetter,
     .documentation = "The distance to the near clip plane."},
    {.name = "frustum_far", .type = "real32", .offset = 756, .flags = kSetter,
     .documentation = "The distance to the far clip plane."},
    {.name = "ambient_color", .type = "color", .offset = 760, .flags = kSetter,
     .documentation = "The ambient lighting value, passed to the shaders when rendering."},
    {.name = "up", .type = "vec3", .offset = 764, .flags = kSetter,
     .documentation = "The camera's up vector. An input when :k:prop:`type<camera.type>` is "
                      ":k:const:`look_at_based<camera::look_at_based>`."},
    {.name = "look_at", .type = "vec3", .offset = 776, .flags = kSetter,
     .documentation = "The position in world space that the camera looks at when :k:prop:`type<camera.type>` is "
                      ":k:const:`look_at_based<camera::look_at_based>`. Note this is *not* the look_at vector."},
    {.name = "fov", .type = "real32", .offset = 788, .flags = kSetter,
     .documentation = "The field of view. An input when :k:prop:`type<camera.type>` is "
                      ":k:const:`look_at_based<camera::look_at_based>` or "
                      ":k:const:`orientation_based<camera::orientation_based>`."},
    {.name = "screen_bl", .type = "vec3", .offset = 792,
     .documentation = "The position in world space of the bottom left corner of the rendered screen. Used only "
                      "when :k:prop:`type<camera.type>` is :k:const:`generic<camera::generic>`."},
    {.name = "screen_tl", .type = "vec3", .offset = 804,
     .documentation = "The position in world space of the top left corner of the rendered screen. Used only "
                      "when :k:prop:`type<camera.type>` is :k:const:`generic<camera::generic>`."},
    {.name = "screen_br", .type = "vec3", .offset = 816,
     .documentation = "The position in world space of the bottom right corner of the rendered screen. Used only "
                      "when :k:prop:`type<camera.type>` is :k:const:`generic<camera::generic>`."},
    {.name = "projection_matrix", .type = "mat4", .offset = 832, .flags = kSetter},
    {.name = "view_matrix", .type = "mat4", .offset = 896, .flags = kSetter},
    {.name = "world_to_camera_matrix", .type = "mat4", .offset = 960, .flags = PropertyFlag::ReadOnly,
     .documentation = "When :k:prop:`type<camera.type>` is :k:const:`look_at_based<camera::look_at_based>` or "
                      ":k:const:`orientation_based<camera::orientation_based>`, the engine fills it: it is "
                      "populated with the unscaled view matrix."},
};

constexpr AliasDecl kCameraPropertyAliases[] = {{"ambient_colour", "ambient_color"}};

// The values of `type`.
constexpr auto way = uint32Constant;
constexpr ConstantDecl kCameraConstants[] = {
    way("look_at_based", 0), way("orientation_based", 1), way("generic", 2), way("custom", 3),
};

constexpr TypeDecl kCamera{
    .name = "camera",
    .size = 1040,
    .alignment = 16,
    .tail = 1040,
    .vTableTail = 224,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kCameraProperties,
    .propertyAliases = kCameraPropertyAliases,
    .constants = kCameraConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::camera{&kCamera, 1};

}  // namespace type_library
