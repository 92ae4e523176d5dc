// The declared `image_source`: the file name assigned through the engine, which loads it, the
// removed size limits, the two overloads each of the window and desktop captures, the events in the
// slots after image_buffer's, and its own error codes, which stand before image_buffer's of the
// same names.
#include <gtest/gtest.h>

#include <map>
#include <string>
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

object_model::ClassPtr imageSource() { return declared("image_source"); }

// Searches image_source alone. This matters for names such as reset, which image_buffer declares
// too with other arguments.
object_model::MethodPtr member(const char* signature) {
    return imageSource()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(ImageSource, AssignsItsFileThroughTheEngineAndNoLongerHasSizeLimits) {
    // The filters' test pins the size of image_buffer at 4576, so the file name is the first field
    // after that part. A field added to image_buffer moves this offset as well.
    class_facts::expectProperty(imageSource(), {"filename", "string", 4576, Reach::SetField});
    EXPECT_EQ(imageSource()->properties.at("filename")->documentation,
              "Causes an immediate synchronous load of the file. Raises "
              ":k:event:`on_from_image_error<image_source.on_from_image_error>`\nif there is a problem.");
    for (const char* removed : {"max_width", "max_height"}) {
        // at() throws if the name is gone, so the record of a removed property has to stay in the
        // class; the checks below expect it to have a note but neither a value type nor an offset.
        const object_model::PropertyPtr property = imageSource()->properties.at(removed);
        EXPECT_EQ(property->removalText, "in 5.2") << removed;
        EXPECT_EQ(property->getType(), library().findType("void")) << removed;
        EXPECT_EQ(property->index, 0u) << removed;
    }
}

// The setter takes its string by value, written E6string, while the captures and the error event
// take theirs by constant reference, written RK6string. Events have a symbol like ordinary methods
// and differ in the attribute column.
const MemberRow kMembers[] = {
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine12image_source8filenameE6string", ""},
    {"from_hwnd(string, string)", "void", Visibility::Public, 0,
     "__ZN6engine12image_source9from_hwndERK6stringRK6string", ""},
    {"from_hwnd(string, string, int32, int32, int32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine12image_source9from_hwndERK6stringRK6stringiiii", ""},
    {"from_desktop()", "void", Visibility::Public, 0, "__ZN6engine12image_source12from_desktopEv", ""},
    {"from_desktop(int32, int32, int32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine12image_source12from_desktopEiiii", ""},
    {"reset(uint32, uint32, color)", "void", Visibility::Public, 0, "__ZN6engine12image_source5resetEjjRK5color", ""},
    {"on_from_image_error(uint32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine12image_source19on_from_image_errorEjRK6string", ""},
    {"on_from_image_complete()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine12image_source22on_from_image_completeEv", ""},
};

TEST(ImageSource, DeclaresItsCapturesAndEventsWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(imageSource(), row);
    EXPECT_EQ(imageSource()->vTableGetter->engineSymbol, "__ZN6engine12image_source26___get_image_source_vTableEv");
    // Its reset fills with a colour; image_buffer's from raw data stays beside it.
    EXPECT_TRUE(imageSource()->findMethod("reset(uint32, uint32, uint32, uint32, data)",
                                          object_model::ChainMode::DerivedFirst));
    EXPECT_EQ(member("from_hwnd(string, string)")->arguments.at(0).documentation,
              "Name of the \"window class\" of the window to grab");
    EXPECT_EQ(member("from_desktop(int32, int32, int32, int32)")->arguments.at(3).documentation,
              "The height of the rectangle to copy from");
    // from_heic has no row in kMembers; this lookup is its one check here.
    EXPECT_EQ(member("from_heic(string)")->arguments.at(0).documentation, "");
}

TEST(ImageSource, ReportsItsCapturesInTheSlotsAfterImageBuffers) {
    // The offsets are literals: 40 is where image_buffer's slots end, as checked below, and one
    // slot of 8 bytes further is 48. An event added to image_buffer would shift both.
    const std::map<std::string, uint64_t> slots = {{"on_from_image_error(uint32, string)", 40},
                                                   {"on_from_image_complete()", 48}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature.c_str());
        // A failed ASSERT leaves the whole test, not just this round of the loop, so the remaining
        // checks are then not reported.
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_EQ(event->documentation, "") << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    EXPECT_EQ(declared("image_buffer")->vTableTail, 40u);
    const object_model::MethodPtr error = member("on_from_image_error(uint32, string)");
    // The code comes first and the text second, the reverse of image_buffer's on_error(string,
    // int32), so the two argument texts change places as well.
    EXPECT_EQ(error->arguments.at(0).documentation, "One of the error code `constants`_.");
    EXPECT_EQ(error->arguments.at(1).documentation, "A brief description of the error.");
}

TEST(ImageSource, NumbersItsOwnErrorsBeforeThoseOfImageBuffer) {
    const std::map<std::string, uint32_t> expected = {
        {"error_none", 0},           {"error_unknown", 1},          {"error_no_such_window", 2},
        {"error_no_image_content", 3}, {"error_unknown_image_format", 4}, {"error_file_does_not_exist", 5},
        {"error_empty_filename", 6}};
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : imageSource()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        // Both sides are booleans: a constant must lack a text exactly when it is not
        // error_no_such_window. The one comparison thus covers the documented constant and the
        // undocumented ones.
        EXPECT_EQ(constant->documentation.empty(), name != "error_no_such_window") << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    // The whole map is compared, so an added, lost or renumbered error fails here.
    EXPECT_EQ(constants, expected);
    // The nearer class's constant of a name wins: 1 here, all bits set in image_buffer.
    EXPECT_EQ(imageSource()->findConstant("error_unknown")->value.toUInt32(), 1u);
    // Reads the base's own table directly, which shows that image_source's constant stands beside
    // the other one and does not replace it.
    EXPECT_EQ(declared("image_buffer")->constants.at("error_unknown")->value.toUInt32(), 0xFFFFFFFFu);
}

TEST(ImageSource, RefersToItsParentInItsText) {
    // This link has a space before the angle bracket, unlike the links in the texts of display_2d
    // and image_buffer, and the exact comparison keeps it.
    EXPECT_EQ(imageSource()->documentation,
              "Most of the methods for image_source are documented in its parent class\n"
              ":k:class:`image_buffer <image_buffer>`.");
}

}  // namespace
