// The declaration of the built-in value type `transform`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

// Kept as a named array with static storage so that the constexpr table below can refer to it.
// Only the to_json row that introduces `structures` uses it. Each longer to_json overload
// documents just the argument it adds and repeats the earlier ones without text, so the row that
// adds `spaces` names `structures` bare.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("transform");
// The adjacent literals join into one string, so a line of the text ends only where \n is written;
// the lone "\n" makes the blank line between the two paragraphs, and the last line has none. The
// roles' targets, such as transform.inverse_multiply, repeat method names from the table below as
// plain text: the compiler will not notice if a row is renamed and its reference here is not.
constexpr const char kClassDoc[] =
    "This class holds local transform information as a translation, rotation and scale.\n"
    "Used primarily for transforming :k:class:`vec3s<vec3>`.\n"
    "\n"
    "Note that unlike :k:class:`mat4<mat4>` this can't fully support non uniform scales.\n"
    "You can :k:meth:`multiply<transform.multiply>` and :k:meth:`inverse_multiply<transform.inverse_multiply>` with non uniform scales,\n"
    "but multiplying two transforms together using the * operator, or calling :k:meth:`inverted<transform.inverted>` only works with uniform scales\n"
    "because a transform can't represent skew.";

// The offsets must match the memory of core::Transform: fields start at 0, 16 and 32, each a
// multiple of the alignment of 16, and the last 16-byte slot ends at 32 + 16 = 48, the size. Rows
// are positional: name, return type, arguments, documentation, another string, flags. A row with
// flags must therefore write both strings even when empty, while ___delete can stop after its
// arguments. Row order is registration order, so moving a row changes it. Each "=" row is followed
// by a ___constructor taking the same type, and "=" lacks kConstant because it writes to its
// target, unlike "==".
constexpr TypeDecl kTransform{
    .name = "transform",
    .layoutName = "core::Transform",
    .size = 48,
    .alignment = 16,
    .tail = 48,
    .properties =
        {
            {"translation", "vec3", 0},
            {"rotation", "quat", 16},
            {"scale", "vec3", 32},
        },
    .methods =
        {
            {"transform", "transform", {{"vec3", "translation"}, {"quat", "rotation"}, {"vec3", "scale"}}, "", "", kStatic},
            {"transform", "transform", {{"vec3", "translation"}, {"quat", "rotation"}}, "Scale-less version of constructor, commonly used.", "", kStatic},
            {"multiply", "vec3", {{"vec3", "v"}}, "Multiplies v times the transform, i.e. moving v from local to world space.", "", kConstant},
            {"inverse_multiply", "vec3", {{"vec3", "v"}}, "Multiplies v times the inverse of the transform, i.e., moving from world to local space.", "", kConstant},
            {"inverse_multiply", "transform", {{"transform", "t"}}, "Multiplies inverse of ourselves by t, i.e moving from world to local space.\nNote that just like :k:meth:`inverted<transform.inverted>` this will only be completely accurate\nif self has only uniform scale.", "", kConstant},
            {"inverted", "transform", {}, "Returns our inverse.  Note that this will only be accurate with no scale or uniform scale because the scale is always applied pre-rotation, and we need to apply it post-rotation to be perfect.\nSo if are non-uniformly scaled and just inverting this to multiply it by a vec3, use :k:meth:`inverse_multiply<transform.inverse_multiply>` instead.", "", kConstant},
            {"to_matrix", "mat4", {}, "Converts to a mat4, including scale.", "", kConstant},
            {"lerp", "transform", {{"real32", "t"}, {"transform", "transform_a"}, {"transform", "transform_b"}}, "Returns the lerp between a and b.  0 would return a, 1 would return b.", "", kStatic},
            {"slerp", "transform", {{"real32", "t"}, {"transform", "transform_a"}, {"transform", "transform_b"}}, "Returns the slerp between a and b.  0 would return a, 1 would return b.", "", kStatic},
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("transform"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("transform"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("transform", "json_structures_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, KESTRO_TO_JSON_STRUCTURES_TEXT("transform"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("transform"), "", kConstant},
            {"___new", "transform", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"*", "transform", {{"transform"}}, "", "", kConstant | kOperator},
            {"==", "bool", {{"transform"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"transform"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"transform"}}, "", "", kOperator},
            {"___constructor", "void", {{"transform"}}},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"transform"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"transform"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"mat4"}}, "", "", kOperator},
            {"___constructor", "void", {{"mat4"}}},
            {"___constructor", "void", {}},
            {"transform", "transform", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
    .documentation = kClassDoc,
};

}  // namespace

// The table has internal linkage, so other source files reach it through this function. It is
// constant-initialized and lives as long as the program: the reference never dangles, each call
// returns the same object, and calling it during another file's static initialization already sees
// the full table.
const TypeDecl& transformTypeDeclaration() { return kTransform; }

}  // namespace type_library
