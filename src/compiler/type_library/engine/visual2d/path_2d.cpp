// The declaration of the engine class `path_2d`: a visual object that holds a 2D path built by
// drawing commands (moves, lines, shifts, splines, runs of coordinates, closing), with its stroke
// colour, tolerance and closed switch assigned through the engine. The engine makes its paths
// itself and keeps the class sealed, so it has no generated constructors; shape derives from it
// all the same. The stroke colour has two further names and its alpha one of its own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 736, where the visobj part ends; nothing describes the bytes after `closed`.
constexpr PropertyDecl kPath2dProperties[] = {
    {.name = "stroke_color", .type = "color", .offset = 736, .flags = PropertyFlag::Setter},
    {.name = "offset", .type = "vec2", .offset = 740},
    {.name = "length", .type = "real32", .offset = 748},
    {.name = "tolerance", .type = "real32", .offset = 752, .flags = PropertyFlag::Setter},
    {.name = "closed", .type = "bool", .offset = 756, .flags = PropertyFlag::Setter},
};

constexpr AliasDecl kPath2dPropertyAliases[] = {{"stroke_colour", "stroke_color"}, {"stroke", "stroke_color"}};

constexpr AliasDecl kPath2dMemberAliases[] = {{"stroke_alpha", "stroke_color", "a"}};

// The variadic run of coordinates reaches the engine as a count and a pointer to the values.
constexpr MethodDecl kPath2dMethods[] = {
    {.name = "do_move", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}}},
    {.name = "do_line", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}}},
    {.name = "do_shift", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}}},
    {.name = "do_spline", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "control1_x"}, {"real32", "control1_y"},
                   {"real32", "control2_x"}, {"real32", "control2_y"}}},
    {.name = "do_lines", .result = "void", .arguments = {{"real32", "v"}}, .attributes = kVariadic},
    {.name = "do_lines", .result = "void", .arguments = {{"list", "v", "list[real32]"}},
     .documentation = "A non-vararg version."},
    {.name = "do_close", .result = "void"},
    {.name = "do_stroke_width", .result = "void", .arguments = {{"real32", "stroke_width"}}},
    {.name = "clear", .result = "void"},
    {.name = "to_polygon", .result = "void", .note = "5.18", .attributes = kRemoved},
};

constexpr TypeDecl kPath2d{
    .name = "path_2d",
    .size = 768,
    .alignment = 16,
    .tail = 768,
    .vTableTail = 224,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kPath2dProperties,
    .propertyAliases = kPath2dPropertyAliases,
    .memberAliases = kPath2dMemberAliases,
    .methods = kPath2dMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::path_2d{&kPath2d, 1};

}  // namespace type_library
