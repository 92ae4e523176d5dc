// The declared `native_fullscreen_video`: the file name as a plain field without accessors, `play`,
// the two events in the slots after native_control's (the error first; members, not global
// events), and the quoted texts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// With no accessor pair among the methods, reads and writes of the name go straight to the field
// at 752. The test therefore checks both the form of the property and the absence of generated
// accessors.
TEST(NativeFullscreenVideo, HoldsItsFileNameAsAPlainField) {
    const object_model::ClassPtr video = declared("native_fullscreen_video");
    class_facts::expectProperty(video, {"filename", "string", 752, class_facts::Reach::Field});
    // The keys are bare names without an argument list, such as `___filename___setter`, so the
    // suffix test works. A full signature would end in a parenthesis and never match.
    for (const auto& [name, method] : video->methodsByName) {
        EXPECT_FALSE(name.ends_with("___setter") || name.ends_with("___getter")) << name;
    }
}

// In the symbols each name is preceded by its length: `native_fullscreen_video` has 23 characters,
// `play` has 4. `Ev` stands for an empty argument list and `RK6string` for a string passed by
// const reference.
const MemberRow kNativeFullscreenVideoMembers[] = {
    {"play()", "void", Visibility::Public, 0, "__ZN6engine23native_fullscreen_video4playEv", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine23native_fullscreen_video8on_errorERK6string", ""},
    {"on_complete()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine23native_fullscreen_video11on_completeEv", ""},
};

TEST(NativeFullscreenVideo, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr video = declared("native_fullscreen_video");
    for (const MemberRow& row : kNativeFullscreenVideoMembers) class_facts::expectMember(video, row);
    EXPECT_EQ(video->vTableGetter->engineSymbol,
              "__ZN6engine23native_fullscreen_video37___get_native_fullscreen_video_vTableEv");
    EXPECT_EQ(video->documentation, "Plays video fullscreen. Implemented on Android and iOS only.");
}

TEST(NativeFullscreenVideo, HasItsEventsInTheSlotsAfterNativeControlsAndNotGlobally) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {{"on_error(string)", 224}, {"on_complete()", 232}};
    const object_model::ClassPtr video = declared("native_fullscreen_video");
    // The first event starts where the base's table ends, at 224. The last one at 232 plus one
    // slot of 8 gives the class's own tail, 240, so a further event would fail the next check.
    EXPECT_EQ(slots.front().second, declared("native_control")->vTableTail);
    EXPECT_EQ(slots.back().second + 8, video->vTableTail);
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = video->findMethod(signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    // No null check is needed here, because the loop above has already asserted this same lookup.
    const object_model::MethodPtr error = video->findMethod("on_error(string)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(error->arguments.at(0).name, "message");
    EXPECT_EQ(error->arguments.at(0).documentation, "");
    EXPECT_EQ(video->findMethod("on_complete()", object_model::ChainMode::OwnOnly)->documentation, "iOS only for now");
}

}  // namespace
