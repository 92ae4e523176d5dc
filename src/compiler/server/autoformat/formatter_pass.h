// The formatter's pass, shared by the files of the engine: the per-line facts, the indentation
// State, the alignment entries and the pass's own object with every rule it applies.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "compiler/token.h"
#include "core/string.h"
#include "compiler/server/autoformat/format_edits.h"
#include "compiler/server/autoformat/formatter.h"
#include "compiler/server/autoformat/settings.h"

namespace compiler::formatting {

// The indentation level and the lines collected while walking one stretch of code: the whole
// document, or one branch of a conditional-compilation block.
struct State {
    uint32_t indentLevel = 0;
    std::vector<TokenPtr> blankLines;
    // Never reset by code lines: it only grows while the state lives.
    uint64_t nonCodeLines = 0;
};
using StatePtr = std::shared_ptr<State>;

// A line continuation is whitespace too: a backslash followed by the line break it hides.
inline bool isContinuation(const Token& token) {
    return token.kind == TokenKind::Whitespace && token.sourceText.starts_with('\\');
}
inline bool isWhitespace(const Token& token) { return token.kind == TokenKind::Whitespace && !isContinuation(token); }

// The facts of one line: from its start token up to its newline token (or the document's end).
struct Line {
    TokenPtr start;
    TokenPtr firstSignificant;
    TokenPtr end;   // the newline token, or empty
    TokenPtr last;  // the token before the newline, or the document's last token
    TokenPtr statement;
    bool blank = true;
    bool nonCode = true;
    bool continued = false;
    bool multiLine = false;
    // A line with lexemes that the packer set aside (no tree: an inactive conditional branch it
    // could not pack, a statement being typed): it keeps its text and only moves to its
    // indentation.
    bool setAside = false;
};

inline TokenPtr nextOf(const TokenPtr& token) { return token ? token->next().lock() : TokenPtr(); }

inline TokenPtr firstChild(const TokenPtr& token) { return childAt(token, 0); }

inline bool isOperator(const TokenPtr& token, uint32_t operatorId) {
    return token && token->kind == TokenKind::Operator && token->id == operatorId;
}

// One line of an alignment group: where its measured part starts, and the token to align.
struct AlignmentEntry {
    TokenPtr start;
    TokenPtr target;
};

// The physical lines of one continued line, each ending with its continuation token.
struct ContinuedGroup {
    std::vector<AlignmentEntry> entries;
    std::string indentation;
};

// The alignment groups by code (also the priority of their edits): line comments, then the
// groups that move code.
inline constexpr uint64_t kLineCommentGroup = 23;
inline constexpr uint64_t kAssignmentGroup = 24;
inline constexpr uint64_t kDeclarationNameGroup = 25;
inline constexpr uint64_t kDeclarationValueGroup = 26;
inline constexpr uint64_t kConstantNameGroup = 27;
inline constexpr uint64_t kConstantValueGroup = 28;
inline constexpr uint64_t kPropertyNameGroup = 29;
inline constexpr uint64_t kPropertyValueGroup = 30;

}  // namespace compiler::formatting

namespace compiler {

// The state of one pass and its rules; the files of the engine each define a part of them.
struct Formatter::Impl {
    using State = formatting::State;
    using StatePtr = formatting::StatePtr;
    using Line = formatting::Line;
    using AlignmentEntry = formatting::AlignmentEntry;
    using ContinuedGroup = formatting::ContinuedGroup;
    using Amount = support::Autoformat::Amount;
    using SettingsLayer = support::Autoformat::SettingsLayer;

    FindDocument findDocument;
    LoadSettings loadSettings;
    std::string path;
    SettingsLayer::Ptr layer;
    StatePtr baseState = std::make_shared<State>();
    std::vector<StatePtr> branchStates;
    bool lastBranchWasElse = false;
    StatePtr state = baseState;
    EditRegistry edits;
    std::string lineEnding = "\n";
    // Alignment groups, indexed by code minus 23, and the continued lines to align at the end.
    std::array<std::vector<AlignmentEntry>, 8> groups;
    // Line-comment groups that ended while a group that moves code on their lines was still open:
    // they are measured once that code has its place.
    std::vector<std::vector<AlignmentEntry>> waitingCommentGroups;
    std::vector<ContinuedGroup> continuedGroups;
    std::string lineIndentation;  // the indentation text of the line being walked
    bool afterSetAsideLine = false;  // the last line that was not blank is of a set-aside branch

