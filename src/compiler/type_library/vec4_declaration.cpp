// The declaration of the built-in value type `vec4`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

namespace Attribute = object_model::MethodAttribute;
// Marks the rows that leave the object unchanged. In this table the rows with it return a value,
// whereas in-place methods such as "normalize" and the assignments return "void" and go without
// it; a new reading method needs it spelled out in its last column. The four names here shorten
// the rows and can be joined with "|".
constexpr auto kConstant = Attribute::Constant;
// For rows called without an object, which therefore receive all their inputs as parameters:
// "lerp" lists both end points after "t", and the two "vec4" rows and "___new" return a fresh
// value. These rows do not carry kConstant, as there is no object for it to apply to.
constexpr auto kStatic = Attribute::Static;
// Goes together with a filled fifth column, the text that starts with a version and names the
// replacement, as in "is_zero" and "is_non_zero". Rows without this flag keep that column empty.
// The row itself stays in the table, with its full signature and its other flags.
constexpr auto kRemoved = Attribute::Removed;
// Set on rows whose name is a symbol, such as "+", "==" or "+=". The "___constructor" rows go
// without it although they take the same parameters as the "=" rows before them. Comparisons and
// arithmetic add kConstant; "=" and the compound assignments use this flag alone.
constexpr auto kOperator = Attribute::OperatorMethod;

// An array with static storage, so the row that refers to it can hold its address in a constant
// expression. It is in the unnamed namespace, which lets other source files use the same name for
// the text of their own type.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vec4");

