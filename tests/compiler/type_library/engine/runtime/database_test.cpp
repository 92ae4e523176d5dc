// The declared `database`: a sealed base without members of its own, whose lookups fall through to
// stobj and baseobj, with the empty text and its vTable getter the only record it holds.
#include <gtest/gtest.h>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

TEST(Database, HoldsNoMemberOfItsOwnAndLooksUpThroughItsBases) {
    const object_model::ClassPtr database = declared("database");
    EXPECT_TRUE(database->methodsByName.empty());
    EXPECT_FALSE(database->findMethod("remove()", object_model::ChainMode::OwnOnly));
    const object_model::MethodPtr inherited = database->findMethod("remove()", object_model::ChainMode::DerivedFirst);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->getOwner(), declared("baseobj"));
    EXPECT_EQ(database->documentation, "");
    EXPECT_TRUE(database->sealed);
}

TEST(Database, KeepsItsVTableGetterOutOfTheMethods) {
    const object_model::ClassPtr database = declared("database");
    ASSERT_TRUE(database->vTableGetter);
    EXPECT_EQ(database->vTableGetter->engineSymbol, "__ZN6engine8database22___get_database_vTableEv");
    EXPECT_EQ(database->vTableGetter->visibility, object_model::Visibility::Hidden);
    EXPECT_FALSE(database->findMethod("___get_database_vTable()", object_model::ChainMode::OwnOnly));
}

}  // namespace
