// The declaration of the engine class `material`: the surface appearance visual objects are drawn
// with. The diffuse colour is a field where the stobj part ends; the four texture slots have no
// field and are read and written through the engine, and each is also known by the two names of
// its role. The rendering settings of earlier versions stay declared as removed properties that
// say when they went and what replaces them. Nothing of the class carries a text.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSlot = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;

constexpr PropertyDecl kMaterialProperties[] = {
    {.name = "diffuse_color", .type = "color", .offset = 272},
    {.name = "texture0", .type = "texture_buffer", .flags = kSlot},
    {.name = "texture1", .type = "texture_buffer", .flags = kSlot},
    {.name = "texture2", .type = "texture_buffer", .flags = kSlot},
    {.name = "texture3", .type = "texture_buffer", .flags = kSlot},
    // The settings of earlier versions.
    {.name = "primitive_type", .type = "void", .removal = "in 6.2, write a shader instead."},
    {.name = "render_mode", .type = "void", .removal = "in 3.3"},
    {.name = "normalize_normals", .type = "void", .removal = "in 3.3"},
    {.name = "backface_culling", .type = "void", .removal = "in 3.3"},
    {.name = "lighting", .type = "void", .removal = "in 3.3"},
    {.name = "ambient_color", .type = "void", .removal = "in 3.3"},
    {.name = "ambient_colour", .type = "void", .removal = "in 3.3"},
    {.name = "effect", .type = "void", .removal = "in 4.4"},
    {.name = "smoothing_group", .type = "void", .removal = "in 5.19"},
    {.name = "depth_testing", .type = "void",
     .removal = "in 6.0, use :k:prop:`visobj.depth_testing<visobj.depth_testing>` instead."},
    {.name = "depth_writing", .type = "void",
     .removal = "in 6.0, use :k:prop:`visobj.depth_writing<visobj.depth_writing>` instead."},
};

// The texture slots by their roles.
constexpr AliasDecl kMaterialPropertyAliases[] = {
    {"diffuse_colour", "diffuse_color"}, {"diffuse_map", "texture0"},  {"diffuse_texture", "texture0"},
    {"ambient_map", "texture1"},         {"ambient_texture", "texture1"}, {"normal_map", "texture2"},
    {"normal_texture", "texture2"},      {"specular_map", "texture3"}, {"specular_texture", "texture3"},
};

// The primitive types; there is no value 2.
constexpr auto primitive = int32Constant;
constexpr ConstantDecl kMaterialConstants[] = {primitive("point", 0), primitive("line", 1), primitive("triangle", 3)};

constexpr TypeDecl kMaterial{
    .name = "material",
    .size = 424,
    .alignment = 8,
    .tail = 424,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kMaterialProperties,
    .propertyAliases = kMaterialPropertyAliases,
    .constants = kMaterialConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::material{&kMaterial, 1};

}  // namespace type_library
