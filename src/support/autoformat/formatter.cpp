// The line walk of the formatter: per line the statement token, the indentation level and its
// conditional-compilation states, empty lines, trailing whitespace and the directive that ends
// the line; at the end the treatment of the document's last line break.
#include "support/autoformat/formatter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "compiler/server/provider/text_edits.h"
#include "support/json/json_mapping.h"

namespace compiler {

using support::Autoformat::Amount;
using support::Autoformat::Behaviour;
using support::Autoformat::Indents;
using support::Autoformat::SettingsLayer;
using support::Autoformat::SimpleAmount;

namespace {

// The indentation level and the lines collected while walking one stretch of code: the whole
// document, or one branch of a conditional-compilation block.
struct State {
    // Depth in indentation units, not in columns. The text for one line comes from indent(), which
    // repeats the unit of the current settings this many times.
    uint32_t indentLevel = 0;
    // The newline tokens of the run of blank lines being walked. They are held back until the next
    // line with content, or the end of the document, shows how long the run is.
    std::vector<TokenPtr> blankLines;
    // Never reset by code lines: it only grows while the state lives.
    uint64_t nonCodeLines = 0;
};
using StatePtr = std::shared_ptr<State>;

// Edit priorities of the rules built here.
constexpr uint64_t kTrailingSpacesPriority = 22;
constexpr uint64_t kIndentationPriority = 32;
constexpr uint64_t kEmptyLinesPriority = 33;

// A line continuation is whitespace too: a backslash followed by the line break it hides.
bool isContinuation(const Token& token) {
    return token.kind == TokenKind::Whitespace && token.sourceText.starts_with('\\');
}
// Excludes continuations because callers replace or remove the token they test with this. Doing
// that to a continuation would drop its backslash and split the statement.
bool isWhitespace(const Token& token) { return token.kind == TokenKind::Whitespace && !isContinuation(token); }

// What a statement keyword does to the indentation level around its line.
enum class LevelEffect : uint8_t { None, OpenBranch, OpenElseBranch, CloseBranches, ColumnZero, Dedent, Indent, DedentIndent };

struct KeywordLevelRow {
    uint32_t keyword;
    LevelEffect effect;
};

// OpenBranch, OpenElseBranch, CloseBranches, ColumnZero and the two dedents act in levelBefore(),
// before the line is indented; Indent and the second half of DedentIndent act in levelAfter().
// With the level at 2, an `else` line is written at 1 and the lines after it at 2 again, while
// `end` is written at 1 and leaves 1.
constexpr std::array kKeywordLevels{
    KeywordLevelRow{KeywordId::HashIf, LevelEffect::OpenBranch},
    KeywordLevelRow{KeywordId::HashElseif, LevelEffect::OpenBranch},
    KeywordLevelRow{KeywordId::HashElse, LevelEffect::OpenElseBranch},
    KeywordLevelRow{KeywordId::HashEnd, LevelEffect::CloseBranches},
    KeywordLevelRow{KeywordId::HashError, LevelEffect::ColumnZero},
    KeywordLevelRow{KeywordId::HashInfo, LevelEffect::ColumnZero},
    KeywordLevelRow{KeywordId::HashWarning, LevelEffect::ColumnZero},
    KeywordLevelRow{KeywordId::Case, LevelEffect::DedentIndent},
    KeywordLevelRow{KeywordId::Elseif, LevelEffect::DedentIndent},
    KeywordLevelRow{KeywordId::Else, LevelEffect::DedentIndent},
    KeywordLevelRow{KeywordId::End, LevelEffect::Dedent},
    KeywordLevelRow{KeywordId::Define, LevelEffect::Indent},
    KeywordLevelRow{KeywordId::If, LevelEffect::Indent},
    KeywordLevelRow{KeywordId::Instance, LevelEffect::Indent},
    KeywordLevelRow{KeywordId::Loop, LevelEffect::Indent},
    KeywordLevelRow{KeywordId::Method, LevelEffect::Indent},
    KeywordLevelRow{KeywordId::Scope, LevelEffect::Indent},
    KeywordLevelRow{KeywordId::Switch, LevelEffect::Indent},
};

// Asked twice for a line, before and after it is formatted, so it must depend on the statement
// alone and not on the walk's state. An empty statement, a token that is no keyword and a keyword
// without a row have no effect on the level.
LevelEffect levelEffectOf(const TokenPtr& statement) {
    if (!statement || statement->kind != TokenKind::Keyword) return LevelEffect::None;
    // Property is decided here and has no row in the table, since its effect depends on its
    // children: the block has to be its last child.
    if (statement->id == KeywordId::Property) {
        // Only a property with a block opens one.
        const bool hasBlock = !statement->children.empty() && statement->children.back()->kind == TokenKind::Body;
        return hasBlock ? LevelEffect::Indent : LevelEffect::None;
    }
    for (const KeywordLevelRow& row : kKeywordLevels) {
        if (row.keyword == statement->id) return row.effect;
    }
    return LevelEffect::None;
}

// The keywords where the climb from a line's first token to its statement stops.
bool stopsClimb(const Token& token) {
    // An `end` has the keyword of its block as parent. Without the stop, the climb would go on to
    // that keyword, and the closing line would be taken for an opening one and raise the level
    // instead of lowering it.
    static constexpr std::array kStops{KeywordId::Else, KeywordId::Elseif, KeywordId::Case,
                                       KeywordId::End,  KeywordId::Constant, KeywordId::Method};
    return token.kind == TokenKind::Keyword &&
           std::find(kStops.begin(), kStops.end(), token.id) != kStops.end();
}

// The directives that move the indentation level instead of the settings layer.
struct IndentDirectiveRow {
    const char* text;
    int step;
};
// These texts are compared after SettingsLayer::directive() has turned the text down, so a
// settings directive of the same name would win. The sign of the step is what counts: the level
// moves by one.
constexpr std::array kIndentDirectives{IndentDirectiveRow{"increase_indent", 1}, IndentDirectiveRow{"decrease_indent", -1}};

// The facts of one line: from its start token up to its newline token (or the document's end).
struct Line {
    TokenPtr start;
    // On a line of blanks this is the newline token itself, and it is empty when nothing but
    // whitespace follows up to the end of the document.
    TokenPtr firstSignificant;
    TokenPtr end;   // the newline token, or empty
    // Empty when the line consists of its newline alone, so users have to test it first.
    TokenPtr last;  // the token before the newline, or the document's last token
    TokenPtr statement;
    bool blank = true;
    // No token other than whitespace and comments. A blank line therefore counts as non-code too,
    // and code that tells the two apart must test `blank` first.
    bool nonCode = true;
    // The statement covers more than one physical line, through a continuation or through a token
    // with line breaks inside. Such a line joins no alignment group, because its width would not
    // be that of one visible line.
    bool continued = false;
    // Set for a token that itself spans lines, and it implies `continued`. Indentation then stops
    // after the first physical line, and the continuations are not aligned.
    bool multiLine = false;
};

// Passing an empty token through lets the walks end by themselves: after a last line without a
// newline, nextOf(line.end) is empty as well.
TokenPtr nextOf(const TokenPtr& token) { return token ? token->next().lock() : TokenPtr(); }

// One line of an alignment group: where its measured part starts, and the token to align.
struct AlignmentEntry {
    // Both may be the same token when nothing stands before the target. The measured width is then
    // 0 and there is no whitespace to replace.
    TokenPtr start;
    TokenPtr target;
};

// The physical lines of one continued line, each ending with its continuation token.
struct ContinuedGroup {
    // A copy of the line's indentation is kept with the entries, because the groups are aligned at
    // the end of the document, when lineIndentation holds the text of a later line.
    std::vector<AlignmentEntry> entries;
    std::string indentation;
};

constexpr uint64_t kInlineBlockCommentPriority = 2;
constexpr uint64_t kBeforeLineCommentPriority = 3;

// The text of a comment: its value, or the text a directive comment was written with.
std::string commentText(const Token& comment) {
    // A directive comment carries a map instead of its text, so the written form is taken from the
    // "raw" entry. Without that entry the text is empty, and the rules that look inside a comment
    // find nothing to change.
    if (!comment.value.isMap()) return comment.valueText();
    const core::Var raw = comment.value.get(core::Var(core::String("raw")), false);
    return raw.isValid() ? raw.toString().toStdString() : std::string();
}

// The line that holds the end of a token's text.
uint32_t lastLineOf(const Token& token) {
    const size_t pieces = token.position.linePieces.size();
    return token.position.line + static_cast<uint32_t>(pieces > 0 ? pieces - 1 : 0);
}

size_t countSpaces(const std::string& text, size_t from) {
    size_t count = 0;
    while (from + count < text.size() && text[from + count] == ' ') ++count;
    return count;
}

// A fixed set of ASCII bytes, so the bytes of a multi-byte UTF-8 character never match and
// trimming cannot cut one in half.
bool isSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Edits inside a comment's text: ranges on one line of the comment, given by byte offsets in
// that line's part of the text, which starts at `column` (1-based, UTF-16 units).
struct CommentLine {
    // The registry and the comment are held by reference, so an instance is meant as a short-lived
    // local. `text` is likewise a view into a string that the caller keeps alive.
    EditRegistry& edits;
    const TokenPtr& comment;
    uint32_t line;  // 1-based
    uint32_t column;
    std::string_view text;

