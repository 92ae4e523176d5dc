// The declaration of the engine class `window`, the application's one top-level window: its title,
// colour, frame, size limits and cursor, the renderer and graphics options, the display figures
// the engine fills in, frame pacing and console input and output of command-line builds, the
// window operations, the constants that name the values of its properties, and its events. The
// window is sealed and made by the engine alone (no constructors); scripts reach it as the global
// `window`, and its events are raised in the global script space, so a global method handles one.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- properties ---

constexpr uint32_t kSetter = PropertyFlag::Setter;
// Together with kSetter this gives three kinds of entry in the table below. An entry with kSetter,
// such as cursor, is assigned through the engine, so that the window can react to the change. An
// entry with kReadOnly, such as dpi, cannot be assigned by scripts. An entry with neither, such as
// msaa, is a plain field: an assignment merely stores the value, and it counts only when the
// engine next looks at it, which is why several of these must be set before the renderer or the
// window exists. No entry of this table combines the two flags.
constexpr uint32_t kReadOnly = PropertyFlag::ReadOnly;

// `color` is also reached as `colour`. msaa_max_samples lies behind the two labels, although it is
// listed beside msaa.
constexpr PropertyDecl kWindowProperties[] = {
    {.name = "title", .type = "string", .offset = 736, .flags = kSetter,
     .documentation = "The window title.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."},
    {.name = "color", .type = "color", .offset = 752, .flags = kSetter,
     .documentation = "The colour of the window, also reached as ``colour``.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."},
    {.name = "state", .type = "int32", .offset = 756, .flags = kReadOnly},
    {.name = "window_orientation", .type = "int32", .offset = 760, .flags = kReadOnly},
    {.name = "renderer", .type = "string", .offset = 768,
     .documentation = "The renderer of the window: :k:const:`none<window::none>`, "
                      ":k:const:`directx11<window::directx11>`, :k:const:`opengl<window::opengl>` or "
                      ":k:const:`vulkan<window::vulkan>`. A renderer given on the command line overrides it.\n\n"
                      "With ``none`` no window is created, and the application exits once main has run."},
    {.name = "adapter", .type = "string", .offset = 784, .flags = kReadOnly,
     .documentation = "The name of the graphics adapter."},
    {.name = "feature_level", .type = "string", .offset = 800,
     .documentation = "The feature level under the DirectX 11 renderer. The hardware levels fall back to three "
                      "supported classes:\n\n"
                      "- 11.0 to :k:const:`directx_feature_level_11_0<window::directx_feature_level_11_0>`;\n"
                      "- 10.1 and 10.0 to :k:const:`directx_feature_level_10_0<window::directx_feature_level_10_0>`;\n"
                      "- 9.3, 9.2 and 9.1 to :k:const:`directx_feature_level_9_1<window::directx_feature_level_9_1>`."
                      "\n\nDirectX 11 at feature level 9.1 is recommended over DirectX 9."},
    {.name = "msaa", .type = "bool", .offset = 816,
     .documentation = "Multi-sample anti-aliasing of the window's renderer. It must be set before the window is "
                      "created; read after the window is created, it tells whether the hardware supports it. Later "
                      "changes have no effect, and render-to-texture textures do not support it.\n\n"
                      "Support is certain under DirectX 11, likely under DirectX 10 and uncertain under DirectX 9 "
                      "and OpenGL.\n\n"
                      "The default is false."},
    {.name = "msaa_max_samples", .type = "int32", .offset = 880,
     .documentation = "The largest sample count tried while :k:prop:`msaa<window.msaa>` is on. Set it together "
                      "with ``msaa``: it has no effect once the renderer exists. A value of 1 or less disables "
                      "anti-aliasing. The default is 4."},
    {.name = "high_resolution_textures", .type = "bool", .offset = 817,
     .documentation = "Concerns only :k:class:`streaming_texture<streaming_texture>` and "
                      ":k:class:`render_target<render_target>`: true enlarges the staging texture, and with it the "
                      "largest texture under DirectX 10 and 11, from 2048 to 8192. For demonstrations only: the "
                      "hardware need not support it.\n\n"
                      "It can be set only during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`. The default is false."},
    {.name = "mipmapping", .type = "bool", .offset = 818,
     .documentation = "Mipmapping of the renderer. It may change at run time, but it is meant to be set once, "
                      "before the renderer is created, as a tweak for low-end hardware. It is disabled for OpenGL. "
                      "The default is true."},
    {.name = "frameless", .type = "bool", .offset = 819, .flags = kSetter,
     .documentation = "A window without border (chrome).\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."
                      "\n\nWindows and Linux only. On Windows it can change at run time, and its initial value is "
                      "best set in ``on_init``. On Linux it can change at any time, but after a change from false to "
                      "true the title bar may lack some of its control buttons. The default is false."},
    {.name = "transparent", .type = "bool", .offset = 820,
     .documentation = "The window may be rendered transparent. Meant to be used with "
                      ":k:prop:`frameless<window.frameless>`, and with :k:prop:`color<window.color>` set to the "
                      "transparent colour constant, :k:const:`transparent<color::transparent>`.\n\n"
                      "win32 only; it must be set during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`. The default is false."},
    {.name = "stay_on_top", .type = "bool", .offset = 821, .flags = kSetter,
     .documentation = "The window renders above all other windows.\n\n"
                      "Windows and Linux only. Ignored when set during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`. On Windows it must be set in ``on_init``, and it needs the "
                      "build option \"-o uiaccess\", a signed executable and a program installed under a "
                      "program-files folder. On Linux it can change at any time. The default is false."},
    {.name = "hide_icon", .type = "bool", .offset = 822,
     .documentation = "No taskbar icon and no entry in the Alt-Tab list.\n\n"
                      "win32 only; it can be set only during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`. The default is false."},
    {.name = "resizable", .type = "bool", .offset = 823, .flags = kSetter,
     .documentation = "Whether the user can resize the window.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."
                      "\n\nOn Linux false forbids resizing, maximising and full screen, and it combines with "
                      ":k:prop:`frameless<window.frameless>`. On Windows false removes the chrome that resizes the "
                      "window, which is hidden anyway when ``frameless`` is true. The default is true."},
    {.name = "minimum_size", .type = "vec2", .offset = 824, .flags = kSetter,
     .documentation = "The smallest size to which the user can size the window. Mac and Windows only. The default "
                      "is 0,0: no minimum. The Mac also enforces at least 10 by 10.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."},
    {.name = "maximum_size", .type = "vec2", .offset = 832, .flags = kSetter,
     .documentation = "The largest size to which the user can size the window. Mac and Windows only. The default "
                      "is 0,0: no maximum.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."},
    {.name = "cursor", .type = "int32", .offset = 840, .flags = kSetter,
     .documentation = "The shape of the mouse cursor: one of the cursor constants, "
                      ":k:const:`cursor_arrow<window::cursor_arrow>` to "
                      ":k:const:`cursor_drag_link<window::cursor_drag_link>`.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`."},
    {.name = "help_label", .type = "string", .offset = 848},
    {.name = "privacy_policy_label", .type = "string", .offset = 864},
    {.name = "dpi", .type = "int32", .offset = 884, .flags = kReadOnly,
     .documentation = "The dots per inch of the display. Together with :k:prop:`scale_factor<window.scale_factor>` "
                      "it tells the script how to lay out its display."},
    {.name = "scale_factor", .type = "real32", .offset = 888, .flags = kReadOnly,
     .documentation = "The scale factor of the window by the screen it is on. Windows and OSX only; elsewhere "
                      "1.0."},
    {.name = "projection_matrix_dirty", .type = "bool", .offset = 892, .flags = kReadOnly},
    {.name = "view_matrix_dirty", .type = "bool", .offset = 893, .flags = kReadOnly},
    {.name = "projection_matrix", .type = "mat4", .offset = 896, .flags = kReadOnly},
    {.name = "view_matrix", .type = "mat4", .offset = 960, .flags = kReadOnly},
    {.name = "safe_area_position_x", .type = "uint32", .offset = 1024, .flags = kReadOnly,
     .documentation = "The x of the safe area's origin. On desktop systems the safe area is the usable client area "
                      "of the window; on mobile devices it is the unobstructed part of the screen, without notches, "
                      "a shown status bar and the like.\n\n"
                      "The four safe-area values are separate ``uint32`` values rather than vectors because the "
                      "script compiler once computed wrong offsets for ``vec2`` and ``vec4`` fields."},
    {.name = "safe_area_position_y", .type = "uint32", .offset = 1028, .flags = kReadOnly,
     .documentation = "The y of the safe area's origin, as for "
                      ":k:prop:`safe_area_position_x<window.safe_area_position_x>`."},
    {.name = "safe_area_size_width", .type = "uint32", .offset = 1032, .flags = kReadOnly,
     .documentation = "The width of the safe area, as for "
                      ":k:prop:`safe_area_position_x<window.safe_area_position_x>`."},
    {.name = "safe_area_size_height", .type = "uint32", .offset = 1036, .flags = kReadOnly,
     .documentation = "The height of the safe area, as for "
                      ":k:prop:`safe_area_position_x<window.safe_area_position_x>`."},
    {.name = "culling_margin", .type = "void", .removal = "in 3.4"},
    {.name = "high_dpi_aware", .type = "void", .removal = "in 6.0"},
    {.name = "allow_default_keys", .type = "bool", .offset = 1040, .flags = kSetter,
     .documentation = "Windows only. True lets the standard keys act: Alt or F10 open the menu, and Alt+F4 closes "
                      "the window or the application. The presses still reach the script, but their default action "
                      "cannot be prevented. False keeps the keys free for other uses.\n\n"
                      "Ignored when set during :k:event:`on_init<program::on_init>` of :k:class:`program<program>`. "
                      "The default is false."},
    {.name = "target_frame_duration", .type = "uint64", .offset = 1048,
     .documentation = "The target frame duration while a poll-based subsystem is active: the JavaScript debugger, "
                      "a WebSocket, a serial port or a single-instance application. Command-line builds only."},
    {.name = "max_frame_duration", .type = "uint64", .offset = 1056,
     .documentation = "The longest frame duration in command-line builds. A frame lasts until the first of: an "
                      "asynchronous event (a timer, a console key, network data and the like), a delayed call, "
                      ":k:prop:`target_frame_duration<window.target_frame_duration>` while a poll-based subsystem is "
                      "active, and this duration."},
    {.name = "console_support", .type = "uint32", .offset = 1064,
     .documentation = "Whether the application runs in a console rather than in a pipeline: one of the "
                      "console-support constants, :k:const:`console_support_none<window::console_support_none>` to "
                      ":k:const:`console_support_input_and_output<window::console_support_input_and_output>`. On OSX "
                      "only input and output, or none.\n\n"
                      "With console input, :k:event:`on_key_press<window::on_key_press>` delivers each keystroke; "
                      "otherwise :k:event:`on_input<window::on_input>` delivers chunks of data. When the input "
                      "stream closes, :k:event:`on_deactivate<window::on_deactivate>` is raised and no input event "
                      "follows. Command-line builds only."},
};

