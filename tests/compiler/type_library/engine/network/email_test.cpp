// The declared `email`: its engine symbols as given, the fields at their offsets with the one text
// of `format`, the state and format constants that share values and names with other members, the
// events as members of the class, and the two documented attachment names.
#include <gtest/gtest.h>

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

object_model::MethodPtr member(const char* signature) {
    return declared("email")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kEmailMembers[] = {
    {"open()", "bool", Visibility::Public, 0, "__ZN6engine5email4openEv", ""},
    {"add_attachment(string, string, string)", "void", Visibility::Public, 0,
     "__ZN6engine5email14add_attachmentERK6stringRK6stringRK6string", ""},
    {"on_complete()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5email11on_completeEv", ""},
    {"on_cancel()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5email9on_cancelEv", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine5email8on_errorERK6string", ""},
};

TEST(Email, DeclaresItsMembersWithTheGivenSymbols) {
    const object_model::ClassPtr email = declared("email");
    for (const MemberRow& row : kEmailMembers) class_facts::expectMember(email, row);
    ASSERT_TRUE(email->vTableGetter);
    EXPECT_EQ(email->vTableGetter->engineSymbol, "__ZN6engine5email19___get_email_vTableEv");
}

TEST(Email, HoldsItsFieldsAtTheirOffsetsWithOnlyTheFormatDocumented) {
    const object_model::ClassPtr email = declared("email");
    const std::vector<std::pair<const char*, uint64_t>> offsets = {
        {"state", 272},        {"format", 276},       {"subject", 280},      {"body", 296},
        {"to_addresses", 312}, {"cc_addresses", 328}, {"bcc_addresses", 344}};
    ASSERT_EQ(email->properties.size(), offsets.size());
    for (const auto& [name, offset] : offsets) {
        const object_model::PropertyPtr property = email->properties.at(name);
        EXPECT_EQ(property->index, offset) << name;
        EXPECT_FALSE(property->readOnly) << name;
        EXPECT_EQ(property->documentation.empty(), std::string(name) != "format") << name;
    }
    EXPECT_EQ(email->documentation, "");
}

TEST(Email, KeepsConstantsBesideMembersOfTheSameName) {
    const object_model::ClassPtr email = declared("email");
    ASSERT_EQ(email->constants.size(), 6u);
    // Each format shares its value with a state.
    EXPECT_EQ(email->constants.at("unknown")->value.toInt32(), email->constants.at("plain_text")->value.toInt32());
    EXPECT_EQ(email->constants.at("closed")->value.toInt32(), email->constants.at("html")->value.toInt32());
    EXPECT_EQ(email->constants.at("open")->value.toInt32(), 2);
    EXPECT_EQ(email->constants.at("error")->value.toInt32(), 3);
    // The constant `open` and the method `open`, the constant `error` and the event `on_error`.
    ASSERT_TRUE(member("open()"));
    EXPECT_EQ(member("open()")->getReturnType(), library().findType("bool"));
    EXPECT_TRUE(member("on_error(string)"));
    for (const auto& [name, constant] : email->constants) {
        EXPECT_EQ(constant->getType()->getName(), "int32") << name;
        // A value of the constant's own type.
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
    }
}

TEST(Email, HasItsEventsAsMembersInSlotsFromTheEndOfStobj) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_complete()", 32}, {"on_cancel()", 40}, {"on_error(string)", 48}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_EQ(event->documentation, "") << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    EXPECT_EQ(member("on_error(string)")->arguments.at(0).documentation, "");
}

TEST(Email, DocumentsOnlyTheAttachmentNames) {
    const object_model::MethodPtr add = member("add_attachment(string, string, string)");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->documentation, "");
    EXPECT_NE(add->arguments.at(0).documentation, "");
    EXPECT_EQ(add->arguments.at(1).documentation, "");
    EXPECT_EQ(add->arguments.at(2).documentation, "");
    const object_model::MethodPtr remove = member("remove_attachment(string)");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->documentation, "");
    EXPECT_NE(remove->arguments.at(0).documentation, "");
}

}  // namespace