    support::JSON::LSP::Range range(size_t begin, size_t end) const {
        const uint32_t first = column + static_cast<uint32_t>(utf16LengthOf(text.substr(0, begin)));
        const uint32_t last = column + static_cast<uint32_t>(utf16LengthOf(text.substr(0, end)));
        return {{line - 1, first - 1}, {line - 1, last - 1}};
    }
    void remove(size_t begin, size_t end) const { edits.addCustomEdit(comment, range(begin, end)); }
    void spaces(size_t begin, size_t end, int32_t count) const { edits.addCustomEdit(comment, count, range(begin, end)); }

    // The run of spaces [begin, begin + length) set by `amount`.
    void spaceRun(size_t begin, size_t length, Amount amount) const {
        // For a run of three spaces Remove deletes it, Single replaces it by one, and AtLeastOne
        // leaves it alone, since that adds a space only where there is none. Ignore and Keep fall
        // to the default and register no edit.
        switch (amount) {
        case Amount::Remove:
            if (length > 0) remove(begin, begin + length);
            break;
        case Amount::Single:
            if (length != 1) spaces(begin, begin + length, 1);
            break;
        case Amount::AtLeastOne:
            if (length == 0) spaces(begin, begin, 1);
            break;
        default: break;
        }
    }
    // Works backwards over tabs, carriage returns and other blanks as well as spaces. A text made
    // up of blanks alone is removed completely.
    void trimTrailing() const {
        size_t end = text.size();
        while (end > 0 && isSpaceByte(text[end - 1])) --end;
        if (end < text.size()) remove(end, text.size());
    }
};

// The spaces after "/*" and before "*/" of a one-line block comment whose inside holds words
// separated by spaces only, or nothing when it does not have that form.
bool singleLineBlockRuns(const std::string& text, size_t& openRun, size_t& closeStart, size_t& closeRun) {
    if (text.size() < 4 || !text.starts_with("/*") || !text.ends_with("*/")) return false;
    const std::string inside = text.substr(2, text.size() - 4);
    openRun = countSpaces(inside, 0);
    // Covers an empty inside and one of spaces only. There the opening and the closing run would
    // be the same spaces and would be edited twice.
    if (openRun == inside.size()) return false;
    size_t end = inside.size();
    while (end > 0 && inside[end - 1] == ' ') --end;
    closeRun = inside.size() - end;
    for (size_t i = openRun; i < end; ++i) {
        if (inside[i] == ' ') continue;
        if (isSpaceByte(inside[i])) return false;
    }
    closeStart = 2 + end;
    return true;
}

}  // namespace

// The working state of one pass over a document. format() does not reset the levels, groups or
// edits kept here, so they belong to a single run; a further run needs a new object.
struct Formatter::Impl {
    FindDocument findDocument;
    LoadSettings loadSettings;
    std::string path;
    SettingsLayer::Ptr layer;
    // The state outside conditional blocks. `state` points to the same object while the walk is
    // outside a block, so level changes there also move the base; inside a block, `state` points
    // to a branch and the base keeps the level from before it.
    StatePtr baseState = std::make_shared<State>();
    std::vector<StatePtr> branchStates;
    bool lastBranchWasElse = false;
    StatePtr state = baseState;
    EditRegistry edits;
    // Overwritten with the text of each newline read, so at the end it is the document's last used
    // line ending. The default matters for a document without any line break.
    std::string lineEnding = "\n";

    // Asked anew for each step because a directive can replace the layer in the middle of the
    // document. An unset behaviour counts as enabled.
    bool disabled() const {
        const auto& behaviour = layer->settings().behaviour;
        return behaviour && *behaviour == Behaviour::Disable;
    }

    // Each branch starts from the level before the block and not from where the previous branch
    // ended. Otherwise an opening keyword in the "#if" part would also push the "#else" part to
    // the right.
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
        // With level 1 before the block, an "#if" and an "#else" branch that each open a method
        // end at 2, and the code goes on at 2. Without the "#else" it goes on at 1. The fresh
        // state becomes the base and, through levelBefore(), the current state too, which joins
        // the two again; its count of non-code lines starts at 0.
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
        // Accepting an empty token lets callers pass the result of findRole() directly, for a
        // bracket or separator that the source may lack.
        if (token && amount != Amount::Ignore) spaceBefore(edits, token, amount, priority);
    }
    void amountAfter(const TokenPtr& token, Amount amount, uint64_t priority) {
        if (token && amount != Amount::Ignore) spaceAfter(edits, token, amount, priority);
    }

    void blockComments(const Line& line);

    // Alignment groups, indexed by code minus 23, and the continued lines to align at the end.
    std::array<std::vector<AlignmentEntry>, 8> groups;
    // Filled while walking and worked off in endOfDocument(), because the widths depend on edits
    // that later lines can still cause by closing an alignment group.
    std::vector<ContinuedGroup> continuedGroups;
    std::string lineIndentation;  // the indentation text of the line being walked
    uint64_t lineWidth(const TokenPtr& start, const TokenPtr& end) const;
    void alignGroup(uint64_t code, const std::vector<AlignmentEntry>& entries);
    void flushGroup(uint64_t code);
    bool continuesGroups(const Line& line) const;
    static bool hasBlockComment(const Line& line);
    void collectAlignment(const Line& line);
    void collectContinuedLine(const Line& line);
    void alignContinuedLines();
    void lineComment(const Line& line);
    bool applyDirective(const Line& line, core::String& error);
    void levelAfter(const Line& line);
    void endOfDocument(const Line* lastLine);
};

// Gathers what the rules need to know about one line. A line runs up to the next newline token, so
// a statement with continuations is one line here, though it covers several in the text.
Line Formatter::Impl::readLine(const TokenPtr& start, const TokenPtr& documentLast) {
    Line line;
    line.start = start;
    line.firstSignificant =
        start->kind != TokenKind::Whitespace ? start
                                             : start->findNext([](const TokenPtr& t) { return t->kind != TokenKind::Whitespace; });
    line.end = start->kind == TokenKind::NewLine
                   ? start
                   : start->findNext([](const TokenPtr& t) { return t->kind == TokenKind::NewLine; });
    if (line.end) {
        // Remembered for endOfDocument(), which may have to add a line break in the style of the
        // document.
        lineEnding = line.end->sourceText;
        line.last = line.end == start ? TokenPtr() : line.end->prevToken.lock();
    } else {
        line.last = documentLast;
    }

    // Climbs from the first token to the outermost one below the file or the enclosing body. For
    // `a = b + c` the first token is `a`, whose ancestor `=` is the statement; the assignment
    // rules rely on getting that operator.
    TokenPtr statement = line.firstSignificant;
    while (statement && !stopsClimb(*statement)) {
        const TokenPtr parent = statement->parent.lock();
        if (!parent || parent->kind == TokenKind::File || parent->kind == TokenKind::Body) break;
        statement = parent;
    }
    line.statement = statement;

    for (TokenPtr token = start; token && token != line.end; token = nextOf(token)) {
        if (token->kind != TokenKind::Whitespace) {
            line.blank = false;
            if (token->kind != TokenKind::Comment) line.nonCode = false;
        } else if (isContinuation(*token)) {
            line.continued = true;
        }
        // A continuation can have line pieces as well, but it must not set `multiLine`, because
        // that would switch off indenting and aligning the physical lines after it.
        if (!token->position.linePieces.empty() && !isContinuation(*token)) {
            line.multiLine = true;
            line.continued = true;
        }
    }
    return line;
}

// Has to run before levelBefore(): the blank lines in front of a line such as "#if" were collected
// in the state that this line is about to replace. A blank line without a newline at the end of
// the document is not collected.
void Formatter::Impl::emptyLines(const Line& line) {
    if (!line.blank) {
        trimEmptyLines(edits, state->blankLines, layer->max_consecutive_empty_lines(), Amount::Remove,
                       kEmptyLinesPriority);
        state->blankLines.clear();
    } else if (line.end) {
        state->blankLines.push_back(line.end);
    }
}

