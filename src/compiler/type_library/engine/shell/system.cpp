// The declaration of the engine class `system`, the application shell's object through which a
// script learns of and acts on the application's life and the machine it runs on: the engine's
// sub-objects, logging switches, screen and work-area geometry, folder paths per platform, proxy
// settings, input and power switches, battery state and environment; the events of quitting,
// locale and display changes, the system-tray icon and input hooked from the whole desktop; and the
// queries of the machine. Its events are global, handled by methods at file level; the one system
// object is the global `system`.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- events ---

constexpr const char kKeyDoc[] = "See :k:class:`key <key>`";
constexpr const char kUnusedDoc[] = "Unused";

// The request to quit comes first, in the slot after the one of quitting itself.
constexpr MethodDecl kSystemEvents[] = {
    {.name = "on_quit_requested", .result = "void",
     .documentation =
         "Called synchronously (at once, not through the event queue) when the application is asked to close, by "
         "the user through the window's chrome or by :code:`window.close()`. OSX and Win32 only.\n\n"
         "The script may decide whether the application closes: afterwards "
         ":k:prop:`auto_quit<system.auto_quit>` decides whether it closes or runs on. Calling "
         ":code:`window.close()` inside the handler causes a stack overflow.",
     .vTableOffset = 40},
    {.name = "on_quit", .result = "void",
     .documentation = "Called synchronously, once, as the script's last chance before the application terminates. "
                      "OSX, Win32 and Android only. Closing can no longer be stopped here: that is what "
                      ":k:event:`on_quit_requested<system::on_quit_requested>` is for.",
     .vTableOffset = 32},
    {.name = "on_locale_change", .result = "void", .vTableOffset = 48},
    {.name = "on_display_change", .result = "void", .vTableOffset = 56},
    {.name = "on_systray_click", .result = "void",
     .arguments = {{"int32", "x", "The desktop x coordinate where the user clicked."},
                   {"int32", "y", "The desktop y coordinate where the user clicked."},
                   {"int32", "mod", "The modifier flags: only the left or the right mouse click."}},
     .documentation = "A left or right click on the system-tray icon that "
                      ":k:prop:`system_tray_icon_filename<system.system_tray_icon_filename>` set. Only clicks are "
                      "reported, not mouse down, move or up. x and y are screen coordinates, which differ from "
                      "window coordinates when the application is not high-DPI aware. Windows only.",
     .vTableOffset = 64},
    {.name = "on_global_mouse_move", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}},
     .documentation = "A mouse move captured from the whole system while "
                      ":k:prop:`hook_global_events<system.hook_global_events>` is on; x and y are desktop "
                      "coordinates.",
     .vTableOffset = 72},
    {.name = "on_global_mouse_down", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "mod"}},
     .documentation = "A mouse button press captured from the whole system while "
                      ":k:prop:`hook_global_events<system.hook_global_events>` is on; x and y are desktop "
                      "coordinates.",
     .vTableOffset = 80},
    {.name = "on_global_mouse_up", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "mod"}},
     .documentation = "A mouse button release captured from the whole system while "
                      ":k:prop:`hook_global_events<system.hook_global_events>` is on; x and y are desktop "
                      "coordinates.",
     .vTableOffset = 88},
    {.name = "on_global_mouse_wheel", .result = "void",
     .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "delta"}},
     .documentation = "A turn of the mouse wheel captured from the whole system while "
                      ":k:prop:`hook_global_events<system.hook_global_events>` is on; x and y are desktop "
                      "coordinates.",
     .vTableOffset = 96},
    {.name = "on_global_key_down", .result = "void",
     .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kUnusedDoc}},
     .documentation = "A key press captured from the whole system while "
                      ":k:prop:`hook_global_events<system.hook_global_events>` is on. The mod value is not filled "
                      "in.",
     .vTableOffset = 104},
    {.name = "on_global_key_up", .result = "void",
     .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kUnusedDoc}},
     .documentation = "A key release captured from the whole system while "
                      ":k:prop:`hook_global_events<system.hook_global_events>` is on. The mod value is not filled "
                      "in.",
     .vTableOffset = 112},
};

