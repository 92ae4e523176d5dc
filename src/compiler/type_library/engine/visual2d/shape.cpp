// The declaration of the engine class `shape`: a 2D path (path_2d) that is filled and stroked.
// Every setting is a field assigned through the engine: the fill (colours, gradient, texture,
// rule), the stroke (texture, cap, join, type, width, mitre limit, dashes), the outline and the
// point rescaling. The constants name the values of the cap, join, type and fill-rule settings;
// the dash pattern is set by a variadic method beside its list form. Scripts make shapes, so the
// runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSetter = PropertyFlag::Setter;

// Fields from 768, where the path_2d part ends: the two texture references, the four-byte
// settings, then the three switches.
constexpr PropertyDecl kShapeProperties[] = {
    {.name = "stroke_texture", .type = "texture_buffer", .offset = 768, .flags = kSetter},
    {.name = "fill_texture", .type = "texture_buffer", .offset = 776, .flags = kSetter},
    {.name = "fill_color", .type = "color", .offset = 784, .flags = kSetter},
    {.name = "top_gradient_fill_color", .type = "color", .offset = 788, .flags = kSetter},
    {.name = "bottom_gradient_fill_color", .type = "color", .offset = 792, .flags = kSetter},
    {.name = "outline_color", .type = "color", .offset = 796, .flags = kSetter},
    {.name = "stroke_cap", .type = "int32", .offset = 800, .flags = kSetter},
    {.name = "stroke_join", .type = "int32", .offset = 804, .flags = kSetter},
    {.name = "fill_rule", .type = "int32", .offset = 808, .flags = kSetter},
    {.name = "stroke_type", .type = "int32", .offset = 812, .flags = kSetter},
    {.name = "stroke_width", .type = "real32", .offset = 816, .flags = kSetter},
    {.name = "miter_limit", .type = "real32", .offset = 820, .flags = kSetter},
    {.name = "outline_width", .type = "real32", .offset = 824, .flags = kSetter},
    {.name = "dash_offset", .type = "real32", .offset = 828, .flags = kSetter},
    {.name = "dash_count", .type = "int32", .offset = 832, .flags = kSetter},
    {.name = "filled", .type = "bool", .offset = 836, .flags = kSetter},
    {.name = "rescale_points", .type = "bool", .offset = 837, .flags = kSetter},
    {.name = "outlines", .type = "bool", .offset = 838, .flags = kSetter},
    {.name = "filename", .type = "void", .removal = "in 4.18"},
};

constexpr AliasDecl kShapePropertyAliases[] = {
    {"fill_colour", "fill_color"},
    {"fill", "fill_color"},
    {"top_gradient_fill_colour", "top_gradient_fill_color"},
    {"bottom_gradient_fill_colour", "bottom_gradient_fill_color"},
    {"outline_colour", "outline_color"},
};

constexpr AliasDecl kShapeMemberAliases[] = {{"fill_alpha", "fill_color", "a"}};

// The plain int32 values of the stroke and fill settings; the properties take any number.
constexpr auto value = int32Constant;
constexpr ConstantDecl kShapeConstants[] = {
    value("cap_butt", 0),
    value("cap_round", 1),
    value("cap_square", 2),
    value("join_none", 3),
    value("join_miter", 2),
    value("join_mitre", 2),
    value("join_round", 1),
    value("join_bevel", 0),
    value("type_stretch", 0),
    value("type_chase", 1),
    value("type_lead", 2),
    value("type_repeat", 3),
    value("type_repeat_whole", 4),
    value("fill_rule_nonzero", 0),
    value("fill_rule_odd", 1),
    value("fill_rule_positive", 2),
    value("fill_rule_negative", 3),
    value("fill_rule_abs_geq_two", 4),
};

// The variadic pattern reaches the engine as a count and a pointer to the values.
constexpr MethodDecl kShapeMethods[] = {
    {.name = "edit_on", .result = "void"},
    {.name = "edit_off", .result = "void"},
    {.name = "dashes", .result = "void", .arguments = {{"real64", "dashes"}},
     .documentation =
         "Sets the pattern of dashes on the stroke.\n\n"
         ".. sourcecode:: kestro\n\n"
         "   instance shape on_off\n"
         "      .dashes(5,5)\n"
         "   end\n\n"
         "   instance shape long_short_long\n"
         "      .dashes(5,2,1,2,5,2)\n"
         "   end\n\n"
         "Dashes create a high vertex count: more than 16,383 dashes (65535 vertices) are not handled, the limit "
         "of 16-bit indices.",
     .attributes = kVariadic},
    {.name = "dashes", .result = "void", .arguments = {{"list", "dashes", "list[real64]"}},
     .documentation = "A non-vararg version."},
};

constexpr TypeDecl kShape{
    .name = "shape",
    .size = 896,
    .alignment = 16,
    .tail = 896,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kShapeProperties,
    .propertyAliases = kShapePropertyAliases,
    .memberAliases = kShapeMemberAliases,
    .constants = kShapeConstants,
    .methods = kShapeMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::shape{&kShape, 1};

}  // namespace type_library