// The alias comes first in the pair and the declared property second. The second name has to match
// an entry of kWindowProperties exactly, as it is tied to that entry by its text alone; renaming
// the property means changing it here too. The alias declares no field of its own: colour has no
// type, offset or flag in this table, and those of color apply, which are the type color, the
// offset 752 and assignment through the engine. The array length follows from the initializer, so
// a further alias needs only another pair.
constexpr AliasDecl kWindowPropertyAliases[] = {{"colour", "color"}};

// --- constants ---

constexpr auto cursor = int32Constant;
// This helper is called with two arguments for orientation_unknown and with three where there is
// documentation. That requires int32Constant to be a callable object: a plain function would turn
// into a pointer here, and a pointer loses default arguments. The type int32 agrees with
// window_orientation, with the argument of allow_orientations and with that of
// on_orientation_change. Since the values are single bits, flags combine by OR: portrait with
// landscape is 1 | 8 = 9, and orientation_all is 1 + 2 + 4 + 8 = 15. A further orientation would
// take 16 and raise orientation_all to 31.
constexpr auto orientation = int32Constant;
// The window states are alternatives and not bits, although they run from 0 to 3 like the console
// values. state_fullscreen is 3, which is also 1 | 2, yet it does not mean minimized and maximized
// together, so a script must compare for equality and not test bits. The property they name is
// read-only: the constants serve to interpret it, and a script asks for a change through methods
// such as minimize, maximize and restore. The helper shares its name with that property without a
// clash, because the property's name is only a string in the table.
constexpr auto state = uint32Constant;
// Unlike the window states, these values can be read as two bits: 1 stands for input, 2 for
// output, and 1 | 2 = 3 for both, so a script may test the input part alone. That part decides
// which event brings the input: with 1 or 3 the keystrokes arrive one by one through on_key_press,
// with 0 or 2 the data arrives in chunks through on_input. The type uint32 is that of the
// console_support property. A new value would have to keep the meaning of the two bits, or such
// tests would go wrong.
constexpr auto console = uint32Constant;

