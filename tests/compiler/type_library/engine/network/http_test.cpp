// The declared `http`: the setters named after their properties, the removed two-parameter
// overload beside its replacement, the generated members, the read-only outcome of a request, the
// events as members of the class, the empty texts, and the failure codes: libcurl's numbers with
// its unused ones left out, the class's own from 1000, each text opening with its code.
#include <gtest/gtest.h>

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
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

constexpr const char kPostFileRemoval[] =
    "in 6.0.2, use http.add_additional_post_file(name, filename, content_type) instead.";

object_model::ClassPtr http() { return declared("http"); }

object_model::MethodPtr member(const char* signature) {
    return http()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

int32_t code(const char* name) { return http()->constants.at(name)->value.toInt32(); }

const MemberRow kHttpMembers[] = {
    // The setters' symbols name the property and take the value by value.
    {"___additional_headers___setter(string)", "void", Visibility::Private, 0,
     "__ZN6engine4http18additional_headersE6string", ""},
    {"___cookies___setter(list)", "void", Visibility::Private, 0, "__ZN6engine4http7cookiesE4list", ""},
    {"add_additional_post_file(string, string, string)", "bool", Visibility::Public, 0,
     "__ZN6engine4http24add_additional_post_fileERK6stringRK6stringRK6string", ""},
    {"add_additional_post_file(string, string)", "void", Visibility::Public, Attribute::Removed, "", kPostFileRemoval},
    {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine4http8on_errorEiRK6string", ""},
    {"on_progress(int64, int64, int64, int64)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine4http11on_progressExxxx", ""},
};

TEST(Http, DeclaresItsDepartingMembers) {
    for (const MemberRow& row : kHttpMembers) class_facts::expectMember(http(), row);
    ASSERT_TRUE(http()->vTableGetter);
    EXPECT_EQ(http()->vTableGetter->engineSymbol, "__ZN6engine4http18___get_http_vTableEv");
    EXPECT_EQ(http()->vTableGetter->visibility, Visibility::Hidden);
}

TEST(Http, KeepsTheRemovedPostFileOverloadAfterItsReplacement) {
    std::vector<std::string> overloads;
    const auto [begin, end] = http()->methodsByName.equal_range("add_additional_post_file");
    for (auto it = begin; it != end; ++it) overloads.push_back(it->second->getSignature());
    EXPECT_EQ(overloads, (std::vector<std::string>{"add_additional_post_file(string, string, string)",
                                                   "add_additional_post_file(string, string)"}));
    EXPECT_EQ(http()->methodsByName.size(), 24u);
}

TEST(Http, MakesTheOutcomeOfARequestReadOnly) {
    std::set<std::string> readOnly;
    std::set<std::string> writable;
    for (const auto& [name, property] : http()->properties) (property->readOnly ? readOnly : writable).insert(name);
    EXPECT_EQ(readOnly, (std::set<std::string>{"state", "url", "status", "content_type", "result", "response_headers",
                                               "additional_post_data"}));
    EXPECT_EQ(writable, (std::set<std::string>{"user", "password", "useragent", "receive_timeout",
                                               "connection_timeout", "additional_headers", "cookies"}));
    EXPECT_EQ(http()->properties.at("additional_headers")->setterSignature, "___additional_headers___setter(string)");
    EXPECT_EQ(http()->properties.at("cookies")->setterSignature, "___cookies___setter(list)");
    EXPECT_EQ(http()->properties.at("cookies")->index, 456u);
    EXPECT_EQ(http()->properties.at("response_headers")->index, 416u);
    EXPECT_EQ(http()->properties.at("connection_timeout")->index, 348u);
}

TEST(Http, HasItsEventsAsMembersInSlotsFromTheEndOfStobj) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_error(int32, string)", 32}, {"on_complete()", 40}, {"on_progress(int64, int64, int64, int64)", 48}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_FALSE(event->has(Attribute::Static)) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
        EXPECT_NE(event->documentation, "") << signature;
    }
}

