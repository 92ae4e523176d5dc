// The declaration of the engine class `program`, the application object of a running script
// program: its start-up, per-frame and shutdown events and those by which the operating system
// reports suspend, resume, shutdown, a launching URI or a pressed alarm; the facts of the process,
// the versions of the engine and of the app, its sub-objects (metrics, default style, window),
// singleton apps, scheduled alarms and sharing. Its events are global, so scripts handle them
// with methods at file level; the one program object is the global `program`, the same object as
// `system.program`.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- events ---

constexpr const char kPushRemoved[] = "in 6.11. Push notifications removed. No supporting backend exists.";

// One slot each from the end of the stobj table, in order; the removed events have none. The
// runtime's own three events come first and are private.
constexpr MethodDecl kProgramEvents[] = {
    {.name = "___init", .result = "void", .vTableOffset = 32},
    {.name = "___main", .result = "void", .vTableOffset = 40},
    {.name = "___shutdown", .result = "void", .vTableOffset = 48},
    {.name = "on_init", .result = "void",
     .documentation = "Called synchronously before the renderer and the window are created and before any other "
                      "script code runs, the initialisation of the global variables included. It is the place to "
                      "set the properties that cannot change at run time.",
     .vTableOffset = 56},
    {.name = "on_load", .result = "void",
     .documentation = "Called synchronously after all engine and script initialisation, just before the main loop "
                      "starts. The window exists but is not shown yet, and a timer started here may fire at once.",
     .vTableOffset = 64},
    {.name = "on_tick", .result = "void",
     .documentation = "Called synchronously once per frame, after all other events: it is the last event or "
                      "method that runs before the frame is rendered.",
     .vTableOffset = 72},
    {.name = "on_push_notification", .result = "void", .arguments = {{"string", "message"}}, .note = kPushRemoved,
     .attributes = kRemoved},
    {.name = "on_push_registration", .result = "void", .arguments = {{"string", "token"}}, .note = kPushRemoved,
     .attributes = kRemoved},
    {.name = "on_push_error", .result = "void", .arguments = {{"string", "error"}}, .note = kPushRemoved,
     .attributes = kRemoved},
    {.name = "on_notification_press", .result = "void",
     .arguments = {{"string", "id"}, {"string", "script_payload"}, {"uint32", "message_origin"}},
     .note = "in 6.11. Use :k:event:`on_scheduled_alarm<program::on_scheduled_alarm>`", .attributes = kRemoved},
    {.name = "on_scheduled_alarm", .result = "void",
     .arguments = {{"string", "id"},
                   {"string", "script_payload"},
                   {"uint32", "on_scheduled_alarm_type",
                    "Where the event comes from: "
                    ":k:const:`on_scheduled_alarm_when_running<program::on_scheduled_alarm_when_running>` or "
                    ":k:const:`on_scheduled_alarm_by_notification<program::on_scheduled_alarm_by_notification>`."}},
     .documentation = "Delivered when the user pressed a notification that launches or restores the application. "
                      "It is raised for the alarms set with :k:meth:`schedule_alarm()<program.schedule_alarm>`; "
                      "Bluetooth discovery and geofencing are sources not implemented yet.",
     .vTableOffset = 80},
    {.name = "on_notification", .result = "void",
     .arguments = {{"string", "id"}, {"string", "script_payload"}, {"uint32", "message_origin"}},
     .note = "in 6.13.5, use :k:event:`on_scheduled_alarm<program::on_scheduled_alarm>`", .attributes = kRemoved},
    {.name = "on_suspend", .result = "void",
     .documentation = "The windowing environment is about to suspend the application, which has a short time to "
                      "save its state. Implemented on Android, iOS and Linux with systemd, where the call is "
                      "synchronous and the suspension waits for it to return unless it takes too long.",
     .vTableOffset = 88},
    {.name = "on_resume", .result = "void",
     .documentation = "The windowing environment has just resumed the application. Implemented on Android, iOS "
                      "and Linux with systemd.",
     .vTableOffset = 96},
    {.name = "on_shutdown", .result = "void",
     .documentation = "The windowing environment is about to shut down. Linux with systemd only: the call is "
                      "synchronous and the shutdown waits for it to return unless it takes too long.",
     .vTableOffset = 104},
    {.name = "on_share_to_error", .result = "void", .arguments = {{"string", "error"}},
     .documentation = "Delivered when a share to error occurs.", .vTableOffset = 112},
    {.name = "on_receive_uri", .result = "void",
     .arguments = {{"string", "uri", "The full URI that launched the application, such as ``myapp://open?item=42``."}},
     .documentation = "Delivers the URI that opened or restored the application. Android and iOS; not implemented "
                      "on Win32, OS X and Linux.\n\n"
                      "The application declares its URI scheme, on Android in the manifest:\n\n"
                      ".. sourcecode:: xml\n\n"
                      "  <intent-filter>\n"
                      "    <action android:name=\"android.intent.action.VIEW\" />\n"
                      "    <category android:name=\"android.intent.category.DEFAULT\" />\n"
                      "    <category android:name=\"android.intent.category.BROWSABLE\" />\n"
                      "    <data android:scheme=\"myapp\" />\n"
                      "  </intent-filter>\n\n"
                      "and on iOS in the Info.plist:\n\n"
                      ".. sourcecode:: xml\n\n"
                      "  <key>CFBundleURLTypes</key>\n"
                      "  <array>\n"
                      "    <dict>\n"
                      "      <key>CFBundleURLSchemes</key>\n"
                      "      <array>\n"
                      "        <string>myapp</string>\n"
                      "      </array>\n"
                      "    </dict>\n"
                      "  </array>",
     .vTableOffset = 120},
    {.name = "on_singleton_app_error", .result = "void", .arguments = {{"string", "message"}},
     .documentation = "See :k:prop:`singleton_app_name <program.singleton_app_name>` for details.",
     .vTableOffset = 128},
    {.name = "on_singleton_app_message", .result = "void", .arguments = {{"string", "message"}},
     .documentation = "See :k:prop:`singleton_app_name <program.singleton_app_name>` and "
                      ":k:prop:`singleton_app_message <program.singleton_app_message>` for details.",
     .vTableOffset = 136},
    {.name = "on_texture_memory_flush", .result = "void", .arguments = {{"uint32", "cause"}},
     .documentation = "Delivered when the texture manager has cleared all its transient textures. The cause is one "
                      "of :k:const:`texture_flush_script<program::texture_flush_script>`, "
                      ":k:const:`texture_flush_texture_manager<program::texture_flush_texture_manager>` and "
                      ":k:const:`texture_flush_os<program::texture_flush_os>`.",
     .vTableOffset = 144},
};

