// The declaration of the built-in value type `mat4`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order: its own,
// then the value-type families.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/json_texts.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// Reached through a private getter and setter whose engine symbols name a const reader.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter |
                                PropertyFlag::ConstantGetter;

// Column-major means that the index runs down a column before moving to the next: index = column *
// 4 + row, both counted from 0. For m13 that is 3 * 4 + 1, so it stands in the last column, second
// row of the table. The drawing is a reStructuredText grid table, which is parsed by character
// position: borders and bars must line up exactly, which is why the two columns with two-digit
// names are one character wider.
constexpr const char kClassDoc[] =
    "Matricies in Kestro are stored in Column-major order.\n"
    "\n"
    "The layout of a matrix is as follows.\n"
    "\n"
    "+----+----+-----+-----+\n"
    "| m0 | m4 | m8  | m12 |\n"
    "+----+----+-----+-----+\n"
    "| m1 | m5 | m9  | m13 |\n"
    "+----+----+-----+-----+\n"
    "| m2 | m6 | m10 | m14 |\n"
    "+----+----+-----+-----+\n"
    "| m3 | m7 | m11 | m15 |\n"
    "+----+----+-----+-----+";

// Each element is a four-byte real32, so its offset is four times its index: m6 sits at 24, and
// m15 at 60 ends exactly at the 64-byte size of the type. The sixteen rows name the same
// `arrayField` because the elements are parts of one array and not separate fields. The last row
// has no offset: `translation` is reached through accessors, so it must keep its flags and must
// not be given a place among the elements.
constexpr PropertyDecl kMat4Properties[] = {
    // The elements of the array M, column by column.
    {.name = "m0", .type = "real32", .offset = 0, .arrayField = "M"},
    {.name = "m1", .type = "real32", .offset = 4, .arrayField = "M"},
    {.name = "m2", .type = "real32", .offset = 8, .arrayField = "M"},
    {.name = "m3", .type = "real32", .offset = 12, .arrayField = "M"},
    {.name = "m4", .type = "real32", .offset = 16, .arrayField = "M"},
    {.name = "m5", .type = "real32", .offset = 20, .arrayField = "M"},
    {.name = "m6", .type = "real32", .offset = 24, .arrayField = "M"},
    {.name = "m7", .type = "real32", .offset = 28, .arrayField = "M"},
    {.name = "m8", .type = "real32", .offset = 32, .arrayField = "M"},
    {.name = "m9", .type = "real32", .offset = 36, .arrayField = "M"},
    {.name = "m10", .type = "real32", .offset = 40, .arrayField = "M"},
    {.name = "m11", .type = "real32", .offset = 44, .arrayField = "M"},
    {.name = "m12", .type = "real32", .offset = 48, .arrayField = "M"},
    {.name = "m13", .type = "real32", .offset = 52, .arrayField = "M"},
    {.name = "m14", .type = "real32", .offset = 56, .arrayField = "M"},
    {.name = "m15", .type = "real32", .offset = 60, .arrayField = "M"},
    {.name = "translation", .type = "vec3", .flags = kAccessors},
};

