// The engine class `style` as declared: its layout numbers and field offsets, the two removed
// properties, the further names of five properties, the alignment constants and the generated
// members; the class and every member carry no documentation.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "common/param_name.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;

ClassPtr style() {
    class_facts::library();
    return type_library::slotClass("style");
}

struct StyleField {
    const char* name;
    const char* type;
    uint64_t offset;
};

[[maybe_unused]] void PrintTo(const StyleField& field, std::ostream* out) { *out << field.name; }

// From 272, where the stobj part ends, to the last margin at 420.
constexpr StyleField kStyleFields[] = {
    {"font_color", "color", 272},     {"font_filename", "string", 280}, {"family", "string", 296},
    {"font_size", "real32", 312},     {"tracking", "real32", 316},      {"kerning", "real32", 320},
    {"italic", "bool", 324},          {"hinted", "bool", 325},          {"weight", "uint32", 328},
    {"outline", "int32", 332},        {"outline_color", "color", 336},  {"shadow_offset", "vec2", 340},
    {"shadow_color", "color", 348},   {"underline", "int32", 352},      {"valign", "int32", 356},
    {"voffset", "real32", 360},       {"aspect_ratio", "real32", 364},  {"line_spacing", "real32", 368},
    {"align", "int32", 372},          {"bullet_style", "int32", 376},   {"bullet", "string", 384},
    {"orphan_count", "int32", 400},   {"indent_first", "real32", 404},  {"margin_left", "real32", 408},
    {"margin_right", "real32", 412},  {"margin_top", "real32", 416},    {"margin_bottom", "real32", 420},
};

class StyleFields : public testing::TestWithParam<StyleField> {};

TEST_P(StyleFields, IsReadFromItsFieldAndAssignedThroughItsSetter) {
    const StyleField& field = GetParam();
    const object_model::PropertyPtr property = style()->properties.at(field.name);
    EXPECT_EQ(property->getType()->getName(), field.type);
    EXPECT_EQ(property->index, field.offset);
    EXPECT_EQ(property->getterSignature, "");
    EXPECT_NE(property->setterSignature, "");
    EXPECT_FALSE(property->readOnly);
    EXPECT_FALSE(property->accessorOnly);
    EXPECT_EQ(property->documentation, "");
}

INSTANTIATE_TEST_SUITE_P(Style, StyleFields, testing::ValuesIn(kStyleFields),
                         testing_support::NameBy(&StyleField::name));

TEST(StyleClass, DeclaresTwentySevenFieldsAndTwoRemovedProperties) {
    const ClassPtr declared = style();
    EXPECT_EQ(declared->properties.size(), std::size(kStyleFields) + 2);
    const std::map<std::string, std::string> removed = {
        {"font_index", "in 5.18"},
        {"bold", "in 5.18, as bold really was the weight. Use :k:prop:`weight<style.weight>` instead."},
    };
    for (const auto& [name, text] : removed) {
        const object_model::PropertyPtr property = declared->properties.at(name);
        EXPECT_EQ(property->getType()->getName(), "void") << name;
        EXPECT_EQ(property->removalText, class_facts::plain(text)) << name;
        EXPECT_EQ(property->setterSignature, "") << name;
    }
}

TEST(StyleClass, FurtherNamesHoldTheVeryPropertyTheyName) {
    const std::map<std::string, std::string> further = {
        {"font_colour", "font_color"},    {"fontcolor", "font_color"},       {"fontcolour", "font_color"},
        {"fontname", "font_filename"},    {"filename", "font_filename"},     {"fontsize", "font_size"},
        {"outline_colour", "outline_color"}, {"shadow_colour", "shadow_color"},
    };
    const ClassPtr declared = style();
    ASSERT_EQ(declared->propertyAliases().size(), further.size());
    for (const auto& [alias, name] : further) {
        EXPECT_EQ(declared->propertyAliases().at(alias), declared->properties.at(name)) << alias;
        EXPECT_EQ(declared->findProperty(alias), declared->properties.at(name)) << alias;
    }
    // A property's own name is found before any further name.
    EXPECT_EQ(declared->findProperty("font_color")->name, "font_color");
}

TEST(StyleClass, NamesTheAlignmentsInBothSpellingsOfCentre) {
    const std::map<std::string, uint32_t> expected = {
        {"align_left", 0},      {"align_centre", 1},  {"align_center", 1},  {"align_right", 2},
        {"align_full", 3},      {"align_loose", 4},   {"valign_baseline", 0}, {"valign_top", 1},
        {"valign_center", 2},   {"valign_centre", 2}, {"valign_bottom", 3}, {"valign_custom", 4},
    };
    const ClassPtr declared = style();
    ASSERT_EQ(declared->constants.size(), expected.size());
    for (const auto& [name, value] : expected) {
        const object_model::ConstantPtr constant = declared->constants.at(name);
        // The constants are unsigned while the properties they name values of are signed.
        EXPECT_EQ(constant->getType()->getName(), "uint32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->value.toUInt32(), value) << name;
        EXPECT_EQ(constant->documentation, "") << name;
    }
    EXPECT_EQ(declared->properties.at("align")->getType()->getName(), "int32");
    EXPECT_EQ(declared->properties.at("valign")->getType()->getName(), "int32");
}

TEST(StyleClass, HasTheGeneratedMembersAndOneSetterPerField) {
    const ClassPtr declared = style();
    std::set<std::string> expected = {"___aconstructor", "___bconstructor", "___destructor"};
    for (const StyleField& field : kStyleFields) expected.insert(std::string("___") + field.name + "___setter");
    std::set<std::string> names;
    for (const auto& [name, method] : declared->methodsByName) {
        names.insert(name);
        EXPECT_EQ(method->documentation, "") << name;
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(declared->methodsByName.size(), 30u);
    const auto resultOf = [&](const char* name) {
        const auto found = declared->methodsByName.find(name);
        return found == declared->methodsByName.end() ? std::string("(none)")
                                                      : found->second->getReturnType()->getName();
    };
    EXPECT_EQ(resultOf("___aconstructor"), "stobj");
    EXPECT_EQ(resultOf("___bconstructor"), "style");
    ASSERT_TRUE(declared->vTableGetter);
    EXPECT_EQ(declared->vTableGetter->name, "___get_style_vTable");
}

}  // namespace
