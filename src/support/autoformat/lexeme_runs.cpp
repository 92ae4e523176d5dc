// The tokenizer's reading of joined pieces against its reading of each piece alone.
#include "support/autoformat/lexeme_runs.h"

namespace compiler {

std::optional<size_t> LexemeRuns::firstDifference(const std::vector<std::string_view>& pieces) {
    std::string key;
    std::string joined;
    for (const std::string_view piece : pieces) {
        key += std::to_string(piece.size());
        key += ':';
        key += piece;
        joined += piece;
    }
    if (const auto known = m_known.find(key); known != m_known.end()) return known->second;

    std::optional<size_t> difference;
    readLexemes(joined, m_joined);
    size_t index = 0;   // the next lexeme of the joined text to compare
    size_t offset = 0;  // where the piece being read starts in the joined text
    for (const std::string_view piece : pieces) {
        const bool read = readLexemes(piece, m_piece);
        size_t inPiece = 0;
        for (const Lexeme& alone : m_piece) {
            const bool same = index < m_joined.size() && m_joined[index].kind == alone.kind &&
                              m_joined[index].text.size() == alone.text.size() &&
                              m_joined[index].text.data() == joined.data() + offset + inPiece;
            if (!same) break;
            inPiece += alone.text.size();
            ++index;
        }
        if (!read || inPiece != piece.size()) {
            difference = offset + inPiece;
            break;
        }
        offset += piece.size();
    }
    // Every piece read alike, but the joined text may have stopped at an error after them.
    if (!difference && index != m_joined.size()) difference = offset;
    m_known.emplace(std::move(key), difference);
    return difference;
}

}  // namespace compiler
