// Temporary folders of tests (see temp_dir.h).
#include "common/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

// Carries the root's path through the environment to a death test's child process.
constexpr const char* kRootVariable = "KESTRO_TEST_TMPDIR";

std::string makeFolder(const std::filesystem::path& parent, const std::string& prefix) {
    // mkdtemp replaces the six X in place, so the pattern must be writable and afterwards holds
    // the real name.
    std::string pattern = (parent / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    return std::filesystem::canonical(pattern).string();
}

}  // namespace

TempRoot::TempRoot(bool deathTestChild) {
    const char* inherited = ::getenv(kRootVariable);
    // An ordinary process ignores an inherited root and makes its own. A child that reuses one
    // leaves m_owned false, so its destructor does not delete the parent's folder.
    if (deathTestChild && inherited != nullptr && std::filesystem::is_directory(inherited)) {
        m_path = inherited;
    } else {
        // Read before TMPDIR is changed below, so the root lands in the folder that was configured
        // outside.
        m_path = makeFolder(std::filesystem::temp_directory_path(), "kestro_tests");
        m_owned = true;
        ::setenv(kRootVariable, m_path.c_str(), 1);
    }
    ::setenv("TMPDIR", m_path.c_str(), 1);
}

TempRoot::~TempRoot() {
    if (!m_owned) return;
    // The overload with an error code reports failure without throwing a filesystem error out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// temp_directory_path follows TMPDIR, which places the folder under the root while a TempRoot is
// in effect.
TempDir::TempDir(const std::string& prefix) : m_path(makeFolder(std::filesystem::temp_directory_path(), prefix)) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream out(file(name), std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file(name));
}

std::string TempDir::make(const std::string& relative) const {
    std::filesystem::create_directories(file(relative));
    return file(relative);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
