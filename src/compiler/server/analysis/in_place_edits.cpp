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
#include "core/utf8.h"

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

std::string_view lineBreakOf(std::string_view line) { return line.substr(server::withoutBreak(line).size()); }

// Whether a line holds blanks alone (or nothing) before its line break.
bool holdsBlanksAlone(std::string_view line) {
    return server::withoutBreak(line).find_first_not_of(kBlanks) == std::string_view::npos;
}

constexpr const char* kNoTokens = "The document has no tokens to edit: full reparse needed";
constexpr const char* kLinesOtherwise = "The change spans multiple lines: full reparse needed";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

void setText(Token& token, const std::string& source, const std::string& value, int64_t byteDelta,
             int64_t utf16Delta) {
    token.sourceText = source;
    token.value = core::Var(core::String(value));
    token.position.byteLength = uint32_t(int64_t(token.position.byteLength) + byteDelta);
    token.position.utf16Length = uint32_t(int64_t(token.position.utf16Length) + utf16Delta);
}

// A new token and the byte of the old text it goes before in the file token's noise.
struct NewNoise {
    TokenPtr token;
    uint64_t before;
};

// The file token's noise without the tokens that went and with the new ones (runs of blanks and
// the line breaks of lines of blanks alone) among the tokenizer's noise in the order of the text,
// as a parse of the new text files them; the passes after the tokenizer append their noise
// behind all of these. Every token of the noise still stands at its place in the old text, and so
// do the new ones at theirs (`before`). `tokenizers` counts the tokenizer's entries.
void refileNoise(Token& file, size_t& tokenizers, const std::vector<TokenPtr>& removed,
                 const std::vector<NewNoise>& added) {
    TokenList& noise = file.noise;
    tokenizers = std::min(tokenizers, noise.size());
    const auto offsetOf = [](const TokenPtr& token) { return uint64_t{token->position.byteOffset()}; };
    if (removed.size() + added.size() <= 64) {
        // A few: each found by halves among the tokenizer's entries, which stand in the order of
        // the text.
        for (const TokenPtr& token : removed) {
            if (token->parent.lock().get() != &file) continue;
            const auto end = noise.begin() + ptrdiff_t(tokenizers);
            auto found = std::lower_bound(noise.begin(), end, offsetOf(token),
                                          [&](const TokenPtr& item, uint64_t offset) { return offsetOf(item) < offset; });
            while (found != end && *found != token && offsetOf(*found) == offsetOf(token)) ++found;
            if (found == end || *found != token) {
                found = std::find(noise.begin(), noise.end(), token);
                if (found == noise.end()) continue;
            }
            if (found < end) --tokenizers;
            noise.erase(found);
        }
        // From the last, so that new tokens before one place keep their order.
        for (auto made = added.rbegin(); made != added.rend(); ++made) {
            const auto at = std::lower_bound(noise.begin(), noise.begin() + ptrdiff_t(tokenizers), made->before,
                                             [&](const TokenPtr& item, uint64_t offset) { return offsetOf(item) < offset; });
            noise.insert(at, made->token);
            ++tokenizers;
        }
        return;
    }
    std::vector<const Token*> gone;
    for (const TokenPtr& token : removed) gone.push_back(token.get());
    std::sort(gone.begin(), gone.end());
    TokenList kept;
    kept.reserve(noise.size() + added.size());
    size_t keptTokenizers = 0;
    auto next = added.begin();
    const auto addUpTo = [&](uint64_t offset) {
        for (; next != added.end() && next->before <= offset; ++next, ++keptTokenizers) kept.push_back(next->token);
    };
    for (size_t at = 0; at < noise.size(); ++at) {
        if (at == tokenizers) addUpTo(UINT64_MAX);
        const TokenPtr& item = noise[at];
        if (at < tokenizers) addUpTo(offsetOf(item));
        if (std::binary_search(gone.begin(), gone.end(), item.get())) continue;
        kept.push_back(item);
        if (at < tokenizers) ++keptTokenizers;
    }
    addUpTo(UINT64_MAX);
    noise.swap(kept);
    tokenizers = keptTokenizers;
}

