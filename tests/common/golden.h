// Golden files: expected outputs too long to read inline (trees, table dumps) live in text files
// under tests/data/, one file per test source, one section per test case:
//
//   === SUITE.TEST/PARAM
//   the expected text, line by line
//
// A test compares its output with the section named after it; a missing file or section fails.
// With KESTRO_UPDATE_GOLDEN=1 in the environment the test writes its section instead (scripts/
// update-golden does that for every test program) and `git diff` shows what changed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// Whether this run rewrites golden sections instead of comparing them.
bool updatingGolden();

// Compares `actual` with the section named after the running test in the golden file `file`
// (a path under tests/data/), or writes it there in update mode. A mismatch fails the test with
// a line diff and the command that regenerates the file.
void expectGolden(const std::string& file, std::string_view actual);

// The same with a section name of the caller's choice.
void expectGoldenSection(const std::string& file, const std::string& section, std::string_view actual);

// Reads the golden file `file` into its sections, in file order (empty when there is no file).
std::vector<std::pair<std::string, std::string>> readGoldenFile(const std::string& file);

// A line diff of two texts: "  " before common lines, "- " before expected ones, "+ " before
// actual ones.
std::string lineDiff(std::string_view expected, std::string_view actual);

// A source text as quoted lines ("> " before each), so a golden section shows its input.
std::string quotedSource(std::string_view source);

// The golden text of one case of a text-in, text-out test: the source quoted, the output, and
// the reports (one a line, indented, under "reports:") when there are any.
std::string caseText(std::string_view source, std::string_view output, const std::vector<std::string>& reports);

}  // namespace testing_support
