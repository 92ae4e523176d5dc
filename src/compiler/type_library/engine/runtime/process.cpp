// The declaration of the engine class `process`: another program that a script starts and follows
// until it ends (Windows and Mac; iOS and Android allow no arbitrary processes). The object reports
// the program's state and ID, stops or terminates it, writes to its standard input, and raises
// events when it finishes, is minimized or restored, and writes to its standard output or error;
// the engine hands the written data to the last two by pointer. Scripts make processes, so the
// runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The offsets follow the field widths: two 4-byte integers at 272 and 276, then a bool at 280. A
// wrong offset would make a script read the bytes of another field, so they must match the
// engine's layout exactly. State and ID are read-only because they report what the engine
// observes; `start_minimized` can be written, and it concerns the launch, so it has to be set
// before `start`.
constexpr PropertyDecl kProcessProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The status of the process, one of :k:const:`state_stopped<process::state_stopped>`, "
                      ":k:const:`state_running<process::state_running>` and "
                      ":k:const:`state_stopping<process::state_stopping>`; stopped at first."},
    {.name = "process_id", .type = "int32", .offset = 276, .flags = PropertyFlag::ReadOnly,
     .documentation = "The ID of the running process, once it has been started."},
    {.name = "start_minimized", .type = "bool", .offset = 280,
     .documentation = "When true, the process is started with its window minimized (Windows only)."},
};

// `start` comes first; its bool tells of the launch, while the end of the program is reported by
// `on_finished`. A parameter such as my file.txt goes into the list as one element without quotes,
// since added quotes would reach the program as part of the text. `stop` is only a request and may
// have no effect, so a caller that must see the process end needs `terminate` as a fallback.
// `input` returns void and so gives no result to test.
constexpr MethodDecl kProcessMethods[] = {
    {.name = "start", .result = "bool",
     .arguments = {{"string", "executable_path",
                    "The path of the application to run; on Mac it may also be an application bundle folder."},
                   {"list", "params",
                    "A list of strings passed as the program's parameters. Each string is given literally, without "
                    "escaping or quoting: the engine does all quoting and escaping."},
                   {"string", "working_dir", "The working directory for the program; blank means the current one."}}},
    {.name = "close_input", .result = "bool",
     .documentation = "Closes the child process's standard input. Linux only."},
    {.name = "stop", .result = "bool",
     .documentation = "Asks the process to stop gracefully. The process may exit later or never, for example when "
                      "the user declines to close because of unsaved changes.\n\n"
                      "Returns false when the state is not active, that is, when the process has not been started or "
                      "has finished. On Linux the engine sends the signal SIGTERM."},
    {.name = "terminate", .result = "bool",
     .documentation = "Ends the process without any user interaction, like a forced quit on Mac. On Linux the "
                      "engine sends the signal SIGKILL."},
    {.name = "input", .result = "void", .arguments = {{"data", "data"}},
     .documentation = "Writes the data to the process's standard input. Linux only.", .attributes = kConstant},
};

// By these ranges, a Linux process killed by `terminate` (SIGKILL, 9) reports 256 + 9 = 265, and
// 265 & 255 gives back 9; one that ends on an uncaught SIGTERM (15) after `stop` reports 271. One
// that catches SIGTERM and exits with 0 reports plain 0. Test for a negative value before testing
// bit 256, because in two's complement -1 has that bit set too.
constexpr const char kExitCodeDoc[] =
    "The exit code. After a termination it is non-zero but otherwise undefined.\n\n"
    "On Linux the value carries more information:\n\n"
    "- 0 to 255: a normal exit; the value is the exit code.\n"
    "- 256 to 511 (bit value 256 set): the process ended on a signal that it did not catch; the lowest 8 bits "
    "hold that signal's number.\n"
    "- a negative value: the cause of the end is undetermined, most likely a crash.";

// The slots after those of stobj.
constexpr MethodDecl kProcessEvents[] = {
    {.name = "on_finished", .result = "void", .arguments = {{"int32", "exit_code", kExitCodeDoc}},
     .documentation = "Fires when the process has finished for any reason, a :k:meth:`terminate<process.terminate>` "
                      "call included.",
     .vTableOffset = 32},
    {.name = "on_minimize", .result = "void",
     .documentation = "Windows only: the process window has been minimized.", .vTableOffset = 40},
    {.name = "on_restore", .result = "void",
     .documentation = "Windows only: the process window has been restored to its normal size.", .vTableOffset = 48},
    {.name = "on_output", .result = "void", .arguments = {{"data", "data"}},
     .documentation = "Fires when the process writes anything to its standard output stream. Used on Linux only.",
     .symbol = "__ZN6engine7process9on_outputEP4data", .vTableOffset = 56},
    {.name = "on_error", .result = "void", .arguments = {{"data", "data"}},
     .documentation = "Fires when the process writes anything to its standard error stream. Used on Linux only.\n\n"
                      ".. warning::\n\n"
                      "   This event does not mean a failure to launch the process or any other problem with the "
                      "process.",
     .symbol = "__ZN6engine7process8on_errorEP4data", .vTableOffset = 64},
};

// A short local name for the shared constant maker, which keeps the table readable. It has to be
// usable in constant expressions, as its results initialize a constexpr array. The third argument,
// the text, is optional: the logger's table leaves it out.
constexpr auto state = uint32Constant;
// These are the values that the `state` property reports. A run goes 0, 1 after a successful
// `start`, 2 after `stop` or `terminate`, and back to 0 when it has finished; on Linux 2 is
// skipped. As 0 covers both never started and finished, a script that must tell them apart has to
// note `on_finished`.
constexpr ConstantDecl kProcessConstants[] = {
    state("state_stopped", 0, "The process has not been started or has finished."),
    state("state_running", 1, "The process is running; this state follows a successful "
                              ":k:meth:`start<process.start>`."),
    state("state_stopping", 2, ":k:meth:`stop<process.stop>` or :k:meth:`terminate<process.terminate>` has been "
                               "called, but the completion event has not arrived yet. Not used on Linux."),
};

// Five events from offset 32 at 8 bytes each give the `vTableTail` of 32 + 5 * 8 = 72. The size
// cannot be worked out from the property table: the last property, a bool at 280, ends at 281, yet
// the object takes 304 bytes, so a change of the engine's layout must be carried over here by
// hand.
constexpr TypeDecl kProcess{
    .name = "process",
    .size = 304,
    .alignment = 8,
    .tail = 304,
    .vTableTail = 72,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kProcessProperties,
    .constants = kProcessConstants,
    .methods = kProcessMethods,
    .events = kProcessEvents,
    .documentation = "Runs a process on Windows or Mac and watches for its completion.\n\n"
                     "It is not implemented for iOS and Android, since those systems do not allow arbitrary processes "
                     "to be launched.",
};

}  // namespace

// Publishes the one descriptor under the name declared in the header; the span refers to
// `kProcess` in place, without copying it.
constexpr std::span<const TypeDecl> units::process{&kProcess, 1};

}  // namespace type_library
