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

}  // namespace
