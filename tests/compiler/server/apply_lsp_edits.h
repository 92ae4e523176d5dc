// Applying an array of protocol text edits strictly by the protocol's rule, so that a test sees a
// list that some editor would apply differently. The rule: every edit refers to the unchanged
// text; no part of it may be changed by more than one edit, so ranges never overlap (touching is
// allowed); edits may share a start only as any number of insertions followed by at most one
// removal or replacement, and insertions at one place appear in the text in the array's order.
// A list that breaks the rule is refused with the reason, never applied in some guessed way.
// The end-to-end sessions have the same applier (tests/e2e/lsp_edits.py); both are checked on the
// cases of tests/data/lsp/edit_list_rule.json.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json/lsp_core.h"

namespace testing_support {

// The byte offset of a protocol position (UTF-16 units within a line that "\n" or "\r\n" ends); a
// position past the end of its line stops at the line break, one past the last line at the end of
// the text.
inline size_t offsetOfPosition(const std::string& text, const support::JSON::LSP::Position& position) {
    size_t offset = 0;
    for (uint32_t line = 0; line < position.line; ++line) {
        const size_t lineFeed = text.find('\n', offset);
        if (lineFeed == std::string::npos) return text.size();
        offset = lineFeed + 1;
    }
    size_t lineEnd = text.find('\n', offset);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    if (lineEnd > offset && text[lineEnd - 1] == '\r') --lineEnd;
    uint32_t units = 0;
    while (offset < lineEnd && units < position.character) {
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

struct AppliedLspEdits {
    std::optional<std::string> text;  // the edited text; nothing when the list is refused
    std::string refusal;              // why the list is refused
};

// The text the edits give, or the reason the list breaks the rule.
inline AppliedLspEdits applyLspEdits(const std::string& source,
                                     const std::vector<support::JSON::LSP::TextEdit>& edits) {
    struct Placed {
        size_t begin, end;
        size_t index;  // in the array
    };
    const auto where = [&](const Placed& edit) {
        const auto& start = edits[edit.index].range.start;
        return "edit " + std::to_string(edit.index) + " at " + std::to_string(start.line) + ":" +
               std::to_string(start.character);
    };
    std::vector<Placed> placed;
    placed.reserve(edits.size());
    for (const auto& edit : edits) {
        placed.push_back({offsetOfPosition(source, edit.range.start), offsetOfPosition(source, edit.range.end),
                          placed.size()});
        if (placed.back().end < placed.back().begin)
            return {std::nullopt, where(placed.back()) + " ends before it starts"};
    }
    // By start; at one start the array's order stays.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.begin < b.begin; });
    std::string text;
    size_t at = 0;             // where the unchanged text goes on
    bool removedHere = false;  // the edit before this one removes text from its start on
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& edit = placed[i];
        const bool sameStart = i > 0 && placed[i - 1].begin == edit.begin;
        if (sameStart && removedHere) {
            const char* why = edit.end == edit.begin ? " inserts after a removal at the same start"
                                                     : " removes from the start of another removal";
            return {std::nullopt, where(edit) + why};
        }
        if (edit.begin < at) return {std::nullopt, where(edit) + " overlaps the edit before it"};
        text.append(source, at, edit.begin - at);
        text += edits[edit.index].newText.toStdString();
        at = edit.end;
        removedHere = edit.end > edit.begin;
    }
    text.append(source, at, std::string::npos);
    return {std::move(text), std::string()};
}

}  // namespace testing_support