// The line table of the text the index's tokens were read from, or null (tokens made by hand).
LineTable* lineTableOf(const PositionIndex* tokens) {
    if (!tokens) return nullptr;
    for (size_t line = 1; line < tokens->lineCount(); ++line)
        for (const PositionIndex::Entry& entry : tokens->onLine(line))
            if (SourceLine* record = entry.token->position.lineRef.record()) return record->table();
    return nullptr;
}

}  // namespace

InPlaceEdits::InPlaceEdits(std::string path, const PositionIndex* tokens)
    : m_path(std::move(path)), m_tokens(tokens), m_lines(lineTableOf(tokens)) {
    // Tokens placed by hand, without the lines of a text, take no edit; an empty text has none
    // that refers to its line.
    if (m_tokens && !m_lines)
        for (size_t line = 1; m_tokens && line < m_tokens->lineCount(); ++line)
            if (!m_tokens->onLine(line).empty()) m_tokens = nullptr;
}

std::pair<size_t, size_t> InPlaceEdits::editsOn(uint64_t line) const {
    const auto first = std::lower_bound(m_edits.begin(), m_edits.end(), line,
                                        [](const Edit& edit, uint64_t wanted) { return edit.line < wanted; });
    const auto last = std::upper_bound(first, m_edits.end(), line,
                                       [](uint64_t wanted, const Edit& edit) { return wanted < edit.line; });
    return {size_t(first - m_edits.begin()), size_t(last - m_edits.begin())};
}

void InPlaceEdits::append(Edit edit) {
    const bool lines = edit.action == Action::RemoveLine || edit.action == Action::InsertLines;
    m_bytesBefore.push_back(m_bytesBefore.back() + edit.byteDelta);
    m_lineBytesBefore.push_back(m_lineBytesBefore.back() + (lines ? 0 : edit.byteDelta));
    m_unitsBefore.push_back(m_unitsBefore.back() + edit.utf16Delta);
    m_linesBefore.push_back(m_linesBefore.back() + edit.lineDelta);
    if (edit.action == Action::Respell) ++m_respelt;
    m_edits.push_back(std::move(edit));
}

void InPlaceEdits::moveInLine(TokenPosition& position, uint32_t line) const {
    // The file token and what is placed at it stand before every line (the start file's at its
    // first line, column 0, as `___main` is declared there).
    if (line == 0 || position.column == 0) return;
    const auto [first, last] = editsOn(line);
    // The edits of the line that end at or before the token's start move it (lines that come
    // before the line end at its start, and move no place within it); a run of blanks that starts
    // where the token starts is the token itself, which stays.
    const auto behind = std::upper_bound(m_edits.begin() + ptrdiff_t(first), m_edits.begin() + ptrdiff_t(last),
                                         position.byteInLine,
                                         [](uint32_t byte, const Edit& edit) { return byte < edit.endByte; });
    const size_t moved = size_t(behind - m_edits.begin());
    position.byteInLine = uint32_t(int64_t(position.byteInLine) + m_lineBytesBefore[moved] - m_lineBytesBefore[first]);
    position.column = uint32_t(int64_t(position.column) + m_unitsBefore[moved] - m_unitsBefore[first]);
}