// Returns whether the line stands at column 0.
bool Formatter::Impl::levelBefore(const Line& line) {
    // The block directives stand at column 0 themselves, yet switch the state here already, so
    // that the lines after them start from the new branch or from the state after the block.
    switch (levelEffectOf(line.statement)) {
    case LevelEffect::OpenBranch: state = openBranch(false); return true;
    case LevelEffect::OpenElseBranch: state = openBranch(true); return true;
    case LevelEffect::CloseBranches: state = closeBranches(); return true;
    case LevelEffect::ColumnZero: return true;
    case LevelEffect::Dedent:
    case LevelEffect::DedentIndent:
        // The level is unsigned; a surplus `end` at level 0 must not wrap it around to a huge
        // indentation.
        if (state->indentLevel > 0) --state->indentLevel;
        break;
    default: break;
    }
    // Column 0 gives an empty indentation text, so the whitespace on a blank line is replaced by
    // nothing.
    return line.blank;
}

void Formatter::Impl::indent(const Line& line, bool columnZero) {
    // Cleared before the early return, so that collectContinuedLine() does not pick up the
    // indentation of the previous line when indentation is ignored.
    lineIndentation.clear();
    const Indents indents = layer->indents();
    if (indents == Indents::Ignore) return;
    std::string& text = lineIndentation;
    if (!columnZero) {
        // At level 2 with a size of 4 the text is eight spaces, or two tabs when tabs are used;
        // the size has no influence on tabs.
        const std::string unit = indents == Indents::UseTabs ? std::string("\t") : std::string(layer->indent_size(), ' ');
        for (uint32_t i = 0; i < state->indentLevel; ++i) text += unit;
    }
    const auto indentFirst = [&](const TokenPtr& first, bool afterContinuation) {
        if (!first) return;
        // A token that is no plain whitespace keeps its text and gets the indentation in front.
        // This includes a continuation at the start of the line, whose backslash has to survive.
        if (!isWhitespace(*first)) {
            edits.setPrependEdit(kIndentationPriority, first, text);
            return;
        }
        const std::string& own = first->sourceText;
        // A physical line after a continuation may be indented deeper than its statement, and then
        // keeps its own blanks. With an indentation of four spaces, a line with eight stays at
        // eight while one with two is set to four.
        if (afterContinuation && own.starts_with(text)) {
            edits.setReplaceEdit(kIndentationPriority, first, own);
        } else {
            edits.setReplaceEdit(kIndentationPriority, first, text);
        }
    };
    indentFirst(line.start, false);
    // Past the first physical line the start of a line may lie inside a token, such as a block
    // comment, where blanks belong to the token's text.
    if (line.multiLine) return;
    for (TokenPtr token = line.start; token && token != line.end; token = nextOf(token)) {
        if (isContinuation(*token)) {
            // The continuation token's own line break follows it; the physical line starts after.
            TokenPtr first = nextOf(token);
            if (first && first->kind == TokenKind::NewLine) first = nextOf(first);
            if (first && first != line.end) indentFirst(first, true);
        }
    }
}

void Formatter::Impl::trailingWhitespace(const Line& line) {
    if (!layer->trim_trailing_spaces_in_code()) return;
    // When the last token is also the first one, the line holds nothing but whitespace. That token
    // is left to the indentation rule, so the two do not compete for it.
    if (line.last && line.last != line.start && line.last->kind == TokenKind::Whitespace) {
        edits.setReplaceEdit(kTrailingSpacesPriority, line.last, std::string());
    }
}

// --- statement spacing ---

namespace {

// Priorities of the spacing rules, weakest first.
constexpr uint64_t kTrimPriority = 1;
constexpr uint64_t kOperatorPriority = 4;
constexpr uint64_t kAfterCommaPriority = 5;
constexpr uint64_t kBeforeCommaPriority = 6;
constexpr uint64_t kAfterColonPriority = 7;
constexpr uint64_t kBeforeColonPriority = 8;
constexpr uint64_t kAfterSemicolonPriority = 9;
constexpr uint64_t kBeforeSemicolonPriority = 10;
constexpr uint64_t kInsideBracesPriority = 11;
constexpr uint64_t kInsideIndexPriority = 12;
constexpr uint64_t kInsideListPriority = 13;
constexpr uint64_t kInsideTypePriority = 14;
constexpr uint64_t kAfterMethodParenPriority = 15;
constexpr uint64_t kInsideMethodParenPriority = 16;
constexpr uint64_t kBeforeMethodParenPriority = 17;
constexpr uint64_t kInsideCallParenPriority = 18;
constexpr uint64_t kInsideExpressionParenPriority = 19;
constexpr uint64_t kRemovedParenSpacePriority = 20;
constexpr uint64_t kKeywordPriority = 21;

enum class StatementRule : uint8_t { None, KeywordExpression, KeywordSpace, Declaration, NamedBlock, Loop, Method, Accessor };

struct StatementRuleRow {
    uint32_t keyword;
    StatementRule rule;
};

constexpr std::array kStatementRules{
    StatementRuleRow{KeywordId::HashIf, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::HashElseif, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::Case, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::Elseif, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::End, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::If, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::Return, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::Switch, StatementRule::KeywordExpression},
    StatementRuleRow{KeywordId::HashError, StatementRule::KeywordSpace},
    StatementRuleRow{KeywordId::HashInclude, StatementRule::KeywordSpace},
    StatementRuleRow{KeywordId::HashInfo, StatementRule::KeywordSpace},
    StatementRuleRow{KeywordId::HashWarning, StatementRule::KeywordSpace},
    StatementRuleRow{KeywordId::IncludeOnce, StatementRule::KeywordSpace},
    StatementRuleRow{KeywordId::Constant, StatementRule::Declaration},
    StatementRuleRow{KeywordId::Property, StatementRule::Declaration},
    StatementRuleRow{KeywordId::Define, StatementRule::NamedBlock},
    StatementRuleRow{KeywordId::Instance, StatementRule::NamedBlock},
    StatementRuleRow{KeywordId::Loop, StatementRule::Loop},
    StatementRuleRow{KeywordId::Method, StatementRule::Method},
    StatementRuleRow{KeywordId::Getter, StatementRule::Accessor},
    StatementRuleRow{KeywordId::Setter, StatementRule::Accessor},
};

// A keyword without a row, such as `else`, gets no spacing of its own. It can still take part in
// the indentation, which has a separate table.
StatementRule statementRuleOf(uint32_t keyword) {
    for (const StatementRuleRow& row : kStatementRules) {
        if (row.keyword == keyword) return row.rule;
    }
    return StatementRule::None;
}

// What the expression rules do for an operator, by its id.
enum class ExpressionRule : uint8_t {
    None, Member, Comma, Range, Scope, Ternary, Colon, Prefix, Binary, Postfix, Parenthesis, List, Brace,
    NullCompare, NullApproxCompare, Index, Call
};

struct ExpressionRuleRow {
    uint32_t firstId;
    uint32_t lastId;
    ExpressionRule rule;
};

// Each row covers an inclusive range of ids, and the first match wins. The rows for prefix, binary
// and postfix operators depend on the numbering of OperatorId: an operator added between two ids
// of a range takes on its rule without any change here.
constexpr std::array kExpressionRules{
    ExpressionRuleRow{OperatorId::Dot, OperatorId::Dot, ExpressionRule::Member},
    ExpressionRuleRow{OperatorId::Comma, OperatorId::Comma, ExpressionRule::Comma},
    ExpressionRuleRow{OperatorId::DotDot, OperatorId::DotDot, ExpressionRule::Range},
    ExpressionRuleRow{OperatorId::ScopeResolution, OperatorId::ScopeResolution, ExpressionRule::Scope},
    ExpressionRuleRow{OperatorId::Question, OperatorId::Question, ExpressionRule::Ternary},
    ExpressionRuleRow{OperatorId::Colon, OperatorId::Colon, ExpressionRule::Colon},
    ExpressionRuleRow{OperatorId::Not, OperatorId::BitNot, ExpressionRule::Prefix},
    ExpressionRuleRow{OperatorId::UnaryPlus, OperatorId::UnaryMinus, ExpressionRule::Prefix},
    ExpressionRuleRow{OperatorId::ApproxEqual, OperatorId::LogicalAndAssign, ExpressionRule::Binary},
    ExpressionRuleRow{OperatorId::Increment, OperatorId::Decrement, ExpressionRule::Postfix},
    ExpressionRuleRow{OperatorId::LeftParen, OperatorId::LeftParen, ExpressionRule::Parenthesis},
    ExpressionRuleRow{OperatorId::LeftBracket, OperatorId::LeftBracket, ExpressionRule::List},
    ExpressionRuleRow{OperatorId::LeftBrace, OperatorId::LeftBrace, ExpressionRule::Brace},
    ExpressionRuleRow{OperatorId::NullEqual, OperatorId::NullEqual, ExpressionRule::NullCompare},
    ExpressionRuleRow{OperatorId::NullApproxEqual, OperatorId::NullApproxEqual, ExpressionRule::NullApproxCompare},
    ExpressionRuleRow{OperatorId::Index, OperatorId::Index, ExpressionRule::Index},
    ExpressionRuleRow{OperatorId::Call, OperatorId::Call, ExpressionRule::Call},
};

ExpressionRule expressionRuleOf(uint32_t operatorId) {
    for (const ExpressionRuleRow& row : kExpressionRules) {
        if (operatorId >= row.firstId && operatorId <= row.lastId) return row.rule;
    }
    return ExpressionRule::None;
}

bool isOperator(const TokenPtr& token, uint32_t operatorId) {
    return token && token->kind == TokenKind::Operator && token->id == operatorId;
}

TokenPtr firstChild(const TokenPtr& token) { return childAt(token, 0); }

// The two spellings of the one operator that has an emoji form.
constexpr std::string_view kShrugCharacters = "?~=";
constexpr std::string_view kShrugEmoji = "\xF0\x9F\xA4\xB7";

}  // namespace

