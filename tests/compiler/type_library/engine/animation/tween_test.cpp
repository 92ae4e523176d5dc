// The engine class `tween` as declared: a sealed holder of the 56 easing constants with the
// layout of its base, no lifecycle members and no documentation. Ten families of four variants
// take consecutive values from 2; ten older names repeat the value of the curve they stand for.
// Completion in a tween type offers the same names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/code_model/statements/tween_links.h"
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

ClassPtr tween() {
    class_facts::library();
    return type_library::slotClass("tween");
}

uint32_t easing(const std::string& name) { return tween()->constants.at(name)->value.toUInt32(); }

TEST(TweenClass, HoldsFiftySixUndocumentedUnsignedEasingsFromNoneTo45) {
    const ClassPtr declared = tween();
    ASSERT_EQ(declared->constants.size(), 56u);
    std::set<uint32_t> values;
    for (const auto& [name, constant] : declared->constants) {
        EXPECT_EQ(constant->getType()->getName(), "uint32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        values.insert(constant->value.toUInt32());
    }
    EXPECT_EQ(values.size(), 46u) << "each value from 0 to 45 at least once";
    EXPECT_EQ(*values.rbegin(), 45u);
}

TEST(TweenClass, FamiliesTakeFourConsecutiveValuesFromTwo) {
    const char* const families[] = {"quad", "cubic", "quart", "quint", "sine",
                                    "expo", "circ",  "elastic", "back", "bounce"};
    const char* const variants[] = {"_in", "_out", "_in_out", "_out_in"};
    for (uint32_t k = 0; k < std::size(families); ++k) {
        for (uint32_t v = 0; v < std::size(variants); ++v) {
            const std::string name = std::string(families[k]) + variants[v];
            EXPECT_EQ(easing(name), 2 + 4 * k + v) << name;
        }
    }
    EXPECT_EQ(easing("quad_in"), 2u);
    EXPECT_EQ(easing("bounce_out_in"), 41u);
}

TEST(TweenClass, NamesTheEndsAndTheOlderNamesByTheirCurves) {
    const std::vector<std::pair<const char*, uint32_t>> values = {
        {"none", 0},         {"linear", 1},          {"uniform", 1},          {"ease_in", 2},
        {"ease_out", 3},     {"ease_both", 4},       {"ease_in_strong", 10},  {"ease_out_strong", 11},
        {"ease_both_strong", 12}, {"elastic_both", 32}, {"back_both", 36},    {"bounce_both", 40},
        {"curve_in", 42},    {"curve_out", 43},      {"curve_sine", 44},      {"curve_cosine", 45},
    };
    for (const auto& [name, value] : values) EXPECT_EQ(easing(name), value) << name;
    EXPECT_EQ(easing("uniform"), easing("linear"));
    EXPECT_EQ(easing("ease_both_strong"), easing("quart_in_out"));
}

// Completion in a tween type offers exactly the constants a bare name there may stand for.
TEST(TweenClass, EasingCompletionNamesEveryConstantOnce) {
    const auto& offered = compiler::code_model::tweenTypeNames();
    std::set<std::string> names;
    for (const std::string_view name : offered) names.emplace(name);
    EXPECT_EQ(names.size(), offered.size());
    std::set<std::string> declared;
    for (const auto& [name, constant] : tween()->constants) declared.insert(name);
    EXPECT_EQ(names, declared);
}

}  // namespace
