// The declared `oauth`: the authentication method and the three events without parameters as
// members of the class, the writable addresses and options beside the read-only outcome, and the
// four option constants: single bits of an int32.
#include <gtest/gtest.h>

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
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr oauth() { return declared("oauth"); }

object_model::MethodPtr member(const char* signature) {
    return oauth()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kOauthMembers[] = {
    {"authenticate()", "bool", Visibility::Public, 0, "__ZN6engine5oauth12authenticateEv", ""},
    {"on_complete()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5oauth11on_completeEv", ""},
    // It only tells that the request failed; the HTTP status is in `status`.
    {"on_error()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5oauth8on_errorEv", ""},
    {"on_cancel()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5oauth9on_cancelEv", ""},
};

TEST(Oauth, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kOauthMembers) class_facts::expectMember(oauth(), row);
    ASSERT_TRUE(oauth()->vTableGetter);
    EXPECT_EQ(oauth()->vTableGetter->engineSymbol, "__ZN6engine5oauth19___get_oauth_vTableEv");
    EXPECT_EQ(oauth()->documentation, "Opens a browser window to authenticate the application with an OAuth service.");
}

TEST(Oauth, RaisesItsEventsWithoutParametersAsMembersOfTheClass) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_complete()", 32}, {"on_error()", 40}, {"on_cancel()", 48}};
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, offset);
        EXPECT_TRUE(event->arguments.empty());
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        EXPECT_NE(event->documentation, "");
        EXPECT_NE(library().findGlobalEvent(signature), event) << "a member, not a global event";
    }
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), oauth()) << signature;
    }
}

// The script sets the addresses and the options; the engine the outcome.
constexpr PropertyRow kOauthProperties[] = {
    {"request_uri", "string", 272, Reach::Field},
    {"callback_uri", "string", 288, Reach::Field},
    {"response_data", "string", 304, Reach::ReadOnlyField},
    {"authentication_options", "int32", 320, Reach::Field},
    {"status", "int32", 324, Reach::ReadOnlyField},
};

TEST(Oauth, WritesTheAddressesAndOptionsAndReadsTheOutcome) {
    for (const PropertyRow& row : kOauthProperties) {
        class_facts::expectProperty(oauth(), row);
        EXPECT_NE(oauth()->properties.at(row.name)->documentation, "") << row.name;
    }
    EXPECT_EQ(oauth()->properties.size(), std::size(kOauthProperties));
}

TEST(Oauth, NamesItsOptionsBySingleBitsOfAnInt32) {
    const std::map<std::string, int32_t> expected = {
        {"silent_mode", 1}, {"use_corporate_network", 2}, {"use_http_post", 4}, {"use_title", 8}};
    std::map<std::string, int32_t> options;
    int32_t all = 0;
    for (const auto& [name, constant] : oauth()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_NE(constant->documentation, "") << name;
        const int32_t bit = constant->value.toInt32();
        EXPECT_EQ(bit & (bit - 1), 0) << name << ": one bit";
        EXPECT_EQ(all & bit, 0) << name << ": a bit of its own";
        all |= bit;
        options.emplace(name, bit);
    }
    EXPECT_EQ(options, expected);
    EXPECT_EQ(oauth()->constants.at("use_title")->getType(), oauth()->properties.at("authentication_options")->getType());
}

}  // namespace
