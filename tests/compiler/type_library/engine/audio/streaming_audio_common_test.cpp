// The declared `streaming_audio_common`: sealed, without generated constructors or events, its
// table of slots ending where the streaming players' begin; every property a field, only the
// volume written, through its setter; the buffer queue with its symbols, found through both
// players; and the format, state and failure-code constants with their gaps.
#include <gtest/gtest.h>

#include <set>
#include <string>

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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Eight fields at steps of 4 bytes, from 272 to 300. The bool at 288 also takes a full step, since
// the uint32 after it has to start at a multiple of 4. Only volume has a setter.
constexpr PropertyRow kStreamingAudioCommonProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"last_error", "int32", 276, Reach::ReadOnlyField},
    {"volume", "real32", 280, Reach::SetField},
    {"bits", "uint32", 284, Reach::ReadOnlyField},
    {"signed_int", "bool", 288, Reach::ReadOnlyField},
    {"sample_rate", "uint32", 292, Reach::ReadOnlyField},
    {"channels", "uint32", 296, Reach::ReadOnlyField},
    {"buffer_size_ms", "uint32", 300, Reach::ReadOnlyField},
};

TEST(StreamingAudioCommon, WritesOnlyItsVolumeThroughItsSetter) {
    const object_model::ClassPtr common = declared("streaming_audio_common");
    for (const PropertyRow& row : kStreamingAudioCommonProperties) class_facts::expectProperty(common, row);
    // These texts are matched in full, character by character, so any edit to the declared wording
    // has to be made here as well.
    EXPECT_EQ(common->properties.at("last_error")->documentation,
              "The last error reported. Reset to error_none by any successful operation.");
    EXPECT_EQ(common->properties.at("signed_int")->documentation, "False indiates bits refers to unsigned values.");
    EXPECT_EQ(common->properties.at("state")->documentation, "");
}

// push_buffer takes its data by constant reference, RK4data in the symbol, and returns an int32,
// while clear_buffers returns nothing. The volume setter is the only accessor listed, as the other
// properties are only read and from their fields.
const MemberRow kStreamingAudioCommonMembers[] = {
    {"___volume___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine22streaming_audio_common6volumeEf",
     ""},
    {"push_buffer(data)", "int32", Visibility::Public, 0,
     "__ZN6engine22streaming_audio_common11push_bufferERK4data", ""},
    {"clear_buffers()", "void", Visibility::Public, 0, "__ZN6engine22streaming_audio_common13clear_buffersEv", ""},
};

TEST(StreamingAudioCommon, DeclaresItsBufferQueueAndNoEvent) {
    const object_model::ClassPtr common = declared("streaming_audio_common");
    for (const MemberRow& row : kStreamingAudioCommonMembers) class_facts::expectMember(common, row);
    EXPECT_EQ(common->vTableGetter->engineSymbol,
              "__ZN6engine22streaming_audio_common36___get_streaming_audio_common_vTableEv");
    // Goes through all methods, so an event or an abstract method added to the base fails here
    // even without a row.
    for (const auto& [name, method] : common->methodsByName) {
        EXPECT_FALSE(method->has(Attribute::EventDeclaration)) << name;
        EXPECT_FALSE(method->has(Attribute::Abstract)) << name;
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation, "") << name;
        }
    }
    // With no event of its own the class adds no slot, and its table ends where stobj's does. Both
    // players build on this: an event added here would push all their slots back by 8 bytes.
    EXPECT_EQ(common->vTableTail, declared("stobj")->vTableTail);
}

TEST(StreamingAudioCommon, IsSealedAndTheBaseOfBothStreamingPlayers) {
    const object_model::ClassPtr common = declared("streaming_audio_common");
    EXPECT_TRUE(common->sealed);
    EXPECT_EQ(common->documentation, "Base class for streaming audio objects.");
    // Runs the same checks for both players; the trace adds the player's name to a failure, which
    // would otherwise read alike for the two.
    for (const char* player : {"streaming_audio", "streaming_audio_3d"}) {
        SCOPED_TRACE(player);
        const object_model::ClassPtr derived = declared(player);
        EXPECT_EQ(derived->getSuperclass(), common);
        EXPECT_FALSE(derived->sealed);
        // The players' first event slot is the end of the base's table.
        EXPECT_EQ(derived->findMethod("on_ready()", object_model::ChainMode::OwnOnly)->vTableOffset,
                  common->vTableTail);
        // The queue is found through the player and is the base's record.
        for (const char* signature : {"push_buffer(data)", "clear_buffers()"}) {
            // The same signature is looked up in two ways: among the player's own members it must
            // be missing, and with DerivedFirst the search goes up to the base and returns the
            // base's own record. A redeclaration in a player would fail the first check.
            EXPECT_FALSE(derived->findMethod(signature, object_model::ChainMode::OwnOnly)) << signature;
            EXPECT_EQ(derived->findMethod(signature, object_model::ChainMode::DerivedFirst),
                      common->findMethod(signature, object_model::ChainMode::OwnOnly))
                << signature;
        }
        // Properties and constants are inherited in the same way: the pointers are equal, so the
        // player refers to the base's record.
        EXPECT_EQ(derived->findProperty("volume"), common->properties.at("volume"));
        EXPECT_EQ(derived->findConstant("int_16_bits"), common->constants.at("int_16_bits"));
    }
}

TEST(StreamingAudioCommon, NumbersItsFormatsByWidthAndItsFailureCodesWithGaps) {
    const object_model::ClassPtr common = declared("streaming_audio_common");
    EXPECT_EQ(common->constants.at("int_16_bits")->value.toUInt32(), 16u);
    EXPECT_EQ(common->constants.at("float_32_bits")->value.toUInt32(), 32u);
    EXPECT_EQ(common->constants.at("int_16_bits")->documentation,
              "Indicates that the buffers you are providing are signed/unsigned 16 bit integer PCM.");
    // Collects distinct failure codes only; a code given to two names would be counted once and
    // lower the size checked below.
    std::set<int32_t> codes;
    for (const auto& [name, constant] : common->constants) {
        // The prefix separates signed failure codes from the rest, states and formats alike, which
        // must be unsigned.
        const bool code = name.starts_with("error_");
        EXPECT_EQ(constant->value.type(), code ? core::Var::Int32 : core::Var::UInt32) << name;
        if (code) codes.insert(constant->value.toInt32());
        // Only the format constants, whose names end in _bits, may have a text.
        if (!name.ends_with("_bits")) {
            EXPECT_EQ(constant->documentation, "") << name;
        }
    }
    // From -19 to 0 there are 20 integers. Four are named as missing and 16 distinct codes are
    // required, so with both ends fixed every remaining number is in use.
    EXPECT_EQ(codes.size(), 16u);
    for (const int32_t missing : {-2, -3, -9, -10}) EXPECT_EQ(codes.count(missing), 0u) << missing;
    EXPECT_EQ(*codes.begin(), -19);
    EXPECT_EQ(*codes.rbegin(), 0);
    EXPECT_EQ(common->constants.at("state_stopped")->value.toUInt32(), 2u);
}

}  // namespace
