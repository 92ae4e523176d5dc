// The declared `shape`: its fill, stroke and outline settings as fields after the path_2d part,
// each assigned through the engine's setter; the removed file name; the further names of the
// colours (the very records) and the alpha of the fill; the plain int32 constants of the settings;
// and the dash pattern in two overloads, to which a script's calls resolve by their arguments.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/visual2d/resolved_calls.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr shape() { return declared("shape"); }

// The two textures are held as pointers, 8 bytes each from 768. Thirteen 4-byte fields follow from
// 784 to 832, colours first, and the three switches take one byte each from 836. Every row is
// written through a setter and read from its field, so inserting a setting shifts the offsets of
// all rows after it.
constexpr PropertyRow kProperties[] = {
    {"stroke_texture", "texture_buffer", 768, Reach::SetField},
    {"fill_texture", "texture_buffer", 776, Reach::SetField},
    {"fill_color", "color", 784, Reach::SetField},
    {"top_gradient_fill_color", "color", 788, Reach::SetField},
    {"bottom_gradient_fill_color", "color", 792, Reach::SetField},
    {"outline_color", "color", 796, Reach::SetField},
    {"stroke_cap", "int32", 800, Reach::SetField},
    {"stroke_join", "int32", 804, Reach::SetField},
    {"fill_rule", "int32", 808, Reach::SetField},
    {"stroke_type", "int32", 812, Reach::SetField},
    {"stroke_width", "real32", 816, Reach::SetField},
    {"miter_limit", "real32", 820, Reach::SetField},
    {"outline_width", "real32", 824, Reach::SetField},
    {"dash_offset", "real32", 828, Reach::SetField},
    {"dash_count", "int32", 832, Reach::SetField},
    {"filled", "bool", 836, Reach::SetField},
    {"rescale_points", "bool", 837, Reach::SetField},
    {"outlines", "bool", 838, Reach::SetField},
};

TEST(Shape, HoldsItsSettingsAsFieldsAfterThePathPartAssignedThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(shape(), row);
    // The first field starts at the full size of path_2d, 768, and not right behind that class's
    // last field, the one-byte switch at 756.
    EXPECT_EQ(shape()->properties.at("stroke_texture")->index, declared("path_2d")->size);
    for (const auto& [name, property] : shape()->properties) {
        EXPECT_EQ(property->documentation, "") << name;
        // Applies to the removed filename too, whose index of 0 passes trivially. For the others
        // it keeps the field's start inside the object.
        EXPECT_LT(property->index, shape()->size) << name;
    }
}

TEST(Shape, NoLongerHasAFileName) {
    // The name has to remain in the map although the property is gone, as the record is what
    // carries the note. A missing entry would make at() throw and fail the test.
    const object_model::PropertyPtr filename = shape()->properties.at("filename");
    EXPECT_EQ(filename->getType(), library().findType("void"));
    EXPECT_EQ(filename->removalText, "in 4.18");
    EXPECT_EQ(filename->index, 0u);
    EXPECT_TRUE(filename->accessorOnly);
    EXPECT_EQ(filename->setterSignature, "");
    EXPECT_EQ(filename->getterSignature, "");
    // The live properties form their setter's signature from name and type. With the type void
    // that would give this one, and no such method may have been declared.
    EXPECT_FALSE(shape()->findMethod("___filename___setter(void)", object_model::ChainMode::OwnOnly));
}

// The setters' symbols take the value by value: a colour by its name, a texture by pointer.
const MemberRow kMembers[] = {
    {"___stroke_texture___setter(texture_buffer)", "void", Visibility::Private, 0,
     "__ZN6engine5shape14stroke_textureEP14texture_buffer", ""},
    {"___fill_texture___setter(texture_buffer)", "void", Visibility::Private, 0,
     "__ZN6engine5shape12fill_textureEP14texture_buffer", ""},
    {"___fill_color___setter(color)", "void", Visibility::Private, 0, "__ZN6engine5shape10fill_colorE5color", ""},
    {"___top_gradient_fill_color___setter(color)", "void", Visibility::Private, 0,
     "__ZN6engine5shape23top_gradient_fill_colorE5color", ""},
    {"___bottom_gradient_fill_color___setter(color)", "void", Visibility::Private, 0,
     "__ZN6engine5shape26bottom_gradient_fill_colorE5color", ""},
    {"___outline_color___setter(color)", "void", Visibility::Private, 0, "__ZN6engine5shape13outline_colorE5color",
     ""},
    {"___stroke_cap___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5shape10stroke_capEi", ""},
    {"___stroke_join___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5shape11stroke_joinEi", ""},
    {"___fill_rule___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5shape9fill_ruleEi", ""},
    {"___stroke_type___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5shape11stroke_typeEi", ""},
    {"___stroke_width___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine5shape12stroke_widthEf", ""},
    {"___miter_limit___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine5shape11miter_limitEf", ""},
    {"___outline_width___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine5shape13outline_widthEf", ""},
    {"___dash_offset___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine5shape11dash_offsetEf", ""},
    {"___dash_count___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5shape10dash_countEi", ""},
    {"___filled___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine5shape6filledEb", ""},
    {"___rescale_points___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine5shape14rescale_pointsEb", ""},
    {"___outlines___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine5shape8outlinesEb", ""},
    {"edit_on()", "void", Visibility::Public, 0, "__ZN6engine5shape7edit_onEv", ""},
    {"edit_off()", "void", Visibility::Public, 0, "__ZN6engine5shape8edit_offEv", ""},
    {"dashes(real64 ... )", "void", Visibility::Public, Attribute::Variadic, "__ZN6engine5shape6dashesEjPd", ""},
    {"dashes(list)", "void", Visibility::Public, 0, "__ZN6engine5shape6dashesERK4list", ""},
};

