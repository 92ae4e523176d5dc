// The declaration of the built-in value type `vec2`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

namespace Attribute = object_model::MethodAttribute;
constexpr auto kConstant = Attribute::Constant;
constexpr auto kStatic = Attribute::Static;
constexpr auto kRemoved = Attribute::Removed;
constexpr auto kOperator = Attribute::OperatorMethod;

constexpr const char kStructuresDoc[] =
    "An argument that controls the representation of the vec2. Use one of\n"
    ":k:const:`string::json_structures_as_* <string::json_structures_as_objects>` constants.";

constexpr TypeDecl kVec2{
    .name = "vec2",
    .layoutName = "core::Vec2",
    .size = 8,
    .alignment = 4,
    .tail = 8,
    .properties =
        {
            {"x", "real32", 0},
            {"y", "real32", 4},
        },
    .methods =
        {
            {"dot", "real32", {{"vec2", "v2"}}, "", "", kConstant},
            {"dot_product", "real32", {{"vec2", "v2"}}, "", "", kConstant},
            {"distance", "real32", {{"vec2", "v2"}}, "", "", kConstant},
            {"distance_squared", "real32", {{"vec2", "v2"}}, "", "", kConstant},
            {"max", "vec2", {{"vec2", "v0"}, {"vec2", "v1"}}, "Return component-wise maximum of the two vectors.", "", kStatic},
            {"min", "vec2", {{"vec2", "v0"}, {"vec2", "v1"}}, "Return component-wise minimum of the two vectors.", "", kStatic},
            {"normalize", "void", {}},
            {"normalized", "vec2", {}, "", "", kConstant},
            {"length", "real32", {}, "", "", kConstant},
            {"length_squared", "real32", {}, "", "", kConstant},
            {"lerp", "vec2", {{"real32", "t"}, {"vec2", "v0"}, {"vec2", "v1"}}, "", "", kStatic},
            {"vec2", "vec2", {{"real32", "x"}, {"real32", "y"}}, "", "", kStatic},
            {"approx_zero", "bool", {}, "Returns true if both x and y values are approximately equal to zero.", "", kConstant},
            {"to_json", "string", {}, "Converts the vec2 to JSON.\n\nThe same as\n:code:`vec2.to_json(string::json_indent_default_human_readable)`.\n\nNote that the direct conversion of a vec2 to a string is identical to\n:code:`vec2.to_json(string::json_indent_default_to_string, string::json_new_lines_default_to_string, string::json_structures_default_to_string, string::json_spaces_default_to_string)`\n\nSome of those constants are different, so the result is different.\n\nThe set of :code:`*_default_to_string` constants makes a more compact (but not the most compact)\nrepresentation suitable for logging but still more or less readable.\n\nThe set of :code:`*_default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis significantly easier to read for humans.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, "Converts the vec2 to JSON.\n\nThis overload allows to control generation of indents in JSON.\n\nThe same as\n:code:`vec2.to_json(indent_size, string::json_new_lines_default_human_readable)`\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, "Converts the vec2 to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\nThe same as\n:code:`vec2.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, "Converts the vec2 to JSON.\n\nThis overload allows to control presentation of structures in JSON.\n\nThe same as\n:code:`vec2.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_readable)`\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, "Converts the vec2 to JSON.\n\nThis overload allows to control all aspects of JSON generation.\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.", "", kConstant},
            {"is_zero", "bool", {}, "", "6.6, use :k:meth:`approx_zero()<vec2.approx_zero>` method instead.", kConstant | kRemoved},
            {"is_non_zero", "bool", {}, "", "6.6, use :k:meth:`!approx_zero()<vec2.approx_zero>` method instead.", kConstant | kRemoved},
            {"___new", "vec2", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"-", "vec2", {}, "", "", kConstant | kOperator},
            {"+", "vec2", {{"vec2"}}, "", "", kConstant | kOperator},
            {"-", "vec2", {{"vec2"}}, "", "", kConstant | kOperator},
            {"*", "vec2", {{"vec2"}}, "", "", kConstant | kOperator},
            {"/", "vec2", {{"vec2"}}, "", "", kConstant | kOperator},
            {"%", "vec2", {{"vec2"}}, "", "", kConstant | kOperator},
            {"+", "vec2", {{"real32"}}, "", "", kConstant | kOperator},
            {"-", "vec2", {{"real32"}}, "", "", kConstant | kOperator},
            {"*", "vec2", {{"real32"}}, "", "", kConstant | kOperator},
            {"/", "vec2", {{"real32"}}, "", "", kConstant | kOperator},
            {"%", "vec2", {{"real32"}}, "", "", kConstant | kOperator},
            {"==", "bool", {{"vec2"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"vec2"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"vec2"}}, "", "", kOperator},
            {"___constructor", "void", {{"vec2"}}},
            {"=", "void", {{"real32"}}, "", "", kOperator},
            {"___constructor", "void", {{"real32"}}},
            {"+=", "void", {{"vec2"}}, "", "", kOperator},
            {"-=", "void", {{"vec2"}}, "", "", kOperator},
            {"*=", "void", {{"vec2"}}, "", "", kOperator},
            {"/=", "void", {{"vec2"}}, "", "", kOperator},
            {"%=", "void", {{"vec2"}}, "", "", kOperator},
            {"+=", "void", {{"real32"}}, "", "", kOperator},
            {"-=", "void", {{"real32"}}, "", "", kOperator},
            {"*=", "void", {{"real32"}}, "", "", kOperator},
            {"/=", "void", {{"real32"}}, "", "", kOperator},
            {"%=", "void", {{"real32"}}, "", "", kOperator},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"vec2"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"vec2"}}, "", "", kConstant | kOperator},
            {"___constructor", "void", {}},
            {"vec2", "vec2", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
};

}  // namespace

const TypeDecl& vec2TypeDeclaration() { return kVec2; }

}  // namespace type_library
