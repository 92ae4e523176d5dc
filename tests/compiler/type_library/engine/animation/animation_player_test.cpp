// The declared `animation_player`: its autoplay key where animator ends, its three methods with
// their symbols, of which only the fraction is a constant query, and `play` taking exactly one key.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Starting and stopping change the player, so their rows carry no attribute and their symbols
// begin with ZN. The fraction is a query, marked Constant in its row and by ZNK in its symbol.
const MemberRow kPlayerMembers[] = {
    {"play(string)", "void", Visibility::Public, 0, "__ZN6engine16animation_player4playERK6string", ""},
    {"stop()", "void", Visibility::Public, 0, "__ZN6engine16animation_player4stopEv", ""},
    {"get_current_fraction()", "real64", Visibility::Public, Attribute::Constant,
     "__ZNK6engine16animation_player20get_current_fractionEv", ""},
};

// Besides the symbols, this holds the text of play to its exact wording, because it tells script
// authors that a call plays once to the end and does not fall back to autoplay.
TEST(AnimationPlayer, DeclaresItsMethodsWithTheirSymbols) {
    const object_model::ClassPtr player = declared("animation_player");
    for (const MemberRow& row : kPlayerMembers) class_facts::expectMember(player, row);
    EXPECT_EQ(player->vTableGetter->engineSymbol,
              "__ZN6engine16animation_player30___get_animation_player_vTableEv");
    EXPECT_EQ(player->findMethod("play(string)", object_model::ChainMode::OwnOnly)->documentation,
              "Start a new animation playing, using the `blend_in`.  Will not autoplay, will just play to the end and "
              "stop.");
}

// Approaches the rule from both sides: one entry under the bare name, and no match for the
// signatures with no key or with two.
TEST(AnimationPlayer, PlaysExactlyOneKeyAtATime) {
    const object_model::ClassPtr player = declared("animation_player");
    // The map is keyed by the bare name, while findMethod takes a full signature. The count
    // therefore covers every overload the class itself declares, whatever its arguments.
    EXPECT_EQ(player->methodsByName.count("play"), 1u);
    // These searches include the base classes, so an inherited play with another argument list
    // would fail them too.
    EXPECT_FALSE(player->findMethod("play()", object_model::ChainMode::DerivedFirst));
    EXPECT_FALSE(player->findMethod("play(string, string)", object_model::ChainMode::DerivedFirst));
    const object_model::MethodPtr play = player->findMethod("play(string)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->arguments.at(0).name, "key_name");
}

// The offset is checked twice, as the literal 320 and as the size of animator. If animator grew
// and the field moved with it, the second check would still pass and the literal would fail, which
// shows that the base changed and not this class.
TEST(AnimationPlayer, HoldsItsAutoplayKeyWhereAnimatorEnds) {
    const object_model::ClassPtr player = declared("animation_player");
    class_facts::expectProperty(player, {"autoplay_key", "string", 320, Reach::Field});
    EXPECT_EQ(player->properties.at("autoplay_key")->index, declared("animator")->size);
    EXPECT_NE(player->properties.at("autoplay_key")->documentation, "");
}

}  // namespace