// Uses the weakest priority of the scale, so a more specific rule that reaches the same gap, such
// as the one for operators or commas, prevails over the plain trimming.
void Formatter::Impl::trimBefore(const TokenPtr& token) {
    if (token && layer->trim_spaces_in_expressions_elsewhere()) spaceBefore(edits, token, Amount::Remove, kTrimPriority);
}

void Formatter::Impl::trimAfter(const TokenPtr& token) {
    if (token && layer->trim_spaces_in_expressions_elsewhere()) spaceAfter(edits, token, Amount::Remove, kTrimPriority);
}

void Formatter::Impl::colonSpacing(const TokenPtr& token) {
    amountBefore(token, layer->spaces_before_colons(), kBeforeColonPriority);
    amountAfter(token, layer->spaces_after_colons(), kAfterColonPriority);
}

void Formatter::Impl::semicolonSpacing(const TokenPtr& token) {
    amountBefore(token, layer->spaces_before_semicolons(), kBeforeSemicolonPriority);
    amountAfter(token, layer->spaces_after_semicolons(), kAfterSemicolonPriority);
}

// Expects the statement found by readLine(), not just any token of the line. An operator is an
// expression statement, a local is a declaration without a keyword in front, and keywords go
// through the rule table; other kinds are left as they are.
void Formatter::Impl::formatStatement(const TokenPtr& statement) {
    if (!statement) return;
    if (statement->kind == TokenKind::Operator) {
        formatExpression(statement);
        return;
    }
    if (statement->kind == TokenKind::Local) {
        formatDeclaration(statement, false);
        return;
    }
    if (statement->kind != TokenKind::Keyword) return;
    switch (statementRuleOf(statement->id)) {
    case StatementRule::KeywordExpression: spaceAfterKeywordExpression(statement); break;
    case StatementRule::KeywordSpace:
        if (!statement->synthetic) singleSpaceAfter(statement, kKeywordPriority);
        break;
    case StatementRule::Declaration: formatDeclaration(statement, true); break;
    case StatementRule::NamedBlock:
        singleSpaceAfter(statement, kKeywordPriority);
        // The space after the name is part of the general trimming and uses its weak priority,
        // while the one after the keyword is set regardless of that setting.
        if (!statement->children.empty() && layer->trim_spaces_in_expressions_elsewhere()) {
            singleSpaceAfter(firstChild(statement), kTrimPriority);
        }
        break;
    case StatementRule::Loop: loopHeader(statement); break;
    case StatementRule::Method: methodHeader(statement); break;
    case StatementRule::Accessor: accessorHeader(statement); break;
    case StatementRule::None: break;
    }
}

// A loop over a collection keeps its colon and commas on the `in` token, a counting loop its two
// separators on the loop token itself. The call at the end returns early for the first form, so
// there it adds nothing.
void Formatter::Impl::loopHeader(const TokenPtr& loop) {
    if (const TokenPtr first = firstChild(loop)) {
        if (first->isKeyword(KeywordId::In)) {
            colonSpacing(first->findRole("colon"));
            commaSpacing(first);
        } else {
            semicolonSpacing(loop->findRole("first-separator"));
            semicolonSpacing(loop->findRole("second-separator"));
        }
    }
    spaceAfterKeywordExpression(loop);
}

void Formatter::Impl::methodHeader(const TokenPtr& method) {
    singleSpaceAfter(method, kKeywordPriority);
    // With fewer than two children, just the space after the keyword is set.
    if (method->children.size() < 2) return;
    for (const TokenPtr& child : method->children) {
        if (isOperator(child, OperatorId::Arguments)) {
            if (const TokenPtr left = child->findRole("left-paren")) {
                amountBefore(left, layer->spaces_before_parentheses_in_methods(), kBeforeMethodParenPriority);
                amountAfter(left, layer->spaces_inside_parentheses_in_methods(), kInsideMethodParenPriority);
            }
            if (const TokenPtr right = child->findRole("right-paren")) {
                amountBefore(right, layer->spaces_inside_parentheses_in_methods(), kInsideMethodParenPriority);
                const TokenPtr following =
                    right->findNext([](const TokenPtr& t) { return t->kind != TokenKind::Whitespace; });
                // The space after the closing parenthesis is set when more follows on the same
                // line, such as a return type or a comment. At the end of the line the setting
                // would otherwise produce trailing whitespace.
                if (following && following->kind != TokenKind::NewLine) {
                    amountAfter(right, layer->spaces_after_parentheses_in_methods(), kAfterMethodParenPriority);
                }
            }
            // A parameter has the shape of a declaration, a type followed by a name and perhaps a
            // default, but no keyword before it. The comma is reached through the parameter it
            // belongs to.
            for (const TokenPtr& argument : child->children) {
                formatDeclaration(argument, false);
                commaSpacing(argument);
            }
        } else if (child->isKeyword(KeywordId::Abstract) || child->isKeyword(KeywordId::Override)) {
            singleSpaceAfter(child, kKeywordPriority);
        } else if (child->isKeyword(KeywordId::Returns)) {
            singleSpaceAfter(child, kKeywordPriority);
            if (!child->children.empty()) formatTypeBrackets(firstChild(child));
        }
    }
}

void Formatter::Impl::accessorHeader(const TokenPtr& accessor) {
    if (const TokenPtr colon = accessor->findRole("colon")) {
        colonSpacing(colon);
    } else if (!accessor->children.empty()) {
        singleSpaceAfter(firstChild(accessor), kKeywordPriority);
    }
}

void Formatter::Impl::formatDeclaration(const TokenPtr& token, bool keywordSpace) {
    if (!token) return;
    if (keywordSpace) singleSpaceAfter(token, kKeywordPriority);
    bool first = true;
    for (const TokenPtr& child : token->children) {
        if (first) {
            formatTypeBrackets(child);
            // The last token of the child is used because the child can be a whole subtree: the
            // space belongs after the closing bracket of a type and not after its first name.
            if (layer->trim_spaces_in_expressions_elsewhere()) singleSpaceAfter(child->lastToken(), kTrimPriority);
            first = false;
        } else {
            formatExpression(child);
        }
    }
    // The operator's priority is above the weak one used after the first child. Where both reach
    // the same gap, the setting for operators decides.
    const TokenPtr assignment = token->findRole("operator");
    const Amount around = layer->spaces_around_operators();
    if (assignment && around != Amount::Ignore) {
        spaceBefore(edits, assignment, around, kOperatorPriority);
        spaceAfter(edits, assignment, around, kOperatorPriority);
    }
}

// Calls itself for the children, so brackets nested inside a type's brackets get the same
// treatment. A type without brackets, or an empty token, ends the descent at once.
void Formatter::Impl::formatTypeBrackets(const TokenPtr& token) {
    if (!isOperator(token, OperatorId::Index)) return;
    const TokenPtr left = token->findRole("left-bracket");
    if (left && layer->trim_spaces_in_expressions_elsewhere()) spaceBefore(edits, left, Amount::Remove, kTrimPriority);
    const Amount inside = layer->spaces_inside_brackets_in_types();
    amountAfter(left, inside, kInsideTypePriority);
    amountBefore(token->findRole("right-bracket"), inside, kInsideTypePriority);
    commaSpacing(token);
    for (const TokenPtr& child : token->children) formatTypeBrackets(child);
}