// --- properties ---

constexpr uint32_t kReadOnly = PropertyFlag::ReadOnly;
// For a property that refers to another engine object and that a script cannot replace: metrics at
// 320 and window at 584. ReadOnly covers the reference itself and not what lies behind it, as
// program.metrics still has members a script may assign, such as profiling. default_style also
// carries Instance but leaves ReadOnly out, so it does not use this constant. Each such entry
// takes 8 bytes, which is why singleton_app_name follows metrics at 328 and release_build follows
// default_style at 368.
constexpr uint32_t kSubObject = PropertyFlag::ReadOnly | PropertyFlag::Instance;

// Fields from 272, where the stobj part ends; a string and a list span 16 bytes, an object
// reference 8. The engine's version texts are not in the order of the properties.
constexpr PropertyDecl kProgramProperties[] = {
    {.name = "exe", .type = "string", .offset = 272, .flags = kReadOnly},
    {.name = "working_directory", .type = "string", .offset = 288, .flags = kReadOnly},
    {.name = "args", .type = "list", .offset = 304, .flags = kReadOnly,
     .documentation = "The script arguments: every argument of the command line that follows a lone ``--``, one "
                      "text each. The engine itself ignores them: for the command line "
                      "``app --show-events -- one two`` the engine takes ``--show-events`` and the list holds "
                      "\"one\" and \"two\"."},
    // No field of its own: the engine reaches it only through the getter.
    {.name = "pid", .type = "int64", .flags = kReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter,
     .documentation = "Process ID"},
    {.name = "metrics", .type = "metrics", .offset = 320, .flags = kSubObject,
     .documentation = "See :k:class:`Metrics <metrics>`."},
    {.name = "singleton_app_name", .type = "string", .offset = 328, .flags = PropertyFlag::Setter,
     .documentation =
         "A non-empty name makes the application a singleton app: desktop platforms only, and it can be set only "
         "within :k:event:`on_init<program::on_init>`.\n\n"
         "The first copy of the application receives "
         ":k:event:`on_singleton_app_message<program::on_singleton_app_message>`; a copy launched later sends "
         "its :k:prop:`singleton_app_message<program.singleton_app_message>` to the first one and ends before "
         "it runs the main body. An error raises :k:event:`on_singleton_app_error<program::on_singleton_app_error>`."
         "\n\n"
         ".. sourcecode:: kestro\n\n"
         "  method on_init() override\n"
         "      program.singleton_app_name = \"my_app\"\n"
         "      program.singleton_app_message = \"show\"\n"
         "  end\n\n"
         "  method on_singleton_app_message(string message) override\n"
         "      println(\"message from a later copy: \" + message)\n"
         "  end"},
    {.name = "singleton_app_message", .type = "string", .offset = 344, .flags = PropertyFlag::Setter,
     .documentation = "The message sent to the first copy of the application when "
                      ":k:prop:`singleton_app_name<program.singleton_app_name>` is not empty. Windows and OS X; "
                      "it can be set only within :k:event:`on_init<program::on_init>`.\n\n"
                      "On Windows it holds at most 65532 bytes, shared by all secondary copies launched at the "
                      "same time; on OS X at most 2^32 - 4 bytes."},
    {.name = "default_style", .type = "style", .offset = 360, .flags = PropertyFlag::Instance},
    {.name = "release_build", .type = "bool", .offset = 368, .flags = kReadOnly},
    {.name = "engine_version_major", .type = "uint32", .offset = 372, .flags = kReadOnly,
     .documentation = "The engine's major version number."},
    {.name = "engine_version_minor", .type = "uint32", .offset = 376, .flags = kReadOnly,
     .documentation = "The engine's minor version number."},
    {.name = "engine_version_patch", .type = "uint32", .offset = 380, .flags = kReadOnly,
     .documentation = "The engine's patch number."},
    {.name = "engine_version_rev_num", .type = "uint32", .offset = 384, .flags = kReadOnly,
     .documentation = "The engine's revision number."},
    {.name = "engine_version_codename", .type = "string", .offset = 408, .flags = kReadOnly,
     .documentation = "The engine's code name."},
    {.name = "engine_version_release_marker", .type = "string", .offset = 392, .flags = kReadOnly,
     .documentation = "The engine's release marker. Should be empty for a stable release."},
    {.name = "engine_version_revision", .type = "string", .offset = 424, .flags = kReadOnly,
     .documentation = "The engine's revision hash."},
    {.name = "build_date_time", .type = "string", .offset = 440, .flags = kReadOnly,
     .documentation = "The date and time of the build."},
    {.name = "jenkins_build_tag", .type = "string", .offset = 456, .flags = kReadOnly,
     .documentation = "The Jenkins build tag."},
    {.name = "engine_build_description", .type = "string", .offset = 472, .flags = kReadOnly,
     .documentation = "The engine's build description."},
    {.name = "app_version_major", .type = "uint32", .offset = 488, .flags = kReadOnly,
     .documentation = "The app's major version number; 0 when no version is specified or when running on the JIT "
                      "engine."},
    {.name = "app_version_minor", .type = "uint32", .offset = 492, .flags = kReadOnly,
     .documentation = "The app's minor version number; 0 when no version is specified or when running on the JIT "
                      "engine."},
    {.name = "app_version_patch", .type = "uint32", .offset = 496, .flags = kReadOnly,
     .documentation = "The app's patch number; 0 when no version is specified or when running on the JIT engine."},
    {.name = "app_version_rev_num", .type = "uint32", .offset = 500, .flags = kReadOnly,
     .documentation = "The app's revision number; 0 when no version is specified or when running on the JIT "
                      "engine."},
    {.name = "app_version_revision", .type = "string", .offset = 504, .flags = kReadOnly,
     .documentation = "The app's revision hash; empty when no version is specified or when running on the JIT "
                      "engine."},
    {.name = "app_description", .type = "string", .offset = 520, .flags = kReadOnly,
     .documentation = "The app's description; empty when no version is specified or when running on the JIT "
                      "engine."},
    {.name = "product_name", .type = "string", .offset = 536, .flags = kReadOnly,
     .documentation = "The product name - of the JIT engine or the app."},
    {.name = "product_full_version", .type = "string", .offset = 552, .flags = kReadOnly,
     .documentation = "The full product version - of the JIT engine or the app."},
    {.name = "product_short_version", .type = "string", .offset = 568, .flags = kReadOnly,
     .documentation = "The short product version - of the JIT engine or the app."},
    {.name = "window", .type = "window", .offset = 584, .flags = kSubObject},
    {.name = "is_compiled", .type = "void", .removal = "in 5.18, use :code:`#aot` or :code:`#jit` instead."},
    {.name = "singleton_app_raise_event", .type = "void", .removal = "in 3.4, the process is automated."},
    {.name = "profiling", .type = "void", .removal = "in 6.1. Use program.metrics.profiling instead"},
    {.name = "profiling_results", .type = "void", .removal = "in 6.1. See program.metrics.profiling"},
};

