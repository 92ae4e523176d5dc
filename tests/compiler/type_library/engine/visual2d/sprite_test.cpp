// The declared `sprite`: the file name assigned through the engine and read from its field, the
// looping switch and the state only the engine writes, the four removed names, the two overloads
// of set_animation, the queries that are const members and the one that is not, the five events
// in the slots after visobj's, and the state and error constants whose values overlap.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Looks the class up by its declared name on each call, so a test never depends on state another
// test left behind.
object_model::ClassPtr sprite() { return declared("sprite"); }

// Finds a method by its full signature, with the parameter types separated by a comma and a space.
// OwnOnly limits the search to what sprite declares itself, so a method of a superclass cannot
// satisfy a test. The result can be empty, which is why tests that use it repeatedly assert it
// first.
object_model::MethodPtr member(const char* signature) {
    return sprite()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(Sprite, ReadsItsFieldsInPlaceAndAssignsTheFileThroughTheEngine) {
    // The numbers are byte offsets in the engine object. The string at 736 takes 16 bytes, so
    // debug_bones follows at 752 and looping at 753; tempo then skips to 756 to be aligned on four
    // bytes. A changed field shifts every row after it.
    const class_facts::PropertyRow rows[] = {
        {"filename", "string", 736, Reach::SetField}, {"debug_bones", "bool", 752, Reach::Field},
        {"looping", "bool", 753, Reach::ReadOnlyField}, {"tempo", "real32", 756, Reach::Field},
        {"state", "int32", 760, Reach::ReadOnlyField},
    };
    for (const class_facts::PropertyRow& row : rows) class_facts::expectProperty(sprite(), row);
    // Only the file name has a text; the state is signed while its constants are not.
    for (const char* name : {"debug_bones", "looping", "tempo", "state"}) {
        // at() throws for an unknown name, so a missing property ends the test here instead of
        // passing as undocumented.
        EXPECT_EQ(sprite()->properties.at(name)->documentation, "") << name;
    }
    EXPECT_NE(sprite()->properties.at("filename")->documentation, "");
    EXPECT_EQ(sprite()->constants.at("state_playing")->getType(), library().findType("uint32"));
}

// A removed name stays in the properties so that it can still be found together with the text of
// its removal, but nothing may stand behind it: no value type, no offset and no accessor.
TEST(Sprite, KeepsItsRemovedNamesAsVoidProperties) {
    const std::map<std::string, std::string> expected = {
        {"start_time", "in 3.3"}, {"loop_count", "in 3.3"}, {"flip_x", "in 4.18"}, {"flip_y", "in 4.18"}};
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : sprite()->properties) {
        // A non-empty removal text is what marks a property as removed. Live properties are
        // skipped here and have their own test.
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        // Zero stands for no field at all; the live fields of this class start at 736.
        EXPECT_EQ(property->index, 0u) << name;
        // The property counts as reached through accessors while both signatures below are empty,
        // so there is neither a field to read nor a method to call.
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->setterSignature, "") << name;
        EXPECT_EQ(property->getterSignature, "") << name;
        EXPECT_EQ(property->documentation, "") << name;
    }
    // Comparing whole maps catches both directions: a name that lost its removal text and a
    // further name that gained one.
    EXPECT_EQ(removed, class_facts::plain(expected));
}

