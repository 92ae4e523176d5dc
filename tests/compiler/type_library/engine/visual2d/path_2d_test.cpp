// The declared `path_2d`: the engine's own, sealed path with no generated constructors; its stroke
// colour, tolerance and closed switch assigned through the engine and its offset and length plain
// fields; the two further names of the stroke colour (the very record) and its alpha; the drawing
// commands with the run of coordinates in two overloads; and the removed conversion to a polygon.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/visual2d/resolved_calls.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr path2d() { return declared("path_2d"); }

// The fields follow one another without gaps: the colour takes 4 bytes from 736, the vec2 8 bytes
// from 740, and the two real32 values 4 bytes each from 748 and 752, which leaves closed at 756.
// Offset and length are plain fields, so no setter for them appears among the members below.
constexpr PropertyRow kProperties[] = {
    {"stroke_color", "color", 736, Reach::SetField},
    {"offset", "vec2", 740, Reach::Field},
    {"length", "real32", 748, Reach::Field},
    {"tolerance", "real32", 752, Reach::SetField},
    {"closed", "bool", 756, Reach::SetField},
};

// The set of names is compared as a whole because the table check looks only at the rows it is
// given and would not notice a sixth property.
TEST(Path2d, HoldsFiveFieldsAfterTheVisobjPartThreeAssignedThroughTheEngine) {
    std::set<std::string> names;
    for (const auto& [name, property] : path2d()->properties) {
        names.insert(name);
        EXPECT_EQ(property->documentation, "") << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"stroke_color", "offset", "length", "tolerance", "closed"}));
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(path2d(), row);
    // Ties the first offset to the size of the class before it. If visobj grows, this fails along
    // with the fixed offsets in the table.
    EXPECT_EQ(path2d()->properties.at("stroke_color")->index, declared("visobj")->size);
}

// The two forms of do_lines differ in what the engine receives: the variadic one ends in EjPf, an
// unsigned count and a pointer to floats, the other in ERK4list, a reference to a const list. In
// the remaining commands each f is one real32, so do_spline has six.
const MemberRow kMembers[] = {
    {"___stroke_color___setter(color)", "void", Visibility::Private, 0, "__ZN6engine7path_2d12stroke_colorE5color",
     ""},
    {"___tolerance___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine7path_2d9toleranceEf", ""},
    {"___closed___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine7path_2d6closedEb", ""},
    {"do_move(real32, real32)", "void", Visibility::Public, 0, "__ZN6engine7path_2d7do_moveEff", ""},
    {"do_line(real32, real32)", "void", Visibility::Public, 0, "__ZN6engine7path_2d7do_lineEff", ""},
    {"do_shift(real32, real32)", "void", Visibility::Public, 0, "__ZN6engine7path_2d8do_shiftEff", ""},
    {"do_spline(real32, real32, real32, real32, real32, real32)", "void", Visibility::Public, 0,
     "__ZN6engine7path_2d9do_splineEffffff", ""},
    {"do_lines(real32 ... )", "void", Visibility::Public, Attribute::Variadic, "__ZN6engine7path_2d8do_linesEjPf",
     ""},
    {"do_lines(list)", "void", Visibility::Public, 0, "__ZN6engine7path_2d8do_linesERK4list", ""},
    {"do_close()", "void", Visibility::Public, 0, "__ZN6engine7path_2d8do_closeEv", ""},
    {"do_stroke_width(real32)", "void", Visibility::Public, 0, "__ZN6engine7path_2d15do_stroke_widthEf", ""},
    {"clear()", "void", Visibility::Public, 0, "__ZN6engine7path_2d5clearEv", ""},
    // The one removal note that is a bare version number.
    {"to_polygon()", "void", Visibility::Public, Attribute::Removed, "", "5.18"},
};

TEST(Path2d, DeclaresItsCommandsAndSettersWithTheEngineSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(path2d(), row);
    EXPECT_EQ(path2d()->vTableGetter->engineSymbol, "__ZN6engine7path_2d21___get_path_2d_vTableEv");
    EXPECT_EQ(path2d()->vTableGetter->visibility, Visibility::Hidden);
    EXPECT_EQ(path2d()->methodsByName.count("___get_path_2d_vTable"), 0u);
    // No getter for any property.
    for (const auto& [name, method] : path2d()->methodsByName) {
        // Covers the three properties with setters as well: they are assigned through the engine
        // but read straight from their fields.
        EXPECT_EQ(name.find("___getter"), std::string::npos) << name;
        // No method here takes a slot in the virtual table. Events would, and path_2d declares
        // none.
        EXPECT_EQ(method->vTableOffset, 0u) << name;
    }
}

