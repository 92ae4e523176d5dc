#include "core/log_source.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KESTRO_LOG_SOURCE(kThisFile);
KESTRO_LOG_SOURCE(kUnit, "src/core/string");

TEST(LogSource, OriginIsThePathFromTheLastSourceFolderWithoutTheExtension) {
    struct Row {
        std::string made;
        const char* expected;
    };
    const Row rows[] = {
        {core::logSourceOf("/home/dev/kestrols/src/core/datetime.cpp").text, "src/core/datetime"},
        {core::logSourceOf("../src/support/impl/file_utils_boost.cpp").text, "src/support/impl/file_utils_boost"},
        {core::logSourceOf("src/main.cpp").text, "src/main"},
        // A checkout below a folder named "src" and a folder whose name only ends in "src".
        {core::logSourceOf("/home/src/checkout/mysrc/src/compiler/token.cpp").text, "src/compiler/token"},
        {core::logSourceOf("C:\\work\\src\\core\\var.cpp").text, "src/core/var"},
        // Only the last extension goes; a dot in a folder name stays.
        {core::logSourceOf("/w/v1.2/src/core/impl/err.posix.cpp").text, "src/core/impl/err.posix"},
        {core::logSourceOf("/w/src/core/impl/var_operator_failure.h").text, "src/core/impl/var_operator_failure"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.made, row.expected);
}

TEST(LogSource, TheMacroNamesThisFileOrTheGivenUnit) {
    // A file outside src/ keeps its whole path, less the extension.
    EXPECT_TRUE(std::string(kThisFile).ends_with("tests/core/log_source_test")) << kThisFile;
    EXPECT_STREQ(kUnit, "src/core/string");
    static_assert(core::logSourceOf("a/src/b.cpp").text[4] == 'b', "the origin is made at compile time");
}

}  // namespace
