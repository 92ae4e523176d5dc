// The declaration of the built-in value type `quat`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// The macro builds the text from the type name and gives a string literal, kept under a name
// because the row for the `to_json` overload that introduces `structures` refers to it. The five
// overloads share the work of documenting arguments: each one describes just the argument it adds,
// so the longer overload after it lists `structures` without a text.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("quat");

// Each field is a 4-byte real32, so an offset is the index times 4: `z` is third and lies at 2 * 4
// = 8. The last field ends at 12 + 4 = 16, which is the size given in `kQuat`. Adding, widening or
// moving a field means changing these offsets together with the size and the tail there. The order
// x, y, z, w is also the argument order of the static `quat` method.
constexpr PropertyDecl kQuatProperties[] = {
    {.name = "x", .type = "real32", .offset = 0},
    {.name = "y", .type = "real32", .offset = 4},
    {.name = "z", .type = "real32", .offset = 8},
    {.name = "w", .type = "real32", .offset = 12},
};

// An overload is a row of its own that repeats the name, as the five `to_json` rows do, so the
// argument types tell such rows apart. Designated initializers must follow the member order of
// MethodDecl: attributes come after documentation or note, and symbol comes last. A row with
// `kRemoved` carries a note naming the successor instead of a documentation text. `rotate_vector`
// spells out its symbol: the K marks a constant method and `P4vec3` a pointer to vec3, through
// which the rotated vector is returned, as the method's own result is void.
constexpr MethodDecl kQuatOwnMethods[] = {
    {.name = "is_equivalent", .result = "bool", .arguments = {{"quat", "other"}}, .documentation = "Returns true if the two quaternions apply the same transform, putting them in the same half space.\n== and ~= both return false if the quaternions are in different half spaces.\nAll three operations perform approximate comparisons to each member."},
    {.name = "dot_product", .result = "real32", .arguments = {{"quat", "other"}}, .documentation = "Returns the dot product of the two quaternions.\nAssumes the two quaternions are normalized."},
    {.name = "get_unit_axis", .result = "vec3", .arguments = {{"uint32", "axis"}}, .documentation = "Returns the unit axis for this axis (use ::axis_x/y/z)", .attributes = kConstant},
    {.name = "normalize", .result = "void", .documentation = "Normalize this quat."},
    {.name = "normalized", .result = "quat", .documentation = "Returns a normalized copy of the quat.  Does not alter the current quat.", .attributes = kConstant},
    {.name = "to_euler", .result = "vec3", .documentation = "Puts the euler angles of the quaternion into the supplied vec3.\nThe angle order is ZYX, which means X axis transform applied first, then Y and Z.\nthe XYZ components corresponds to pitch/yaw/roll.\n\nThe X and Z rotation will be in the range -Pi -> Pi radians (-180 -> 180 degrees).\nThe Y rotation will be in the range -Pi/2 -> Pi/2 radians (-90 -> 90 degrees).", .attributes = kConstant},
    {.name = "from_euler", .result = "void", .arguments = {{"vec3", "result"}}, .documentation = "Sets the orientation based on the input euler angles, radians."},
    {.name = "from_axis_angle", .result = "void", .arguments = {{"vec3", "axis"}, {"real32", "angle"}}, .documentation = "Constructs from an axis and an angle about that axis in radians."},
    {.name = "quat", .result = "quat", .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "z"}, {"real32", "w"}}, .attributes = kStatic},
    {.name = "rotate_vector", .result = "void", .arguments = {{"vec3", "result"}}, .documentation = "Transforms (just rotation) a vector by the current quaternion, in place.", .attributes = kConstant, .symbol = "__ZNK6engine4quat13rotate_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "multiply", .result = "vec3", .arguments = {{"vec3", "v"}}, .documentation = "Returns self multiplied by v.", .attributes = kConstant},
    {.name = "inverse_multiply", .result = "vec3", .arguments = {{"vec3", "v"}}, .documentation = "Returns inverse of self multiplied by v, i.e., moving from world to local space.", .attributes = kConstant},
    {.name = "inverse_multiply", .result = "quat", .arguments = {{"quat", "q"}}, .documentation = "Returns inverse of self multiplied by q.", .attributes = kConstant},
    {.name = "inverted", .result = "quat", .documentation = "Returns the inverted quat.", .attributes = kConstant},
    {.name = "to_matrix", .result = "mat4", .documentation = "Create a rotation matrix from the current orientation.", .attributes = kConstant},
    {.name = "to_matrix", .result = "mat4", .arguments = {{"vec3", "translation"}}, .documentation = "Create a matrix from the current orientation and translation.", .attributes = kConstant},
    {.name = "from_matrix", .result = "void", .arguments = {{"mat4", "matrix"}}, .documentation = "Gets the orientation from the supplied matrix."},
    {.name = "get_identity", .result = "quat", .documentation = "Returns the identity quat", .attributes = kStatic},
    {.name = "lerp", .result = "quat", .arguments = {{"real32", "t"}, {"quat", "quat_a"}, {"quat", "quat_b"}}, .documentation = "Returns the lerp between a and b.  0 would return a, 1 would return b.", .attributes = kStatic},
    {.name = "slerp", .result = "quat", .arguments = {{"real32", "t"}, {"quat", "quat_a"}, {"quat", "quat_b"}}, .documentation = "Returns the slerp between a and b.  0 would return a, 1 would return b.", .attributes = kStatic},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("quat"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("quat"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("quat", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("quat"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("quat"), .attributes = kConstant},
    {.name = "transform_vector", .result = "void", .arguments = {{"vec3", "result"}}, .note = "6.0, use :k:meth:`rotate_vector()<quat.rotate_vector>` method instead.", .attributes = kConstant | kRemoved},
    {.name = "get_matrix", .result = "mat4", .note = "6.3, use :k:meth:`to_matrix()<quat.to_matrix>` method instead.", .attributes = kConstant | kRemoved},
    {.name = "from_axis_angle", .result = "void", .arguments = {{"real32", "axis_x"}, {"real32", "axis_y"}, {"real32", "axis_z"}, {"real32", "angle"}}, .note = "6.3, use :k:meth:`from_axis_angle()<quat.from_axis_angle>` method that takes vec3 instead.", .attributes = kRemoved},
    {.name = "from_axis_angle", .result = "void", .arguments = {{"vec4", "axis_angle"}}, .note = "6.3, use :k:meth:`from_axis_angle()<quat.from_axis_angle>` method that takes vec3 instead.", .attributes = kRemoved},
};

// The order of the arguments here is the registration order, so a new family belongs at a chosen
// place and not simply at the end. In `kOperators` the first type is the result and the second the
// operand. Multiplication therefore appears twice: quat by quat gives a quat, and near the end
// quat by vec3 gives a vec3. The compound forms list += and -= with a void result, and use
// `kOperator` rather than `kConstantOperator` because they change the left side.
constexpr auto kQuatMethods = joinRows(kQuatOwnMethods, kValueMaking<"quat">, kNegation<"quat">,
                                       kOperators<"quat", "quat", kConstantOperator, "+", "-", "*">, kEquality<"quat">,
                                       kAssignAndConstruct<"quat">, kOperators<"void", "quat", kOperator, "+=", "-=">,
                                       kAssignAndConstruct<"var">, kApproxEquality<"quat">,
                                       kOperators<"vec3", "vec3", kConstantOperator, "*">, kValueEnd<"quat">);

// The size is four fields of 4 bytes, 4 * 4 = 16, and the alignment is that of one real32. A tail
// of 16 equals the size, so it starts at offset 16 - 16 = 0 and covers the whole value. These
// numbers describe the same layout as `kQuatProperties` and must stay in step with it.
constexpr TypeDecl kQuat{
    .name = "quat",
    .size = 16,
    .alignment = 4,
    .tail = 16,
    .properties = kQuatProperties,
    .methods = kQuatMethods,
};

}  // namespace

// `kQuat` has internal linkage, so other units reach the declaration through this span. The
// qualified name requires that `units::quat` is declared beforehand. The span owns nothing and
// points at static data, which stays valid for the whole run. Its count is written by hand and
// must be 1 while it points at a single TypeDecl.
constexpr std::span<const TypeDecl> units::quat{&kQuat, 1};

}  // namespace type_library