// The origins of a scheduled alarm, then the causes of a texture flush.
constexpr ConstantDecl kProgramConstants[] = {
    uint32Constant("on_scheduled_alarm_when_running", 0),
    uint32Constant("on_scheduled_alarm_by_notification", 16),
    uint32Constant("texture_flush_script", 0),
    uint32Constant("texture_flush_texture_manager", 1),
    uint32Constant("texture_flush_os", 2),
};

// --- methods ---

constexpr const char kMetroRemoved[] = "in 3.4 because Metro is not supported any more.";

// The removed notification methods sit beside the alarm methods that replace them.
constexpr MethodDecl kProgramMethods[] = {
    {.name = "clear_scheduled_alarms", .result = "void",
     .documentation = "Clears all scheduled alarms given to the OS about this program"},
    {.name = "clear_notifications", .result = "void",
     .note = "in 6.13.5. Use :k:meth:`clear_scheduled_alarms<program::clear_scheduled_alarms>`",
     .attributes = kRemoved},
    {.name = "cancel_scheduled_alarm", .result = "void",
     .arguments = {{"string", "id", "Id used to create the notification."}}},
    {.name = "cancel_scheduled_notification", .result = "void", .arguments = {{"string", "id"}},
     .note = "6.13.5. Use :k:meth:`cancel_scheduled_alarm<program::cancel_scheduled_alarm>`", .attributes = kRemoved},
    {.name = "share_message_to", .result = "bool", .arguments = {{"string", "message"}},
     .documentation = "Shares the message through the operating system's \"share to\" function. Only iOS and "
                      "Android."},
    {.name = "share_image_to", .result = "bool", .arguments = {{"string", "message"}, {"string", "image_filename"}},
     .documentation = "Shares the message and the image file through the operating system's \"share to\" "
                      "function. Only iOS and Android."},
    {.name = "schedule_alarm", .result = "void",
     .arguments = {{"string", "title", "The title of the notification"},
                   {"string", "body", "The main message of the notification, which the operating system may hide."},
                   {"string", "id",
                    "The identifier handed to the script when the alarm is selected, and by which it is cancelled. "
                    "An ``id`` used again first cancels the old alarm and puts the new one in its place."},
                   {"string", "payload",
                    "A structured text (XML or JSON, for example) delivered with the ``id`` through "
                    ":k:event:`on_scheduled_alarm<program::on_scheduled_alarm>`."},
                   {"datetime", "later", "The time when the scheduled alarm will trigger."}},
     .documentation = "Schedules an alarm that the operating system presents at the given time in its own manner. "
                      "iOS and Android. The alarm can launch or restore the application, which then receives "
                      ":k:event:`on_scheduled_alarm<program::on_scheduled_alarm>`.\n\n"
                      "On Android 13 and later check at run time that the application may post notifications, "
                      "with :k:meth:`check_notification_permission()<permissions.check_notification_permission>`."},
    {.name = "notify_later", .result = "void",
     .arguments = {{"string", "title"}, {"string", "body"}, {"string", "id"}, {"string", "payload"},
                   {"datetime", "later"}},
     .note = "in 6.13.5, renamed to :k:meth:`schedule_alarm<schedule_alarm>`", .attributes = kRemoved},
    {.name = "notify_later", .result = "void",
     .arguments = {{"string", "title"}, {"string", "body"}, {"string", "id"}, {"datetime", "later"}},
     .note = "in 6.11.4, add :code:`payload` parameter between id and later parameters", .attributes = kRemoved},
    {.name = "notify_later", .result = "void",
     .arguments = {{"string", "notification"}, {"string", "notification_tag"}, {"string", "id"},
                   {"datetime", "later"}, {"datetime", "notification_expiry"}},
     .note = "in 3.4, remove :code:`notification_expiry` parameter", .attributes = kRemoved},
    {.name = "restart", .result = "void", .note = "in 6.14, was Android only and unused.", .attributes = kRemoved},
    {.name = "singleton_app_message", .result = "void", .arguments = {{"string", "message"}},
     .note = "in 3.4, the process is automated.", .attributes = kRemoved},
    {.name = "enable_notification_queue", .result = "void", .arguments = {{"bool", "enabled"}}, .note = kMetroRemoved,
     .attributes = kRemoved},
    {.name = "notify", .result = "void",
     .arguments = {{"string", "notification"}, {"string", "notification_tag"}, {"datetime", "notification_expiry"}},
     .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "notify", .result = "void", .arguments = {{"string", "notification"}, {"string", "notification_tag"}},
     .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "toast", .result = "void", .arguments = {{"string", "toast"}}, .note = kMetroRemoved,
     .attributes = kRemoved},
    {.name = "toast", .result = "void", .arguments = {{"string", "toast"}, {"datetime", "expire"}},
     .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "toast_later", .result = "void",
     .arguments = {{"string", "notification"}, {"string", "id"}, {"datetime", "later"}, {"int32", "snooze_interval"},
                   {"int32", "maximum_snooze_count"}},
     .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "metro", .result = "void", .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "cancel_scheduled_toast", .result = "void", .arguments = {{"string", "id"}}, .note = "in 4.21",
     .attributes = kRemoved},
    {.name = "initiate_share", .result = "void", .note = "in 5.9, as it was not implemented on all platforms.",
     .attributes = kRemoved},
    {.name = "share_to", .result = "bool", .arguments = {{"string", "message"}, {"string", "filename"}},
     .note = "in 5.9.", .attributes = kRemoved},
    {.name = "register_push_notifications", .result = "void", .arguments = {{"string", "id"}},
     .note = "in 6.11. Push notifications no longer supported by any backend.", .attributes = kRemoved},
};

