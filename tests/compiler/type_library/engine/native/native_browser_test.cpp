// The declared `native_browser`: the URL and the state as read-only fields after native_control's
// part, the eight states numbered without gaps, the members with the engine symbols their engine
// functions have (texts by constant reference), the six events in the slots after native_control's
// (members of the class, not global events), and the quoted texts.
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
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the declared `native_browser`: its two fields, its state constants, its methods and
// events with their symbols, and the place of the events in the vtable. This helper looks up one
// member by full signature among the class's own methods and gives null if there is none, so the
// event test asserts on the result first. Field offsets and slots continue those of
// native_control, so a change to that base class can make tests here fail although native_browser
// itself is unchanged.
object_model::MethodPtr member(const char* signature) {
    return declared("native_browser")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(NativeBrowser, ReadsItsUrlAndStateFromReadOnlyFields) {
    const object_model::ClassPtr browser = declared("native_browser");
    // Each row gives name, type, byte offset and how the property is reached. The url field starts
    // at 752 and state follows 16 bytes later at 768, so both numbers move if anything before them
    // grows.
    class_facts::expectProperty(browser, {"url", "string", 752, Reach::ReadOnlyField});
    class_facts::expectProperty(browser, {"state", "int32", 768, Reach::ReadOnlyField});
    EXPECT_EQ(browser->properties.at("url")->documentation,
              "Returns the currently loaded URL of the native browser object.  This will update to include\n"
              "redirects, but does not update until a new page has been received.");
    EXPECT_EQ(browser->properties.at("state")->documentation, "");
}

TEST(NativeBrowser, NumbersItsStatesWithoutGaps) {
    const object_model::ClassPtr browser = declared("native_browser");
    // The position in this list is the expected value: state_unknown is 0, state_loaded is 4 and
    // state_stopped is 7. A new state belongs at the index equal to its value.
    const std::vector<const char*> inValueOrder = {"state_unknown", "state_initializing", "state_idle",
                                                   "state_loading", "state_loaded", "state_error",
                                                   "state_not_supported", "state_stopped"};
    // Equal sizes, together with finding each listed name below, mean that the class has exactly
    // these states. The assertion stops the test early, since the comparison by position says
    // little once the counts differ.
    ASSERT_EQ(browser->constants.size(), inValueOrder.size());
    for (size_t value = 0; value < inValueOrder.size(); ++value) {
        // at() throws for a name that is not declared, so a renamed state fails the test here
        // instead of being skipped.
        const object_model::ConstantPtr constant = browser->constants.at(inValueOrder[value]);
        EXPECT_EQ(constant->getType(), library().findType("int32")) << inValueOrder[value];
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << inValueOrder[value];
        EXPECT_EQ(constant->value.toInt32(), static_cast<int32_t>(value)) << inValueOrder[value];
        EXPECT_NE(constant->documentation, "") << inValueOrder[value];
    }
    EXPECT_EQ(browser->constants.at("state_not_supported")->documentation,
              "The browser could not be loaded (e.g. WebView2 not installed on Windows).");
}

// Of the four methods only execute_javascript returns a value, a bool. Both parameters of
// on_progress show in its symbol: `RK6string` for the text by constant reference, then `f` for the
// real32 by value.
const MemberRow kNativeBrowserMembers[] = {
    {"stop()", "void", Visibility::Public, 0, "__ZN6engine14native_browser4stopEv", ""},
    {"open(string)", "void", Visibility::Public, 0, "__ZN6engine14native_browser4openERK6string", ""},
    {"display_html(string)", "void", Visibility::Public, 0, "__ZN6engine14native_browser12display_htmlERK6string", ""},
    {"execute_javascript(string)", "bool", Visibility::Public, 0,
     "__ZN6engine14native_browser18execute_javascriptERK6string", ""},
    {"on_initialized()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14native_browser14on_initializedEv", ""},
    {"on_initialization_failed(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14native_browser24on_initialization_failedERK6string", ""},
    {"on_progress(string, real32)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14native_browser11on_progressERK6stringf", ""},
    {"on_complete(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14native_browser11on_completeERK6string", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14native_browser8on_errorERK6string", ""},
    {"on_url_change(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine14native_browser13on_url_changeERK6string", ""},
};

TEST(NativeBrowser, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr browser = declared("native_browser");
    // The rows are matched one by one, so this loop finds a changed or missing member but not an
    // additional one. For events, the check of the table's end in the slot test closes that gap.
    for (const MemberRow& row : kNativeBrowserMembers) class_facts::expectMember(browser, row);
    EXPECT_EQ(browser->vTableGetter->engineSymbol, "__ZN6engine14native_browser28___get_native_browser_vTableEv");
    EXPECT_EQ(member("open(string)")->documentation, "Requests the browser to open a new URL.");
    EXPECT_EQ(member("open(string)")->arguments.at(0).documentation, "url to open");
}

TEST(NativeBrowser, HasItsEventsInTheSlotsAfterNativeControlsAndNotGlobally) {
    // Offsets rise by eight in declaration order, from 224 to 264. Reordering the events in the
    // declaration changes these numbers even if no signature changes.
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_initialized()", 224}, {"on_initialization_failed(string)", 232}, {"on_progress(string, real32)", 240},
        {"on_complete(string)", 248}, {"on_error(string)", 256},            {"on_url_change(string)", 264}};
    const object_model::ClassPtr browser = declared("native_browser");
    // The first event must start exactly where native_control's table ends, at 224, and the last
    // must be the final slot: 264 + 8 = 272 is the end of this class's table. A gap at the start
    // or a seventh event at the end breaks one of the two.
    EXPECT_EQ(slots.front().second, declared("native_control")->vTableTail);
    EXPECT_EQ(slots.back().second + 8, browser->vTableTail);
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        // Passes both when no global event has this signature and when a different method is
        // registered under it, so another owner may use the same signature globally.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    // The loop above asks only about the six known signatures. This one goes through the whole
    // global table by owner, so it also catches an event of this class registered there under a
    // signature not listed here.
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), browser) << signature;
    }
    const object_model::MethodPtr progress = member("on_progress(string, real32)");
    EXPECT_EQ(progress->arguments.at(0).documentation, "");
    // The range has a value outside it: -1 means that no progress is known, so a handler has to
    // test for it before using the number as a fraction.
    EXPECT_EQ(progress->arguments.at(1).documentation, "Percent complete (0 - 1) or -1 if unavailable");
}

}  // namespace
