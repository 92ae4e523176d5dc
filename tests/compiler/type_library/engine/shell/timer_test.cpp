// The declared `timer`: its state read through the engine, its interval assigned through it and
// its mode a read-only field, the removed trigger time, the members with their engine symbols and
// method flags, the one event in the first slot after stobj's (a member, not a global event), and
// the state and mode constants that share their values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks what the type library declares for `timer`, from its properties and members to its single
// event and its constants. Each test takes the class from `declared` and compares it with a small
// local table or with `library()`. Unlike the events of `program` and `system`, the event here
// belongs to the object, so its slot is checked on the class and its absence in the global
// registry. Where a loop collects constants or flagged methods, the complete result is compared,
// so additions fail as well as losses.
TEST(Timer, ReadsItsStateThroughTheEngineAndAssignsItsIntervalThroughIt) {
    // An empty `setter` or `getter` means that the property has no such accessor. `noField` is
    // compared with `accessorOnly`, and the offset is then 0.
    struct Row {
        const char* name;
        const char* type;
        uint64_t offset;
        bool readOnly;
        bool noField;
        const char* setter;
        const char* getter;
    };
    // The rows show three combinations: `state` has a getter and no field, `interval` a field that
    // is assigned through a setter, and `mode` a read-only field without accessors. `interval` is
    // a 64-bit number at 272, so `mode` follows at 280.
    const Row rows[] = {
        {"state", "uint32", 0, true, true, "", "___state___getter()"},
        {"interval", "uint64", 272, false, false, "___interval___setter(uint64)", ""},
        {"mode", "uint32", 280, true, false, "", ""},
    };
    const object_model::ClassPtr timer = declared("timer");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const object_model::PropertyPtr property = timer->properties.at(row.name);
        EXPECT_EQ(property->getType(), library().findType(row.type));
        EXPECT_EQ(property->index, row.offset);
        EXPECT_EQ(property->readOnly, row.readOnly);
        EXPECT_EQ(property->accessorOnly, row.noField);
        EXPECT_EQ(property->setterSignature, row.setter);
        EXPECT_EQ(property->getterSignature, row.getter);
        EXPECT_EQ(property->visibility, Visibility::Public);
        EXPECT_EQ(property->deprecationText, "");
        EXPECT_FALSE(property->isInstance);
    }
    EXPECT_EQ(timer->properties.at("state")->documentation, "");

    const object_model::PropertyPtr removed = timer->properties.at("trigger_time");
    EXPECT_EQ(removed->removalText, "in 5.18");
    EXPECT_EQ(removed->getType(), library().findType("void"));
    // With no field behind it, the removed property counts as accessor-only and its offset stays
    // 0.
    EXPECT_TRUE(removed->accessorOnly);
    EXPECT_EQ(removed->index, 0u);
}

// `on_timer()` has the event flag without `Static`, and its symbol contains `5timer`: it is raised
// on one particular timer. In the interval setter's symbol `y` is the unsigned 64-bit parameter.
const MemberRow kTimerMembers[] = {
    {"___state___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine5timer5stateEv", ""},
    {"___interval___setter(uint64)", "void", Visibility::Private, 0, "__ZN6engine5timer8intervalEy", ""},
    {"start()", "void", Visibility::Public, 0, "__ZN6engine5timer5startEv", ""},
    {"start_oneshot()", "void", Visibility::Public, 0, "__ZN6engine5timer13start_oneshotEv", ""},
    {"stop()", "void", Visibility::Public, 0, "__ZN6engine5timer4stopEv", ""},
    {"on_timer()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5timer8on_timerEv", ""},
};

TEST(Timer, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr timer = declared("timer");
    for (const MemberRow& row : kTimerMembers) class_facts::expectMember(timer, row);
    EXPECT_EQ(timer->vTableGetter->engineSymbol, "__ZN6engine5timer19___get_timer_vTableEv");
    // The allocating constructor and the event are the methods whose flag is set.
    std::vector<std::string> flagged;
    for (const auto& [name, method] : timer->methodsByName) {
        if (method->entersScript != 0) flagged.push_back(method->getSignature());
    }
    // The comparison depends on order, so the signatures have to be listed as `methodsByName`
    // yields them.
    EXPECT_EQ(flagged, (std::vector<std::string>{"___aconstructor(stobj, string)", "on_timer()"}));
}

TEST(Timer, RaisesItsEventInTheSlotAfterStobjsAndNotGlobally) {
    const object_model::ClassPtr timer = declared("timer");
    // The search is limited to the class itself, so an inherited method of that signature could
    // not satisfy it.
    const object_model::MethodPtr event = timer->findMethod("on_timer()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->vTableOffset, declared("stobj")->vTableTail);
    EXPECT_EQ(event->vTableOffset, 32u);
    // One event of 8 bytes in slot 32 puts the tail at 40, which leaves no room for a second one.
    EXPECT_EQ(event->vTableOffset + 8, timer->vTableTail);
    EXPECT_EQ(event->documentation, "Raised whenever the timer fires.");
    EXPECT_NE(library().findGlobalEvent("on_timer()"), event);
    // The lookup above covers one signature only; this loop rules out an event of `timer`
    // registered under any other.
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), timer) << signature;
    }
}

TEST(Timer, ItsStatesAndModesShareTheirValues) {
    const std::map<std::string, uint32_t> expected = {
        {"stopped", 0}, {"started", 1}, {"periodic", 0}, {"oneshot", 1}};
    // Keyed by name, because the values repeat: 1 is both `started` and `oneshot`, so a number
    // alone does not tell a state from a mode.
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : declared("timer")->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(constants, expected);
}

}  // namespace
