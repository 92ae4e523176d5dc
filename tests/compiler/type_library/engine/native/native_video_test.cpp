// The declared `native_video`: the file name and the looping flag read from their fields and
// assigned through the engine (the text by value), the read-only state with the text of its life
// cycle, the removed controls and `stop` (its note opening with a blank), the playback members and
// events with their engine symbols, and the four states as consecutive uint32 values.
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
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// The string at 752 takes 16 bytes and puts `looping` at 768. The uint32 `state` needs a multiple
// of 4, so it starts at 772 and not at 769.
TEST(NativeVideo, ReadsItsFieldsAndKeepsTheRemovedControls) {
    const object_model::ClassPtr video = declared("native_video");
    class_facts::expectProperty(video, {"filename", "string", 752, Reach::SetField});
    class_facts::expectProperty(video, {"looping", "bool", 768, Reach::SetField});
    class_facts::expectProperty(video, {"state", "uint32", 772, Reach::ReadOnlyField});
    EXPECT_TRUE(video->properties.at("state")->documentation.starts_with("Initial state is :code:`off`."));
    EXPECT_EQ(video->properties.at("filename")->documentation, "");
    // A removed property is still an entry in the map, with the note as its only content: it has
    // type void, no index and no setter. Looking it up with `at` throws if the entry itself is
    // dropped, which fails the test.
    const object_model::PropertyPtr controls = video->properties.at("show_controls");
    EXPECT_EQ(controls->removalText, "in 4.7 as totally broken");
    EXPECT_EQ(controls->getType(), library().findType("void"));
    EXPECT_TRUE(controls->accessorOnly);
    EXPECT_EQ(controls->index, 0u);
    EXPECT_EQ(controls->setterSignature, "");
}

// The removed `stop()` has an empty symbol and a note in the last column, while the live rows have
// it the other way round. Of the four events only `on_error(string)` is listed, the one with an
// argument; the slot test covers the others. `Ej` in `seek` stands for its uint32 argument.
const MemberRow kNativeVideoMembers[] = {
    {"length()", "uint32", Visibility::Public, 0, "__ZN6engine12native_video6lengthEv", ""},
    {"play()", "bool", Visibility::Public, 0, "__ZN6engine12native_video4playEv", ""},
    {"rewind()", "bool", Visibility::Public, 0, "__ZN6engine12native_video6rewindEv", ""},
    {"pause()", "bool", Visibility::Public, 0, "__ZN6engine12native_video5pauseEv", ""},
    {"tell()", "uint32", Visibility::Public, 0, "__ZN6engine12native_video4tellEv", ""},
    {"seek(uint32)", "bool", Visibility::Public, 0, "__ZN6engine12native_video4seekEj", ""},
    {"stop()", "bool", Visibility::Public, Attribute::Removed, "",
     " in 4.7, use :k:meth:`pause()<native_video.pause>` instead."},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine12native_video8filenameE6string", ""},
    {"___looping___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine12native_video7loopingEb", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine12native_video8on_errorERK6string", ""},
};

TEST(NativeVideo, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr video = declared("native_video");
    for (const MemberRow& row : kNativeVideoMembers) class_facts::expectMember(video, row);
    EXPECT_EQ(video->vTableGetter->engineSymbol, "__ZN6engine12native_video26___get_native_video_vTableEv");
    const object_model::MethodPtr seek = video->findMethod("seek(uint32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(seek);
    EXPECT_EQ(seek->documentation, "");
    // The unit is stated only on the argument, as the method's own text is empty.
    EXPECT_EQ(seek->arguments.at(0).documentation, "Number of ms into the video file to seek to");
    // The removal note keeps the blank it opens with.
    const object_model::MethodPtr stop = video->findMethod("stop()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(stop);
    // The prefix includes the leading blank, so trimming the note anywhere on its way from the
    // declaration would fail here. The text is printed on failure to make the missing blank
    // visible.
    EXPECT_TRUE(stop->removalText.starts_with(" in 4.7")) << stop->removalText;
}

TEST(NativeVideo, HasItsEventsInTheSlotsAfterNativeControlsAndNotGlobally) {
    // The pairs are in table order, 8 bytes apart. `on_error(string)` comes last here, at 248,
    // whereas native_fullscreen_video has its error event first.
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_complete()", 224}, {"on_load()", 232}, {"on_loading()", 240}, {"on_error(string)", 248}};
    const object_model::ClassPtr video = declared("native_video");
    // 248 plus one slot is 256, the expected tail. An event added after `on_error(string)` fails
    // this line even though the four offsets still hold.
    EXPECT_EQ(slots.back().second + 8, video->vTableTail);
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = video->findMethod(signature, object_model::ChainMode::OwnOnly);
        // The assertion ends the test at the first missing event and names its signature, before
        // the lines below read through an empty pointer.
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_EQ(event->documentation, "") << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
}

// The list position is the value: `off` is 0, `loading` 1, `stopped` 2 and `playing` 3. The
// constants have the same type, uint32, as the `state` property they are compared with.
TEST(NativeVideo, NamesItsStatesWithConsecutiveUnsignedValues) {
    const std::vector<const char*> inValueOrder = {"off", "loading", "stopped", "playing"};
    const object_model::ClassPtr video = declared("native_video");
    // Equal sizes together with a successful `at` for each name mean that the class has these four
    // constants and no other.
    ASSERT_EQ(video->constants.size(), inValueOrder.size());
    for (size_t value = 0; value < inValueOrder.size(); ++value) {
        const object_model::ConstantPtr constant = video->constants.at(inValueOrder[value]);
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << inValueOrder[value];
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << inValueOrder[value];
        EXPECT_EQ(constant->value.toUInt32(), value) << inValueOrder[value];
    }
    EXPECT_EQ(video->documentation, "");
}

}  // namespace
