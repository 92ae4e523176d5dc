// The declaration of the built-in value type `vec3`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vec3");

constexpr PropertyDecl kVec3Properties[] = {
    {.name = "x", .type = "real32", .offset = 0},
    {.name = "y", .type = "real32", .offset = 4},
    {.name = "z", .type = "real32", .offset = 8},
};

constexpr MethodDecl kVec3OwnMethods[] = {
    {.name = "abs", .result = "vec3", .documentation = "Element-wise abs.", .attributes = kConstant},
    {.name = "dot", .result = "real32", .arguments = {{"vec3", "v2"}}, .attributes = kConstant},
    {.name = "dot_product", .result = "real32", .arguments = {{"vec3", "v2"}}, .attributes = kConstant},
    {.name = "distance", .result = "real32", .arguments = {{"vec3", "v2"}}, .attributes = kConstant},
    {.name = "distance_squared", .result = "real32", .arguments = {{"vec3", "v2"}}, .attributes = kConstant},
    {.name = "get_element", .result = "real32", .arguments = {{"uint32", "index"}}, .documentation = "Returns the element at this location, x,y,z. (use ::element_x/y/z)", .attributes = kConstant},
    {.name = "max", .result = "vec3", .arguments = {{"vec3", "v0"}, {"vec3", "v1"}}, .documentation = "Return component-wise maximum of the two vectors.", .attributes = kStatic},
    {.name = "min", .result = "vec3", .arguments = {{"vec3", "v0"}, {"vec3", "v1"}}, .documentation = "Return component-wise minimum of the two vectors.", .attributes = kStatic},
    {.name = "normalize", .result = "void"},
    {.name = "normalized", .result = "vec3", .attributes = kConstant},
    {.name = "normalize_degrees", .result = "void", .documentation = "Make all elements lie between (-180 ..180], assumes in degrees"},
    {.name = "length", .result = "real32", .attributes = kConstant},
    {.name = "length_squared", .result = "real32", .attributes = kConstant},
    {.name = "cross", .result = "vec3", .arguments = {{"vec3", "v2"}}, .attributes = kConstant},
    {.name = "cross_product", .result = "vec3", .arguments = {{"vec3", "v2"}}, .attributes = kConstant},
    {.name = "lerp", .result = "vec3", .arguments = {{"real32", "t"}, {"vec3", "v0"}, {"vec3", "v1"}}, .attributes = kStatic},
    {.name = "vec3", .result = "vec3", .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "z"}}, .attributes = kStatic},
    {.name = "radians_to_matrix", .result = "mat4", .documentation = "Treats the vector like radian euler angles and returns a mat4 built from it, with zero translation.", .attributes = kConstant},
    {.name = "radians_to_matrix", .result = "mat4", .arguments = {{"vec3", "translation"}}, .documentation = "Treats the vector like radian euler angles and returns a mat4 built from it, setting translation.", .attributes = kConstant},
    {.name = "degrees_to_matrix", .result = "mat4", .documentation = "Treats the vector like degrees euler angles and returns a mat4 built from it, with zero translation.", .attributes = kConstant},
    {.name = "degrees_to_matrix", .result = "mat4", .arguments = {{"vec3", "translation"}}, .documentation = "Treats the vector like degrees euler angles and returns a mat4 built from it, setting translation.", .attributes = kConstant},
    {.name = "radians_to_quat", .result = "quat", .documentation = "Treats the vector like radian euler angles and returns a quat built from it.", .attributes = kConstant},
    {.name = "degrees_to_quat", .result = "quat", .documentation = "Treats the vector like degrees euler angles and returns a quat built from it.", .attributes = kConstant},
    {.name = "approx_zero", .result = "bool", .documentation = "Returns true if all x/y/z values are approximately equal to zero.", .attributes = kConstant},
    {.name = "xy", .result = "vec2", .documentation = "Constructs a vec2 out of x and y components.", .attributes = kConstant},
    {.name = "yx", .result = "vec2", .documentation = "Constructs a vec2 out of y and x components.", .attributes = kConstant},
    {.name = "xz", .result = "vec2", .documentation = "Constructs a vec2 out of x and z components.", .attributes = kConstant},
    {.name = "zx", .result = "vec2", .documentation = "Constructs a vec2 out of z and x components.", .attributes = kConstant},
    {.name = "yz", .result = "vec2", .documentation = "Constructs a vec2 out of y and z components.", .attributes = kConstant},
    {.name = "zy", .result = "vec2", .documentation = "Constructs a vec2 out of z and y components.", .attributes = kConstant},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("vec3"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("vec3"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("vec3", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("vec3"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("vec3"), .attributes = kConstant},
    {.name = "is_zero", .result = "bool", .note = "6.6, use :k:meth:`approx_zero()<vec3.approx_zero>` method instead.", .attributes = kConstant | kRemoved},
    {.name = "is_non_zero", .result = "bool", .note = "6.6, use :k:meth:`!approx_zero()<vec3.approx_zero>` method instead.", .attributes = kConstant | kRemoved},
};

constexpr auto kVec3Methods = joinRows(kVec3OwnMethods, kVectorMembers<"vec3", "vec2", "vec3">);

constexpr TypeDecl kVec3{
    .name = "vec3",
    .size = 12,
    .alignment = 4,
    .tail = 12,
    .properties = kVec3Properties,
    .methods = kVec3Methods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::vec3{&kVec3, 1};

}  // namespace type_library
