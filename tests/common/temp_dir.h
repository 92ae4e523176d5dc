// Temporary folders of tests, removed with everything in them.
//
// Every test process keeps its temporary files under one root folder of its own, made when the
// process starts (TempRoot in the test entry point) and removed when it ends; TMPDIR points
// there, so files that the code under test puts in the temporary folder go too. A death test's
// child process, which runs the same test again and may end without unwinding, uses the root of
// the process that started it, so its leftovers are removed with that root.
#pragma once

#include <string>

namespace testing_support {

// Owns the root folder of the process's temporary files for its lifetime (see above).
class TempRoot {
public:
    // `deathTestChild`: this process runs one death test for a parent, whose root it reuses.
    explicit TempRoot(bool deathTestChild);
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

private:
    std::string m_path;
    bool m_owned = false;
};

// A fresh folder PREFIX_XXXXXX under the process's temporary root (the system's temporary folder
// outside a test entry point), by its canonical path, removed with its content at the end of
// its scope.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "kestro_test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes `text` to the file `name` inside the folder.
    void write(const std::string& name, const std::string& text) const;
    // Makes the folders of `relative` inside the folder and gives the path.
    std::string make(const std::string& relative) const;

private:
    std::string m_path;
};

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testing_support
