// The declared `audio`: every property a field, the state only read and the others written through
// setters that take strings and data by copy; the speaking methods with their two overloads each,
// which take strings by constant reference; the recording methods kept as removed members with
// their note; the events in the three slots after stobj's, none a global event; the state and
// failure-code constants with the gap at -3; and the members without a text.
#include <gtest/gtest.h>

#include <set>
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

// One note serves all three removed recording methods, so a change of its wording is made once for
// the three rows below.
constexpr const char kAudioRecorderNote[] = "in 4.23, use :k:class:`audio_recorder<audio_recorder>` instead.";

// Takes the full signature, since say and say_phoneme each have two overloads that the name alone
// would not tell apart. Members of a base class are not found, and the result is null when nothing
// matches.
object_model::MethodPtr member(const char* signature) {
    return declared("audio")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The offsets show the widths: each string takes 16 bytes (280 to 296, 320 to 336) and the data
// buffer 24 (296 to 320). The bool at 336 is followed by pan at 340, the next multiple of 4, and
// from there the real32 fields lie 4 bytes apart. A change in one field therefore moves all rows
// below it.
constexpr PropertyRow kAudioProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"filename", "string", 280, Reach::SetField},
    {"buffer", "data", 296, Reach::SetField},
    {"voice", "string", 320, Reach::SetField},
    {"looping", "bool", 336, Reach::SetField},
    {"pan", "real32", 340, Reach::SetField},
    {"pitch", "real32", 344, Reach::SetField},
    {"volume", "real32", 348, Reach::SetField},
    {"voice_stretch", "real32", 352, Reach::SetField},
};

TEST(Audio, ReadsEveryPropertyFromItsFieldAndWritesAllButTheStateThroughSetters) {
    const object_model::ClassPtr audio = declared("audio");
    for (const PropertyRow& row : kAudioProperties) class_facts::expectProperty(audio, row);
    // Both the flag and the signature are checked on every declared property, because a getter
    // shows in the two of them together: the flag must be off and the signature empty.
    for (const auto& [name, property] : audio->properties) {
        EXPECT_FALSE(property->accessorOnly) << name;
        EXPECT_EQ(property->getterSignature, "") << name;
    }
}

