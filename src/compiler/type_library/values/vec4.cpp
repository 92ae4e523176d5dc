// The declaration of the built-in value type `vec4`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vec4");

constexpr PropertyDecl kVec4Properties[] = {
    {.name = "x", .type = "real32", .offset = 0},
    {.name = "y", .type = "real32", .offset = 4},
    {.name = "z", .type = "real32", .offset = 8},
    {.name = "w", .type = "real32", .offset = 12},
};

constexpr MethodDecl kVec4OwnMethods[] = {
    {.name = "dot", .result = "real32", .arguments = {{"vec4", "v2"}}, .attributes = kConstant},
    {.name = "dot_product", .result = "real32", .arguments = {{"vec4", "v2"}}, .attributes = kConstant},
    {.name = "distance", .result = "real32", .arguments = {{"vec4", "v2"}}, .attributes = kConstant},
    {.name = "distance_squared", .result = "real32", .arguments = {{"vec4", "v2"}}, .attributes = kConstant},
    {.name = "normalize", .result = "void"},
    {.name = "normalized", .result = "vec4", .attributes = kConstant},
    {.name = "length", .result = "real32", .attributes = kConstant},
    {.name = "length_squared", .result = "real32", .attributes = kConstant},
    {.name = "lerp", .result = "vec4", .arguments = {{"real32", "t"}, {"vec4", "v0"}, {"vec4", "v1"}}, .attributes = kStatic},
    {.name = "vec4", .result = "vec4", .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "z"}, {"real32", "w"}}, .attributes = kStatic},
    {.name = "approx_zero", .result = "bool", .documentation = "Returns true if all x/y/z/w values are approximately equal to zero.", .attributes = kConstant},
    {.name = "xy", .result = "vec2", .documentation = "Constructs a vec2 out of x and y components.", .attributes = kConstant},
    {.name = "yx", .result = "vec2", .documentation = "Constructs a vec2 out of y and x components.", .attributes = kConstant},
    {.name = "xz", .result = "vec2", .documentation = "Constructs a vec2 out of x and z components.", .attributes = kConstant},
    {.name = "zx", .result = "vec2", .documentation = "Constructs a vec2 out of z and x components.", .attributes = kConstant},
    {.name = "xw", .result = "vec2", .documentation = "Constructs a vec2 out of x and w components.", .attributes = kConstant},
    {.name = "wx", .result = "vec2", .documentation = "Constructs a vec2 out of w and x components.", .attributes = kConstant},
    {.name = "yz", .result = "vec2", .documentation = "Constructs a vec2 out of y and z components.", .attributes = kConstant},
    {.name = "zy", .result = "vec2", .documentation = "Constructs a vec2 out of z and y components.", .attributes = kConstant},
    {.name = "yw", .result = "vec2", .documentation = "Constructs a vec2 out of y and w components.", .attributes = kConstant},
    {.name = "wy", .result = "vec2", .documentation = "Constructs a vec2 out of w and y components.", .attributes = kConstant},
    {.name = "zw", .result = "vec2", .documentation = "Constructs a vec2 out of z and w components.", .attributes = kConstant},
    {.name = "wz", .result = "vec2", .documentation = "Constructs a vec2 out of w and z components.", .attributes = kConstant},
    {.name = "xyz", .result = "vec3", .documentation = "Constructs a vec3 out of x, y and z components.", .attributes = kConstant},
    {.name = "xzy", .result = "vec3", .documentation = "Constructs a vec3 out of x, z and y components.", .attributes = kConstant},
    {.name = "yxz", .result = "vec3", .documentation = "Constructs a vec3 out of y, x and z components.", .attributes = kConstant},
    {.name = "yzx", .result = "vec3", .documentation = "Constructs a vec3 out of y, z and x components.", .attributes = kConstant},
    {.name = "zxy", .result = "vec3", .documentation = "Constructs a vec3 out of z, x and y components.", .attributes = kConstant},
    {.name = "zyx", .result = "vec3", .documentation = "Constructs a vec3 out of z, y and x components.", .attributes = kConstant},
    {.name = "xyw", .result = "vec3", .documentation = "Constructs a vec3 out of x, y and w components.", .attributes = kConstant},
    {.name = "xwy", .result = "vec3", .documentation = "Constructs a vec3 out of x, w and y components.", .attributes = kConstant},
    {.name = "yxw", .result = "vec3", .documentation = "Constructs a vec3 out of y, x and w components.", .attributes = kConstant},
    {.name = "ywx", .result = "vec3", .documentation = "Constructs a vec3 out of y, w and x components.", .attributes = kConstant},
    {.name = "wxy", .result = "vec3", .documentation = "Constructs a vec3 out of w, x and y components.", .attributes = kConstant},
    {.name = "wyx", .result = "vec3", .documentation = "Constructs a vec3 out of w, y and x components.", .attributes = kConstant},
    {.name = "xzw", .result = "vec3", .documentation = "Constructs a vec3 out of x, z and w components.", .attributes = kConstant},
    {.name = "xwz", .result = "vec3", .documentation = "Constructs a vec3 out of x, w and z components.", .attributes = kConstant},
    {.name = "zxw", .result = "vec3", .documentation = "Constructs a vec3 out of z, x and w components.", .attributes = kConstant},
    {.name = "zwx", .result = "vec3", .documentation = "Constructs a vec3 out of z, w and x components.", .attributes = kConstant},
    {.name = "wxz", .result = "vec3", .documentation = "Constructs a vec3 out of w, x and z components.", .attributes = kConstant},
    {.name = "wzx", .result = "vec3", .documentation = "Constructs a vec3 out of w, z and x components.", .attributes = kConstant},
    {.name = "yzw", .result = "vec3", .documentation = "Constructs a vec3 out of y, z and w components.", .attributes = kConstant},
    {.name = "ywz", .result = "vec3", .documentation = "Constructs a vec3 out of y, w and z components.", .attributes = kConstant},
    {.name = "zyw", .result = "vec3", .documentation = "Constructs a vec3 out of z, y and w components.", .attributes = kConstant},
    {.name = "zwy", .result = "vec3", .documentation = "Constructs a vec3 out of z, w and y components.", .attributes = kConstant},
    {.name = "wyz", .result = "vec3", .documentation = "Constructs a vec3 out of w, y and z components.", .attributes = kConstant},
    {.name = "wzy", .result = "vec3", .documentation = "Constructs a vec3 out of w, z and y components.", .attributes = kConstant},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("vec4"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("vec4"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("vec4", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("vec4"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("vec4"), .attributes = kConstant},
    {.name = "is_zero", .result = "bool", .note = "6.6, use :k:meth:`approx_zero()<vec4.approx_zero>` method instead.", .attributes = kConstant | kRemoved},
    {.name = "is_non_zero", .result = "bool", .note = "6.6, use :k:meth:`!approx_zero()<vec4.approx_zero>` method instead.", .attributes = kConstant | kRemoved},
};

constexpr auto kVec4Methods = joinRows(kVec4OwnMethods, kVectorMembers<"vec4", "vec2", "vec3", "vec4">);

constexpr TypeDecl kVec4{
    .name = "vec4",
    .size = 16,
    .alignment = 4,
    .tail = 16,
    .properties = kVec4Properties,
    .methods = kVec4Methods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::vec4{&kVec4, 1};

}  // namespace type_library
