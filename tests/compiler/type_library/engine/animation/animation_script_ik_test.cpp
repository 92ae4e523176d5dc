// The declared `animation_script_ik`: the skeleton it poses, and its two events in the slots
// after animator_ik's, members of the class and not global events, the debugging list passed by
// value; only their arguments carry texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Reads the class back from the type library and compares it with expected rows and literals; no
// node is created or polled here. The two events are found by their full signatures, first with
// their engine symbols, then with their vtable slots, then with their argument texts. The last
// test turns to properties and tells the class's own field from those inherited through
// animator_ik and animator. Each test fetches the class for itself, so they share no state but the
// library and the rows.
const MemberRow kScriptIkEvents[] = {
    {"on_do_ik(real32)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine19animation_script_ik8on_do_ikEf", ""},
    // The engine takes the list by value.
    {"on_append_debugging(list)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine19animation_script_ik19on_append_debuggingE4list", ""},
};

// The end of a symbol spells the argument types: Ef is one float for real32, and E4list is a list
// object itself, where a pointer would read EP4list.
TEST(AnimationScriptIk, DeclaresItsEventsWithTheirSymbols) {
    const object_model::ClassPtr ik = declared("animation_script_ik");
    for (const MemberRow& row : kScriptIkEvents) class_facts::expectMember(ik, row);
    EXPECT_EQ(ik->vTableGetter->engineSymbol,
              "__ZN6engine19animation_script_ik33___get_animation_script_ik_vTableEv");
}

// Offsets count bytes, eight to a slot: animator_ik's table ends at 32, so on_do_ik takes 32,
// on_append_debugging takes 40, and the table ends at 48. A slot added to the base, or a swap of
// the two events, shifts these numbers.
TEST(AnimationScriptIk, RaisesItsEventsInTheSlotsAfterAnimatorIks) {
    const object_model::ClassPtr ik = declared("animation_script_ik");
    const std::vector<std::pair<const char*, uint64_t>> slots = {{"on_do_ik(real32)", 32},
                                                                 {"on_append_debugging(list)", 40}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = ik->findMethod(signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_EQ(event->entersScript, 1u) << signature;
        EXPECT_FALSE(event->has(Attribute::Static)) << signature;
        // Holds both when no global event has this signature and when a different method does, as
        // the event is known to be non-null by now.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
        EXPECT_EQ(event->documentation, "") << signature;
    }
    EXPECT_EQ(declared("animator_ik")->vTableTail, 32u);
    EXPECT_EQ(ik->vTableTail, 48u);
}

TEST(AnimationScriptIk, DocumentsOnlyTheEventsArguments) {
    const object_model::ClassPtr ik = declared("animation_script_ik");
    const object_model::MethodPtr doIk = ik->findMethod("on_do_ik(real32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(doIk);
    ASSERT_EQ(doIk->arguments.size(), 1u);
    EXPECT_EQ(doIk->arguments[0].name, "applied_weight");
    EXPECT_EQ(doIk->arguments[0].documentation,
              "The weight to apply your ik with.  Won't get called if the weight is zero");
    const object_model::MethodPtr debugging =
        ik->findMethod("on_append_debugging(list)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(debugging);
    ASSERT_EQ(debugging->arguments.size(), 1u);
    EXPECT_EQ(debugging->arguments[0].name, "list") << "named like its type";
    EXPECT_EQ(debugging->arguments[0].documentation, "Append your debugging information as strings to this list");
}

TEST(AnimationScriptIk, ReachesTheSkeletonItPoses) {
    const object_model::ClassPtr ik = declared("animation_script_ik");
    // 328 is the size of animator_ik: its real32 poll order at 320 ends at 324, and the size is
    // rounded up to a multiple of eight.
    class_facts::expectProperty(ik, {"skeleton", "skeleton", 328, Reach::Field});
    EXPECT_EQ(ik->properties.at("skeleton")->documentation, "Pointer to the skeleton.");
    // findProperty climbs the bases, unlike a lookup in properties: debug_disabled comes from two
    // levels up, poll_order from one.
    EXPECT_EQ(ik->findProperty("debug_disabled")->getOwner(), declared("animator"));
    EXPECT_EQ(ik->findProperty("poll_order")->getOwner(), declared("animator_ik"));
}

}  // namespace
