// The declaration of the built-in value type `mat4`: its layout, its fields and its methods,
// operators and conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/math_declarations.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/math_json_texts.h"

namespace type_library {
namespace {

// Reached through a private getter and setter whose engine symbols name a const reader.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter |
                                PropertyFlag::ConstantGetter;

// The grid shows that numbers run down a column first: the element in column c and row r, both
// counted from 0, is m(4c + r). Column 3, row 2 gives 4 * 3 + 2 = 14, and at four bytes an element
// m14 lies at byte 56, just as its property row says. Grid and offsets therefore have to change
// together. The text is a drawn table, so each row must stay exactly as wide as its border lines;
// the extra space after m8, m9, m10 and m11 cells of the third column follows that column's width.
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

// Sixteen real32 elements of 4 bytes make the size 64, and each offset is the element number times
// 4, so m5 lies at 20. `translation` also gives offset 0, but its accessor flags mean that it is
// not a field over m0 to m2. Rows with a written-out symbol declare a plain `vec3` or `mat4`
// argument, while the engine function takes a pointer, as the P near the symbol's end shows. The
// number before a name in a symbol is its length, 13 for rotate_vector, so a renamed method needs
// both changed. They stay constant because they write to the argument, not the matrix.
constexpr TypeDecl kMat4{
    .name = "mat4",
    .layoutName = "core::Mat4",
    .size = 64,
    .alignment = 16,
    .tail = 64,
    .properties =
        {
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
            {"translation", "vec3", 0, kAccessors},
        },
    .methods =
        {
            {"invert", "bool", {{"mat4", "result"}}, "", "", kConstant, "__ZNK6engine4mat46invertEP4mat4"  /* written back through a pointer */},
            {"inverted", "mat4", {}, "Returns inverted mat4, identity if it can't be inverted.", "", kConstant},
            {"transform_vector", "void", {{"vec3", "result"}}, "", "", kConstant, "__ZNK6engine4mat416transform_vectorEP4vec3"  /* written back through a pointer */},
            {"multiply", "vec3", {{"vec3", "v"}}, "Returns us times v.  Same as :k:meth:`transform_vector<mat4.transform_vector>` but not in place.", "", kConstant},
            {"inverse_transform_vector", "void", {{"vec3", "v"}}, "Like .inverted().multiply(v) except that we are assumed to be unscaled.  Will not work with scaling.  This is because to be fast this relies on transpose being equal to the inverse when unscaled.", "", kConstant, "__ZNK6engine4mat424inverse_transform_vectorEP4vec3"  /* written back through a pointer */},
            {"translate_vector", "void", {{"vec3", "result"}}, "", "", kConstant, "__ZNK6engine4mat416translate_vectorEP4vec3"  /* written back through a pointer */},
            {"inverse_translate_vector", "void", {{"vec3", "result"}}, "", "", kConstant, "__ZNK6engine4mat424inverse_translate_vectorEP4vec3"  /* written back through a pointer */},
            {"rotate_vector", "void", {{"vec3", "result"}}, "Rotates result by current matrix, in place.", "", kConstant, "__ZNK6engine4mat413rotate_vectorEP4vec3"  /* written back through a pointer */},
            {"inverse_rotate_vector", "void", {{"vec3", "result"}}, "", "", kConstant, "__ZNK6engine4mat421inverse_rotate_vectorEP4vec3"  /* written back through a pointer */},
            {"get_translation", "vec3", {}, "Return translation vector", "", kConstant},
            {"get_scale", "vec3", {}, "Returns a scale vector made from the matrix.  Is the length of each unit axis.", "", kConstant},
            {"set_scale", "void", {{"vec3", "scale"}}, "Sets this scale on each unit axis of the matrix, removing any previous scale.", "", 0},
            {"apply_scale", "void", {{"vec3", "scale"}}, "Applies this scale to each unit axis of the matrix, a multiply.", "", 0},
            {"get_unit_axis", "vec3", {{"uint32", "axis"}}, "Returns the unit axis for this axis (use ::axis_x/y/z)", "", kConstant},
            {"set_unit_axis", "void", {{"uint32", "axis"}, {"vec3", "vec"}}, "Sets the unit axis for this axis (use ::axis_x/y/z)", "", 0},
            {"set_translation", "void", {{"vec3", "translation"}}},
            {"get_rotation_degrees", "vec3", {}, "Return the rotation vector in degrees, see below.", "", kConstant},
            {"get_rotation_radians", "vec3", {}, "Return the rotation vector in radians, see below.", "", kConstant},
            {"set_rotation_degrees", "void", {{"vec3", "rotation"}}, "Set the rotation of the matrix in degrees.\n\nAssumes a vec3 of euler angles XYZ in degrees which are applied in the ZYX order.\n\nThe 4th row and column of the matrix is not modified.", "", 0},
            {"set_rotation_radians", "void", {{"vec3", "rotation"}}, "Set the rotation of the matrix in radians.\n\nAssumes a vec3 of euler angles XYZ in radians which are applied in the ZYX order.\n\nThe 4th row and column of the matrix is not modified.", "", 0},
            {"set_rotation_quat", "void", {{"quat", "rotation"}}, "Sets just the rotation of the matrix as a quat.  Sets unit scale but preserves translation.", "", 0},
            {"to_quat", "quat", {}, "Returns the orientation as a quat.", "", kConstant},
            {"to_transform", "transform", {}, "", "", kConstant},
            {"get_identity", "mat4", {}, "Returns the identity matrix", "", kStatic},
            {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("mat4"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("mat4"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}}, KESTRO_TO_JSON_NEW_LINES_TEXT("mat4", "json_spaces_default_human_readable"), "", kConstant},
            {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "spaces", kSpacesDoc}}, KESTRO_TO_JSON_ALL_TEXT("mat4"), "", kConstant},
            {"___new", "mat4", {}, "", "", kStatic},
            {"___delete", "void", {}},
            {"-", "mat4", {}, "", "", kConstant | kOperator},
            {"+", "mat4", {{"mat4"}}, "", "", kConstant | kOperator},
            {"-", "mat4", {{"mat4"}}, "", "", kConstant | kOperator},
            {"*", "mat4", {{"mat4"}}, "", "", kConstant | kOperator},
            {"==", "bool", {{"mat4"}}, "", "", kConstant | kOperator},
            {"!=", "bool", {{"mat4"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"mat4"}}, "", "", kOperator},
            {"___constructor", "void", {{"mat4"}}},
            {"+=", "void", {{"mat4"}}, "", "", kOperator},
            {"-=", "void", {{"mat4"}}, "", "", kOperator},
            {"*=", "void", {{"mat4"}}, "", "", kOperator},
            {"=", "void", {{"var"}}, "", "", kOperator},
            {"___constructor", "void", {{"var"}}},
            {"~=", "bool", {{"mat4"}}, "", "", kConstant | kOperator},
            {"!~=", "bool", {{"mat4"}}, "", "", kConstant | kOperator},
            {"=", "void", {{"transform"}}, "", "", kOperator},
            {"___constructor", "void", {{"transform"}}},
            {"___constructor", "void", {}},
            {"mat4", "mat4", {}, "", "", kStatic},
            {"___destructor", "void", {}},
        },
    .documentation = kClassDoc,
};

}  // namespace

// Hands out the one constant table, so repeated calls give the same address and no caller owns or
// frees it. kMat4 has internal linkage, which makes this function the only way to reach it from
// other source files. The declaration in math_declarations.h must keep the same signature, or
// users of that header will fail to link.
const TypeDecl& mat4TypeDeclaration() { return kMat4; }

}  // namespace type_library