// --- properties ---

constexpr uint32_t kReadOnly = PropertyFlag::ReadOnly;
constexpr uint32_t kSetter = PropertyFlag::Setter;
constexpr uint32_t kSubObject = PropertyFlag::ReadOnly | PropertyFlag::Instance;
// No field of its own: the engine reaches the value only through the accessors.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;

constexpr PropertyDecl removedProperty(const char* name, const char* removal) {
    return {.name = name, .type = "void", .removal = removal};
}

constexpr const char kNoLocale[] = "Removed in 6.2, no replacement.";

// Fields from 272, where the stobj part ends: the sub-objects by reference, then the switches and
// the geometry, the folder paths (16 bytes each), the proxy, the input switches and the battery.
constexpr PropertyDecl kSystemProperties[] = {
    {.name = "program", .type = "program", .offset = 272, .flags = kSubObject,
     .documentation = "See :k:class:`program.<program>`"},
    {.name = "io", .type = "io", .offset = 280, .flags = kSubObject, .documentation = "See :k:class:`io.<io>`"},
    {.name = "resources", .type = "resources", .offset = 288, .flags = kSubObject,
     .documentation = "See :k:class:`resources.<resources>`"},
    {.name = "tuning", .type = "tuning", .offset = 296, .flags = kSubObject,
     .documentation = "See :k:class:`tuning.<tuning>`"},
    {.name = "nfc", .type = "nfc", .offset = 304, .flags = kSubObject, .documentation = "See :k:class:`nfc.<nfc>`"},
    {.name = "btc", .type = "btc", .offset = 312, .flags = kSubObject, .documentation = "See :k:class:`btc.<btc>`"},
    {.name = "ble", .type = "ble", .offset = 320, .flags = kSubObject, .documentation = "See :k:class:`ble.<ble>`"},
    {.name = "wifi", .type = "wifi", .offset = 328, .flags = kSubObject,
     .documentation = "See :k:class:`wifi.<wifi>`"},
    {.name = "sensors", .type = "sensors", .offset = 336, .flags = kSubObject,
     .documentation = "See :k:class:`sensors.<sensors>`"},
    removedProperty("locale_info", kNoLocale),
    {.name = "permissions", .type = "permissions", .offset = 344, .flags = kSubObject,
     .documentation = "See :k:class:`permissions.<permissions>`"},
    {.name = "advertising", .type = "advertising", .offset = 352, .flags = kSubObject,
     .documentation = "See :k:class:`advertising.<advertising>`"},
    removedProperty("locale", kNoLocale),
    {.name = "log_format", .type = "string", .offset = 376, .flags = kSetter,
     .documentation = "The format of the log lines: a colon-separated list of keys, each with an optional "
                      "comma-separated configuration:\n\n"
                      "- ``h``: the thread id;\n"
                      "- ``t``: the elapsed time (configuration ``mc``: in microseconds, ``f``: in milliseconds "
                      "with a fraction, otherwise in milliseconds);\n"
                      "- ``l``: the level;\n"
                      "- ``e``: the engine's source file and line;\n"
                      "- ``s``: the script file and line (configuration ``a``: with an absolute path, otherwise "
                      "a relative one).\n\n"
                      "The same as the command-line option ``--log-format``."},
    {.name = "log_level", .type = "string", .offset = 392, .flags = kSetter,
     .documentation = "The lowest level of the messages that are logged: ``ERROR``, ``WARN``, ``INFO``, ``DEBUG`` "
                      "or ``VERBOSE``."},
    {.name = "log_output", .type = "list", .flags = kAccessors, .documentation = "Current log sinks"},
    {.name = "show_events", .type = "bool", .offset = 408, .flags = kSetter,
     .documentation = "Displays the events and their arguments as they occur, the timer events excluded. The same "
                      "as the command-line option ``--show-events``."},
    {.name = "show_all_events", .type = "bool", .offset = 409, .flags = kSetter,
     .documentation = "Displays all events and their arguments as they occur. The same as the command-line "
                      "option ``--show-all-events``."},
    {.name = "show_sql", .type = "bool", .offset = 410,
     .documentation = "Displays the SQL statements before they are evaluated. The same as the command-line option "
                      "``--show-sql``."},
    {.name = "show_http", .type = "bool", .offset = 411,
     .documentation = "Displays the HTTP requests and responses. The same as the command-line option "
                      "``--show-http``."},
    {.name = "show_websocket", .type = "bool", .offset = 412, .flags = kSetter,
     .documentation = "Displays the WebSocket requests and responses. The same as the command-line option "
                      "``--show-websocket``."},
    {.name = "show_script_js_debug", .type = "bool", .offset = 413, .flags = kSetter,
     .documentation = "Displays the content and the state changes of the ``script_js`` debugging protocol. The "
                      "same as the command-line option ``--show-script_js-debug``."},
    {.name = "show_load_times", .type = "bool", .offset = 414,
     .documentation = "Displays how long media take to load. The same as the command-line option "
                      "``--show-load-times``."},
    {.name = "show_deletions", .type = "bool", .flags = kAccessors,
     .documentation = "Displays when objects are deleted. The same as the command-line option "
                      "``--show-deletions``."},
    {.name = "show_timer", .type = "bool", .flags = kAccessors,
     .documentation = "Displays the logging of the timer subsystem. The same as the command-line option "
                      "``--show-timer``."},
    {.name = "default_ref_tracking", .type = "uint32", .flags = kAccessors,
     .documentation = "The reference tracking of the objects made from now on: one of the "
                      ":k:class:`baseobj<baseobj>` constants ``ref_tracking_*``. The default is "
                      ":k:const:`ref_tracking_off<baseobj::ref_tracking_off>`."},
    {.name = "progress_bar_position", .type = "vec2", .offset = 416},
    {.name = "cursor_position", .type = "vec2", .offset = 424, .flags = kSetter},
    {.name = "desktop_position", .type = "vec2", .offset = 432, .flags = kReadOnly},
    {.name = "desktop_size", .type = "vec2", .offset = 440, .flags = kReadOnly},
    {.name = "workarea_position", .type = "vec2", .offset = 448, .flags = kSetter},
    {.name = "workarea_size", .type = "vec2", .offset = 456, .flags = kSetter},
    {.name = "physical_screen_size", .type = "vec2", .offset = 464, .flags = kReadOnly,
     .documentation = "Implemented for OSX only.  Returns the physical size of the screen in mm."},
    {.name = "debug_color", .type = "color", .offset = 472,
     .documentation = "The colour of the bounding rectangles of text items and of wireframe models with the OpenGL "
                      "renderer. The default is :k:const:`steel_blue<color::steel_blue>`."},
    {.name = "path_personal", .type = "string", .offset = 480, .flags = kReadOnly,
     .documentation = "The folder for the user's own files: on Android, iOS and OS X the application's own "
                      "documents or files folder, on Windows and Linux the user's Documents folder."},
    removedProperty("path_doc", "in 5.9"),
    {.name = "path_my_documents", .type = "string", .offset = 496, .flags = kReadOnly,
     .documentation = "The user's documents folder; on iOS and OS X the application's documents folder."},
    {.name = "path_my_music", .type = "string", .offset = 512, .flags = kReadOnly,
     .documentation = "The user's music folder."},
    {.name = "path_my_video", .type = "string", .offset = 528, .flags = kReadOnly,
     .documentation = "The user's movies or videos folder."},
    {.name = "path_my_pictures", .type = "string", .offset = 544, .flags = kReadOnly,
     .documentation = "The user's pictures folder."},
    {.name = "path_my_appdata", .type = "string", .offset = 560, .flags = kReadOnly,
     .documentation = "The folder for the application's data. On OS X and Linux it must first be created with "
                      ":k:meth:`io.mkdir()<io.mkdir>`; on Linux it is a folder of the application's own under the "
                      "XDG data home."},
    {.name = "path_my_desktop", .type = "string", .offset = 576, .flags = kReadOnly,
     .documentation = "The user's desktop folder; \"<invalid>\" on Android."},
    {.name = "path_shared_documents", .type = "string", .offset = 592, .flags = kReadOnly,
     .documentation = "Windows: the all-users Documents folder; Linux: the user's Public folder; \"<invalid>\" "
                      "elsewhere."},
    {.name = "path_shared_music", .type = "string", .offset = 608, .flags = kReadOnly,
     .documentation = "Windows: the all-users Music folder; \"<invalid>\" elsewhere."},
    {.name = "path_shared_video", .type = "string", .offset = 624, .flags = kReadOnly,
     .documentation = "Windows: the all-users Movies folder; \"<invalid>\" elsewhere."},
    {.name = "path_shared_pictures", .type = "string", .offset = 640, .flags = kReadOnly,
     .documentation = "Windows: the all-users Pictures folder; \"<invalid>\" elsewhere."},
    {.name = "path_shared_appdata", .type = "string", .offset = 656, .flags = kReadOnly,
     .documentation = "Windows: the all-users Application Data folder; \"<invalid>\" elsewhere."},
    {.name = "path_shared_desktop", .type = "string", .offset = 672, .flags = kReadOnly,
     .documentation = "Windows: the all-users Desktop folder; \"<invalid>\" elsewhere."},
    {.name = "path_windows", .type = "string", .offset = 688, .flags = kReadOnly,
     .documentation = "Windows: the root Windows folder; \"<invalid>\" elsewhere."},
    {.name = "path_program_files", .type = "string", .offset = 704, .flags = kReadOnly,
     .documentation = "Windows: the Program Files folder; \"<invalid>\" elsewhere."},
    {.name = "path_program_files_x86", .type = "string", .offset = 720, .flags = kReadOnly,
     .documentation = "Windows: the Program Files (x86) folder; \"<invalid>\" elsewhere."},
    {.name = "path_fonts", .type = "string", .offset = 736, .flags = kReadOnly,
     .documentation = "The system fonts folder on Android and Windows; \"<invalid>\" elsewhere (Linux has several "
                      "font folders)."},
    {.name = "path_my_home", .type = "string", .offset = 752, .flags = kReadOnly,
     .documentation = "The user's home directory; on iOS the application directory, on Android \"<invalid>\"."},
    {.name = "path_shared_home", .type = "string", .offset = 768, .flags = kReadOnly,
     .documentation = "Windows: the all-users home directory; \"<invalid>\" elsewhere."},
    {.name = "path_app_config", .type = "string", .offset = 784, .flags = kReadOnly,
     .documentation = "Linux: the application's folder under the XDG config home; \"<invalid>\" elsewhere."},
    {.name = "path_app_cache", .type = "string", .offset = 800, .flags = kReadOnly,
     .documentation = "Linux: the application's folder under the XDG cache home; \"<invalid>\" elsewhere."},
    {.name = "path_app_state", .type = "string", .offset = 816, .flags = kReadOnly,
     .documentation = "Linux: the application's folder under the XDG state home; \"<invalid>\" elsewhere."},
    {.name = "path_app_sys_data", .type = "string", .offset = 832, .flags = kReadOnly,
     .documentation = "Linux: the system-wide folder of the data files installed with the application; "
                      "\"<invalid>\" elsewhere."},
    {.name = "path_app_sys_config", .type = "string", .offset = 848, .flags = kReadOnly,
     .documentation = "Linux: the system-wide folder of the configuration files installed with the application; "
                      "\"<invalid>\" elsewhere."},
    {.name = "hostname", .type = "string", .offset = 864, .flags = kReadOnly},
    {.name = "os", .type = "string", .offset = 880, .flags = kReadOnly,
     .documentation = "The common marketing name of the operating system; on OS X with the major.minor version."},
    {.name = "proxy", .type = "string", .offset = 896},
    {.name = "proxy_port", .type = "uint16", .offset = 912},
    {.name = "proxy_user", .type = "string", .offset = 920},
    {.name = "proxy_password", .type = "string", .offset = 936},
    {.name = "proxyauth_basic", .type = "bool", .offset = 952},
    {.name = "proxyauth_digest", .type = "bool", .offset = 953},
    {.name = "proxyauth_ntlm", .type = "bool", .offset = 954},
    {.name = "show_bounding_rectangle", .type = "bool", .offset = 955},
    {.name = "show_wireframe", .type = "bool", .offset = 956},
    {.name = "show_overdraw", .type = "bool", .offset = 957, .flags = kSetter},
    {.name = "allow_screen_saver", .type = "bool", .offset = 958, .flags = kSetter},
    {.name = "allow_auto_play", .type = "bool", .offset = 959},
    {.name = "user", .type = "string", .offset = 960, .flags = kReadOnly},
    {.name = "sid", .type = "string", .offset = 976, .flags = kReadOnly,
     .documentation = "The security identifier, meaningful on Windows. On Unix-like systems it is the user id, on "
                      "Android an id generated at the first boot of the device. For an identifier unique to the "
                      "system see :k:prop:`unique_id<system.unique_id>`."},
    {.name = "unique_id", .type = "string", .offset = 992, .flags = kReadOnly,
     .documentation = "A hardware identifier, per platform:\n\n"
                      "- Windows: the same as :k:prop:`sid<system.sid>`;\n"
                      "- OS X: the hardware serial number;\n"
                      "- iOS: the identifier for the application's vendor;\n"
                      "- Android: the per-user ANDROID_ID."},
    {.name = "user_agent_suffix", .type = "string", .offset = 1008, .flags = kReadOnly,
     .documentation = "The operating system's default user agent string without the application's name and "
                      "version, which are to be put before it."},
    {.name = "need_dx11_redist", .type = "bool", .offset = 1024, .flags = kReadOnly,
     .documentation = "Set when the system could run DirectX 11 but its redistributable is not installed, so that "
                      "the renderer falls back to OpenGL. The default is false."},
    {.name = "has_touch", .type = "bool", .offset = 1025, .flags = kReadOnly},
    {.name = "enable_pen", .type = "bool", .offset = 1026,
     .documentation = "Enables the pen events (on_pen_hover, on_pen_down, on_pen_move and on_pen_up); when false, "
                      "pen input arrives as touch events. The default is false."},
    {.name = "touch_generates_mouse_events", .type = "bool", .offset = 1027},
    {.name = "quit_on_android_back_button", .type = "bool", .offset = 1028,
     .documentation = "Whether the next press of the Android back button suspends the application to the "
                      "background (true) or arrives as on_key_down with key.back (false). The default is true."},
    {.name = "auto_quit", .type = "bool", .offset = 1029,
     .documentation = "Win32, OS X and Linux: whether the application quits after "
                      ":k:event:`on_quit_requested<system::on_quit_requested>` when the close button of the window "
                      "is pressed, :k:event:`on_quit<system::on_quit>` following. When it is false the script ends "
                      "the application with :k:meth:`quit()<system.quit>`. The default is true."},
    {.name = "is_on_battery", .type = "bool", .offset = 1030, .flags = kReadOnly,
     .documentation = "Whether the device runs on battery; false when the battery state cannot be determined."},
    {.name = "battery_percentage", .type = "real32", .offset = 1032, .flags = kReadOnly,
     .documentation = "The charge of the battery, from 0 to 100; -1 when it cannot be determined."},
    {.name = "hook_global_events", .type = "bool", .offset = 1036, .flags = kSetter,
     .documentation = "Enables the global mouse and keyboard events "
                      "(:k:event:`on_global_mouse_move<system::on_global_mouse_move>`, "
                      ":k:event:`on_global_mouse_down<system::on_global_mouse_down>`, "
                      ":k:event:`on_global_mouse_up<system::on_global_mouse_up>`, "
                      ":k:event:`on_global_mouse_wheel<system::on_global_mouse_wheel>`). It cannot be set during "
                      "on_init(). Win32 GUI only."},
    {.name = "system_tray_icon_filename", .type = "string", .offset = 1040, .flags = kSetter,
     .documentation = "A .ico file shown as the application's icon in the system tray; the empty text removes the "
                      "icon, which is to be cleared before the application exits. Win32 GUI only."},
    {.name = "inhibit_suspend", .type = "bool", .flags = kAccessors,
     .documentation = "True inhibits a system suspend triggered by idleness, not one triggered by the user. Linux "
                      "with systemd only."},
    {.name = "env", .type = "map", .flags = kReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter,
     .documentation = "The environment variables, actually a map of strings. The value is cached on first read."},
    removedProperty("touch_mode", "in 3.3"),
    removedProperty("touch_system", "in 3.3"),
    removedProperty("ignore_touch_generated_mouse_events", "in 3.3"),
    removedProperty("ignore_pen_generated_mouse_events", "in 3.3"),
    removedProperty("show_frames_per_second", "in 3.3, use :k:prop:`program.metrics.fps<metrics.fps>` instead."),
    removedProperty("allow_flicks", "in 3.3"),
    removedProperty("desktop_device", "in 3.4"),
    removedProperty("default_style",
                    "in 4.2, use :k:prop:`program.default_style<program.default_style>` instead."),
    removedProperty("version",
                    "in 4.2, use :k:prop:`program.engine_version_*<program.engine_version_major>` instead."),
    removedProperty("compress_log_messages", "in 5.18"),
    removedProperty("show_object_hierarchy", "in 5.18, because it can be done by script at any moment."),
    removedProperty("show_profiling", "in 5.18, works automatically."),
    removedProperty("bits", "in 5.18"),
    removedProperty("js_debugger_port",
                    "in 6.1, because debugging port is unique per :k:class:`script_js<script_js>` instance."),
};

