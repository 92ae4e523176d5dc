// What formatting must keep of a text, and the shape of a formatting answer: the checks that the
// formatter's corpus, the quick-fix fixtures and whole projects share. The lexemes come from the
// server's own tokenizer, so a text that it would read as other tokens after formatting shows.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/server/apply_lsp_edits.h"
#include "compiler/token.h"
#include "compiler/tokenizer.h"
#include "support/json/lsp_core.h"

namespace testing_support {

namespace format_properties {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline std::string withoutBlanks(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (!isBlank(c)) kept += c;
    }
    return kept;
}

// The length in bytes of the character that starts at `text[at]`.
inline size_t characterLength(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

}  // namespace format_properties

// Every lexeme of `text` but blanks and line breaks, as "KIND TEXT", in order: a comment without
// its blanks (the comment rules space its inside), "?~=" in its one spelling of characters (the
// emoji setting changes it), and without parentheses when `withParentheses` is false (for
// settings that remove or add them around the expression after a keyword). Lexemes that the
// tokenizer refuses end the list with "refused".
inline std::vector<std::string> keptLexemes(std::string_view text, bool withParentheses = true) {
    using compiler::TokenKind;
    std::vector<compiler::Lexeme> lexemes;
    const bool read = compiler::readLexemes(text, lexemes);
    std::vector<std::string> kept;
    for (const compiler::Lexeme& lexeme : lexemes) {
        std::string spelled(lexeme.text);
        if (lexeme.kind == TokenKind::NewLine) continue;
        if (lexeme.kind == TokenKind::Whitespace) {
            // A line continuation is text: the backslash that joins two lines.
            if (spelled.front() != '\\') continue;
            spelled = "\\";
        }
        if (lexeme.kind == TokenKind::Comment) spelled = format_properties::withoutBlanks(spelled);
        if (lexeme.kind == TokenKind::Operator && spelled == "\xF0\x9F\xA4\xB7") spelled = "?~=";
        if (!withParentheses && lexeme.kind == TokenKind::Operator && (spelled == "(" || spelled == ")")) continue;
        kept.push_back(compiler::Token::kindName(lexeme.kind) + " " + spelled);
    }
    if (!read) kept.push_back("refused");
    return kept;
}

// What is wrong with one formatting answer for `text`: a list that the protocol's rule refuses;
// an edit that is not the smallest change of its place (what it replaces and what it inserts
// begin or end with the same character); an edit that changes blanks together with more than
// blanks (it holds a word, and what it replaces or inserts begins or ends with a blank). Nothing
// for a sound answer.
inline std::vector<std::string> formattingAnswerProblems(const std::string& text,
                                                         const std::vector<support::JSON::LSP::TextEdit>& edits) {
    using format_properties::characterLength;
    using format_properties::isBlank;
    std::vector<std::string> problems;
    const AppliedLspEdits applied = applyLspEdits(text, edits);
    if (!applied.text) problems.push_back("the rule refuses the list: " + applied.refusal);
    for (size_t i = 0; i < edits.size(); ++i) {
        const auto& range = edits[i].range;
        const size_t begin = offsetOfPosition(text, range.start);
        const size_t end = std::max(begin, offsetOfPosition(text, range.end));
        const std::string_view old = std::string_view(text).substr(begin, end - begin);
        const std::string& inserted = edits[i].newText.toStdString();
        const std::string where = "edit " + std::to_string(i) + " at " + std::to_string(range.start.line) + ":" +
                                  std::to_string(range.start.character) + " (" + std::string(old) + " -> " + inserted +
                                  ")";
        if (old == inserted) problems.push_back(where + " changes nothing");
        if (!old.empty() && !inserted.empty()) {
            const size_t first = characterLength(old, 0);
            // A line break's carriage return stays with its line feed.
            const bool breakAhead = old.size() > 1 && old[0] == '\r' && old[1] == '\n';
            if (old.substr(0, first) == std::string_view(inserted).substr(0, first) && !breakAhead) {
                problems.push_back(where + " begins with what it keeps");
            }
            const bool breakBehind = old.size() > 1 && old.back() == '\n' && old[old.size() - 2] == '\r';
            const bool oldEndsInCharacter = (static_cast<unsigned char>(old.back()) & 0xC0) != 0x80;
            if (old.back() == inserted.back() && oldEndsInCharacter && !breakBehind) {
                problems.push_back(where + " ends with what it keeps");
            }
        }
        const auto holdsWord = [](std::string_view part) {
            return std::any_of(part.begin(), part.end(), [](char c) { return !isBlank(c); });
        };
        const auto blankAtAnEnd = [](std::string_view part) {
            return !part.empty() && (isBlank(part.front()) || isBlank(part.back()));
        };
        if ((holdsWord(old) || holdsWord(inserted)) && (blankAtAnEnd(old) || blankAtAnEnd(inserted))) {
            problems.push_back(where + " changes blanks together with more than blanks");
        }
    }
    return problems;
}

// Whether every edit of the answer changes blanks only, as a client then sends them.
inline bool blanksOnly(const std::string& text, const std::vector<support::JSON::LSP::TextEdit>& edits) {
    return std::all_of(edits.begin(), edits.end(), [&](const support::JSON::LSP::TextEdit& edit) {
        const size_t begin = offsetOfPosition(text, edit.range.start);
        const size_t end = std::max(begin, offsetOfPosition(text, edit.range.end));
        return format_properties::withoutBlanks(std::string_view(text).substr(begin, end - begin)).empty() &&
               format_properties::withoutBlanks(edit.newText.toStdString()).empty();
    });
}

}  // namespace testing_support
