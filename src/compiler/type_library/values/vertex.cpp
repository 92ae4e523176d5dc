// The declaration of the built-in value type `vertex`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// Reached through a private getter and setter whose engine symbols name a const reader.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter |
                                PropertyFlag::ConstantGetter;

constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vertex");

constexpr PropertyDecl kVertexProperties[] = {
    {.name = "position", .type = "vec3", .offset = 0},
    {.name = "color", .type = "color", .offset = 12},
    {.name = "texcoord0", .type = "vec2", .offset = 16},
    {.name = "normal", .type = "vec3", .offset = 24},
    {.name = "tangent", .type = "vec3", .offset = 36},
    {.name = "binormal", .type = "vec3", .offset = 48},
    {.name = "bone_weight0", .type = "uint8", .flags = kAccessors},
    {.name = "bone_weight1", .type = "uint8", .flags = kAccessors},
    {.name = "bone_weight2", .type = "uint8", .flags = kAccessors},
    {.name = "bone_weight3", .type = "uint8", .flags = kAccessors},
    {.name = "bone_index0", .type = "uint8", .flags = kAccessors},
    {.name = "bone_index1", .type = "uint8", .flags = kAccessors},
    {.name = "bone_index2", .type = "uint8", .flags = kAccessors},
    {.name = "bone_index3", .type = "uint8", .flags = kAccessors},
};

constexpr AliasDecl kVertexPropertyAliases[] = {{"uv0", "texcoord0"}};

constexpr AliasDecl kVertexMemberAliases[] = {{"x", "position", "x"}, {"y", "position", "y"}, {"z", "position", "z"}, {"u", "texcoord0", "x"}, {"v", "texcoord0", "y"}};

constexpr MethodDecl kVertexOwnMethods[] = {
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("vertex"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("vertex"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("vertex", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("vertex"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("vertex"), .attributes = kConstant},
};

constexpr auto kVertexMethods = joinRows(kVertexOwnMethods, kValueMaking<"vertex">, kEquality<"vertex">,
                                         kAssignAndConstruct<"vertex">, kAssignAndConstruct<"var">,
                                         kApproxEquality<"vertex">, kValueEnd<"vertex">);

constexpr TypeDecl kVertex{
    .name = "vertex",
    .size = 68,
    .alignment = 4,
    .tail = 68,
    .properties = kVertexProperties,
    // "uv0" is a further name of the texture coordinate; x, y, z and u, v reach into fields.
    .propertyAliases = kVertexPropertyAliases,
    .memberAliases = kVertexMemberAliases,
    .methods = kVertexMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::vertex{&kVertex, 1};

}  // namespace type_library
