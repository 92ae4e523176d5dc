// Runs a measurement in a forked child process and hands its figures back to the parent. Some
// work happens once per process (the engine's type library is declared once), so a benchmark
// that times it, or that must leave this process as it found it, measures in a child each time.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>

namespace bench {

// Calls `measure` (returning std::array<double, N>) in a child and copies its figures into
// `figures`; false when the child could not be made or did not hand back all of them.
template <size_t N, class Measure>
bool measureInChild(Measure&& measure, std::array<double, N>& figures) {
    int channel[2];
    if (::pipe(channel) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::array<double, N> measured = measure();
        const ssize_t written = ::write(channel[1], measured.data(), sizeof measured);
        ::_exit(written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
    }
    ::close(channel[1]);
    const ssize_t got = child < 0 ? -1 : ::read(channel[0], figures.data(), sizeof figures);
    ::close(channel[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return child > 0 && got == static_cast<ssize_t>(sizeof figures) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