void Formatter::Impl::spaceAfterKeywordExpression(const TokenPtr& keyword) {
    // First the expression after the keyword is found, since keywords keep it in different places:
    // directives under the "original" of their condition, `case` under the "original" of its first
    // child if there is one, and others as the first child itself.
    TokenPtr expression;
    const TokenPtr first = firstChild(keyword);
    if (keyword->isKeyword(KeywordId::HashIf) || keyword->isKeyword(KeywordId::HashElseif)) {
        const TokenPtr condition = keyword->findRole("condition");
        expression = condition ? condition->findRole("original") : TokenPtr();
    } else if (keyword->isKeyword(KeywordId::Case)) {
        const TokenPtr original = first ? first->findRole("original") : TokenPtr();
        expression = original ? original : first;
    } else if (keyword->isKeyword(KeywordId::Loop)) {
        // The `in` form is handled by loopHeader(). In a counting loop, the first and third part
        // get expression spacing here, while the middle part goes on through the code below.
        if (!first || first->isKeyword(KeywordId::In)) return;
        formatChildren(first);
        expression = childAt(keyword, 1);
        formatChildren(childAt(keyword, 2));
    } else {
        expression = first;
    }
    if (!expression) return;

    const TokenPtr firstReal = expression->firstToken();
    const TokenPtr lastReal = expression->lastToken();
    TokenPtr open;
    TokenPtr close;
    if (isOperator(expression, OperatorId::LeftParen)) {
        open = expression;
        close = expression->findRole("right-paren");
    }
    const bool parenthesised = open && close;
    const auto presence = layer->parentheses_around_expressions_after_keywords();
    using support::Autoformat::Presence;
    // An opening parenthesis without its closing one is unfinished source. Neither the gap after
    // the keyword nor the parentheses are touched then, and just the expression spacing at the end
    // still applies.
    if (static_cast<bool>(open) == static_cast<bool>(close)) {
        Amount amount = layer->spaces_after_keywords();
        // With the gap left as written, taking the parentheses out of `if(a)` would fuse keyword
        // and expression into `ifa`, so at least one space is forced.
        if ((amount == Amount::Ignore || amount == Amount::Keep) && presence == Presence::Remove && parenthesised) {
            // No space at all is possible only where a parenthesis separates the two. `if (a)` can
            // become `if(a)`, but where the parentheses are removed, or are missing and not
            // inserted, one space is kept.
            amount = Amount::AtLeastOne;
        } else if (amount == Amount::Remove &&
                   (presence == Presence::Remove || (presence == Presence::Ignore && !parenthesised))) {
            amount = Amount::Single;
        }
        spaceAfter(edits, keyword, amount, kKeywordPriority);
    }
    if (presence == Presence::Remove && parenthesised) {
        edits.addCustomEdit(open, "", rangeOfToken(open));
        edits.addCustomEdit(close, "", rangeOfToken(close));
        const TokenPtr afterOpen = nextOf(open);
        // The blanks just inside the removed parentheses go too: `if ( a )` becomes `if a`. The
        // priority is one above that of the spaces inside parentheses, which formatExpression()
        // sets below for the same gaps.
        if (afterOpen && isWhitespace(*afterOpen)) edits.setRemoveEdit(kRemovedParenSpacePriority, afterOpen);
        const TokenPtr beforeClose = close->prevToken.lock();
        if (beforeClose && isWhitespace(*beforeClose)) edits.setRemoveEdit(kRemovedParenSpacePriority, beforeClose);
    } else if (presence == Presence::Insert && !open && !close && firstReal && lastReal) {
        // The new parentheses are no tokens, so the usual rule for the space inside them cannot
        // reach them and the space is part of the inserted text. With Single, `if a` becomes `if (
        // a )`.
        const Amount inside = layer->spaces_inside_parentheses_in_expressions();
        const bool spaced = inside == Amount::Single || inside == Amount::AtLeastOne;
        const auto start = positionOfToken(firstReal, false);
        const auto end = positionOfToken(lastReal, true);
        edits.addCustomEdit(firstReal, spaced ? "( " : "(", support::JSON::LSP::Range{start, start});
        edits.addCustomEdit(lastReal, spaced ? " )" : ")", support::JSON::LSP::Range{end, end});
    }
    formatExpression(expression);
}

// --- expression spacing ---

void Formatter::Impl::formatChildren(const TokenPtr& token) {
    if (!token) return;
    for (const TokenPtr& child : token->children) formatExpression(child);
}

void Formatter::Impl::operatorSpacing(const TokenPtr& token) {
    const Amount around = layer->spaces_around_operators();
    amountBefore(token, around, kOperatorPriority);
    amountAfter(token, around, kOperatorPriority);
}

// Commas are stored in several ways: the token may be a comma operator itself, or it may carry one
// under the role "comma". If that role holds a Body token, its noise is a list of commas, each of
// which is spaced.
void Formatter::Impl::commaSpacing(const TokenPtr& token) {
    if (!token) return;
    const Amount before = layer->spaces_before_commas();
    const Amount after = layer->spaces_after_commas();
    if (before == Amount::Ignore && after == Amount::Ignore) return;
    const auto space = [&](const TokenPtr& comma) {
        amountBefore(comma, before, kBeforeCommaPriority);
        amountAfter(comma, after, kAfterCommaPriority);
    };
    if (isOperator(token, OperatorId::Comma)) space(token);
    const TokenPtr comma = token->findRole("comma");
    if (!comma) return;
    if (comma->kind != TokenKind::Body) {
        space(comma);
    } else {
        for (const TokenPtr& noise : comma->noise) space(noise);
    }
}

void Formatter::Impl::emojiSpelling(const TokenPtr& token) {
    using support::Autoformat::UsagePreference;
    const UsagePreference preference = layer->emoji_operators();
    if (preference == UsagePreference::Ignore) return;
    const std::string_view wanted = preference == UsagePreference::Prefer ? kShrugEmoji : kShrugCharacters;
    // No edit is made when the spelling is already the wanted one, so a formatted document does
    // not report changes here.
    if (token->sourceText == wanted) return;
    edits.addCustomEdit(token, std::string(wanted).c_str(), rangeOfToken(token));
}

// Member chains and null comparisons continue in the loop with their first child instead of
// calling themselves, so a long chain like `a.b.c.d` takes no stack per link. The other rules
// recurse through formatChildren().
void Formatter::Impl::formatExpression(TokenPtr token) {
    while (token) {
        if (token->kind != TokenKind::Operator) {
            // A token that is no operator may stand in for the expression that was written. The
            // spacing applies to that original, when the token has one.
            if (const TokenPtr original = token->findRole("original")) formatExpression(original);
            return;
        }
        switch (expressionRuleOf(token->id)) {
        case ExpressionRule::Member:
            trimBefore(token);
            trimAfter(token);
            token = firstChild(token);
            continue;
        case ExpressionRule::Range:
            trimBefore(token);
            trimAfter(token);
            formatChildren(token);
            return;
        case ExpressionRule::Scope:
            trimBefore(token);
            trimAfter(token);
            return;
        case ExpressionRule::Prefix:
            // Only the gap behind a prefix operator is its own. The one before it belongs to
            // whatever precedes, such as the binary operator in `a - -b`.
            trimAfter(token);
            formatChildren(token);
            return;
        case ExpressionRule::Postfix:
            trimBefore(token);
            formatChildren(token);
            return;
        // No spacing is set for the colon itself, as its owner does that: the ternary with the
        // operator setting, a pair in braces with the one for colons.
        case ExpressionRule::Colon: formatChildren(token); return;
        case ExpressionRule::Binary:
            operatorSpacing(token);
            formatChildren(token);
            return;
        case ExpressionRule::Ternary:
            if (layer->spaces_around_operators() != Amount::Ignore) {
                operatorSpacing(token);
                operatorSpacing(token->findRole("colon"));
            }
            formatChildren(token);
            return;
        case ExpressionRule::Comma:
            commaSpacing(token);
            formatChildren(token);
            return;
        case ExpressionRule::Parenthesis: {
            const Amount inside = layer->spaces_inside_parentheses_in_expressions();
            amountAfter(token, inside, kInsideExpressionParenPriority);
            amountBefore(token->findRole("right-paren"), inside, kInsideExpressionParenPriority);
            formatChildren(token);
            return;
        }
        case ExpressionRule::List: {
            // For a list the operator token is the opening bracket itself, so the space goes after
            // `token`. An index has its operand in front, and there the bracket has to be fetched
            // by its role.
            const Amount inside = layer->spaces_inside_brackets_in_lists();
            amountAfter(token, inside, kInsideListPriority);
            amountBefore(token->findRole("right-bracket"), inside, kInsideListPriority);
            commaSpacing(token);
            formatChildren(token);
            return;
        }
        case ExpressionRule::Brace: {
            const Amount inside = layer->spaces_inside_braces();
            amountAfter(token, inside, kInsideBracesPriority);
            amountBefore(token->findRole("right-brace"), inside, kInsideBracesPriority);
            commaSpacing(token);
            // The pairs skip formatExpression(), because their colon takes the colon setting here,
            // and their two sides are then formatted directly.
            for (const TokenPtr& pair : token->children) {
                colonSpacing(pair);
                formatChildren(pair);
            }
            return;
        }
        case ExpressionRule::Index: {
            const TokenPtr left = token->findRole("left-bracket");
            if (left && layer->trim_spaces_in_expressions_elsewhere()) {
                spaceBefore(edits, left, Amount::Remove, kTrimPriority);
            }
            const Amount inside = layer->spaces_inside_brackets_in_indexes();
            amountAfter(left, inside, kInsideIndexPriority);
            amountBefore(token->findRole("right-bracket"), inside, kInsideIndexPriority);
            commaSpacing(token);
            formatChildren(token);
            return;
        }
        case ExpressionRule::Call: {
            // A complete call has the callee and its arguments. With another number of children
            // nothing is formatted, which also keeps the access to `arguments` below valid.
            if (token->children.size() != 2) return;
            const TokenPtr callee = firstChild(token);
            const TokenPtr arguments = childAt(token, 1);
            const Amount inside = layer->spaces_inside_parentheses_in_calls();
            formatExpression(callee);
            const TokenPtr left = arguments->findRole("left-paren");
            // The gap between callee and parenthesis is trimmed together with the inside spacing.
            // If that is set to ignore, the gap stays as written.
            if (inside != Amount::Ignore && left) {
                trimBefore(left);
                spaceAfter(edits, left, inside, kInsideCallParenPriority);
            }
            amountBefore(arguments->findRole("right-paren"), inside, kInsideCallParenPriority);
            commaSpacing(arguments);
            formatChildren(arguments);
            return;
        }
        // This operator has a second spelling to settle first; apart from that it is spaced like
        // the exact comparison, hence the fallthrough.
        case ExpressionRule::NullApproxCompare: emojiSpelling(token); [[fallthrough]];
        case ExpressionRule::NullCompare:
            operatorSpacing(token);
            token = firstChild(token);
            continue;
        case ExpressionRule::None: return;
        }
        return;
    }
}

