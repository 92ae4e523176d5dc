// The declared `nfc`: its two global events in their slots and in the library's table of global
// events, the read-only state field, the one method, the signed states out of declaration order,
// and the class text that says where scripts find the object.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::library;
namespace Visibility = object_model::Visibility;

// Checks the declared nfc class against literal rows: its global events, state field, one method,
// class text and numbered states. Each test asks nfc() for the class again, passes rows to the
// shared helpers and then looks at details through findMethod. Two checks reach over to
// nfc_device, once as the type an event hands over and once to show that equal constant names
// carry different numbers.
object_model::ClassPtr nfc() { return declared("nfc"); }

TEST(Nfc, RaisesItsEventsInTheGlobalScriptSpace) {
    const global_events::EventRow events[] = {
        {"on_nfc_error(string)", 32, "__ZN6engine12on_nfc_errorERK6string"},
        {"on_nfc_device_discovered(nfc_device)", 40, "__ZN6engine24on_nfc_device_discoveredEP10nfc_device"},
    };
    // The helper checks the row, then the loop looks the event up again for its texts. The ASSERT
    // lines leave the test before a null event or an empty argument list is touched.
    for (const global_events::EventRow& row : events) {
        global_events::expectGlobalEvent(nfc(), row);
        const object_model::MethodPtr event = nfc()->findMethod(row.signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event);
        ASSERT_EQ(event->arguments.size(), 1u);
        EXPECT_EQ(event->arguments.at(0).documentation, "") << row.signature;
        EXPECT_EQ(event->documentation, "") << row.signature;
    }
    // This lookup needs no null check of its own, because the loop above has already asserted that
    // the same signature is found.
    const object_model::MethodPtr found =
        nfc()->findMethod("on_nfc_device_discovered(nfc_device)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(found->arguments.at(0).name, "device");
    // The argument holds its type weakly, so lock() is needed to compare it. The comparison is by
    // pointer: the parameter must refer to the very type object the library returns for
    // nfc_device.
    EXPECT_EQ(found->arguments.at(0).type.lock(), library().findType("nfc_device"));
}

TEST(Nfc, ReadsItsStateFromAReadOnlyFieldAndTellsWhetherItIsEnabled) {
    class_facts::expectProperty(nfc(), {"state", "int32", 272, class_facts::Reach::ReadOnlyField});
    class_facts::expectMember(nfc(),
                              {"is_enabled()", "bool", Visibility::Public, 0, "__ZN6engine3nfc10is_enabledEv", ""});
    EXPECT_EQ(nfc()->findMethod("is_enabled()", object_model::ChainMode::OwnOnly)->documentation,
              "Returns true if nfc is enabled on the device.");
    EXPECT_EQ(nfc()->vTableGetter->engineSymbol, "__ZN6engine3nfc17___get_nfc_vTableEv");
    EXPECT_EQ(nfc()->documentation, "Found in :k:class:`system<system>`.nfc");
    EXPECT_TRUE(nfc()->sealed);
}

TEST(Nfc, NumbersItsStatesAsSignedCodesOutOfDeclarationOrder) {
    // A map sorts by name, so the order of these entries means nothing and only the pairing of
    // name and number is tested.
    const std::map<std::string, int64_t> expected = {{"unknown", 0},  {"no_nfc", 1},   {"error", 2},
                                                     {"disabled", 3}, {"enabling", 4}, {"enabled", 5}};
    EXPECT_EQ(wireless_codes::codesOf(nfc(), "int32"), expected);
    // The device's error is another code.
    EXPECT_EQ(declared("nfc_device")->constants.at("error")->value.toInt32(), 1);
}

}  // namespace
