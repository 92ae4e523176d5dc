// Fatal-error machinery: the stack tracer behind the logger's stack traces, the handlers that
// turn processor faults and termination signals into log records and a fatal exit, and the
// reporting of failed operating-system calls with the system's error text.
#pragma once

#include <cstdint>

#include "core/log.h"
#include "core/string.h"

namespace core {

// When the stack tracer reads the symbol and line tables of the loaded modules, which takes a
// good part of a second when the system's libraries come with debug files.
enum class SymbolTables {
    InBackground,  // on a thread started with the tracer: the program's start never waits for them
    OnFirstTrace,  // when a trace outside a fault handler first needs them
};

// Writes the call stack of the calling thread, or of the faulting code while a processor fault
// is being reported, as text: one frame a line, each in one of the forms
//   "<symbol> + 0x<offset> @ <file>:<line>", "<symbol> + 0x<offset>", "@ <file>:<line>" and
//   "?? @ 0x<address>".
// A trace outside a fault handler waits until the symbol and line tables are read. A fault
// handler never waits for them, nor does a child forked while they were being read: until they
// are ready each frame of their traces is written as
//   "?? @ 0x<address> (<module path> + 0x<address in the module's file>)"
// (without the part in parentheses for a module loaded after the tracer was made).
// One instance serves the process; createStackTracer makes it and hands it to the logger.
class StackTracer {
public:
    static constexpr uint64_t kMaximumFrames = 512;

    StackTracer();
    ~StackTracer();
    StackTracer(const StackTracer&) = delete;
    StackTracer& operator=(const StackTracer&) = delete;

    // Appends the frames to the buffer (nothing when the tracer could not be initialised).
    void appendStack(Log::LineBuffer& buffer);
    bool isInitialised() const { return m_initialised; }

    // The process-wide tracer's appendStack, or nothing while there is none; the logger's hook.
    static void appendCurrent(Log::LineBuffer& buffer);

    // Reads the symbol and line tables now, or waits while the background thread reads them;
    // false when no tracer could be initialised, or in a child forked while they were being read
    // (it never reads them: traces there show modules and offsets). Not for a fault handler.
    static bool loadSymbolTables();
    // Whether the tables are read, so that a fault's trace names functions and lines.
    static bool symbolTablesReady();
    // Starts the thread that reads the tables, unless they are read or being read; what
    // SymbolTables::InBackground does when the tracer is made.
    static void readSymbolTablesInBackground();

private:
    bool m_initialised = false;
};

// Makes a new process-wide stack tracer (the previous one is destroyed) and installs it into the
// logger, so that CRITICAL records and ERROR records of category ENGINE carry the stack. The
// symbol and line tables are read once per process, at the time `when` names.
void createStackTracer(SymbolTables when = SymbolTables::InBackground);

// Creates the stack tracer (its tables read as `when` says) and installs, once per process, the handlers of processor faults
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE: a CRITICAL record with the fault's description and the
// faulting stack, then exit code 5) and of the termination signals (SIGINT, SIGQUIT, SIGHUP,
// SIGTERM: see HandleConsoleCtrl). Also gives the calling thread its fault stack.
void installFatalHandlers(SymbolTables when = SymbolTables::InBackground);

// Gives the calling thread an alternate signal stack, so that a fault is reported even when the
// thread has used up its own stack. Every long-lived thread calls it when it starts; the stack
// is released when the thread ends.
void installStructuredExceptionTranslator();

// The readable description of a processor fault: signal number, the siginfo code, and whether
// the faulting access hit the end of the thread's stack. A signal that another process sent (a
// code of SI_USER or below) and any unknown combination give "Structured exception".
const char* faultDescription(int signalNumber, int code, bool stackExhausted);

// The handler of a processor fault; installed for the four fault signals by installFatalHandlers.
// Logs the CRITICAL record and ends the process with exit code 5; never returns.
[[noreturn]] void handleFatalFault(int signalNumber, void* info, void* context);

// Handles a termination signal outside signal context (on the signals' watcher thread): for
// SIGINT, SIGQUIT, SIGHUP and SIGTERM hands it to the installed receiver (see
// setConsoleStopReceiver) and returns true; without one, logs its WARNING and ends the process
// at once with exit code 5, without the exit-time handlers and static destructors, which other
// threads may still be using. Any other signal number returns false.
bool HandleConsoleCtrl(uint32_t signalNumber);

// Logs the WARNING of a termination signal (its message, at the handler's location), as
// HandleConsoleCtrl does; false, and nothing logged, for any other signal number.
bool logConsoleSignal(uint32_t signalNumber);

// Who hears of a termination signal in place of the process ending at once: a program whose
// threads must stop their work before it ends (the language server's loop) installs one for as
// long as it runs, and then logs the signal (logConsoleSignal) and ends itself. Called on the
// watcher thread with the signal's number; it only records the request and returns.
using ConsoleStopReceiver = void (*)(uint32_t signalNumber);
// Installs `receiver` (null: none). Once it returns, no call of the receiver before runs any more.
void setConsoleStopReceiver(ConsoleStopReceiver receiver);

// A console process has no message box to show a fatal line in; the line has already reached
// every log output, so this does nothing.
void showFatalMessageBox(const Log::LineBuffer& line);

// Logs "<call> failed with error <code>: <system text>" at the given level, category ENGINE.
void reportSystemError(uint32_t level, uint32_t errorCode, const SourceInfo& engine, const char* callName);

// The system's text for an error number, without trailing white space; "Error <code>" when the
// system has no text for it.
String systemErrorText(uint32_t errorCode);

}  // namespace core
