// The declared `accelerometer`: its global events in their slots and in the library's table of
// global events, the two read-only fields, the names of the components of the axes, the states
// (not numbered in declaration order) and the symbols of its members.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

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
    {"on_accelerometer_enabling()", 32, "__ZN6engine25on_accelerometer_enablingEv"},
    {"on_accelerometer_enabled()", 40, "__ZN6engine24on_accelerometer_enabledEv"},
    {"on_accelerometer_update(real64, real64, real64)", 48, "__ZN6engine23on_accelerometer_updateEddd"},
    {"on_accelerometer_error(string)", 56, "__ZN6engine22on_accelerometer_errorERK6string"},
};

TEST(Accelerometer, RaisesItsEventsInTheGlobalScriptSpace) {
    const object_model::ClassPtr accelerometer = declared("accelerometer");
    for (const global_events::EventRow& row : kEvents) global_events::expectGlobalEvent(accelerometer, row);
    // The error has no text; the others have.
    EXPECT_EQ(accelerometer->methodsByName.find("on_accelerometer_error")->second->documentation, "");
    EXPECT_NE(accelerometer->methodsByName.find("on_accelerometer_update")->second->documentation, "");
}

TEST(Accelerometer, SwitchesTheSensorByMethodsOfTheClass) {
    const object_model::ClassPtr accelerometer = declared("accelerometer");
    const MemberRow members[] = {
        {"enable()", "bool", Visibility::Public, 0, "__ZN6engine13accelerometer6enableEv", ""},
        {"disable()", "bool", Visibility::Public, 0, "__ZN6engine13accelerometer7disableEv", ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(accelerometer, row);
    EXPECT_EQ(accelerometer->vTableGetter->engineSymbol, "__ZN6engine13accelerometer27___get_accelerometer_vTableEv");
    EXPECT_FALSE(accelerometer->findMethod("___get_accelerometer_vTable()", object_model::ChainMode::OwnOnly));
    EXPECT_EQ(accelerometer->methodsByName.find("disable")->second->documentation, "");
}

TEST(Accelerometer, ReadsItsStateAndAxesFromReadOnlyFields) {
    const object_model::ClassPtr accelerometer = declared("accelerometer");
    const object_model::PropertyPtr state = accelerometer->properties.at("state");
    const object_model::PropertyPtr axes = accelerometer->properties.at("axes");
    EXPECT_EQ(state->getType(), library().findType("int32"));
    EXPECT_EQ(state->index, 272u);
    EXPECT_EQ(axes->getType(), library().findType("vec3"));
    EXPECT_EQ(axes->index, 276u);
    for (const auto& property : {state, axes}) {
        EXPECT_TRUE(property->readOnly);
        EXPECT_FALSE(property->accessorOnly);
        EXPECT_FALSE(property->isInstance);
        EXPECT_EQ(property->setterSignature, "");
        EXPECT_EQ(property->getterSignature, "");
    }
    EXPECT_EQ(axes->documentation, "The current acceleration along each axis of the device, in G.");
}

TEST(Accelerometer, NamesTheComponentsOfItsAxesWithoutPropertiesOfTheirOwn) {
    using Target = std::pair<std::string, std::string>;
    const object_model::ClassPtr accelerometer = declared("accelerometer");
    const std::map<std::string, Target> aliases = {{"x", {"axes", "x"}}, {"y", {"axes", "y"}}, {"z", {"axes", "z"}}};
    EXPECT_EQ(accelerometer->aliases(), aliases);
    for (const char* component : {"x", "y", "z"}) {
        EXPECT_EQ(accelerometer->properties.count(component), 0u) << component;
        const auto [holder, field] = accelerometer->findPropertyOrAlias(component, true);
        EXPECT_EQ(holder, accelerometer->properties.at("axes")) << component;
        EXPECT_TRUE(field) << component;
    }
}

TEST(Accelerometer, NumbersItsStatesAsSignedConstantsOutOfDeclarationOrder) {
    const std::map<std::string, int32_t> expected = {
        {"unknown", 0}, {"error", 1}, {"enabling", 2}, {"enabled", 3}, {"disabled", 4}};
    std::map<std::string, int32_t> states;
    for (const auto& [name, constant] : declared("accelerometer")->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        states.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(states, expected);
}

}  // namespace