InPlaceEdits::Place InPlaceEdits::place(uint64_t line, uint64_t column) const {
    if (line == 0 || m_edits.empty()) return {line, column};
    const auto [first, last] = editsOn(line);
    const auto behind = std::upper_bound(m_edits.begin() + ptrdiff_t(first), m_edits.begin() + ptrdiff_t(last), column,
                                         [](uint64_t at, const Edit& edit) { return at < edit.endColumn; });
    const size_t moved = size_t(behind - m_edits.begin());
    const uint64_t newLine = uint64_t(int64_t(line) + m_linesBefore[moved]);
    const int64_t shift = m_unitsBefore[moved] - m_unitsBefore[first];
    if (moved < last && behind->action == Action::RemoveLine) return {newLine, std::min<uint64_t>(column, 1)};
    if (moved < last && behind->startColumn < column) {
        // Inside the replaced part: as far into what replaced it as there is room.
        const int64_t length = int64_t(behind->endColumn - behind->startColumn) + behind->utf16Delta;
        return {newLine, uint64_t(int64_t(behind->startColumn) + shift +
                                  std::min<int64_t>(int64_t(column - behind->startColumn), length))};
    }
    return {newLine, uint64_t(int64_t(column) + shift)};
}

InPlaceEdits::NewPlace InPlaceEdits::newPlace(size_t index) const {
    const Edit& edit = m_edits[index];
    const size_t first = editsOn(edit.line).first;
    return {uint32_t(int64_t(edit.line) + m_linesBefore[index]),
            uint32_t(int64_t(edit.startByte) + m_lineBytesBefore[index] - m_lineBytesBefore[first]),
            uint64_t(int64_t(edit.lineOffset + edit.startByte) + m_bytesBefore[index]),
            uint32_t(int64_t(edit.startColumn) + m_unitsBefore[index] - m_unitsBefore[first])};
}

const char* InPlaceEdits::addLine(uint32_t line, uint64_t lineOffset, std::string_view before,
                                  std::string_view after) {
    if (before == after) return nullptr;
    if (!m_tokens) return kNoTokens;
    // The tokenizer counts the columns of the first line behind a byte order mark.
    if (line == 1 && before.starts_with(kByteOrderMark)) return "The text starts with a byte order mark: full reparse needed";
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
        TokenPtr left, right;
        if (at && at->column == piece.startColumn) {
            right = at->token;
            left = right->prevToken.lock();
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
        } else if (left->position.line() != line || !left->position.linePieces.empty() ||
                   left->position.column + left->position.utf16Length != piece.startColumn) {
            return Blanks::Refused;
        }
        piece.action = Action::Insert;
        piece.token = left;
        piece.next = right;
    }
    if (!readsAlike(line, before, after, pieces)) return Blanks::Refused;
    for (Edit& piece : pieces) {
        if (piece.action == Action::Insert) piece.token = survivor(piece.token);
        append(std::move(piece));
    }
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
        return token.position.line() != line || (!token.position.linePieces.empty() && !token.endsItsLine());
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
    while (prefix > 0 && ((prefix < before.size() && core::isContinuationByte(before[prefix])) ||
                          (prefix < after.size() && core::isContinuationByte(after[prefix]))))
        --prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    while (suffix > 0 && core::isContinuationByte(before[before.size() - suffix])) --suffix;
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
    if (token->position.line() != line || startByte <= tokenStart || endByte > tokenEnd)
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