// Rows with an explicit symbol take an argument that the method fills in or changes, although the
// table declares it as a plain `vec3` or `mat4`; the symbol is what records the pointer. They are
// still constant, since the matrix itself is untouched. Use invert where failure matters, because
// inverted hides it behind an identity matrix. inverse_transform_vector relies on the transpose
// being the inverse: with a uniform scale of 2, transpose times matrix gives 4 on the diagonal
// instead of 1. set_rotation_quat resets the scale, so a wanted scale must be set after it.
constexpr MethodDecl kMat4OwnMethods[] = {
    {.name = "invert", .result = "bool", .arguments = {{"mat4", "result"}}, .attributes = kConstant, .symbol = "__ZNK6engine4mat46invertEP4mat4"  /* written back through a pointer */},
    {.name = "inverted", .result = "mat4", .documentation = "Returns inverted mat4, identity if it can't be inverted.", .attributes = kConstant},
    {.name = "transform_vector", .result = "void", .arguments = {{"vec3", "result"}}, .attributes = kConstant, .symbol = "__ZNK6engine4mat416transform_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "multiply", .result = "vec3", .arguments = {{"vec3", "v"}}, .documentation = "Returns us times v.  Same as :k:meth:`transform_vector<mat4.transform_vector>` but not in place.", .attributes = kConstant},
    {.name = "inverse_transform_vector", .result = "void", .arguments = {{"vec3", "v"}}, .documentation = "Like .inverted().multiply(v) except that we are assumed to be unscaled.  Will not work with scaling.  This is because to be fast this relies on transpose being equal to the inverse when unscaled.", .attributes = kConstant, .symbol = "__ZNK6engine4mat424inverse_transform_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "translate_vector", .result = "void", .arguments = {{"vec3", "result"}}, .attributes = kConstant, .symbol = "__ZNK6engine4mat416translate_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "inverse_translate_vector", .result = "void", .arguments = {{"vec3", "result"}}, .attributes = kConstant, .symbol = "__ZNK6engine4mat424inverse_translate_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "rotate_vector", .result = "void", .arguments = {{"vec3", "result"}}, .documentation = "Rotates result by current matrix, in place.", .attributes = kConstant, .symbol = "__ZNK6engine4mat413rotate_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "inverse_rotate_vector", .result = "void", .arguments = {{"vec3", "result"}}, .attributes = kConstant, .symbol = "__ZNK6engine4mat421inverse_rotate_vectorEP4vec3"  /* written back through a pointer */},
    {.name = "get_translation", .result = "vec3", .documentation = "Return translation vector", .attributes = kConstant},
    {.name = "get_scale", .result = "vec3", .documentation = "Returns a scale vector made from the matrix.  Is the length of each unit axis.", .attributes = kConstant},
    {.name = "set_scale", .result = "void", .arguments = {{"vec3", "scale"}}, .documentation = "Sets this scale on each unit axis of the matrix, removing any previous scale."},
    {.name = "apply_scale", .result = "void", .arguments = {{"vec3", "scale"}}, .documentation = "Applies this scale to each unit axis of the matrix, a multiply."},
    {.name = "get_unit_axis", .result = "vec3", .arguments = {{"uint32", "axis"}}, .documentation = "Returns the unit axis for this axis (use ::axis_x/y/z)", .attributes = kConstant},
    {.name = "set_unit_axis", .result = "void", .arguments = {{"uint32", "axis"}, {"vec3", "vec"}}, .documentation = "Sets the unit axis for this axis (use ::axis_x/y/z)"},
    {.name = "set_translation", .result = "void", .arguments = {{"vec3", "translation"}}},
    {.name = "get_rotation_degrees", .result = "vec3", .documentation = "Return the rotation vector in degrees, see below.", .attributes = kConstant},
    {.name = "get_rotation_radians", .result = "vec3", .documentation = "Return the rotation vector in radians, see below.", .attributes = kConstant},
    {.name = "set_rotation_degrees", .result = "void", .arguments = {{"vec3", "rotation"}}, .documentation = "Set the rotation of the matrix in degrees.\n\nAssumes a vec3 of euler angles XYZ in degrees which are applied in the ZYX order.\n\nThe 4th row and column of the matrix is not modified."},
    {.name = "set_rotation_radians", .result = "void", .arguments = {{"vec3", "rotation"}}, .documentation = "Set the rotation of the matrix in radians.\n\nAssumes a vec3 of euler angles XYZ in radians which are applied in the ZYX order.\n\nThe 4th row and column of the matrix is not modified."},
    {.name = "set_rotation_quat", .result = "void", .arguments = {{"quat", "rotation"}}, .documentation = "Sets just the rotation of the matrix as a quat.  Sets unit scale but preserves translation."},
    {.name = "to_quat", .result = "quat", .documentation = "Returns the orientation as a quat.", .attributes = kConstant},
    {.name = "to_transform", .result = "transform", .attributes = kConstant},
    {.name = "get_identity", .result = "mat4", .documentation = "Returns the identity matrix", .attributes = kStatic},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("mat4"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("mat4"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("mat4", "json_spaces_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "spaces", kSpacesDoc}}, .documentation = KESTRO_TO_JSON_ALL_TEXT("mat4"), .attributes = kConstant},
};

// The three source types for assignment and construction, `mat4`, `var` and `transform`, are
// listed one by one because other families are registered between them; folding them into a single
// list would change the registration order. Unary minus comes from the negation family and binary
// minus from the operator family, so removing one leaves the other. Both operands of `*` are
// matrices here; a vector goes through multiply or transform_vector instead. The compound forms
// return void, so they cannot be chained inside an expression.
constexpr auto kMat4Methods = joinRows(kMat4OwnMethods, kValueMaking<"mat4">, kNegation<"mat4">,
                                       kOperators<"mat4", "mat4", kConstantOperator, "+", "-", "*">, kEquality<"mat4">,
                                       kAssignAndConstruct<"mat4">,
                                       kOperators<"void", "mat4", kOperator, "+=", "-=", "*=">,
                                       kAssignAndConstruct<"var">, kApproxEquality<"mat4">,
                                       kAssignAndConstruct<"transform">, kValueEnd<"mat4">);

// The size is sixteen elements of four bytes, 16 * 4 = 64, with no room for anything else. The
// alignment of 16 is stricter than the 4 a single real32 needs, and since the columns start at 0,
// 16, 32 and 48, each column is itself aligned to 16. The tail equals the size, so it begins at
// offset 0. A change to the element list has to be carried into both numbers.
constexpr TypeDecl kMat4{
    .name = "mat4",
    .size = 64,
    .alignment = 16,
    .tail = 64,
    .properties = kMat4Properties,
    .methods = kMat4Methods,
    .documentation = kClassDoc,
};

}  // namespace

// Only this span leaves the file, and it refers to kMat4 instead of copying it, so the record must
// remain a namespace-scope constant: a span over a temporary would dangle, and would not be
// accepted as a constant expression. Users see a sequence of TypeDecl and read the properties and
// methods through its one element.
constexpr std::span<const TypeDecl> units::mat4{&kMat4, 1};

}  // namespace type_library