// Builds a constant of the script type string, the type of the renderer and feature_level
// properties whose values these constants name. The name and the value are separate because they
// may differ: directx_feature_level_11_0 is what a script writes and 11.0 is the text it gets,
// while for opengl both are the same. The function has to be constexpr, since the table that calls
// it is itself constexpr. It takes no documentation argument, so the constants made with it carry
// none; the properties describe them instead. The callers pass string literals, whose storage
// lasts for the whole run.
constexpr ConstantDecl text(const char* name, const char* value) {
    // The braces fill the first members of ConstantDecl by position: the name, the script type,
    // then the value; members after these keep their defaults. Position matters because the name
    // and the type are both text, so the compiler cannot be relied on to notice if they are
    // swapped. ofText wraps the text as a ValueDecl and must itself be usable in a constant
    // expression. For example, text("directx_feature_level_9_1", "9.1") gives a constant of that
    // name with the type string and the text 9.1, not a number, so a script compares it as a
    // string.
    return {name, "string", ValueDecl::ofText(value)};
}

// The cursor shapes number from 0 without a gap; the orientations are single bits.
constexpr ConstantDecl kWindowConstants[] = {
    cursor("cursor_arrow", 0, "The standard arrow."),
    cursor("cursor_up_arrow", 1, "An arrow pointing up toward the top of the screen. Not on OSX."),
    cursor("cursor_cross", 2, "A crosshair for selecting a point precisely."),
    cursor("cursor_wait", 3,
           "An hourglass, a spinning circle or a watch, while the user cannot interact with the application. Not on "
           "OSX."),
    cursor("cursor_ibeam", 4, "A caret or I-beam over a widget that accepts text input."),
    cursor("cursor_size_vertical", 5, "For resizing top-level windows vertically."),
    cursor("cursor_size_horizontal", 6, "For resizing top-level windows horizontally."),
    cursor("cursor_size_diagonal_forward", 7,
           "For diagonal resizing at the top-left and bottom-right corners. Not on OSX."),
    cursor("cursor_size_diagonal_backward", 8,
           "For diagonal resizing at the top-right and bottom-left corners. Not on OSX."),
    cursor("cursor_size_all", 9, "For resizing top-level windows in any direction. Not on OSX."),
    cursor("cursor_blank", 10, "A blank, invisible cursor."),
    cursor("cursor_split_vertical", 11,
           "For vertical splitters: a handle that can be dragged horizontally. Not on Windows or OSX."),
    cursor("cursor_split_horizontal", 12,
           "For horizontal splitters: a handle that can be dragged vertically. Not on Windows or OSX."),
    cursor("cursor_pointing_hand", 13, "A pointing hand over clickable elements such as hyperlinks."),
    cursor("cursor_forbidden", 14,
           "A slashed circle, as during drag and drop where the content cannot be dropped. Not on Windows."),
    cursor("cursor_whats_this", 15, "An arrow with a question mark, for context help on a widget. Not on OSX."),
    cursor("cursor_busy", 16,
           "An hourglass or a watch, while work runs in the background and the user can still interact. Not on "
           "OSX."),
    cursor("cursor_open_hand", 17, "An open hand over a canvas that can be dragged to scroll. Not on Windows."),
    cursor("cursor_closed_hand", 18, "A closed hand while such a scrolling drag is in progress. Not on Windows."),
    cursor("cursor_drag_copy", 19, "While an item is dragged to copy it. Not on Windows."),
    cursor("cursor_drag_move", 20, "While an item is dragged. Not on Windows or OSX."),
    cursor("cursor_drag_link", 21, "While an item is dragged to link to it. Not on Windows."),
    // The renderers and the DirectX feature levels are texts.
    text("none", "none"),
    text("vulkan", "vulkan"),
    text("opengl", "opengl"),
    text("directx11", "directx11"),
    text("directx_feature_level_11_0", "11.0"),
    text("directx_feature_level_10_0", "10.0"),
    text("directx_feature_level_9_1", "9.1"),
    orientation("orientation_unknown", 0),
    orientation("orientation_portrait", 1,
                "On iOS the home button, or its equivalent, is at the bottom. On Android the screen's aspect is "
                "currently portrait; with several windows the application can be portrait while the device is in "
                "landscape."),
    orientation("orientation_reverse_portrait", 2,
                "On iOS the home button, or its equivalent, is at the top. Not used on Android."),
    orientation("orientation_reverse_landscape", 4,
                "On Android and iOS the home button, or its equivalent, is at the left-hand side. Android does not "
                "use it."),
    orientation("orientation_landscape", 8,
                "On iOS the home button, or its equivalent, is at the right-hand side. On Android the screen's "
                "aspect is currently landscape; with several windows the application can be landscape while the "
                "device is in portrait."),
    orientation("orientation_all", 15, "Any orientation is allowed."),
    state("state_normal", 0),
    state("state_minimized", 1),
    state("state_maximized", 2),
    state("state_fullscreen", 3),
    console("console_support_none", 0),
    console("console_support_input_only", 1),
    console("console_support_output_only", 2),
    console("console_support_input_and_output", 3),
};

