// The engine classes that only hold constants: sealed, directly below baseobj with its layout, no
// members of their own but the vTable getter, no generated lifecycle members (scripts make none of
// them). Their constants are checked in each class's own test.
#include <gtest/gtest.h>

#include "common/param_name.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

struct HolderRow {
    const char* name;
    size_t constants;
    bool documented;  // whether the class has a text of its own
};

class ConstantHolders : public testing::TestWithParam<HolderRow> {};

TEST_P(ConstantHolders, AreSealedWithTheLayoutOfTheirBaseAndNoMembers) {
    const HolderRow& row = GetParam();
    const object_model::ClassPtr declared = class_facts::declared(row.name);
    const class_facts::ClassFacts expected{.superclass = "baseobj",
                                           .size = 136,
                                           .alignment = 8,
                                           .tailOffset = 0,
                                           .vTableTail = 32,
                                           .sealed = true,
                                           .properties = 0,
                                           .methods = 0,
                                           .events = 0,
                                           .constants = row.constants,
                                           .memberAliases = 0,
                                           .instanceName = ""};
    EXPECT_EQ(class_facts::factsOf(declared), expected);
    EXPECT_FALSE(declared->abstract);
    EXPECT_EQ(declared->documentation.empty(), !row.documented);
    ASSERT_TRUE(declared->vTableGetter);
    EXPECT_EQ(declared->vTableGetter->name, std::string("___get_") + row.name + "_vTable");
}

const HolderRow kHolders[] = {
    {"key", 181, false},
    {"tween", 56, false},
    {"blendmode", 26, false},
    {"modifier", 29, true},
};

INSTANTIATE_TEST_SUITE_P(Library, ConstantHolders, testing::ValuesIn(kHolders), testing_support::NameBy(&HolderRow::name));

}  // namespace
