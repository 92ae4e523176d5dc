// Text helpers of the document store: editor positions (0-based lines, UTF-16 characters) over
// UTF-8 texts, and the reading of source files from disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compiler::server {

// The UTF-16 code units of one UTF-8 byte, counted without decoding: a four-byte lead counts 2,
// a continuation byte 0, any other byte 1.
inline uint32_t utf16UnitsOfByte(unsigned char byte) {
    if ((byte & 0xF8) == 0xF0) return 2;
    if ((byte & 0xC0) == 0x80) return 0;
    return 1;
}

// The number of bytes of [begin, end) that hold the first `units` UTF-16 code units; continuation
// bytes after the last counted character are included; the whole range when it ends first.
size_t byteCountOfUtf16Units(const char* begin, const char* end, uint64_t units);

// The byte position of a 0-based line and 0-based UTF-16 character in the text; a line beyond
// the last newline gives the end of the text, a character beyond the line's end gives the line's
// end (before its "\n" or "\r\n"), as the protocol asks.
size_t offsetOfPosition(const std::string& text, uint64_t line, uint64_t character);

// The starts of a text's lines, found once, for the byte positions of many places in one text:
// each as offsetOfPosition gives it, at the cost of its own line alone. The text must outlive it.
class LineStarts {
public:
    explicit LineStarts(std::string_view text);
    size_t offsetOf(uint64_t line, uint64_t character) const;

private:
    std::string_view m_text;
    std::vector<size_t> m_starts;
};

// The lines of a text, each with the line break that ends it ("\n"; a "\r" before it stays in the
// line); the last has none, and is empty when the text ends with a line break.
std::vector<std::string_view> linesOf(std::string_view text);

// A line without the line break that ends it: a "\n", then a "\r" before it (or at the end of a
// line without one), as the protocol counts a line's characters.
inline std::string_view withoutBreak(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// What tells a file's content on disk apart from what it was when it was read, for one stat: its
// modification time (to the nanosecond) and its size.
struct FileStamp {
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    uint64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; nothing when there is none (missing, a folder, a device).
std::optional<FileStamp> regularFileStamp(const std::string& path);
// The stamp of a regular file that this process may read; nothing for any other (also one whose
// permissions keep it from being read). What tells a file that could not be read from the same
// file once it can be: a permission given back changes no stamp, a file in a folder's place does.
std::optional<FileStamp> readableFileStamp(const std::string& path);

// The path with every link resolved, as far as its elements exist (the rest kept as written, made
// normal); the path made normal when it cannot be resolved. What a name reached through a link
// names now.
std::string resolvedPath(const std::string& path);

// Reads a source file as it is on disk. Only a regular file is read: a device or a pipe would
// never end or would not hold a source. False (and `text` untouched) when it cannot be read.
// `stamp` gets the file's stamp as it was before the read, so that a change while it is read
// shows as a change afterwards.
bool readSourceFile(const std::string& path, std::string& text, FileStamp* stamp = nullptr);

}  // namespace compiler::server
