// The declared `audio_3d`: the state a read-only field, the file name and buffer fields written
// through setters, the vectors, the looping switch and the volume read and written through const
// getters and setters, the buffer length only read through its getter; the two initialisers that
// take their source through a pointer; the components of the sound's position by name and none of
// the listener's; the events in the three slots after stobj's; and the constants it shares with
// `audio`.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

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

// Finds a method by its whole signature, parameter types included, among the members the class
// declares itself. With OwnOnly a member inherited from a base is not found and the result is
// null, so the text must match exactly, down to the space after each comma, as in
// "init_filename(string, uint32)". The tests below read through the result directly.
object_model::MethodPtr member(const char* signature) {
    return declared("audio_3d")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// Each row gives name, type, field offset and the way the property is reached; a property without
// a field carries offset 0. Only three have a field. The uint32 at 272 ends at 276, and the string
// after it starts at 280, the next multiple of 8; the string then takes 16 bytes, which puts the
// buffer at 296.
constexpr PropertyRow kAudio3dProperties[] = {
    {"state", "uint32", 272, Reach::ReadOnlyField},
    {"listener_position", "vec3", 0, Reach::Accessors},
    {"listener_ahead", "vec3", 0, Reach::Accessors},
    {"listener_up", "vec3", 0, Reach::Accessors},
    {"position", "vec3", 0, Reach::Accessors},
    {"filename", "string", 280, Reach::SetField},
    {"buffer", "data", 296, Reach::SetField},
    {"looping", "bool", 0, Reach::Accessors},
    {"volume", "real32", 0, Reach::Accessors},
    {"buffer_size_ms", "uint32", 0, Reach::ReadOnlyGetter},
};

TEST(Audio3d, ReachesEachPropertyAsItsEngineObjectHoldsIt) {
    const object_model::ClassPtr audio3d = declared("audio_3d");
    for (const PropertyRow& row : kAudio3dProperties) class_facts::expectProperty(audio3d, row);
    // The getter flag is on exactly where a getter reads the value.
    size_t getters = 0;
    // Walks the declared properties instead of the table, so the flag and the signature are
    // compared for a property that has no row as well.
    for (const auto& [name, property] : audio3d->properties) {
        EXPECT_EQ(property->accessorOnly, !property->getterSignature.empty()) << name;
        getters += property->accessorOnly ? 1 : 0;
    }
    // Seven is the four vectors, looping, volume and buffer_size_ms; state, filename and buffer
    // are read from their fields. A further property with a getter changes this number.
    EXPECT_EQ(getters, 7u);
}

// Each row holds signature, return type, visibility, attributes, engine symbol and removal note.
// The symbols follow the Itanium scheme with one more leading underscore: a length stands before
// each name, as in 8audio_3d or 17listener_position, K after N marks a const member, and the
// parameters follow E: v for none, j for uint32, f for real32, d for real64, P for a pointer, RK
// for a constant reference. The table is a selection; play(), rewind(), tell() and some accessors
// are covered only by the checks over the whole class below.
const MemberRow kAudio3dMembers[] = {
    {"___listener_position___getter()", "vec3", Visibility::Private, 0,
     "__ZNK6engine8audio_3d17listener_positionEv", ""},
    {"___listener_position___setter(vec3)", "void", Visibility::Private, 0,
     "__ZN6engine8audio_3d17listener_positionE4vec3", ""},
    {"___position___getter()", "vec3", Visibility::Private, 0, "__ZNK6engine8audio_3d8positionEv", ""},
    {"___position___setter(vec3)", "void", Visibility::Private, 0, "__ZN6engine8audio_3d8positionE4vec3", ""},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine8audio_3d8filenameE6string", ""},
    {"___buffer___setter(data)", "void", Visibility::Private, 0, "__ZN6engine8audio_3d6bufferE4data", ""},
    {"___looping___getter()", "bool", Visibility::Private, 0, "__ZNK6engine8audio_3d7loopingEv", ""},
    {"___volume___getter()", "real32", Visibility::Private, 0, "__ZNK6engine8audio_3d6volumeEv", ""},
    {"___volume___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine8audio_3d6volumeEf", ""},
    {"___buffer_size_ms___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine8audio_3d14buffer_size_msEv",
     ""},
    // The initialisers take the source through a pointer, the event its message by constant
    // reference.
    {"init_filename(string, uint32)", "void", Visibility::Public, 0, "__ZN6engine8audio_3d13init_filenameEP6stringj",
     ""},
    {"init_buffer(data, uint32)", "void", Visibility::Public, 0, "__ZN6engine8audio_3d11init_bufferEP4dataj", ""},
    {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine8audio_3d8on_errorEiRK6string", ""},
    {"seek(real64)", "bool", Visibility::Public, 0, "__ZN6engine8audio_3d4seekEd", ""},
    {"length()", "real64", Visibility::Public, 0, "__ZN6engine8audio_3d6lengthEv", ""},
    {"stop()", "bool", Visibility::Public, 0, "__ZN6engine8audio_3d4stopEv", ""},
};

TEST(Audio3d, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr audio3d = declared("audio_3d");
    for (const MemberRow& row : kAudio3dMembers) class_facts::expectMember(audio3d, row);
    // The getter of the slot table is held apart from the methods, so it is checked here and not
    // by a row. Its length prefix counts the whole name: 3 + 3 + 1 + 8 + 1 + 6 = 22 characters.
    EXPECT_EQ(audio3d->vTableGetter->engineSymbol, "__ZN6engine8audio_3d22___get_audio_3d_vTableEv");
    // Every getter's symbol is that of a const member, and no other is.
    size_t accessors = 0;
    for (const auto& [name, method] : audio3d->methodsByName) {
        // The map is keyed by the bare name without parameters, which is why the suffix can be
        // tested on the key. Comparing the two conditions for equality fails both for a getter
        // that is not const and for another method that is.
        EXPECT_EQ(method->engineSymbol.starts_with("__ZNK"), name.ends_with("___getter")) << method->getSignature();
        accessors += name.ends_with("___getter") || name.ends_with("___setter") ? 1 : 0;
    }
    // Seven getters and eight setters: the four vectors have both, looping and volume have both,
    // buffer_size_ms has only a getter, and filename and buffer have only a setter.
    EXPECT_EQ(accessors, 15u);
    // None of the eight methods carries an attribute.
    for (const char* signature : {"init_filename(string, uint32)", "init_buffer(data, uint32)", "length()", "play()",
                                  "rewind()", "stop()", "tell()", "seek(real64)"}) {
        EXPECT_EQ(member(signature)->attributes, 0u) << signature;
    }
}

// An alias maps a component name to a pair of property and field, so x stands for position.x. The
// whole map is compared, and a further alias, such as one for a listener vector, would make it
// unequal.
TEST(Audio3d, NamesTheComponentsOfTheSoundsPositionOnly) {
    using Target = std::pair<std::string, std::string>;
    const object_model::ClassPtr audio3d = declared("audio_3d");
    const std::map<std::string, Target> aliases = {
        {"x", {"position", "x"}}, {"y", {"position", "y"}}, {"z", {"position", "z"}}};
    EXPECT_EQ(audio3d->aliases(), aliases);
    for (const char* component : {"x", "y", "z"}) {
        // The lookup answers with two results for an alias: the property that holds the component,
        // which must be the very record stored under "position", and the field within it. Both
        // have to be present.
        const auto [holder, field] = audio3d->findPropertyOrAlias(component, true);
        EXPECT_EQ(holder, audio3d->properties.at("position")) << component;
        EXPECT_TRUE(field) << component;
    }
}

TEST(Audio3d, RaisesItsEventsInTheSlotsAfterStobjsAndNotGlobally) {
    // Slots are 8 bytes wide and start at 32, where stobj's table ends. Three events take 32, 40
    // and 48, and the last argument is the end of the table, 48 + 8 = 56. An event added or moved
    // shifts the numbers after it.
    class_facts::expectMemberEvents(declared("audio_3d"),
                                    {{"on_complete()", 32}, {"on_load()", 40}, {"on_error(int32, string)", 48}}, 56);
}

TEST(Audio3d, SharesItsStateAndFailureConstantsWithAudio) {
    const object_model::ClassPtr audio3d = declared("audio_3d");
    const object_model::ClassPtr audio = declared("audio");
    // Equal sizes make the loop below a comparison in both directions: once each name of audio_3d
    // is found in audio, audio can have no name left over. The assertion ends the test early if
    // the counts differ.
    ASSERT_EQ(audio3d->constants.size(), audio->constants.size());
    for (const auto& [name, constant] : audio3d->constants) {
        SCOPED_TRACE(name);
        // at() throws for a name audio lacks, which fails the test at that name.
        const object_model::ConstantPtr same = audio->constants.at(name);
        // The two classes agree in names, types and values but must not share a record, so the
        // pointers have to differ while what they point to is equal.
        EXPECT_NE(constant, same) << "a record of its own";
        EXPECT_EQ(constant->getType(), same->getType());
        EXPECT_EQ(constant->value.type(), same->value.type());
        EXPECT_TRUE(constant->value == same->value);
        EXPECT_EQ(constant->documentation, "");
    }
    // States are unsigned and failure codes signed, since the codes run downwards from 0. The loop
    // only shows that both classes agree, so these lines fix the actual types and one value.
    EXPECT_EQ(audio3d->constants.at("state_unknown")->getType(), library().findType("uint32"));
    EXPECT_EQ(audio3d->constants.at("error_none")->getType(), library().findType("int32"));
    EXPECT_EQ(audio3d->constants.at("error_unsupported_property")->value.toInt32(), -14);
}

// Empty texts are part of the declaration, so text added to one of these members has to be
// reflected here. The longer texts are matched by their opening or by a word in them; the two line
// breaks in a matched opening show that the first paragraph ends there.
TEST(Audio3d, LeavesTheGivenMembersWithoutText) {
    const object_model::ClassPtr audio3d = declared("audio_3d");
    for (const char* name : {"state", "looping", "volume"}) {
        EXPECT_EQ(audio3d->properties.at(name)->documentation, "") << name;
    }
    EXPECT_EQ(member("stop()")->documentation, "");
    EXPECT_EQ(member("on_complete()")->documentation, "");
    for (const object_model::Argument& argument : member("init_filename(string, uint32)")->arguments) {
        EXPECT_EQ(argument.documentation, "") << argument.name;
    }
    EXPECT_EQ(member("seek(real64)")->arguments.at(0).documentation, "Number of ms into the audio file to seek to");
    EXPECT_TRUE(audio3d->properties.at("buffer_size_ms")->documentation.starts_with("Default is 64ms.\n\n"));
    EXPECT_TRUE(member("length()")->documentation.starts_with(
        "Returns the length of the audio to the nearest fractional millisecond.\n\n"));
    EXPECT_NE(audio3d->properties.at("buffer")->documentation.find("streaming_audio_3d"), std::string::npos);
}

}  // namespace