const char* InPlaceEdits::addLines(uint32_t firstLine, const std::vector<std::string_view>& before,
                                   const std::vector<uint64_t>& starts, const std::vector<std::string_view>& after,
                                   bool reachesEnd) {
    // Only a text's last line has no line break, so it never equals another line.
    const size_t oldCount = before.size(), newCount = after.size();
    // The lines a change leaves are as a rule the same bytes in both texts.
    const auto same = [](std::string_view left, std::string_view right) {
        return left.size() == right.size() && (left.data() == right.data() || left == right);
    };
    size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount && same(before[prefix], after[prefix])) ++prefix;
    size_t suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           same(before[oldCount - 1 - suffix], after[newCount - 1 - suffix]))
        ++suffix;
    const size_t oldEnd = oldCount - suffix, newEnd = newCount - suffix;
    // Between the shared lines, the lines that hold more than blanks, and the last lines, which
    // have no line break to come or go with, pair up in their order; between two pairs, the lines
    // of blanks alone pair up as far as both texts have them, and the rest go or come (all of
    // them where a line break would change: a carriage return is no blank).
    std::vector<size_t> oldPaired, newPaired;
    for (size_t line = prefix; line < oldEnd; ++line)
        if ((reachesEnd && line + 1 == oldCount) || !holdsBlanksAlone(before[line])) oldPaired.push_back(line);
    for (size_t line = prefix; line < newEnd; ++line)
        if ((reachesEnd && line + 1 == newCount) || !holdsBlanksAlone(after[line])) newPaired.push_back(line);
    if (oldPaired.size() != newPaired.size()) return kLinesOtherwise;
    oldPaired.push_back(oldEnd);
    newPaired.push_back(newEnd);
    const auto pair = [&](size_t oldLine, size_t newLine) -> const char* {
        if (before[oldLine] == after[newLine]) return nullptr;
        return addLine(uint32_t(firstLine + oldLine), starts[oldLine], before[oldLine], after[newLine]);
    };
    size_t oldAt = prefix, newAt = prefix;
    for (size_t next = 0; next < oldPaired.size(); ++next) {
        const size_t oldStop = oldPaired[next], newStop = newPaired[next];
        size_t both = std::min(oldStop - oldAt, newStop - newAt);
        for (size_t line = 0; line < both; ++line)
            if (lineBreakOf(before[oldAt + line]) != lineBreakOf(after[newAt + line])) both = 0;
        for (size_t line = 0; line < both; ++line)
            if (const char* why = pair(oldAt + line, newAt + line)) return why;
        for (size_t line = oldAt + both; line < oldStop; ++line)
            if (const char* why = removeLine(uint32_t(firstLine + line), starts[line], before[line])) return why;
        if (newStop > newAt + both) {
            // The text's start keeps its byte order mark in front of what comes.
            if (firstLine == 1 && oldStop == 0 && !before.empty() && before[0].starts_with(kByteOrderMark))
                return "The text starts with a byte order mark: full reparse needed";
            std::string lines;
            for (size_t line = newAt + both; line < newStop; ++line) lines += after[line];
            if (const char* why = insertLines(uint32_t(firstLine + oldStop), starts[oldStop], std::move(lines),
                                              newStop - newAt - both))
                return why;
        }
        if (oldStop < oldEnd)
            if (const char* why = pair(oldStop, newStop)) return why;
        oldAt = oldStop + 1;
        newAt = newStop + 1;
    }
    return nullptr;
}

// A line of blanks alone goes when the analysis holds it as its own: its run of blanks (if any)
// and its line break, after the line break of the line above (or at the text's start). Where a
// line continuation ends the line above, the line break would end its statement; a line inside a
// string or a comment has no tokens of its own.
const char* InPlaceEdits::removeLine(uint32_t line, uint64_t lineOffset, std::string_view text) {
    if (!m_tokens) return kNoTokens;
    const std::string_view blanks = server::withoutBreak(text);
    const PositionIndex::Entry* first = m_tokens->at(line, 1);
    if (!first || first->column != 1) return kLinesOtherwise;
    const TokenPtr& start = first->token;
    const TokenPtr lineBreak = blanks.empty() ? start : start->next().lock();
    if (!blanks.empty() && (!isBlankRun(*start) || start->sourceText != blanks)) return kLinesOtherwise;
    if (!lineBreak || lineBreak->kind != TokenKind::NewLine || lineBreak->position.line() != line ||
        lineBreak->sourceText != text.substr(blanks.size()))
        return kLinesOtherwise;
    const TokenPtr above = start->prevToken.lock();
    if (!above || (above->kind != TokenKind::File && above->kind != TokenKind::NewLine)) return kLinesOtherwise;
    Edit edit;
    edit.action = Action::RemoveLine;
    edit.line = line;
    edit.endByte = uint32_t(text.size());
    edit.startColumn = 1;
    edit.endColumn = UINT32_MAX;  // every place of the line
    edit.lineOffset = lineOffset;
    edit.byteDelta = -int64_t(text.size());
    edit.lineDelta = -1;
    edit.token = start;
    append(std::move(edit));
    return nullptr;
}

