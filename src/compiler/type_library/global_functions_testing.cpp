// The global functions with which a script tests the running application: assertions, output
// recording, clock control and input simulation, followed by the simulation queue that no
// longer exists (kept declared so that old scripts get its removal note, not an unknown name).
#include "compiler/type_library/global_functions.h"

namespace type_library {
namespace {

constexpr const char kApproxEqualDoc[] =
    "Tests that the actual and the expected are equal, or within fuzzy of each other, if they are not, the "
    "engine will log an error and increment the script error count.";

// The removal notes, one per removed name (some shared by two names).
constexpr const char kRemovedIn33[] = "in 3.3";
constexpr const char kUseSaveToFile[] = "in 4.18, use :k:meth:`window.save_to_file()<window.save_to_file>` instead.";
constexpr const char kUseKeyPress[] =
    "in 5.18, use :k:meth:`simulate_key_press()<test_support.simulate_key_press>` instead.";
constexpr const char kUseKeyDown[] =
    "in 5.18, use :k:meth:`simulate_key_down()<test_support.simulate_key_down>` instead.";
constexpr const char kUseKeyUp[] = "in 5.18, use :k:meth:`simulate_key_up()<test_support.simulate_key_up>` instead.";
constexpr const char kUseMouseMove[] =
    "in 5.18, use :k:meth:`simulate_mouse_move()<test_support.simulate_mouse_move>` instead.";
constexpr const char kUseMouseDown[] =
    "in 5.18, use :k:meth:`simulate_mouse_down()<test_support.simulate_mouse_down>` instead.";
constexpr const char kUseMouseUp[] =
    "in 5.18, use :k:meth:`simulate_mouse_up()<test_support.simulate_mouse_up>` instead.";
constexpr const char kRealTime[] = "in 5.18, simulation is real-time now.";

constexpr MethodDecl kTestSupport[] = {
    // Assertions and the summary.
    {"test_summary", "void", {}, "Prints out a summary of the testing, and calls system.quit()"},
    {"fail", "void", {}, "If is called, the engine will log an error, and the script error count will be incremented"},
    {"pass",
     "void",
     {},
     "Does nothing apart from increment the passed test counter, it's just for when you need a statement"},
    {"expect_approx_equal",
     "void",
     {{"real64", "expected"}, {"real64", "actual"}, {"real64", "fuzzy"}},
     kApproxEqualDoc},
    {"expect_approx_equal", "void", {{"var", "expected"}, {"var", "actual"}}, kApproxEqualDoc},
    {"expect_equal",
     "void",
     {{"var", "expected"}, {"var", "actual"}},
     "Tests that the actual and the expected are equal, if they are not, the engine will log an error and "
     "increment the script error count.\nTwo variants are considered the same if they can both be cast to a "
     "common type, and after the cast, both values are the same."},
    {"expect_true",
     "void",
     {{"bool", "expression"}},
     "If the expression is not true, the engine will log an error and increment the script error count."},
    {"expect_false",
     "void",
     {{"bool", "expression"}},
     "If the expression is not false, the engine will log an error message and increment the script error "
     "count."},

    // Output recording.
    {"enable_output_recording",
     "void",
     {},
     "Adds a log sink that can record the output sent via \"err\".\nThis must be called before using "
     ":meth:`test_support.reset_output_recorder` or :meth:`test_support.expect_output`"},
    {"reset_output_recorder", "void", {}, "Clears out all recorded messages."},
    {"expect_output",
     "void",
     {{"string", "expected_output"}},
     "Tests that the oldest recorded message contains expected_output, if it does not, the engine will log "
     "an error message and increment the script error count.\nAfter the test, the oldest message is removed "
     "regardless."},
    {"expect_output_regex",
     "void",
     {{"string", "expected_regex"}},
     "Tests that the actual output matches the regex. This avoids endless exact matches failing when all "
     "that differs is line numbers\nreported for example."},

    // Clock control.
    {"disable_clock",
     "void",
     {},
     "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\nto stop emitting "
     "on_ticks based on it's internal timer. You will have to use clock_tick\ninstead."},
    {"tick",
     "void",
     {{"real32", "simulation_time",
       "The simulation time, in milliseconds from the start of the application to run through the\nevent "
       "loop with"}},
     "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\nto act as though "
     "clock_tick milliseconds have elasped"},
    {"reset_clock",
     "void",
     {},
     "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\nto be reset to 0 "
     "seconds from start of application."},

    // Input simulation.
    {"simulate_mouse_move",
     "void",
     {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}},
     "Simulates a mouse move event. The event will move the mouse to the position (x,y)."},
    {"simulate_mouse_down",
     "void",
     {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}},
     "Simulates a mouse button down event. The event will press the button with modifiers at the position "
     "pos."},
    {"simulate_mouse_up",
     "void",
     {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}},
     "Simulates a mouse button up event. The event will release the button with modifiers at the position "
     "pos."},
    {"simulate_key_down",
     "void",
     {{"int32", "keycode"}, {"int32", "modifiers"}},
     "Simulates a key down event. The event will press the key keycode with the modifier modifiers."},
    {"simulate_key_up",
     "void",
     {{"int32", "keycode"}, {"int32", "modifiers"}},
     "Simulates a key up event. The event will release the key keycode with the modifier modifiers."},
    {"simulate_key_press",
     "void",
     {{"int32", "key_code"}, {"int32", "modifiers"}, {"uint32", "unicode"}},
     "Simulates a key press event. The event will simulate the key key_code with the modifier modifiers and "
     "then wait for msecs milliseconds."},
    {"click_menu", "void", {{"uint32", "index"}}, "Simulates clicking on a specific native menu item."},

    // The removed simulation queue and screen comparison; the longest parameter list first.
    {"queue_mouse_click", "void", {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}, {"int32", "msecs"}}, "",
     kRemovedIn33, kRemoved},
    {"queue_mouse_click", "void", {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}}, "", kRemovedIn33, kRemoved},
    {"queue_mouse_double_click", "void", {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}, {"int32", "msecs"}},
     "", kRemovedIn33, kRemoved},
    {"queue_mouse_double_click", "void", {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}}, "", kRemovedIn33,
     kRemoved},
    {"expect_screen", "void", {{"string", "filename"}, {"real64", "expected_psnr"}}, "",
     kUseSaveToFile, kRemoved},
    {"expect_screen", "void", {{"string", "filename"}}, "",
     kUseSaveToFile, kRemoved},
    {"queue_key_press", "void", {{"int32", "key_code"}, {"int32", "modifiers"}, {"int32", "msecs"}}, "",
     kUseKeyPress, kRemoved},
    {"queue_key_press", "void", {{"int32", "key_code"}, {"int32", "modifiers"}}, "", kUseKeyPress, kRemoved},
    {"queue_key_press", "void", {{"int32", "key_code"}}, "", kUseKeyPress, kRemoved},
    {"queue_key_presses", "void", {{"string", "str_to_type"}, {"int32", "modifier"}, {"int32", "msecs"}}, "",
     kUseKeyPress, kRemoved},
    {"queue_key_presses", "void", {{"string", ""}, {"int32", "modifier"}}, "", kUseKeyPress, kRemoved},
    {"queue_key_presses", "void", {{"string", ""}}, "", kUseKeyPress, kRemoved},
    {"queue_key_down", "void", {{"int32", "keycode"}, {"int32", "modifiers"}, {"int32", "msecs"}}, "", kUseKeyDown,
     kRemoved},
    {"queue_key_down", "void", {{"int32", "keycode"}, {"int32", "modifiers"}}, "", kUseKeyDown, kRemoved},
    {"queue_key_down", "void", {{"string", "key"}, {"int32", "modifiers"}, {"int32", "msecs"}}, "", kUseKeyDown,
     kRemoved},
    {"queue_key_down", "void", {{"string", "key"}, {"int32", "modifiers"}}, "", kUseKeyDown, kRemoved},
    {"queue_key_down", "void", {{"string", "key"}}, "", kUseKeyDown, kRemoved},
    {"queue_key_up", "void", {{"int32", "keycode"}, {"int32", "modifiers"}, {"int32", "msecs"}}, "", kUseKeyUp,
     kRemoved},
    {"queue_key_up", "void", {{"int32", "keycode"}, {"int32", "modifiers"}}, "", kUseKeyUp, kRemoved},
    {"queue_key_up", "void", {{"string", "keys"}, {"int32", "modifiers"}, {"int32", "msecs"}}, "", kUseKeyUp,
     kRemoved},
    {"queue_key_up", "void", {{"string", "keys"}, {"int32", "modifiers"}}, "", kUseKeyUp, kRemoved},
    {"queue_key_up", "void", {{"string", "keys"}}, "", kUseKeyUp, kRemoved},
    {"queue_mouse_move", "void", {{"real32", "x"}, {"real32", "y"}, {"int32", "delay"}}, "", kUseMouseMove,
     kRemoved},
    {"queue_mouse_move", "void", {{"real32", "x"}, {"real32", "y"}}, "", kUseMouseMove, kRemoved},
    {"queue_mouse_down", "void", {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}, {"int32", "msecs"}}, "",
     kUseMouseDown, kRemoved},
    {"queue_mouse_down", "void", {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}}, "", kUseMouseDown,
     kRemoved},
    {"queue_mouse_up", "void", {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}, {"int32", "msecs"}}, "",
     kUseMouseUp, kRemoved},
    {"queue_mouse_up", "void", {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}}, "", kUseMouseUp, kRemoved},
    {"queue_delay", "void", {{"int32", "ms"}}, "", "in 5.18, use :k:class:`timer<timer>` instead.", kRemoved},
    {"clear_simulation_list", "void", {}, "", kRealTime, kRemoved},
    {"simulate", "void", {}, "", kRealTime, kRemoved},
};

}  // namespace

std::span<const MethodDecl> testSupportFunctions() { return kTestSupport; }

}  // namespace type_library
