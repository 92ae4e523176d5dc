// The declared `nfc_device`: its global error event, the four read-only fields and the two removed
// properties with their notes, the two block methods, the signed codes and the empty class text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// Compares the declared nfc_device class with expected values written out by hand: fields with
// their byte offsets, engine symbols, removal notes and codes. Every test fetches the class anew
// through device() and keeps no state for the next, so their order does not matter. Whole rows go
// to the class_facts, global_events and wireless_codes helpers, while details a row has no place
// for, such as parameter names, are read from the object model directly.
object_model::ClassPtr device() { return declared("nfc_device"); }

TEST(NfcDevice, RaisesItsErrorInTheGlobalScriptSpace) {
    // In the symbol, 19 counts the characters of on_nfc_device_error, P10nfc_device takes the
    // device by pointer and RK6string takes the message by const reference. A renamed event needs
    // a new count as well.
    global_events::expectGlobalEvent(device(), {"on_nfc_device_error(nfc_device, string)", 32,
                                                "__ZN6engine19on_nfc_device_errorEP10nfc_deviceRK6string"});
    const object_model::MethodPtr error =
        device()->findMethod("on_nfc_device_error(nfc_device, string)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(error->arguments.at(0).name, "device");
    EXPECT_EQ(error->arguments.at(1).name, "message");
}

TEST(NfcDevice, ReadsItsDataFromReadOnlyFields) {
    const PropertyRow rows[] = {
        {"state", "int32", 272, Reach::ReadOnlyField},
        {"tag_id", "data", 280, Reach::ReadOnlyField},
        {"tech_list", "list", 304, Reach::ReadOnlyField},
        {"json_enc_nfc_data", "string", 320, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(device(), row);
    // The reference outlives the temporary pointer that device() returns, so it relies on the
    // library keeping the class alive.
    const std::string& json = device()->properties.at("json_enc_nfc_data")->documentation;
    for (const char* part : {"\"MifareUltralight\"", "\"ultralight_c\"", "\"28-2B\"", "\"NfcA\"", "\"NDEF\"",
                             "\"ndef_records\"", "\"text/plain\""}) {
        // The quotes are part of the searched text, so the bare word NfcA in a sentence would not
        // satisfy the check.
        EXPECT_NE(json.find(part), std::string::npos) << part;
    }
}

TEST(NfcDevice, KeepsTheRemovedDemoStringAndSectorCountWithTheirNotes) {
    const std::map<std::string, std::string> expected = class_facts::plain({
        {"demo_string", "in Talvo.5 use json_enc_nfc_data"},
        {"sector_count", "in Talvo.5 see sector_count value in json_enc_nfc_data for MifareClassic tags."},
    });
    std::map<std::string, std::string> removed;
    // Removed properties stay in the class and are recognised by a non-empty removal note.
    // Collecting them first and comparing whole maps makes a third removed property fail the test
    // just as a missing one does.
    for (const auto& [name, property] : device()->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        // A removed property keeps its name and note but has nothing left to read: its type is
        // void, its offset 0, and it has no accessor.
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->getterSignature, "") << name;
        EXPECT_EQ(property->setterSignature, "") << name;
    }
    EXPECT_EQ(removed, expected);
}

TEST(NfcDevice, ReadsBlocksBySectorAndIndex) {
    const MemberRow members[] = {
        {"get_block_count_for_sector(int32)", "int32", Visibility::Public, 0,
         "__ZN6engine10nfc_device26get_block_count_for_sectorEi", ""},
        {"get_block_bytes(int32, int32)", "data", Visibility::Public, 0, "__ZN6engine10nfc_device15get_block_bytesEii",
         ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(device(), row);
    const object_model::MethodPtr bytes =
        device()->findMethod("get_block_bytes(int32, int32)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(bytes->arguments.at(0).name, "sector_idx");
    EXPECT_EQ(bytes->arguments.at(1).name, "block_idx");
    EXPECT_EQ(device()->vTableGetter->engineSymbol, "__ZN6engine10nfc_device24___get_nfc_device_vTableEv");
    EXPECT_TRUE(device()->sealed);
    EXPECT_EQ(device()->documentation, "");
}

TEST(NfcDevice, NumbersItsStatesAsSignedCodes) {
    // The maps are compared whole, so an extra code returned by codesOf fails as well as a changed
    // number.
    const std::map<std::string, int64_t> expected = {{"unknown", 0}, {"error", 1}, {"connected", 2}};
    EXPECT_EQ(wireless_codes::codesOf(device(), "int32"), expected);
}

}  // namespace
