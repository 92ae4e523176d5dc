// The declared `permissions`: its fourteen events raised in the global script space, each in its
// slot and registered as the global event of its signature with the class's own record; the
// check, is-required and is-granted methods of the seven kinds with their symbols (the plural name
// of the read/write check, the one parameter of the class), and the texts only the check methods,
// the path and the class carry.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Visibility = object_model::Visibility;

// Checks the class record declared as `permissions`, which pairs questions and requests with
// events that report the outcome. `permissions()` fetches the record; one table describes the
// events, a second the ordinary methods, and each goes through its own helper because the events
// must also be found among the library's global events. The last two tests walk all methods of the
// class, events included, and derive the expected argument count, script entry and text from the
// name or the attribute of each.
object_model::ClassPtr permissions() { return declared("permissions"); }

// Each kind has a granted event followed by its denied one, and the slots rise by 8 from row to
// row: row 0 is at 32 and row 13 at 32 + 13 * 8 = 136. A new pair in the middle would shift
// everything after it, and one at the end would still move the tail. The symbols name the event
// directly under `engine`, without `11permissions`, which sets these global events apart from the
// methods in the second table.
const global_events::EventRow kPermissionEvents[] = {
    {"on_rw_permission_granted()", 32, "__ZN6engine24on_rw_permission_grantedEv"},
    {"on_rw_permission_denied()", 40, "__ZN6engine23on_rw_permission_deniedEv"},
    {"on_camera_permission_granted()", 48, "__ZN6engine28on_camera_permission_grantedEv"},
    {"on_camera_permission_denied()", 56, "__ZN6engine27on_camera_permission_deniedEv"},
    {"on_audio_permission_granted()", 64, "__ZN6engine27on_audio_permission_grantedEv"},
    {"on_audio_permission_denied()", 72, "__ZN6engine26on_audio_permission_deniedEv"},
    {"on_photo_library_permission_granted()", 80, "__ZN6engine35on_photo_library_permission_grantedEv"},
    {"on_photo_library_permission_denied()", 88, "__ZN6engine34on_photo_library_permission_deniedEv"},
    {"on_bluetooth_permission_granted()", 96, "__ZN6engine31on_bluetooth_permission_grantedEv"},
    {"on_bluetooth_permission_denied()", 104, "__ZN6engine30on_bluetooth_permission_deniedEv"},
    {"on_notification_permission_granted()", 112, "__ZN6engine34on_notification_permission_grantedEv"},
    {"on_notification_permission_denied()", 120, "__ZN6engine33on_notification_permission_deniedEv"},
    {"on_exact_alarm_permission_granted()", 128, "__ZN6engine33on_exact_alarm_permission_grantedEv"},
    {"on_exact_alarm_permission_denied()", 136, "__ZN6engine32on_exact_alarm_permission_deniedEv"},
};

// An event has to be found in two ways: through the helper as a global event, and by signature
// among the class's own methods. The second lookup is restricted to the class itself, so a method
// found in a base doesn't count.
TEST(Permissions, RaisesItsEventsInTheGlobalScriptSpace) {
    for (const global_events::EventRow& row : kPermissionEvents) {
        global_events::expectGlobalEvent(permissions(), row);
        const object_model::MethodPtr event = permissions()->findMethod(row.signature, object_model::ChainMode::OwnOnly);
        // Ends the test at the first event that is missing, because the next checks dereference
        // the pointer.
        ASSERT_TRUE(event);
        // An event of this class counts as one entry into script; the ordinary methods are
        // required to have 0 further down.
        EXPECT_EQ(event->entersScript, 1u) << row.signature;
        EXPECT_EQ(event->documentation, "") << row.signature;
    }
    // The last slot ends the class's part of the virtual table.
    EXPECT_EQ(permissions()->vTableTail, 136u + 8);
}

