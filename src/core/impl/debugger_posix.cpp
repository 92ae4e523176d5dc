// Debugger presence on Linux: a tracer attached to the process shows in /proc/self/status.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/log_sinks.h"

namespace core {

bool VisualStudioDebuggerOutputLogSink::isDebuggerPresent() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        static constexpr char kTracer[] = "TracerPid:";
        if (line.compare(0, sizeof(kTracer) - 1, kTracer) == 0)
            return std::strtol(line.c_str() + sizeof(kTracer) - 1, nullptr, 10) != 0;
    }
    return false;
}

}  // namespace core
