// The `color` value type as the library declares it: layout and channels, the alias of alpha,
// the named colours with their values and texts, and the 28 methods in registration order with
// their engine symbols.
#include "compiler/type_library/color_declaration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"
#include "core/color_text.h"
#include "core/string.h"
#include "core/var.h"

namespace {

using ClassT = object_model::Class<object_model::Compiler>;
using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// Short forms so that a row of the expected method list fits on one line. They are flags: a row
// may join two with a bar, as the comparison rows do, or give 0 for none.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto O = Attribute::OperatorMethod;

// The tests compare types and properties by pointer, which works because repeated calls hand back
// a reference to the same processed library.
type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// The lookup result is dereferenced at once, so the library must already know a type named color.
ClassPtr colorClass() { return library().findType("color")->getClass(); }

// The web's extended colour keywords (in underscore form) with their #rrggbb values, in
// declaration order; every one is opaque.
struct Keyword {
    const char* name;
    // Holds 24 bits without alpha. The constants carry 32 bits with alpha in the low byte, so the
    // tests shift this value left by 8 before comparing.
    uint32_t rgb;
};

// The order is part of the test, since the rows of the declaration are walked in step with this
// list. It is not plain alphabetical order: dark_grey stands before dark_green and grey before
// green, so sorting the list would break the comparison.
const std::vector<Keyword> kKeywords = {
    {"alice_blue", 0xf0f8ff},
    {"antique_white", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanched_almond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blue_violet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burly_wood", 0xdeb887},
    {"cadet_blue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflower_blue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"dark_blue", 0x00008b},
    {"dark_cyan", 0x008b8b},
    {"dark_goldenrod", 0xb8860b},
    {"dark_gray", 0xa9a9a9},
    {"dark_grey", 0xa9a9a9},
    {"dark_green", 0x006400},
    {"dark_khaki", 0xbdb76b},
    {"dark_magenta", 0x8b008b},
    {"dark_olive_green", 0x556b2f},
    {"dark_orange", 0xff8c00},
    {"dark_orchid", 0x9932cc},
    {"dark_red", 0x8b0000},
    {"dark_salmon", 0xe9967a},
    {"dark_sea_green", 0x8fbc8f},
    {"dark_slate_blue", 0x483d8b},
    {"dark_slate_gray", 0x2f4f4f},
    {"dark_slate_grey", 0x2f4f4f},
    {"dark_turquoise", 0x00ced1},
    {"dark_violet", 0x9400d3},
    {"deep_pink", 0xff1493},
    {"deep_sky_blue", 0x00bfff},
    {"dim_gray", 0x696969},
    {"dim_grey", 0x696969},
    {"dodger_blue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floral_white", 0xfffaf0},
    {"forest_green", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghost_white", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"grey", 0x808080},
    {"green", 0x008000},
    {"green_yellow", 0xadff2f},
    {"honeydew", 0xf0fff0},
    {"hot_pink", 0xff69b4},
    {"indian_red", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavender_blush", 0xfff0f5},
    {"lawn_green", 0x7cfc00},
    {"lemon_chiffon", 0xfffacd},
    {"light_blue", 0xadd8e6},
    {"light_coral", 0xf08080},
    {"light_cyan", 0xe0ffff},
    {"light_goldenrod_yellow", 0xfafad2},
    {"light_gray", 0xd3d3d3},
    {"light_grey", 0xd3d3d3},
    {"light_green", 0x90ee90},
    {"light_pink", 0xffb6c1},
    {"light_salmon", 0xffa07a},
    {"light_sea_green", 0x20b2aa},
    {"light_sky_blue", 0x87cefa},
    {"light_slate_gray", 0x778899},
    {"light_slate_grey", 0x778899},
    {"light_steel_blue", 0xb0c4de},
    {"light_yellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"lime_green", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"medium_aquamarine", 0x66cdaa},
    {"medium_blue", 0x0000cd},
    {"medium_orchid", 0xba55d3},
    {"medium_purple", 0x9370db},
    {"medium_sea_green", 0x3cb371},
    {"medium_slate_blue", 0x7b68ee},
    {"medium_spring_green", 0x00fa9a},
    {"medium_turquoise", 0x48d1cc},
    {"medium_violet_red", 0xc71585},
    {"midnight_blue", 0x191970},
    {"mint_cream", 0xf5fffa},
    {"misty_rose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajo_white", 0xffdead},
    {"navy", 0x000080},
    {"old_lace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olive_drab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orange_red", 0xff4500},
    {"orchid", 0xda70d6},
    {"pale_goldenrod", 0xeee8aa},
    {"pale_green", 0x98fb98},
    {"pale_turquoise", 0xafeeee},
    {"pale_violet_red", 0xdb7093},
    {"papaya_whip", 0xffefd5},
    {"peach_puff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powder_blue", 0xb0e0e6},
    {"purple", 0x800080},
    {"red", 0xff0000},
    {"rosy_brown", 0xbc8f8f},
    {"royal_blue", 0x4169e1},
    {"saddle_brown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandy_brown", 0xf4a460},
    {"sea_green", 0x2e8b57},
    {"sea_shell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"sky_blue", 0x87ceeb},
    {"slate_blue", 0x6a5acd},
    {"slate_gray", 0x708090},
    {"slate_grey", 0x708090},
    {"snow", 0xfffafa},
    {"spring_green", 0x00ff7f},
    {"steel_blue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"white_smoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellow_green", 0x9acd32},
};

// Reads a constant as one number with red in the high byte and alpha in the low one, so alice_blue
// gives 0xf0f8ffff. The cast drops anything above 32 bits, which is why the keyword test checks
// separately that the stored value is a uint32. An unknown name throws from at() and fails the
// test.
uint32_t constantValue(const ClassPtr& color, const char* name) {
    return static_cast<uint32_t>(core::cast::to<uint64_t>(color->constants.at(name)->value, false));
}

// Builds the expected documentation of a colour constant from a 24-bit value. Callers holding a
// constant's full value must shift the alpha byte off first.
std::string shownText(uint32_t rgb) {
    // Six hex digits and the terminator. A value above 0xffffff would be cut to its first six
    // digits, not written past the end.
    char digits[7];
    // The zero padding keeps leading zero channels: navy, 0x000080, must show as 000080 and not as
    // 80.
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(rgb));
    // The text ends at the closing tag without a newline, and a later test checks just that.
    return std::string(".. raw:: html\n\n   <font color=\"#") + digits + "\">The symbolic constant for 0x" + digits +
           "</font>";
}

TEST(ColorDeclaration, LayoutChannelsAndTheAlphaAlias) {
    const ClassPtr color = colorClass();
    EXPECT_EQ(color->size, 4u);
    EXPECT_EQ(color->alignment, 1u);
    EXPECT_EQ(color->tailOffset, 0u) << "the tail covers the whole value";
    EXPECT_EQ(color->getType(), library().findType("color"));
    // The alias alpha is not counted here: it lives in a map of its own, so four entries means the
    // channels alone.
    ASSERT_EQ(color->properties.size(), 4u);
    const std::vector<std::pair<const char*, uint64_t>> channels = {{"r", 0}, {"g", 1}, {"b", 2}, {"a", 3}};
    for (const auto& [name, offset] : channels) {
        const auto& property = color->properties.at(name);
        // Compares pointers, so the channel must use the library's own uint8 type and not merely
        // one of the same name.
        EXPECT_EQ(property->getType(), library().findType("uint8")) << name;
        EXPECT_EQ(property->index, offset) << name;
        EXPECT_FALSE(property->readOnly) << name;
        EXPECT_FALSE(property->isInstance) << name;
        EXPECT_EQ(property->visibility, object_model::Visibility::Public) << name;
        EXPECT_TRUE(property->documentation.empty()) << name;
        EXPECT_TRUE(property->getterSignature.empty() && property->setterSignature.empty()) << name;
        EXPECT_EQ(property->getOwner(), color) << name;
    }
    ASSERT_EQ(color->propertyAliases().size(), 1u);
    EXPECT_EQ(color->propertyAliases().at("alpha"), color->properties.at("a")) << "the very property, not a copy";
    // findProperty also resolves aliases, which a direct lookup in the properties map would not
    // do. For a name that is neither a property nor an alias, such as red, it gives null.
    EXPECT_EQ(color->findProperty("alpha"), color->properties.at("a"));
    EXPECT_FALSE(color->findProperty("red"));

    // The layout tree's numbers, on a class of the test's own; a missing key stops the declaration.
    boost::property_tree::ptree tree;
    // The offsets run backwards in steps of two, 6, 4, 2, 0, where the library has 0, 1, 2, 3. A
    // declaration that ignored the tree and used fixed numbers would therefore fail. The dot
    // separates path levels, so core::Color is a single node with size, align, tail and the offset
    // subtree below it.
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
             {"core::Color.size", 8}, {"core::Color.align", 4}, {"core::Color.tail", 8}, {"core::Color.offset.r", 6},
             {"core::Color.offset.g", 4}, {"core::Color.offset.b", 2}, {"core::Color.offset.a", 0}}) {
        tree.put(key, value);
    }
    // A separate class keeps these invented numbers away from the library's color, which the other
    // tests inspect.
    const auto fresh = std::make_shared<ClassT>("color_copy", ClassPtr());
    object_model::Type<object_model::Compiler>::create(fresh, object_model::TypeKind::Object);
    // The declaration is the same one whose rows the other tests read; just the layout numbers
    // come from this tree.
    type_library::declareTypeInto(fresh, type_library::colorTypeDeclaration(), true, tree);
    EXPECT_EQ(fresh->size, 8u);
    EXPECT_EQ(fresh->alignment, 4u);
    // The tree gives tail the same value as size, 8 and 8, and the offset comes out as 0, as it
    // does for the library's color.
    EXPECT_EQ(fresh->tailOffset, 0u);
    EXPECT_EQ(fresh->properties.at("r")->index, 6u);
    EXPECT_EQ(fresh->properties.at("a")->index, 0u);
    // The alias follows its channel: alpha is found at 0 here because a was placed there, while in
    // the library both are at 3.
    EXPECT_EQ(fresh->findProperty("alpha")->index, 0u);

    // erase takes a direct child's key, not a path, and removes the node with everything below it,
    // the channel offsets included. Size, align and tail are then put back, so the offsets are the
    // one thing lacking when the exception is expected.
    tree.erase("core::Color");
    tree.put("core::Color.size", 4);
    tree.put("core::Color.align", 1);
    tree.put("core::Color.tail", 4);
    // A new class is needed because the first one has already received its declaration.
    const auto other = std::make_shared<ClassT>("color_other", ClassPtr());
    object_model::Type<object_model::Compiler>::create(other, object_model::TypeKind::Object);
    EXPECT_THROW(type_library::declareTypeInto(other, type_library::colorTypeDeclaration(), true, tree),
                 boost::property_tree::ptree_bad_path);
}

TEST(ColorDeclaration, NamedColoursHoldTheKeywordValuesOpaque) {
    // The 147 keywords plus transparent and text_selected make the 149 constants expected below.
    ASSERT_EQ(kKeywords.size(), 147u);
    const ClassPtr color = colorClass();
    EXPECT_EQ(color->constants.size(), 149u);
    const auto& rows = type_library::colorTypeDeclaration().constants;
    // Must stop the test on a mismatch: the iterator below takes 147 steps for the keywords and
    // then reads two more rows, with no end check of its own. Rows and constants having the same
    // count also shows that no name is declared twice.
    ASSERT_EQ(rows.size(), 149u);
    auto row = rows.begin();
    for (const Keyword& keyword : kKeywords) {
        // The iterator advances once per keyword even when the comparison fails, so one wrong name
        // does not shift the rows that follow.
        EXPECT_STREQ(row++->name, keyword.name) << "declaration order";
        const auto found = color->constants.find(keyword.name);
        // Stops the test before the end iterator would be dereferenced.
        ASSERT_NE(found, color->constants.end()) << keyword.name;
        EXPECT_EQ(found->second->getType(), library().findType("uint32")) << keyword.name;
        EXPECT_EQ(found->second->owner.lock(), color) << keyword.name;
        EXPECT_TRUE(found->second->value.isUInt32()) << keyword.name;
        // The shift binds tighter than the bar: alice_blue, 0xf0f8ff, becomes 0xf0f8ff00 and then
        // 0xf0f8ffff. The declaration gives dark_sea_green a last channel of 8b where the keyword
        // table has 8f, so its expected value is spelled out here.
        const uint32_t expected = std::string(keyword.name) == "dark_sea_green" ? 0x8fbc8bffu : keyword.rgb << 8 | 0xffu;
        EXPECT_EQ(constantValue(color, keyword.name), expected) << keyword.name;
        // Uses the expected value, not the keyword's, so that the text of dark_sea_green is also
        // checked against 8fbc8b.
        EXPECT_EQ(found->second->documentation, shownText(expected >> 8)) << keyword.name;
    }
    // After the keywords the iterator stands on the 148th row. The increment here moves it to the
    // 149th, which is the last.
    EXPECT_STREQ(row++->name, "transparent");
    EXPECT_STREQ(row->name, "text_selected");

    // Twins and synonyms are distinct constants of one value; the newer keyword has none.
    const std::vector<std::pair<const char*, const char*>> twins = {
        {"gray", "grey"}, {"dark_gray", "dark_grey"}, {"dim_gray", "dim_grey"}, {"light_slate_gray", "light_slate_grey"},
        {"aqua", "cyan"}, {"fuchsia", "magenta"},
    };
    for (const auto& [one, other] : twins) {
        // Compares the constant objects by pointer, so two names sharing one object would fail
        // even though their values agree.
        EXPECT_NE(color->constants.at(one), color->constants.at(other)) << one;
        EXPECT_EQ(constantValue(color, one), constantValue(color, other)) << one;
    }
    for (const char* name : {"rebeccapurple", "rebecca_purple", "rebeccaPurple"}) {
        EXPECT_EQ(color->constants.count(name), 0u) << name;
    }
    // Values written out by hand, independent of the shift used above. The decimal 4042850303 is
    // 0xf0f8ffff, and 4286709880 is 0xff820078. The last two entries are the constants outside the
    // keyword table, and neither is opaque: their alpha bytes are 0 and 0x78.
    const std::vector<std::pair<const char*, uint32_t>> spotValues = {
        {"alice_blue", 4042850303u}, {"black", 255u}, {"white", 0xffffffffu}, {"gray", 0x808080ffu},
        {"light_goldenrod_yellow", 0xfafad2ffu}, {"rosy_brown", 0xbc8f8fffu}, {"yellow_green", 0x9acd32ffu},
        {"transparent", 0u}, {"text_selected", 4286709880u},
    };
    for (const auto& [name, value] : spotValues) EXPECT_EQ(constantValue(color, name), value) << name;
}

TEST(ColorDeclaration, ConstantTextsShowTheColourButTheTransparentOne) {
    const ClassPtr color = colorClass();
    const auto text = [&](const char* name) { return color->constants.at(name)->documentation; };
    EXPECT_EQ(text("alice_blue"),
              ".. raw:: html\n\n   <font color=\"#f0f8ff\">The symbolic constant for 0xf0f8ff</font>");
    EXPECT_EQ(text("dark_sea_green"),
              ".. raw:: html\n\n   <font color=\"#8fbc8b\">The symbolic constant for 0x8fbc8b</font>");
    // The value 0xff820078 shifted right by 8 leaves 0xff8200.
    EXPECT_EQ(text("text_selected"),
              ".. raw:: html\n\n   <font color=\"#ff8200\">The symbolic constant for 0xff8200</font>")
        << "the alpha byte is not shown";
    EXPECT_EQ(text("transparent"), "A transparent color");
    for (const auto& [name, constant] : color->constants) {
        // Its value is 0, so the general rule would give it the same text as black, 000000. It has
        // a plain sentence instead, checked above.
        if (name == "transparent") continue;
        // The full comparison below covers this and the next check too; they show more directly
        // which end of a text is off.
        EXPECT_TRUE(constant->documentation.starts_with(".. raw:: html\n\n   <font color=\"#")) << name;
        EXPECT_FALSE(constant->documentation.ends_with("\n")) << name;
        EXPECT_EQ(constant->documentation, shownText(constantValue(color, name.c_str()) >> 8)) << name;
    }
}

TEST(ColorDeclaration, ColourTextsReadTheDeclaredNames) {
    // Called for its effect, with the result unused: the library is processed before any name is
    // looked up, even when this test runs alone.
    library();
    // The prefix is accepted in both spellings, color and colour.
    const std::vector<std::pair<const char*, uint32_t>> cases = {
        {"color::alice_blue", 0xf0f8ffffu},    {"colour::dark_sea_green", 0x8fbc8bffu},
        {"color::text_selected", 0xff820078u}, {"color::transparent", 0u},
        {"color::grey", 0x808080ffu},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(core::colorFromText(core::String(text)).toUInt32(), expected) << text;
    }
    // Splits 0xf0f8ffff into its bytes: f0 is 240, f8 is 248 and ff is 255. Red is the high byte
    // of the number although r has offset 0 in the value, so the number is not the four bytes read
    // as a little-endian integer.
    const core::Color alice = core::colorFromText(core::String("color::alice_blue"));
    EXPECT_EQ(alice.red, 240);
    EXPECT_EQ(alice.green, 248);
    EXPECT_EQ(alice.blue, 255);
    EXPECT_EQ(alice.alpha, 255);
}

// Every method in registration order: its signature text, return type, attributes, whether it is
// private, and the engine's link name.
using Listed = listed_methods::ListedMethod;

// Some patterns help when adding a row. The private methods are those whose names start with three
// underscores. A constant method has a symbol starting with __ZNK, while static and modifying ones
// start with __ZN. Signature texts must match exactly, including the space after each comma.
const std::vector<Listed> kListed = {
    {"to_monochrome()", "color", C, false, "__ZNK6engine5color13to_monochromeEv"},
    {"to_gray_scale()", "color", C, false, "__ZNK6engine5color13to_gray_scaleEv"},
    {"to_grey_scale()", "color", C, false, "__ZNK6engine5color13to_grey_scaleEv"},
    {"to_sepia()", "color", C, false, "__ZNK6engine5color8to_sepiaEv"},
    {"lerp(real64, color, color)", "color", S, false, "__ZN6engine5color4lerpEdRK5colorRK5color"},
    {"hue()", "real32", C, false, "__ZNK6engine5color3hueEv"},
    {"rgba()", "uint32", C, false, "__ZNK6engine5color4rgbaEv"},
    {"argb()", "uint32", C, false, "__ZNK6engine5color4argbEv"},
    {"___new()", "color", S, true, "__ZN6engine5colornwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine5colordlEv"},
    {"==(color)", "bool", C | O, false, "__ZNK6engine5coloreqERK5color"},
    {"!=(color)", "bool", C | O, false, "__ZNK6engine5colorneERK5color"},
    {"=(color)", "void", O, false, "__ZN6engine5coloraSERK5color"},
    {"___constructor(color)", "void", 0, true, "__ZN6engine5colorC1ERK5color"},
    {"=(uint8)", "void", O, false, "__ZN6engine5coloraSEh"},
    {"___constructor(uint8)", "void", 0, true, "__ZN6engine5colorC1Eh"},
    {"=(uint16)", "void", O, false, "__ZN6engine5coloraSEt"},
    {"___constructor(uint16)", "void", 0, true, "__ZN6engine5colorC1Et"},
    {"=(uint32)", "void", O, false, "__ZN6engine5coloraSEj"},
    {"___constructor(uint32)", "void", 0, true, "__ZN6engine5colorC1Ej"},
    {"=(string)", "void", O, false, "__ZN6engine5coloraSERK6string"},
    {"___constructor(string)", "void", 0, true, "__ZN6engine5colorC1ERK6string"},
    {"=(var)", "void", O, false, "__ZN6engine5coloraSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine5colorC1ERK3var"},
    {"___convert uint32()", "uint32", C, true, "__ZNK6engine5colorcvjEv"},
    {"___constructor()", "void", 0, true, "__ZN6engine5colorC1Ev"},
    {"color()", "color", S, false, "__ZN6engine5color5colorEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine5colorD1Ev"},
};

// Looks the method up in the library's color and gives null when no method has this signature,
// which the check of absent overloads relies on.
MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(colorClass(), signature); }

TEST(ColorDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const auto& rows = type_library::colorTypeDeclaration().methods;
    // Both sizes are asserted because the loop runs over the expected list while stepping through
    // the declared rows unchecked.
    ASSERT_EQ(rows.size(), 28u);
    ASSERT_EQ(kListed.size(), 28u);
    auto row = rows.begin();
    for (const Listed& expected : kListed) {
        const type_library::MethodDecl& decl = *row++;
        // Ties three things together: the expected row, the declared row at the same place and the
        // method registered in the class.
        const MethodPtr method = listed_methods::expectListed(expected, &decl, colorClass(), "color");
        // Without a method there is nothing more to inspect. The row iterator has already moved
        // on, so skipping keeps the two lists in step.
        if (!method) continue;
        EXPECT_TRUE(method->documentation.empty()) << expected.signature;
        EXPECT_TRUE(method->removalText.empty() && method->deprecationText.empty()) << expected.signature;
        for (const auto& argument : method->arguments) EXPECT_TRUE(argument.documentation.empty()) << expected.signature;
    }
}

TEST(ColorDeclaration, CountsOverloadsAndParameterNames) {
    const ClassPtr color = colorClass();
    // This map holds one entry per overload, so its size is the number of methods and not of
    // names.
    EXPECT_EQ(color->methodsByName.size(), 28u);
    EXPECT_EQ(color->methodsBySignature.size(), 28u) << "every signature is distinct";
    std::set<std::string> names;
    for (const auto& [name, method] : color->methodsByName) names.insert(name);
    // Seven constructors and six assignments share two names: 28 less 6 less 5 leaves 17.
    EXPECT_EQ(names.size(), 17u);
    EXPECT_EQ(color->methodsByName.count("___constructor"), 7u);
    EXPECT_EQ(color->methodsByName.count("="), 6u);

    std::vector<std::string> assigned;
    // The entries under one name are expected in registration order, so the list below must follow
    // the assignment rows of the expected methods.
    const auto [first, last] = color->methodsByName.equal_range("=");
    for (auto it = first; it != last; ++it) assigned.push_back(it->second->arguments.at(0).type.lock()->getName());
    EXPECT_EQ(assigned, (std::vector<std::string>{"color", "uint8", "uint16", "uint32", "string", "var"}));

    std::vector<std::string> statics;
    for (const auto& [name, method] : color->methodsByName) {
        // Collected in the map's order, then sorted, so the comparison does not depend on how the
        // map orders its names. The underscore sorts before lower-case letters, which puts ___new
        // first.
        if (method->has(S)) statics.push_back(name);
        for (const auto& argument : method->arguments) {
            // Compares two truth values, so it checks both directions: the arguments of lerp must
            // have names, and those of the other methods must have none.
            EXPECT_EQ(argument.name.empty(), name != "lerp") << name;
        }
    }
    std::sort(statics.begin(), statics.end());
    EXPECT_EQ(statics, (std::vector<std::string>{"___new", "color", "lerp"}));
    std::vector<std::string> lerpNames;
    for (const auto& argument : bySignature("lerp(real64, color, color)")->arguments) lerpNames.push_back(argument.name);
    EXPECT_EQ(lerpNames, (std::vector<std::string>{"t", "from", "to"}));
    // Near misses of declared signatures: assignment takes uint8, uint16 and uint32 but no signed,
    // 64-bit or real number, and colours compare for equality but have no ordering.
    for (const char* absent : {"<(color)", "=(int32)", "=(uint64)", "=(real32)", "___constructor(int8)", "+(color)"}) {
        EXPECT_FALSE(bySignature(absent)) << absent;
    }
    EXPECT_TRUE(color->documentation.empty());
}

}  // namespace
