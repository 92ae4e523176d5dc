// The declared `webcam_source`: its fields after the image_buffer part with the state read-only,
// the removed camera permission and update, the requested width and height as components, its own
// one-string `on_error` beside the two-argument one of image_buffer, its events in the slots after
// image_buffer's, and the states and error codes that share their values.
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

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr webcamSource() { return declared("webcam_source"); }

object_model::MethodPtr member(const char* signature) {
    return webcamSource()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

constexpr PropertyRow kProperties[] = {
    {"requested_size", "vec2", 4576, Reach::Field},
    {"state", "int32", 4584, Reach::ReadOnlyField},
    {"index", "int32", 4588, Reach::Field},
    {"device_name", "string", 4592, Reach::Field},
};

TEST(WebcamSource, HoldsItsFieldsAfterTheImageBufferPartAndOnlyItsStateReadOnly) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(webcamSource(), row);
    EXPECT_EQ(webcamSource()->properties.at("state")->documentation, "");
    const object_model::PropertyPtr removed = webcamSource()->properties.at("camera_permission");
    EXPECT_EQ(removed->removalText,
              class_facts::plain("in 5.15, use the :k:class:`permissions<permissions>` object to determine camera "
                                 "permission granted/unknown/denied instead."));
    EXPECT_EQ(removed->getType(), library().findType("void"));
    EXPECT_TRUE(removed->accessorOnly);
    EXPECT_FALSE(removed->readOnly);
}

TEST(WebcamSource, NamesTheComponentsOfItsRequestedSize) {
    EXPECT_EQ(webcamSource()->aliases(),
              (object_model::Class<object_model::Compiler>::FieldAliases{
                  {"requested_width", {"requested_size", "x"}}, {"requested_height", {"requested_size", "y"}}}));
    EXPECT_EQ(webcamSource()->properties.count("requested_width"), 0u);
    // The inherited width and height of the buffer stay reachable.
    EXPECT_EQ(webcamSource()->findAlias("width"), (std::pair<std::string, std::string>{"size", "x"}));
}

const MemberRow kMembers[] = {
    {"play()", "void", Visibility::Public, 0, "__ZN6engine13webcam_source4playEv", ""},
    {"capture_image()", "void", Visibility::Public, 0, "__ZN6engine13webcam_source13capture_imageEv", ""},
    {"update()", "bool", Visibility::Public, Attribute::Removed, "", "in 5.1"},
    {"on_load()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine13webcam_source7on_loadEv", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13webcam_source8on_errorERK6string", ""},
    {"on_capture_image(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13webcam_source16on_capture_imageERK6string", ""},
};

TEST(WebcamSource, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(webcamSource(), row);
    EXPECT_EQ(webcamSource()->vTableGetter->engineSymbol,
              "__ZN6engine13webcam_source27___get_webcam_source_vTableEv");
    EXPECT_EQ(member("update()")->documentation, "");
    EXPECT_EQ(member("on_capture_image(string)")->arguments.at(0).documentation,
              "Filename is the path the captured image was written to on the device.");
}

TEST(WebcamSource, HasItsOwnErrorEventBesideTheOneOfImageBuffer) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_load()", 40}, {"on_error(string)", 48}, {"on_capture_image(string)", 56}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    const object_model::MethodPtr inherited =
        webcamSource()->findMethod("on_error(string, int32)", object_model::ChainMode::DerivedFirst);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->getOwner(), declared("image_buffer"));
    EXPECT_EQ(inherited->vTableOffset, 32u);
    EXPECT_EQ(webcamSource()->methodsByName.count("on_error"), 1u);
}

TEST(WebcamSource, SharesValuesBetweenItsStatesAndItsErrorCodes) {
    const std::map<std::string, uint32_t> expected = {
        {"unknown", 0}, {"playing", 1}, {"stopped", 2},   {"closed", 3},        {"opening", 4},
        {"error", 6},   {"no_error", 0}, {"unplugged", 1}, {"unknown_error", 3}};
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : webcamSource()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(constants, expected);
}

TEST(WebcamSource, ShowsThePermissionsInItsText) {
    const std::string& text = webcamSource()->documentation;
    EXPECT_NE(text.find(":k:class:`native_webcam<native_webcam>`"), std::string::npos);
    EXPECT_NE(text.find("system.permissions.check_camera_permission()"), std::string::npos);
    EXPECT_NE(text.find("method on_camera_permission_denied() override"), std::string::npos);
}

}  // namespace
