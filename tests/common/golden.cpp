// Golden files: reading, comparing, rewriting in update mode (format in golden.h).
#include "common/golden.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

// The trailing space belongs to the marker, so a line of bare equals signs stays content. Both the
// parser and the check in expectGoldenSection match it at the start of a line only.
constexpr std::string_view kMarker = "=== ";
// parse drops whatever stands before the first marker and render puts this text back, so a rewrite
// neither loses nor doubles it. No line in it may begin with the marker.
constexpr const char* kHeader =
    "# Expected outputs, one section per test case. Generated: regenerate with scripts/update-golden\n"
    "# (or KESTRO_UPDATE_GOLDEN=1 when running a test program) and review the change with git diff.\n";

std::string pathOf(const std::string& file) { return std::string(KESTRO_TEST_DATA_DIR) + "/" + file; }

// Lines come without their newline, and a newline at the end adds no empty line: "a\n\nb\n" gives
// "a", "" and "b", and "a" gives the same as "a\n".
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The text as stored in a section: whole lines, no blank lines at the end.
std::string normalized(std::string_view text) {
    std::vector<std::string> lines = splitLines(text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

using Sections = std::vector<std::pair<std::string, std::string>>;

Sections parse(std::string_view text) {
    Sections sections;
    for (const std::string& line : splitLines(text)) {
        if (line.compare(0, kMarker.size(), kMarker) == 0) {
            sections.emplace_back(line.substr(kMarker.size()), std::string());
        } else if (!sections.empty()) {
            sections.back().second += line + "\n";
        }
    }
    // Strips the blank line that render puts before the next marker. Without this, a section read
    // back would differ from the one written.
    for (auto& section : sections) section.second = normalized(section.second);
    return sections;
}

std::string render(const Sections& sections) {
    std::string out = kHeader;
    for (const auto& [name, content] : sections) out += "\n" + std::string(kMarker) + name + "\n" + content;
    return out;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[8192];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// Replaces or appends one section of the file, under an exclusive lock of the file so that
// test processes running side by side do not lose each other's sections.
void writeSection(const std::string& file, const std::string& section, const std::string& content) {
    const std::string path = pathOf(file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opened without O_TRUNC: emptying the file here would happen before the lock is held and
    // could wipe sections that another process has just written.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << "cannot open " << path;
    ::flock(fd, LOCK_EX);
    // Read only once the lock is held, so the sections written back include those of processes
    // that held it earlier.
    Sections sections = parse(readAll(fd));
    bool replaced = false;
    // The loop goes on after a match, so sections sharing the name all get the new content.
    for (auto& [name, text] : sections) {
        if (name == section) {
            text = content;
            replaced = true;
        }
    }
    // A new section goes to the end and the others keep their order, which keeps the diff small.
    if (!replaced) sections.emplace_back(section, content);
    const std::string text = render(sections);
    // readAll left the file offset at the end, so the write names offset 0 itself. A short write
    // counts as a failure.
    const bool written = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) ==
                                                         static_cast<ssize_t>(text.size());
    ::flock(fd, LOCK_UN);
    ::close(fd);
    EXPECT_TRUE(written) << "cannot write " << path;
}

}  // namespace

bool updatingGolden() {
    const char* value = std::getenv("KESTRO_UPDATE_GOLDEN");
    // Unset, empty and "0" mean off; other values, even "false", turn update mode on.
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

Sections readGoldenFile(const std::string& file) {
    std::ifstream in(pathOf(file), std::ios::binary);
    // A file that can't be opened looks the same as one without sections; expectGoldenSection
    // reports both with one message.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::string lineDiff(std::string_view expected, std::string_view actual) {
    const std::vector<std::string> a = splitLines(expected);
    const std::vector<std::string> b = splitLines(actual);
    // The longest common subsequence of lines, from the ends.
    std::vector<std::vector<size_t>> common(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;) {
            // common[i][j] is the number of lines that a from i on and b from j on share in order.
            // The extra row and column of zeros make i + 1 and j + 1 valid at the last lines.
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string out;
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            out += "  " + a[i++] + "\n";
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            // A tie takes the expected line first: "a", "b" against "a", "c" gives "  a", "- b",
            // "+ c". The test for the end of b comes before the table lookup, which would
            // otherwise read past the row.
            out += "- " + a[i++] + "\n";
        } else {
            out += "+ " + b[j++] + "\n";
        }
    }
    return out;
}

// The "> " prefix also keeps a source line that starts with the marker from being read as a new
// section.
std::string quotedSource(std::string_view source) {
    std::string out;
    for (std::string line : splitLines(source)) {
        // Control characters other than tabs would not survive an editor: write them as \xNN.
        std::string shown;
        for (const char c : line) {
            // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as control
            // characters where char is signed.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                char escape[8];
                // Only values below 0x20 get here, so the escape is four characters, such as \x0d
                // for a carriage return, and fits the buffer.
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
                shown += escape;
            } else {
                shown += c;
            }
        }
        out += "> " + shown + "\n";
    }
    return out;
}

std::string caseText(std::string_view source, std::string_view output, const std::vector<std::string>& reports) {
    // normalized ends non-empty output with a newline, so "reports:" starts on its own line.
    std::string out = quotedSource(source) + normalized(output);
    if (!reports.empty()) out += "reports:\n";
    for (const std::string& report : reports) out += "  " + report + "\n";
    return out;
}

void expectGoldenSection(const std::string& file, const std::string& section, std::string_view actual) {
    const std::string content = normalized(actual);
    for (const std::string& line : splitLines(content)) {
        // Such a line would start another section when the file is next read. The check comes
        // before the choice of mode, so a refused text leaves the file untouched.
        ASSERT_NE(line.compare(0, kMarker.size(), kMarker), 0)
            << "a golden section cannot hold a line starting with \"" << kMarker << "\": " << line;
    }
    if (updatingGolden()) {
        writeSection(file, section, content);
        return;
    }
    const std::string regenerate = "To accept the new output: scripts/update-golden (or run the test with "
                                   "KESTRO_UPDATE_GOLDEN=1), then review `git diff`.";
    const Sections sections = readGoldenFile(file);
    if (sections.empty()) {
        ADD_FAILURE() << "golden file tests/data/" << file << " is missing or empty. " << regenerate;
        return;
    }
    for (const auto& [name, expected] : sections) {
        if (name != section) continue;
        // Both sides went through normalized, so blank lines at the end never cause a mismatch.
        if (expected != content) {
            ADD_FAILURE() << "output differs from section '" << section << "' of tests/data/" << file
                          << " (- expected, + actual):\n"
                          << lineDiff(expected, content) << regenerate;
        }
        return;
    }
    ADD_FAILURE() << "golden file tests/data/" << file << " has no section '" << section << "'; actual output:\n"
                  << content << regenerate;
}

void expectGolden(const std::string& file, std::string_view actual) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // GoogleTest gives null when no test is running, and the section name is built from this
    // object.
    ASSERT_NE(info, nullptr) << "expectGolden runs inside a test";
    expectGoldenSection(file, std::string(info->test_suite_name()) + "." + info->name(), actual);
}

}  // namespace testing_support
