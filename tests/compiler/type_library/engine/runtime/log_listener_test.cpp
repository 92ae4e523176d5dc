// The declared `log_listener`: the two static methods that name producers and levels, the event
// `on_log` with its ten parameters in the one slot after stobj's (a member, not a global event),
// and the level and producer constants, the levels numbered from 1 and the producers from 0.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the class record declared as `log_listener`, which scripts use to receive log records.
// `listener()` fetches it by name, a table covers the two static methods and the event, and the
// event is then examined in detail: argument order, slot, texts, and its absence from the global
// events as this same record. The last test reads the levels and producers out of one constant
// map, where they are told apart by name and not by number.
object_model::ClassPtr listener() { return declared("log_listener"); }

// The one spelling of the signature, used by the member table and by both lookups of the event.
// The types have to stay in the order of the argument names checked below: the third, a `string`,
// is `thread_id`, and the two `uint32` are `producer` and `level`.
constexpr const char kOnLog[] =
    "on_log(real64, datetime, string, uint32, uint32, string, string, string, string, string)";

// `Static` has no trace in the symbols, since the name scheme doesn't encode it: `get_producerEj`
// would look the same for an instance method, and only the attribute column tells them apart. In
// the event's symbol `d` stands for `real64` and `j` for `uint32`, and `RK6string` is written out
// six times, once for each string parameter.
const MemberRow kLogListenerMembers[] = {
    {"get_producer(uint32)", "string", Visibility::Public, Attribute::Static,
     "__ZN6engine12log_listener12get_producerEj", ""},
    {"get_level(uint32)", "string", Visibility::Public, Attribute::Static, "__ZN6engine12log_listener9get_levelEj",
     ""},
    {kOnLog, "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine12log_listener6on_logEdRK8datetimeRK6stringjjRK6stringRK6stringRK6stringRK6stringRK6string", ""},
};

TEST(LogListener, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kLogListenerMembers) class_facts::expectMember(listener(), row);
    EXPECT_EQ(listener()->vTableGetter->engineSymbol, "__ZN6engine12log_listener26___get_log_listener_vTableEv");
    EXPECT_EQ(listener()->documentation, "");
}

// Argument names are compared in order because the signature can't tell the five strings at its
// end apart. Swapping `message` and `intrusive_stack` would leave signature and symbol unchanged
// and fail only here.
TEST(LogListener, RaisesOnLogWithItsTenParametersInTheSlotAfterStobjs) {
    const object_model::MethodPtr event = listener()->findMethod(kOnLog, object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    std::vector<std::string> names;
    for (const object_model::Argument& argument : event->arguments) names.push_back(argument.name);
    EXPECT_EQ(names, (std::vector<std::string>{"timestamp", "world_clock", "thread_id", "producer", "level",
                                               "engine_source_info", "script_source_info", "message",
                                               "intrusive_stack", "non_intrusive_stack"}));
    EXPECT_EQ(event->vTableOffset, 32u);
    // One slot past the event: 32 + 8 = 40, so the class adds exactly one slot after those it
    // inherits.
    EXPECT_EQ(listener()->vTableTail, 40u);
    EXPECT_EQ(event->entersScript, 1u);
    // `event` is known to be non-null here, so this passes when there is no global event of that
    // signature and also when there is a different one.
    EXPECT_NE(library().findGlobalEvent(kOnLog), event);
    // Its text warns of a handler that keeps processing its own messages.
    EXPECT_NE(event->documentation.find(".. warning::"), std::string::npos);
    // Index 1 is `world_clock`; index 8 below is `intrusive_stack`, whose text has to name the
    // command line option it depends on.
    EXPECT_EQ(event->arguments.at(1).documentation, "");
    EXPECT_NE(event->arguments.at(8).documentation.find("--intrusive-call-stack-tracing-level"), std::string::npos);
}

TEST(LogListener, NumbersItsLevelsFromOneAndItsProducersFromZero) {
    // The two groups overlap in value: 1 is both `level_verbose` and `producer_script`. The
    // comparison therefore has to be keyed by name. Five levels and six producers make eleven
    // entries, and a twelfth constant of any kind would fail the equality.
    const std::map<std::string, uint32_t> expected = {
        {"level_verbose", 1},       {"level_debug", 2},       {"level_info", 3},
        {"level_warning", 4},       {"level_error", 5},       {"producer_engine", 0},
        {"producer_script", 1},     {"producer_compiler", 2}, {"producer_javascript", 3},
        {"producer_resource", 4},   {"producer_debugger", 5},
    };
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : listener()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(constants, expected);
    // Three producers are documented, no level.
    for (const char* documented : {"producer_compiler", "producer_resource", "producer_debugger"}) {
        // `at` throws for a name that isn't there, so a renamed constant fails the test instead of
        // reading as an empty text.
        EXPECT_NE(listener()->constants.at(documented)->documentation, "") << documented;
    }
    EXPECT_EQ(listener()->constants.at("level_error")->documentation, "");
    EXPECT_EQ(listener()->constants.at("producer_debugger")->documentation,
              "Records produced by the embedded intrusive debugger in the just-in-time mode.");
}

}  // namespace
