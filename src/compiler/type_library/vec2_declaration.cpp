// The declaration of the built-in value type `vec2`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

// Describes the script type "vec2" as one compile-time table and hands it out by reference. Types,
// parameters and documentation are text in the rows, while the behaviour of a method is marked by
// flags or-ed together in its last column. The "to_json" texts come from macros that take the type
// name, so the name passed to them has to match the table it is used in. The table refers to the
// array below by name, which is why the array is declared first. vec2TypeDeclaration() is the way
// out of the unnamed namespace.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vec2");

// Two four-byte reals at offsets 0 and 4 fill the 8 bytes without padding, so size, tail and
// offsets change together. A method row reads name, result, parameters, documentation, removal
// text, flags; a row that ends early leaves the rest at their defaults. The braces matter:
// {{"vec2", "v2"}} is one parameter with a type and a name, while {{"real32", "x"}, {"real32",
// "y"}} is two. Overloads differ by parameters alone: "-" with {} is the unary form, with
// {{"vec2"}} or {{"real32"}} the binary one.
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
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("vec2"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("vec2"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("vec2", "json_structures_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, KESTRO_TO_JSON_STRUCTURES_TEXT("vec2"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("vec2"), "", kConstant},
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

// The table is a constexpr object with static storage, so the reference stays valid for the whole
// run and can be taken even while other globals are still being initialized. Repeated calls return
// the same object, and nothing is built or copied here. Callers get it as const, so a change to
// the type is made in the rows.
const TypeDecl& vec2TypeDeclaration() { return kVec2; }

}  // namespace type_library