// --- alignment of consecutive lines ---

namespace {

// These numbers serve twice: as the priority of the edits alignGroup() makes and, minus this first
// one, as the index into `groups`. They have to stay consecutive, and `groups` needs one entry for
// each code.
constexpr uint64_t kLineCommentGroup = 23;
constexpr uint64_t kAssignmentGroup = 24;
constexpr uint64_t kDeclarationNameGroup = 25;
constexpr uint64_t kDeclarationValueGroup = 26;
constexpr uint64_t kConstantNameGroup = 27;
constexpr uint64_t kConstantValueGroup = 28;
constexpr uint64_t kPropertyNameGroup = 29;
constexpr uint64_t kPropertyValueGroup = 30;
constexpr uint64_t kMultilinePriority = 31;

// Compound assignments whose text is longer than "=": they end, rather than start, at the
// aligned column.
struct OperatorWidthRow {
    uint32_t operatorId;
    uint64_t extraWidth;
};
constexpr std::array kWideAssignments{
    OperatorWidthRow{OperatorId::PlusAssign, 1},       OperatorWidthRow{OperatorId::MinusAssign, 1},
    OperatorWidthRow{OperatorId::MultiplyAssign, 1},   OperatorWidthRow{OperatorId::DivideAssign, 1},
    OperatorWidthRow{OperatorId::ModuloAssign, 1},     OperatorWidthRow{OperatorId::BitOrAssign, 1},
    OperatorWidthRow{OperatorId::BitXorAssign, 1},     OperatorWidthRow{OperatorId::BitAndAssign, 1},
    OperatorWidthRow{OperatorId::ShiftLeftAssign, 2},  OperatorWidthRow{OperatorId::ShiftRightAssign, 2},
    OperatorWidthRow{OperatorId::LogicalOrAssign, 2},  OperatorWidthRow{OperatorId::LogicalAndAssign, 2},
};

// A plain "=" and a token that is no operator have no extra width, so callers need not tell them
// apart.
uint64_t extraWidthOf(const Token& token) {
    if (token.kind != TokenKind::Operator) return 0;
    for (const OperatorWidthRow& row : kWideAssignments) {
        if (row.operatorId == token.id) return row.extraWidth;
    }
    return 0;
}

// The lower limit keeps a negative count from becoming a huge size in the conversion.
std::string spaces(int64_t count) { return std::string(static_cast<size_t>(std::max<int64_t>(count, 0)), ' '); }

}  // namespace

// Measures the text as it will be after the edits registered so far, not as it stands in the
// source, from `start` up to but not including `end`. Spacing edits must therefore be registered
// before an alignment measures the line.
uint64_t Formatter::Impl::lineWidth(const TokenPtr& start, const TokenPtr& end) const {
    int64_t width = 0;
    for (TokenPtr token = start; token && token != end; token = nextOf(token)) {
        width += token->position.utf16Length + edits.lengthChangeOf(token);
    }
    return static_cast<uint64_t>(std::max<int64_t>(width, 0));
}

void Formatter::Impl::alignGroup(uint64_t code, const std::vector<AlignmentEntry>& entries) {
    // The whitespace that receives an entry's padding, when the aligned token has one before it.
    const auto whitespaceBefore = [](const AlignmentEntry& entry) {
        // The whitespace before the target is left out of the width, since the padding is going to
        // replace it. Without such whitespace the padding is put in front of the target.
        if (entry.start == entry.target) return TokenPtr();
        const TokenPtr before = entry.target->prevToken.lock();
        return before && isWhitespace(*before) ? before : TokenPtr();
    };
    uint64_t extra = 0;
    uint64_t widest = 0;
    std::vector<uint64_t> widths;
    // Measures the whole group first, because the common column is known only after the widest
    // line.
    for (const AlignmentEntry& entry : entries) {
        if (code == kAssignmentGroup) extra = std::max(extra, extraWidthOf(*entry.target));
        const TokenPtr whitespace = whitespaceBefore(entry);
        widths.push_back(lineWidth(entry.start, whitespace ? whitespace : entry.target));
        widest = std::max(widest, widths.back());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const AlignmentEntry& entry = entries[i];
        const uint64_t own = code == kAssignmentGroup ? extraWidthOf(*entry.target) : 0;
        // For `a = 1` and `long += 2` the widths are 1 and 4, widest is 4 and extra is 1. The
        // first line gets target 6 and 5 spaces, the second target 5 and 1 space, so both
        // operators end at column 7 and their "=" stand under each other.
        const int64_t target = static_cast<int64_t>(widest + extra + 1 - own);
        const int64_t padding = std::max<int64_t>(target - static_cast<int64_t>(widths[i]), 1);
        if (const TokenPtr whitespace = whitespaceBefore(entry)) {
            edits.setReplaceEdit(code, whitespace, padding);
        } else {
            edits.setPrependEdit(code, entry.target, padding);
        }
    }
}

void Formatter::Impl::flushGroup(uint64_t code) {
    std::vector<AlignmentEntry>& group = groups[code - kLineCommentGroup];
    // A single line has nothing to align with, so its own spacing stays. The group is emptied
    // either way and the next matching line starts a new one.
    if (group.size() > 1) alignGroup(code, group);
    group.clear();
}

bool Formatter::Impl::continuesGroups(const Line& line) const {
    using support::Autoformat::CommentKind;
    if (line.continued) return false;
    // The count includes the line at hand, because format() raises it before the alignment is
    // collected. With a setting of 0, a blank line therefore ends the groups.
    if (line.blank) return state->nonCodeLines <= layer->align_consecutive_lines_across_noncode_lines();
    // A code line that does not take part in a group ends it. What remains below are lines of
    // comments alone, where the setting decides whether block comments may stand between aligned
    // lines.
    if (!line.nonCode) return false;
    switch (layer->align_consecutive_lines_across_comments()) {
    case CommentKind::None: return false;
    case CommentKind::Line: return !hasBlockComment(line);
    case CommentKind::Short: return true;
    }
    return false;
}

bool Formatter::Impl::hasBlockComment(const Line& line) {
    for (TokenPtr token = line.start; token && token != line.end; token = nextOf(token)) {
        if (token->kind == TokenKind::Comment && token->highlightKind == HighlightKind::CommentBlock) return true;
    }
    return false;
}

