// Editor positions over UTF-8 texts, and reading source files.
#include "compiler/server/analysis/document_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace compiler::server {

// Walks byte by byte and charges each character's units to its lead byte, so once `units` is 0 the
// continuation bytes, which need 0, still pass and the next lead stops the walk. For "a€😀" (1+3+4
// bytes), 2 units give 4 bytes; 3 units also give 4, as the last character needs 2 and only 1 is
// left.
size_t byteCountOfUtf16Units(const char* begin, const char* end, uint64_t units) {
    const char* at = begin;
    for (; at != end; ++at) {
        const uint32_t needed = utf16UnitsOfByte(static_cast<unsigned char>(*at));
        if (needed > units) break;
        units -= needed;
    }
    return static_cast<size_t>(at - begin);
}

namespace {

// The byte position of a UTF-16 character in the line that starts at `start`.
size_t offsetInLine(std::string_view text, size_t start, uint64_t character) {
    // A character beyond the line's end means the line's end, never a place on the next line.
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Without `end > start`, an empty first line would index before the text.
    if (end > start && text[end - 1] == '\r') --end;
    return start + byteCountOfUtf16Units(text.data() + start, text.data() + end, character);
}

}  // namespace

size_t offsetOfPosition(const std::string& text, uint64_t line, uint64_t character) {
    size_t start = 0;
    for (uint64_t skipped = 0; skipped < line; ++skipped) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string::npos) return text.size();
        start = newline + 1;
    }
    return offsetInLine(text, start, character);
}

LineStarts::LineStarts(std::string_view text) : m_text(text) {
    // The first line starts at 0 even in an empty text, so there is one more start than newlines:
    // "a\nb\n" gives 0, 2, 4, the last being the empty line at the end.
    m_starts.push_back(0);
    for (size_t newline = text.find('\n'); newline != std::string_view::npos; newline = text.find('\n', newline + 1))
        m_starts.push_back(newline + 1);
}

size_t LineStarts::offsetOf(uint64_t line, uint64_t character) const {
    if (line >= m_starts.size()) return m_text.size();
    return offsetInLine(m_text, m_starts[line], character);
}

// The views point into the bytes of `text`, so they hold only while those bytes live and stay
// unchanged.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t newline = text.find('\n'); newline != std::string_view::npos; newline = text.find('\n', start)) {
        lines.push_back(text.substr(start, newline + 1 - start));
        start = newline + 1;
    }
    // `start` may equal the size here, which substr allows; the result therefore has at least one
    // line, even for an empty text.
    lines.push_back(text.substr(start));
    return lines;
}

std::optional<FileStamp> regularFileStamp(const std::string& path) {
    // stat follows links, so a link to a regular file is read and a link to a device is not.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{int64_t(info.st_mtim.tv_sec), int64_t(info.st_mtim.tv_nsec), uint64_t(info.st_size)};
}

std::optional<FileStamp> readableFileStamp(const std::string& path) {
    std::optional<FileStamp> stamp = regularFileStamp(path);
    // stat needs no read permission on the file itself, so a stamp alone doesn't show that it can
    // be opened.
    if (stamp && ::access(path.c_str(), R_OK) != 0) stamp.reset();
    return stamp;
}

std::string resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    // The fallback works on the path's text alone, without the disk: "a/../b" becomes "b" even
    // where "a" is a link.
    return error ? std::filesystem::path(path).lexically_normal().string() : resolved.string();
}

bool readSourceFile(const std::string& path, std::string& text, FileStamp* stamp) {
    const std::optional<FileStamp> before = regularFileStamp(path);
    if (!before) return false;
    std::ifstream input(path, std::ios::binary);
    if (!input) return false;
    std::string content((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    if (input.bad()) return false;
    // Assigned only after the last failing return, which keeps the caller's text on failure.
    text = std::move(content);
    if (stamp) *stamp = *before;
    return true;
}

}  // namespace compiler::server
