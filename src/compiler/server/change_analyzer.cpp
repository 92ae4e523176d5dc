// The change analysis of the document notifications (see change_analyzer.h). Main thread.
#include "compiler/server/change_analyzer.h"
#include "core/log_source.h"

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/report_store.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/token.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

void logInfo(const char* function, const char* text) {
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, function, text);
}

// The offset of the first byte of the line that holds `offset`.
size_t lineStartOf(const std::string& text, size_t offset) {
    if (offset == 0) return 0;
    const size_t newline = text.rfind('\n', offset - 1);
    return newline == std::string::npos ? 0 : newline + 1;
}

uint64_t utf16Units(const char* begin, const char* end) {
    uint64_t units = 0;
    for (const char* at = begin; at != end; ++at) units += server::utf16UnitsOfByte(static_cast<unsigned char>(*at));
    return units;
}

bool isIdentifier(const std::string& text) {
    if (text.empty()) return false;
    const auto letter = [](char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(text[0])) return false;
    return std::all_of(text.begin() + 1, text.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Only typed blanks keep a run of whitespace what it was: a letter would start a new token, and a
// line break changes the lines of everything after it.
bool isBlanks(const std::string& text) {
    return !text.empty() && text.find_first_not_of(" \t") == std::string::npos;
}

// A literal whose value is its source between the quotes, edited by a text that keeps it so.
bool isPlainLiteral(const Token& literal, const std::string& typed) {
    const std::string& source = literal.sourceText;
    if (source.size() < 2 || source.front() != source.back()) return false;
    if (source.find_first_of("\\\r\n") != std::string::npos) return false;
    if (literal.valueText().size() + 2 != source.size()) return false;
    return typed.find_first_of(std::string("\\\r\n") + source.front()) == std::string::npos;
}

// The part [from, to) of a text, clamped to its ends.
std::string slice(const std::string& text, int64_t from, int64_t to) {
    const size_t begin = size_t(std::clamp<int64_t>(from, 0, int64_t(text.size())));
    const size_t end = size_t(std::clamp<int64_t>(to, int64_t(begin), int64_t(text.size())));
    return text.substr(begin, end - begin);
}

}  // namespace

ChangeAnalizer::ChangeAnalizer(DocumentStore& store, Analysis& current, ReportStore& reportStore,
                               const std::string& documentPath)
    : documents(store), analysis(current), reports(reportStore), path(documentPath) {
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::ChangeAnalizer::ChangeAnalizer",
                           [&] { return core::String("Analizing changes in file \"%1\"").arg(path); });
}

bool ChangeAnalizer::finish(bool analysisCurrent, bool parsedFile) {
    // A document that no parse reached (a file outside the project, opened again unchanged after
    // a reparse without it) has no tree to resolve: while the analysis is current, nothing else
    // would bring it in.
    if (!reparseNeeded && analysisCurrent && !parsedFile) {
        logInfo("compiler::Server::ChangeAnalizer::finish", "Not parsed yet: full reparse needed");
        reparseNeeded = true;
    }
    if (reparseNeeded) return false;
    logInfo("compiler::Server::ChangeAnalizer::~ChangeAnalizer", "Project reparsing is not required");
    return true;
}

void ChangeAnalizer::full(const std::string& text) {
    std::string old;
    if (!documents.storedText(path, old)) {
        logInfo("compiler::Server::ChangeAnalizer::full", "Not in cache yet: full reparse needed");
        documents.storeText(path, text);
        reparseNeeded = true;
        return;
    }
    const Change change = findChange(old, text);
    if (change.empty()) return;
    // The byte columns become UTF-16 columns of the old lines.
    const char* const base = old.data();
    const size_t startLineBegin = server::offsetOfPosition(old, change.startLine - 1, 0);
    const size_t endLineBegin = server::offsetOfPosition(old, change.endLine - 1, 0);
    const uint64_t startColumn = utf16Units(base + startLineBegin, base + startLineBegin + change.startColumn - 1) + 1;
    const uint64_t endColumn = utf16Units(base + endLineBegin, base + endLineBegin + change.endColumn - 1) + 1;
    processIncremental(base + startLineBegin, base + old.size(), change.startLine, startColumn, change.endLine,
                       endColumn, change.text);
    documents.markUnsaved(path);
    documents.storeText(path, text);
}

ChangeAnalizer::Change ChangeAnalizer::findChange(const std::string& oldText,
                                                                  const std::string& newText) {
    const size_t shorter = std::min(oldText.size(), newText.size());
    size_t prefix = 0;
    while (prefix < shorter && oldText[prefix] == newText[prefix]) ++prefix;
    if (prefix == oldText.size() && prefix == newText.size()) {
        logInfo("compiler::Server::ChangeAnalizer::findChange", "No change");
        return {};
    }
    const size_t limit = std::min(oldText.size() - prefix, newText.size() - prefix);
    size_t suffix = 0;
    while (suffix < limit && oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix]) ++suffix;
    const size_t oldEnd = oldText.size() - suffix;
    Change change;
    change.startLine = 1 + uint64_t(std::count(oldText.begin(), oldText.begin() + ptrdiff_t(prefix), '\n'));
    change.endLine = 1 + uint64_t(std::count(oldText.begin(), oldText.begin() + ptrdiff_t(oldEnd), '\n'));
    change.startColumn = prefix - lineStartOf(oldText, prefix) + 1;
    change.endColumn = oldEnd - lineStartOf(oldText, oldEnd) + 1;
    change.text = newText.substr(prefix, newText.size() - suffix - prefix);
    return change;
}

