// The declared `process`: its read-only state and ID and its writable start mode, the members
// with their symbols (the one constant member, the events whose data the engine passes by
// pointer), the events as members in the slots after stobj's, and the state constants, unsigned
// beside the signed state.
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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr process() { return declared("process"); }

object_model::MethodPtr member(const char* signature) {
    return process()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(Process, ReadsItsStateAndIdAndWritesItsStartMode) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},
        {"process_id", "int32", 276, Reach::ReadOnlyField},
        {"start_minimized", "bool", 280, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(process(), row);
}

const MemberRow kProcessMembers[] = {
    {"start(string, list, string)", "bool", Visibility::Public, 0,
     "__ZN6engine7process5startERK6stringRK4listRK6string", ""},
    {"close_input()", "bool", Visibility::Public, 0, "__ZN6engine7process11close_inputEv", ""},
    {"stop()", "bool", Visibility::Public, 0, "__ZN6engine7process4stopEv", ""},
    {"terminate()", "bool", Visibility::Public, 0, "__ZN6engine7process9terminateEv", ""},
    {"input(data)", "void", Visibility::Public, Attribute::Constant, "__ZNK6engine7process5inputERK4data", ""},
    {"on_finished(int32)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine7process11on_finishedEi", ""},
    {"on_minimize()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine7process11on_minimizeEv",
     ""},
    {"on_restore()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine7process10on_restoreEv", ""},
    // The written data comes by pointer.
    {"on_output(data)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine7process9on_outputEP4data", ""},
    {"on_error(data)", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine7process8on_errorEP4data",
     ""},
};

TEST(Process, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kProcessMembers) class_facts::expectMember(process(), row);
    EXPECT_EQ(process()->vTableGetter->engineSymbol, "__ZN6engine7process21___get_process_vTableEv");
    size_t constant = 0;
    for (const auto& [name, method] : process()->methodsByName) constant += method->has(Attribute::Constant) ? 1 : 0;
    EXPECT_EQ(constant, 1u) << "input() alone";
}

TEST(Process, RaisesItsEventsAsMembersInTheSlotsAfterStobjs) {
    class_facts::expectMemberEvents(process(),
                                    {{"on_finished(int32)", 32},
                                     {"on_minimize()", 40},
                                     {"on_restore()", 48},
                                     {"on_output(data)", 56},
                                     {"on_error(data)", 64}},
                                    72);
    // Only the exit code has a text among the events' parameters.
    EXPECT_NE(member("on_finished(int32)")->arguments.at(0).documentation, "");
    EXPECT_EQ(member("on_output(data)")->arguments.at(0).documentation, "");
    EXPECT_EQ(member("on_error(data)")->arguments.at(0).documentation, "");
}

TEST(Process, DocumentsTheParametersOfStartAndNotStartItself) {
    const object_model::MethodPtr start = member("start(string, list, string)");
    EXPECT_EQ(start->documentation, "");
    for (const object_model::Argument& argument : start->arguments) EXPECT_NE(argument.documentation, "") << argument.name;
    EXPECT_EQ(start->arguments.at(2).documentation, "The working directory for the program; blank means the current one.");
}

TEST(Process, NamesItsStatesByUnsignedConstantsBesideTheSignedState) {
    const std::map<std::string, uint32_t> expected = {{"state_stopped", 0}, {"state_running", 1}, {"state_stopping", 2}};
    std::map<std::string, uint32_t> states;
    for (const auto& [name, constant] : process()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        states.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(states, expected);
    EXPECT_EQ(process()->properties.at("state")->getType(), library().findType("int32"));
}

}  // namespace