// Being sealed does not keep the library's own shape from having path_2d as its superclass, and
// the test holds both facts side by side.
TEST(Path2d, IsSealedAndHasNoGeneratedConstructorsYetShapeDerivesFromIt) {
    EXPECT_TRUE(path2d()->sealed);
    for (const char* generated : {"___aconstructor", "___bconstructor", "___destructor"}) {
        EXPECT_EQ(path2d()->methodsByName.count(generated), 0u) << generated;
    }
    EXPECT_EQ(declared("shape")->getSuperclass(), path2d());
}

TEST(Path2d, KeepsBothRunsOfCoordinatesInTheOrderOfDeclaration) {
    const auto [first, last] = path2d()->methodsByName.equal_range("do_lines");
    // Must stop the test on any other count: with a single overload, the step to the second entry
    // below would land on the end of the range.
    ASSERT_EQ(std::distance(first, last), 2);
    // The order within the range is part of what is tested. If the list form came first, the check
    // for the variadic attribute would fail.
    const object_model::MethodPtr variadic = first->second;
    const object_model::MethodPtr listed = std::next(first)->second;
    EXPECT_TRUE(variadic->has(Attribute::Variadic));
    ASSERT_EQ(variadic->arguments.size(), 1u);
    EXPECT_EQ(variadic->arguments[0].name, "v");
    EXPECT_EQ(variadic->arguments[0].type.lock(), library().findType("real32"));
    EXPECT_EQ(variadic->documentation, "");
    ASSERT_EQ(listed->arguments.size(), 1u);
    EXPECT_EQ(listed->arguments[0].type.lock(), library().findType("list"));
    EXPECT_EQ(listed->arguments[0].documentation, "list[real32]");
    EXPECT_EQ(listed->documentation, "A non-vararg version.");
    // The list form holds the only texts of the class.
    for (const auto& [name, method] : path2d()->methodsByName) {
        // Compares the record and not the name, since the variadic form is also called do_lines
        // and must have no text.
        if (method == listed) continue;
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation, "") << name << " " << argument.name;
        }
    }
    EXPECT_EQ(path2d()->documentation, "");
}

TEST(Path2d, ResolvesARunOfValuesToTheVariadicFormAndAListToTheListForm) {
    const resolved_calls::Resolution resolution =
        resolved_calls::resolve("path_2d p\nlist l = [1, 2]\np.do_lines(1, 2, 3, 4)\np.do_lines(l)\n");
    EXPECT_EQ(resolution.reports, std::vector<std::string>());
    const std::vector<std::pair<uint64_t, object_model::MethodPtr>> expected = {
        {3, path2d()->methodsBySignature.at("do_lines(real32 ... )")},
        {4, path2d()->methodsBySignature.at("do_lines(list)")}};
    std::vector<std::pair<uint64_t, object_model::MethodPtr>> chosen;
    for (const auto& [line, method] : resolution.calls) {
        // A call that resolved to nothing is recorded with an empty method, so the pointer is
        // tested before its name is read. Entries come ordered by line, which is the order the
        // expected list uses.
        if (method && method->name == "do_lines") chosen.emplace_back(line, method);
    }
    EXPECT_EQ(chosen, expected);
}

// There are two kinds of further names. A property alias leads to the very record of the property,
// while stroke_alpha names a component and is kept as a pair of property and component name.
TEST(Path2d, FindsTheStrokeColourUnderItsFurtherNamesAndItsAlphaAsAComponent) {
    const object_model::PropertyPtr strokeColor = path2d()->properties.at("stroke_color");
    // Fixes the number of aliases before the loop, as the loop alone would not notice a third one.
    ASSERT_EQ(path2d()->propertyAliases().size(), 2u);
    for (const char* alias : {"stroke_colour", "stroke"}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(path2d()->properties.count(alias), 0u);
        EXPECT_EQ(path2d()->propertyAliases().at(alias), strokeColor);
        EXPECT_EQ(path2d()->findProperty(alias), strokeColor);
    }
    EXPECT_EQ(path2d()->findProperty("stroke")->index, 736u);
    // Assigning through the short name uses the setter of stroke_color. No setter is named after
    // the alias.
    EXPECT_EQ(path2d()->findProperty("stroke")->setterSignature, "___stroke_color___setter(color)");
    ASSERT_EQ(path2d()->aliases().size(), 1u);
    EXPECT_EQ(path2d()->aliases().at("stroke_alpha"), (std::pair<std::string, std::string>("stroke_color", "a")));
    EXPECT_EQ(path2d()->properties.count("stroke_alpha"), 0u);
    // The component name is absent from both the properties and the property aliases, so code that
    // looks for it has to consult aliases().
    EXPECT_EQ(path2d()->propertyAliases().count("stroke_alpha"), 0u);
}

}  // namespace
