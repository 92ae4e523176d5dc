// The declared `streaming_audio_3d`: its four vectors without a field, read through const getters
// and written through setters that take the vector by copy; the components of the source's
// position by name and none of the listener's; its own initialisation, playback and events beside
// those of `streaming_audio`, records of their own on the same base; no pan, no pitch and no
// constants of its own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Spelled once because it serves as a row's key, as a lookup in this class and as a lookup in
// streaming_audio, whose method has the same signature. Its five types appear in the symbol as
// jbjjj.
constexpr const char kInitStream[] = "init_stream(uint32, bool, uint32, uint32, uint32)";

// Leaves the bases out, so what is found here was declared by streaming_audio_3d itself;
// push_buffer(data), which comes from streaming_audio_common, would give null.
object_model::MethodPtr member(const char* signature) {
    return declared("streaming_audio_3d")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// Lists only what this class adds. The vectors have no field, so the offset is 0; state, volume
// and the format fields are inherited and are checked with the base class.
constexpr PropertyRow kStreamingAudio3dProperties[] = {
    {"listener_position", "vec3", 0, Reach::Accessors},
    {"listener_ahead", "vec3", 0, Reach::Accessors},
    {"listener_up", "vec3", 0, Reach::Accessors},
    {"position", "vec3", 0, Reach::Accessors},
};

TEST(StreamingAudio3d, ReadsAndWritesItsVectorsThroughTheEngine) {
    const object_model::ClassPtr player = declared("streaming_audio_3d");
    for (const PropertyRow& row : kStreamingAudio3dProperties) class_facts::expectProperty(player, row);
    // The property map holds the class's own declarations, whereas findProperty also reaches those
    // of the bases, as it does for volume. The lookup of pan therefore shows that no base supplies
    // it either.
    EXPECT_EQ(player->properties.count("pan"), 0u);
    EXPECT_EQ(player->properties.count("pitch"), 0u);
    EXPECT_FALSE(player->findProperty("pan"));
    EXPECT_TRUE(player->properties.at("listener_position")
                    ->documentation.starts_with("The listener's position in world coordinates.\n\n"));
}

// Covers each kind of member, not each member: listener_ahead appears with its getter only and
// listener_up with its setter only. A vector passed by copy shows as 4vec3 after E, and a getter
// has the K of a const member and v for no parameters.
const MemberRow kStreamingAudio3dMembers[] = {
    {"___listener_position___getter()", "vec3", Visibility::Private, 0,
     "__ZNK6engine18streaming_audio_3d17listener_positionEv", ""},
    {"___listener_position___setter(vec3)", "void", Visibility::Private, 0,
     "__ZN6engine18streaming_audio_3d17listener_positionE4vec3", ""},
    {"___listener_ahead___getter()", "vec3", Visibility::Private, 0,
     "__ZNK6engine18streaming_audio_3d14listener_aheadEv", ""},
    {"___listener_up___setter(vec3)", "void", Visibility::Private, 0,
     "__ZN6engine18streaming_audio_3d11listener_upE4vec3", ""},
    {"___position___getter()", "vec3", Visibility::Private, 0, "__ZNK6engine18streaming_audio_3d8positionEv", ""},
    {"___position___setter(vec3)", "void", Visibility::Private, 0, "__ZN6engine18streaming_audio_3d8positionE4vec3",
     ""},
    {kInitStream, "bool", Visibility::Public, 0, "__ZN6engine18streaming_audio_3d11init_streamEjbjjj", ""},
    {"reset()", "void", Visibility::Public, 0, "__ZN6engine18streaming_audio_3d5resetEv", ""},
    {"on_buffer_consumed()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine18streaming_audio_3d18on_buffer_consumedEv", ""},
    {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine18streaming_audio_3d8on_errorEiRK6string", ""},
};

TEST(StreamingAudio3d, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr player = declared("streaming_audio_3d");
    for (const MemberRow& row : kStreamingAudio3dMembers) class_facts::expectMember(player, row);
    // The class name has 18 characters, so the table getter's name has 3 + 3 + 1 + 18 + 1 + 6 =
    // 32, the number in front of it.
    EXPECT_EQ(player->vTableGetter->engineSymbol,
              "__ZN6engine18streaming_audio_3d32___get_streaming_audio_3d_vTableEv");
    for (const auto& [name, method] : player->methodsByName) {
        // Holds for every method of the class, including the accessors without a row: a const
        // symbol and a getter's name must occur together or not at all.
        EXPECT_EQ(method->engineSymbol.starts_with("__ZNK"), name.ends_with("___getter")) << method->getSignature();
    }
    EXPECT_EQ(member("on_buffer_consumed()")->documentation,
              "As a courtesy, indicates a buffer has been consumed. Consider pushing new buffers you have here.");
}

TEST(StreamingAudio3d, NamesTheComponentsOfTheSourcesPositionOnly) {
    using Target = std::pair<std::string, std::string>;
    // Each component name leads to a property and one of its fields, y for instance to position.y.
    // The comparison is of complete maps, so an alias for a listener vector would fail it.
    const std::map<std::string, Target> aliases = {
        {"x", {"position", "x"}}, {"y", {"position", "y"}}, {"z", {"position", "z"}}};
    EXPECT_EQ(declared("streaming_audio_3d")->aliases(), aliases);
}

// Neither player derives from the other, so the methods they have in common are declared twice.
// For each signature the two records must be different objects that agree in return type and slot,
// while the symbols differ because the class name is part of them.
TEST(StreamingAudio3d, KeepsItsOwnRecordsBesideThoseOfStreamingAudio) {
    const object_model::ClassPtr player = declared("streaming_audio_3d");
    const object_model::ClassPtr flat = declared("streaming_audio");
    for (const char* signature : {kInitStream, "play()", "stop()", "reset()", "on_ready()", "on_buffer_consumed()",
                                  "on_out_of_buffers()", "on_error(int32, string)"}) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr own = member(signature);
        const object_model::MethodPtr other = flat->findMethod(signature, object_model::ChainMode::OwnOnly);
        // Both lookups give null for a missing signature, and the lines after these read through
        // the pointers.
        ASSERT_TRUE(own);
        ASSERT_TRUE(other);
        EXPECT_NE(own, other);
        // The owner shows that the record was made for this class and was not taken over from
        // streaming_audio.
        EXPECT_EQ(own->getOwner(), player);
        EXPECT_EQ(own->getReturnType(), other->getReturnType());
        // Both classes start their events at the end of the same base table, so an event such as
        // on_ready() has the same slot in each. Reordering the events in one class alone breaks
        // this.
        EXPECT_EQ(own->vTableOffset, other->vTableOffset);
        EXPECT_NE(own->engineSymbol, other->engineSymbol);
    }
    // The 3D initialisation documents the channels, and makes an exception of the volume only.
    const object_model::MethodPtr init = member(kInitStream);
    // Gathers the names of the documented parameters in declaration order; two of the five have no
    // text and must stay out of the list.
    std::vector<std::string> documented;
    for (const object_model::Argument& argument : init->arguments) {
        if (!argument.documentation.empty()) documented.push_back(argument.name);
    }
    EXPECT_EQ(documented, (std::vector<std::string>{"bits", "signed_int", "channels"}));
    EXPECT_EQ(init->arguments.at(3).documentation, "Valid is 1 (mono) or 2 (stereo) only.");
    EXPECT_NE(init->documentation, flat->findMethod(kInitStream, object_model::ChainMode::OwnOnly)->documentation);
    EXPECT_NE(init->documentation.find("(volume excepted)"), std::string::npos);
}

TEST(StreamingAudio3d, RaisesItsEventsInTheSlotsAfterItsBasesAndHasNoConstants) {
    const object_model::ClassPtr player = declared("streaming_audio_3d");
    // Events take 8 bytes each: on_ready at 32, on_error at 56, with room at 40 and 48 for the two
    // between them, and the table ends at 56 + 8 = 64.
    EXPECT_EQ(member("on_ready()")->vTableOffset, 32u);
    EXPECT_EQ(member("on_error(int32, string)")->vTableOffset, 56u);
    EXPECT_EQ(player->vTableTail, 64u);
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), player) << signature;
    }
    // The class's own map is empty, yet a state constant is still found by name, because the
    // lookup goes on to the base. What it returns must be the base's record, not a copy.
    EXPECT_TRUE(player->constants.empty());
    EXPECT_EQ(player->findConstant("state_playing"),
              declared("streaming_audio_common")->constants.at("state_playing"));
}

}  // namespace
