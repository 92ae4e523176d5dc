// The declaration of the built-in value type `quat`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

// Describes the script type `quat` as a constant table of layout, fields and methods, which
// quatTypeDeclaration hands out by reference; no quaternion arithmetic is done here. The to_json
// argument texts for indentation, line breaks and spaces are shared by the math types, but the one
// for structures names its type and so is built here from a macro with "quat" filled in. The macro
// has to yield a string literal, because it initializes a character array. Only the to_json
// overload that introduces `structures` refers to the text; the longer one repeats the argument
// without it.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("quat");

// Four real32 fields at 0, 4, 8 and 12 fill the 16 bytes without padding, and alignment 4 is that
// of a single field, unlike the 16 of `mat4`. No constructor row takes four numbers; the static
// `quat` row with x, y, z and w does that job. Two removed from_axis_angle rows share their name
// with the living one, which takes a `vec3` and an angle, so the arguments decide whether a call
// gets the note. is_equivalent differs from `==` for opposite signs: (0, 0, 0, 1) and (0, 0, 0,
// -1) are the same rotation, yet `==` gives false.
constexpr TypeDecl kQuat{
    .name = "quat",
    .layoutName = "core::Quat",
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
            {"is_equivalent", "bool", {{"quat", "other"}}, "Returns true if the two quaternions apply the same transform, putting them in the same half space.\n== and ~= both return false if the quaternions are in different half spaces.\nAll three operations perform approximate comparisons to each member.", "", 0},
            {"dot_product", "real32", {{"quat", "other"}}, "Returns the dot product of the two quaternions.\nAssumes the two quaternions are normalized.", "", 0},
            {"get_unit_axis", "vec3", {{"uint32", "axis"}}, "Returns the unit axis for this axis (use ::axis_x/y/z)", "", kConstant},
            {"normalize", "void", {}, "Normalize this quat.", "", 0},
            {"normalized", "quat", {}, "Returns a normalized copy of the quat.  Does not alter the current quat.", "", kConstant},
            {"to_euler", "vec3", {}, "Puts the euler angles of the quaternion into the supplied vec3.\nThe angle order is ZYX, which means X axis transform applied first, then Y and Z.\nthe XYZ components corresponds to pitch/yaw/roll.\n\nThe X and Z rotation will be in the range -Pi -> Pi radians (-180 -> 180 degrees).\nThe Y rotation will be in the range -Pi/2 -> Pi/2 radians (-90 -> 90 degrees).", "", kConstant},
            {"from_euler", "void", {{"vec3", "result"}}, "Sets the orientation based on the input euler angles, radians.", "", 0},
            {"from_axis_angle", "void", {{"vec3", "axis"}, {"real32", "angle"}}, "Constructs from an axis and an angle about that axis in radians.", "", 0},
            {"quat", "quat", {{"real32", "x"}, {"real32", "y"}, {"real32", "z"}, {"real32", "w"}}, "", "", kStatic},
            {"rotate_vector", "void", {{"vec3", "result"}}, "Transforms (just rotation) a vector by the current quaternion, in place.", "", kConstant, "__ZNK6engine4quat13rotate_vectorEP4vec3"  /* written back through a pointer */},
            {"multiply", "vec3", {{"vec3", "v"}}, "Returns self multiplied by v.", "", kConstant},
            {"inverse_multiply", "vec3", {{"vec3", "v"}}, "Returns inverse of self multiplied by v, i.e., moving from world to local space.", "", kConstant},
            {"inverse_multiply", "quat", {{"quat", "q"}}, "Returns inverse of self multiplied by q.", "", kConstant},
            {"inverted", "quat", {}, "Returns the inverted quat.", "", kConstant},
            {"to_matrix", "mat4", {}, "Create a rotation matrix from the current orientation.", "", kConstant},
            {"to_matrix", "mat4", {{"vec3", "translation"}}, "Create a matrix from the current orientation and translation.", "", kConstant},
            {"from_matrix", "void", {{"mat4", "matrix"}}, "Gets the orientation from the supplied matrix.", "", 0},
            {"get_identity", "quat", {}, "Returns the identity quat", "", kStatic},
            {"lerp", "quat", {{"real32", "t"}, {"quat", "quat_a"}, {"quat", "quat_b"}}, "Returns the lerp between a and b.  0 would return a, 1 would return b.", "", kStatic},
            {"slerp", "quat", {{"real32", "t"}, {"quat", "quat_a"}, {"quat", "quat_b"}}, "Returns the slerp between a and b.  0 would return a, 1 would return b.", "", kStatic},
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("quat"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("quat"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("quat", "json_structures_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, KESTRO_TO_JSON_STRUCTURES_TEXT("quat"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("quat"), "", kConstant},
            {"transform_vector", "void", {{"vec3", "result"}}, "", "6.0, use :k:meth:`rotate_vector()<quat.rotate_vector>` method instead.", kConstant | kRemoved},
            {"get_matrix", "mat4", {}, "", "6.3, use :k:meth:`to_matrix()<quat.to_matrix>` method instead.", kConstant | kRemoved},
            {"from_axis_angle", "void", {{"real32", "axis_x"}, {"real32", "axis_y"}, {"real32", "axis_z"}, {"real32", "angle"}}, "", "6.3, use :k:meth:`from_axis_angle()<quat.from_axis_angle>` method that takes vec3 instead.", kRemoved},
            {"from_axis_angle", "void", {{"vec4", "axis_angle"}}, "", "6.3, use :k:meth:`from_axis_angle()<quat.from_axis_angle>` method that takes vec3 instead.", kRemoved},
            {"___new", "quat", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"-", "quat", {}, "", "", kConstant | kOperator},
            {"+", "quat", {{"quat"}}, "", "", kConstant | kOperator},
            {"-", "quat", {{"quat"}}, "", "", kConstant | kOperator},
            {"*", "quat", {{"quat"}}, "", "", kConstant | kOperator},
            {"==", "bool", {{"quat"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"quat"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"quat"}}, "", "", kOperator},
            {"___constructor", "void", {{"quat"}}},
            {"+=", "void", {{"quat"}}, "", "", kOperator},
            {"-=", "void", {{"quat"}}, "", "", kOperator},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"quat"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"quat"}}, "", "", kConstant | kOperator},
            {"*", "vec3", {{"vec3"}}, "", "", kConstant | kOperator},
            {"___constructor", "void", {}},
            {"quat", "quat", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
};

}  // namespace

// Gives access to kQuat, which is otherwise visible only in this source file. The table is built
// at compile time, so the call does no work, needs no earlier setup and returns a reference that
// stays valid until the program ends. The result is const: changes to the type belong in the rows
// above and not in code that receives the table.
const TypeDecl& quatTypeDeclaration() { return kQuat; }

}  // namespace type_library