// Lines of blanks alone come between two lines, or at the text's start or end, as lines of their
// own: after the line break of the line above (or at the text's start), not inside a string or a
// comment and not after a line continuation, whose statement they would end.
const char* InPlaceEdits::insertLines(uint32_t line, uint64_t lineOffset, std::string text, size_t count) {
    if (!m_tokens) return kNoTokens;
    const PositionIndex::Entry* above = m_tokens->atOrAbove(line, 0);
    if (!above) return kLinesOtherwise;
    const TokenPtr& left = above->token;
    if (left->kind == TokenKind::File ? line != 1 : left->kind != TokenKind::NewLine || left->position.line() + 1 != line)
        return kLinesOtherwise;
    TokenPtr right = left->next().lock();
    if (right && (right->position.line() != line || right->position.column != 1)) return kLinesOtherwise;
    Edit edit;
    edit.action = Action::InsertLines;
    edit.line = line;
    edit.startColumn = edit.endColumn = 1;
    edit.lineOffset = lineOffset;
    edit.byteDelta = int64_t(text.size());
    edit.lineDelta = int32_t(count);
    edit.text = std::move(text);
    edit.token = survivor(left);
    edit.next = std::move(right);
    append(std::move(edit));
    return nullptr;
}

InPlaceEdits::TokenPtr InPlaceEdits::survivor(TokenPtr token) const {
    while (token && token->kind == TokenKind::NewLine) {
        const auto [first, last] = editsOn(token->position.line());
        if (first == last || m_edits[first].action != Action::RemoveLine) break;
        token = m_edits[first].token->prevToken.lock();
    }
    return token;
}

