// The declared `realsense_camera`: the members whose engine symbols depart from the rule (the
// setters named after their properties, the results written through pointers, the pose taken by
// value), the removed members with their notes, the read-only and the setter fields, the state
// constants with their one capital, the events as members of the class, and the empty texts.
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
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the declared realsense_camera class: bindings, setter-backed switches, removed members,
// state constants, events and texts. member() finds a method by full signature, and the tests
// fetch the class itself through declared(). A table covers the members whose symbols need
// spelling out, while loops over the properties, constants and methods test rules for the class as
// a whole. The note defined here is shared by the removed methods and the removed properties that
// point to the same replacement.
constexpr const char kAudioRecorderNote[] = "in 4.23, use :k:class:`audio_recorder<audio_recorder>` instead.";

// Needs the exact parameter list. For long events such as on_tracking_frame, one changed parameter
// type makes the lookup fail rather than find a near match.
object_model::MethodPtr member(const char* signature) {
    return declared("realsense_camera")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The symbols show how arguments travel: P4vec3 is a pointer to vec3, a bare 4vec3 is a copy, and
// RK6string is a const reference. Lengths run into names, so 4vec34vec3 reads as vec3 twice, each
// with its count of four. The script signature shows none of this, since vec3 looks the same in
// get_face and on_tracking_frame. Removed methods have an empty symbol and a note in the last
// column.
const MemberRow kRealsenseCameraMembers[] = {
    // The setters' symbols name the property and take the value plainly.
    {"___use_hands___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine16realsense_camera9use_handsEb", ""},
    {"___use_face___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine16realsense_camera8use_faceEb", ""},
    {"___use_3d_segmentation___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine16realsense_camera19use_3d_segmentationEb", ""},
    // The vectors that carry results go by pointer.
    {"get_face(uint32, vec3, vec3)", "bool", Visibility::Public, 0,
     "__ZN6engine16realsense_camera8get_faceEjP4vec3P4vec3", ""},
    {"get_face_location(uint32, vec4)", "real32", Visibility::Public, 0,
     "__ZN6engine16realsense_camera17get_face_locationEjP4vec4", ""},
    // The pose of a tracking frame comes by value.
    {"on_tracking_frame(vec3, vec3, vec3, quat, vec3, vec3, uint32, uint32)", "void", Visibility::Public,
     Attribute::EventDeclaration,
     "__ZN6engine16realsense_camera17on_tracking_frameE4vec34vec34vec34quat4vec34vec3jj", ""},
    {"on_load()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine16realsense_camera7on_loadEv",
     ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine16realsense_camera8on_errorERK6string", ""},
    {"get_hand(uint32, hand)", "bool", Visibility::Public, 0, "__ZN6engine16realsense_camera8get_handEjP4hand", ""},
    {"get_emotion(uint32)", "string", Visibility::Public, Attribute::Removed, "", "in 3.4"},
    {"start_microphone()", "bool", Visibility::Public, Attribute::Removed, "", kAudioRecorderNote},
    {"stop_microphone()", "void", Visibility::Public, Attribute::Removed, "", kAudioRecorderNote},
};

TEST(RealsenseCamera, DeclaresItsDepartingMembers) {
    const object_model::ClassPtr camera = declared("realsense_camera");
    for (const MemberRow& row : kRealsenseCameraMembers) class_facts::expectMember(camera, row);
    // Ends the test when the class has no getter for its virtual table, because the next line
    // dereferences it.
    ASSERT_TRUE(camera->vTableGetter);
    EXPECT_EQ(camera->vTableGetter->engineSymbol, "__ZN6engine16realsense_camera30___get_realsense_camera_vTableEv");
}

TEST(RealsenseCamera, WritesThreeSwitchesThroughItsPrivateSetters) {
    const object_model::ClassPtr camera = declared("realsense_camera");
    for (const char* name : {"use_hands", "use_face", "use_3d_segmentation"}) {
        SCOPED_TRACE(name);
        const object_model::PropertyPtr property = camera->properties.at(name);
        // Builds the signature from the property name: use_hands gives
        // ___use_hands___setter(bool). The property stores this text, and the same text must find
        // the method, so the link between the two is tested from both ends.
        const std::string setter = "___" + std::string(name) + "___setter(bool)";
        EXPECT_EQ(property->setterSignature, setter);
        // Writing goes through the engine while reading uses the field directly, so a setter
        // without a getter is expected.
        EXPECT_EQ(property->getterSignature, "");
        EXPECT_FALSE(property->accessorOnly) << "read from its field";
        const object_model::MethodPtr method = camera->findMethod(setter, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(method);
        // The method's name stops before the parameter list, unlike the signature used to find it.
        EXPECT_EQ(method->name, "___" + std::string(name) + "___setter");
        EXPECT_EQ(method->arguments.at(0).name, "value");
        EXPECT_EQ(method->documentation, "");
    }
    EXPECT_EQ(camera->properties.at("use_3d_segmentation")->index, 303u);
}

TEST(RealsenseCamera, MarksOnlyTheStateAndTheTimestampReadOnly) {
    const object_model::ClassPtr camera = declared("realsense_camera");
    // Gathers the read-only names from all properties, so a third one fails too. The lists are
    // compared in order, which relies on the properties being visited with state before timestamp.
    std::vector<std::string> readOnly;
    for (const auto& [name, property] : camera->properties) {
        if (property->readOnly) readOnly.push_back(name);
    }
    EXPECT_EQ(readOnly, (std::vector<std::string>{"state", "timestamp"}));
    // These offsets are spot checks on the layout: a field added or widened ahead of one of them
    // would move it.
    EXPECT_EQ(camera->properties.at("state")->index, 272u);
    EXPECT_EQ(camera->properties.at("timestamp")->index, 288u);
    EXPECT_EQ(camera->properties.at("timestamp")->getType(), library().findType("real64"));
    EXPECT_EQ(camera->properties.at("engagement_time")->index, 388u);
}

TEST(RealsenseCamera, KeepsFourRemovedPropertiesWithTheirNotes) {
    const object_model::ClassPtr camera = declared("realsense_camera");
    // Two notes give only the version, and two name the replacement through the shared constant.
    const std::vector<std::pair<const char*, const char*>> removed = {{"use_emotion", "in 3.4"},
                                                                      {"emotion_threshold", "in 3.4"},
                                                                      {"microphone_state", kAudioRecorderNote},
                                                                      {"average_pcm_data", kAudioRecorderNote}};
    for (const auto& [name, note] : removed) {
        const object_model::PropertyPtr property = camera->properties.at(name);
        EXPECT_EQ(property->removalText, class_facts::plain(note)) << name;
        // As a void property with offset 0, the entry keeps the name known for its note without
        // describing any storage.
        EXPECT_EQ(property->getType()->getName(), "void") << name;
        EXPECT_EQ(property->index, 0u) << name;
        // Removed properties are not marked read-only, so they stay out of the list of read-only
        // names tested above.
        EXPECT_FALSE(property->readOnly) << name;
    }
}

TEST(RealsenseCamera, SpellsTheStoppedStateWithACapital) {
    const object_model::ClassPtr camera = declared("realsense_camera");
    ASSERT_EQ(camera->constants.size(), 5u);
    // The capital is part of the constant's name, and its number is 4.
    EXPECT_EQ(camera->constants.at("Stopped")->value.toInt32(), 4);
    // The lower-case name must be absent from the table and must also not be found through the
    // class's lookup, which a search ignoring case would do.
    EXPECT_EQ(camera->constants.count("stopped"), 0u);
    EXPECT_FALSE(camera->findConstant("stopped"));
    // The states are signed values, unlike the unsigned button constants of open_vr, and have no
    // texts.
    for (const auto& [name, constant] : camera->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
    }
}

TEST(RealsenseCamera, HasItsEventsAsMembersOnly) {
    const object_model::ClassPtr camera = declared("realsense_camera");
    // Events are picked out by their attribute rather than from a list of names, so a newly
    // declared event changes the count below without being named here.
    std::vector<uint64_t> slots;
    for (const auto& [name, method] : camera->methodsByName) {
        if (!method->has(Attribute::EventDeclaration)) continue;
        EXPECT_FALSE(method->has(Attribute::Static)) << name;
        // A global event of another class may share the signature; the pointers must merely
        // differ.
        EXPECT_NE(library().findGlobalEvent(method->getSignature()), method) << name;
        slots.push_back(method->vTableOffset);
    }
    EXPECT_EQ(slots.size(), 10u);
    // Counted from 32 in steps of eight, 64 is the fifth slot, 32 + 4 * 8, and 104 is the tenth,
    // 32 + 9 * 8. The second fits the count of ten events.
    EXPECT_EQ(member("on_cursor_click(vec3, vec3, vec3, int32)")->vTableOffset, 64u);
    EXPECT_EQ(member("on_depth_frame(data)")->vTableOffset, 104u);
    // The hand's fourth parameter is `index` in a click, `id` in the other cursor events.
    EXPECT_EQ(member("on_cursor_click(vec3, vec3, vec3, int32)")->arguments.at(3).name, "index");
    EXPECT_EQ(member("on_cursor_closing(vec3, vec3, vec3, int32)")->arguments.at(3).name, "id");
}

TEST(RealsenseCamera, DocumentsThePoseFrameByItsParametersOnly) {
    EXPECT_EQ(declared("realsense_camera")->documentation, "");
    // These members are expected to have no text at all, so documenting one of them in the
    // declaration requires taking it off this list.
    for (const char* undocumented : {"on_load()", "on_error(string)", "start()", "get_color(streaming_texture)",
                                     "on_tracking_frame(vec3, vec3, vec3, quat, vec3, vec3, uint32, uint32)"}) {
        EXPECT_EQ(member(undocumented)->documentation, "") << undocumented;
    }
    // The event's own text is empty, but every one of its parameters must explain itself. The name
    // is added to the message because the loop covers eight of them.
    for (const object_model::Argument& argument :
         member("on_tracking_frame(vec3, vec3, vec3, quat, vec3, vec3, uint32, uint32)")->arguments) {
        EXPECT_NE(argument.documentation, "") << argument.name;
    }
    EXPECT_NE(member("set_gestures(bool, bool, bool)")->documentation, "");
    EXPECT_NE(member("list_devices()")->documentation, "");
    // The property's text must quote this message literally, quotation marks included.
    const std::string& yield = declared("realsense_camera")->properties.at("yield_camera")->documentation;
    EXPECT_NE(yield.find("\"Configuration for the stream has changed\""), std::string::npos);
    EXPECT_NE(declared("realsense_camera")->properties.at("use_cursor")->documentation.find("SR300"),
              std::string::npos);
}

}  // namespace
