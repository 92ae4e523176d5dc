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
    {.name = "test_summary", .result = "void", .documentation = "Prints out a summary of the testing, and calls system.quit()"},
    {.name = "fail", .result = "void", .documentation = "If is called, the engine will log an error, and the script error count will be incremented"},
    {.name = "pass",
     .result = "void",
     .documentation = "Does nothing apart from increment the passed test counter, it's just for when you need a statement"},
    {.name = "expect_approx_equal",
     .result = "void",
     .arguments = {{"real64", "expected"}, {"real64", "actual"}, {"real64", "fuzzy"}},
     .documentation = kApproxEqualDoc},
    {.name = "expect_approx_equal", .result = "void", .arguments = {{"var", "expected"}, {"var", "actual"}}, .documentation = kApproxEqualDoc},
    {.name = "expect_equal",
     .result = "void",
     .arguments = {{"var", "expected"}, {"var", "actual"}},
     .documentation = "Tests that the actual and the expected are equal, if they are not, the engine will log an error and "
     "increment the script error count.\nTwo variants are considered the same if they can both be cast to a "
     "common type, and after the cast, both values are the same."},
    {.name = "expect_true",
     .result = "void",
     .arguments = {{"bool", "expression"}},
     .documentation = "If the expression is not true, the engine will log an error and increment the script error count."},
    {.name = "expect_false",
     .result = "void",
     .arguments = {{"bool", "expression"}},
     .documentation = "If the expression is not false, the engine will log an error message and increment the script error "
     "count."},

    // Output recording.
    {.name = "enable_output_recording",
     .result = "void",
     .documentation = "Adds a log sink that can record the output sent via \"err\".\nThis must be called before using "
     ":meth:`test_support.reset_output_recorder` or :meth:`test_support.expect_output`"},
    {.name = "reset_output_recorder", .result = "void", .documentation = "Clears out all recorded messages."},
    {.name = "expect_output",
     .result = "void",
     .arguments = {{"string", "expected_output"}},
     .documentation = "Tests that the oldest recorded message contains expected_output, if it does not, the engine will log "
     "an error message and increment the script error count.\nAfter the test, the oldest message is removed "
     "regardless."},
    {.name = "expect_output_regex",
     .result = "void",
     .arguments = {{"string", "expected_regex"}},
     .documentation = "Tests that the actual output matches the regex. This avoids endless exact matches failing when all "
     "that differs is line numbers\nreported for example."},

    // Clock control.
    {.name = "disable_clock",
     .result = "void",
     .documentation = "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\nto stop emitting "
     "on_ticks based on it's internal timer. You will have to use clock_tick\ninstead."},
    {.name = "tick",
     .result = "void",
     .arguments = {{"real32", "simulation_time",
       "The simulation time, in milliseconds from the start of the application to run through the\nevent "
       "loop with"}},
     .documentation = "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\nto act as though "
     "clock_tick milliseconds have elasped"},
    {.name = "reset_clock",
     .result = "void",
     .documentation = "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\nto be reset to 0 "
     "seconds from start of application."},

    // Input simulation.
    {.name = "simulate_mouse_move",
     .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}},
     .documentation = "Simulates a mouse move event. The event will move the mouse to the position (x,y)."},
    {.name = "simulate_mouse_down",
     .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}},
     .documentation = "Simulates a mouse button down event. The event will press the button with modifiers at the position "
     "pos."},
    {.name = "simulate_mouse_up",
     .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}},
     .documentation = "Simulates a mouse button up event. The event will release the button with modifiers at the position "
     "pos."},
    {.name = "simulate_key_down",
     .result = "void",
     .arguments = {{"int32", "keycode"}, {"int32", "modifiers"}},
     .documentation = "Simulates a key down event. The event will press the key keycode with the modifier modifiers."},
    {.name = "simulate_key_up",
     .result = "void",
     .arguments = {{"int32", "keycode"}, {"int32", "modifiers"}},
     .documentation = "Simulates a key up event. The event will release the key keycode with the modifier modifiers."},
    {.name = "simulate_key_press",
     .result = "void",
     .arguments = {{"int32", "key_code"}, {"int32", "modifiers"}, {"uint32", "unicode"}},
     .documentation = "Simulates a key press event. The event will simulate the key key_code with the modifier modifiers and "
     "then wait for msecs milliseconds."},
    {.name = "click_menu", .result = "void", .arguments = {{"uint32", "index"}}, .documentation = "Simulates clicking on a specific native menu item."},

    // The removed simulation queue and screen comparison; the longest parameter list first.
    {.name = "queue_mouse_click", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}, {"int32", "msecs"}},
     .note = kRemovedIn33, .attributes = kRemoved},
    {.name = "queue_mouse_click", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}}, .note = kRemovedIn33, .attributes = kRemoved},
    {.name = "queue_mouse_double_click", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}, {"int32", "msecs"}}, .note = kRemovedIn33, .attributes = kRemoved},
    {.name = "queue_mouse_double_click", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "mods"}}, .note = kRemovedIn33,
     .attributes = kRemoved},
    {.name = "expect_screen", .result = "void", .arguments = {{"string", "filename"}, {"real64", "expected_psnr"}},
     .note = kUseSaveToFile, .attributes = kRemoved},
    {.name = "expect_screen", .result = "void", .arguments = {{"string", "filename"}},
     .note = kUseSaveToFile, .attributes = kRemoved},
    {.name = "queue_key_press", .result = "void", .arguments = {{"int32", "key_code"}, {"int32", "modifiers"}, {"int32", "msecs"}},
     .note = kUseKeyPress, .attributes = kRemoved},
    {.name = "queue_key_press", .result = "void", .arguments = {{"int32", "key_code"}, {"int32", "modifiers"}}, .note = kUseKeyPress, .attributes = kRemoved},
    {.name = "queue_key_press", .result = "void", .arguments = {{"int32", "key_code"}}, .note = kUseKeyPress, .attributes = kRemoved},
    {.name = "queue_key_presses", .result = "void", .arguments = {{"string", "str_to_type"}, {"int32", "modifier"}, {"int32", "msecs"}},
     .note = kUseKeyPress, .attributes = kRemoved},
    {.name = "queue_key_presses", .result = "void", .arguments = {{"string", ""}, {"int32", "modifier"}}, .note = kUseKeyPress, .attributes = kRemoved},
    {.name = "queue_key_presses", .result = "void", .arguments = {{"string", ""}}, .note = kUseKeyPress, .attributes = kRemoved},
    {.name = "queue_key_down", .result = "void", .arguments = {{"int32", "keycode"}, {"int32", "modifiers"}, {"int32", "msecs"}}, .note = kUseKeyDown,
     .attributes = kRemoved},
    {.name = "queue_key_down", .result = "void", .arguments = {{"int32", "keycode"}, {"int32", "modifiers"}}, .note = kUseKeyDown, .attributes = kRemoved},
    {.name = "queue_key_down", .result = "void", .arguments = {{"string", "key"}, {"int32", "modifiers"}, {"int32", "msecs"}}, .note = kUseKeyDown,
     .attributes = kRemoved},
    {.name = "queue_key_down", .result = "void", .arguments = {{"string", "key"}, {"int32", "modifiers"}}, .note = kUseKeyDown, .attributes = kRemoved},
    {.name = "queue_key_down", .result = "void", .arguments = {{"string", "key"}}, .note = kUseKeyDown, .attributes = kRemoved},
    {.name = "queue_key_up", .result = "void", .arguments = {{"int32", "keycode"}, {"int32", "modifiers"}, {"int32", "msecs"}}, .note = kUseKeyUp,
     .attributes = kRemoved},
    {.name = "queue_key_up", .result = "void", .arguments = {{"int32", "keycode"}, {"int32", "modifiers"}}, .note = kUseKeyUp, .attributes = kRemoved},
    {.name = "queue_key_up", .result = "void", .arguments = {{"string", "keys"}, {"int32", "modifiers"}, {"int32", "msecs"}}, .note = kUseKeyUp,
     .attributes = kRemoved},
    {.name = "queue_key_up", .result = "void", .arguments = {{"string", "keys"}, {"int32", "modifiers"}}, .note = kUseKeyUp, .attributes = kRemoved},
    {.name = "queue_key_up", .result = "void", .arguments = {{"string", "keys"}}, .note = kUseKeyUp, .attributes = kRemoved},
    {.name = "queue_mouse_move", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "delay"}}, .note = kUseMouseMove,
     .attributes = kRemoved},
    {.name = "queue_mouse_move", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}}, .note = kUseMouseMove, .attributes = kRemoved},
    {.name = "queue_mouse_down", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}, {"int32", "msecs"}},
     .note = kUseMouseDown, .attributes = kRemoved},
    {.name = "queue_mouse_down", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}}, .note = kUseMouseDown,
     .attributes = kRemoved},
    {.name = "queue_mouse_up", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}, {"int32", "msecs"}},
     .note = kUseMouseUp, .attributes = kRemoved},
    {.name = "queue_mouse_up", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mods"}}, .note = kUseMouseUp, .attributes = kRemoved},
    {.name = "queue_delay", .result = "void", .arguments = {{"int32", "ms"}}, .note = "in 5.18, use :k:class:`timer<timer>` instead.", .attributes = kRemoved},
    {.name = "clear_simulation_list", .result = "void", .note = kRealTime, .attributes = kRemoved},
    {.name = "simulate", .result = "void", .note = kRealTime, .attributes = kRemoved},
};

}  // namespace

std::span<const MethodDecl> testSupportFunctions() { return kTestSupport; }

}  // namespace type_library