// For each kind of group, a line either adds its token or, unless it is a gap that
// continuesGroups() allows, closes the group. It has to run after the line's spacing rules, whose
// edits count in the width when a group is closed.
void Formatter::Impl::collectAlignment(const Line& line) {
    const TokenPtr& statement = line.statement;
    const bool continues = continuesGroups(line);
    const auto add = [&](uint64_t code, const TokenPtr& target) {
        // The target may be empty, as when a role is not there. The line then adds no entry, but
        // does not close the group either.
        if (target && !line.continued) groups[code - kLineCommentGroup].push_back({line.start, target});
    };
    const auto flushUnlessContinued = [&](std::initializer_list<uint64_t> codes) {
        if (continues) return;
        for (const uint64_t code : codes) flushGroup(code);
    };

    bool assignment = false;
    if (layer->align_consecutive_assignment_operators() && statement && statement->kind == TokenKind::Operator &&
        statement->id >= OperatorId::Assign && statement->id <= OperatorId::LogicalAndAssign && !line.continued) {
        if (statement->id == OperatorId::Assign) {
            const TokenPtr left = firstChild(statement);
            // Several targets on the left, as in `a, b = f()`, take part only with the setting for
            // them, and compound operators such as `+=` with another one.
            assignment = (left && !isOperator(left, OperatorId::Comma)) ||
                         layer->align_consecutive_assignments_including_multi();
        } else {
            assignment = layer->align_consecutive_assignments_including_short();
        }
    }
    if (assignment) add(kAssignmentGroup, statement);
    else flushUnlessContinued({kAssignmentGroup});

    const auto namedValues = [&](uint32_t keyword, bool names, bool values, uint64_t nameCode, uint64_t valueCode) {
        // The name is read from the second child, and the three children ensure that a value is
        // there as well. A declaration without a value does not take part and is treated like any
        // other line.
        const bool takesPart = (names || values) && statement && statement->isKeyword(keyword) &&
                               statement->children.size() >= 3 && !line.continued;
        if (takesPart) {
            if (names) add(nameCode, childAt(statement, 1));
            if (values) add(valueCode, statement->findRole("operator"));
            return;
        }
        const TokenPtr parent = statement ? statement->parent.lock() : TokenPtr();
        const bool blockEnd = statement && statement->isKeyword(KeywordId::End) && parent && parent->isKeyword(keyword);
        // The `end` that closes a property's block belongs to that property and leaves the
        // property groups open. Constants have no such exception.
        if (!(keyword == KeywordId::Property && blockEnd)) flushUnlessContinued({nameCode, valueCode});
    };
    namedValues(KeywordId::Property, layer->align_consecutive_property_names(), layer->align_consecutive_property_values(),
                kPropertyNameGroup, kPropertyValueGroup);
    namedValues(KeywordId::Constant, layer->align_consecutive_constant_names(), layer->align_consecutive_constant_values(),
                kConstantNameGroup, kConstantValueGroup);

    const bool names = layer->align_consecutive_variable_declaration_names();
    const bool values = layer->align_consecutive_variable_declaration_values();
    bool declaration = (names || values) && statement && statement->kind == TokenKind::Local &&
                       statement->children.size() >= 2 && !line.continued;
    if (declaration && isOperator(firstChild(statement), OperatorId::Comma)) {
        declaration = layer->align_consecutive_variable_declarations_including_multi();
    }
    if (declaration) {
        // The first token of the subtree is taken, because the alignment needs the place where the
        // name starts in the text, and an operator node such as a comma lies further right.
        if (names) add(kDeclarationNameGroup, firstChild(statement)->firstToken());
        if (values) add(kDeclarationValueGroup, statement->findRole("operator"));
    } else {
        flushUnlessContinued({kDeclarationNameGroup, kDeclarationValueGroup});
    }

    const bool endsWithLineComment = line.last && line.last->kind == TokenKind::Comment &&
                                     line.last->highlightKind == HighlightKind::CommentLine;
    // Three outcomes: an eligible trailing comment joins the group, one on a continued line or
    // with the setting off leaves it as it is, and a line without a trailing line comment closes
    // it. The setting for gaps plays no part here.
    if (endsWithLineComment && layer->align_consecutive_line_comments() && !line.continued) {
        add(kLineCommentGroup, line.last);
    } else if (!endsWithLineComment) {
        flushGroup(kLineCommentGroup);
    }
}

// Depends on indent() having set lineIndentation for this same line. Each entry runs from the
// start of a physical line to its backslash, so the last physical line, which has none, is not in
// the group.
void Formatter::Impl::collectContinuedLine(const Line& line) {
    if (!line.continued || line.multiLine || !layer->align_multiline_statements()) return;
    ContinuedGroup group;
    group.indentation = lineIndentation;
    TokenPtr physicalStart = line.start;
    for (TokenPtr token = line.start; token && token != line.end; token = nextOf(token)) {
        if (!isContinuation(*token)) continue;
        group.entries.push_back({physicalStart, token});
        physicalStart = nextOf(token);
    }
    // Two backslashes are needed for an alignment, that is, a statement of at least three physical
    // lines.
    if (group.entries.size() > 1) continuedGroups.push_back(std::move(group));
}

void Formatter::Impl::alignContinuedLines() {
    for (const ContinuedGroup& group : continuedGroups) {
        std::vector<TokenPtr> whitespaces;
        std::vector<uint64_t> widths;
        uint64_t widest = 0;
        for (const AlignmentEntry& entry : group.entries) {
            const TokenPtr before = entry.target->prevToken.lock();
            const TokenPtr whitespace =
                entry.target != entry.start && before && isWhitespace(*before) ? before : TokenPtr();
            whitespaces.push_back(whitespace);
            widths.push_back(lineWidth(entry.start, whitespace ? whitespace : entry.target));
            widest = std::max(widest, widths.back());
        }
        // One space is left between the widest line and its backslash, and the others are padded
        // to the same column.
        const int64_t target = static_cast<int64_t>(widest) + 1;
        const auto indentLength = static_cast<int64_t>(group.indentation.size());
        for (size_t i = 0; i < group.entries.size(); ++i) {
            const AlignmentEntry& entry = group.entries[i];
            const TokenPtr& whitespace = whitespaces[i];
            const int64_t width = static_cast<int64_t>(widths[i]);
            const TokenPtr before = (whitespace ? whitespace : entry.target)->prevToken.lock();
            // Directly after the previous continuation there is no code, and the replaced
            // whitespace includes the indentation, so this is put back into the text. With an
            // indentation of 4, a widest line of 20 and a width of 0, that is 4 plus 17
            // characters, which gives the target of 21.
            const bool onlyWhitespace = before && isContinuation(*before);
            const std::string text = onlyWhitespace ? group.indentation + spaces(target - indentLength - width)
                                                    : spaces(target - width);
            if (whitespace) edits.setReplaceEdit(kMultilinePriority, whitespace, text);
            else edits.setPrependEdit(kMultilinePriority, entry.target, text);
        }
    }
}

void Formatter::Impl::blockComments(const Line& line) {
    const bool trim = layer->trim_trailing_spaces_in_comments();
    const Amount around = layer->spaces_around_inline_block_comments();
    const Amount inside = layer->spaces_inside_singleline_block_comments();
    if (!trim && around == Amount::Ignore && inside == Amount::Ignore) return;
    for (TokenPtr comment = line.start; comment && comment != line.end; comment = nextOf(comment)) {
        if (comment->kind != TokenKind::Comment || comment->highlightKind != HighlightKind::CommentBlock) continue;
        const auto notWhitespace = [](const TokenPtr& t) { return t->kind != TokenKind::Whitespace; };
        const TokenPtr previous = comment->findPrevious(notWhitespace);
        const TokenPtr following = comment->findNext(notWhitespace);
        // A comment is inline when code shares its first line before it or its last line after it.
        // The root token of kind File also counts as a previous token and has to be left out, or a
        // comment at the top would seem inline.
        const bool isInline =
            (previous && previous->kind != TokenKind::File && lastLineOf(*previous) == comment->position.line) ||
            (following && following->kind != TokenKind::NewLine && following->position.line == lastLineOf(*comment));
        if (isInline) {
            const TokenPtr before = comment->prevToken.lock();
            applyAmount(edits, before && isWhitespace(*before) ? before : TokenPtr(), comment, false, around,
                        kInlineBlockCommentPriority);
            const TokenPtr after = nextOf(comment);
            // Before a line break or at the end of the document no space is set, as it would
            // trail.
            if (after && after->kind != TokenKind::NewLine) {
                applyAmount(edits, isWhitespace(*after) ? after : TokenPtr(), comment, true, around,
                            kInlineBlockCommentPriority);
            }
        }
        const std::string text = commentText(*comment);
        const auto& pieces = comment->position.linePieces;
        if (pieces.empty()) {
            size_t openRun = 0, closeStart = 0, closeRun = 0;
            if (!singleLineBlockRuns(text, openRun, closeStart, closeRun)) continue;
            const CommentLine whole{edits, comment, comment->position.line, comment->position.column, text};
            whole.spaceRun(2, openRun, inside);
            // Both edits are given in offsets of the original text, so the first one does not
            // shift the second.
            whole.spaceRun(closeStart, closeRun, inside);
            continue;
        }
        if (!trim) continue;
        size_t offset = 0;
        // The last piece is left out, since it ends with the closing mark and not with a line
        // break, and has no trailing blanks to trim.
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::string_view part = std::string_view(text).substr(offset, pieces[i].byteLength);
            const CommentLine piece{edits, comment, comment->position.line + static_cast<uint32_t>(i),
                                    i == 0 ? comment->position.column : 1u, part};
            if (!part.empty()) piece.trimTrailing();
            // Skips the line break too, which may be longer than one byte: after a piece of 10
            // bytes ended by "\r\n" the next one starts at offset 12.
            offset += pieces[i].byteLength + pieces[i].breakLength;
        }
    }
}

