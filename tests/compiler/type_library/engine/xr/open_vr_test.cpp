// The declared `open_vr`: the events as members of the class in their slots, the generated
// members, the plain writable fields and a few of their offsets, the button constants, which
// members carry no text, and what the class text holds.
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

// Checks the declared open_vr class, with member() finding one of its methods by full signature.
// Some tests compare literal rows for symbols, slots and field offsets; others walk every property
// or constant and apply one rule to each. The last ones look at documentation, including where it
// must be empty. Counts are asserted beside the loops, so a newly declared property or constant
// has to be accounted for here.
object_model::MethodPtr member(const char* signature) {
    return declared("open_vr")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The spelling update_matricies belongs to the script signature and to the symbol, where 16 counts
// its characters. Both must match the declaration letter for letter.
const MemberRow kOpenVrMembers[] = {
    // An event of the class is a member function of the class in the engine too.
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine7open_vr8on_errorERK6string", ""},
    {"update_matricies()", "void", Visibility::Public, 0, "__ZN6engine7open_vr16update_matriciesEv", ""},
};

TEST(OpenVr, DeclaresItsDepartingMembers) {
    const object_model::ClassPtr openVr = declared("open_vr");
    for (const MemberRow& row : kOpenVrMembers) class_facts::expectMember(openVr, row);
}

TEST(OpenVr, HasItsEventsAsMembersInSlotsFromTheEndOfStobj) {
    struct Slot {
        const char* signature;
        uint64_t offset;
    };
    // Each slot is eight bytes after the one before, from 32 to 72. The offsets are written out
    // rather than counted up, so a moved event is reported with its own expected number.
    const Slot slots[] = {
        {"on_error(string)", 32},
        {"on_controller_connect(int32)", 40},
        {"on_button_down(uint32, int32)", 48},
        {"on_button_up(uint32, int32)", 56},
        {"on_trigger(real32, int32)", 64},
        {"on_touchpad(real32, real32, int32)", 72},
    };
    for (const Slot& slot : slots) {
        // Adds the signature to failure messages, because the checks below would otherwise not
        // tell which row failed.
        SCOPED_TRACE(slot.signature);
        const object_model::MethodPtr event = member(slot.signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, slot.offset);
        // Compares the complete attribute value instead of testing one flag, so an additional flag
        // such as Static fails too.
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration) << "not static";
        // Compares pointers, so a global event of the same signature declared by another class
        // would not disturb the check.
        EXPECT_NE(library().findGlobalEvent(slot.signature), event) << "a member, not a global event";
    }
    // The last event starts at 72 and takes eight bytes, which gives 80. An event added at the end
    // moves this value as well.
    EXPECT_EQ(declared("open_vr")->vTableTail, 80u) << "the end of the last slot";
}

TEST(OpenVr, HoldsPlainWritableDocumentedFields) {
    const object_model::ClassPtr openVr = declared("open_vr");
    // The loop below asks the same of every property, so the count is what notices one that was
    // added or lost.
    ASSERT_EQ(openVr->properties.size(), 18u);
    for (const auto& [name, property] : openVr->properties) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(property->readOnly) << "the matrices and joystick vectors are assigned too";
        EXPECT_FALSE(property->accessorOnly);
        // Empty accessor signatures mean that reads and writes go straight to the field, with no
        // engine function in between.
        EXPECT_EQ(property->setterSignature, "");
        EXPECT_EQ(property->getterSignature, "");
        EXPECT_FALSE(property->isInstance);
        EXPECT_NE(property->documentation, "");
    }
    struct Field {
        const char* name;
        const char* type;
        uint64_t offset;
    };
    // A sample spread over the object, from the first field to a late one. A field inserted early
    // shifts the later offsets and is noticed here. For instance, heading_offset at 804 lies 16
    // bytes after the quat at 788.
    const Field fields[] = {
        {"left_eye_texture", "texture_buffer", 272}, {"render_target_height", "uint32", 292},
        {"head_matrix", "mat4", 432},               {"controller_1", "mat4", 624},
        {"joystick_2", "vec2", 760},                {"head_position_override", "vec3", 772},
        {"head_orientation_override", "quat", 788}, {"heading_offset", "real32", 804},
    };
    for (const Field& field : fields) {
        const object_model::PropertyPtr property = openVr->properties.at(field.name);
        // Types are compared as objects of the library, not by name. For a field, index is its
        // byte offset.
        EXPECT_EQ(property->getType(), library().findType(field.type)) << field.name;
        EXPECT_EQ(property->index, field.offset) << field.name;
    }
}

