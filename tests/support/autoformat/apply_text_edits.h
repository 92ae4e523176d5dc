// Applying protocol text edits to a text, as an editor does, so that tests compare texts rather
// than edit lists.
#pragma once

#include <string>
#include <vector>

#include "support/json/lsp_core.h"

namespace testing_support {

// The byte offset of a protocol position (UTF-16 units within a line that "\n" ends); a position
// past the end of its line stops at the line break, one past the last line at the end of the text.
inline size_t offsetOfPosition(const std::string& text, const support::JSON::LSP::Position& position) {
    size_t offset = 0;
    for (uint32_t line = 0; line < position.line; ++line) {
        const size_t lineFeed = text.find('\n', offset);
        if (lineFeed == std::string::npos) return text.size();
        offset = lineFeed + 1;
    }
    uint32_t units = 0;
    while (offset < text.size() && units < position.character && text[offset] != '\n') {
        const auto byte = static_cast<unsigned char>(text[offset]);
        size_t length = 1;
        if (byte >= 0xF0) length = 4;
        else if (byte >= 0xE0) length = 3;
        else if (byte >= 0xC0) length = 2;
        units += length == 4 ? 2 : 1;
        offset += length;
    }
    return offset;
}

// The text with the edits applied; they come in document order and do not overlap.
inline std::string applyTextEdits(const std::string& source, const std::vector<support::JSON::LSP::TextEdit>& edits) {
    std::string text = source;
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        const size_t begin = offsetOfPosition(source, edit->range.start);
        text.replace(begin, offsetOfPosition(source, edit->range.end) - begin, edit->newText.toStdString());
    }
    return text;
}

}  // namespace testing_support