TEST(Http, LeavesTheTextsOfTheStateTheGeneratedMembersAndSomeParametersEmpty) {
    EXPECT_EQ(http()->properties.at("state")->documentation, "");
    for (const char* generated : {"___aconstructor(stobj, string)",
                                  "___bconstructor(uint64, uint64, stobj, __vtableptr, string)", "___destructor()", "___additional_headers___setter(string)",
                                  "___cookies___setter(list)", "add_additional_post_file(string, string)"}) {
        EXPECT_EQ(member(generated)->documentation, "") << generated;
    }
    for (const object_model::Argument& argument : member("on_progress(int64, int64, int64, int64)")->arguments) {
        EXPECT_EQ(argument.documentation, "") << argument.name;
    }
    EXPECT_EQ(member("patch(string, data)")->arguments.at(0).documentation, "");
    EXPECT_EQ(member("delete(string)")->arguments.at(0).documentation, "");
    EXPECT_NE(member("get(string)")->arguments.at(0).documentation, "");
    EXPECT_EQ(member("add_additional_post_file(string, string, string)")->arguments.at(1).documentation, "");
}

TEST(Http, RefersOnlyToTheCompletionEventAndTheCookiesInItsClassText) {
    const std::string& text = http()->documentation;
    size_t roles = 0;
    for (size_t at = text.find(":k:"); at != std::string::npos; at = text.find(":k:", at + 1)) ++roles;
    EXPECT_EQ(roles, 2u);
    EXPECT_NE(text.find(":k:event:`on_complete<http.on_complete>`"), std::string::npos);
    EXPECT_NE(text.find(":k:prop:`cookies<http.cookies>`"), std::string::npos);
    EXPECT_NE(text.find("  instance http h\n"), std::string::npos);
    EXPECT_NE(text.find("\"test.json\""), std::string::npos);
}

TEST(Http, NamesItsStatesBesideTheFailureCodes) {
    EXPECT_EQ(http()->constants.size(), 87u);
    EXPECT_EQ(code("stopped"), 0);
    EXPECT_EQ(code("in_progress"), 1);
    EXPECT_EQ(code("complete"), 2);
    EXPECT_EQ(code("error"), 3);
    EXPECT_EQ(code("error_no_error"), 0) << "another constant than the state error";
    for (const auto& [name, constant] : http()->constants) {
        EXPECT_EQ(constant->getType()->getName(), "int32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_NE(constant->documentation, "") << name;
    }
}

TEST(Http, NumbersTheFailureCodesAsLibcurlAndThenFromOneThousand) {
    const std::set<int32_t> unused = {16, 20, 24, 29, 32, 40, 44, 46, 50, 51, 57};
    std::set<int32_t> values;
    for (const auto& [name, constant] : http()->constants) {
        if (!name.starts_with("error_")) continue;
        const int32_t value = constant->value.toInt32();
        values.insert(value);
        EXPECT_EQ(unused.count(value), 0u) << name;
        EXPECT_TRUE(value <= 89 || (value >= 1000 && value <= 1003)) << name;
        // The first line names the code itself.
        const std::string& text = constant->documentation;
        const std::string first = text.substr(0, text.find('\n'));
        EXPECT_TRUE(first.starts_with("(" + std::to_string(value) + ")")) << name << ": " << first;
        EXPECT_EQ(text.substr(first.size(), 2), "\n\n") << name;
    }
    EXPECT_EQ(values.size(), 83u) << "one constant per code";
    EXPECT_EQ(code("error_no_connection_available"), 89);
    EXPECT_EQ(code("error_proxy_authentication_required"), 1000);
    EXPECT_EQ(code("error_unknown_bad_thing_happen"), 1003);
    EXPECT_EQ(code("error_couldnt_connect"), 7);
}

TEST(Http, NotesTheCodesThatLibcurlNoLongerUses) {
    const auto firstLine = [](const char* name) {
        const std::string& text = http()->constants.at(name)->documentation;
        return text.substr(0, text.find('\n'));
    };
    EXPECT_NE(firstLine("error_ftp_couldnt_set_type").find("16"), std::string::npos);
    EXPECT_NE(firstLine("error_got_nothing").find("50 and 51"), std::string::npos);
    EXPECT_EQ(firstLine("error_partial_file"), "(18)") << "nothing skipped before 18";
    EXPECT_NE(http()->constants.at("error_couldnt_resolve_host")->documentation.find("not resolved"),
              std::string::npos);
    EXPECT_NE(http()->constants.at("error_couldnt_connect")->documentation.find("host or the proxy"),
              std::string::npos);
}

}  // namespace
