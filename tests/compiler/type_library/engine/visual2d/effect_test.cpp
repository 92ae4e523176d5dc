// The declared `effect`: a stobj, not a visual, whose state only the engine writes and whose six
// shader file names are plain fields; the eight removed names with the members that replace
// them; compile and the two events in the slots right after stobj's; the four state constants.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Each test looks the class up by name and compares its records with values written out here, so
// the tests share no mutable state and can run in any order. Rows of properties and methods go
// through the class_facts checkers. Removed names and constants are first collected from the class
// into a map and then compared as a whole, so an extra entry fails as surely as a missing one.
// Lookups by signature go through one helper that ignores inherited methods, while the test of the
// class's place in the hierarchy searches the whole chain.
object_model::ClassPtr effect() { return declared("effect"); }

// OwnOnly keeps a method of a base class with the same signature from standing in for one that
// effect itself must declare. The signature has to match in full, parameter types included.
object_model::MethodPtr member(const char* signature) {
    return effect()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The offsets describe a packed layout: the int32 state at 272, the bool right after it at 276,
// and then strings 16 bytes apart, from 280 to 360. A field inserted before the strings would
// shift every later row.
TEST(Effect, HoldsItsStateAndShaderFilesInPlainFields) {
    const class_facts::PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},       {"override_children", "bool", 276, Reach::Field},
        {"fx_program", "string", 280, Reach::Field},         {"fx_compiled", "string", 296, Reach::Field},
        {"opengl_vertex", "string", 312, Reach::Field},      {"opengl_fragment", "string", 328, Reach::Field},
        {"vulkan_vertex", "string", 344, Reach::Field},      {"vulkan_fragment", "string", 360, Reach::Field},
    };
    for (const class_facts::PropertyRow& row : rows) {
        class_facts::expectProperty(effect(), row);
        // Only the state goes without a text.
        EXPECT_EQ(effect()->properties.at(row.name)->documentation.empty(), std::string(row.name) == "state")
            << row.name;
    }
    EXPECT_EQ(effect()->properties.at("fx_compiled")->documentation,
              "The filename of the compiled fx program.\n\nCompiled using fxc.exe /T fx_5_0 and saved as an fxc file.");
    // Pins just the end of the text, so the wording before the stated default can change without
    // failing here.
    EXPECT_TRUE(effect()->properties.at("override_children")->documentation.ends_with("Default: false"));
    // No accessors at all: every method is compile, a generated member or an event.
    for (const auto& [name, method] : effect()->methodsByName) {
        // Testing the suffix of the bare name catches an accessor whatever its parameter type,
        // which a lookup by signature would not.
        EXPECT_FALSE(name.ends_with("___getter") || name.ends_with("___setter")) << name;
    }
}

// A removed name stays in the same property map as the live ones and is told apart by its
// non-empty removalText. It has type void and index 0, whereas the live fields start at 272.
TEST(Effect, KeepsItsRemovedNamesWithTheirReplacements) {
    // One note serves five entries, because the rectangle and its four parts are all replaced by
    // the same setting.
    const char* clip = "in 6.0, use :k:prop:`group.clip_mode<group.clip_mode>` instead.";
    const std::map<std::string, std::string> expected = {
        {"override", "in 3.0, use :k:prop:`override_children<effect.override_children>` instead."},
        {"clip_rect", clip},
        {"clip_x", clip},
        {"clip_y", clip},
        {"clip_width", clip},
        {"clip_height", clip},
        {"vertex_program", "in 6.0, use :k:prop:`opengl_vertex<effect.opengl_vertex>` instead."},
        {"fragment_program", "in 6.0, use :k:prop:`opengl_fragment<effect.opengl_fragment>` instead."}};
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : effect()->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->documentation, "") << name;
    }
    // The expected notes are written with their markup and reduced by plain() before the
    // comparison, since the records hold the reduced form. For clip_x the link shrinks to
    // group.clip_mode and the final full stop goes, as the literal below spells out.
    EXPECT_EQ(removed, class_facts::plain(expected));
    EXPECT_EQ(effect()->properties.at("clip_x")->removalText, "in 6.0, use group.clip_mode instead");
}

// The symbols follow the Itanium C++ mangling, where a length precedes each name: 6 for effect, 11
// for on_compiled. The ending gives the parameters: v for none, RK6string for a string taken by
// const reference. Renaming a method therefore changes both its length and its text.
const MemberRow kMembers[] = {
    {"compile()", "void", Visibility::Public, 0, "__ZN6engine6effect7compileEv", ""},
    {"on_compiled()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine6effect11on_compiledEv",
     ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine6effect8on_errorERK6string", ""},
};

TEST(Effect, DeclaresCompileAndItsEventsWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(effect(), row);
    // The 20 counts the characters of ___get_effect_vTable: 7 before the class name, 6 in it and 7
    // after it.
    EXPECT_EQ(effect()->vTableGetter->engineSymbol, "__ZN6engine6effect20___get_effect_vTableEv");
    EXPECT_EQ(member("on_compiled()")->documentation, "The shader successfully compiled and is ready to use.");
    EXPECT_EQ(member("on_error(string)")->arguments.at(0).name, "error");
    EXPECT_EQ(member("on_error(string)")->arguments.at(0).documentation, "");
}

// A slot takes 8 bytes. The slots of stobj end at 32, so the events sit at 32 and 40 and the table
// ends at 48, which leaves no room for a further slot. A new event in stobj would move all of
// these numbers.
TEST(Effect, RaisesItsEventsRightAfterStobjsSlotsAndNotGlobally) {
    const std::map<std::string, uint64_t> slots = {{"on_compiled()", 32}, {"on_error(string)", 40}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature.c_str());
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_EQ(event->entersScript, 1u) << signature;
        // Compares records, not names: the check holds when no global event has this signature and
        // also when one exists that belongs to another class.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    EXPECT_EQ(declared("stobj")->vTableTail, 32u);
    EXPECT_EQ(effect()->vTableTail, 48u);
}

// The two-argument on_error is searched through the whole chain, so its absence covers the base
// classes too. The one-argument form is found by the same search, which shows that the search
// itself works.
TEST(Effect, StandsBelowStobjWithoutTheMembersOfVisobj) {
    EXPECT_EQ(effect()->getSuperclass(), declared("stobj"));
    EXPECT_FALSE(effect()->findProperty("visible"));
    EXPECT_FALSE(effect()->findMethod("on_error(uint32, string)", object_model::ChainMode::DerivedFirst));
    EXPECT_TRUE(effect()->findMethod("on_error(string)", object_model::ChainMode::DerivedFirst));
}

TEST(Effect, NamesItsStatesWithSignedConstants) {
    const std::map<std::string, int32_t> expected = {
        {"uninitialized", 0}, {"compiling", 1}, {"compiled", 2}, {"error", 3}};
    std::map<std::string, int32_t> constants;
    for (const auto& [name, constant] : effect()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        // The declared type and the type stored in the value are separate facts, and the number
        // read below would prove neither of them.
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        constants.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(constants, expected);
    EXPECT_EQ(effect()->properties.at("state")->getType(), library().findType("int32"));
}

}  // namespace
