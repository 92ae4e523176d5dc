// The declared `native_webcam`: the index in place, the mirroring assigned through the engine and
// the two read-only states one byte apart, the preview and capture members with the engine symbols
// their engine functions have (texts by constant reference, written out each time), the three
// events in the slots after native_control's, and the four error conditions.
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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

constexpr PropertyRow kProperties[] = {
    {"index", "int32", 752, Reach::Field},
    {"preview_mirroring", "bool", 756, Reach::SetField},
    {"capturing", "bool", 757, Reach::ReadOnlyField},
    {"previewing", "bool", 758, Reach::ReadOnlyField},
};

TEST(NativeWebcam, DeclaresItsFieldsByFormAndOffset) {
    const object_model::ClassPtr webcam = declared("native_webcam");
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(webcam, row);
        EXPECT_EQ(webcam->properties.at(row.name)->documentation, "") << row.name;
    }
}

const MemberRow kNativeWebcamMembers[] = {
    {"start_preview()", "bool", Visibility::Public, 0, "__ZN6engine13native_webcam13start_previewEv", ""},
    {"stop_preview()", "bool", Visibility::Public, 0, "__ZN6engine13native_webcam12stop_previewEv", ""},
    {"start_capture(string)", "bool", Visibility::Public, 0, "__ZN6engine13native_webcam13start_captureERK6string",
     ""},
    {"stop_capture()", "bool", Visibility::Public, 0, "__ZN6engine13native_webcam12stop_captureEv", ""},
    {"capture_image(string)", "bool", Visibility::Public, 0, "__ZN6engine13native_webcam13capture_imageERK6string",
     ""},
    {"___preview_mirroring___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine13native_webcam17preview_mirroringEb", ""},
    {"on_complete()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13native_webcam11on_completeEv", ""},
    {"on_barcode(string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13native_webcam10on_barcodeERK6stringRK6string", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13native_webcam8on_errorERK6string", ""},
};

TEST(NativeWebcam, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr webcam = declared("native_webcam");
    for (const MemberRow& row : kNativeWebcamMembers) class_facts::expectMember(webcam, row);
    EXPECT_EQ(webcam->vTableGetter->engineSymbol, "__ZN6engine13native_webcam27___get_native_webcam_vTableEv");
    EXPECT_EQ(webcam->findMethod("capture_image(string)", object_model::ChainMode::OwnOnly)->documentation,
              "Captures a still image at the highest resolution the native camera supports, to the specified "
              "filename.");
    EXPECT_EQ(webcam->findMethod("start_preview()", object_model::ChainMode::OwnOnly)->documentation, "");
    EXPECT_TRUE(webcam->documentation.starts_with(
        "Provides a wrapper to a native camera view on mobile devices (Android and iOS; not implemented on Windows "
        "or OSX)."));
}

TEST(NativeWebcam, HasItsEventsInTheSlotsAfterNativeControlsAndNotGlobally) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_complete()", 224}, {"on_barcode(string, string)", 232}, {"on_error(string)", 240}};
    const object_model::ClassPtr webcam = declared("native_webcam");
    EXPECT_EQ(slots.back().second + 8, webcam->vTableTail);
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = webcam->findMethod(signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    const object_model::MethodPtr barcode =
        webcam->findMethod("on_barcode(string, string)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(barcode->arguments.at(0).name, "type");
    EXPECT_EQ(barcode->arguments.at(1).name, "value");
}

TEST(NativeWebcam, NamesItsErrorConditionsWithConsecutiveValues) {
    const std::vector<const char*> inValueOrder = {"no_error", "unplugged", "access_denied", "unknown_error"};
    const object_model::ClassPtr webcam = declared("native_webcam");
    ASSERT_EQ(webcam->constants.size(), inValueOrder.size());
    for (size_t value = 0; value < inValueOrder.size(); ++value) {
        const object_model::ConstantPtr constant = webcam->constants.at(inValueOrder[value]);
        EXPECT_EQ(constant->getType(), library().findType("int32")) << inValueOrder[value];
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << inValueOrder[value];
        EXPECT_EQ(constant->value.toInt32(), static_cast<int32_t>(value)) << inValueOrder[value];
    }
}

}  // namespace
