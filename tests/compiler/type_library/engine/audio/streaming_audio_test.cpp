// The declared `streaming_audio`: its pan and pitch fields right after its base's object, written
// through setters named after them; the stream's initialisation with five parameters, of which
// only the first two are documented; the four events in the slots after the base's, none a global
// event; no constants of its own; and members that its base does not hold.
#include <gtest/gtest.h>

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
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Each test fetches the declared class afresh and compares it with literal expectations, going
// through the shared class_facts helpers for whole records and reading single fields directly for
// the rest. Fetching through declared renders the library's documentation first, so the texts
// compared here do not depend on which tests ran earlier. Methods are looked up by full signature,
// parameter types included, so changing a parameter type in the declaration means changing the
// strings here too.
constexpr const char kInitStream[] = "init_stream(uint32, bool, uint32, uint32, uint32)";

// OwnOnly limits the lookup to streaming_audio's own methods, so a method inherited from a base
// does not count. The result is null when the class has no method of that signature.
object_model::MethodPtr member(const char* signature) {
    return declared("streaming_audio")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// Offsets are in bytes: the base ends at 320, pan takes 320 to 323 and pitch 324 to 327, which
// gives the size of 328 expected in the class facts. SetField also means that neither property is
// read-only or has a getter.
TEST(StreamingAudio, PlacesPanAndPitchRightAfterItsBase) {
    const object_model::ClassPtr player = declared("streaming_audio");
    class_facts::expectProperty(player, {"pan", "real32", 320, Reach::SetField});
    class_facts::expectProperty(player, {"pitch", "real32", 324, Reach::SetField});
    // Ties the literal 320 to the base's real size, so a field added to the base shows up here as
    // well.
    EXPECT_EQ(player->properties.at("pan")->index, player->getSuperclass()->size);
    EXPECT_EQ(player->properties.at("pan")->documentation, "Default is 0.");
    EXPECT_EQ(player->properties.at("pitch")->documentation, "Default is 1.0.");
}

// Symbols follow the Itanium mangling, where a number gives the length of the name after it: 15
// for streaming_audio, 3 for pan. In init_stream, Ejbjjj spells uint32, bool and three more
// uint32. These ten rows and the three generated members make up the 13 methods in the class
// facts.
const MemberRow kStreamingAudioMembers[] = {
    // The setters name the property.
    {"___pan___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine15streaming_audio3panEf", ""},
    {"___pitch___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine15streaming_audio5pitchEf", ""},
    {kInitStream, "bool", Visibility::Public, 0, "__ZN6engine15streaming_audio11init_streamEjbjjj", ""},
    {"play()", "bool", Visibility::Public, 0, "__ZN6engine15streaming_audio4playEv", ""},
    {"stop()", "bool", Visibility::Public, 0, "__ZN6engine15streaming_audio4stopEv", ""},
    {"reset()", "void", Visibility::Public, 0, "__ZN6engine15streaming_audio5resetEv", ""},
    {"on_ready()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine15streaming_audio8on_readyEv",
     ""},
    {"on_buffer_consumed()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine15streaming_audio18on_buffer_consumedEv", ""},
    {"on_out_of_buffers()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine15streaming_audio17on_out_of_buffersEv", ""},
    {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine15streaming_audio8on_errorEiRK6string", ""},
};

TEST(StreamingAudio, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr player = declared("streaming_audio");
    // A missing method ends only its own expectMember call, so the remaining rows are still
    // checked.
    for (const MemberRow& row : kStreamingAudioMembers) class_facts::expectMember(player, row);
    EXPECT_EQ(player->vTableGetter->engineSymbol, "__ZN6engine15streaming_audio29___get_streaming_audio_vTableEv");
    EXPECT_EQ(member("play()")->documentation,
              "Commence playing enqueued buffers. State is playing but actual playback will commence async.");
    EXPECT_EQ(member("on_ready()")->documentation,
              "Indicates the streaming_audio is initialised and ready. streaming_audio is now in the stopped state.");
}

TEST(StreamingAudio, InitialisesTheStreamWithFiveParametersTwoOfThemDocumented) {
    const object_model::MethodPtr init = member(kInitStream);
    // Stops the test before a null method is dereferenced.
    ASSERT_TRUE(init);
    std::vector<std::pair<std::string, bool>> parameters;
    for (const object_model::Argument& argument : init->arguments) {
        parameters.emplace_back(argument.name, !argument.documentation.empty());
    }
    // Comparing whole vectors fixes the number, order and names of the parameters, but only
    // whether each has a text, not its wording.
    EXPECT_EQ(parameters, (std::vector<std::pair<std::string, bool>>{{"bits", true},
                                                                     {"signed_int", true},
                                                                     {"sample_rate", false},
                                                                     {"channels", false},
                                                                     {"buffer_size_ms", false}}));
    // The key is the bare name, so a second overload would raise the count to 2.
    EXPECT_EQ(declared("streaming_audio")->methodsByName.count("init_stream"), 1u);
}

TEST(StreamingAudio, RaisesItsEventsInTheSlotsAfterItsBasesAndNotGlobally) {
    // Slots are 8 bytes wide and the base's table ends at 32, so four events end at 32 + 4 * 8 =
    // 64.
    class_facts::expectMemberEvents(declared("streaming_audio"),
                                    {{"on_ready()", 32},
                                     {"on_buffer_consumed()", 40},
                                     {"on_out_of_buffers()", 48},
                                     {"on_error(int32, string)", 56}},
                                    64);
    for (const char* signature : {"on_ready()", "on_buffer_consumed()", "on_out_of_buffers()"}) {
        EXPECT_TRUE(member(signature)->arguments.empty()) << signature;
    }
    EXPECT_FALSE(member("on_error(int32, string)")->arguments.empty());
}

TEST(StreamingAudio, HasNoConstantsAndAddsWhatItsBaseLacks) {
    const object_model::ClassPtr player = declared("streaming_audio");
    const object_model::ClassPtr common = declared("streaming_audio_common");
    EXPECT_TRUE(player->constants.empty());
    // The class's own table is empty, yet lookup by name still reaches the constant held by the
    // base.
    EXPECT_EQ(player->findConstant("int_16_bits"), common->constants.at("int_16_bits"));
    for (const char* signature : {kInitStream, "play()", "stop()", "reset()", "on_ready()", "on_error(int32, string)"}) {
        EXPECT_FALSE(common->findMethod(signature, object_model::ChainMode::OwnOnly)) << signature;
    }
    EXPECT_EQ(common->properties.count("pan"), 0u);
}

}  // namespace
