// The declaration of the built-in value type `vertex`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

// Reached through a private getter and setter whose engine symbols name a const reader.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter |
                                PropertyFlag::ConstantGetter;

constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vertex");

constexpr TypeDecl kVertex{
    .name = "vertex",
    .layoutName = "core::Vertex",
    .size = 68,
    .alignment = 4,
    .tail = 68,
    .properties =
        {
            {"position", "vec3", 0},
            {"color", "color", 12},
            {"texcoord0", "vec2", 16},
            {"normal", "vec3", 24},
            {"tangent", "vec3", 36},
            {"binormal", "vec3", 48},
            {"bone_weight0", "uint8", 0, kAccessors},
            {"bone_weight1", "uint8", 0, kAccessors},
            {"bone_weight2", "uint8", 0, kAccessors},
            {"bone_weight3", "uint8", 0, kAccessors},
            {"bone_index0", "uint8", 0, kAccessors},
            {"bone_index1", "uint8", 0, kAccessors},
            {"bone_index2", "uint8", 0, kAccessors},
            {"bone_index3", "uint8", 0, kAccessors},
        },
    // "uv0" is a further name of the texture coordinate; x, y, z and u, v reach into fields.
    .propertyAliases = {{"uv0", "texcoord0"}},
    .memberAliases = {{"x", "position", "x"}, {"y", "position", "y"}, {"z", "position", "z"}, {"u", "texcoord0", "x"}, {"v", "texcoord0", "y"}},
    .methods =
        {
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("vertex"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("vertex"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("vertex", "json_structures_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, KESTRO_TO_JSON_STRUCTURES_TEXT("vertex"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("vertex"), "", kConstant},
            {"___new", "vertex", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"==", "bool", {{"vertex"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"vertex"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"vertex"}}, "", "", kOperator},
            {"___constructor", "void", {{"vertex"}}},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"vertex"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"vertex"}}, "", "", kConstant | kOperator},
            {"___constructor", "void", {}},
            {"vertex", "vertex", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
};

}  // namespace

const TypeDecl& vertexTypeDeclaration() { return kVertex; }

}  // namespace type_library
