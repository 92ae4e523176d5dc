// The engine class `key` as declared: a sealed holder of 181 key codes with the layout of its
// base and no documentation. The codes run from 1 to 176, each the next in declaration order
// except the shared codes of the two sides of a modifier and the gamepad button z.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;

ClassPtr key() {
    class_facts::library();
    return type_library::slotClass("key");
}

int32_t code(const char* name) { return key()->constants.at(name)->value.toInt32(); }

TEST(KeyClass, HoldsOneHundredEightyOneUndocumentedSignedCodesFromOneTo176) {
    const ClassPtr declared = key();
    ASSERT_EQ(declared->constants.size(), 181u);
    std::set<int32_t> values;
    for (const auto& [name, constant] : declared->constants) {
        EXPECT_EQ(constant->getType()->getName(), "int32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        values.insert(constant->value.toInt32());
    }
    EXPECT_EQ(values.size(), 176u) << "every code from 1 to 176 once, four of them shared";
    EXPECT_EQ(*values.begin(), 1);
    EXPECT_EQ(*values.rbegin(), 176);
}

TEST(KeyClass, EachCodeIsTheNextInDeclarationOrderSaveTheSharedOnesAndButtonZ) {
    // The second and third names of a modifier repeat the code before them; button_z, declared
    // after button_y, keeps the code between button_c and button_x.
    const std::set<std::string_view> repeats = {"right_shift", "left_shift", "left_ctrl", "left_alt", "left_meta"};
    const std::span<const type_library::ConstantDecl> rows = type_library::units::key.front().constants;
    int64_t previous = 0;
    int64_t next = 1;
    for (const type_library::ConstantDecl& row : rows) {
        const int64_t value = row.value.integer;
        if (repeats.count(row.name)) {
            EXPECT_EQ(value, previous) << row.name;
        } else if (std::string_view(row.name) == "button_z") {
            EXPECT_EQ(value, 165) << row.name;
        } else {
            if (next == 165) ++next;  // button_z's
            EXPECT_EQ(value, next) << row.name;
            next = value + 1;
        }
        previous = value;
    }
    EXPECT_EQ(rows.size(), 181u);
    EXPECT_EQ(next, 177);
}

TEST(KeyClass, NamesTheCodesTheEdgesOfItsNumberingName) {
    const std::vector<std::pair<const char*, int32_t>> codes = {
        {"shift", 117},     {"left_shift", 117},   {"right_shift", 117}, {"left_ctrl", 118},    {"right_ctrl", 118},
        {"left_alt", 119},  {"right_alt", 119},    {"left_meta", 120},   {"right_meta", 120},   {"left_super", 121},
        {"right_super", 122}, {"button_c", 164},   {"button_z", 165},    {"button_x", 166},     {"button_y", 167},
        {"return_key", 5},  {"end_key", 87},       {"escape", 9},        {"space", 10},         {"tilde", 78},
        {"a", 49},          {"z", 74},             {"zero", 26},         {"nine", 35},          {"f24", 113},
        {"button_mode", 176},
    };
    for (const auto& [name, value] : codes) EXPECT_EQ(code(name), value) << name;
    // The function key fN is 89 + N.
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(code(("f" + std::to_string(n)).c_str()), 89 + n) << n;
}

TEST(KeyClass, HasNoSidelessModifierNorReservedWordNames) {
    const ClassPtr declared = key();
    for (const char* missing : {"return", "end", "ctrl", "alt", "meta", "super", "A", "Z"}) {
        EXPECT_EQ(declared->constants.count(missing), 0u) << missing;
        EXPECT_FALSE(declared->findConstant(missing)) << missing;
    }
}

}  // namespace