constexpr AliasDecl kSystemPropertyAliases[] = {
    {"debug_colour", "debug_color"},
    {"path_desktop", "path_my_desktop"},
    {"operating_system", "os"},
};

// The components of the geometry's vectors under names of their own.
constexpr AliasDecl kSystemMemberAliases[] = {
    {"progress_bar_x", "progress_bar_position", "x"}, {"progress_bar_y", "progress_bar_position", "y"},
    {"cursor_x", "cursor_position", "x"},             {"cursor_y", "cursor_position", "y"},
    {"desktop_x", "desktop_position", "x"},           {"desktop_y", "desktop_position", "y"},
    {"desktop_width", "desktop_size", "x"},           {"desktop_height", "desktop_size", "y"},
    {"workarea_x", "workarea_position", "x"},         {"workarea_y", "workarea_position", "y"},
    {"workarea_width", "workarea_size", "x"},         {"workarea_height", "workarea_size", "y"},
    {"physical_screen_width", "physical_screen_size", "x"},
    {"physical_screen_height", "physical_screen_size", "y"},
};

// --- methods ---

constexpr const char kWindowsOnly[] = "Implemented on Windows only.";

constexpr const char kNetworkInfoDoc[] =
    "Returns a list with one map per network interface. Every map may hold ``name`` (a string) and ``flags`` (a "
    "map of booleans), and further entries that differ by platform.\n\n"
    "The flags on Unix-like systems (OS X, Android, iOS): ``is_v4``, ``up``, ``running``, ``broadcast`` and "
    "``point_to_point`` (mutually exclusive), ``debug``, ``loopback``, ``no_arp``, ``promiscuous``, "
    "``all_multi``, ``simplex`` (not on Android), ``multicast``.\n\n"
    "The flags on Windows: ``ipv4_enabled``, ``ipv6_enabled``, ``ddns_enabled``, ``dhcp_v4_enabled``, "
    "``receive_only``, ``no_multicast``, ``netbios_over_tcpip_enabled``, "
    "``ipv6_managed_address_configuration_supported``.\n\n"
    "The further entries on Unix-like systems, all optional strings: ``address``, ``mask``, ``broadcast`` (only "
    "with the ``broadcast`` flag), ``destination`` (only with the ``point_to_point`` flag).\n\n"
    "The further entries on Windows:\n\n"
    "- ``status``: one of \"up\", \"down\", \"testing\", \"unknown\", \"dormant\", \"not present\", "
    "\"lower layer down\";\n"
    "- ``addresses``, ``dns_suffixes``, ``anycast``, ``multicast``, ``dns_servers`` and ``dhcp_servers``: lists of "
    "strings, optional;\n"
    "- ``friendly_name``, ``description``, ``physical_address`` (the MAC address) and ``if_type``: strings;\n"
    "- ``mtu``: a uint32;\n"
    "- ``transmit_link_speed`` and ``receive_link_speed``: uint64 numbers;\n"
    "- ``dhcpv6_client_duid``: data, optional.\n\n"
    "On Unix-like systems an interface is up when its ``flags`` entry ``up`` is true:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  loop in system.network_info() : uint32 i, map interface\n"
    "      if interface[\"flags\"][\"up\"]\n"
    "          println(interface[\"name\"] + \" is up\")\n"
    "      end\n"
    "  end\n\n"
    "On Windows when its ``status`` is \"up\":\n\n"
    ".. sourcecode:: kestro\n\n"
    "  loop in system.network_info() : uint32 i, map interface\n"
    "      if interface[\"status\"] == \"up\"\n"
    "          println(interface[\"name\"] + \" is up\")\n"
    "      end\n"
    "  end";

