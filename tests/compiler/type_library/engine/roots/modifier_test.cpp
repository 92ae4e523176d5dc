// The engine class `modifier` as declared: a sealed holder of the modifier bit flags, with the
// layout of its base, one documented flag and a class text that shows the test with a bitwise and.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;

ClassPtr modifier() {
    class_facts::library();
    return type_library::slotClass("modifier");
}

// Mouse flags in bits 0 to 19, key flags in bits 25 to 30.
const std::map<std::string, uint32_t> kFlags = {
    {"none", 0},
    {"mouse_left", 1},
    {"mouse_right", 2},
    {"mouse_middle", 4},
    {"mouse_button4", 8},
    {"mouse_button5", 16},
    {"mouse_button6", 32},
    {"mouse_button7", 64},
    {"mouse_button8", 128},
    {"mouse_button9", 256},
    {"mouse_button10", 512},
    {"mouse_button11", 1024},
    {"mouse_button12", 2048},
    {"mouse_button13", 4096},
    {"mouse_button14", 8192},
    {"mouse_button15", 16384},
    {"mouse_button16", 32768},
    {"mouse_button17", 65536},
    {"mouse_button18", 131072},
    {"mouse_button19", 262144},
    {"mouse_button20", 524288},
    {"mouse_all", 1048575},
    {"key_shift", 33554432},
    {"key_ctrl", 67108864},
    {"key_alt", 134217728},
    {"key_meta", 268435456},
    {"key_keypad", 536870912},
    {"key_group", 1073741824},
    {"key_all", 2113929216},
};

TEST(ModifierClass, HoldsTheFlagsAsUnsignedBitsOnlyTheMetaKeyDocumented) {
    const ClassPtr declared = modifier();
    ASSERT_EQ(declared->constants.size(), kFlags.size());
    for (const auto& [name, value] : kFlags) {
        const object_model::ConstantPtr constant = declared->constants.at(name);
        EXPECT_EQ(constant->getType()->getName(), "uint32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->value.toUInt32(), value) << name;
        EXPECT_EQ(constant->documentation, name == "key_meta" ? "This is the Command key on Apple keyboards." : "")
            << name;
    }
}

TEST(ModifierClass, TheAllMasksAreTheOrsOfTheirFlags) {
    uint32_t mouse = 0;
    uint32_t keys = 0;
    for (const auto& [name, value] : kFlags) {
        if (name.ends_with("_all")) continue;
        (name.starts_with("mouse_") ? mouse : keys) |= value;
    }
    const ClassPtr declared = modifier();
    EXPECT_EQ(declared->constants.at("mouse_all")->value.toUInt32(), mouse);
    EXPECT_EQ(declared->constants.at("key_all")->value.toUInt32(), keys);
    EXPECT_EQ(mouse, 0xFFFFFu);
    EXPECT_EQ(keys, 0x7E000000u);
}

TEST(ModifierClass, ItsTextShowsTheTestWithABitwiseAnd) {
    const std::string& text = modifier()->documentation;
    EXPECT_NE(text.find(".. sourcecode:: kestro"), std::string::npos);
    EXPECT_NE(text.find("method on_mouse_down(real x, real y, int mod) override"), std::string::npos);
    EXPECT_NE(text.find("mod & modifier.mouse_left"), std::string::npos);
}

}  // namespace