// Three rows for each of the seven kinds, 21 in all: the request, then whether permission is
// required, then whether it is granted. The names come close to those of the events:
// `is_camera_permission_granted()` is a question with `11permissions` in its symbol,
// `on_camera_permission_granted()` an event without it. The read/write question is the only row
// with a parameter, visible in the symbol as `RK6string` where the others end in `Ev`.
const MemberRow kPermissionsMethods[] = {
    {"check_rw_permissions()", "void", Visibility::Public, 0, "__ZN6engine11permissions20check_rw_permissionsEv", ""},
    {"is_rw_permission_required(string)", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions25is_rw_permission_requiredERK6string", ""},
    {"is_rw_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions24is_rw_permission_grantedEv", ""},
    {"check_camera_permission()", "void", Visibility::Public, 0,
     "__ZN6engine11permissions23check_camera_permissionEv", ""},
    {"is_camera_permission_required()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions29is_camera_permission_requiredEv", ""},
    {"is_camera_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions28is_camera_permission_grantedEv", ""},
    {"check_audio_permission()", "void", Visibility::Public, 0, "__ZN6engine11permissions22check_audio_permissionEv",
     ""},
    {"is_audio_permission_required()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions28is_audio_permission_requiredEv", ""},
    {"is_audio_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions27is_audio_permission_grantedEv", ""},
    {"check_photo_library_permission()", "void", Visibility::Public, 0,
     "__ZN6engine11permissions30check_photo_library_permissionEv", ""},
    {"is_photo_library_permission_required()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions36is_photo_library_permission_requiredEv", ""},
    {"is_photo_library_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions35is_photo_library_permission_grantedEv", ""},
    {"check_bluetooth_permission()", "void", Visibility::Public, 0,
     "__ZN6engine11permissions26check_bluetooth_permissionEv", ""},
    {"is_bluetooth_permission_required()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions32is_bluetooth_permission_requiredEv", ""},
    {"is_bluetooth_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions31is_bluetooth_permission_grantedEv", ""},
    {"check_notification_permission()", "void", Visibility::Public, 0,
     "__ZN6engine11permissions29check_notification_permissionEv", ""},
    {"is_notification_permission_required()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions35is_notification_permission_requiredEv", ""},
    {"is_notification_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions34is_notification_permission_grantedEv", ""},
    {"check_exact_alarm_permission()", "void", Visibility::Public, 0,
     "__ZN6engine11permissions28check_exact_alarm_permissionEv", ""},
    {"is_exact_alarm_permission_required()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions34is_exact_alarm_permission_requiredEv", ""},
    {"is_exact_alarm_permission_granted()", "bool", Visibility::Public, 0,
     "__ZN6engine11permissions33is_exact_alarm_permission_grantedEv", ""},
};

// Table rows can only show that the listed names exist. The two counts at the end show that the
// likely misspellings don't: neither a singular read/write check nor a plural camera one.
TEST(Permissions, AsksForEachKindByItsMethods) {
    for (const MemberRow& row : kPermissionsMethods) class_facts::expectMember(permissions(), row);
    EXPECT_EQ(permissions()->vTableGetter->engineSymbol, "__ZN6engine11permissions25___get_permissions_vTableEv");
    // The read/write check keeps its plural name beside the singular ones.
    EXPECT_EQ(permissions()->methodsByName.count("check_rw_permission"), 0u);
    // The reverse of the check above: the plural belongs to the read/write kind, and camera stands
    // here as the example for the singular ones.
    EXPECT_EQ(permissions()->methodsByName.count("check_camera_permissions"), 0u);
}

// Goes through the whole method map, so a method added later is held to the same rules without a
// new row. Anything that takes an argument, apart from the read/write question, fails.
TEST(Permissions, TakesAParameterOnlyToAskAboutAPath) {
    for (const auto& [name, method] : permissions()->methodsByName) {
        // The key is the bare name, without a parameter list, which is why it is compared with
        // `is_rw_permission_required` here while the lookup further down needs the full signature.
        EXPECT_EQ(method->arguments.size(), name == "is_rw_permission_required" ? 1u : 0u) << name;
        // The expectation comes from the method's own attribute and not from its name: whatever is
        // marked `EventDeclaration` must enter script once, and the rest not at all. An event that
        // lost the mark but kept its count of 1 would fail here.
        EXPECT_EQ(method->entersScript, method->has(object_model::MethodAttribute::EventDeclaration) ? 1u : 0u)
            << name;
    }
    EXPECT_EQ(permissions()->findMethod("is_rw_permission_required(string)", object_model::ChainMode::OwnOnly)
                  ->arguments.at(0)
                  .documentation,
              "A file or a directory; the path may be relative or absolute.");
}

// The text is required for the seven `check_` methods and excluded for all others, the events
// among them.
TEST(Permissions, DocumentsTheCheckMethodsAndNotTheQuestions) {
    for (const auto& [name, method] : permissions()->methodsByName) {
        // The prefix includes the underscore. `check_rw_permissions` matches despite its plural,
        // and no name starting with `is_` or `on_` does.
        const bool check = name.starts_with("check_");
        // For `check_camera_permission` the right side is false, so the text must not be empty;
        // for `is_camera_permission_granted` it is true, so the text must be empty.
        EXPECT_EQ(method->documentation.empty(), !check) << name;
    }
    // The class text has to show both halves of the exchange for one kind, camera: the call that
    // asks, made through `system.permissions`, and the overriding handler that receives the
    // answer. Renaming either method means updating that text too.
    EXPECT_NE(permissions()->documentation.find("system.permissions.check_camera_permission()"), std::string::npos);
    EXPECT_NE(permissions()->documentation.find("method on_camera_permission_granted() override"), std::string::npos);
    EXPECT_TRUE(permissions()->sealed);
}

}  // namespace
