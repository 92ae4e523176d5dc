// The declaration of the built-in value type `vec3`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

// Holds the compile-time description of the script type "vec3", which vec3TypeDeclaration()
// exposes as a constant reference. Rows name other script types such as "vec2", "mat4", "quat" and
// "var" by text, so this code needs none of their C++ declarations. The array below is the text of
// the "structures" argument and is used by one row, the "to_json" overload that introduces that
// argument. The same pattern holds for the whole overload family: an argument carries its text
// where it first appears and is listed bare in the longer overloads.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vec3");

// Three four-byte reals at 0, 4 and 8 give 12 bytes; with an alignment of 4 no padding is added to
// reach 16. The two-letter methods cover the ordered pairs of different components, 3 * 2 = 6, and
// the order of the letters is the order of the result: "zx" takes z first, then x. Assignment
// comes in pairs, "=" followed by "___constructor" with the same parameter type, for "vec2",
// "vec3", "real32" and "var"; a new source type needs both rows. "~=" and "!~=" end in "=" but are
// comparisons, so they return "bool" and carry kConstant.
constexpr TypeDecl kVec3{
    .name = "vec3",
    .layoutName = "core::Vec3",
    .size = 12,
    .alignment = 4,
    .tail = 12,
    .properties =
        {
            {"x", "real32", 0},
            {"y", "real32", 4},
            {"z", "real32", 8},
        },
    .methods =
        {
            {"abs", "vec3", {}, "Element-wise abs.", "", kConstant},
            {"dot", "real32", {{"vec3", "v2"}}, "", "", kConstant},
            {"dot_product", "real32", {{"vec3", "v2"}}, "", "", kConstant},
            {"distance", "real32", {{"vec3", "v2"}}, "", "", kConstant},
            {"distance_squared", "real32", {{"vec3", "v2"}}, "", "", kConstant},
            {"get_element", "real32", {{"uint32", "index"}}, "Returns the element at this location, x,y,z. (use ::element_x/y/z)", "", kConstant},
            {"max", "vec3", {{"vec3", "v0"}, {"vec3", "v1"}}, "Return component-wise maximum of the two vectors.", "", kStatic},
            {"min", "vec3", {{"vec3", "v0"}, {"vec3", "v1"}}, "Return component-wise minimum of the two vectors.", "", kStatic},
            {"normalize", "void", {}},
            {"normalized", "vec3", {}, "", "", kConstant},
            {"normalize_degrees", "void", {}, "Make all elements lie between (-180 ..180], assumes in degrees", "", 0},
            {"length", "real32", {}, "", "", kConstant},
            {"length_squared", "real32", {}, "", "", kConstant},
            {"cross", "vec3", {{"vec3", "v2"}}, "", "", kConstant},
            {"cross_product", "vec3", {{"vec3", "v2"}}, "", "", kConstant},
            {"lerp", "vec3", {{"real32", "t"}, {"vec3", "v0"}, {"vec3", "v1"}}, "", "", kStatic},
            {"vec3", "vec3", {{"real32", "x"}, {"real32", "y"}, {"real32", "z"}}, "", "", kStatic},
            {"radians_to_matrix", "mat4", {}, "Treats the vector like radian euler angles and returns a mat4 built from it, with zero translation.", "", kConstant},
            {"radians_to_matrix", "mat4", {{"vec3", "translation"}}, "Treats the vector like radian euler angles and returns a mat4 built from it, setting translation.", "", kConstant},
            {"degrees_to_matrix", "mat4", {}, "Treats the vector like degrees euler angles and returns a mat4 built from it, with zero translation.", "", kConstant},
            {"degrees_to_matrix", "mat4", {{"vec3", "translation"}}, "Treats the vector like degrees euler angles and returns a mat4 built from it, setting translation.", "", kConstant},
            {"radians_to_quat", "quat", {}, "Treats the vector like radian euler angles and returns a quat built from it.", "", kConstant},
            {"degrees_to_quat", "quat", {}, "Treats the vector like degrees euler angles and returns a quat built from it.", "", kConstant},
            {"approx_zero", "bool", {}, "Returns true if all x/y/z values are approximately equal to zero.", "", kConstant},
            {"xy", "vec2", {}, "Constructs a vec2 out of x and y components.", "", kConstant},
            {"yx", "vec2", {}, "Constructs a vec2 out of y and x components.", "", kConstant},
            {"xz", "vec2", {}, "Constructs a vec2 out of x and z components.", "", kConstant},
            {"zx", "vec2", {}, "Constructs a vec2 out of z and x components.", "", kConstant},
            {"yz", "vec2", {}, "Constructs a vec2 out of y and z components.", "", kConstant},
            {"zy", "vec2", {}, "Constructs a vec2 out of z and y components.", "", kConstant},
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("vec3"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("vec3"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("vec3", "json_structures_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, KESTRO_TO_JSON_STRUCTURES_TEXT("vec3"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("vec3"), "", kConstant},
            {"is_zero", "bool", {}, "", "6.6, use :k:meth:`approx_zero()<vec3.approx_zero>` method instead.", kConstant | kRemoved},
            {"is_non_zero", "bool", {}, "", "6.6, use :k:meth:`!approx_zero()<vec3.approx_zero>` method instead.", kConstant | kRemoved},
            {"___new", "vec3", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"-", "vec3", {}, "", "", kConstant | kOperator},
            {"+", "vec3", {{"vec3"}}, "", "", kConstant | kOperator},
            {"-", "vec3", {{"vec3"}}, "", "", kConstant | kOperator},
            {"*", "vec3", {{"vec3"}}, "", "", kConstant | kOperator},
            {"/", "vec3", {{"vec3"}}, "", "", kConstant | kOperator},
            {"%", "vec3", {{"vec3"}}, "", "", kConstant | kOperator},
            {"+", "vec3", {{"real32"}}, "", "", kConstant | kOperator},
            {"-", "vec3", {{"real32"}}, "", "", kConstant | kOperator},
            {"*", "vec3", {{"real32"}}, "", "", kConstant | kOperator},
            {"/", "vec3", {{"real32"}}, "", "", kConstant | kOperator},
            {"%", "vec3", {{"real32"}}, "", "", kConstant | kOperator},
            {"==", "bool", {{"vec3"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"vec3"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"vec2"}}, "", "", kOperator},
            {"___constructor", "void", {{"vec2"}}},
            {"=", "void", {{"vec3"}}, "", "", kOperator},
            {"___constructor", "void", {{"vec3"}}},
            {"=", "void", {{"real32"}}, "", "", kOperator},
            {"___constructor", "void", {{"real32"}}},
            {"+=", "void", {{"vec3"}}, "", "", kOperator},
            {"-=", "void", {{"vec3"}}, "", "", kOperator},
            {"*=", "void", {{"vec3"}}, "", "", kOperator},
            {"/=", "void", {{"vec3"}}, "", "", kOperator},
            {"%=", "void", {{"vec3"}}, "", "", kOperator},
            {"+=", "void", {{"real32"}}, "", "", kOperator},
            {"-=", "void", {{"real32"}}, "", "", kOperator},
            {"*=", "void", {{"real32"}}, "", "", kOperator},
            {"/=", "void", {{"real32"}}, "", "", kOperator},
            {"%=", "void", {{"real32"}}, "", "", kOperator},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"vec3"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"vec3"}}, "", "", kConstant | kOperator},
            {"___constructor", "void", {}},
            {"vec3", "vec3", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
};

}  // namespace

// Gives code outside the unnamed namespace access to kVec3, which has internal linkage and cannot
// be named from another source file. The result refers to one constant object that exists from
// program start to end, so a caller may keep the reference or the address, and has nothing to
// release. Being a constant expression, the table is complete before any dynamic initializer runs,
// so a call from one does not depend on the order of source files.
const TypeDecl& vec3TypeDeclaration() { return kVec3; }

}  // namespace type_library
