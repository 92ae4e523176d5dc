// The numbers of every declared engine class as one value per class: superclass, layout, sealed
// flag, member counts, further names, global instance and whether it has a text of its own. The
// constant-only classes (key, tween, blendmode, modifier) have the layout of baseobj and no member
// but the vTable getter: scripts make none of them, so they get no lifecycle members. What a class
// holds beyond its numbers is in its own test.
#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

struct FactsRow {
    const char* name;
    class_facts::ClassFacts facts;
};

class EngineClassFacts : public testing::TestWithParam<FactsRow> {};

TEST_P(EngineClassFacts, AreThoseOfTheClassDeclaration) {
    const FactsRow& row = GetParam();
    const object_model::ClassPtr declared = class_facts::declared(row.name);
    EXPECT_EQ(class_facts::factsOf(declared), row.facts);
    EXPECT_FALSE(declared->abstract);
    ASSERT_TRUE(declared->vTableGetter);
    EXPECT_EQ(declared->vTableGetter->name, std::string("___get_") + row.name + "_vTable");
}

// A constant-only class: baseobj's layout, sealed, `constants` constants and nothing else.
constexpr class_facts::ClassFacts constantHolder(size_t constants, bool documented) {
    return {.superclass = "baseobj", .size = 136, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
            .sealed = true, .constants = constants, .documented = documented};
}

const FactsRow kClasses[] = {
    {"baseobj", {.superclass = "", .size = 136, .alignment = 8, .tailOffset = 0, .vTableTail = 32, .sealed = false,
                 .properties = 5, .methods = 132, .events = 3, .constants = 6, .documented = true}},
    {"stobj", {.superclass = "baseobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = false, .properties = 3, .methods = 43, .documented = true}},
    {"visobj", {.superclass = "stobj", .size = 736, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                .sealed = true, .properties = 62, .methods = 67, .events = 24, .constants = 10, .memberAliases = 12,
                .documented = true}},
    // Scripts derive from group and style.
    {"group", {.superclass = "visobj", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
               .sealed = false, .properties = 3, .methods = 4, .constants = 4}},
    {"style", {.superclass = "stobj", .size = 432, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = false, .properties = 29, .methods = 30, .constants = 12, .propertyAliases = 8}},
    {"key", constantHolder(181, false)},
    {"tween", constantHolder(56, false)},
    {"blendmode", constantHolder(26, false)},
    {"modifier", constantHolder(29, true)},
    // Scripts make and subclass the VR runtime, the depth camera and the networking classes; the
    // depth camera, e-mail and name resolver classes carry no text of their own.
    {"open_vr", {.superclass = "stobj", .size = 816, .alignment = 16, .tailOffset = 0, .vTableTail = 80,
                 .sealed = false, .properties = 18, .methods = 15, .events = 6, .constants = 4, .documented = true}},
    {"realsense_camera", {.superclass = "stobj", .size = 400, .alignment = 8, .tailOffset = 0, .vTableTail = 112,
                          .sealed = false, .properties = 39, .methods = 45, .events = 10, .constants = 5}},
    {"email", {.superclass = "stobj", .size = 368, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
               .sealed = false, .properties = 7, .methods = 11, .events = 3, .constants = 6}},
    {"network_name_resolver", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0,
                               .vTableTail = 48, .sealed = false, .methods = 6, .events = 2}},
    {"http", {.superclass = "stobj", .size = 488, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
              .sealed = false, .properties = 14, .methods = 24, .events = 3, .constants = 87, .documented = true}},
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassFacts, testing::ValuesIn(kClasses), testing_support::NameBy(&FactsRow::name));

}  // namespace
