#include "compiler/type_library/stdlib_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace type_library {
namespace {

// Only for a plain file: reading anything else (a folder in its place) throws instead of failing.
bool holds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return current == text;
}

// What the editor gets when the file stays as it is: the reader of the log learns what is wrong
// and what it costs, not which temporary name failed.
std::string notWritten(const std::string& path, bool exists, int error) {
    return path + (exists ? " is out of date and cannot be replaced (" : " is missing and cannot be written (") +
           (error != 0 ? std::strerror(error) : "the write failed") +
           (exists ? "): definitions of library names open lines of another version"
                   : "): definitions of library names open no file");
}

}  // namespace

bool installStdLib(const std::string& directory, const std::string& text, std::string& error) {
    const std::string path = (directory.empty() ? std::string(".") : directory) + "/stdlib.k";
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISREG(info.st_mode) && holds(path, text)) return true;
    // A name of this process's own, so that two servers starting at once do not write one file.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            const int failure = errno;
            error = notWritten(path, exists, failure);
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        error = notWritten(path, exists, failure);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace type_library