// --- methods ---

constexpr MethodDecl kWindowMethods[] = {
    {.name = "minimize", .result = "void",
     .documentation = "Minimises the window.\n\n"
                      "On Linux, ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "maximize", .result = "void",
     .documentation = "Maximises the window.\n\n"
                      "On Linux, ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "expand_to_full_screen", .result = "void",
     .documentation = "Switches the window to full screen.\n\n"
                      "On Linux, ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "shade", .result = "void",
     .documentation = "Shades the window.\n\n"
                      "On Linux, ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "restore", .result = "void",
     .documentation = "Restores the window.\n\n"
                      "On Linux, ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "move", .result = "void",
     .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "width"}, {"int32", "height"}},
     .documentation = "Sets the position and the size of the window in one call. This is the preferred way: each "
                      "change of the size or of the position moves or resizes the window at once, so two calls are "
                      "slower and can flicker.\n\n"
                      "On OSX the sizes are in points, and the window can only take multiples of the scale factor; "
                      "the final size shows in :k:prop:`visobj.size<visobj.size>` when "
                      ":k:event:`on_resize<window::on_resize>` fires.\n\n"
                      "The changes need not take effect at once (on Linux they certainly do not): wait for "
                      ":k:event:`on_move<window::on_move>` and ``on_resize``."},
    {.name = "bring_window_to_front", .result = "void",
     .documentation = "Brings the window to the front; not to be confused with "
                      ":k:meth:`stobj.bring_to_front()<stobj.bring_to_front>`.\n\n"
                      "Ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "save_to_file", .result = "void", .arguments = {{"string", "filename"}},
     .documentation = "For testing only: flags the renderer to save the back buffer to the file before it is "
                      "presented, which is very expensive. It used to be a shortcut for rendering the window into a "
                      ":k:class:`texture_2d<texture_2d>` of the window's size and saving that.\n\n"
                      "Ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "allow_orientations", .result = "void",
     .arguments = {{"int32", "orientation_flags",
                    "A bitwise OR of orientation flags: the orientation constants of :k:class:`window<window>`, "
                    "such as :k:const:`orientation_portrait<window::orientation_portrait>`."}}},
    {.name = "dump_dpi_supported_devices", .result = "string",
     .arguments = {{"string", "device_class", "Restricts the listing to one device class, for example \"iPad\"."}},
     .documentation = "iOS only: returns a listing of the iOS devices whose dpi the engine knows, grouped by device "
                      "class, one line per device with its model name, its hardware model string and its dpi.\n\n"
                      "The engine holds this list in its code, after a public encyclopedia's list of iOS devices, "
                      "because the platform offers no call that gives the dpi."},
    {.name = "set_menu", .result = "void", .arguments = {{"native_menu", "menu"}},
     .documentation = "Sets the window's native menu.\n\n"
                      "Ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "close", .result = "void",
     .documentation = "Acts as a click on the close button of the window chrome: "
                      ":k:event:`on_quit_requested<system::on_quit_requested>` of :k:class:`system<system>` fires "
                      "before the call returns. If :k:prop:`system.auto_quit<system.auto_quit>` is true, the "
                      "application runs :k:event:`on_quit<system::on_quit>` of ``system`` and exits, and the script "
                      "line after the call does not run.\n\n"
                      "It must not be called inside ``on_quit_requested``."},
    {.name = "output_data", .result = "uint32", .arguments = {{"data", "content"}},
     .documentation = "Writes the data to the standard output stream.\n\n"
                      "Command-line builds only; ignored when called during :k:event:`on_init<program::on_init>` of "
                      ":k:class:`program<program>`."},
    {.name = "set_frame_margins", .result = "void",
     .arguments = {{"int32", "left"}, {"int32", "right"}, {"int32", "top"}, {"int32", "bottom"}}, .note = "in 3.3",
     .attributes = kRemoved},
    {.name = "show", .result = "void", .note = "in 3.3", .attributes = kRemoved},
    {.name = "show_fullscreen", .result = "void", .note = "in 3.3", .attributes = kRemoved},
    {.name = "hide", .result = "void", .note = "in 3.3", .attributes = kRemoved},
    {.name = "lower", .result = "void", .note = "in 3.3", .attributes = kRemoved},
    {.name = "activate", .result = "void", .note = "in 3.3", .attributes = kRemoved},
};

