// The declared `check_recache_guard`: a class below baseobj outside the scene tree whose objects
// scripts make, so its generated constructors take neither parent nor name, as baseobj's do, and
// its destructor overrides baseobj's; it has no other member.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr guard() { return declared("check_recache_guard"); }

const MemberRow kGeneratedMembers[] = {
    {"___aconstructor()", "baseobj", Visibility::Private, Attribute::Static | Attribute::Generated,
     "__ZN6engine19check_recache_guardC3Ev", ""},
    {"___bconstructor(uint64, uint64, __vtableptr)", "check_recache_guard", Visibility::Private,
     Attribute::Static | Attribute::Generated, "__ZN6engine19check_recache_guardC2EyyPKy", ""},
    {"___destructor()", "void", Visibility::Private, Attribute::Override | Attribute::Generated,
     "__ZN6engine19check_recache_guardD1Ev", ""},
};

TEST(CheckRecacheGuard, IsMadeAsBaseobjIsWithoutParentOrName) {
    for (const MemberRow& row : kGeneratedMembers) class_facts::expectMember(guard(), row);
    EXPECT_EQ(guard()->methodsByName.size(), std::size(kGeneratedMembers));
    // Only the allocating constructor passes control into script code; no constructor in the scene
    // tree's form and no cleanup event of the root.
    for (const auto& [name, method] : guard()->methodsByName) {
        EXPECT_EQ(method->entersScript, name == "___aconstructor" ? 1u : 0u) << name;
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) EXPECT_EQ(argument.documentation, "");
    }
    EXPECT_FALSE(guard()->findMethod("___aconstructor(stobj, string)", object_model::ChainMode::OwnOnly));
    EXPECT_FALSE(guard()->findMethod("___cleanup()", object_model::ChainMode::OwnOnly));
    // The same form as the root's own constructors, named after the guard.
    const object_model::ClassPtr root = declared("baseobj");
    EXPECT_EQ(root->findMethod("___aconstructor()", object_model::ChainMode::OwnOnly)->engineSymbol,
              "__ZN6engine7baseobjC3Ev");
    EXPECT_EQ(root->findMethod("___bconstructor(uint64, uint64, __vtableptr)", object_model::ChainMode::OwnOnly)
                  ->engineSymbol,
              "__ZN6engine7baseobjC2EyyPKy");
}

TEST(CheckRecacheGuard, HasNoOtherMember) {
    EXPECT_TRUE(guard()->properties.empty());
    EXPECT_TRUE(guard()->constants.empty());
    EXPECT_EQ(guard()->vTableGetter->engineSymbol,
              "__ZN6engine19check_recache_guard33___get_check_recache_guard_vTableEv");
    EXPECT_NE(guard()->documentation.find("instance check_recache_guard crg"), std::string::npos);
    EXPECT_FALSE(guard()->sealed);
}

}  // namespace