// The columns are signature, return type, visibility, attributes, engine symbol and note. A string
// taken by copy appears in a symbol as 6string and one taken by constant reference as RK6string;
// with two string parameters RK6string is written twice. Removed members carry no symbol but do
// carry the note. Not every member has a row: the setters of pan, pitch and volume, for instance,
// are left out.
const MemberRow kAudioMembers[] = {
    // The setters name their property and take strings and data by copy.
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine5audio8filenameE6string", ""},
    {"___buffer___setter(data)", "void", Visibility::Private, 0, "__ZN6engine5audio6bufferE4data", ""},
    {"___voice___setter(string)", "void", Visibility::Private, 0, "__ZN6engine5audio5voiceE6string", ""},
    {"___looping___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine5audio7loopingEb", ""},
    {"___voice_stretch___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine5audio13voice_stretchEf", ""},
    // The methods take strings by constant reference, each one written out.
    {"say(string)", "list", Visibility::Public, 0, "__ZN6engine5audio3sayERK6string", ""},
    {"say(string, string)", "list", Visibility::Public, 0, "__ZN6engine5audio3sayERK6stringRK6string", ""},
    {"say_phoneme(string)", "list", Visibility::Public, 0, "__ZN6engine5audio11say_phonemeERK6string", ""},
    {"say_phoneme(string, string)", "list", Visibility::Public, 0,
     "__ZN6engine5audio11say_phonemeERK6stringRK6string", ""},
    {"set_voice_target(real32, real32)", "void", Visibility::Public, 0, "__ZN6engine5audio16set_voice_targetEff",
     ""},
    {"seek(real64)", "bool", Visibility::Public, 0, "__ZN6engine5audio4seekEd", ""},
    {"length()", "real64", Visibility::Public, 0, "__ZN6engine5audio6lengthEv", ""},
    {"tell()", "real64", Visibility::Public, 0, "__ZN6engine5audio4tellEv", ""},
    {"play_and_forget()", "bool", Visibility::Public, 0, "__ZN6engine5audio15play_and_forgetEv", ""},
    {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine5audio8on_errorEiRK6string", ""},
    // Recording has moved to its own class.
    {"start_recording(string)", "bool", Visibility::Public, Attribute::Removed, "", kAudioRecorderNote},
    {"stop_recording()", "bool", Visibility::Public, Attribute::Removed, "", kAudioRecorderNote},
    {"is_recording()", "bool", Visibility::Public, Attribute::Removed, "", kAudioRecorderNote},
};

TEST(Audio, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr audio = declared("audio");
    for (const MemberRow& row : kAudioMembers) class_facts::expectMember(audio, row);
    // The length prefix covers the whole name of the table getter: 3 + 3 + 1 + 5 + 1 + 6 = 19
    // characters.
    EXPECT_EQ(audio->vTableGetter->engineSymbol, "__ZN6engine5audio19___get_audio_vTableEv");
    // Without a getter the class has no const member.
    for (const auto& [name, method] : audio->methodsByName) {
        // The removed methods pass as well, since their empty symbol does not begin with the const
        // prefix.
        EXPECT_FALSE(method->engineSymbol.starts_with("__ZNK")) << method->getSignature();
    }
}

// Works through the overloads by bare name and gathers the parameter names in order and the
// symbols as a set, then compares both once the range is exhausted. Both names follow the same
// pattern, so only the first parameter's name differs between the two rounds.
TEST(Audio, TellsItsSpeakingOverloadsApartBySignature) {
    const object_model::ClassPtr audio = declared("audio");
    for (const char* name : {"say", "say_phoneme"}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<std::string>> parameters;
        // Being a set, it drops repeats: two overloads declared with the same symbol would leave
        // one entry, and the size check below would fail.
        std::set<std::string> symbols;
        const auto [first, last] = audio->methodsByName.equal_range(name);
        for (auto found = first; found != last; ++found) {
            std::vector<std::string> names;
            for (const object_model::Argument& argument : found->second->arguments) {
                // Compares the type record itself with the one the library gives for string, not
                // just the name. The argument holds its type weakly, hence the lock().
                EXPECT_EQ(argument.type.lock(), library().findType("string")) << argument.name;
                names.push_back(argument.name);
            }
            parameters.push_back(names);
            symbols.insert(found->second->engineSymbol);
            EXPECT_EQ(found->second->getReturnType(), library().findType("list"));
        }
        const std::string text = std::string(name) == "say" ? "text" : "phonemes";
        // For say this is {text} and {text, filename}; for say_phoneme, {phonemes} and {phonemes,
        // filename}. The shorter overload has to come first in the map's range.
        EXPECT_EQ(parameters, (std::vector<std::vector<std::string>>{{text}, {text, "filename"}}));
        EXPECT_EQ(symbols.size(), 2u);
    }
}

TEST(Audio, KeepsTheRecordingMethodsAsRemovedMembersWithoutText) {
    const object_model::MethodPtr start = member("start_recording(string)");
    // Stops the test before the null pointer of a missing member would be read, and the next
    // assertion does the same for an empty argument list.
    ASSERT_TRUE(start);
    ASSERT_EQ(start->arguments.size(), 1u);
    EXPECT_EQ(start->arguments[0].name, "filename");
    for (const char* signature : {"start_recording(string)", "stop_recording()", "is_recording()"}) {
        EXPECT_EQ(member(signature)->documentation, "") << signature;
        // A removed member keeps its record and its parameters, but its entersScript must be 0.
        EXPECT_EQ(member(signature)->entersScript, 0u) << signature;
    }
}

TEST(Audio, RaisesItsEventsInTheSlotsAfterStobjsAndNotGlobally) {
    // The slots are 8 bytes apart from 32 on, and the last number is the end of the table: three
    // events, so 32 + 3 × 8 = 56.
    class_facts::expectMemberEvents(declared("audio"),
                                    {{"on_complete()", 32}, {"on_load()", 40}, {"on_error(int32, string)", 48}}, 56);
    const object_model::MethodPtr error = member("on_error(int32, string)");
    EXPECT_EQ(error->documentation, "");
    // The event itself has no text while both of its parameters do, so the two levels are checked
    // separately.
    EXPECT_EQ(error->arguments.at(0).documentation, "Platform independent failure code.");
    EXPECT_EQ(error->arguments.at(1).documentation, "Error description (maybe platform dependent).");
}

TEST(Audio, NumbersItsFailureCodesWithAGapAtMinusThree) {
    const object_model::ClassPtr audio = declared("audio");
    // Holds distinct codes, so two names with the same code would count once; the states are
    // counted by name instead.
    std::set<int32_t> codes;
    size_t states = 0;
    for (const auto& [name, constant] : audio->constants) {
        EXPECT_EQ(constant->documentation, "") << name;
        // The prefix decides the expected type. Everything that is not a state is taken as a
        // failure code, so a constant of a third kind would need a branch of its own here.
        if (name.starts_with("state_")) {
            EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
            ++states;
        } else {
            EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
            codes.insert(constant->value.toInt32());
        }
    }
    EXPECT_EQ(states, 5u);
    // Together these checks fix the whole set. From -14 to 0 there are 15 integers; with 14
    // distinct codes, the two ends given and -3 absent, every other number in between must be
    // used.
    EXPECT_EQ(codes.size(), 14u);
    EXPECT_EQ(codes.count(-3), 0u);
    EXPECT_EQ(*codes.begin(), -14);
    EXPECT_EQ(*codes.rbegin(), 0);
    EXPECT_EQ(audio->constants.at("state_unknown")->value.toUInt32(), 0u);
    EXPECT_EQ(audio->constants.at("error_none")->value.toInt32(), 0);
    // These are the neighbours of the gap: -2 just above it and -4 just below, so renumbering the
    // codes to close it fails here too.
    EXPECT_EQ(audio->constants.at("error_unrecognized_output_format")->value.toInt32(), -2);
    EXPECT_EQ(audio->constants.at("error_uninitialized")->value.toInt32(), -4);
}

// Names the members whose text is empty by declaration, a setter among them, so writing text for
// one means changing this list. The remaining lines look for single sentences inside longer texts
// and leave the rest of those texts free to change.
TEST(Audio, LeavesTheGivenMembersWithoutText) {
    const object_model::ClassPtr audio = declared("audio");
    for (const char* name : {"state", "looping", "pan", "pitch", "volume"}) {
        EXPECT_EQ(audio->properties.at(name)->documentation, "") << name;
    }
    for (const char* signature : {"stop()", "on_complete()", "___volume___setter(real32)"}) {
        EXPECT_EQ(member(signature)->documentation, "") << signature;
    }
    EXPECT_EQ(member("seek(real64)")->arguments.at(0).documentation, "Number of ms into the audio file to seek to");
    EXPECT_NE(audio->properties.at("voice")->documentation.find("Files cannot be inside of the APK on Android."),
              std::string::npos);
    EXPECT_NE(audio->documentation.find("- ADPCM (Adaptive Differential Pulse Code Modulation) - 4 bit is not "
                                        "supported. Only stereo or mono.\n"),
              std::string::npos);
}

}  // namespace