void Formatter::Impl::lineComment(const Line& line) {
    const TokenPtr& comment = line.last;
    if (!comment || comment->kind != TokenKind::Comment || comment->highlightKind != HighlightKind::CommentLine) return;
    const bool trim = layer->trim_trailing_spaces_in_comments();
    const Amount before = layer->spaces_before_line_comments();
    const Amount inside = layer->spaces_inside_line_comments();
    if (!trim && before == Amount::Ignore && inside == Amount::Ignore) return;
    // A comment that starts its line is placed by the indentation rule alone.
    if (comment != line.firstSignificant) spaceBefore(edits, comment, before, kBeforeLineCommentPriority);
    const std::string text = commentText(*comment);
    const CommentLine whole{edits, comment, comment->position.line, comment->position.column, text};
    if (text.starts_with("//")) {
        const size_t run = countSpaces(text, 2);
        // A third slash marks a documentation comment, which keeps its own spacing.
        const bool documentation = text.size() > 2 && text[2] == '/';
        // Needs something after the run: a comment of slashes and spaces alone has no words to set
        // apart, and its blanks are left to the trimming below.
        if (2 + run < text.size() && !documentation) whole.spaceRun(2, run, inside);
    }
    if (trim && !text.empty()) whole.trimTrailing();
}

// Called after the line has been formatted, so a directive at its end takes effect from the next
// line on. It returns false, with `error` filled, just for settings that cannot be applied; a line
// without a directive, or with an unknown text, gives true.
bool Formatter::Impl::applyDirective(const Line& line, core::String& error) {
    if (!line.last || line.last->kind != TokenKind::Comment || !line.last->value.isMap()) return true;
    const core::Var directive = line.last->value.get(core::Var(core::String("autoformat")), false);
    if (directive.isString()) {
        const std::string text = directive.toString().toStdString();
        if (const SettingsLayer::Directive operation = SettingsLayer::directive(text)) {
            layer = operation(layer);
            return true;
        }
        for (const IndentDirectiveRow& row : kIndentDirectives) {
            if (text != row.text) continue;
            if (row.step > 0) ++state->indentLevel;
            else if (state->indentLevel > 0) --state->indentLevel;
        }
        return true;
    }
    if (!directive.isMap()) return true;
    // The place in the form file:line:column, prepared before the attempt because both error
    // messages need it.
    const core::String place = core::String("%1:%2:%3")
                                   .arg(core::String(line.last->fileName()))
                                   .arg(core::String(std::to_string(line.last->position.line)))
                                   .arg(core::String(std::to_string(line.last->position.column)))
                                   .toString();
    try {
        // If this throws, the assignment does not happen and the previous layer stays in force.
        layer = SettingsLayer::applySettings(layer, directive);
    } catch (const support::JSON::ValueNotFound& missing) {
        error = core::String("Value not found at %1 at %2, expected type `%3`")
                    .arg(missing.keyPath)
                    .arg(place)
                    .arg(missing.expected)
                    .toString();
        return false;
    } catch (const support::JSON::InvalidValue& invalid) {
        core::String encountered;
        invalid.value.dynamicTypeName(encountered, false);
        error = core::String("Invalid value at %1 at %2, expected type `%3`, encountered `%4` %5")
                    .arg(invalid.keyPath)
                    .arg(place)
                    .arg(invalid.expected)
                    .arg(encountered)
                    .arg(invalid.value.toString())
                    .toString();
        return false;
    }
    return true;
}

// The counterpart of levelBefore(). An `if` at level 1 is written at 1 and raises the level to 2
// here, for the lines inside it.
void Formatter::Impl::levelAfter(const Line& line) {
    const LevelEffect effect = levelEffectOf(line.statement);
    if (effect == LevelEffect::Indent || effect == LevelEffect::DedentIndent) ++state->indentLevel;
}

void Formatter::Impl::endOfDocument(const Line* lastLine) {
    // The code-moving groups first, so that the trailing comments align after them.
    for (uint64_t code = kAssignmentGroup; code <= kPropertyValueGroup; ++code) flushGroup(code);
    flushGroup(kLineCommentGroup);
    alignContinuedLines();
    // A document without any tokens has no last line and nothing to treat.
    if (!lastLine) return;
    const Amount amount = lastEmptyLineAmount(layer->last_empty_line());
    // The last line has no line break, so there are no closing blank lines to trim. If the setting
    // asks for one, a break is inserted after the last token, in the style remembered by
    // readLine().
    if (!lastLine->end) {
        if (lastLine->last && (amount == Amount::Single || amount == Amount::AtLeastOne)) {
            const auto at = positionOfToken(lastLine->last, true);
            edits.setCustomEdit(kStrongestEditPriority, TokenPtr(), lineEnding, support::JSON::LSP::Range{at, at});
        }
        return;
    }
    // The blank lines still pending are those at the end of the document, since a later line with
    // content would have cleared them. They follow the setting for the last empty line.
    trimEmptyLines(edits, state->blankLines, layer->max_consecutive_empty_lines(), amount, kStrongestEditPriority);
}

Formatter::Formatter(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Formatter::~Formatter() = default;

// Stores the callbacks without calling them; settings and document are fetched when format() runs.
std::unique_ptr<Formatter> Formatter::create(FindDocument findDocument, LoadSettings loadSettings, std::string path) {
    auto impl = std::make_unique<Impl>();
    impl->findDocument = std::move(findDocument);
    impl->loadSettings = std::move(loadSettings);
    impl->path = std::move(path);
    return std::unique_ptr<Formatter>(new Formatter(std::move(impl)));
}

Amount Formatter::lastEmptyLineAmount(SimpleAmount value) {
    // Indexed by the numeric value of SimpleAmount, so the order has to match that enum. A value
    // added there needs an entry here, or the access runs past the array.
    static constexpr std::array kAmounts{Amount::Ignore, Amount::Remove, Amount::Single, Amount::AtLeastOne};
    return kAmounts[static_cast<size_t>(value)];
}

// Fills the edit registry and leaves the document text alone. False means that the document was
// not found, with `error` untouched, or that a directive was invalid, with `error` set; edits
// registered before that point remain in the registry.
bool Formatter::format(core::String& error, const support::JSON::LSP::FormattingOptions* options) {
    Impl& pass = *m_impl;
    pass.layer = pass.loadSettings(options, pass.path);
    // The steps below use the layer without testing it, so a loader that yields none is answered
    // with an empty one.
    if (!pass.layer) pass.layer = std::make_shared<SettingsLayer>(nullptr, SettingsLayer::Kind::Base, "empty");
    const TokenPtr root = pass.findDocument(pass.path);
    if (!root) return false;

    TokenPtr documentLast = root;
    // Found once before the walk, as the last line needs it when it ends without a newline.
    for (TokenPtr token = nextOf(root); token; token = nextOf(token)) documentLast = token;

    Line lastLine;
    bool walked = false;
    for (TokenPtr start = nextOf(root); start;) {
        const Line line = pass.readLine(start, documentLast);
        // Counted before the rules run, since continuesGroups() expects the current line to be
        // included.
        if (line.nonCode) ++pass.state->nonCodeLines;
        if (!pass.disabled()) pass.emptyLines(line);
        // Runs even while formatting is disabled, as do the directive and levelAfter() below. The
        // level stays right across the disabled stretch, and a directive there can switch
        // formatting on again.
        const bool columnZero = pass.levelBefore(line);
        if (!pass.disabled()) {
            // The order counts: the statement's edits have to exist before widths are measured,
            // and indent() provides the text that collectContinuedLine() copies.
            pass.formatStatement(line.statement);
            pass.indent(line, columnZero);
            pass.trailingWhitespace(line);
            pass.blockComments(line);
            pass.lineComment(line);
            pass.collectAlignment(line);
            pass.collectContinuedLine(line);
        }
        if (!pass.applyDirective(line, error)) return false;
        pass.levelAfter(line);
        lastLine = line;
        walked = true;
        start = nextOf(line.end);
        if (!line.end) break;
    }
    // If formatting is disabled at this point, the end of the document, including its last line
    // break, stays as it is.
    if (pass.disabled()) return true;
    pass.endOfDocument(walked ? &lastLine : nullptr);
    return true;
}

void Formatter::textEdits(std::string_view documentText, const support::JSON::LSP::Range* range,
                          std::vector<support::JSON::LSP::TextEdit>& out) const {
    // The registry is filled by format(), so before that there is nothing to hand out.
    m_impl->edits.textEdits(documentText, range, out);
}

// The reference points into this object and must not outlive it.
const EditRegistry& Formatter::edits() const { return m_impl->edits; }

}  // namespace compiler
