// KESTRO_LOG_SOURCE: the log origin of a source file, the text that log records and reports
// name as the engine-side file ("src/core/datetime"). Written once per file instead of by hand,
// so a moved or renamed file cannot keep a stale origin.
#pragma once

#include <cstddef>

namespace core {

// A source file's origin text, held in the constant that names it.
template <std::size_t N>
struct LogSourceText {
    char text[N] = {};
};

// The origin of the file `file` (as __FILE__ spells it, absolute or relative to the build): its
// path from the last "src/" folder on, without the extension.
template <std::size_t N>
consteval LogSourceText<N> logSourceOf(const char (&file)[N]) {
    std::size_t start = 0;
    std::size_t end = N - 1;
    for (std::size_t i = 0; i + 4 <= N - 1; ++i) {
        const bool folderStart = i == 0 || file[i - 1] == '/' || file[i - 1] == '\\';
        if (folderStart && file[i] == 's' && file[i + 1] == 'r' && file[i + 2] == 'c' &&
            (file[i + 3] == '/' || file[i + 3] == '\\'))
            start = i;
    }
    for (std::size_t i = start; i < N - 1; ++i) {
        if (file[i] == '/' || file[i] == '\\') end = N - 1;
        if (file[i] == '.') end = i;
    }
    LogSourceText<N> result;
    for (std::size_t i = start; i < end; ++i) result.text[i - start] = file[i] == '\\' ? '/' : file[i];
    return result;
}

// A unit whose code is split over several files logs under the unit's one name.
template <std::size_t N, std::size_t M>
consteval LogSourceText<M> logSourceOf(const char (&)[N], const char (&unit)[M]) {
    LogSourceText<M> result;
    for (std::size_t i = 0; i < M; ++i) result.text[i] = unit[i];
    return result;
}

}  // namespace core

// Declares the constant `name` (a zero-terminated text) holding this file's log origin; with a
// unit name ("src/core/string") as second argument, that name instead.
#define KESTRO_LOG_SOURCE(name, ...)                                                                  \
    constexpr auto name##Text = ::core::logSourceOf(__FILE__ __VA_OPT__(, __VA_ARGS__));              \
    [[maybe_unused]] constexpr const char* name = name##Text.text
