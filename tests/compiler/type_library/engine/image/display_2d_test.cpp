// The declared `display_2d`: its one property, the image it shows, assigned through the engine's
// setter that takes any image buffer by pointer, in the first field after the visobj part, and no
// event slot of its own.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// Looks the class up again at each call, so the tests keep no class object between them.
object_model::ClassPtr display2d() { return declared("display_2d"); }

TEST(Display2d, AssignsTheImageItShowsThroughTheEngine) {
    class_facts::expectProperty(display2d(), {"image_in", "image_buffer", 736, Reach::SetField});
    // Ties the literal 736 to the base. If visobj grew and the field moved along with it, the row
    // above would fail and this line would still hold, which tells a changed base from a misplaced
    // field.
    EXPECT_EQ(display2d()->properties.at("image_in")->index, declared("visobj")->size);
    EXPECT_EQ(display2d()->properties.at("image_in")->documentation, "");
    class_facts::expectMember(display2d(), {"___image_in___setter(image_buffer)", "void", Visibility::Private, 0,
                                            "__ZN6engine10display_2d8image_inEP12image_buffer", ""});
    const object_model::MethodPtr setter =
        display2d()->findMethod("___image_in___setter(image_buffer)", object_model::ChainMode::OwnOnly);
    // ASSERT stops the test here on a null result, since the lines below read through the pointer.
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->arguments.at(0).name, "value");
    EXPECT_EQ(setter->arguments.at(0).documentation, "");
    EXPECT_EQ(display2d()->vTableGetter->engineSymbol, "__ZN6engine10display_2d24___get_display_2d_vTableEv");
}

TEST(Display2d, AddsNoEventSlot) {
    EXPECT_EQ(display2d()->vTableTail, declared("visobj")->vTableTail);
    // The equal tail above rules out a new slot. The flag check also catches a method declared as
    // an event that leaves the tail unchanged.
    for (const auto& [name, method] : display2d()->methodsByName) {
        EXPECT_FALSE(method->has(object_model::MethodAttribute::EventDeclaration)) << name;
    }
}

TEST(Display2d, NamesTheSourcesItShowsInItsText) {
    const std::string& text = display2d()->documentation;
    // The pattern runs from the bullet to the line break, so a source merely mentioned within a
    // sentence does not count.
    for (const char* source : {"image_source", "webcam_source", "barcode_filter", "qrcode_filter"}) {
        EXPECT_NE(text.find("* :k:class:`" + std::string(source) + "<" + source + ">`\n"), std::string::npos)
            << source;
    }
    // The leading spaces are part of the match: three for the instance line, six for the property
    // set inside it.
    EXPECT_NE(text.find("   instance webcam_source camera\n"), std::string::npos);
    EXPECT_NE(text.find("      .image_in = camera\n"), std::string::npos);
}

}  // namespace
