// The declared `native_control`: the background colour read from its field where visobj's part ends
// and assigned through the engine, its two further names (the very property, inherited by every
// native control), the removed readiness query, and the empty class text.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the declared `native_control`, the common base of the native controls, mostly against its
// own base visobj and its derived classes. The colour's offset is compared both with a literal and
// with visobj's size, so a change to the base's layout shows up here. Aliases are compared by
// identity with the one property object, and the vtable end is compared with visobj's to show that
// the class adds no slots.
TEST(NativeControl, ReadsTheBackgroundColourFromItsFieldAfterVisobjsPart) {
    const object_model::ClassPtr control = declared("native_control");
    class_facts::expectProperty(control, {"background_color", "color", 736, class_facts::Reach::SetField});
    EXPECT_EQ(control->properties.at("background_color")->index, declared("visobj")->size);
    EXPECT_EQ(control->properties.at("background_color")->documentation, "");
    EXPECT_EQ(control->properties.at("background_color")->visibility, Visibility::Public);
}

TEST(NativeControl, NamesTheBackgroundColourTwiceMoreAndEveryControlInheritsTheNames) {
    const object_model::ClassPtr control = declared("native_control");
    const object_model::PropertyPtr color = control->properties.at("background_color");
    EXPECT_EQ(control->propertyAliases().size(), 2u);
    for (const char* alias : {"background", "background_colour"}) {
        // Identity with the property found under its main name shows that an alias leads to the
        // same object and not to a copy that could drift from it.
        EXPECT_EQ(control->findProperty(alias), color) << alias;
        // An alias is resolved by findProperty only. The properties map holds just the main name,
        // so code that walks the map meets the colour once and not three times.
        EXPECT_EQ(control->properties.count(alias), 0u) << alias;
    }
    for (const char* derived : {"native_browser", "native_image", "native_maps", "native_text_edit", "native_video",
                                "native_fullscreen_video", "native_webcam"}) {
        SCOPED_TRACE(derived);
        const object_model::ClassPtr subclass = declared(derived);
        // native_control must be the direct superclass, not merely an ancestor, and each lookup
        // from the derived class must end at the base's own property object.
        EXPECT_EQ(subclass->getSuperclass(), control);
        EXPECT_EQ(subclass->findProperty("background"), color);
        EXPECT_EQ(subclass->findProperty("background_colour"), color);
        EXPECT_EQ(subclass->findProperty("background_color"), color);
    }
}

// The private setter is bound to a symbol named after the property, not after the setter:
// `16background_color`. Its parameter `5color` has no `RK` before it, so the colour is passed by
// value. The removed query has no symbol, only its removal text.
const MemberRow kNativeControlMembers[] = {
    {"___background_color___setter(color)", "void", Visibility::Private, 0,
     "__ZN6engine14native_control16background_colorE5color", ""},
    {"is_ready()", "bool", Visibility::Public, Attribute::Removed, "", "in 6.14."},
};

TEST(NativeControl, DeclaresItsSetterAndTheRemovedReadinessQuery) {
    const object_model::ClassPtr control = declared("native_control");
    for (const MemberRow& row : kNativeControlMembers) class_facts::expectMember(control, row);
    EXPECT_EQ(control->vTableGetter->engineSymbol, "__ZN6engine14native_control28___get_native_control_vTableEv");
    const object_model::MethodPtr isReady = control->findMethod("is_ready()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(isReady);
    EXPECT_EQ(isReady->documentation, "");
    // Offset 0 here means that the removed method takes no slot in the table.
    EXPECT_EQ(isReady->vTableOffset, 0u);
}

TEST(NativeControl, IsSealedWithoutEventsAndWithoutAText) {
    const object_model::ClassPtr control = declared("native_control");
    EXPECT_TRUE(control->sealed);
    // Equal ends mean that this class adds no virtual slots of its own. Derived classes therefore
    // start their events where visobj's table ends, as native_browser does at 224.
    EXPECT_EQ(control->vTableTail, declared("visobj")->vTableTail);
    EXPECT_TRUE(control->constants.empty());
    EXPECT_TRUE(control->aliases().empty());
    EXPECT_EQ(control->documentation, "");
}

}  // namespace
