// The declared `audio_recorder`: five 4-byte fields read and written in place (the state only
// read) and no accessor at all; the two `start` methods told apart by their parameter; the former
// permission method kept as a removed member with its note; the two events in the slots after
// stobj's; and the state and encoder constants that share their values.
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
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Looks only at what audio_recorder declares itself. The parameter types are part of the key,
// which is what lets "start(string)" and "start(uint32)" name different methods. A removed member
// is still found this way.
object_model::MethodPtr member(const char* signature) {
    return declared("audio_recorder")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// All five types are 4 bytes wide, so the fields follow each other without a gap: 272, 276, 280,
// 284, 288. A field inserted or widened moves every offset after it.
constexpr PropertyRow kAudioRecorderProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"channels", "uint32", 276, Reach::Field},
    {"samples_per_second", "uint32", 280, Reach::Field},
    {"bits_per_sample", "uint32", 284, Reach::Field},
    {"buffer_length", "real32", 288, Reach::Field},
};

TEST(AudioRecorder, HoldsEveryPropertyInAFieldWithoutAccessors) {
    const object_model::ClassPtr recorder = declared("audio_recorder");
    for (const PropertyRow& row : kAudioRecorderProperties) class_facts::expectProperty(recorder, row);
    // The rows above cover the known properties; this pass over all methods makes sure that no
    // accessor is declared under any other name either. The key is the bare method name, so the
    // suffix is its end.
    for (const auto& [name, method] : recorder->methodsByName) {
        EXPECT_FALSE(name.ends_with("___getter") || name.ends_with("___setter")) << name;
    }
    EXPECT_TRUE(recorder->properties.at("bits_per_sample")
                    ->documentation.starts_with("The bits used per sample.  Typical values are 8 or 16.\n\n"));
    EXPECT_EQ(recorder->properties.at("state")->documentation, "Placeholder, not yet implemented.");
}

// The note is compared as declared, with its markup and without a leading capital, and the two
// literals join into one string. It belongs to the removed member's row only.
constexpr const char kPermissionNote[] =
    "in 5.15, use :k:meth:`permissions.check_audio_permission()<permissions.check_audio_permission>` and handle "
    "granted/denied events.";

// The two start rows differ in the tail of their symbols: ERK6string for a string by constant
// reference, Ej for a uint32. The removed member has an empty symbol and a note in the last
// column, the reverse of the other rows.
const MemberRow kAudioRecorderMembers[] = {
    {"start(string)", "bool", Visibility::Public, 0, "__ZN6engine14audio_recorder5startERK6string", ""},
    {"start(uint32)", "bool", Visibility::Public, 0, "__ZN6engine14audio_recorder5startEj", ""},
    {"stop()", "bool", Visibility::Public, 0, "__ZN6engine14audio_recorder4stopEv", ""},
    {"check_record_audio_permission()", "void", Visibility::Public, Attribute::Removed, "", kPermissionNote},
    {"on_read(data)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14audio_recorder7on_readERK4data", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14audio_recorder8on_errorERK6string", ""},
};

TEST(AudioRecorder, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr recorder = declared("audio_recorder");
    for (const MemberRow& row : kAudioRecorderMembers) class_facts::expectMember(recorder, row);
    EXPECT_EQ(recorder->vTableGetter->engineSymbol, "__ZN6engine14audio_recorder28___get_audio_recorder_vTableEv");
    // Removal leaves the signature in place, with no parameters, and the explanation stands in the
    // note of the row above, not in the documentation.
    const object_model::MethodPtr removed = member("check_record_audio_permission()");
    EXPECT_TRUE(removed->arguments.empty());
    EXPECT_EQ(removed->documentation, "");
}

TEST(AudioRecorder, StartsToAFileOrWithAnEncoder) {
    const object_model::ClassPtr recorder = declared("audio_recorder");
    std::vector<std::pair<std::string, std::string>> parameters;
    // Overloads share one key in the map, so the range under "start" yields each of them. Their
    // order counts, because the pairs gathered here are compared as a sequence.
    const auto [first, last] = recorder->methodsByName.equal_range("start");
    for (auto found = first; found != last; ++found) {
        // The assertion must come before the access below, which takes element 0 without a bounds
        // check.
        ASSERT_EQ(found->second->arguments.size(), 1u);
        const object_model::Argument& argument = found->second->arguments[0];
        // The argument refers to its type weakly; lock() gives a usable pointer only while the
        // type is alive.
        parameters.emplace_back(argument.name, argument.type.lock()->getName());
        EXPECT_EQ(argument.documentation, "") << argument.name;
        EXPECT_EQ(found->second->getReturnType(), library().findType("bool"));
    }
    // Expects the string overload first, then the encoder overload. A third overload, a renamed
    // parameter or a changed order makes the sequences differ.
    EXPECT_EQ(parameters,
              (std::vector<std::pair<std::string, std::string>>{{"filename", "string"}, {"encoder", "uint32"}}));
    EXPECT_NE(member("start(string)"), member("start(uint32)"));
}

TEST(AudioRecorder, RaisesItsEventsInTheSlotsAfterStobjsAndNotGlobally) {
    const object_model::ClassPtr recorder = declared("audio_recorder");
    // Two slots of 8 bytes from 32 on: on_read at 32, on_error at 40, and the table ends at 40 + 8
    // = 48.
    EXPECT_EQ(member("on_read(data)")->vTableOffset, 32u);
    EXPECT_EQ(member("on_error(string)")->vTableOffset, 40u);
    EXPECT_EQ(recorder->vTableTail, 48u);
    // The events belong to the class's own table, so none of the library's global events may name
    // audio_recorder as its owner.
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), recorder) << signature;
    }
    EXPECT_EQ(member("on_error(string)")->documentation, "");
    EXPECT_NE(member("on_read(data)")->documentation, "");
}

TEST(AudioRecorder, ItsStatesAndEncodersShareTheirValues) {
    const object_model::ClassPtr recorder = declared("audio_recorder");
    // Keyed by name and not by value, because values repeat: state_ready and encoder_ogg_opus are
    // both 1 and must remain two entries.
    std::map<std::string, uint32_t> values;
    for (const auto& [name, constant] : recorder->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        values.emplace(name, constant->value.toUInt32());
    }
    // Four states and two encoders. The count is of names, so equal values do not lower it.
    EXPECT_EQ(values.size(), 6u);
    // The first two comparisons state only that a state and an encoder share a value; the number
    // itself is fixed for encoder_ogg_opus, and through it for state_ready.
    EXPECT_EQ(values.at("state_unknown"), values.at("encoder_none"));
    EXPECT_EQ(values.at("state_ready"), values.at("encoder_ogg_opus"));
    EXPECT_EQ(values.at("encoder_ogg_opus"), 1u);
    EXPECT_EQ(values.at("state_error"), 3u);
    EXPECT_EQ(recorder->constants.at("encoder_none")->documentation, "Data returned will be raw PCM data.");
    EXPECT_NE(recorder->constants.at("encoder_ogg_opus")->documentation, "");
    EXPECT_EQ(recorder->constants.at("state_recording")->documentation, "");
}

}  // namespace
