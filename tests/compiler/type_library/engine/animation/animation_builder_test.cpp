// The declared `animation_builder`: no properties, eighteen channel methods that are all const
// members of the engine's builder (the writing ones too), the frames list of a read passed by
// pointer for the engine to fill, and the one event in the slot after stobj's.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Expected of every row below but the event, whose symbol is also the one without the K that marks
// a const member.
constexpr auto kConstant = Attribute::Constant;
constexpr auto kPublic = Visibility::Public;

// The script signature alone does not settle how a list travels. get_translations and
// sample_translations both read (string, list), but the first symbol ends in P4list, a pointer the
// engine can write through, and the second in RK4list, a const reference. A wrong choice would
// name a different engine function, so each symbol is spelled out.
const MemberRow kBuilderMembers[] = {
    {"get_schema_filename()", "string", kPublic, kConstant,
     "__ZNK6engine17animation_builder19get_schema_filenameEv", ""},
    {"get_skeleton_filename()", "string", kPublic, kConstant,
     "__ZNK6engine17animation_builder21get_skeleton_filenameEv", ""},
    // The frames the engine fills go by pointer.
    {"get_translations(string, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder16get_translationsERK6stringP4list", ""},
    {"get_rotations(string, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder13get_rotationsERK6stringP4list", ""},
    {"get_scales(string, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder10get_scalesERK6stringP4list", ""},
    {"get_duration_frames()", "real32", kPublic, kConstant,
     "__ZNK6engine17animation_builder19get_duration_framesEv", ""},
    {"get_fps()", "real32", kPublic, kConstant, "__ZNK6engine17animation_builder7get_fpsEv", ""},
    {"sample_translations(string, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder19sample_translationsERK6stringRK4list", ""},
    {"sample_rotations(string, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder16sample_rotationsERK6stringRK4list", ""},
    {"sample_scales(string, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder13sample_scalesERK6stringRK4list", ""},
    // The writers are const members too.
    {"set_translations(string, list, list)", "bool", kPublic, kConstant,
     "__ZNK6engine17animation_builder16set_translationsERK6stringRK4listRK4list", ""},
    {"set_rotations(string, list, list)", "bool", kPublic, kConstant,
     "__ZNK6engine17animation_builder13set_rotationsERK6stringRK4listRK4list", ""},
    {"set_scales(string, list, list)", "bool", kPublic, kConstant,
     "__ZNK6engine17animation_builder10set_scalesERK6stringRK4listRK4list", ""},
    {"animates_translation(string)", "bool", kPublic, kConstant,
     "__ZNK6engine17animation_builder20animates_translationERK6string", ""},
    {"animates_rotation(string)", "bool", kPublic, kConstant,
     "__ZNK6engine17animation_builder17animates_rotationERK6string", ""},
    {"animates_scale(string)", "bool", kPublic, kConstant,
     "__ZNK6engine17animation_builder14animates_scaleERK6string", ""},
    {"get_full_frames()", "list", kPublic, kConstant, "__ZNK6engine17animation_builder15get_full_framesEv", ""},
    {"merge_frames(list, list)", "list", kPublic, kConstant,
     "__ZNK6engine17animation_builder12merge_framesERK4listRK4list", ""},
    {"on_caching_animation(string)", "void", kPublic, Attribute::EventDeclaration,
     "__ZN6engine17animation_builder20on_caching_animationERK6string", ""},
};

// Checks the whole table against the declaration, then that the class adds no properties, so
// everything it offers goes through methods.
TEST(AnimationBuilder, DeclaresItsMethodsAndEventWithTheirSymbols) {
    const object_model::ClassPtr builder = declared("animation_builder");
    for (const MemberRow& row : kBuilderMembers) class_facts::expectMember(builder, row);
    EXPECT_EQ(builder->vTableGetter->engineSymbol,
              "__ZN6engine17animation_builder31___get_animation_builder_vTableEv");
    EXPECT_TRUE(builder->properties.empty());
}

// Both lists of a writer have the same type, so swapping them would leave the signature and the
// symbol unchanged. Only the argument names can show the order, which is why they are checked here
// and not left to the member table.
TEST(AnimationBuilder, PutsTheValuesBeforeTheFramesOfEachWriter) {
    const object_model::ClassPtr builder = declared("animation_builder");
    for (const char* writer : {"set_translations(string, list, list)", "set_rotations(string, list, list)",
                               "set_scales(string, list, list)"}) {
        const object_model::MethodPtr method = builder->findMethod(writer, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(method) << writer;
        // Must come before the indexing below, since arguments[2] is out of bounds for a shorter
        // list. A failed ASSERT leaves the whole test, so later writers are not looked at.
        ASSERT_EQ(method->arguments.size(), 3u) << writer;
        EXPECT_EQ(method->arguments[0].name, "bone_name") << writer;
        EXPECT_EQ(method->arguments[2].name, "frames") << writer;
    }
    // DerivedFirst takes in the base classes as well, so these two show that no inherited overload
    // answers either: a read needs its frames argument, and that argument has to be a list.
    EXPECT_FALSE(builder->findMethod("get_translations(string)", object_model::ChainMode::DerivedFirst));
    EXPECT_FALSE(builder->findMethod("get_translations(string, string)", object_model::ChainMode::DerivedFirst));
}

// Ties the event to its place in the virtual table and checks that its argument is the one
// documented argument in the class.
TEST(AnimationBuilder, RaisesItsEventInTheSlotAfterStobjsAndDocumentsOnlyItsFilename) {
    const object_model::ClassPtr builder = declared("animation_builder");
    const object_model::MethodPtr event =
        builder->findMethod("on_caching_animation(string)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    // The two tails fix the layout without a literal offset: the event begins where stobj's table
    // ends, and the builder's table ends 8 bytes later, so the class adds exactly one slot. With a
    // stobj tail of 400, the event would sit at 400 and the builder's tail at 408.
    EXPECT_EQ(event->vTableOffset, declared("stobj")->vTableTail);
    EXPECT_EQ(event->vTableOffset + 8, builder->vTableTail);
    EXPECT_EQ(event->entersScript, 1u);
    // A global event with the same signature must not be the same method object as the member
    // found above.
    EXPECT_NE(library().findGlobalEvent("on_caching_animation(string)"), event);
    EXPECT_EQ(event->documentation, "Override this event to procedurally manipulate the animation before its cached.");
    for (const auto& [name, method] : builder->methodsByName) {
        for (const object_model::Argument& argument : method->arguments) {
            // The equality checks both directions at once: an argument of any other method must
            // have no text, and an argument of the event must have some.
            EXPECT_EQ(argument.documentation.empty(), method != event) << name << " " << argument.name;
        }
    }
    EXPECT_EQ(event->arguments.at(0).documentation, "The filename of the animation");
}

}  // namespace
