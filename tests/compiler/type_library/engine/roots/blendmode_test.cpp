// The engine class `blendmode` as declared: a sealed holder of the blend-mode constants, with the
// layout of its base, two modes under both spellings of colour, and no documentation.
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

ClassPtr blendmode() {
    class_facts::library();
    return type_library::slotClass("blendmode");
}

TEST(BlendmodeClass, NamesTheModesFromNoneToNormalPremult) {
    const std::map<std::string, uint32_t> expected = {
        {"none", 0},           {"normal", 1},         {"interpolation", 2}, {"additive", 3},
        {"alpha_modulate", 4}, {"stamp", 5},          {"multiply", 6},      {"screen", 7},
        {"lighten", 8},        {"darken", 9},         {"soft_dodge", 10},   {"soft_burn", 11},
        {"color_dodge", 12},   {"colour_dodge", 12},  {"color_burn", 13},   {"colour_burn", 13},
        {"warm_burn", 14},     {"heavy_burn", 15},    {"super_burn", 16},   {"inverse_burn", 17},
        {"difference", 18},    {"exclusion", 19},     {"plasma", 20},       {"eraser", 21},
        {"alpha_overlay", 22}, {"normal_premult", 23},
    };
    const ClassPtr declared = blendmode();
    ASSERT_EQ(declared->constants.size(), expected.size());
    for (const auto& [name, value] : expected) {
        const object_model::ConstantPtr constant = declared->constants.at(name);
        EXPECT_EQ(constant->name, name) << "each spelling is a constant of its own";
        EXPECT_EQ(constant->getType()->getName(), "uint32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->value.toUInt32(), value) << name;
        EXPECT_EQ(constant->documentation, "") << name;
    }
}

}  // namespace
