// The declared `compass`: its global events, among them the update with the one heading, in their
// slots and in the library's table of global events, the two read-only fields, and the states,
// unsigned and numbered otherwise than the accelerometer's, each with its text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Visibility = object_model::Visibility;

const global_events::EventRow kEvents[] = {
    {"on_compass_enabling()", 32, "__ZN6engine19on_compass_enablingEv"},
    {"on_compass_enabled()", 40, "__ZN6engine18on_compass_enabledEv"},
    {"on_compass_update(real64)", 48, "__ZN6engine17on_compass_updateEd"},
    {"on_compass_error(string)", 56, "__ZN6engine16on_compass_errorERK6string"},
};

TEST(Compass, RaisesItsEventsInTheGlobalScriptSpace) {
    const object_model::ClassPtr compass = declared("compass");
    for (const global_events::EventRow& row : kEvents) global_events::expectGlobalEvent(compass, row);
    // The update carries the heading alone.
    EXPECT_EQ(compass->methodsByName.count("on_compass_update"), 1u);
    EXPECT_EQ(compass->methodsByName.find("on_compass_update")->second->arguments.size(), 1u);
    EXPECT_EQ(compass->methodsByName.find("on_compass_error")->second->documentation, "");
}

TEST(Compass, SwitchesTheSensorByMethodsOfTheClass) {
    const object_model::ClassPtr compass = declared("compass");
    const MemberRow members[] = {
        {"enable()", "bool", Visibility::Public, 0, "__ZN6engine7compass6enableEv", ""},
        {"disable()", "bool", Visibility::Public, 0, "__ZN6engine7compass7disableEv", ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(compass, row);
    EXPECT_EQ(compass->vTableGetter->engineSymbol, "__ZN6engine7compass21___get_compass_vTableEv");
}

TEST(Compass, ReadsItsStateAndHeadingFromReadOnlyFields) {
    const object_model::ClassPtr compass = declared("compass");
    const object_model::PropertyPtr state = compass->properties.at("state");
    const object_model::PropertyPtr heading = compass->properties.at("heading");
    EXPECT_EQ(state->getType(), library().findType("int32"));
    EXPECT_EQ(state->index, 272u);
    EXPECT_EQ(heading->getType(), library().findType("real64"));
    EXPECT_EQ(heading->index, 280u);
    EXPECT_TRUE(state->readOnly);
    EXPECT_TRUE(heading->readOnly);
    // The state's text names the constants, methods and event in plain words.
    EXPECT_EQ(state->documentation.find(":k:"), std::string::npos);
    EXPECT_TRUE(compass->aliases().empty());
}

TEST(Compass, NumbersItsStatesAsUnsignedConstantsOtherwiseThanTheAccelerometer) {
    const std::map<std::string, uint32_t> expected = {
        {"unknown", 0}, {"error", 1}, {"disabled", 2}, {"enabling", 3}, {"enabled", 4}};
    std::map<std::string, uint32_t> states;
    for (const auto& [name, constant] : declared("compass")->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_NE(constant->documentation, "") << name;
        states.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(states, expected);
    // Only unknown and error agree with the accelerometer's.
    const object_model::ClassPtr accelerometer = declared("accelerometer");
    for (const auto& [name, value] : expected) {
        const bool agrees = static_cast<int32_t>(value) == accelerometer->constants.at(name)->value.toInt32();
        EXPECT_EQ(agrees, name == "unknown" || name == "error") << name;
    }
    EXPECT_EQ(declared("compass")->constants.at("disabled")->documentation,
              "The compass is disabled; its updates stop.");
}

}  // namespace