const MemberRow kMembers[] = {
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine6sprite8filenameE6string", ""},
    {"play()", "bool", Visibility::Public, 0, "__ZN6engine6sprite4playEv", ""},
    {"enum_skins()", "list", Visibility::Public, Attribute::Constant, "__ZNK6engine6sprite10enum_skinsEv", ""},
    {"enum_attachments_for_slot(string)", "list", Visibility::Public, Attribute::Constant,
     "__ZNK6engine6sprite25enum_attachments_for_slotERK6string", ""},
    {"skin()", "string", Visibility::Public, Attribute::Constant, "__ZNK6engine6sprite4skinEv", ""},
    {"set_animation(string)", "bool", Visibility::Public, 0, "__ZN6engine6sprite13set_animationERK6string", ""},
    {"set_animation(string, bool)", "bool", Visibility::Public, 0, "__ZN6engine6sprite13set_animationERK6stringb",
     ""},
    {"add_animation(string, bool, real64)", "bool", Visibility::Public, 0,
     "__ZN6engine6sprite13add_animationERK6stringbd", ""},
    {"set_mix(string, string, int32)", "bool", Visibility::Public, 0,
     "__ZN6engine6sprite7set_mixERK6stringRK6stringi", ""},
    {"set_attachment_for_slot(string, string)", "bool", Visibility::Public, 0,
     "__ZN6engine6sprite23set_attachment_for_slotERK6stringRK6string", ""},
    // The one query the engine does not declare const.
    {"bone_position(string)", "vec2", Visibility::Public, 0, "__ZN6engine6sprite13bone_positionERK6string", ""},
    {"animation_length()", "uint32", Visibility::Public, Attribute::Constant,
     "__ZNK6engine6sprite16animation_lengthEv", ""},
    {"set_animation_time(uint32)", "void", Visibility::Public, 0, "__ZN6engine6sprite18set_animation_timeEj", ""},
    {"on_animation_event(int32, real32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine6sprite18on_animation_eventEifRK6string", ""},
    {"on_error(uint32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine6sprite8on_errorEjRK6string", ""},
};

// Each row ties a script signature to the engine symbol it must link to. In the symbol, NK marks a
// const member and so goes with Attribute::Constant, RK6string is a string by const reference and
// a plain 6string one by value. The return type is not part of such a symbol, so a wrong one would
// show only in its own column. The three events without parameters have no row and are checked
// with the event slots.
TEST(Sprite, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(sprite(), row);
    EXPECT_EQ(sprite()->vTableGetter->engineSymbol, "__ZN6engine6sprite20___get_sprite_vTableEv");
    // The file name's setter is the class's only accessor.
    std::vector<std::string> accessors;
    // The key is the bare method name without its parameter list, so testing the suffix is enough
    // to recognise an accessor.
    for (const auto& [name, method] : sprite()->methodsByName) {
        if (name.ends_with("___getter") || name.ends_with("___setter")) accessors.push_back(name);
    }
    // This agrees with the property table, where filename alone is assigned through the engine. A
    // setter added for another field fails here until that field's row changes too.
    EXPECT_EQ(accessors, std::vector<std::string>{"___filename___setter"});
}

TEST(Sprite, FindsBothOverloadsOfSetAnimationByName) {
    // The bare name is shared by both overloads, so the lookup yields a range instead of one
    // method.
    const auto [begin, end] = sprite()->methodsByName.equal_range("set_animation");
    std::vector<std::string> signatures;
    std::vector<std::string> symbols;
    for (auto it = begin; it != end; ++it) {
        signatures.push_back(it->second->getSignature());
        symbols.push_back(it->second->engineSymbol);
    }
    // The comparison depends on order: the overload taking only a string must come first in the
    // range.
    EXPECT_EQ(signatures, (std::vector<std::string>{"set_animation(string)", "set_animation(string, bool)"}));
    // The check above does not stop the test, so the size is asserted before the two symbols are
    // indexed.
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_NE(symbols[0], symbols[1]);
    // With the full signature each overload is found on its own, as a separate method object.
    EXPECT_NE(member("set_animation(string)"), member("set_animation(string, bool)"));
}

