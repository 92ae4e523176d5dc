// The declaration of the built-in value type `vertex`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

namespace Attribute = object_model::MethodAttribute;
constexpr auto kConstant = Attribute::Constant;
constexpr auto kStatic = Attribute::Static;
constexpr auto kOperator = Attribute::OperatorMethod;
// Reached through a private getter and setter whose engine symbols name a const reader.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter |
                                PropertyFlag::ConstantGetter;

constexpr const char kStructuresDoc[] =
    "An argument that controls the representation of the vertex. Use one of\n"
    ":k:const:`string::json_structures_as_* <string::json_structures_as_objects>` constants.";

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
            {"to_json", "string", {}, "Converts the vertex to JSON.\n\nThe same as\n:code:`vertex.to_json(string::json_indent_default_human_readable)`.\n\nNote that the direct conversion of a vertex to a string is identical to\n:code:`vertex.to_json(string::json_indent_default_to_string, string::json_new_lines_default_to_string, string::json_structures_default_to_string, string::json_spaces_default_to_string)`\n\nSome of those constants are different, so the result is different.\n\nThe set of :code:`*_default_to_string` constants makes a more compact (but not the most compact)\nrepresentation suitable for logging but still more or less readable.\n\nThe set of :code:`*_default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis significantly easier to read for humans.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, "Converts the vertex to JSON.\n\nThis overload allows to control generation of indents in JSON.\n\nThe same as\n:code:`vertex.to_json(indent_size, string::json_new_lines_default_human_readable)`\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, "Converts the vertex to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\nThe same as\n:code:`vertex.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, "Converts the vertex to JSON.\n\nThis overload allows to control presentation of structures in JSON.\n\nThe same as\n:code:`vertex.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_readable)`\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, "Converts the vertex to JSON.\n\nThis overload allows to control all aspects of JSON generation.\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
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
