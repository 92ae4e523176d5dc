// The tokenizer's reading of joined texts against its reading of each text alone.
#include "compiler/server/autoformat/lexeme_runs.h"

namespace compiler {

std::optional<size_t> LexemeRuns::firstDifference(const std::vector<std::string_view>& texts) {
    std::string key;
    std::string joined;
    for (const std::string_view text : texts) {
        key += std::to_string(text.size());
        key += ':';
        key += text;
        joined += text;
    }
    if (const auto known = m_known.find(key); known != m_known.end()) return known->second;

    std::optional<size_t> difference;
    readLexemes(joined, m_joined);
    size_t index = 0;   // the next lexeme of the joined text to compare
    size_t offset = 0;  // where the text being read starts in the joined one
    for (const std::string_view text : texts) {
        const bool read = readLexemes(text, m_alone);
        size_t inText = 0;
        for (const Lexeme& alone : m_alone) {
            const bool same = index < m_joined.size() && m_joined[index].kind == alone.kind &&
                              m_joined[index].text.size() == alone.text.size() &&
                              m_joined[index].text.data() == joined.data() + offset + inText;
            if (!same) break;
            inText += alone.text.size();
            ++index;
        }
        if (!read || inText != text.size()) {
            difference = offset + inText;
            break;
        }
        offset += text.size();
    }
    // Every text read alike, but the joined one may have stopped at an error after them.
    if (!difference && index != m_joined.size()) difference = offset;
    m_known.emplace(std::move(key), difference);
    return difference;
}

}  // namespace compiler
