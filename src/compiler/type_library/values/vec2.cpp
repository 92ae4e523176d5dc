// The declaration of the built-in value type `vec2`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

constexpr const char kStructuresDoc[] = KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("vec2");

constexpr PropertyDecl kVec2Properties[] = {
    {.name = "x", .type = "real32", .offset = 0},
    {.name = "y", .type = "real32", .offset = 4},
};

constexpr MethodDecl kVec2OwnMethods[] = {
    {.name = "dot", .result = "real32", .arguments = {{"vec2", "v2"}}, .attributes = kConstant},
    {.name = "dot_product", .result = "real32", .arguments = {{"vec2", "v2"}}, .attributes = kConstant},
    {.name = "distance", .result = "real32", .arguments = {{"vec2", "v2"}}, .attributes = kConstant},
    {.name = "distance_squared", .result = "real32", .arguments = {{"vec2", "v2"}}, .attributes = kConstant},
    {.name = "max", .result = "vec2", .arguments = {{"vec2", "v0"}, {"vec2", "v1"}}, .documentation = "Return component-wise maximum of the two vectors.", .attributes = kStatic},
    {.name = "min", .result = "vec2", .arguments = {{"vec2", "v0"}, {"vec2", "v1"}}, .documentation = "Return component-wise minimum of the two vectors.", .attributes = kStatic},
    {.name = "normalize", .result = "void"},
    {.name = "normalized", .result = "vec2", .attributes = kConstant},
    {.name = "length", .result = "real32", .attributes = kConstant},
    {.name = "length_squared", .result = "real32", .attributes = kConstant},
    {.name = "lerp", .result = "vec2", .arguments = {{"real32", "t"}, {"vec2", "v0"}, {"vec2", "v1"}}, .attributes = kStatic},
    {.name = "vec2", .result = "vec2", .arguments = {{"real32", "x"}, {"real32", "y"}}, .attributes = kStatic},
    {.name = "approx_zero", .result = "bool", .documentation = "Returns true if both x and y values are approximately equal to zero.", .attributes = kConstant},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("vec2"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("vec2"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("vec2", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures", kStructuresDoc}}, .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("vec2"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("vec2"), .attributes = kConstant},
    {.name = "is_zero", .result = "bool", .note = "6.6, use :k:meth:`approx_zero()<vec2.approx_zero>` method instead.", .attributes = kConstant | kRemoved},
    {.name = "is_non_zero", .result = "bool", .note = "6.6, use :k:meth:`!approx_zero()<vec2.approx_zero>` method instead.", .attributes = kConstant | kRemoved},
};

constexpr auto kVec2Methods = joinRows(kVec2OwnMethods, kVectorMembers<"vec2", "vec2">);

constexpr TypeDecl kVec2{
    .name = "vec2",
    .size = 8,
    .alignment = 4,
    .tail = 8,
    .properties = kVec2Properties,
    .methods = kVec2Methods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::vec2{&kVec2, 1};

}  // namespace type_library
