// Who sees a member: the listing rule by visibility and the "one inside the other" test of a
// method and a class definition.
#include "compiler/code_model/expressions/member_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "../class_tree_fixture.h"
#include "compiler/object_model/type.h"

namespace {

using namespace cm_testing;
using compiler::KeywordId;
using compiler::OperatorId;
using compiler::code_model::MemberContext;
using compiler::code_model::TypedValue;
using fold_testing::ident;
using fold_testing::keyword;
using fold_testing::op;
namespace Visibility = object_model::Visibility;

class MemberContextTest : public ClassTreeFixture {
protected:
    MemberContextTest() {
        // file { define Base { method inBase } , define Sibling { method inSibling } }
        inBase = op(OperatorId::Call, {ident("inBase")});
        inSibling = op(OperatorId::Call, {ident("inSibling")});
        baseDefinition = keyword(KeywordId::Define, {ident("Base"), inBase});
        siblingDefinition = keyword(KeywordId::Define, {ident("Sibling"), inSibling});
        file = compiler::TokenPtr(fold_testing::inFile(baseDefinition));
        file->appendChild(siblingDefinition);
        base->syntaxNode = baseDefinition;
        sibling->syntaxNode = siblingDefinition;
    }

    // The context of a method of `current` declared at `declaration`, using an object of `objectType`.
    MemberContext contextOf(const om_testing::ClassPtr& current, const TokenPtr& declaration,
                            const om_testing::TypePtr& objectType) const {
        auto self = std::make_shared<TypedValue>();
        self->type = current ? current->getType() : om_testing::TypePtr();
        self->token = declaration;
        MemberContext context;
        context.setImplicitObject(current || declaration ? self : compiler::code_model::TypedValuePtr());
        context.setObjectType(objectType);
        return context;
    }

    TokenPtr inBase, inSibling, baseDefinition, siblingDefinition, file;
};

TEST_F(MemberContextTest, LiesInsideStopsAtDefinitionsAndFiles) {
    EXPECT_TRUE(MemberContext::liesInside(inBase, baseDefinition));
    EXPECT_TRUE(MemberContext::liesInside(inBase, inBase));
    EXPECT_FALSE(MemberContext::liesInside(inBase, siblingDefinition));
    // The walk ends at the class definition, so it never reaches the file.
    EXPECT_FALSE(MemberContext::liesInside(inBase, file));
    EXPECT_FALSE(MemberContext::liesInside(baseDefinition, inBase));
    EXPECT_FALSE(MemberContext::liesInside(TokenPtr(), baseDefinition));
    EXPECT_FALSE(MemberContext::liesInside(inBase, TokenPtr()));
}

TEST_F(MemberContextTest, SameDefinitionWhenTheMethodIsInsideTheObjectsClass) {
    EXPECT_TRUE(contextOf(base, inBase, type("Base")).sameDefinition);
    EXPECT_EQ(contextOf(base, inBase, type("Base")).objectClassToken, baseDefinition);
    EXPECT_FALSE(contextOf(sibling, inSibling, type("Base")).sameDefinition);
    EXPECT_FALSE(contextOf(nullptr, TokenPtr(), type("Base")).sameDefinition);
    const MemberContext noObject = contextOf(base, inBase, om_testing::TypePtr());
    EXPECT_FALSE(noObject.hasObjectType);
    EXPECT_FALSE(noObject.sameDefinition);
}

struct ListingRow {
    const char* current;  // the implicit object's class; "" in global code
    const char* from;     // "base" or "sibling": where the method being checked is declared
    const char* walked;   // the class whose member is listed
    uint64_t visibility;
    bool listed;
};

TEST_F(MemberContextTest, ListingRuleByVisibility) {
    const ListingRow rows[] = {
        {"", "sibling", "Base", Visibility::Public, true},
        {"", "sibling", "Base", Visibility::Protected, false},
        {"Derived", "sibling", "Base", Visibility::Protected, true},   // superclass is the walked class
        {"Derived", "sibling", "Derived", Visibility::Protected, false},
        {"Base", "sibling", "Base", Visibility::Protected, false},     // its superclass is the root
        {"Sibling", "base", "Base", Visibility::Protected, true},      // inside Base's definition
        {"Base", "sibling", "Base", Visibility::Private, true},
        {"Derived", "sibling", "Base", Visibility::Private, false},
        {"Sibling", "base", "Base", Visibility::Private, true},        // inside the object's class
        {"Sibling", "base", "Derived", Visibility::Private, false},    // ... which is not Derived
        // A method whose own class is unknown (its type did not resolve) sees no restricted
        // member, even inside the object's class definition.
        {"", "base", "Base", Visibility::Protected, false},
        {"", "base", "Base", Visibility::Private, false},
        {"Base", "base", "Base", Visibility::Hidden, false},
        {"Base", "base", "Base", 7, false},
    };
    for (const ListingRow& row : rows) {
        const om_testing::ClassPtr current =
            *row.current ? type(row.current)->getClass() : om_testing::ClassPtr();
        const TokenPtr from = std::string(row.from) == "base" ? inBase : inSibling;
        const MemberContext context = contextOf(current, from, type("Base"));
        EXPECT_EQ(context.lists(row.visibility, type(row.walked)->getClass().get()), row.listed)
            << row.current << " in " << row.from << " listing " << row.walked << " visibility " << row.visibility;
    }
}

TEST(RestrictedWording, NamesEachRestrictedVisibility) {
    using compiler::code_model::restrictedWording;
    const struct {
        uint64_t visibility;
        std::string word, tail;
    } rows[] = {
        {Visibility::Public, "", ""},
        {Visibility::Protected, "protected", " in the current context"},
        {Visibility::Private, "private", " in the current context"},
        {Visibility::Hidden, "hidden", ""},
        {4, "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(restrictedWording(row.visibility).word, row.word) << row.visibility;
        EXPECT_EQ(restrictedWording(row.visibility).tail, row.tail) << row.visibility;
    }
}

TEST_F(MemberContextTest, SameFileNeedsBothTokens) {
    EXPECT_TRUE(MemberContext::inSameFile(inBase, inSibling));
    const TokenPtr elsewhere = placed(ident("x"), "other.k");
    EXPECT_FALSE(MemberContext::inSameFile(inBase, elsewhere));
    EXPECT_FALSE(MemberContext::inSameFile(inBase, TokenPtr()));
    EXPECT_FALSE(MemberContext::inSameFile(TokenPtr(), TokenPtr()));
}

}  // namespace
