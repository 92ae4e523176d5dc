// The declared `wifi`: its three global events in their slots and in the library's table of global
// events, the scan result's six parameters; the methods with the two removed switches, which have no
// symbol; no properties; and the unsigned states.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Tests the declared wifi class: global scan events, methods, two removed switches and the
// numbered states. wifi() returns the class and own() looks up a single method on it. Shared
// helpers compare whole rows, and the tests add checks on texts and parameter names. State is read
// through a method here, so the class is also required to have no properties.
object_model::ClassPtr wifi() { return declared("wifi"); }

// Takes the full signature with parameter types. A failed lookup is caught by an assertion only
// where the caller makes one.
object_model::MethodPtr own(const char* signature) {
    return wifi()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// Shared by enable() and disable(), so that both rows expect the same wording.
constexpr const char kSwitchingRemoved[] = "in 5.17 because Android Q removes the ability to turn Wifi on/off.";

TEST(Wifi, RaisesItsEventsInTheGlobalScriptSpace) {
    // The slots follow one another in steps of eight, 32, 40 and 48. In the first symbol each
    // string is written out again as RK6string instead of being shortened to a back reference, ii
    // stands for the two int32 values and y for the uint64.
    const global_events::EventRow events[] = {
        {"on_wifi_scan_result(string, string, int32, int32, string, uint64)", 32,
         "__ZN6engine19on_wifi_scan_resultERK6stringRK6stringiiRK6stringy"},
        {"on_wifi_scan_complete()", 40, "__ZN6engine21on_wifi_scan_completeEv"},
        {"on_wifi_scan_results_denied()", 48, "__ZN6engine27on_wifi_scan_results_deniedEv"},
    };
    for (const global_events::EventRow& row : events) global_events::expectGlobalEvent(wifi(), row);
    EXPECT_EQ(own("on_wifi_scan_complete()")->documentation,
              "Note: if both wifi and always on scanning are disabled, this will NOT fire.");
    EXPECT_TRUE(own("on_wifi_scan_results_denied()")
                    ->documentation.starts_with("Scan results require ACCESS_COARSE_LOCATION or ACCESS_FINE_LOCATION "
                                                "permission. If denied by the user, this "
                                                "event is raised."));
}

TEST(Wifi, ReportsEachNetworkFoundWithSixDocumentedParameters) {
    const object_model::MethodPtr result = own("on_wifi_scan_result(string, string, int32, int32, string, uint64)");
    ASSERT_TRUE(result);
    // The names are collected in order and compared as one list, which fixes the number of
    // parameters along with their sequence.
    std::vector<std::string> names;
    for (const object_model::Argument& argument : result->arguments) {
        names.push_back(argument.name);
        EXPECT_NE(argument.documentation, "") << argument.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ssid", "mac", "frequency", "rssi", "capabilities", "age"}));
    EXPECT_EQ(result->arguments.at(0).documentation, "The network name.");
    EXPECT_EQ(result->arguments.at(5).documentation, "Time in ms from when this result was seen.");
    EXPECT_EQ(result->documentation, "");
}

// A removed method keeps its signature and return type, but its symbol is empty and the last
// column holds the note. A method still in use is the reverse: it has a symbol and no note.
const MemberRow kMembers[] = {
    {"get_state()", "uint32", Visibility::Public, 0, "__ZN6engine4wifi9get_stateEv", ""},
    {"enable()", "bool", Visibility::Public, Attribute::Removed, "", kSwitchingRemoved},
    {"disable()", "bool", Visibility::Public, Attribute::Removed, "", kSwitchingRemoved},
    {"start_scan()", "bool", Visibility::Public, 0, "__ZN6engine4wifi10start_scanEv", ""},
    {"always_on_scanning_enabled()", "bool", Visibility::Public, 0, "__ZN6engine4wifi26always_on_scanning_enabledEv",
     ""},
    {"request_always_on_scanning()", "void", Visibility::Public, 0, "__ZN6engine4wifi26request_always_on_scanningEv",
     ""},
};

TEST(Wifi, DeclaresItsMethodsWithTheTwoRemovedSwitches) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(wifi(), row);
    // The removal note is stored apart from the documentation, which stays empty for both
    // switches.
    for (const char* removed : {"enable()", "disable()"}) EXPECT_EQ(own(removed)->documentation, "") << removed;
    EXPECT_TRUE(own("get_state()")->documentation.starts_with("Returns the current state of the wifi module."));
    EXPECT_EQ(wifi()->vTableGetter->engineSymbol, "__ZN6engine4wifi18___get_wifi_vTableEv");
    EXPECT_TRUE(wifi()->properties.empty());
    EXPECT_TRUE(wifi()->sealed);
}

TEST(Wifi, NumbersItsStatesAsUnsignedCodes) {
    // The numbering is the class's own: enabled comes before enabling here, 3 and 4, whereas nfc
    // has enabling at 4 and enabled at 5.
    const std::map<std::string, int64_t> expected = {
        {"unknown", 0}, {"disabled", 1}, {"disabling", 2}, {"enabled", 3}, {"enabling", 4}};
    EXPECT_EQ(wireless_codes::codesOf(wifi(), "uint32"), expected);
    EXPECT_TRUE(wifi()->documentation.starts_with(".. attention::\n\n  Currently only implemented for Android."));
}

}  // namespace