void InPlaceEdits::apply(const TokenPtr& file, PositionIndex* significant, PositionIndex& all,
                         PlacedTokens standIns) const {
    if (m_edits.empty()) return;
    // The first edit since the fill files the tokens beside the lines that the edits move.
    all.prepareForEdits(file, standIns);
    // The lines of an empty text, which no token referred to: the new ones hold them.
    struct Held {
        LineTable* table;
        ~Held() { table->release(); }
    } lines{m_lines ? m_lines : LineTable::make("")};
    lines.table->retain();
    LineTable* const table = lines.table;
    // The tokens that go, and the new ones: each new one first stands at the place of the old
    // text it goes before, where it is filed in the noise, and takes its own place once the
    // lines have theirs.
    struct Made {
        TokenPtr token;
        size_t edit;
        uint32_t lineOfEdit;  // InsertLines: which of its lines, from 0
        uint32_t byteInLine;
        uint32_t column;
    };
    std::vector<TokenPtr> removed;
    std::vector<Made> made;
    std::vector<NewNoise> noise;
    const auto make = [&](size_t edit, uint32_t kind, std::string_view text, uint64_t before, uint32_t lineOfEdit,
                          uint32_t byteInLine, uint32_t column) {
        auto token = std::make_shared<Token>(kind, column, text.data(), text.data() + text.size(), 0, 0, before, 0, m_path);
        token->parent = file;
        made.push_back({token, edit, lineOfEdit, byteInLine, column});
        noise.push_back({std::move(token), before});
    };
    for (size_t at = 0; at < m_edits.size(); ++at) {
        const Edit& edit = m_edits[at];
        switch (edit.action) {
        case Action::Resize:
        case Action::Respell:
            break;
        case Action::Remove:
            removed.push_back(edit.token);
            break;
        case Action::RemoveLine:
            for (TokenPtr token = edit.token; token; token = token->kind == TokenKind::NewLine ? TokenPtr() : token->next().lock())
                removed.push_back(token);
            break;
        case Action::Insert: {
            const NewPlace place = newPlace(at);
            make(at, TokenKind::Whitespace, edit.text, edit.lineOffset + edit.startByte, 0, place.byteInLine, place.column);
            break;
        }
        case Action::InsertLines: {
            uint32_t lineOfEdit = 0;
            for (const std::string_view line : server::linesOf(edit.text)) {
                if (line.empty()) continue;  // behind the last line break
                const std::string_view blanks = server::withoutBreak(line);
                if (!blanks.empty()) make(at, TokenKind::Whitespace, blanks, edit.lineOffset, lineOfEdit, 0, 1);
                make(at, TokenKind::NewLine, line.substr(blanks.size()), edit.lineOffset, lineOfEdit,
                     uint32_t(blanks.size()), 1 + utf16Units(blanks));
                ++lineOfEdit;
            }
            break;
        }
        }
    }

    // The file token's noise, while every token still stands at its place in the old text.
    size_t tokenizers = all.tokenizerNoise();
    if (!removed.empty() || !noise.empty()) refileNoise(*file, tokenizers, removed, noise);
    all.setTokenizerNoise(tokenizers);
    if (significant) significant->setTokenizerNoise(tokenizers);

    // The flat chain, edit by edit.
    const auto unlink = [&](const TokenPtr& token) {
        const TokenPtr before = token->prevToken.lock();
        const TokenPtr after = token->next().lock();
        if (before) before->setNext(after);
        token->prevToken.reset();
        token->nextToken.reset();
        if (const TokenPtr holder = token->parent.lock(); holder && holder != file) {
            const auto found = std::find(holder->noise.begin(), holder->noise.end(), token);
            if (found != holder->noise.end()) holder->noise.erase(found);
        }
    };
    // A new token goes before the edit's next token, or at the end of the text.
    const auto link = [&](const Edit& edit, const TokenPtr& token) {
        TokenPtr before = edit.next ? edit.next->prevToken.lock() : edit.token;
        while (!edit.next && !before->next().expired()) before = before->next().lock();
        const TokenPtr after = before->next().lock();
        // Blanks beside code that the conditions leave out are left out with it.
        if (before->highlightKind == HighlightKind::Disabled || (after && after->highlightKind == HighlightKind::Disabled))
            token->highlightKind = HighlightKind::Disabled;
        before->setNext(token);
        token->setNext(after);
    };
    {
        auto nextMade = made.begin();
        for (size_t at = 0; at < m_edits.size(); ++at) {
            const Edit& edit = m_edits[at];
            if (edit.action == Action::Remove) unlink(edit.token);
            if (edit.action == Action::RemoveLine) {
                for (TokenPtr token = edit.token; token;) {
                    const TokenPtr next = token->next().lock();
                    const bool lineBreak = token->kind == TokenKind::NewLine;
                    unlink(token);
                    token = lineBreak ? TokenPtr() : next;
                }
            }
            for (; nextMade != made.end() && nextMade->edit == at; ++nextMade) link(edit, nextMade->token);
        }
    }
    for (const TokenPtr& token : removed) token->parent.reset();

    // Within the changed lines, the tokens behind an edit move along it: those of the flat chain
    // and the others placed on the line. Then the edited tokens take their text.
    std::vector<uint32_t> changedLines;
    for (const Edit& edit : m_edits)
        if (edit.action != Action::InsertLines && edit.action != Action::RemoveLine &&
            (changedLines.empty() || changedLines.back() != edit.line))
            changedLines.push_back(edit.line);
    std::vector<const Token*> wentTokens(removed.size());
    std::transform(removed.begin(), removed.end(), wentTokens.begin(), [](const TokenPtr& token) { return token.get(); });
    std::sort(wentTokens.begin(), wentTokens.end());
    const auto wentAway = [&](const TokenPtr& token) {
        return std::binary_search(wentTokens.begin(), wentTokens.end(), token.get());
    };
    // The new tokens of the edits [first, last): `made` lists them in the order of the edits.
    const auto madeBy = [&](size_t first, size_t last) {
        const auto by = [](const Made& each, size_t edit) { return each.edit < edit; };
        const auto begin = std::lower_bound(made.begin(), made.end(), first, by);
        return std::make_pair(begin, std::lower_bound(begin, made.end(), last, by));
    };
    for (const uint32_t line : changedLines) {
        for (const PositionIndex::Entry& entry : all.onLine(line))
            if (!wentAway(entry.token)) moveInLine(entry.token->position, line);
        for (const PositionIndex::Entry& entry : all.keptOnLine(line)) moveInLine(entry.token->position, line);
    }
    for (const Edit& edit : m_edits)
        if (edit.action == Action::Resize || edit.action == Action::Respell)
            setText(*edit.token, edit.text, edit.action == Action::Respell ? edit.value : edit.text, edit.byteDelta,
                    edit.utf16Delta);

    // The lines behind the first edit take their numbers and starts in the new text: between two
    // lines with edits every line moves alike, by one shift of the table (a change of the groups
    // of lines it covers). Lines that come get records of their own, and those that go leave the
    // order.
    std::vector<std::vector<SourceLine*>> newRecords(m_edits.size());
    std::vector<std::pair<uint32_t, uint32_t>> gone;  // a line that went, and the new number of what follows
    // Where lines come (before an old line, its index; the edit; each new line's number and
    // start) and go, in the order of the text.
    struct Coming {
        size_t index;
        size_t edit;
        std::vector<std::pair<uint32_t, uint32_t>> lines;
    };
    std::vector<Coming> comeAt;
    std::vector<size_t> goneAt;
    // Lines [first, last), from 1, behind the edits before `edit` (added modulo 2^32, as the
    // starts are).
    const auto moveLines = [&](size_t first, size_t last, size_t edit) {
        table->shift(first - 1, last - 1, uint32_t(m_linesBefore[edit]), uint32_t(m_bytesBefore[edit]));
    };
    const size_t lineCount = table->size();
    size_t nextEdit = 0;
    for (size_t line = m_edits.front().line; line <= lineCount;) {
        if (nextEdit == m_edits.size() || m_edits[nextEdit].line != line) {
            const size_t upTo = std::min<size_t>(nextEdit < m_edits.size() ? m_edits[nextEdit].line : SIZE_MAX, lineCount + 1);
            moveLines(line, upTo, nextEdit);
            line = upTo;
            continue;
        }
        // A line with edits: those before its first one move it.
        const int64_t oldStart = table->at(line - 1)->start();
        size_t first = nextEdit;
        if (m_edits[first].action == Action::InsertLines) {
            int64_t start = oldStart + m_bytesBefore[first];
            int64_t number = int64_t(line) + m_linesBefore[first];
            Coming coming{line - 1, first, {}};
            for (const std::string_view text : server::linesOf(m_edits[first].text)) {
                if (text.empty()) continue;
                coming.lines.emplace_back(uint32_t(number++), uint32_t(start));
                start += int64_t(text.size());
            }
            comeAt.push_back(std::move(coming));
            ++first;
        }
        while (nextEdit < m_edits.size() && m_edits[nextEdit].line == line) ++nextEdit;
        if (first < nextEdit && m_edits[first].action == Action::RemoveLine) {
            gone.emplace_back(uint32_t(line), uint32_t(int64_t(line) + m_linesBefore[first]));
            goneAt.push_back(line - 1);
        } else {
            moveLines(line, line + 1, first);
        }
        ++line;
    }
    // The new tokens within lines that stay take their lines' records while the order is still the
    // old one.
    const auto place = [](const Made& each, SourceLine* record) {
        each.token->position.lineRef.set(record);
        each.token->position.byteInLine = each.byteInLine;
        each.token->position.column = each.column;
    };
    for (const Made& each : made)
        if (m_edits[each.edit].action != Action::InsertLines) place(each, table->at(m_edits[each.edit].line - 1));
    if (!comeAt.empty() || !goneAt.empty()) {
        // The order changes where lines came and went: a few in place, from the last to the
        // first, or many by one pass.
        if (comeAt.size() + goneAt.size() <= 16) {
            auto come = comeAt.rbegin();
            auto went = goneAt.rbegin();
            while (come != comeAt.rend() || went != goneAt.rend()) {
                if (went != goneAt.rend() && (come == comeAt.rend() || *went >= come->index)) {
                    table->erase(*went++);
                } else {
                    newRecords[come->edit] = table->insert(come->index, come->lines);
                    ++come;
                }
            }
        } else {
            const std::vector<SourceLine*> order = table->order();
            std::vector<SourceLine*> newOrder;
            newOrder.reserve(order.size() + size_t(std::max<int64_t>(0, m_linesBefore.back())));
            auto come = comeAt.begin();
            auto went = goneAt.begin();
            for (size_t index = 0; index <= order.size(); ++index) {
                for (; come != comeAt.end() && come->index == index; ++come) {
                    for (const auto& [number, start] : come->lines) {
                        newRecords[come->edit].push_back(table->newLine(number, start));
                        newOrder.push_back(newRecords[come->edit].back());
                    }
                }
                if (index == order.size()) break;
                if (went != goneAt.end() && *went == index) {
                    ++went;
                    continue;
                }
                newOrder.push_back(order[index]);
            }
            table->setOrder(newOrder);
        }
    }
    // The new lines' tokens at their places.
    for (const Made& each : made)
        if (m_edits[each.edit].action == Action::InsertLines) place(each, newRecords[each.edit][each.lineOfEdit]);
    for (const auto& [line, number] : gone)
        if (number >= 1 && number <= table->size())
            for (const PositionIndex::Entry& entry : all.keptOnLine(line))
                entry.token->position.lineRef.set(table->line(number));

    // Both position tables: the changed lines filed again, then the lines that came and went.
    std::vector<PositionIndex::LineChange> allLines, significantLines;
    for (const uint32_t line : changedLines) {
        std::vector<TokenPtr> lineRemoved, lineAdded;
        const auto [first, last] = editsOn(line);
        for (size_t at = first; at < last; ++at)
            if (m_edits[at].action == Action::Remove) lineRemoved.push_back(m_edits[at].token);
        const auto [madeFirst, madeLast] = madeBy(first, last);
        for (auto each = madeFirst; each != madeLast; ++each)
            if (m_edits[each->edit].action == Action::Insert) lineAdded.push_back(each->token);
        all.refileLine(line, lineRemoved, lineAdded);
        if (significant) significant->refileLine(line, {}, {});
    }
    for (size_t at = 0; at < m_edits.size(); ++at) {
        const Edit& edit = m_edits[at];
        if (edit.action != Action::InsertLines && edit.action != Action::RemoveLine) continue;
        if (allLines.empty() || allLines.back().line != edit.line) {
            allLines.push_back({edit.line, false, {}});
            significantLines.push_back({edit.line, false, {}});
        }
        if (edit.action == Action::RemoveLine) {
            allLines.back().removed = significantLines.back().removed = true;
            continue;
        }
        allLines.back().inserted.resize(newRecords[at].size());
        significantLines.back().inserted.resize(newRecords[at].size());
        const auto [madeFirst, madeLast] = madeBy(at, at + 1);
        for (auto each = madeFirst; each != madeLast; ++each) {
            allLines.back().inserted[each->lineOfEdit].push_back(each->token);
            if (each->token->kind == TokenKind::NewLine)
                significantLines.back().inserted[each->lineOfEdit].push_back(each->token);
        }
    }
    all.reshape(allLines);
    if (significant) significant->reshape(significantLines);
}

}  // namespace compiler