// The engine writes the bounding box into the caller's vector, so it takes it by pointer.
constexpr MethodDecl kSystemMethods[] = {
    {.name = "time", .result = "uint32"},
    {.name = "mac_addresses", .result = "list", .documentation = kWindowsOnly},
    {.name = "network_info", .result = "list", .documentation = kNetworkInfoDoc},
    {.name = "font_family_exists", .result = "bool", .arguments = {{"string", "family"}}},
    {.name = "set_suspend_state", .result = "bool",
     .arguments = {{"bool", "hibernate"}, {"bool", "forceCritical"}, {"bool", "disableWakeEvent"}},
     .documentation = kWindowsOnly},
    {.name = "save_texture_cache", .result = "void",
     .arguments = {{"string", "path", "folder into which save texture cache"}}},
    {.name = "has_nfc", .result = "bool", .documentation = "True if the device has NFC capability."},
    {.name = "has_btc", .result = "bool", .documentation = "True if the device has Bluetooth capability."},
    {.name = "has_ble", .result = "bool", .documentation = "True if the device has Bluetooth low energy capability."},
    {.name = "get_active_window_name", .result = "string",
     .documentation = "Returns the name of the window that has the focus. WIN32 only."},
    {.name = "get_active_window_class", .result = "string",
     .documentation = "Returns the class name of the window that has the focus. WIN32 only."},
    {.name = "get_active_window_bounding_box", .result = "vec4",
     .documentation = "Returns the bounding box (x/y/w/h) of the window that has the focus. WIN32 only."},
    {.name = "get_active_window_desktop", .result = "vec4",
     .documentation = "Returns the rectangle (x/y/w/h) of the desktop that the active window is mostly in. WIN32 "
                      "only."},
    {.name = "get_active_window_workarea", .result = "vec4",
     .documentation = "Returns the rectangle (x/y/w/h) of the workarea of the desktop that the active window is "
                      "mostly in. WIN32 only."},
    {.name = "get_mute_status", .result = "int32",
     .documentation = "Returns the mute state of the system volume:\n\n"
                      "- -1 = Unknown\n"
                      "- 0 = Not muted\n"
                      "- 1 = Muted.\n\n"
                      "WIN32 only."},
    {.name = "system_tray_icon_bounding_box", .result = "bool", .arguments = {{"vec4", "ret"}},
     .documentation = "Writes the bounding box (x/y/w/h) of the application's own system-tray icon, which "
                      ":k:prop:`system_tray_icon_filename<system.system_tray_icon_filename>` set, into ``ret``. "
                      "Returns false if no icon is set. WIN32 only.\n\n"
                      ".. sourcecode:: kestro\n\n"
                      "  vec4 bb\n"
                      "  if system.system_tray_icon_bounding_box(bb)\n"
                      "      println(bb)\n"
                      "  end",
     .symbol = "__ZN6engine6system29system_tray_icon_bounding_boxEP4vec4"},
    {.name = "get_desktops", .result = "list",
     .documentation = "Returns a list of :k:class:`vec4<vec4>` rectangles (x/y/w/h), one for each desktop or "
                      "screen attached. Win32, OSX and Linux.\n\n"
                      "On OSX the x/y of secondary monitors may be wrong when the screens mix scale factors."},
    {.name = "get_workareas", .result = "list",
     .documentation = "Returns a list of :k:class:`vec4<vec4>` rectangles (x/y/w/h), the workarea of each desktop "
                      "or screen attached. Win32 and OSX.\n\n"
                      "On OSX the x/y of secondary monitors may be wrong when the screens mix scale factors."},
    {.name = "get_screen_sizes", .result = "list",
     .documentation = "Returns a list of :k:class:`vec2<vec2>` values, the width and height in mm of each screen "
                      "attached. OSX and Linux only."},
    {.name = "get_screen_scale_factors", .result = "list",
     .documentation = "Returns a list of floats, how the operating system scales windows on each screen. Windows, "
                      "OSX and Linux; on Windows and Linux a DPI divided by 96."},
    {.name = "get_all_orphans", .result = "list", .documentation = "Returns the list of all objects without a parent."},
    {.name = "remove_all_orphans", .result = "void", .documentation = "Removes all objects without a parent."},
    // Control passes into the script's on_quit.
    {.name = "quit", .result = "void",
     .documentation = "Closes the application at once: no script after the call runs, "
                      ":k:event:`on_quit<system::on_quit>` runs and the application terminates. It does not work "
                      "on iOS.",
     .entersScript = 1},
    {.name = "suspend_gsa", .result = "void", .arguments = {{"bool", "suspend"}}, .note = "in 3.3",
     .attributes = kRemoved},
    {.name = "is_gsa_running", .result = "void", .note = "in 3.3", .attributes = kRemoved},
    {.name = "disable_screen_saver", .result = "void",
     .note = "in 3.3, use :k:prop:`system.allow_screen_saver<system.allow_screen_saver>` instead.",
     .attributes = kRemoved},
    {.name = "desktop_devices", .result = "map",
     .note = "in 3.3, use :k:meth:`system.get_desktops<system.get_desktops>` instead.", .attributes = kRemoved},
    {.name = "dx11_default_effect", .result = "string", .note = "in 6.0", .attributes = kRemoved},
};

constexpr TypeDecl kSystem{
    .name = "system",
    .size = 1064,
    .alignment = 8,
    .tail = 1064,
    .vTableTail = 120,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter | ClassFlag::GlobalEvents,
    .properties = kSystemProperties,
    .propertyAliases = kSystemPropertyAliases,
    .memberAliases = kSystemMemberAliases,
    .methods = kSystemMethods,
    .events = kSystemEvents,
    .instanceName = "system",
};

}  // namespace

constexpr std::span<const TypeDecl> units::system{&kSystem, 1};

}  // namespace type_library
