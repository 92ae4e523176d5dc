// The layout rules that look beyond one token: alignment of consecutive lines and of continued
// lines, measured after the edits already registered, and the spacing inside and around
// comments.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "compiler/server/autoformat/formatter_pass.h"

namespace compiler {

using namespace formatting;
using support::Autoformat::Amount;

namespace {

// Pads lines so that chosen tokens share a column, and sets the blanks in and around comments, by
// registering edits and leaving the text alone. Line by line, `collectAlignment` files tokens into
// one group per code, and `flushGroup` hands a finished group to `alignGroup`.
// `collectContinuedLine` stores the physical lines of a continued line for `alignContinuedLines`
// to pad later. Widths come from `lineWidth`, which adds the length changes already in the shared
// `edits`, so results depend on order: edits that move a token must be registered before anything
// to its right is measured. `blockComments` and `lineComment` work on one line at a time and keep
// nothing between calls.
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

// The extra width is the operator's length beyond one character: 1 for "+=", 2 for "<<=". A token
// that is no operator, or an operator without a row in the table, counts as 0, just as "=" does.
uint64_t extraWidthOf(const Token& token) {
    if (token.kind != TokenKind::Operator) return 0;
    for (const OperatorWidthRow& row : kWideAssignments) {
        if (row.operatorId == token.id) return row.extraWidth;
    }
    return 0;
}

// The clamp matters because callers subtract widths: a count of -1 would otherwise become a huge
// `size_t` and the string constructor would throw.
std::string spaces(int64_t count) { return std::string(static_cast<size_t>(std::max<int64_t>(count, 0)), ' '); }

}  // namespace

// Sums UTF-16 lengths from `start` up to but not including `end`, each corrected by the edits
// registered so far. The sum is signed because an edit can shorten a token. With an empty `end`,
// or one that does not follow `start`, the walk runs to the last token of the document.
uint64_t Formatter::Impl::lineWidth(const TokenPtr& start, const TokenPtr& end) const {
    int64_t width = 0;
    for (TokenPtr token = start; token && token != end; token = nextOf(token)) {
        width += token->position.utf16Length + edits.lengthChangeOf(token);
    }
    return static_cast<uint64_t>(std::max<int64_t>(width, 0));
}

// Works in two passes, since no padding is known before the widest line is. Take "x = 1" and
// "count += 2": the widths are 1 and 5, `widest` is 5 and `extra` is 1. The "=" gets 5+1+1-0-1 = 6
// blanks and the "+=" gets 5+1+1-1-5 = 1, so both "=" characters stand at offset 7.
void Formatter::Impl::alignGroup(uint64_t code, const std::vector<AlignmentEntry>& entries) {
    // The whitespace that receives an entry's padding, when the aligned token has one before it.
    const auto whitespaceBefore = [](const AlignmentEntry& entry) {
        // When the target opens the measured stretch, the token before it belongs to the preceding
        // line and must not be replaced.
        if (entry.start == entry.target) return TokenPtr();
        const TokenPtr before = entry.target->prevToken.lock();
        return before && isWhitespace(*before) ? before : TokenPtr();
    };
    uint64_t extra = 0;
    uint64_t widest = 0;
    std::vector<uint64_t> widths;
    for (const AlignmentEntry& entry : entries) {
        if (code == kAssignmentGroup) extra = std::max(extra, extraWidthOf(*entry.target));
        // The widths count the blanks that stay to keep tokens apart.
        edits.keepTokensApart(entry.start, entry.target);
        const TokenPtr whitespace = whitespaceBefore(entry);
        // Measuring stops before the whitespace that the padding replaces; counting it would add
        // the old blanks to the new ones.
        widths.push_back(lineWidth(entry.start, whitespace ? whitespace : entry.target));
        widest = std::max(widest, widths.back());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const AlignmentEntry& entry = entries[i];
        const uint64_t own = code == kAssignmentGroup ? extraWidthOf(*entry.target) : 0;
        const int64_t target = static_cast<int64_t>(widest + extra + 1 - own);
        const int64_t padding = std::max<int64_t>(target - static_cast<int64_t>(widths[i]), 1);
        // Existing whitespace is replaced by the padding; where there is none, the padding goes in
        // front of the target itself. Both use the group's code as the priority of the edit.
        if (const TokenPtr whitespace = whitespaceBefore(entry)) {
            edits.setReplaceEdit(code, whitespace, padding);
        } else {
            edits.setPrependEdit(code, entry.target, padding);
        }
    }
}

// Ends a group: two or more entries are aligned, a single one is dropped because it has nothing to
// line up with. The group is empty afterwards in either case, so flushing twice does no harm.
void Formatter::Impl::flushGroup(uint64_t code) {
    std::vector<AlignmentEntry>& group = groups[code - kLineCommentGroup];
    // A comment's column counts the padding that alignment gives the code before it, which a
    // group still open may not have registered yet.
    if (code == kLineCommentGroup && codeGroupsOpen()) {
        // The entries move to the waiting list unmeasured. The `clear` that follows puts the
        // moved-from vector back into a known empty state, ready for the next comment group.
        if (group.size() > 1) waitingCommentGroups.push_back(std::move(group));
        group.clear();
        return;
    }
    if (group.size() > 1) alignGroup(code, group);
    group.clear();
    // Waiting comment groups are released by the flush that closes the last open code group.
    // Releasing them sooner would measure lines whose code may still be shifted by another group.
    if (code == kLineCommentGroup || codeGroupsOpen()) return;
    for (const std::vector<AlignmentEntry>& waiting : waitingCommentGroups) alignGroup(kLineCommentGroup, waiting);
    waitingCommentGroups.clear();
}

bool Formatter::Impl::codeGroupsOpen() const {
    // The offset of 1 skips the line-comment group at index 0. A group with a single entry counts
    // as open, since a later line may still join it.
    return std::any_of(groups.begin() + (kAssignmentGroup - kLineCommentGroup), groups.end(),
                       [](const std::vector<AlignmentEntry>& group) { return !group.empty(); });
}

// Tells whether a line without code lets open groups run on past it. A continued line or a line
// with code gives false, and its caller then closes the groups that the line does not join.
bool Formatter::Impl::continuesGroups(const Line& line) const {
    using support::Autoformat::CommentKind;
    if (line.continued) return false;
    // The limit is inclusive: with a setting of 1, a blank line keeps the groups open while the
    // state's count is 0 or 1, and ends them from 2 on.
    if (line.blank) return state->nonCodeLines <= layer->align_consecutive_lines_across_noncode_lines();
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

// Offers the line to each kind of group in turn. A line that fits a kind is added to its group;
// one that does not closes that group, unless `continues` holds. Nothing is measured until a group
// is flushed, so the column of a group is settled by its complete set of lines.
void Formatter::Impl::collectAlignment(const Line& line) {
    const TokenPtr& statement = line.statement;
    const bool continues = continuesGroups(line);
    const auto add = [&](uint64_t code, const TokenPtr& target) {
        // An empty target neither joins nor ends the group: a declaration without a value leaves
        // the value group open for the next one that has a value.
        if (!target || line.continued) return;
        // A token that the parser presumed (the "=" of a name before a value) has no column in
        // the text to align: its line ends the group.
        if (target->synthetic) flushGroup(code);
        else groups[code - kLineCommentGroup].push_back({line.start, target});
    };
    const auto flushUnlessContinued = [&](std::initializer_list<uint64_t> codes) {
        if (continues) return;
        // The order of the codes counts: names are flushed before values, so that the value widths
        // include the name padding. For "int a = 1" and "string bb = 2" the names get 4 and 1
        // blanks, the parts before "=" then measure 8 and 9, and the "=" signs get 2 and 1.
        for (const uint64_t code : codes) flushGroup(code);
    };

    bool assignment = false;
    // The range test relies on the ids of the assignment operators lying between `Assign` and
    // `LogicalAndAssign`. A plain "=" with a "," list on its left needs the multi setting, a
    // compound operator the short one.
    if (layer->align_consecutive_assignment_operators() && statement && statement->kind == TokenKind::Operator &&
        statement->id >= OperatorId::Assign && statement->id <= OperatorId::LogicalAndAssign && !line.continued) {
        if (statement->id == OperatorId::Assign) {
            const TokenPtr left = firstChild(statement);
            assignment = (left && !isOperator(left, OperatorId::Comma)) ||
                         layer->align_consecutive_assignments_including_multi();
        } else {
            assignment = layer->align_consecutive_assignments_including_short();
        }
    }
    if (assignment) add(kAssignmentGroup, statement);
    else flushUnlessContinued({kAssignmentGroup});

    const auto namedValues = [&](uint32_t keyword, bool names, bool values, uint64_t nameCode, uint64_t valueCode) {
        const bool takesPart = (names || values) && statement && statement->isKeyword(keyword) &&
                               statement->children.size() >= 3 && !line.continued;
        if (takesPart) {
            if (names) add(nameCode, childAt(statement, 1));
            if (values) add(valueCode, statement->findRole("operator"));
            return;
        }
        const TokenPtr parent = statement ? statement->parent.lock() : TokenPtr();
        const bool blockEnd = statement && statement->isKeyword(KeywordId::End) && parent && parent->isKeyword(keyword);
        // The `end` that closes a property block leaves the property groups open, so the next
        // property can still line up with the one before the `end`. Constants have no such
        // exception.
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
    // A declaration's first child is its type; the declared name, or the "," list of several
    // names, comes second.
    const TokenPtr declared = declaration ? childAt(statement, 1) : TokenPtr();
    if (declaration && isOperator(declared, OperatorId::Comma)) {
        declaration = layer->align_consecutive_variable_declarations_including_multi();
    }
    if (declaration) {
        // For a "," list, `firstToken` picks the token where the list begins, so the first name is
        // aligned and the others follow it.
        if (names) add(kDeclarationNameGroup, declared->firstToken());
        if (values) add(kDeclarationValueGroup, statement->findRole("operator"));
    } else {
        flushUnlessContinued({kDeclarationNameGroup, kDeclarationValueGroup});
    }

    const bool endsWithLineComment = line.last && line.last->kind == TokenKind::Comment &&
                                     line.last->highlightKind == HighlightKind::CommentLine;
    // The test looks at the last token alone, so a line that holds nothing but a line comment can
    // join as well. A line without a closing line comment ends the group at once, even a blank one
    // across which the code groups run on.
    if (endsWithLineComment && layer->align_consecutive_line_comments() && !line.continued) {
        add(kLineCommentGroup, line.last);
    } else if (!endsWithLineComment) {
        flushGroup(kLineCommentGroup);
    }
}

// Cuts the line at its continuation tokens: each entry runs from the start of a physical line to
// the backslash that ends it. The last physical line has no backslash and gives no entry, so a
// statement needs at least three physical lines to form a group.
void Formatter::Impl::collectContinuedLine(const Line& line) {
    if (!line.continued || line.multiLine || !layer->align_multiline_statements()) return;
    ContinuedGroup group;
    // The indentation is copied because `lineIndentation` belongs to the line being walked and has
    // changed by the time the group is aligned.
    group.indentation = lineIndentation;
    TokenPtr physicalStart = line.start;
    for (TokenPtr token = line.start; token && token != line.end; token = nextOf(token)) {
        if (!isContinuation(*token)) continue;
        group.entries.push_back({physicalStart, token});
        physicalStart = nextOf(token);
    }
    if (group.entries.size() > 1) continuedGroups.push_back(std::move(group));
}

// Puts the backslashes of a group one blank after its widest physical line: widths of 10 and 14
// give a target of 15 and paddings of 5 and 1. It has to run after the other edits on these lines
// are registered, because the widths include them.
void Formatter::Impl::alignContinuedLines() {
    for (const ContinuedGroup& group : continuedGroups) {
        std::vector<TokenPtr> whitespaces;
        std::vector<uint64_t> widths;
        uint64_t widest = 0;
        for (const AlignmentEntry& entry : group.entries) {
            edits.keepTokensApart(entry.start, entry.target);
            const TokenPtr before = entry.target->prevToken.lock();
            const TokenPtr whitespace =
                entry.target != entry.start && before && isWhitespace(*before) ? before : TokenPtr();
            whitespaces.push_back(whitespace);
            widths.push_back(lineWidth(entry.start, whitespace ? whitespace : entry.target));
            widest = std::max(widest, widths.back());
        }
        const int64_t target = static_cast<int64_t>(widest) + 1;
        const auto indentLength = static_cast<int64_t>(group.indentation.size());
        for (size_t i = 0; i < group.entries.size(); ++i) {
            const AlignmentEntry& entry = group.entries[i];
            const TokenPtr& whitespace = whitespaces[i];
            const int64_t width = static_cast<int64_t>(widths[i]);
            const TokenPtr before = (whitespace ? whitespace : entry.target)->prevToken.lock();
            // A continuation directly before the padding means that the physical line is empty up
            // to its backslash. Its padding is then built from the line's own indentation plus
            // blanks: with an indentation of 4 and a target of 21, that is 4 + 17 characters,
            // which puts the backslash in the common column.
            const bool onlyWhitespace = before && isContinuation(*before);
            const std::string text = onlyWhitespace ? group.indentation + spaces(target - indentLength - width)
                                                    : spaces(target - width);
            if (whitespace) edits.setReplaceEdit(kMultilinePriority, whitespace, text);
            else edits.setPrependEdit(kMultilinePriority, entry.target, text);
        }
    }
}

namespace {

constexpr uint64_t kInlineBlockCommentPriority = 2;
constexpr uint64_t kBeforeLineCommentPriority = 3;

// The text of a comment: its value, or the text a directive comment was written with.
std::string commentText(const Token& comment) {
    if (!comment.value.isMap()) return comment.valueText();
    const core::Var raw = comment.value.get(core::Var(core::String("raw")), false);
    return raw.isValid() ? raw.toString().toStdString() : std::string();
}

// The line that holds the end of a token's text.
uint32_t lastLineOf(const Token& token) {
    const size_t pieces = token.position.linePieces.size();
    return token.position.line() + static_cast<uint32_t>(pieces > 0 ? pieces - 1 : 0);
}

// Counts blanks, not tabs, and gives 0 when `from` is at or past the end of the text.
size_t countSpaces(const std::string& text, size_t from) {
    size_t count = 0;
    while (from + count < text.size() && text[from + count] == ' ') ++count;
    return count;
}

bool isSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Edits inside a comment's text: ranges on one line of the comment, given by byte offsets in
// that line's part of the text, which starts at `column` (1-based, UTF-16 units).
struct CommentLine {
    // The references and the text view are borrowed, so a `CommentLine` must not outlive the
    // comment token or the string it was built from.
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
        // A run that already satisfies the amount gets no edit. With `Single`, a run of 0 becomes
        // an insertion at an empty range and a run of 3 is replaced by one blank; `AtLeastOne`
        // leaves longer runs as they are.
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
    // An inside that is empty or all blanks is refused: its opening and closing runs would be the
    // same characters and would be edited twice.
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
        // Inline means that another token shares the comment's first line before it or its last
        // line after it. The two ends are compared separately because a block comment can span
        // lines. The file's root token does not count as a neighbour.
        const bool isInline =
            (previous && previous->kind != TokenKind::File && lastLineOf(*previous) == comment->position.line()) ||
            (following && following->kind != TokenKind::NewLine && following->position.line() == lastLineOf(*comment));
        if (isInline) {
            const TokenPtr before = comment->prevToken.lock();
            applyAmount(edits, before && isWhitespace(*before) ? before : TokenPtr(), comment, false, around,
                        kInlineBlockCommentPriority);
            const TokenPtr after = nextOf(comment);
            // Nothing is set after a comment that ends its line, since blanks there would be
            // trailing whitespace.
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
            const CommentLine whole{edits, comment, comment->position.line(), comment->position.column, text};
            whole.spaceRun(2, openRun, inside);
            whole.spaceRun(closeStart, closeRun, inside);
            continue;
        }
        if (!trim) continue;
        size_t offset = 0;
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::string_view part = std::string_view(text).substr(offset, pieces[i].byteLength);
            const CommentLine piece{edits, comment, comment->position.line() + static_cast<uint32_t>(i),
                                    i == 0 ? comment->position.column : 1u, part};
            if (!part.empty()) piece.trimTrailing();
            // The line break is skipped apart from the text, so it stays out of the next `part`.
            // `trimTrailing` treats line break characters as blanks and would otherwise remove
            // them and join the lines.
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
    const CommentLine whole{edits, comment, comment->position.line(), comment->position.column, text};
    if (text.starts_with("//")) {
        const size_t run = countSpaces(text, 2);
        // A third slash marks a documentation comment, which keeps its own spacing.
        const bool documentation = text.size() > 2 && text[2] == '/';
        // A comment of slashes and blanks alone is passed over, so its blanks are not spaced here
        // and also trimmed below. With `Single`, "//x" has a run of 0 and gets one blank at offset
        // 2.
        if (2 + run < text.size() && !documentation) whole.spaceRun(2, run, inside);
    }
    if (trim && !text.empty()) whole.trimTrailing();
}

}  // namespace compiler