// --- events ---

constexpr const char kKeyDoc[] =
    "The key code. On Linux it is one of the :k:class:`key<key>` constants when the pressed key can be mapped, and "
    "otherwise the X keyboard KeySym of the key with a negative sign: one of the key symbols that the xkbcommon "
    "library defines (see that library's list of key symbols).";
// Shared by the mod argument of the three key events and of the mouse events enter, move, wheel
// and hwheel, so a change of wording reaches all of them. In these events no button is the cause,
// so the flags describe a condition: whatever is held down at that moment, mouse buttons included.
// A drag can therefore be recognised in on_mouse_move from mod alone. Because the value is a sum,
// a script should test for a single flag with a bitwise AND: when a modifier and a button are held
// together, the sum equals neither of the two constants.
constexpr const char kModifiersDoc[] =
    "The modifier flags: a sum of the :k:class:`modifier<modifier>` constants for the modifiers and mouse buttons "
    "held down at the moment.";
// Used by on_mouse_down and on_mouse_up only, and kept apart from kModifiersDoc because the mouse
// part means something else: it is the button that caused the event, not the set of buttons held.
// The distinction matters most for on_mouse_up, where the button has just been released and a list
// of held buttons would no longer contain it. Neither event has an argument of its own for the
// button, so mod is where a script finds out which one it was. Exchanging the two texts would
// mislead scripts that handle several buttons.
constexpr const char kButtonModifiersDoc[] =
    "The modifier flags: a sum of the :k:class:`modifier<modifier>` constants for the keyboard modifiers held down "
    "and the mouse button that raised this event.";