TEST(OpenVr, DocumentsEachJoystickForTheControllerOfItsNumber) {
    const object_model::ClassPtr openVr = declared("open_vr");
    // The deduced pairs hold plain character pointers, so literals of different lengths still give
    // one element type for the list. Number 1 must be described as left and number 2 as right, for
    // joystick and controller alike.
    for (const auto& [property, side] : {std::pair{"joystick_1", "left"}, std::pair{"controller_1", "left"},
                                         std::pair{"joystick_2", "right"}, std::pair{"controller_2", "right"}}) {
        EXPECT_NE(openVr->properties.at(property)->documentation.find(side), std::string::npos) << property;
    }
}

TEST(OpenVr, NamesTheButtonsByUnsignedDocumentedConstants) {
    const object_model::ClassPtr openVr = declared("open_vr");
    const std::vector<std::pair<const char*, uint32_t>> buttons = {
        {"button_grip", 0}, {"button_app_menu", 1}, {"button_trigger", 2}, {"button_touchpad", 3}};
    // With the size equal and each of the four different names found by at(), the class can hold
    // no other constant.
    ASSERT_EQ(openVr->constants.size(), buttons.size());
    for (const auto& [name, value] : buttons) {
        const object_model::ConstantPtr constant = openVr->constants.at(name);
        // The declared type and the type tag of the stored value are separate facts. Checking the
        // number alone would let a signed 3 pass as an unsigned one.
        EXPECT_EQ(constant->getType()->getName(), "uint32") << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->value.toUInt32(), value) << name;
        EXPECT_NE(constant->documentation, "") << name;
    }
}

TEST(OpenVr, LeavesTheTextsOfTheErrorEventAndOfSomeArgumentsEmpty) {
    // Empty texts are expected values here, not gaps to fill in: adding documentation to the
    // declaration means changing this test.
    const object_model::MethodPtr error = member("on_error(string)");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->documentation, "");
    EXPECT_EQ(error->arguments.at(0).documentation, "");
    EXPECT_EQ(member("on_controller_connect(int32)")->arguments.at(0).documentation, "");
    const object_model::MethodPtr touchpad = member("on_touchpad(real32, real32, int32)");
    // Only the third argument of on_touchpad has a text; the first two are declared without one.
    EXPECT_EQ(touchpad->arguments.at(0).documentation, "");
    EXPECT_EQ(touchpad->arguments.at(1).documentation, "");
    EXPECT_NE(touchpad->arguments.at(2).documentation, "");
    // The method itself is documented while none of its arguments is, so the two are checked
    // apart.
    for (const object_model::Argument& argument : member("export_model(string, string, bool)")->arguments) {
        EXPECT_EQ(argument.documentation, "") << argument.name;
    }
    for (const char* documented : {"start()", "stop()", "export_model(string, string, bool)", "update_matricies()",
                                   "send_textures()", "send_haptic_pulse(int32, uint32, int32)"}) {
        EXPECT_NE(member(documented)->documentation, "") << documented;
    }
    for (const char* generated : {"___aconstructor(stobj, string)", "___destructor()"}) {
        EXPECT_EQ(member(generated)->documentation, "") << generated;
    }
    // The searched text includes the quotes around the extension, so it must appear quoted in the
    // documentation.
    EXPECT_NE(member("export_model(string, string, bool)")->documentation.find("\".km\""), std::string::npos);
}

TEST(OpenVr, DocumentsTheClassWithTheRuntimeLinkAnExampleAndThePlatformLimit) {
    const std::string& text = declared("open_vr")->documentation;
    EXPECT_TRUE(text.starts_with("`OpenVR <https://")) << "opens with the runtime maker's link";
    // The parts contain markup and line breaks, so layout is tested along with wording. The Usage
    // heading, for example, matches only with a line of five equals signs directly above and below
    // it.
    for (const char* part : {".. attention::", ".. sourcecode:: kestro", "  instance open_vr vr\n",
                             ":k:const:`button_grip<open_vr::button_grip>`", ":k:meth:`start()<open_vr.start>`",
                             ":k:event:`on_tick<program::on_tick>`", "=====\nUsage\n=====\n", "DirectX 11"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