    bool disabled() const {
        const auto& behaviour = layer->settings().behaviour;
        return behaviour && *behaviour == support::Autoformat::Behaviour::Disable;
    }

    StatePtr openBranch(bool isElse) {
        auto branch = std::make_shared<State>();
        branch->indentLevel = baseState->indentLevel;
        branchStates.push_back(branch);
        lastBranchWasElse = isElse;
        return branch;
    }

    // Branches that all end at one level, the last of them an "#else", leave the code after the
    // block at that level; otherwise the code continues at the level before the block.
    StatePtr closeBranches() {
        auto after = std::make_shared<State>();
        after->indentLevel = baseState->indentLevel;
        if (lastBranchWasElse && branchStates.size() >= 2) {
            const uint32_t common = branchStates.front()->indentLevel;
            const bool allSame = std::all_of(branchStates.begin(), branchStates.end(),
                                             [&](const StatePtr& branch) { return branch->indentLevel == common; });
            if (allSame) after->indentLevel = common;
        }
        baseState = after;
        branchStates.clear();
        return after;
    }

    Line readLine(const TokenPtr& start, const TokenPtr& documentLast);
    void emptyLines(const Line& line);
    bool levelBefore(const Line& line);
    void indent(const Line& line, bool columnZero);
    void trailingWhitespace(const Line& line);
    bool applyDirective(const Line& line, core::String& error);
    void levelAfter(const Line& line);
    void endOfDocument(const Line* lastLine);

    // Statement and expression spacing.
    void formatStatement(const TokenPtr& statement);
    void formatDeclaration(const TokenPtr& token, bool keywordSpace);
    void formatTypeBrackets(const TokenPtr& token);
    void colonSpacing(const TokenPtr& token);
    void semicolonSpacing(const TokenPtr& token);
    void spaceAfterKeywordExpression(const TokenPtr& keyword);
    void loopHeader(const TokenPtr& loop);
    void methodHeader(const TokenPtr& method);
    void accessorHeader(const TokenPtr& accessor);
    void formatExpression(TokenPtr token);
    void formatChildren(const TokenPtr& token);
    void commaSpacing(const TokenPtr& token);
    void operatorSpacing(const TokenPtr& token);
    void emojiSpelling(const TokenPtr& token);
    void trimBefore(const TokenPtr& token);
    void trimAfter(const TokenPtr& token);
    void singleSpaceAfter(const TokenPtr& token, uint64_t priority) { spaceAfter(edits, token, Amount::Single, priority); }
    // `amount` before or after `token` at `priority`, nothing when the amount is ignore.
    void amountBefore(const TokenPtr& token, Amount amount, uint64_t priority) {
        if (token && amount != Amount::Ignore) spaceBefore(edits, token, amount, priority);
    }
    void amountAfter(const TokenPtr& token, Amount amount, uint64_t priority) {
        if (token && amount != Amount::Ignore) spaceAfter(edits, token, amount, priority);
    }

    // Alignment.
    uint64_t lineWidth(const TokenPtr& start, const TokenPtr& end) const;
    void alignGroup(uint64_t code, const std::vector<AlignmentEntry>& entries);
    void flushGroup(uint64_t code);
    bool codeGroupsOpen() const;
    bool continuesGroups(const Line& line) const;
    static bool hasBlockComment(const Line& line);
    void collectAlignment(const Line& line);
    void collectContinuedLine(const Line& line);
    void alignContinuedLines();

    // Comments.
    void blockComments(const Line& line);
    void lineComment(const Line& line);
};

}  // namespace compiler