// Four four-byte reals at 0, 4, 8 and 12 end at 16, the declared size; the alignment stays 4, so a
// "vec4" may start at an address that is not a multiple of 16. The component methods cover every
// ordered choice of different letters: 4 * 3 = 12 pairs returning "vec2" and 4 * 3 * 2 = 24
// triples returning "vec3". A repeated letter such as "xx" has no row, nor has a reordering of all
// four. Both narrower vectors are accepted as sources, each through an "=" row and a
// "___constructor" row.
constexpr TypeDecl kVec4{
    .name = "vec4",
    .layoutName = "core::Vec4",
    .size = 16,
    .alignment = 4,
    .tail = 16,
    .properties =
        {
            {"x", "real32", 0},
            {"y", "real32", 4},
            {"z", "real32", 8},
            {"w", "real32", 12},
        },
    .methods =
        {
            {"dot", "real32", {{"vec4", "v2"}}, "", "", kConstant},
            {"dot_product", "real32", {{"vec4", "v2"}}, "", "", kConstant},
            {"distance", "real32", {{"vec4", "v2"}}, "", "", kConstant},
            {"distance_squared", "real32", {{"vec4", "v2"}}, "", "", kConstant},
            {"normalize", "void", {}},
            {"normalized", "vec4", {}, "", "", kConstant},
            {"length", "real32", {}, "", "", kConstant},
            {"length_squared", "real32", {}, "", "", kConstant},
            {"lerp", "vec4", {{"real32", "t"}, {"vec4", "v0"}, {"vec4", "v1"}}, "", "", kStatic},
            {"vec4", "vec4", {{"real32", "x"}, {"real32", "y"}, {"real32", "z"}, {"real32", "w"}}, "", "", kStatic},
            {"approx_zero", "bool", {}, "Returns true if all x/y/z/w values are approximately equal to zero.", "", kConstant},
            {"xy", "vec2", {}, "Constructs a vec2 out of x and y components.", "", kConstant},
            {"yx", "vec2", {}, "Constructs a vec2 out of y and x components.", "", kConstant},
            {"xz", "vec2", {}, "Constructs a vec2 out of x and z components.", "", kConstant},
            {"zx", "vec2", {}, "Constructs a vec2 out of z and x components.", "", kConstant},
            {"xw", "vec2", {}, "Constructs a vec2 out of x and w components.", "", kConstant},
            {"wx", "vec2", {}, "Constructs a vec2 out of w and x components.", "", kConstant},
            {"yz", "vec2", {}, "Constructs a vec2 out of y and z components.", "", kConstant},
            {"zy", "vec2", {}, "Constructs a vec2 out of z and y components.", "", kConstant},
            {"yw", "vec2", {}, "Constructs a vec2 out of y and w components.", "", kConstant},
            {"wy", "vec2", {}, "Constructs a vec2 out of w and y components.", "", kConstant},
            {"zw", "vec2", {}, "Constructs a vec2 out of z and w components.", "", kConstant},
            {"wz", "vec2", {}, "Constructs a vec2 out of w and z components.", "", kConstant},
            {"xyz", "vec3", {}, "Constructs a vec3 out of x, y and z components.", "", kConstant},
            {"xzy", "vec3", {}, "Constructs a vec3 out of x, z and y components.", "", kConstant},
            {"yxz", "vec3", {}, "Constructs a vec3 out of y, x and z components.", "", kConstant},
            {"yzx", "vec3", {}, "Constructs a vec3 out of y, z and x components.", "", kConstant},
            {"zxy", "vec3", {}, "Constructs a vec3 out of z, x and y components.", "", kConstant},
            {"zyx", "vec3", {}, "Constructs a vec3 out of z, y and x components.", "", kConstant},
            {"xyw", "vec3", {}, "Constructs a vec3 out of x, y and w components.", "", kConstant},
            {"xwy", "vec3", {}, "Constructs a vec3 out of x, w and y components.", "", kConstant},
            {"yxw", "vec3", {}, "Constructs a vec3 out of y, x and w components.", "", kConstant},
            {"ywx", "vec3", {}, "Constructs a vec3 out of y, w and x components.", "", kConstant},
            {"wxy", "vec3", {}, "Constructs a vec3 out of w, x and y components.", "", kConstant},
            {"wyx", "vec3", {}, "Constructs a vec3 out of w, y and x components.", "", kConstant},
            {"xzw", "vec3", {}, "Constructs a vec3 out of x, z and w components.", "", kConstant},
            {"xwz", "vec3", {}, "Constructs a vec3 out of x, w and z components.", "", kConstant},
            {"zxw", "vec3", {}, "Constructs a vec3 out of z, x and w components.", "", kConstant},
            {"zwx", "vec3", {}, "Constructs a vec3 out of z, w and x components.", "", kConstant},
            {"wxz", "vec3", {}, "Constructs a vec3 out of w, x and z components.", "", kConstant},
            {"wzx", "vec3", {}, "Constructs a vec3 out of w, z and x components.", "", kConstant},
            {"yzw", "vec3", {}, "Constructs a vec3 out of y, z and w components.", "", kConstant},
            {"ywz", "vec3", {}, "Constructs a vec3 out of y, w and z components.", "", kConstant},
            {"zyw", "vec3", {}, "Constructs a vec3 out of z, y and w components.", "", kConstant},
            {"zwy", "vec3", {}, "Constructs a vec3 out of z, w and y components.", "", kConstant},
            {"wyz", "vec3", {}, "Constructs a vec3 out of w, y and z components.", "", kConstant},
            {"wzy", "vec3", {}, "Constructs a vec3 out of w, z and y components.", "", kConstant},
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("vec4"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("vec4"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("vec4", "json_structures_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, KESTRO_TO_JSON_STRUCTURES_TEXT("vec4"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("vec4"), "", kConstant},
            {"is_zero", "bool", {}, "", "6.6, use :k:meth:`approx_zero()<vec4.approx_zero>` method instead.", kConstant | kRemoved},
            {"is_non_zero", "bool", {}, "", "6.6, use :k:meth:`!approx_zero()<vec4.approx_zero>` method instead.", kConstant | kRemoved},
            {"___new", "vec4", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"-", "vec4", {}, "", "", kConstant | kOperator},
            {"+", "vec4", {{"vec4"}}, "", "", kConstant | kOperator},
            {"-", "vec4", {{"vec4"}}, "", "", kConstant | kOperator},
            {"*", "vec4", {{"vec4"}}, "", "", kConstant | kOperator},
            {"/", "vec4", {{"vec4"}}, "", "", kConstant | kOperator},
            {"%", "vec4", {{"vec4"}}, "", "", kConstant | kOperator},
            {"+", "vec4", {{"real32"}}, "", "", kConstant | kOperator},
            {"-", "vec4", {{"real32"}}, "", "", kConstant | kOperator},
            {"*", "vec4", {{"real32"}}, "", "", kConstant | kOperator},
            {"/", "vec4", {{"real32"}}, "", "", kConstant | kOperator},
            {"%", "vec4", {{"real32"}}, "", "", kConstant | kOperator},
            {"==", "bool", {{"vec4"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"vec4"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"vec2"}}, "", "", kOperator},
            {"___constructor", "void", {{"vec2"}}},
            {"=", "void", {{"vec3"}}, "", "", kOperator},
            {"___constructor", "void", {{"vec3"}}},
            {"=", "void", {{"vec4"}}, "", "", kOperator},
            {"___constructor", "void", {{"vec4"}}},
            {"=", "void", {{"real32"}}, "", "", kOperator},
            {"___constructor", "void", {{"real32"}}},
            {"+=", "void", {{"vec4"}}, "", "", kOperator},
            {"-=", "void", {{"vec4"}}, "", "", kOperator},
            {"*=", "void", {{"vec4"}}, "", "", kOperator},
            {"/=", "void", {{"vec4"}}, "", "", kOperator},
            {"%=", "void", {{"vec4"}}, "", "", kOperator},
            {"+=", "void", {{"real32"}}, "", "", kOperator},
            {"-=", "void", {{"real32"}}, "", "", kOperator},
            {"*=", "void", {{"real32"}}, "", "", kOperator},
            {"/=", "void", {{"real32"}}, "", "", kOperator},
            {"%=", "void", {{"real32"}}, "", "", kOperator},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"vec4"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"vec4"}}, "", "", kConstant | kOperator},
            {"___constructor", "void", {}},
            {"vec4", "vec4", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
};

}  // namespace

// Returns the one constant table by reference, so the long row list is never copied and its
// address is the same on every call. The object outlives any caller, which makes keeping the
// reference valid.
const TypeDecl& vec4TypeDeclaration() { return kVec4; }

}  // namespace type_library
