#include "compiler/type_library/stdlib_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/temp_dir.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ino_t inode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(StdLibFile, WritesWhenMissingOrStaleAndLeavesACurrentFileAlone) {
    const testing_support::TempDir folder;
    const std::string path = folder.file("stdlib.k");
    std::string error;
    ASSERT_TRUE(type_library::installStdLib(folder.path(), "define A\n", error)) << error;
    EXPECT_EQ(contents(path), "define A\n");

    // The same text: the file is not replaced.
    const ino_t before = inode(path);
    ASSERT_TRUE(type_library::installStdLib(folder.path(), "define A\n", error)) << error;
    EXPECT_EQ(inode(path), before);

    // A stale file (an older server's text) is replaced whole.
    ASSERT_TRUE(type_library::installStdLib(folder.path(), "define B\n", error)) << error;
    EXPECT_EQ(contents(path), "define B\n");
    EXPECT_FALSE(std::ifstream(path + "." + std::to_string(::getpid()) + ".tmp").good()) << "no leftover";
}

TEST(StdLibFile, AFolderThatCannotBeWrittenIsAnErrorNotACrash) {
    const testing_support::TempDir folder;
    std::string error;
    EXPECT_FALSE(type_library::installStdLib(folder.file("missing/deeper"), "x", error));
    EXPECT_NE(error.find("missing/deeper/stdlib.k"), std::string::npos) << error;
}

// What the log says when the file stays as it is: the file the editor opens (not a temporary
// name), whether it is missing or out of date, the system's reason, and what that costs. A
// folder under a plain file cannot be written even by root, which ignores permissions; a
// directory in the file's place cannot be replaced by it.
TEST(StdLibFile, TheErrorNamesTheFileItsStateAndTheConsequence) {
    const testing_support::TempDir folder;
    folder.write("plain", "not a folder\n");
    folder.make("taken/stdlib.k");
    folder.write("taken/stdlib.k/inside", "keeps the folder from being replaced\n");
    const struct {
        std::string directory;
        std::string expected;
    } cases[] = {
        {folder.file("plain"), folder.file("plain/stdlib.k") +
                                   " is missing and cannot be written (Not a directory): definitions of library "
                                   "names open no file"},
        {folder.file("taken"), folder.file("taken/stdlib.k") +
                                   " is out of date and cannot be replaced (Is a directory): definitions of library "
                                   "names open lines of another version"},
    };
    for (const auto& [directory, expected] : cases) {
        std::string error;
        EXPECT_FALSE(type_library::installStdLib(directory, "define A\n", error)) << directory;
        EXPECT_EQ(error, expected);
    }
    EXPECT_FALSE(std::ifstream(folder.file("taken/stdlib.k." + std::to_string(::getpid()) + ".tmp")).good())
        << "no leftover";
}

}  // namespace
