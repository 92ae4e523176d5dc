// Log records of the server's own code: category ENGINE, the source file and the function that
// writes them.
#pragma once

#include "core/log.h"
#include "core/string.h"

namespace compiler::server {

// Writes a record whose text is composed only when the logger accepts its level; `producer`
// returns a core::string::Formatter or a core::String.
template <typename Producer>
void logLazily(uint32_t level, const char* file, uint64_t line, const char* function, Producer&& producer) {
    core::Log* logger = core::Log::instancePointer();
    if (logger == nullptr || level < logger->minimumLevel()) return;
    core::Log::logFormatted(core::Log::ENGINE, level, core::SourceInfo(file, line, function), core::SourceInfo(),
                            core::string::Formatter(producer()), false);
}

inline core::string::Formatter plainText(const char* text) { return core::string::Formatter(core::String(text)); }

}  // namespace compiler::server

// A record of the server with a fixed text (no placeholders are filled).
#define KESTRO_SERVER_LOG(level, file, function, text) \
    KESTRO_LOG(::core::Log::ENGINE, (level), (file), (function), ::compiler::server::plainText(text))
// A record whose text is built by `producer` only when the level passes the logger's filter.
#define KESTRO_SERVER_LOG_LAZY(level, file, function, producer) \
    ::compiler::server::logLazily((level), (file), __LINE__, (function), (producer))
