// The declaration of the engine class `permissions`: the one engine object, reached through
// `system.permissions`, through which a script asks whether the operating system granted the
// application a permission and asks the user for one. Each of the seven permission kinds has a
// check method, an is-required and an is-granted method, and a granted and a denied event; the
// answers are raised in the global script space, one callback point for all interested objects.
// Sealed, no constructors.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The pieces are adjacent literals that the language joins into one string, so each piece has to
// bring its own spaces and "\n"; a dropped trailing space would glue two words together. Blank
// lines and indentation are part of the markup: the sample belongs to its directive because it is
// indented. The pattern tests granted before required. With granted false and required true, it
// calls the check method and waits for an event; with both false, the user has already refused,
// and asking is skipped. Nothing ties the member names quoted here to the tables below, so a
// rename must be made in both places.
constexpr const char kPermissionsDoc[] =
    "In effect a singleton for the global permission events: it gives scripts one callback point from which all "
    "interested objects are notified.\n\n"
    "For each permission the pattern is:\n\n"
    "1. If the is-granted method returns true, do the action that needs the permission.\n"
    "2. Otherwise, if the is-required method returns true (the permission has not been asked for yet), call the "
    "check method, then wait for the granted or the denied event.\n"
    "3. Otherwise the user has denied the permission.\n\n"
    "For the camera:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method take_picture()\n"
    "     if system.permissions.is_camera_permission_granted()\n"
    "        start_camera()\n"
    "     elseif system.permissions.is_camera_permission_required()\n"
    "        system.permissions.check_camera_permission()\n"
    "     else\n"
    "        print(\"the camera permission was denied\")\n"
    "     end\n"
    "  end\n\n"
    "  method on_camera_permission_granted() override\n"
    "     start_camera()\n"
    "  end\n\n"
    "  method on_camera_permission_denied() override\n"
    "     print(\"the camera permission was denied\")\n"
    "  end\n\n"
    ".. note::\n\n"
    "   More permission handling will move into this object over time.";

// Held apart from the method table because of its length, and used by one row there,
// `check_rw_permissions`. That method returns void, so a script learns the answer from the two
// events named here and not from the call. Since the events may come at any time, a handler must
// cope with one that follows no check of its own, and with a denial after an earlier grant. The
// closing note speaks of the permission functions in general, not just of this one. References to
// events are written with `::` and references to methods in the table below with a dot; keep that
// difference when adding text.
constexpr const char kCheckRwDoc[] =
    "Call this when a path or file name has left the application package's sandbox on Android, for example a "
    "path in the application-data folder of external storage such as "
    "\"/storage/emulated/0/Android/data/com.example.app/files/notes.txt\". The answer arrives as "
    ":k:event:`on_rw_permission_granted<permissions::on_rw_permission_granted>` or "
    ":k:event:`on_rw_permission_denied<permissions::on_rw_permission_denied>`.\n\n"
    ".. note::\n\n"
    "   The user can change a permission while the application runs, so the granted and denied events can come "
    "at any time.\n\n"
    ".. note::\n\n"
    "   The permission functions are benign while permissions are undetermined or denied: they take no action, "
    "and what they return signals failure or is an empty container.";

