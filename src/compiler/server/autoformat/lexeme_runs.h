// Whether texts that stood apart still read as the same lexemes once nothing parts them, asked
// of the tokenizer itself: the formatter's test before it lets a removed blank join two tokens.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/tokenizer.h"

namespace compiler {

class LexemeRuns {
public:
    // The byte offset, in the texts joined, of the first lexeme that the joined text reads
    // differently (in kind or extent) from the texts read one by one; nullopt when it reads them
    // all alike. A text that does not read as lexemes on its own differs where it starts.
    std::optional<size_t> firstDifference(const std::vector<std::string_view>& texts);

private:
    // Runs repeat (the same member access, the same operator between the same names), so each
    // answer is kept for the pass, keyed by the texts with their lengths.
    std::unordered_map<std::string, std::optional<size_t>> m_known;
    std::vector<Lexeme> m_joined;
    std::vector<Lexeme> m_alone;
};

}  // namespace compiler
