// The resident set of the test process, and whether a test may measure it: the sanitizers'
// allocators keep freed memory in quarantine and map shadow memory of their own.
#pragma once

#include <fstream>
#include <string>

namespace testing_support {

// The VmRSS of /proc/self/status in MiB; 0 when it cannot be read.
inline double residentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentSetMeasurable = false;
#else
constexpr bool kResidentSetMeasurable = true;
#endif

}  // namespace testing_support
