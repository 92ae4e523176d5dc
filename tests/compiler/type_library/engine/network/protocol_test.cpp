// The declared `protocol`: the two ways of opening, which return nothing, with their engine
// symbols; the read-only state without accessors; the three events as members of the class; and
// the eighteen constants in three groups that each count from 0, with the references their texts
// make.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr protocol() { return declared("protocol"); }

object_model::MethodPtr member(const char* signature) {
    return protocol()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The outcome comes only through the events and the state.
const MemberRow kProtocolMembers[] = {
    {"open(uint32, string)", "void", Visibility::Public, 0, "__ZN6engine8protocol4openEjRK6string", ""},
    {"open_user_defined(string, list)", "void", Visibility::Public, 0,
     "__ZN6engine8protocol17open_user_definedERK6stringRK4list", ""},
    {"on_error(uint32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine8protocol8on_errorEjRK6string", ""},
};

TEST(Protocol, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kProtocolMembers) class_facts::expectMember(protocol(), row);
    ASSERT_TRUE(protocol()->vTableGetter);
    EXPECT_EQ(protocol()->vTableGetter->engineSymbol, "__ZN6engine8protocol22___get_protocol_vTableEv");
    const object_model::MethodPtr error = member("on_error(uint32, string)");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->arguments.at(0).name, "error_id");
    EXPECT_EQ(error->arguments.at(1).name, "message");
}

TEST(Protocol, ReadsItsStateWithoutAccessors) {
    class_facts::expectProperty(protocol(), {"state", "uint32", 272, Reach::ReadOnlyField});
    EXPECT_EQ(protocol()->properties.size(), 1u);
    for (const auto& [name, method] : protocol()->methodsByName) {
        EXPECT_FALSE(name.ends_with("___getter") || name.ends_with("___setter")) << name;
    }
    EXPECT_EQ(protocol()->properties.at("state")->documentation,
              "Opening is asynchronous: seen from a script, the state follows one of five chains.\n\n"
              "- ``unknown`` -> ``error``\n"
              "- ``unknown`` -> ``in_progress`` -> ``error``\n"
              "- ``unknown`` -> ``in_progress`` -> ``complete``\n"
              "- ``unknown`` -> ``denied``\n"
              "- ``unknown`` -> ``complete``");
}

TEST(Protocol, RaisesItsEventsAsMembersOfTheClass) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_complete()", 32}, {"on_permission_denied()", 40}, {"on_error(uint32, string)", 48}};
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, offset);
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        EXPECT_EQ(event->documentation, "");
        EXPECT_NE(library().findGlobalEvent(signature), event) << "a member, not a global event";
    }
    EXPECT_EQ(protocol()->vTableTail, 56u);
}

TEST(Protocol, TellsBothWaysOfOpeningWhereTheOutcomeComes) {
    for (const char* signature : {"open(uint32, string)", "open_user_defined(string, list)"}) {
        SCOPED_TRACE(signature);
        const std::string& text = member(signature)->documentation;
        for (const char* part : {"<protocol::on_complete>", "<protocol::on_permission_denied>", "<protocol::on_error>",
                                 "xdg-open", "fire and forget"}) {
            EXPECT_NE(text.find(part), std::string::npos) << part;
        }
        for (const object_model::Argument& argument : member(signature)->arguments) {
            EXPECT_EQ(argument.documentation, "") << argument.name;
        }
    }
    const std::string& userDefined = member("open_user_defined(string, list)")->documentation;
    EXPECT_NE(userDefined.find("\"AndroidManifest.xml\""), std::string::npos);
    EXPECT_NE(userDefined.find("permissions.append(\"android.permission.WRITE_EXTERNAL_STORAGE\")"),
              std::string::npos);
}

// The three groups of constants: the states, the protocol ids, the error ids.
const std::vector<std::pair<const char*, uint32_t>> kStates = {
    {"unknown", 0}, {"denied", 1}, {"error", 2}, {"in_progress", 3}, {"complete", 4}};
const std::vector<std::pair<const char*, uint32_t>> kProtocolIds = {
    {"user_defined", 0}, {"tel", 1}, {"sms", 2}, {"mail_to", 3}, {"file", 4}, {"http", 5}, {"https", 6}};
const std::vector<std::pair<const char*, uint32_t>> kErrorIds = {
    {"no_error", 0},  {"user_defined_protocol_denied", 1}, {"intent_launch_failure", 2},
    {"invalid_protocol_args", 3}, {"not_found", 4}, {"unknown_error", 5}};

TEST(Protocol, KeepsAllEighteenConstantsThoughTheGroupsShareValues) {
    std::map<std::string, uint32_t> expected;
    for (const auto* group : {&kStates, &kProtocolIds, &kErrorIds}) {
        for (const auto& [name, value] : *group) expected.emplace(name, value);
    }
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : protocol()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(constants, expected);
    EXPECT_EQ(constants.size(), 18u);
}

TEST(Protocol, RefersEachConstantToWhereItsGroupIsUsed) {
    const auto text = [](const char* name) { return protocol()->constants.at(name)->documentation; };
    for (const auto& [name, value] : kStates) {
        EXPECT_TRUE(text(name).starts_with(":k:prop:`state<protocol.state>`")) << name;
    }
    for (const auto& [name, value] : kProtocolIds) {
        EXPECT_NE(text(name).find(":k:meth:`open()<protocol.open>`"), std::string::npos) << name;
    }
    for (const auto& [name, value] : kErrorIds) {
        const bool referred = text(name).find(":k:event:`on_error<protocol::on_error>`") != std::string::npos;
        EXPECT_EQ(referred, std::string(name) != "no_error") << name;
        EXPECT_NE(text(name), "") << name;
    }
    EXPECT_NE(text("tel").find("\"android.permission.CALL_PHONE\""), std::string::npos);
    EXPECT_NE(text("sms").find("\"android.permission.SEND_SMS\""), std::string::npos);
}

TEST(Protocol, ShowsTheTelephoneAndTheWebProtocolInItsClassText) {
    const std::string& text = protocol()->documentation;
    EXPECT_NE(text.find(".open(protocol::tel, "), std::string::npos);
    EXPECT_NE(text.find(".open(protocol::http, "), std::string::npos);
    EXPECT_NE(text.find(":k:meth:`open()<io.open>`"), std::string::npos) << "the io method it replaces";
}

}  // namespace