TEST(Sprite, DocumentsTheTimesInMilliseconds) {
    // Arguments are counted from zero: index 2 is the int32 duration, while 0 is the first of the
    // two animation names.
    EXPECT_EQ(member("set_mix(string, string, int32)")->arguments.at(2).documentation, "ms");
    EXPECT_EQ(member("set_mix(string, string, int32)")->arguments.at(0).documentation, "");
    EXPECT_EQ(member("set_animation_time(uint32)")->arguments.at(0).documentation, "in ms");
    const object_model::MethodPtr error = member("on_error(uint32, string)");
    // The method is dereferenced several times below, so an empty result has to end the test here.
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->arguments.at(0).documentation.starts_with("One of the sprite error constants:"));
    for (const char* code : {"error_unknown_format", "error_no_skeleton", "error_no_animation",
                             "error_no_sprite_atlas", "error_image_failed", "error_unknown_error"}) {
        // Each code must appear as a link, for example
        // error_no_skeleton<sprite::error_no_skeleton>, so a bare mention of the name does not
        // count. The expression starts with a std::string because two character pointers cannot be
        // added.
        EXPECT_NE(error->arguments.at(0).documentation.find(std::string(":k:const:`") + code + "<sprite::" + code +
                                                            ">`"),
                  std::string::npos)
            << code;
    }
    EXPECT_EQ(error->arguments.at(1).documentation, "");
}

TEST(Sprite, RaisesItsEventsInTheSlotsAfterVisobjsAndNotGlobally) {
    // Slots are eight bytes apart, from 224 to 256. The map is walked in the order of the
    // signatures, not of the slots, so each entry carries its own offset.
    const std::map<std::string, uint64_t> slots = {
        {"on_animation_started()", 224},      {"on_animation_completed()", 232},
        {"on_animation_cycle_completed()", 240}, {"on_animation_event(int32, real32, string)", 248},
        {"on_error(uint32, string)", 256}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature.c_str());
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_EQ(event->entersScript, 1u) << signature;
        EXPECT_EQ(event->getReturnType(), library().findType("void")) << signature;
        EXPECT_EQ(event->documentation, "") << signature;
        // The event is known to be non-empty here, so this holds if the global lookup finds
        // nothing as well as if it finds another class's event of the same signature.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    // The first event takes the slot where visobj's table ends, and the last one at 256 plus eight
    // bytes gives sprite's own end, 264. A virtual method added to visobj moves all of these
    // numbers.
    EXPECT_EQ(declared("visobj")->vTableTail, 224u);
    EXPECT_EQ(sprite()->vTableTail, 264u);
}

// States count from 0 and errors from 1, so a number alone does not tell which kind it is: 3 is
// both state_playing and error_no_animation.
TEST(Sprite, ItsStatesAndErrorCodesOverlap) {
    const std::map<std::string, uint32_t> expected = {
        {"state_not_loaded", 0},      {"state_no_animation_set", 1}, {"state_ready", 2},
        {"state_playing", 3},         {"state_stopped", 4},          {"error_unknown_format", 1},
        {"error_no_skeleton", 2},     {"error_no_animation", 3},     {"error_no_sprite_atlas", 4},
        {"error_image_failed", 5},    {"error_unknown_error", 6},    {"error_unsupported_version", 7}};
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : sprite()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        // The declared type and the type of the stored value are separate facts, so both are
        // checked before the value is read as uint32.
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_NE(constant->documentation, "") << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    // The whole map is compared, so an added, dropped or renumbered constant fails as well.
    EXPECT_EQ(constants, expected);
    EXPECT_EQ(sprite()->constants.at("state_no_animation_set")->value.toUInt32(),
              sprite()->constants.at("error_unknown_format")->value.toUInt32());
}

TEST(Sprite, DocumentsItsStates) {
    // The text is compared exactly, including the line breaks and the double space after a
    // sentence.
    EXPECT_EQ(sprite()->constants.at("state_no_animation_set")->documentation,
              "The filename has been set and loaded correctly.  You must set an animation via\n"
              ":k:meth:`set_animation<sprite.set_animation>` before you can begin playback.\n"
              "In this state nothing will be rendered.");
    EXPECT_EQ(sprite()->constants.at("error_unsupported_version")->documentation,
              "Spine animation was not exported as version 3.8 which is the only supported version.");
}

}  // namespace
