// The declaration of the engine class `style`: the appearance of text as 27 fields that scripts
// read directly and assign through setters, the alignment constants, the further names of five
// properties and two properties the engine no longer has. The class and its members carry no
// documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Shared by the 27 rows that have an offset, so a change here alters how every live property of
// `style` is assigned. The two rows with a `removal` text leave the flags out, as they have
// neither a field nor a setter. Without `Getter` or `AccessorOnly` in it, the flag leaves reading
// to the offset: `font_size` is read straight from 312 but written through its setter.
constexpr uint32_t kField = PropertyFlag::Setter;

// Fields from 272, where the stobj part ends; a string spans 16 bytes, a vec2 8, a bool 1.
constexpr PropertyDecl kStyleProperties[] = {
    {.name = "font_color", .type = "color", .offset = 272, .flags = kField},
    {.name = "font_filename", .type = "string", .offset = 280, .flags = kField},
    {.name = "family", .type = "string", .offset = 296, .flags = kField},
    {.name = "font_size", .type = "real32", .offset = 312, .flags = kField},
    {.name = "tracking", .type = "real32", .offset = 316, .flags = kField},
    {.name = "kerning", .type = "real32", .offset = 320, .flags = kField},
    {.name = "italic", .type = "bool", .offset = 324, .flags = kField},
    {.name = "hinted", .type = "bool", .offset = 325, .flags = kField},
    {.name = "weight", .type = "uint32", .offset = 328, .flags = kField},
    {.name = "outline", .type = "int32", .offset = 332, .flags = kField},
    {.name = "outline_color", .type = "color", .offset = 336, .flags = kField},
    {.name = "shadow_offset", .type = "vec2", .offset = 340, .flags = kField},
    {.name = "shadow_color", .type = "color", .offset = 348, .flags = kField},
    {.name = "underline", .type = "int32", .offset = 352, .flags = kField},
    {.name = "valign", .type = "int32", .offset = 356, .flags = kField},
    {.name = "voffset", .type = "real32", .offset = 360, .flags = kField},
    {.name = "aspect_ratio", .type = "real32", .offset = 364, .flags = kField},
    {.name = "line_spacing", .type = "real32", .offset = 368, .flags = kField},
    {.name = "align", .type = "int32", .offset = 372, .flags = kField},
    {.name = "bullet_style", .type = "int32", .offset = 376, .flags = kField},
    {.name = "bullet", .type = "string", .offset = 384, .flags = kField},
    {.name = "orphan_count", .type = "int32", .offset = 400, .flags = kField},
    {.name = "indent_first", .type = "real32", .offset = 404, .flags = kField},
    {.name = "margin_left", .type = "real32", .offset = 408, .flags = kField},
    {.name = "margin_right", .type = "real32", .offset = 412, .flags = kField},
    {.name = "margin_top", .type = "real32", .offset = 416, .flags = kField},
    {.name = "margin_bottom", .type = "real32", .offset = 420, .flags = kField},
    {.name = "font_index", .type = "void", .removal = "in 5.18"},
    {.name = "bold", .type = "void", .removal = "in 5.18, as bold really was the weight. Use :k:prop:`weight<style.weight>` instead."},
};

// Each pair gives the further name first and then the property it stands for. The second name has
// to be spelled as in `kStyleProperties`; both are plain text here, so this table alone doesn't
// reveal a misspelling. An alias has no type, offset or flags of its own, which means that moving
// a field needs an edit only in its property row. Several names may share a target, and each
// points at the property itself, not at another alias: `fontcolour` leads to `font_color` at 272,
// not to `fontcolor`.
constexpr AliasDecl kStylePropertyAliases[] = {
    {"font_colour", "font_color"},     {"fontcolor", "font_color"}, {"fontcolour", "font_color"},
    {"fontname", "font_filename"},     {"filename", "font_filename"}, {"fontsize", "font_size"},
    {"outline_colour", "outline_color"}, {"shadow_colour", "shadow_color"},
};

// The values of `align` and `valign`, each with both spellings of centre.
constexpr ConstantDecl kStyleConstants[] = {
    {.name = "align_left", .type = "uint32", .value = ValueDecl::ofUnsigned(0)},
    {.name = "align_centre", .type = "uint32", .value = ValueDecl::ofUnsigned(1)},
    {.name = "align_center", .type = "uint32", .value = ValueDecl::ofUnsigned(1)},
    {.name = "align_right", .type = "uint32", .value = ValueDecl::ofUnsigned(2)},
    {.name = "align_full", .type = "uint32", .value = ValueDecl::ofUnsigned(3)},
    {.name = "align_loose", .type = "uint32", .value = ValueDecl::ofUnsigned(4)},
    {.name = "valign_baseline", .type = "uint32", .value = ValueDecl::ofUnsigned(0)},
    {.name = "valign_top", .type = "uint32", .value = ValueDecl::ofUnsigned(1)},
    {.name = "valign_center", .type = "uint32", .value = ValueDecl::ofUnsigned(2)},
    {.name = "valign_centre", .type = "uint32", .value = ValueDecl::ofUnsigned(2)},
    {.name = "valign_bottom", .type = "uint32", .value = ValueDecl::ofUnsigned(3)},
    {.name = "valign_custom", .type = "uint32", .value = ValueDecl::ofUnsigned(4)},
};

// The size has to be stated, since the rows don't add up to it: `margin_bottom` is a real32 at 420
// and ends at 424, while the class ends at 432. Alignment also leaves gaps between fields.
// `font_color` ends at 276 but the string after it starts at 280, and `bullet_style` ends at 380
// but `bullet` starts at 384, so a new field can't simply be given the end of the previous one.
// `vTableTail` equals that of `stobj` because `style` declares no events and so adds no slots.
constexpr TypeDecl kStyle{
    .name = "style",
    .size = 432,
    .alignment = 8,
    .tail = 432,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kStyleProperties,
    .propertyAliases = kStylePropertyAliases,
    .constants = kStyleConstants,
};

}  // namespace

// Refers to `kStyle` without copying it, and through it to the property, alias and constant tables
// above. All of them are namespace-scope constants with static storage, so the pointers stay valid
// for the whole run; a table turned into a local variable could not be used this way. The count of
// 1 matches the single declaration.
constexpr std::span<const TypeDecl> units::style{&kStyle, 1};

}  // namespace type_library
