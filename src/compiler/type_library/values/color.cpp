// The declaration of the built-in value type `color`: four byte channels (red, green, blue,
// alpha) with `alpha` as a second name of `a`, the named colours as constants holding the packed
// form 0xRRGGBBAA, and the methods, operators and conversions in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// A named colour: opaque, its value the six digits RRGGBB followed by alpha 0xff, and a text that
// shows the colour in rendered documentation. The digits stay one token so that the value and
// the shown text cannot disagree.
#define KESTRO_NAMED_COLOR(name, digits)                                                           \
    {                                                                                              \
        name, "uint32", ValueDecl::ofUnsigned(0x##digits##ffu),                                    \
            ".. raw:: html\n\n   <font color=\"#" #digits "\">The symbolic constant for 0x" #digits \
            "</font>"                                                                              \
    }

// The four one-byte channels lie at offsets 0 to 3 and fill the size of 4 declared in kColor. This
// memory order is not the packed number on a little-endian machine: coral has the bytes ff 7f 50
// ff, which read as one uint32 give 0xff507fff, while its packed constant is 0xff7f50ff. Code that
// goes between the two forms must therefore place the channels by shifting and not copy the four
// bytes.
constexpr PropertyDecl kColorProperties[] = {{.name = "r", .type = "uint8", .offset = 0}, {.name = "g", .type = "uint8", .offset = 1}, {.name = "b", .type = "uint8", .offset = 2}, {.name = "a", .type = "uint8", .offset = 3}};

// The pair is the new name followed by the existing one. The alias has no offset of its own and
// refers to the channel by its name, so renaming "a" in kColorProperties means changing this row
// too.
constexpr AliasDecl kColorPropertyAliases[] = {{"alpha", "a"}};

// The macro pastes the digits between 0x and ffu, so coral becomes 0xff7f50ffu and its text shows
// #ff7f50. Exactly six digits are needed: fff would give 0xfffff, which is 0x000fffff with red 0
// and green 0x0f. The constants are of type uint32, not color. Values repeat, as with aqua and
// cyan or fuchsia and magenta, so a value does not lead back to a single name. The last two rows
// are written out because their alpha is not 0xff: transparent has 0 and text_selected has 0x78,
// which is 120 of 255.
constexpr ConstantDecl kColorConstants[] = {
    KESTRO_NAMED_COLOR("alice_blue", f0f8ff),
    KESTRO_NAMED_COLOR("antique_white", faebd7),
    KESTRO_NAMED_COLOR("aqua", 00ffff),
    KESTRO_NAMED_COLOR("aquamarine", 7fffd4),
    KESTRO_NAMED_COLOR("azure", f0ffff),
    KESTRO_NAMED_COLOR("beige", f5f5dc),
    KESTRO_NAMED_COLOR("bisque", ffe4c4),
    KESTRO_NAMED_COLOR("black", 000000),
    KESTRO_NAMED_COLOR("blanched_almond", ffebcd),
    KESTRO_NAMED_COLOR("blue", 0000ff),
    KESTRO_NAMED_COLOR("blue_violet", 8a2be2),
    KESTRO_NAMED_COLOR("brown", a52a2a),
    KESTRO_NAMED_COLOR("burly_wood", deb887),
    KESTRO_NAMED_COLOR("cadet_blue", 5f9ea0),
    KESTRO_NAMED_COLOR("chartreuse", 7fff00),
    KESTRO_NAMED_COLOR("chocolate", d2691e),
    KESTRO_NAMED_COLOR("coral", ff7f50),
    KESTRO_NAMED_COLOR("cornflower_blue", 6495ed),
    KESTRO_NAMED_COLOR("cornsilk", fff8dc),
    KESTRO_NAMED_COLOR("crimson", dc143c),
    KESTRO_NAMED_COLOR("cyan", 00ffff),
    KESTRO_NAMED_COLOR("dark_blue", 00008b),
    KESTRO_NAMED_COLOR("dark_cyan", 008b8b),
    KESTRO_NAMED_COLOR("dark_goldenrod", b8860b),
    KESTRO_NAMED_COLOR("dark_gray", a9a9a9),
    KESTRO_NAMED_COLOR("dark_grey", a9a9a9),
    KESTRO_NAMED_COLOR("dark_green", 006400),
    KESTRO_NAMED_COLOR("dark_khaki", bdb76b),
    KESTRO_NAMED_COLOR("dark_magenta", 8b008b),
    KESTRO_NAMED_COLOR("dark_olive_green", 556b2f),
    KESTRO_NAMED_COLOR("dark_orange", ff8c00),
    KESTRO_NAMED_COLOR("dark_orchid", 9932cc),
    KESTRO_NAMED_COLOR("dark_red", 8b0000),
    KESTRO_NAMED_COLOR("dark_salmon", e9967a),
    KESTRO_NAMED_COLOR("dark_sea_green", 8fbc8b),
    KESTRO_NAMED_COLOR("dark_slate_blue", 483d8b),
    KESTRO_NAMED_COLOR("dark_slate_gray", 2f4f4f),
    KESTRO_NAMED_COLOR("dark_slate_grey", 2f4f4f),
    KESTRO_NAMED_COLOR("dark_turquoise", 00ced1),
    KESTRO_NAMED_COLOR("dark_violet", 9400d3),
    KESTRO_NAMED_COLOR("deep_pink", ff1493),
    KESTRO_NAMED_COLOR("deep_sky_blue", 00bfff),
    KESTRO_NAMED_COLOR("dim_gray", 696969),
    KESTRO_NAMED_COLOR("dim_grey", 696969),
    KESTRO_NAMED_COLOR("dodger_blue", 1e90ff),
    KESTRO_NAMED_COLOR("firebrick", b22222),
    KESTRO_NAMED_COLOR("floral_white", fffaf0),
    KESTRO_NAMED_COLOR("forest_green", 228b22),
    KESTRO_NAMED_COLOR("fuchsia", ff00ff),
    KESTRO_NAMED_COLOR("gainsboro", dcdcdc),
    KESTRO_NAMED_COLOR("ghost_white", f8f8ff),
    KESTRO_NAMED_COLOR("gold", ffd700),
    KESTRO_NAMED_COLOR("goldenrod", daa520),
    KESTRO_NAMED_COLOR("gray", 808080),
    KESTRO_NAMED_COLOR("grey", 808080),
    KESTRO_NAMED_COLOR("green", 008000),
    KESTRO_NAMED_COLOR("green_yellow", adff2f),
    KESTRO_NAMED_COLOR("honeydew", f0fff0),
    KESTRO_NAMED_COLOR("hot_pink", ff69b4),
    KESTRO_NAMED_COLOR("indian_red", cd5c5c),
    KESTRO_NAMED_COLOR("indigo", 4b0082),
    KESTRO_NAMED_COLOR("ivory", fffff0),
    KESTRO_NAMED_COLOR("khaki", f0e68c),
    KESTRO_NAMED_COLOR("lavender", e6e6fa),
    KESTRO_NAMED_COLOR("lavender_blush", fff0f5),
    KESTRO_NAMED_COLOR("lawn_green", 7cfc00),
    KESTRO_NAMED_COLOR("lemon_chiffon", fffacd),
    KESTRO_NAMED_COLOR("light_blue", add8e6),
    KESTRO_NAMED_COLOR("light_coral", f08080),
    KESTRO_NAMED_COLOR("light_cyan", e0ffff),
    KESTRO_NAMED_COLOR("light_goldenrod_yellow", fafad2),
    KESTRO_NAMED_COLOR("light_gray", d3d3d3),
    KESTRO_NAMED_COLOR("light_grey", d3d3d3),
    KESTRO_NAMED_COLOR("light_green", 90ee90),
    KESTRO_NAMED_COLOR("light_pink", ffb6c1),
    KESTRO_NAMED_COLOR("light_salmon", ffa07a),
    KESTRO_NAMED_COLOR("light_sea_green", 20b2aa),
    KESTRO_NAMED_COLOR("light_sky_blue", 87cefa),
    KESTRO_NAMED_COLOR("light_slate_gray", 778899),
    KESTRO_NAMED_COLOR("light_slate_grey", 778899),
    KESTRO_NAMED_COLOR("light_steel_blue", b0c4de),
    KESTRO_NAMED_COLOR("light_yellow", ffffe0),
    KESTRO_NAMED_COLOR("lime", 00ff00),
    KESTRO_NAMED_COLOR("lime_green", 32cd32),
    KESTRO_NAMED_COLOR("linen", faf0e6),
    KESTRO_NAMED_COLOR("magenta", ff00ff),
    KESTRO_NAMED_COLOR("maroon", 800000),
    KESTRO_NAMED_COLOR("medium_aquamarine", 66cdaa),
    KESTRO_NAMED_COLOR("medium_blue", 0000cd),
    KESTRO_NAMED_COLOR("medium_orchid", ba55d3),
    KESTRO_NAMED_COLOR("medium_purple", 9370db),
    KESTRO_NAMED_COLOR("medium_sea_green", 3cb371),
    KESTRO_NAMED_COLOR("medium_slate_blue", 7b68ee),
    KESTRO_NAMED_COLOR("medium_spring_green", 00fa9a),
    KESTRO_NAMED_COLOR("medium_turquoise", 48d1cc),
    KESTRO_NAMED_COLOR("medium_violet_red", c71585),
    KESTRO_NAMED_COLOR("midnight_blue", 191970),
    KESTRO_NAMED_COLOR("mint_cream", f5fffa),
    KESTRO_NAMED_COLOR("misty_rose", ffe4e1),
    KESTRO_NAMED_COLOR("moccasin", ffe4b5),
    KESTRO_NAMED_COLOR("navajo_white", ffdead),
    KESTRO_NAMED_COLOR("navy", 000080),
    KESTRO_NAMED_COLOR("old_lace", fdf5e6),
    KESTRO_NAMED_COLOR("olive", 808000),
    KESTRO_NAMED_COLOR("olive_drab", 6b8e23),
    KESTRO_NAMED_COLOR("orange", ffa500),
    KESTRO_NAMED_COLOR("orange_red", ff4500),
    KESTRO_NAMED_COLOR("orchid", da70d6),
    KESTRO_NAMED_COLOR("pale_goldenrod", eee8aa),
    KESTRO_NAMED_COLOR("pale_green", 98fb98),
    KESTRO_NAMED_COLOR("pale_turquoise", afeeee),
    KESTRO_NAMED_COLOR("pale_violet_red", db7093),
    KESTRO_NAMED_COLOR("papaya_whip", ffefd5),
    KESTRO_NAMED_COLOR("peach_puff", ffdab9),
    KESTRO_NAMED_COLOR("peru", cd853f),
    KESTRO_NAMED_COLOR("pink", ffc0cb),
    KESTRO_NAMED_COLOR("plum", dda0dd),
    KESTRO_NAMED_COLOR("powder_blue", b0e0e6),
    KESTRO_NAMED_COLOR("purple", 800080),
    KESTRO_NAMED_COLOR("red", ff0000),
    KESTRO_NAMED_COLOR("rosy_brown", bc8f8f),
    KESTRO_NAMED_COLOR("royal_blue", 4169e1),
    KESTRO_NAMED_COLOR("saddle_brown", 8b4513),
    KESTRO_NAMED_COLOR("salmon", fa8072),
    KESTRO_NAMED_COLOR("sandy_brown", f4a460),
    KESTRO_NAMED_COLOR("sea_green", 2e8b57),
    KESTRO_NAMED_COLOR("sea_shell", fff5ee),
    KESTRO_NAMED_COLOR("sienna", a0522d),
    KESTRO_NAMED_COLOR("silver", c0c0c0),
    KESTRO_NAMED_COLOR("sky_blue", 87ceeb),
    KESTRO_NAMED_COLOR("slate_blue", 6a5acd),
    KESTRO_NAMED_COLOR("slate_gray", 708090),
    KESTRO_NAMED_COLOR("slate_grey", 708090),
    KESTRO_NAMED_COLOR("snow", fffafa),
    KESTRO_NAMED_COLOR("spring_green", 00ff7f),
    KESTRO_NAMED_COLOR("steel_blue", 4682b4),
    KESTRO_NAMED_COLOR("tan", d2b48c),
    KESTRO_NAMED_COLOR("teal", 008080),
    KESTRO_NAMED_COLOR("thistle", d8bfd8),
    KESTRO_NAMED_COLOR("tomato", ff6347),
    KESTRO_NAMED_COLOR("turquoise", 40e0d0),
    KESTRO_NAMED_COLOR("violet", ee82ee),
    KESTRO_NAMED_COLOR("wheat", f5deb3),
    KESTRO_NAMED_COLOR("white", ffffff),
    KESTRO_NAMED_COLOR("white_smoke", f5f5f5),
    KESTRO_NAMED_COLOR("yellow", ffff00),
    KESTRO_NAMED_COLOR("yellow_green", 9acd32),
    {"transparent", "uint32", ValueDecl::ofUnsigned(0x00000000u), "A transparent color"},
    {"text_selected", "uint32", ValueDecl::ofUnsigned(0xff820078u),
     ".. raw:: html\n\n   <font color=\"#ff8200\">The symbolic constant for 0xff8200</font>"},
};

// These rows come first in the joined table. The fields left out of a row keep their defaults, and
// those given must follow the member order of MethodDecl, as designated initializers require. lerp
// is the one static row here: it takes both colours as arguments, while the others work on the
// colour they are called on. The two spellings of the grey scale method are separate rows, so a
// change to one has to be made to the other. The comment at the end of the table describes rows
// that joinRows adds below, not rows of this array.
constexpr MethodDecl kColorOwnMethods[] = {
    {.name = "to_monochrome", .result = "color", .attributes = kConstant},
    {.name = "to_gray_scale", .result = "color", .attributes = kConstant},
    {.name = "to_grey_scale", .result = "color", .attributes = kConstant},
    {.name = "to_sepia", .result = "color", .attributes = kConstant},
    {.name = "lerp", .result = "color", .arguments = {{"real64", "t"}, {"color", "from"}, {"color", "to"}}, .attributes = kStatic},
    {.name = "hue", .result = "real32", .attributes = kConstant},
    {.name = "rgba", .result = "uint32", .attributes = kConstant},
    {.name = "argb", .result = "uint32", .attributes = kConstant},
    // Creation, comparison, assignment and construction from each source type pairwise, the
    // conversion to the packed form, the default constructor, the static maker, destruction.
};

// The order of the arguments is the registration order, so a new block belongs where its methods
// should be registered and not simply at the end. The five source types are listed once and give
// an assignment and a construction each, in the order written here. The conversion to uint32
// matches the type of the named constants, so a colour can go to the packed form and come back
// through the uint32 construction. The joining is done at compile time because the variable is
// constexpr.
constexpr auto kColorMethods = joinRows(kColorOwnMethods, kValueMaking<"color">, kEquality<"color">,
                                        kAssignAndConstructEach<"color", "uint8", "uint16", "uint32", "string", "var">,
                                        kConversion<"uint32">, kValueEnd<"color">);

// The size is the sum of four one-byte channels, and since no member is wider than a byte the
// alignment is 1, so a color can stand at any address. The tail offset is size minus tail, here 4
// - 4 = 0; if the size changes, the tail must change with it to keep that offset. The name is the
// same text as the row in the table of built-in slots, whose class object the declaration fills,
// so both must be renamed together.
constexpr TypeDecl kColor{
    .name = "color",
    .size = 4,
    .alignment = 1,
    .tail = 4,  // the tail covers the whole value: tail offset 0
    .properties = kColorProperties,
    .propertyAliases = kColorPropertyAliases,
    // The extended colour keywords of the web's colour table, in its alphabetical order with each
    // "grey" spelling right after its "gray" twin. dark_sea_green keeps the engine's blue byte
    // 0x8b; the two names past the keywords are the engine's own.
    .constants = kColorConstants,
    .methods = kColorMethods,
};

#undef KESTRO_NAMED_COLOR

}  // namespace

// A view of one declaration: the address of kColor and a count of 1 written by hand, so a second
// declaration would need an array and a new count. kColor has internal linkage, and this span is
// how code outside the file reaches it. Both are constant-initialised, which means that other
// static initialisers may read them in any order. The qualified name defines a variable that the
// header must already declare in units, and the definition has to stand outside the unnamed
// namespace.
constexpr std::span<const TypeDecl> units::color{&kColor, 1};

}  // namespace type_library
