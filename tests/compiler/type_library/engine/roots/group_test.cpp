// The engine class `group` as declared: its layout numbers, the clip mode read from its field and
// assigned through its setter, the two removed properties, the clip-mode constants out of value
// order, and the generated members.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;

ClassPtr group() {
    class_facts::library();
    return type_library::slotClass("group");
}

TEST(GroupClass, ReadsTheClipModeFromItsFieldAndAssignsItThroughTheSetter) {
    const ClassPtr declared = group();
    ASSERT_EQ(declared->properties.size(), 3u);
    const object_model::PropertyPtr clipMode = declared->properties.at("clip_mode");
    EXPECT_EQ(clipMode->getType()->getName(), "int32");
    EXPECT_EQ(clipMode->index, 736u) << "right after the visobj part";
    EXPECT_EQ(clipMode->setterSignature, "___clip_mode___setter(int32)");
    EXPECT_EQ(clipMode->getterSignature, "");
    EXPECT_FALSE(clipMode->readOnly);
    EXPECT_FALSE(clipMode->accessorOnly);
    EXPECT_EQ(clipMode->removalText, "");
    EXPECT_NE(clipMode->documentation.find(":k:const:`clip_override<group::clip_override>`"), std::string::npos);
    for (const char* removed : {"is_private", "is_flattened"}) {
        const object_model::PropertyPtr property = declared->properties.at(removed);
        EXPECT_EQ(property->getType()->getName(), "void") << removed;
        EXPECT_EQ(property->removalText, "in 3.3") << removed;
        EXPECT_EQ(property->index, 0u) << removed;
        EXPECT_TRUE(property->accessorOnly) << removed;
    }
}

TEST(GroupClass, NamesTheClipModesOutOfValueOrder) {
    const std::map<std::string, int32_t> expected = {
        {"clip_inherit", 0}, {"clip_override", 1}, {"clip_enabled", 2}, {"clip_disabled", 3}};
    const ClassPtr declared = group();
    ASSERT_EQ(declared->constants.size(), expected.size());
    for (const auto& [name, value] : expected) {
        const object_model::ConstantPtr constant = declared->constants.at(name);
        EXPECT_EQ(constant->getType()->getName(), "int32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->value.toInt32(), value) << name;
        EXPECT_EQ(constant->documentation, "See :k:prop:`clip_mode<group.clip_mode>`.") << name;
    }
}

TEST(GroupClass, HasTheGeneratedMembersAndTheSetterOnly) {
    const ClassPtr declared = group();
    std::set<std::string> names;
    for (const auto& [name, method] : declared->methodsByName) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"___aconstructor", "___bconstructor", "___destructor",
                                            "___clip_mode___setter"}));
    EXPECT_EQ(declared->methodsByName.size(), 4u);
    const auto resultOf = [&](const char* name) {
        const auto found = declared->methodsByName.find(name);
        return found == declared->methodsByName.end() ? std::string("(none)")
                                                      : found->second->getReturnType()->getName();
    };
    EXPECT_EQ(resultOf("___aconstructor"), "stobj");
    EXPECT_EQ(resultOf("___bconstructor"), "group");
    ASSERT_TRUE(declared->vTableGetter);
    EXPECT_EQ(declared->vTableGetter->name, "___get_group_vTable");
}

}  // namespace