TEST(Shape, DeclaresItsSettersAndMethodsWithTheEngineSymbols) {
    // The variadic dashes ends in EjPd, a count and a pointer to doubles, where path_2d's do_lines
    // has floats. This matches the real64 in its signature.
    for (const MemberRow& row : kMembers) class_facts::expectMember(shape(), row);
    EXPECT_EQ(shape()->vTableGetter->engineSymbol, "__ZN6engine5shape19___get_shape_vTableEv");
    EXPECT_EQ(shape()->methodsByName.count("___get_shape_vTable"), 0u);
    // Nothing of path_2d is declared again.
    for (const char* name : {"stroke_color", "tolerance", "closed"}) EXPECT_EQ(shape()->properties.count(name), 0u);
    // The maps of a class hold its own members only, so an inherited command must not turn up
    // here.
    EXPECT_EQ(shape()->methodsByName.count("do_move"), 0u);
    // The lookup by findProperty does go up to the superclass, and it returns path_2d's own
    // record, not a copy made for shape.
    EXPECT_EQ(shape()->findProperty("stroke_color"), declared("path_2d")->properties.at("stroke_color"));
}

TEST(Shape, KeepsBothDashOverloadsUnderTheOneNameTheVariadicFirst) {
    const auto [first, last] = shape()->methodsByName.equal_range("dashes");
    // Both entries are dereferenced below, so the test ends here unless there are exactly two.
    ASSERT_EQ(std::distance(first, last), 2);
    const object_model::MethodPtr variadic = first->second;
    const object_model::MethodPtr listed = std::next(first)->second;
    EXPECT_TRUE(variadic->has(Attribute::Variadic));
    ASSERT_EQ(variadic->arguments.size(), 1u);
    // The parameter bears the same name as the method, in this overload and in the other.
    EXPECT_EQ(variadic->arguments[0].name, "dashes");
    EXPECT_EQ(variadic->arguments[0].type.lock(), library().findType("real64"));
    EXPECT_EQ(variadic->arguments[0].documentation, "");
    EXPECT_FALSE(listed->has(Attribute::Variadic));
    ASSERT_EQ(listed->arguments.size(), 1u);
    EXPECT_EQ(listed->arguments[0].name, "dashes");
    EXPECT_EQ(listed->arguments[0].type.lock(), library().findType("list"));
    EXPECT_EQ(listed->arguments[0].documentation, "list[real64]");
    EXPECT_EQ(listed->documentation, "A non-vararg version.");
    // The name map and the signature map must lead to the same two records. The test on resolved
    // calls below relies on this, as it takes its expected methods by signature.
    EXPECT_EQ(shape()->methodsBySignature.at("dashes(real64 ... )"), variadic);
    EXPECT_EQ(shape()->methodsBySignature.at("dashes(list)"), listed);
    // The variadic form carries the pattern's text and its example.
    EXPECT_NE(variadic->documentation.find(".. sourcecode:: kestro"), std::string::npos);
    // Only telling fragments of the long text are looked for, so its other wording may change
    // without breaking the test.
    EXPECT_NE(variadic->documentation.find("instance shape on_off"), std::string::npos);
    EXPECT_NE(variadic->documentation.find(".dashes(5,2,1,2,5,2)"), std::string::npos);
    EXPECT_NE(variadic->documentation.find("16,383"), std::string::npos);
    // No other member has a text, nor the class.
    for (const auto& [name, method] : shape()->methodsByName) {
        // Excludes by name, which passes over both overloads, because here each of them has a
        // text. In path_2d only the list form has one.
        if (name != "dashes") {
            EXPECT_EQ(method->documentation, "") << name;
        }
    }
    EXPECT_EQ(shape()->documentation, "");
}

