// Cursor markers "$0" to "$9" in a source text: the text without them, and the 1-based line and
// UTF-16 column each one stood at, so that a test names a position by where it stands in the text
// instead of by counted numbers.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace testing_support {

struct MarkerPlace {
    uint64_t line = 0;    // 1-based
    uint64_t column = 0;  // 1-based, UTF-16 units
    bool operator==(const MarkerPlace&) const = default;
};

struct MarkedText {
    std::string text;
    std::map<int, MarkerPlace> markers;
};

inline MarkedText takeMarkers(const std::string& marked) {
    MarkedText result;
    uint64_t line = 1, column = 1;
    for (size_t at = 0; at < marked.size(); ++at) {
        const char c = marked[at];
        if (c == '$' && at + 1 < marked.size() && marked[at + 1] >= '0' && marked[at + 1] <= '9') {
            result.markers[marked[at + 1] - '0'] = MarkerPlace{line, column};
            ++at;
            continue;
        }
        result.text += c;
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // A lead byte starts a code point: one UTF-16 unit, two beyond the basic plane.
            column += (static_cast<unsigned char>(c) >= 0xF0) ? 2 : 1;
        }
    }
    return result;
}

}  // namespace testing_support