// Shared by the last argument of on_mouse_hwheel and on_mouse_wheel. The two events have identical
// arguments, so the axis is told by which event is raised and not by any value in it. The amount
// belongs to the one event, as the zoom argument of on_zoom_gesture does: a script that wants a
// scroll position has to add up the values itself. The delta is an int32, whereas the pointer
// position passed with it is real32. The text names no unit, so a script should not assume one
// step per event.
constexpr const char kDeltaDoc[] = "The wheel movement of this event.";
// Eight consecutive events share this text, from on_view_fullscreen_landscape at 448 to on_hide at
// 504. They stay declared although nothing raises them, because each stands for a slot of the
// engine's table: 448 + 8 * 8 = 512 is the offset of on_drop_file, which follows them. Dropping
// their entries must not move the later offsets unless the engine's table changes in the same
// step, or an event would reach the handler of another. The removed methods above are a different
// case: they are marked kRemoved, give a note, and hold no slot.
constexpr const char kNeverRaisedDoc[] = "Never raised. This event is under review and likely to be removed soon.";

// One slot each, in order from the end of visobj's table. The engine takes the dropped file's name
// and the input data by value.
constexpr MethodDecl kWindowEvents[] = {
    {.name = "on_activate", .result = "void",
     .documentation = "Raised when the window becomes the active one: at launch when the application has the "
                      "focus, when an inactive window receives the focus by a click or a touch, on a task switch to "
                      "the application, and when the application is restored from the minimised state.",
     .vTableOffset = 224},
    {.name = "on_deactivate", .result = "void",
     .documentation = "Raised when the window stops being the active one: on a click or a touch away from it, onto "
                      "the desktop or another window; on minimising (after :k:event:`on_minimize<window::on_minimize>`); "
                      "on a task switch to another window; and, except on Linux, after the "
                      ":k:event:`on_quit<system::on_quit>` event of :k:class:`system<system>` at exit, when the "
                      "application is already closing and handlers must take special care.",
     .vTableOffset = 232},
    {.name = "on_restore", .result = "void",
     .documentation = "Raised when the window is restored. When exactly differs between the desktop platforms:\n\n"
                      "- Windows: between two :k:event:`on_activate<window::on_activate>` events when the window is "
                      "restored from minimised, when a maximised window is restored, and when a maximised window "
                      "receives the focus again;\n"
                      "- OSX: when a minimised window returns to the normal or the maximised state;\n"
                      "- Linux: when a minimised window returns to the normal state.",
     .vTableOffset = 240},
    {.name = "on_fullscreen", .result = "void",
     .documentation = "Linux only: raised when the window switched to the full-screen mode. Windows and OSX do not "
                      "raise it.",
     .vTableOffset = 248},
    {.name = "on_maximize", .result = "void",
     .documentation = "Windows and Linux. On Windows it is raised when the window is first maximised; after the "
                      "window has been minimised and switched to again, :k:event:`on_restore<window::on_restore>` "
                      "is raised instead, so a script that needs the maximised state must track it itself. OSX does "
                      "not raise it.",
     .vTableOffset = 256},
    {.name = "on_minimize", .result = "void",
     .documentation = "Windows, OSX and Linux: raised when the application was minimised; "
                      ":k:event:`on_deactivate<window::on_deactivate>` follows. On Linux it is also raised when the "
                      "window is shaded up.\n\n"
                      "On Android the handler must do nothing that renders, creates objects or takes time: it only "
                      "saves what must be saved.",
     .vTableOffset = 264},
    {.name = "on_move", .result = "void",
     .documentation = "Raised when the window moved, on all platforms (iOS and Android are not described):\n\n"
                      "- Windows: on maximising after :k:event:`on_maximize<window::on_maximize>` and "
                      ":k:event:`on_resize<window::on_resize>`, on restoring after "
                      ":k:event:`on_restore<window::on_restore>` and ``on_resize``;\n"
                      "- OSX: on going full screen and on restoring, after ``on_resize``;\n"
                      "- Linux: on going full screen and on maximising after ``on_maximize``, on restoring after "
                      "``on_restore``, each time before ``on_resize``.",
     .vTableOffset = 272},
    {.name = "on_resize", .result = "void",
     .documentation = "Raised when the window changed its size, on all platforms (iOS and Android are not "
                      "described):\n\n"
                      "- Windows: on maximising after :k:event:`on_maximize<window::on_maximize>`, on restoring "
                      "after :k:event:`on_restore<window::on_restore>`, each time before "
                      ":k:event:`on_move<window::on_move>`;\n"
                      "- OSX: on going full screen and on restoring, before ``on_move``;\n"
                      "- Linux: on going full screen and on maximising after ``on_maximize`` and ``on_move``, on "
                      "restoring after ``on_restore`` and ``on_move``.",
     .vTableOffset = 280},
    {.name = "on_key_down", .result = "void", .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kModifiersDoc}},
     .vTableOffset = 288},
    {.name = "on_key_up", .result = "void", .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kModifiersDoc}},
     .vTableOffset = 296},
    {.name = "on_key_press", .result = "void",
     .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kModifiersDoc},
                   {"uint32", "unicode", "The Unicode character of the key."}},
     .vTableOffset = 304},
    {.name = "on_mouse_enter", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}}, .vTableOffset = 312},
    {.name = "on_mouse_move", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}}, .vTableOffset = 320},
    {.name = "on_mouse_leave", .result = "void", .vTableOffset = 328},
    {.name = "on_mouse_down", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kButtonModifiersDoc}}, .vTableOffset = 336},
    {.name = "on_mouse_up", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kButtonModifiersDoc}}, .vTableOffset = 344},
    {.name = "on_mouse_hwheel", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}, {"int32", "delta", kDeltaDoc}},
     .vTableOffset = 352},
    {.name = "on_mouse_wheel", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}, {"int32", "delta", kDeltaDoc}},
     .vTableOffset = 360},
    {.name = "on_touch_down", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}},
     .vTableOffset = 368},
    {.name = "on_touch_move", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}},
     .vTableOffset = 376},
    {.name = "on_touch_up", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}},
     .vTableOffset = 384},
    {.name = "on_touch_cancel", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}}, .vTableOffset = 392},
    {.name = "on_pen_hover", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "height"}},
     .vTableOffset = 400},
    {.name = "on_pen_down", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "pressure"}}, .vTableOffset = 408},
    {.name = "on_pen_move", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "pressure"}}, .vTableOffset = 416},
    {.name = "on_pen_up", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}}, .vTableOffset = 424},
    {.name = "on_rotate_gesture", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "rotation", "Degrees of rotation, clockwise."}},
     .documentation = "A rotation gesture. OSX track pad only.", .vTableOffset = 432},
    {.name = "on_zoom_gesture", .result = "void",
     .arguments = {{"real32", "x"},
                   {"real32", "y"},
                   {"real32", "zoom",
                    "Relative: how much more zoom, as a proportion, since the previous zoom event. The total zoom "
                    "is the accumulation of these values."}},
     .documentation = "A zoom gesture. OSX track pad only.", .vTableOffset = 440},
    {.name = "on_view_fullscreen_landscape", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 448},
    {.name = "on_view_fullscreen_portrait", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 456},
    {.name = "on_view_filled", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 464},
    {.name = "on_view_snapped", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 472},
    {.name = "on_help", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 480},
    {.name = "on_privacy_policy", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 488},
    {.name = "on_show", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 496},
    {.name = "on_hide", .result = "void", .documentation = kNeverRaisedDoc, .vTableOffset = 504},
    {.name = "on_drop_file", .result = "void", .arguments = {{"string", "filename"}},
     .symbol = "__ZN6engine12on_drop_fileE6string", .vTableOffset = 512},
    {.name = "on_orientation_change", .result = "void",
     .arguments = {{"int32", "new_orientation",
                    "One of the window's orientation constants: "
                    ":k:const:`orientation_portrait<window::orientation_portrait>`, "
                    ":k:const:`orientation_reverse_portrait<window::orientation_reverse_portrait>`, "
                    ":k:const:`orientation_reverse_landscape<window::orientation_reverse_landscape>` or "
                    ":k:const:`orientation_landscape<window::orientation_landscape>`."}},
     .documentation = "Raised when the orientation of the device changed. Implemented on iOS and Android only.",
     .vTableOffset = 520},
    {.name = "on_menu_activate", .result = "void",
     .documentation = "Windows and Mac only: raised when a menu assigned to the window was activated, also by the "
                      "keyboard (Alt or F10 on Windows, Ctrl-F2 on Mac) before any menu has dropped down, and also "
                      "for the standard system menus that every application has.",
     .vTableOffset = 528},
    {.name = "on_menu_deactivate", .result = "void",
     .documentation = "Windows and Mac only: raised when a menu assigned to the window was deactivated, whether or "
                      "not an item was chosen.",
     .vTableOffset = 536},
    {.name = "on_input", .result = "void", .arguments = {{"data", "content"}},
     .documentation = "Delivers data from the input stream when data is piped into the application. Command-line "
                      "builds only.",
     .symbol = "__ZN6engine8on_inputE4data", .vTableOffset = 544},
    {.name = "on_input_stream_closed", .result = "void",
     .documentation = "Raised when the input stream has closed: no :k:event:`on_key_press<window::on_key_press>` or "
                      ":k:event:`on_input<window::on_input>` event is raised after it. Command-line builds only.",
     .vTableOffset = 552},
};

