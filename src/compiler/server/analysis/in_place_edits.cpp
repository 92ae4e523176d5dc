// compiler::InPlaceEdits: the lines of a notification compared with what the analysis holds of
// them (its tokens and the tokenizer's reading of their neighbours), the places of the old text
// moved into the new one, and the edits carried out on the document's tokens and tables.
#include "compiler/server/analysis/in_place_edits.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token.h"
#include "compiler/tokenizer.h"

namespace compiler {

namespace {

using Edit = InPlaceEdits::Edit;
using Action = InPlaceEdits::Action;

constexpr std::string_view kBlanks = " \t";

uint32_t utf16Units(std::string_view text) {
    uint32_t units = 0;
    for (const char c : text) units += server::utf16UnitsOfByte(static_cast<unsigned char>(c));
    return units;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A run of blanks, as the tokenizer reads it (a line continuation is whitespace too, but ends
// its line).
bool isBlankRun(const Token& token) { return token.kind == TokenKind::Whitespace && !token.endsItsLine(); }

// Where a line starts for the tokenizer: the file's start or the end of the line before.
bool startsALine(const TokenPtr& token) { return !token || token->kind == TokenKind::File || token->endsItsLine(); }

bool isIdentifier(std::string_view text) {
    if (text.empty()) return false;
    const auto letter = [](char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(text[0])) return false;
    return std::all_of(text.begin() + 1, text.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// A literal whose value is its source between the quotes, edited by a text that keeps it so.
bool isPlainLiteral(const Token& literal, std::string_view typed) {
    const std::string& source = literal.sourceText;
    if (source.size() < 2 || source.front() != source.back()) return false;
    if (source.find_first_of("\\\r\n") != std::string::npos) return false;
    if (literal.valueText().size() + 2 != source.size()) return false;
    return typed.find_first_of(std::string("\\\r\n") + source.front()) == std::string_view::npos;
}

// The lexemes that are not runs of blanks.
std::vector<Lexeme> withoutBlanks(const std::vector<Lexeme>& lexemes) {
    std::vector<Lexeme> kept;
    kept.reserve(lexemes.size());
    for (const Lexeme& lexeme : lexemes) {
        if (lexeme.kind != TokenKind::Whitespace || lexeme.text.find_first_not_of(kBlanks) != std::string_view::npos)
            kept.push_back(lexeme);
    }
    return kept;
}

// ---- carrying the edits out ----

// Every token of `path` once, wherever the analysis has hung it: the object model moves the
// top-level statements of every file into the start file's `___main`, where an included file's
// statements hang under the `#include` that includes them. The file's flat chain holds each of
// its lexemes; the packer's tokens stand in their subtrees or in synthetic nodes above them.
// Below a file token of another path stand that file's tokens, which are left out. The trees own
// every token while the walk runs.
template <class Visit>
void forEachTokenOf(const std::string& path, const TokenPtr& file, size_t expected, Visit&& visit) {
    std::unordered_set<const Token*> visited;
    visited.reserve(expected);
    std::vector<Token*> pending;
    const auto walk = [&](Token* from) {
        pending.push_back(from);
        while (!pending.empty()) {
            Token* const each = pending.back();
            pending.pop_back();
            if (!each || !visited.insert(each).second) continue;
            if (each->kind == TokenKind::File && each->valueText() != path) continue;
            visit(*each);
            for (const TokenPtr& child : each->children) pending.push_back(child.get());
            for (const TokenPtr& item : each->noise) pending.push_back(item.get());
            for (const auto& role : each->roles) pending.push_back(role.second.get());
        }
    };
    for (TokenPtr lexeme = file; lexeme; lexeme = lexeme->next().lock()) {
        // A token visited before had the synthetic nodes above it visited with it.
        if (visited.count(lexeme.get())) continue;
        walk(lexeme.get());
        for (TokenPtr above = lexeme->parent.lock();
             above && above->synthetic && above->kind != TokenKind::File && !visited.count(above.get());
             above = above->parent.lock())
            walk(above.get());
    }
}

template <typename T>
T shifted(T value, int64_t delta) {
    return T(int64_t(value) + delta);
}

void setText(Token& token, const std::string& source, const std::string& value, int64_t byteDelta,
             int64_t utf16Delta) {
    token.sourceText = source;
    token.value = core::Var(core::String(value));
    token.position.byteLength = shifted(token.position.byteLength, byteDelta);
    token.position.utf16Length = shifted(token.position.utf16Length, utf16Delta);
}

// Whether the tokenizer put `token` into the file token's noise: blanks, comments and the line
// breaks of lines without a significant token. The passes after it append their noise (directives,
// the line breaks that close statements) behind all of these.
bool isTokenizerNoise(const Token& token) {
    if (token.kind == TokenKind::Whitespace || token.kind == TokenKind::Comment) return true;
    if (token.kind != TokenKind::NewLine || token.synthetic) return false;
    const TokenPtr before = token.previousSignificant();
    return !before || before->kind == TokenKind::NewLine || before->kind == TokenKind::File;
}

// The file token's noise without the runs of blanks that went and with the new ones among the
// tokenizer's noise in the order of the text, as a parse of the new text files them.
void refileNoise(Token& file, const std::vector<TokenPtr>& removed, const std::vector<TokenPtr>& added) {
    std::vector<const Token*> gone;
    for (const TokenPtr& token : removed) gone.push_back(token.get());
    std::sort(gone.begin(), gone.end());
    std::vector<bool> tokenizers(file.noise.size());
    size_t behindTokenizers = 0;  // one past the tokenizer's last entry
    for (size_t at = 0; at < file.noise.size(); ++at) {
        tokenizers[at] = isTokenizerNoise(*file.noise[at]);
        if (tokenizers[at]) behindTokenizers = at + 1;
    }
    TokenList kept;
    kept.reserve(file.noise.size() + added.size());
    auto next = added.begin();
    const auto addBefore = [&](uint64_t offset) {
        for (; next != added.end() && (*next)->position.byteOffset < offset; ++next) kept.push_back(*next);
    };
    for (size_t at = 0; at < file.noise.size(); ++at) {
        if (at == behindTokenizers) addBefore(UINT64_MAX);
        const TokenPtr& item = file.noise[at];
        if (tokenizers[at]) addBefore(item->position.byteOffset);
        if (!std::binary_search(gone.begin(), gone.end(), item.get())) kept.push_back(item);
    }
    addBefore(UINT64_MAX);
    file.noise.swap(kept);
}

}  // namespace

InPlaceEdits::InPlaceEdits(std::string path, const PositionIndex* tokens) : m_path(std::move(path)), m_tokens(tokens) {}

std::pair<size_t, size_t> InPlaceEdits::editsOn(uint64_t line) const {
    const auto first = std::lower_bound(m_edits.begin(), m_edits.end(), line,
                                        [](const Edit& edit, uint64_t wanted) { return edit.line < wanted; });
    const auto last = std::upper_bound(first, m_edits.end(), line,
                                       [](uint64_t wanted, const Edit& edit) { return wanted < edit.line; });
    return {size_t(first - m_edits.begin()), size_t(last - m_edits.begin())};
}

bool InPlaceEdits::touchesLine(uint64_t line) const {
    const auto [first, last] = editsOn(line);
    return first != last;
}

void InPlaceEdits::append(Edit edit) {
    m_bytesBefore.push_back(m_bytesBefore.back() + edit.byteDelta);
    m_unitsBefore.push_back(m_unitsBefore.back() + edit.utf16Delta);
    if (edit.action == Action::Respell) ++m_respelt;
    if (edit.action == Action::Remove || edit.action == Action::Insert) ++m_structural;
    m_edits.push_back(std::move(edit));
}

void InPlaceEdits::move(TokenPosition& position) const {
    if (position.line == 0 || m_edits.empty()) return;
    const auto [first, last] = editsOn(position.line);
    // The edits of the line that end at or before the token's start move it; a run of blanks
    // that starts where the token starts is the token itself, which stays.
    const auto behind = std::upper_bound(m_edits.begin() + ptrdiff_t(first), m_edits.begin() + ptrdiff_t(last),
                                         position.byteInLine,
                                         [](uint32_t byte, const Edit& edit) { return byte < edit.endByte; });
    const size_t moved = size_t(behind - m_edits.begin());
    position.byteOffset = uint32_t(int64_t(position.byteOffset) + m_bytesBefore[moved]);
    position.byteInLine = uint32_t(int64_t(position.byteInLine) + m_bytesBefore[moved] - m_bytesBefore[first]);
    position.column = uint32_t(int64_t(position.column) + m_unitsBefore[moved] - m_unitsBefore[first]);
}

uint64_t InPlaceEdits::column(uint64_t line, uint64_t column) const {
    const auto [first, last] = editsOn(line);
    if (first == last) return column;
    const auto behind = std::upper_bound(m_edits.begin() + ptrdiff_t(first), m_edits.begin() + ptrdiff_t(last), column,
                                         [](uint64_t at, const Edit& edit) { return at < edit.endColumn; });
    const size_t moved = size_t(behind - m_edits.begin());
    const int64_t shift = m_unitsBefore[moved] - m_unitsBefore[first];
    if (moved < last && behind->startColumn < column) {
        // Inside the replaced part: as far into what replaced it as there is room.
        const int64_t length = int64_t(behind->endColumn - behind->startColumn) + behind->utf16Delta;
        return uint64_t(int64_t(behind->startColumn) + shift + std::min<int64_t>(int64_t(column - behind->startColumn), length));
    }
    return uint64_t(int64_t(column) + shift);
}

InPlaceEdits::NewPlace InPlaceEdits::newPlace(size_t index) const {
    const Edit& edit = m_edits[index];
    const size_t first = editsOn(edit.line).first;
    return {uint32_t(int64_t(edit.startByte) + m_bytesBefore[index] - m_bytesBefore[first]),
            uint64_t(int64_t(edit.lineOffset + edit.startByte) + m_bytesBefore[index]),
            uint32_t(int64_t(edit.startColumn) + m_unitsBefore[index] - m_unitsBefore[first])};
}

const char* InPlaceEdits::addLine(uint32_t line, uint64_t lineOffset, std::string_view before,
                                  std::string_view after) {
    if (before == after) return nullptr;
    if (!m_tokens) return "The document has no tokens to edit: full reparse needed";
    // The tokenizer counts the columns of the first line behind a byte order mark.
    if (line == 1 && before.starts_with("\xEF\xBB\xBF")) return "The text starts with a byte order mark: full reparse needed";
    const Blanks blanks = addBlanks(line, lineOffset, before, after);
    if (blanks == Blanks::Taken) return nullptr;
    const char* why = addRespelling(line, lineOffset, before, after);
    return why && blanks == Blanks::Refused ? "The blanks change how the tokens read: full reparse needed" : why;
}

InPlaceEdits::Blanks InPlaceEdits::addBlanks(uint32_t line, uint64_t lineOffset, std::string_view before,
                                             std::string_view after) {
    // The two lines side by side: the same characters apart from their runs of blanks (each run
    // whole, empty where there is none), or no blank change at all.
    std::vector<Edit> pieces;
    size_t from = 0, to = 0;
    uint32_t column = 1;
    for (;;) {
        const size_t oldEnd = std::min(before.find_first_not_of(kBlanks, from), before.size());
        const size_t newEnd = std::min(after.find_first_not_of(kBlanks, to), after.size());
        const std::string_view oldRun = before.substr(from, oldEnd - from);
        const std::string_view newRun = after.substr(to, newEnd - to);
        if (oldRun != newRun) {
            Edit piece;
            piece.line = line;
            piece.startByte = uint32_t(from);
            piece.endByte = uint32_t(oldEnd);
            piece.startColumn = column;
            piece.endColumn = column + uint32_t(oldRun.size());
            piece.lineOffset = lineOffset;
            piece.byteDelta = piece.utf16Delta = int64_t(newRun.size()) - int64_t(oldRun.size());
            piece.text = std::string(newRun);
            pieces.push_back(std::move(piece));
        }
        column += uint32_t(oldRun.size());
        from = oldEnd;
        to = newEnd;
        if (from == before.size() || to == after.size()) {
            if (from != before.size() || to != after.size()) return Blanks::NotBlanks;
            break;
        }
        if (before[from] != after[to]) return Blanks::NotBlanks;
        column += server::utf16UnitsOfByte(static_cast<unsigned char>(before[from]));
        ++from;
        ++to;
    }

    // Each run the analysis holds as one whitespace token, or each new run between two tokens
    // that touch.
    for (Edit& piece : pieces) {
        const PositionIndex::Entry* at = m_tokens->at(line, piece.startColumn);
        if (piece.endByte > piece.startByte) {
            if (!at || at->column != piece.startColumn) return Blanks::Refused;
            const TokenPtr& blank = at->token;
            if (!isBlankRun(*blank) || blank->sourceText != before.substr(piece.startByte, piece.endByte - piece.startByte))
                return Blanks::Refused;
            piece.action = piece.text.empty() ? Action::Remove : Action::Resize;
            piece.token = blank;
            continue;
        }
        TokenPtr left;
        if (at && at->column == piece.startColumn) {
            left = at->token->prevToken.lock();
        } else if (at) {
            // A token starts on the line before the place: only the text's last token may end there.
            left = at->token;
            if (!left->next().expired()) return Blanks::Refused;
        } else {
            // Nothing starts on the line before the place: it starts the line. Either the line
            // above ended there and this one, empty, ends the text, or a token of a line above
            // (a string or a comment over several lines) goes on here and holds the place.
            const PositionIndex::Entry* above = m_tokens->atOrAbove(line, piece.startColumn);
            if (piece.startColumn != 1 || !above) return Blanks::Refused;
            left = above->token;
            if (!left->next().expired()) return Blanks::Refused;
        }
        if (!left || isBlankRun(*left)) return Blanks::Refused;
        if (piece.startColumn == 1) {
            if (!startsALine(left)) return Blanks::Refused;
        } else if (left->position.line != line || !left->position.linePieces.empty() ||
                   left->position.column + left->position.utf16Length != piece.startColumn) {
            return Blanks::Refused;
        }
        piece.action = Action::Insert;
        piece.token = left;
    }
    if (!readsAlike(line, before, after, pieces)) return Blanks::Refused;
    for (Edit& piece : pieces) append(std::move(piece));
    return Blanks::Taken;
}

// Where blanks go or come between two tokens, the tokens that touch there in the new text must
// read as they did: the tokenizer reads the run of touching tokens around each such place in both
// texts, and the lexemes that are not blanks must be the same.
bool InPlaceEdits::readsAlike(uint32_t line, std::string_view before, std::string_view after,
                              const std::vector<Edit>& pieces) const {
    const auto pieceAt = [&](uint32_t column, Action action) -> const Edit* {
        const auto found = std::lower_bound(pieces.begin(), pieces.end(), column,
                                            [](const Edit& edit, uint32_t at) { return edit.startColumn < at; });
        return found != pieces.end() && found->startColumn == column && found->action == action ? &*found : nullptr;
    };
    // The byte in the new line of a token's start in the old one, and of a piece's start.
    std::vector<int64_t> shiftBefore{0};
    for (const Edit& edit : pieces) shiftBefore.push_back(shiftBefore.back() + edit.byteDelta);
    const auto newByte = [&](uint32_t byte) {
        const auto behind = std::upper_bound(pieces.begin(), pieces.end(), byte,
                                             [](uint32_t at, const Edit& edit) { return at < edit.endByte; });
        return size_t(int64_t(byte) + shiftBefore[size_t(behind - pieces.begin())]);
    };
    const auto newStartOf = [&](const Edit& piece) {
        return size_t(int64_t(piece.startByte) + shiftBefore[size_t(&piece - pieces.data())]);
    };
    // Whether `token` reaches into another line than its own start's.
    const auto leavesTheLine = [line](const Token& token) {
        return token.position.line != line || (!token.position.linePieces.empty() && !token.endsItsLine());
    };
    std::pair<size_t, size_t> checked{0, 0};
    for (const Edit& piece : pieces) {
        if (piece.action != Action::Remove && piece.action != Action::Insert) continue;
        const TokenPtr left = piece.action == Action::Remove ? piece.token->prevToken.lock() : piece.token;
        if (startsALine(left)) continue;
        const TokenPtr right = piece.action == Action::Remove ? piece.token->next().lock() : left->next().lock();
        // The touching tokens before the place...
        TokenPtr first = left;
        for (;;) {
            TokenPtr previous = first->prevToken.lock();
            if (startsALine(previous)) break;
            if (isBlankRun(*previous)) {
                if (!pieceAt(previous->position.column, Action::Remove)) break;
                previous = previous->prevToken.lock();
                if (startsALine(previous)) break;
            } else if (pieceAt(first->position.column, Action::Insert)) {
                break;
            }
            first = std::move(previous);
        }
        if (leavesTheLine(*first)) return false;
        // ...and after it, up to the end of the line.
        TokenPtr last = right ? right : left;
        while (right && !last->endsItsLine()) {
            TokenPtr next = last->next().lock();
            if (!next) break;
            if (isBlankRun(*next)) {
                if (!pieceAt(next->position.column, Action::Remove)) break;
                next = next->next().lock();
                if (!next) break;
            } else if (pieceAt(next->position.column, Action::Insert)) {
                break;
            }
            last = std::move(next);
        }
        if (leavesTheLine(*last) && !last->endsItsLine()) return false;
        const size_t oldStart = first->position.byteInLine;
        const size_t oldEnd = size_t(last->position.byteInLine) + last->position.byteLength;
        const size_t newStart = newByte(first->position.byteInLine);
        // Blanks put behind the text's last token belong to the window: a comment would take them.
        const size_t newEnd = right ? newByte(last->position.byteInLine) + last->position.byteLength
                                    : newStartOf(piece) + piece.text.size();
        if (std::pair(oldStart, oldEnd) == checked) continue;
        if (oldEnd > before.size() || newEnd > after.size()) return false;
        std::vector<Lexeme> old, now;
        if (!readLexemes(before.substr(oldStart, oldEnd - oldStart), old) ||
            !readLexemes(after.substr(newStart, newEnd - newStart), now) || withoutBlanks(old) != withoutBlanks(now))
            return false;
        checked = {oldStart, oldEnd};
    }
    return true;
}

const char* InPlaceEdits::addRespelling(uint32_t line, uint64_t lineOffset, std::string_view before,
                                        std::string_view after) {
    // The changed part: what the two lines do not share at their start and end, cut at
    // characters.
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    while (prefix > 0 && ((prefix < before.size() && isContinuationByte(before[prefix])) ||
                          (prefix < after.size() && isContinuationByte(after[prefix]))))
        --prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    while (suffix > 0 && isContinuationByte(before[before.size() - suffix])) --suffix;
    const uint32_t startByte = uint32_t(prefix);
    const uint32_t endByte = uint32_t(before.size() - suffix);
    const std::string_view typed = after.substr(prefix, after.size() - suffix - prefix);
    const uint32_t startColumn = 1 + utf16Units(before.substr(0, startByte));
    const uint32_t endColumn = 1 + utf16Units(before.substr(0, endByte));

    // One token holds the character before the change and the last one it replaces (or the one
    // before the place of an insertion).
    const TokenPtr first = m_tokens->tokenAt(line, startColumn - 1);
    const TokenPtr last = m_tokens->tokenAt(line, endColumn - 1);
    if (!first || !last || first != last) return "The change spans multiple tokens: full reparse needed";
    const TokenPtr& token = first;
    if (token->kind == TokenKind::Whitespace) return "The change is small but not trivial: full reparse needed";
    if ((token->kind != TokenKind::StringLiteral && token->kind != TokenKind::Identifier) || !token->value.isString())
        return "The change is not trivial: full reparse needed";
    const uint32_t tokenStart = token->position.byteInLine;
    const uint32_t tokenEnd = tokenStart + token->position.byteLength;
    if (token->position.line != line || startByte <= tokenStart || endByte > tokenEnd)
        return "The change spans multiple tokens: full reparse needed";
    std::string value = token->valueText();
    uint32_t valueStart = tokenStart;
    if (token->kind == TokenKind::StringLiteral) {
        // The value of a literal lies between its quotes, and only a literal without escapes has
        // its value byte for byte in the source; a typed quote, backslash or line break, or a
        // change that reaches the closing quote or lies behind it, would change where the literal
        // ends or what it means.
        if (!isPlainLiteral(*token, typed) || endByte >= tokenEnd) return "The change is not trivial: full reparse needed";
        ++valueStart;
    }
    value.replace(startByte - valueStart, endByte - startByte, typed);
    if (token->kind == TokenKind::Identifier && !isIdentifier(value))
        return "The change is small but not trivial: full reparse needed";
    Edit edit;
    edit.action = Action::Respell;
    edit.line = line;
    edit.startByte = startByte;
    edit.endByte = endByte;
    edit.startColumn = startColumn;
    edit.endColumn = endColumn;
    edit.lineOffset = lineOffset;
    edit.byteDelta = int64_t(typed.size()) - int64_t(endByte - startByte);
    edit.utf16Delta = int64_t(utf16Units(typed)) - int64_t(endColumn - startColumn);
    edit.text = token->sourceText;
    edit.text.replace(startByte - tokenStart, endByte - startByte, typed);
    edit.value = std::move(value);
    edit.token = token;
    append(std::move(edit));
    return nullptr;
}

void InPlaceEdits::apply(const TokenPtr& file, PositionIndex* significant, PositionIndex& all) const {
    // Every token moves from its place in the old text, before any changes its text.
    forEachTokenOf(m_path, file, all.size() * 2, [this](Token& token) { move(token.position); });

    std::vector<TokenPtr> removed;
    std::vector<TokenPtr> added;
    for (size_t at = 0; at < m_edits.size(); ++at) {
        const Edit& edit = m_edits[at];
        Token& token = *edit.token;
        switch (edit.action) {
        case Action::Resize:
        case Action::Respell:
            setText(token, edit.text, edit.action == Action::Respell ? edit.value : edit.text,
                    edit.byteDelta, edit.utf16Delta);
            break;
        case Action::Remove: {
            const TokenPtr before = token.prevToken.lock();
            const TokenPtr after = token.next().lock();
            if (before) before->setNext(after);
            token.prevToken.reset();
            token.nextToken.reset();
            if (const TokenPtr holder = token.parent.lock(); holder && holder != file) {
                const auto found = std::find(holder->noise.begin(), holder->noise.end(), edit.token);
                if (found != holder->noise.end()) holder->noise.erase(found);
            }
            removed.push_back(edit.token);
            break;
        }
        case Action::Insert: {
            const NewPlace place = newPlace(at);
            const char* const text = edit.text.data();
            auto blank = std::make_shared<Token>(TokenKind::Whitespace, place.column, text, text + edit.text.size(),
                                                 edit.line, place.byteInLine, place.byteOffset, 0, m_path);
            const TokenPtr after = token.next().lock();
            // Blanks beside code that the conditions leave out are left out with it.
            if (token.highlightKind == HighlightKind::Disabled || (after && after->highlightKind == HighlightKind::Disabled))
                blank->highlightKind = HighlightKind::Disabled;
            blank->parent = file;
            token.setNext(blank);
            blank->setNext(after);
            added.push_back(std::move(blank));
            break;
        }
        }
    }
    if (!removed.empty() || !added.empty()) {
        // The tokenizer files every run of blanks in the noise of the file token.
        refileNoise(*file, removed, added);
        for (const TokenPtr& token : removed) token->parent.reset();
    }

    // Runs of blanks are no significant tokens.
    if (significant) significant->refile({}, {});
    all.refile(removed, added);
}

}  // namespace compiler
