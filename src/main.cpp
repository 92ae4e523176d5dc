// Entry point of the kestrols language server.
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "compiler/server/server.h"
#include "core/err.h"
#include "core/locale.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"

namespace {

// The end of the process once the server's loop is over, without its teardown: the pool would
// wait for the free of an old analysis, and the server's destructor would free the current one,
// each taking seconds for a large document while the editor waits for the process to end. Every
// log output has its lines by then. A sanitizer build first runs the leak check that the end of
// the process would have run.
[[noreturn]] void endProcess(int32_t result) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::_Exit(result < 0 ? 0 : result);
}

}  // namespace

int main(int argc, char** argv) {
    // Faults from here on are reported with a stack trace instead of a silent crash. The tracer's
    // symbol and line tables (tens of megabytes, read from the compressed debug information) are
    // read by the first trace that needs them, not at start-up: a server that never logs a trace
    // never holds them, and a fault before that names each frame by module and offset, which
    // the binary's debug information turns into the function and line.
    core::installFatalHandlers(core::SymbolTables::OnFirstTrace);
    // Every narrow path text in the system is UTF-8.
    fs::impl_boost::InitPathCodecvt();
    // Before anything else reads the locale: case mapping, collation and character boundaries.
    core::string::setLocale("en_US.UTF-8");

    // A bad command line or configuration file does not come back: its CRITICAL record ends the
    // process with exit code 5. Help and version answer with a negative result.
    const int32_t result = ProgramOptions::instance()->process(argc, argv);
    if (result != 0) return result > 0 ? result : 0;

    // The language server lives on this stack: constructed and run; the end of its loop ends the
    // process. Its run result (0, or 1 after a failure) is the exit code, a negative one counting
    // as 0. A run that fails before its loop returns here, and the server is destroyed.
    int32_t runResult = 0;
    {
        compiler::Server server;
        runResult = server.run(&endProcess);
    }
    return runResult < 0 ? 0 : runResult;
}
