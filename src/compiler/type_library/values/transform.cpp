// The declaration of the built-in value type `transform`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// Documents the `structures` argument and takes the type name, so the text speaks of `transform`.
// It is attached only to the three-argument `to_json` row, the first overload that has this
// parameter.
constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("transform");
// The limit on scale comes from the order of operations: scale is applied before rotation. Undoing
// scale (2, 1, 1) followed by a 45 degree turn needs the turn back first and the halving of x
// second, an order that one translation, rotation and scale cannot express. The `:k:meth:` targets
// are plain text, so renaming a method row means changing them here by hand.
constexpr const char kClassDoc[] =
    "This class holds local transform information as a translation, rotation and scale.\n"
    "Used primarily for transforming :k:class:`vec3s<vec3>`.\n"
    "\n"
    "Note that unlike :k:class:`mat4<mat4>` this can't fully support non uniform scales.\n"
    "You can :k:meth:`multiply<transform.multiply>` and :k:meth:`inverse_multiply<transform.inverse_multiply>` with non uniform scales,\n"
    "but multiplying two transforms together using the * operator, or calling :k:meth:`inverted<transform.inverted>` only works with uniform scales\n"
    "because a transform can't represent skew.";

// The offsets are written by hand and step by 16, which keeps each field on the 16-byte alignment
// declared in `kTransform`. Moving or adding a field means checking the other offsets and `.size`
// together, since nothing here derives one from another.
constexpr PropertyDecl kTransformProperties[] = {
    {.name = "translation", .type = "vec3", .offset = 0},
    {.name = "rotation", .type = "quat", .offset = 16},
    {.name = "scale", .type = "vec3", .offset = 32},
};

// Overloads are separate rows that share a name. The two `transform` makers here take arguments,
// while the one without arguments comes from `kValueEnd`. `inverse_multiply` is chosen by its
// argument: a vec3 gives a vec3 and copes with non-uniform scale, a transform gives a transform
// and is exact only with uniform scale. In `lerp` and `slerp` the factor `t` comes first. Each
// longer `to_json` documents just the argument it adds.
constexpr MethodDecl kTransformOwnMethods[] = {
    {.name = "transform", .result = "transform", .arguments = {{"vec3", "translation"}, {"quat", "rotation"}, {"vec3", "scale"}}, .attributes = kStatic},
    {.name = "transform", .result = "transform", .arguments = {{"vec3", "translation"}, {"quat", "rotation"}}, .documentation = "Scale-less version of constructor, commonly used.", .attributes = kStatic},
    {.name = "multiply", .result = "vec3", .arguments = {{"vec3", "v"}}, .documentation = "Multiplies v times the transform, i.e. moving v from local to world space.", .attributes = kConstant},
    {.name = "inverse_multiply", .result = "vec3", .arguments = {{"vec3", "v"}}, .documentation = "Multiplies v times the inverse of the transform, i.e., moving from world to local space.", .attributes = kConstant},
    {.name = "inverse_multiply", .result = "transform", .arguments = {{"transform", "t"}}, .documentation = "Multiplies inverse of ourselves by t, i.e moving from world to local space.\nNote that just like :k:meth:`inverted<transform.inverted>` this will only be completely accurate\nif self has only uniform scale.", .attributes = kConstant},
    {.name = "inverted", .result = "transform", .documentation = "Returns our inverse.  Note that this will only be accurate with no scale or uniform scale because the scale is always applied pre-rotation, and we need to apply it post-rotation to be perfect.\nSo if are non-uniformly scaled and just inverting this to multiply it by a vec3, use :k:meth:`inverse_multiply<transform.inverse_multiply>` instead.", .attributes = kConstant},
    {.name = "to_matrix", .result = "mat4", .documentation = "Converts to a mat4, including scale.", .attributes = kConstant},
    {.name = "lerp", .result = "transform", .arguments = {{"real32", "t"}, {"transform", "transform_a"}, {"transform", "transform_b"}}, .documentation = "Returns the lerp between a and b.  0 would return a, 1 would return b.", .attributes = kStatic},
    {.name = "slerp", .result = "transform", .arguments = {{"real32", "t"}, {"transform", "transform_a"}, {"transform", "transform_b"}}, .documentation = "Returns the slerp between a and b.  0 would return a, 1 would return b.", .attributes = kStatic},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("transform"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("transform"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("transform", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("transform"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("transform"), .attributes = kConstant},
};

// The order of the arguments is the registration order, so a new family belongs at its intended
// place and not simply at the end. The single `*` row combines two transforms; a vec3 goes through
// `multiply` instead. A mat4 comes in through assignment or construction, and the way back is the
// named method `to_matrix`, as no conversion row is joined.
constexpr auto kTransformMethods = joinRows(kTransformOwnMethods, kValueMaking<"transform">,
                                            kOperators<"transform", "transform", kConstantOperator, "*">,
                                            kEquality<"transform">, kAssignAndConstruct<"transform">,
                                            kAssignAndConstruct<"var">, kApproxEquality<"transform">,
                                            kAssignAndConstruct<"mat4">, kValueEnd<"transform">);

// The size is the last offset plus one more 16-byte slot: 32 + 16 = 48, which is also a multiple
// of the alignment. The tail equals the size, so it covers the whole value.
constexpr TypeDecl kTransform{
    .name = "transform",
    .size = 48,
    .alignment = 16,
    .tail = 48,
    .properties = kTransformProperties,
    .methods = kTransformMethods,
    .documentation = kClassDoc,
};

}  // namespace

// A span owns nothing, so it relies on `kTransform` having static storage. The table itself is
// local to this source file, and this name is the way other units reach it.
constexpr std::span<const TypeDecl> units::transform{&kTransform, 1};

}  // namespace type_library