void ChangeAnalizer::incremental(uint64_t startLine, uint64_t startCharacter, uint64_t endLine,
                                         uint64_t endCharacter, const std::string& text) {
    std::string stored;
    if (!documents.storedText(path, stored)) {
        KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Server::ChangeAnalizer::incremental",
                          "Incremental change received for a file that was not in cache");
        return;
    }
    const size_t lineBegin = server::offsetOfPosition(stored, startLine, 0);
    processIncremental(stored.data() + lineBegin, stored.data() + stored.size(), startLine + 1, startCharacter + 1,
                       endLine + 1, endCharacter + 1, text);
    documents.markUnsaved(path);
    const size_t start = server::offsetOfPosition(stored, startLine, startCharacter);
    // A range whose end lies before its start replaces nothing.
    const size_t end = std::max(start, server::offsetOfPosition(stored, endLine, endCharacter));
    stored.replace(start, end - start, text);
    documents.storeText(path, stored);
}

void ChangeAnalizer::processIncremental(const char* lineStart, const char* textEnd, uint64_t startLine,
                                                uint64_t startColumn, uint64_t endLine, uint64_t endColumn,
                                                const std::string& text) {
    constexpr const char* kFunction = "compiler::Server::ChangeAnalizer::processIncremental";
    if (startLine != endLine) {
        logInfo(kFunction, "The change spans multiple lines: full reparse needed");
        reparseNeeded = true;
        return;
    }
    // Columns count within the line: a column beyond its end stops at the line break.
    const char* lineEnd = std::find(lineStart, textEnd, '\n');
    const int64_t startOffset = int64_t(server::byteCountOfUtf16Units(lineStart, lineEnd, startColumn - 1));
    const int64_t endOffset = int64_t(server::byteCountOfUtf16Units(lineStart, lineEnd, endColumn - 1));
    const int64_t byteDelta = int64_t(text.size()) - (endOffset - startOffset);
    const int64_t utf16Delta =
        int64_t(utf16Units(text.data(), text.data() + text.size())) - (int64_t(endColumn) - int64_t(startColumn));

    const TokenPtr first = analysis.findTokenAt(path, startLine, startColumn - 1, true);
    const TokenPtr last = analysis.findTokenAt(path, startLine, endColumn - 1, true);
    if (!first || !last || first != last) {
        logInfo(kFunction, "The change spans multiple tokens: full reparse needed");
        reparseNeeded = true;
        return;
    }
    const TokenPtr& token = first;
    if (token->kind != TokenKind::StringLiteral && token->kind != TokenKind::Identifier &&
        token->kind != TokenKind::Whitespace) {
        reparseNeeded = true;
        return;
    }
    if (!token->value.isString()) {
        logInfo(kFunction, "The change is not trivial: full reparse needed");
        reparseNeeded = true;
        return;
    }
    const std::string value = token->valueText();
    int64_t valueStart = int64_t(token->position.byteInLine);
    if (token->kind == TokenKind::StringLiteral) {
        // The value of a literal starts behind its opening quote, and only a literal without
        // escapes has its value byte for byte in the source; a typed quote, backslash or line
        // break would change where the literal ends or what it means.
        if (!isPlainLiteral(*token, text)) {
            logInfo(kFunction, "The change is not trivial: full reparse needed");
            reparseNeeded = true;
            return;
        }
        ++valueStart;
    }
    const std::string newValue = slice(value, 0, startOffset - valueStart) + text +
                                 slice(value, endOffset - valueStart, int64_t(value.size()));
    bool stillCurrent = false;
    if (token->kind == TokenKind::Identifier) {
        if (!isIdentifier(newValue)) {
            logInfo(kFunction, "The change is small but not trivial: full reparse needed");
            reparseNeeded = true;
            return;
        }
        longCooldown = true;
    } else if (token->kind == TokenKind::StringLiteral) {
        longCooldown = true;
    } else {
        // Blanks deleted from a run of blanks leave it one: the character before the change
        // belongs to it and stays. A line continuation (a backslash and the line break it hides)
        // is no run of blanks: a blank typed behind its backslash ends it, and so would a
        // deletion.
        const bool continuation = token->sourceText.starts_with('\\');
        const bool deletesBlanks = text.empty();
        if (continuation || (!isBlanks(text) && !deletesBlanks)) {
            logInfo(kFunction, "The change is small but not trivial: full reparse needed");
            reparseNeeded = true;
            return;
        }
        stillCurrent = true;
    }
    logInfo(kFunction, "Small change: taking shortcut");
    const int64_t tokenStart = int64_t(token->position.byteInLine);
    const std::string newSource = slice(token->sourceText, 0, startOffset - tokenStart) + text +
                                  slice(token->sourceText, endOffset - tokenStart, int64_t(token->sourceText.size()));
    takeShortcut(token, newSource, newValue, endLine, endColumn, byteDelta, utf16Delta);
    // A changed name or literal shows at once and is confirmed by a later reparse; blanks change
    // nothing the analysis sees.
    if (!stillCurrent) reparseNeeded = true;
}

void ChangeAnalizer::takeShortcut(const TokenPtr& token, const std::string& newSource,
                                          const std::string& newValue, uint64_t endLine, uint64_t endColumn,
                                          int64_t byteDelta, int64_t utf16Delta) {
    analysis.editToken(path, token, newSource, newValue, endLine, endColumn, byteDelta, utf16Delta);
    std::set<std::string> moved = reports.shiftColumns(path, endLine, endColumn, utf16Delta);
    movedNotesOf.merge(moved);
}

}  // namespace compiler
