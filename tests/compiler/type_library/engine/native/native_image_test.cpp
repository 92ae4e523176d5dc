// The declared `native_image`: the file name read from its field after native_control's part and
// assigned through the engine, which takes the text by value; no member beyond the setter and the
// generated ones, no events of its own, and the quoted class text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
namespace Visibility = object_model::Visibility;

TEST(NativeImage, ReadsItsFileNameFromItsFieldAndAssignsItThroughTheEngine) {
    const object_model::ClassPtr image = declared("native_image");
    class_facts::expectProperty(image, {"filename", "string", 752, class_facts::Reach::SetField});
    EXPECT_EQ(image->properties.at("filename")->documentation, "");
    // The text goes by value to the engine's writer.
    class_facts::expectMember(image, {"___filename___setter(string)", "void", Visibility::Private, 0,
                                      "__ZN6engine12native_image8filenameE6string", ""});
    EXPECT_EQ(image->vTableGetter->engineSymbol, "__ZN6engine12native_image26___get_native_image_vTableEv");
}

TEST(NativeImage, HasOnlyItsSetterAndTheGeneratedMembersAndNoEventsOfItsOwn) {
    const object_model::ClassPtr image = declared("native_image");
    std::set<std::string> names;
    for (const auto& [name, method] : image->methodsByName) {
        names.insert(name);
        EXPECT_NE(method->visibility, Visibility::Public) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"___aconstructor", "___bconstructor", "___destructor",
                                            "___filename___setter"}));
    EXPECT_EQ(image->vTableTail, declared("native_control")->vTableTail);
}

TEST(NativeImage, SaysItLiesOverOtherNativeControls) {
    EXPECT_EQ(declared("native_image")->documentation,
              "A native image that can be placed over top of other native controls such as "
              ":k:class:`native_webcam <native_webcam>`, unlike :k:class:`image <image>` class.");
}

}  // namespace