// The rows run in groups of three per kind: check, is-required, is-granted. The check row returns
// void because the user's answer comes later through an event, while the other two return bool at
// once, so a script can poll them before asking. The read-write kind departs from the pattern: its
// check name is plural, and its is-required row takes a path, as the need depends on the file
// concerned. No row sets a vtable offset; that is left to the event rows. A new kind takes three
// rows here, two event rows and a `vTableTail` larger by 16.
constexpr MethodDecl kPermissionsMethods[] = {
    {.name = "check_rw_permissions", .result = "void", .documentation = kCheckRwDoc},
    {.name = "is_rw_permission_required", .result = "bool",
     .arguments = {{"string", "path", "A file or a directory; the path may be relative or absolute."}}},
    {.name = "is_rw_permission_granted", .result = "bool"},
    {.name = "check_camera_permission", .result = "void",
     .documentation = "Asks for camera permission. Call it when the permission is needed; find that out first with "
                      ":k:meth:`is_camera_permission_required<permissions.is_camera_permission_required>`. The "
                      "answer arrives as "
                      ":k:event:`on_camera_permission_granted<permissions::on_camera_permission_granted>` or "
                      ":k:event:`on_camera_permission_denied<permissions::on_camera_permission_denied>`."},
    {.name = "is_camera_permission_required", .result = "bool"},
    {.name = "is_camera_permission_granted", .result = "bool"},
    {.name = "check_audio_permission", .result = "void",
     .documentation = "Asks for audio permission. Call it when the permission is needed; find that out first with "
                      ":k:meth:`is_audio_permission_required<permissions.is_audio_permission_required>`. The answer "
                      "arrives as :k:event:`on_audio_permission_granted<permissions::on_audio_permission_granted>` "
                      "or :k:event:`on_audio_permission_denied<permissions::on_audio_permission_denied>`."},
    {.name = "is_audio_permission_required", .result = "bool"},
    {.name = "is_audio_permission_granted", .result = "bool"},
    {.name = "check_photo_library_permission", .result = "void",
     .documentation = "Asks for photo library permission. Call it when the permission is needed; find that out first "
                      "with "
                      ":k:meth:`is_photo_library_permission_required<permissions.is_photo_library_permission_required>`. "
                      "The answer arrives as "
                      ":k:event:`on_photo_library_permission_granted<permissions::on_photo_library_permission_granted>` "
                      "or "
                      ":k:event:`on_photo_library_permission_denied<permissions::on_photo_library_permission_denied>`."},
    {.name = "is_photo_library_permission_required", .result = "bool"},
    {.name = "is_photo_library_permission_granted", .result = "bool"},
    {.name = "check_bluetooth_permission", .result = "void",
     .documentation = "Asks for Bluetooth permission. Call it when the permission is needed; find that out first "
                      "with "
                      ":k:meth:`is_bluetooth_permission_required<permissions.is_bluetooth_permission_required>`. The "
                      "answer arrives as "
                      ":k:event:`on_bluetooth_permission_granted<permissions::on_bluetooth_permission_granted>` or "
                      ":k:event:`on_bluetooth_permission_denied<permissions::on_bluetooth_permission_denied>`.\n\n"
                      "On iOS, if Bluetooth is switched off, granting the permission leads to a prompt to switch it "
                      "on in the settings. On Android, if Bluetooth is off, the prompt to switch it on comes after "
                      "the permission is granted, when a Bluetooth function is used."},
    {.name = "is_bluetooth_permission_required", .result = "bool"},
    {.name = "is_bluetooth_permission_granted", .result = "bool"},
    {.name = "check_notification_permission", .result = "void",
     .documentation = "Asks for notification permission. Call it when the permission is needed; find that out first "
                      "with "
                      ":k:meth:`is_notification_permission_required<permissions.is_notification_permission_required>`. "
                      "The answer arrives as "
                      ":k:event:`on_notification_permission_granted<permissions::on_notification_permission_granted>` "
                      "or "
                      ":k:event:`on_notification_permission_denied<permissions::on_notification_permission_denied>`."},
    {.name = "is_notification_permission_required", .result = "bool"},
    {.name = "is_notification_permission_granted", .result = "bool"},
    {.name = "check_exact_alarm_permission", .result = "void",
     .documentation = "Asks for the permission to schedule exact alarms. Call it when the permission is needed; "
                      "find that out first with "
                      ":k:meth:`is_exact_alarm_permission_required<permissions.is_exact_alarm_permission_required>`. "
                      "The answer arrives as "
                      ":k:event:`on_exact_alarm_permission_granted<permissions::on_exact_alarm_permission_granted>` "
                      "or "
                      ":k:event:`on_exact_alarm_permission_denied<permissions::on_exact_alarm_permission_denied>`."},
    {.name = "is_exact_alarm_permission_required", .result = "bool"},
    {.name = "is_exact_alarm_permission_granted", .result = "bool"},
};

// The slots after those of stobj, a granted and a denied event per kind.
constexpr MethodDecl kPermissionsEvents[] = {
    {.name = "on_rw_permission_granted", .result = "void", .vTableOffset = 32},
    {.name = "on_rw_permission_denied", .result = "void", .vTableOffset = 40},
    {.name = "on_camera_permission_granted", .result = "void", .vTableOffset = 48},
    {.name = "on_camera_permission_denied", .result = "void", .vTableOffset = 56},
    {.name = "on_audio_permission_granted", .result = "void", .vTableOffset = 64},
    {.name = "on_audio_permission_denied", .result = "void", .vTableOffset = 72},
    {.name = "on_photo_library_permission_granted", .result = "void", .vTableOffset = 80},
    {.name = "on_photo_library_permission_denied", .result = "void", .vTableOffset = 88},
    {.name = "on_bluetooth_permission_granted", .result = "void", .vTableOffset = 96},
    {.name = "on_bluetooth_permission_denied", .result = "void", .vTableOffset = 104},
    {.name = "on_notification_permission_granted", .result = "void", .vTableOffset = 112},
    {.name = "on_notification_permission_denied", .result = "void", .vTableOffset = 120},
    {.name = "on_exact_alarm_permission_granted", .result = "void", .vTableOffset = 128},
    {.name = "on_exact_alarm_permission_denied", .result = "void", .vTableOffset = 136},
};

// `vTableTail` is the end of the last event slot: the fourteen events start at 32 and take 8 bytes
// each, so 32 + 14 * 8 = 144, which is also 136 + 8. It must grow with the event table, or a new
// slot would lie beyond the stated end. The size stays at 272, the offset at which the first
// property of `process` lies, in keeping with a class that declares no properties. `GlobalEvents`
// marks the events as raised in the global script space; `process` has events too but does not
// carry the flag. `Sealed` stands where a class that scripts make has `Lifecycle`.
constexpr TypeDecl kPermissions{
    .name = "permissions",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 144,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter | ClassFlag::GlobalEvents,
    .methods = kPermissionsMethods,
    .events = kPermissionsEvents,
    .documentation = kPermissionsDoc,
};

}  // namespace

// The descriptor and its tables have internal linkage through the unnamed namespace, so this span
// is the way to them from outside. It stands after that namespace closes because a qualified name
// such as `units::permissions` can be defined only from a scope that encloses `units`, and it must
// already be declared, here through the included header. A span owns nothing: it holds the address
// of `kPermissions`, which has static storage duration and so lives as long as the program. The
// count 1 is written by hand; a second descriptor would need an array and a new count.
constexpr std::span<const TypeDecl> units::permissions{&kPermissions, 1};

}  // namespace type_library