// The alignment of 16 suits the two matrices: 896 and 960 are multiples of 16, and each mat4 takes
// 64 bytes, so view_matrix ends at 1024, where the safe area begins. The size cannot be worked out
// from the properties: console_support ends at 1068, which would round up to 1072, not 1088. The
// table end does follow from the events: on_input_stream_closed at 552 plus 8 gives 560, and (560
// - 224) / 8 = 42 is their number. A new event goes at 560 and raises vTableTail to 568. The
// global name window stands for the expression program.window.
constexpr TypeDecl kWindow{
    .name = "window",
    .size = 1088,
    .alignment = 16,
    .tail = 1088,
    .vTableTail = 560,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter | ClassFlag::GlobalEvents,
    .properties = kWindowProperties,
    .propertyAliases = kWindowPropertyAliases,
    .constants = kWindowConstants,
    .methods = kWindowMethods,
    .events = kWindowEvents,
    .instanceName = "window",
    .instanceValue = "program.window",
};

}  // namespace

// The span covers exactly the one declaration above it, and through it the window's tables of
// properties, aliases, constants, methods and events become available to other units. All of these
// are constexpr objects at namespace scope, so they exist for the whole run, need no construction
// order, and can be read by the initialisers of other units. The span is a view and copies
// nothing. The name units::window is the C++ name of this unit's export; the script names, the
// class window and the global of the same name, come from the strings in kWindow and do not depend
// on it.
constexpr std::span<const TypeDecl> units::window{&kWindow, 1};

}  // namespace type_library