// The totals follow from the tables and must move with them. The last field, window, starts at 584
// and takes 8 bytes, which gives 592 for size and tail. The last event slot is at 144 and takes 8
// bytes, which gives 152 for vTableTail; that is 15 slots from 32 on. One more event would take
// offset 152 and raise the tail to 160. Removed events, methods and properties have no slot or
// offset, so they add nothing to either total. Unlike metrics, this type sets instanceName and
// instanceValue, which provide the global name and the expression it stands for.
constexpr TypeDecl kProgram{
    .name = "program",
    .size = 592,
    .alignment = 8,
    .tail = 592,
    .vTableTail = 152,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter | ClassFlag::GlobalEvents,
    .properties = kProgramProperties,
    .constants = kProgramConstants,
    .methods = kProgramMethods,
    .events = kProgramEvents,
    .instanceName = "program",
    .instanceValue = "system.program",
};

}  // namespace

// Publishes the one declaration under the name declared earlier in units, while kProgram and its
// tables keep their internal linkage. The types of the properties, "metrics", "style" and "window"
// among them, are given as text, so this definition does not refer to units::metrics and the two
// source files can be compiled in either order. Being constexpr, the span is a compile-time
// constant, so it is ready before any dynamic initialisation runs and does not depend on the order
// in which source files are initialised.
constexpr std::span<const TypeDecl> units::program{&kProgram, 1};

}  // namespace type_library