// Resolves a real script and compares the chosen records themselves. A wrong choice between the
// overloads need not produce a report, so the absence of reports would not be enough.
TEST(Shape, ResolvesACallOfValuesToTheVariadicDashesAndAListToTheListForm) {
    const resolved_calls::Resolution resolution = resolved_calls::resolve(
        "shape s\nlist l = [5, 5]\ns.dashes(5, 5)\ns.dashes(l)\ns.dashes(5, 2, 1, 2, 5, 2)\ns.dashes(2.5)\n");
    EXPECT_EQ(resolution.reports, std::vector<std::string>());
    const object_model::MethodPtr variadic = shape()->methodsBySignature.at("dashes(real64 ... )");
    const object_model::MethodPtr listed = shape()->methodsBySignature.at("dashes(list)");
    const std::vector<std::pair<uint64_t, object_model::MethodPtr>> expected = {
        {3, variadic}, {4, listed}, {5, variadic}, {6, variadic}};
    std::vector<std::pair<uint64_t, object_model::MethodPtr>> chosen;
    for (const auto& [line, method] : resolution.calls) {
        // Tests the pointer first, as a call for which no method was found is recorded with an
        // empty one. Calls to anything else are left out.
        if (method && method->name == "dashes") chosen.emplace_back(line, method);
    }
    EXPECT_EQ(chosen, expected);
}

TEST(Shape, GivesTheColoursFurtherNamesOfTheVeryRecordsAndTheFillAlphaAsAComponent) {
    // Maps each further name to the property it stands for. Two of them, fill and fill_colour,
    // lead to the same one.
    const std::map<std::string, std::string> furtherNames = {{"fill_colour", "fill_color"},
                                                             {"fill", "fill_color"},
                                                             {"top_gradient_fill_colour", "top_gradient_fill_color"},
                                                             {"bottom_gradient_fill_colour", "bottom_gradient_fill_color"},
                                                             {"outline_colour", "outline_color"}};
    // Counts only shape's own aliases: stroke and stroke_colour belong to path_2d and are not
    // repeated here. The count also catches an alias that is missing from the list above.
    ASSERT_EQ(shape()->propertyAliases().size(), furtherNames.size());
    for (const auto& [alias, property] : furtherNames) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(shape()->properties.count(alias), 0u);
        // The alias must yield the identical record, so that offset, type and setter cannot drift
        // apart between the two names.
        EXPECT_EQ(shape()->propertyAliases().at(alias), shape()->properties.at(property));
        EXPECT_EQ(shape()->findProperty(alias), shape()->properties.at(property));
    }
    EXPECT_EQ(shape()->findProperty("fill"), shape()->findProperty("fill_colour"));
    EXPECT_EQ(shape()->findProperty("fill")->setterSignature, "___fill_color___setter(color)");
    ASSERT_EQ(shape()->aliases().size(), 1u);
    // The alpha of the fill is not a property with a field of its own. The alias names the
    // property and the component "a" within it.
    EXPECT_EQ(shape()->aliases().at("fill_alpha"), (std::pair<std::string, std::string>("fill_color", "a")));
    EXPECT_EQ(shape()->properties.count("fill_alpha"), 0u);
    EXPECT_EQ(shape()->propertyAliases().count("fill_alpha"), 0u);
}

TEST(Shape, NamesTheValuesOfItsSettingsWithPlainInt32Constants) {
    // The values have a meaning only within their own setting: 1 is cap_round, join_round,
    // type_chase and fill_rule_odd. Even within one setting a value may have two names, as
    // join_miter and join_mitre are both 2, so the comparison goes by name.
    const std::map<std::string, int32_t> expected = {
        {"cap_butt", 0},          {"cap_round", 1},          {"cap_square", 2},         {"join_none", 3},
        {"join_miter", 2},        {"join_mitre", 2},         {"join_round", 1},         {"join_bevel", 0},
        {"type_stretch", 0},      {"type_chase", 1},         {"type_lead", 2},          {"type_repeat", 3},
        {"type_repeat_whole", 4}, {"fill_rule_nonzero", 0},  {"fill_rule_odd", 1},      {"fill_rule_positive", 2},
        {"fill_rule_negative", 3}, {"fill_rule_abs_geq_two", 4}};
    std::map<std::string, int32_t> constants;
    for (const auto& [name, constant] : shape()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        // The constants are signed here, unlike those of lite_html, and both the declared type and
        // the stored value have to say so.
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        constants.emplace(name, constant->value.toInt32());
    }
    // Comparing the whole maps also reports a constant that was added without being listed above.
    EXPECT_EQ(constants, expected);
    // The settings they name are plain int32 fields.
    for (const char* setting : {"stroke_cap", "stroke_join", "stroke_type", "fill_rule"}) {
        // The type of a setting does not tie it to its group of constants: it is int32 like the
        // constants themselves, so the names are the only link between them.
        EXPECT_EQ(shape()->properties.at(setting)->getType(), library().findType("int32")) << setting;
    }
}

}  // namespace
