// Applying an array of protocol text edits as an editor applies it: every edit refers to the
// unchanged text, in any order; insertions at one position keep their order in the array, and
// edits that overlap make the array invalid.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/autoformat/apply_text_edits.h"
#include "support/json/lsp_core.h"

namespace testing_support {

// The text with the edits applied, or nothing when two of them overlap (touching is allowed).
inline std::optional<std::string> applyLspEdits(const std::string& source,
                                                const std::vector<support::JSON::LSP::TextEdit>& edits) {
    struct Placed {
        size_t begin, end;
        size_t order;
        std::string text;
    };
    std::vector<Placed> placed;
    placed.reserve(edits.size());
    for (const auto& edit : edits) {
        const size_t begin = offsetOfPosition(source, edit.range.start);
        const size_t end = offsetOfPosition(source, edit.range.end);
        if (end < begin) return std::nullopt;
        placed.push_back({begin, end, placed.size(), edit.newText.toStdString()});
    }
    // By start; at one start the insertions first (in array order), then the one replacement.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.begin, a.end, a.order) < std::tie(b.begin, b.end, b.order);
    });
    std::string text;
    size_t at = 0;
    for (const Placed& edit : placed) {
        if (edit.begin < at) return std::nullopt;
        text.append(source, at, edit.begin - at);
        text += edit.text;
        at = edit.end;
    }
    text.append(source, at, std::string::npos);
    return text;
}

}  // namespace testing_support
