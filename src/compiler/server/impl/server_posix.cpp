// compiler::Server: the platform side of the standard streams on POSIX systems.
#include <cerrno>
#include <cstring>

#include "compiler/server/server.h"
#include "compiler/server/analysis/server_log.h"
#include "core/log_source.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The standard streams carry bytes untranslated on POSIX systems, so there is no mode to switch;
// the function keeps the shape of platforms that translate line ends. Returns the system's error
// code of a failure, 0 on success.
int switchToBinaryMode(int /*descriptor*/) { return 0; }

void requireBinaryMode(int descriptor, const char* message) {
    if (const int error = switchToBinaryMode(descriptor); error != 0)
        KESTRO_LOG(core::Log::ENGINE, core::Log::CRITICAL, kSource, "compiler::Server::setupStdioStream",
                   core::String(message).arg(std::strerror(error)));
}

}  // namespace

void Server::setupStdioStream() {
    requireBinaryMode(0, "Failed to switch stdin to binary mode: %1");
    requireBinaryMode(1, "Failed to switch stdout to binary mode: %1");
}

}  // namespace compiler
