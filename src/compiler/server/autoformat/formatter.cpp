// The line walk of the formatter: per line the statement token, the indentation level and its
// conditional-compilation states, empty lines, trailing whitespace and the directive that ends
// the line; at the end the treatment of the document's last line break.
#include "compiler/server/autoformat/formatter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "support/json/text_edits.h"
#include "compiler/server/autoformat/formatter_pass.h"
#include "compiler/server/autoformat/lexeme_runs.h"
#include "support/json/json_mapping.h"

namespace compiler {

using namespace formatting;
using support::Autoformat::Amount;
using support::Autoformat::Behaviour;
using support::Autoformat::Indents;
using support::Autoformat::SettingsLayer;
using support::Autoformat::SimpleAmount;

namespace {

// Edit priorities of the rules built here.
constexpr uint64_t kTrailingSpacesPriority = 22;
constexpr uint64_t kIndentationPriority = 32;
constexpr uint64_t kEmptyLinesPriority = 33;

// What a statement keyword does to the indentation level around its line.
enum class LevelEffect : uint8_t { None, OpenBranch, OpenElseBranch, CloseBranches, ColumnZero, Dedent, Indent, DedentIndent };

struct KeywordLevelRow {
    uint32_t keyword;
    LevelEffect effect;
};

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

LevelEffect levelEffectOf(const TokenPtr& statement) {
    if (!statement || statement->kind != TokenKind::Keyword) return LevelEffect::None;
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

// How many blocks the tree puts a declaration in. Where an `end` is missing, the parse ends the
// open blocks before the next declaration that cannot stand in them, so a count of the blocks
// opened on the lines above would put it deeper than the outline shows it.
uint32_t blockDepth(const TokenPtr& declaration) {
    uint32_t depth = 0;
    for (TokenPtr parent = declaration->parent.lock(); parent; parent = parent->parent.lock())
        if (levelEffectOf(parent) == LevelEffect::Indent) ++depth;
    return depth;
}

bool isDeclaration(const TokenPtr& statement) {
    return statement && statement->kind == TokenKind::Keyword &&
           (statement->id == KeywordId::Method || statement->id == KeywordId::Define ||
            statement->id == KeywordId::Instance);
}

// The keywords where the climb from a line's first token to its statement stops.
bool stopsClimb(const Token& token) {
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
constexpr std::array kIndentDirectives{IndentDirectiveRow{"increase_indent", 1}, IndentDirectiveRow{"decrease_indent", -1}};

}  // namespace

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
        lineEnding = line.end->sourceText;
        line.last = line.end == start ? TokenPtr() : line.end->prevToken.lock();
    } else {
        line.last = documentLast;
    }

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
            if (token->skipped) line.setAside = true;
        } else if (isContinuation(*token)) {
            line.continued = true;
        }
        if (!token->position.linePieces.empty() && !isContinuation(*token)) {
            line.multiLine = true;
            line.continued = true;
        }
    }
    return line;
}

void Formatter::Impl::emptyLines(const Line& line) {
    if (!line.blank) {
        // The blank lines beside a set-aside branch's lines are part of its text.
        if (!line.setAside && !afterSetAsideLine) {
            trimEmptyLines(edits, state->blankLines, layer->max_consecutive_empty_lines(), Amount::Remove,
                           kEmptyLinesPriority);
        }
        state->blankLines.clear();
        afterSetAsideLine = line.setAside;
    } else if (line.end) {
        state->blankLines.push_back(line.end);
    }
}

// Returns whether the line stands at column 0.
bool Formatter::Impl::levelBefore(const Line& line) {
    switch (levelEffectOf(line.statement)) {
    case LevelEffect::OpenBranch: state = openBranch(false); return true;
    case LevelEffect::OpenElseBranch: state = openBranch(true); return true;
    case LevelEffect::CloseBranches: state = closeBranches(); return true;
    case LevelEffect::ColumnZero: return true;
    case LevelEffect::Dedent:
    case LevelEffect::DedentIndent:
        if (state->indentLevel > 0) --state->indentLevel;
        break;
    default: break;
    }
    if (isDeclaration(line.statement)) state->indentLevel = std::min(state->indentLevel, blockDepth(line.statement));
    return line.blank;
}

void Formatter::Impl::indent(const Line& line, bool columnZero) {
    lineIndentation.clear();
    const Indents indents = layer->indents();
    if (indents == Indents::Ignore) return;
    std::string& text = lineIndentation;
    if (!columnZero) {
        const std::string unit = indents == Indents::UseTabs ? std::string("\t") : std::string(layer->indent_size(), ' ');
        for (uint32_t i = 0; i < state->indentLevel; ++i) text += unit;
    }
    const auto indentFirst = [&](const TokenPtr& first, bool afterContinuation) {
        if (!first) return;
        if (!isWhitespace(*first)) {
            edits.setPrependEdit(kIndentationPriority, first, text);
            return;
        }
        const std::string& own = first->sourceText;
        if (afterContinuation && own.starts_with(text)) {
            edits.setReplaceEdit(kIndentationPriority, first, own);
        } else {
            edits.setReplaceEdit(kIndentationPriority, first, text);
        }
    };
    indentFirst(line.start, false);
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
    // A backslash that ends the document is a line continuation without its line break yet (the
    // user is typing the next line): it is text, not a trailing blank.
    if (line.last && line.last != line.start && isWhitespace(*line.last)) {
        edits.setReplaceEdit(kTrailingSpacesPriority, line.last, std::string());
    }
}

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
    const core::String place = core::String("%1:%2:%3")
                                   .arg(core::String(line.last->fileName()))
                                   .arg(core::String(std::to_string(line.last->position.line())))
                                   .arg(core::String(std::to_string(line.last->position.column)))
                                   .toString();
    try {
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

void Formatter::Impl::levelAfter(const Line& line) {
    const LevelEffect effect = levelEffectOf(line.statement);
    if (effect == LevelEffect::Indent || effect == LevelEffect::DedentIndent) ++state->indentLevel;
}

void Formatter::Impl::endOfDocument(const Line* lastLine) {
    // The code-moving groups first, so that the trailing comments align after them.
    for (uint64_t code = kAssignmentGroup; code <= kPropertyValueGroup; ++code) flushGroup(code);
    flushGroup(kLineCommentGroup);
    alignContinuedLines();
    if (!lastLine) return;
    const Amount amount = lastEmptyLineAmount(layer->last_empty_line());
    if (!lastLine->end) {
        // A last line with code, a comment or a continuation ends with a line break as asked,
        // where the last token reads the same with it: after a string or a comment whose end is
        // not typed yet the break would be a part of it, and after a stray backslash a line
        // continuation.
        if (!lastLine->blank || lastLine->continued) {
            if (lastLine->last && (amount == Amount::Single || amount == Amount::AtLeastOne) &&
                !LexemeRuns().firstDifference({lastLine->last->sourceText, lineEnding})) {
                const auto at = positionOfToken(lastLine->last, true);
                edits.setCustomEdit(kStrongestEditPriority, TokenPtr(), lineEnding, support::JSON::LSP::Range{at, at});
            }
            return;
        }
        // Blanks after the last line break are an empty last line, not a line to end: they go,
        // and the empty lines before them count as at a text that ends with its line break.
        if (amount != Amount::Ignore) {
            for (TokenPtr token = lastLine->start; token; token = nextOf(token)) {
                edits.setRemoveEdit(kStrongestEditPriority, token);
            }
        }
    }
    const size_t kept =
        trimEmptyLines(edits, state->blankLines, layer->max_consecutive_empty_lines(), amount, kStrongestEditPriority);
    // An empty line at the end whose line break goes takes its blanks with it: left, they would
    // be a last line of blanks.
    for (size_t i = kept; i < state->blankLines.size(); ++i) {
        for (TokenPtr blank = state->blankLines[i]->prevToken.lock(); blank && isWhitespace(*blank);
             blank = blank->prevToken.lock()) {
            edits.setRemoveEdit(kStrongestEditPriority, blank);
        }
    }
}

Formatter::Formatter(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Formatter::~Formatter() = default;

std::unique_ptr<Formatter> Formatter::create(FindDocument findDocument, LoadSettings loadSettings, std::string path) {
    auto impl = std::make_unique<Impl>();
    impl->findDocument = std::move(findDocument);
    impl->loadSettings = std::move(loadSettings);
    impl->path = std::move(path);
    return std::unique_ptr<Formatter>(new Formatter(std::move(impl)));
}

Formatter::LoadSettings Formatter::settingsFiles(FormatSettingsSources sources) {
    return [sources = std::move(sources)](const support::JSON::LSP::FormattingOptions* options, const std::string& path) {
        return loadFormatSettings(sources, options, path);
    };
}

Amount Formatter::lastEmptyLineAmount(SimpleAmount value) {
    static constexpr std::array kAmounts{Amount::Ignore, Amount::Remove, Amount::Single, Amount::AtLeastOne};
    return kAmounts[static_cast<size_t>(value)];
}

bool Formatter::format(core::String& error, const support::JSON::LSP::FormattingOptions* options) {
    Impl& pass = *m_impl;
    pass.layer = pass.loadSettings(options, pass.path);
    if (!pass.layer) pass.layer = std::make_shared<SettingsLayer>(nullptr, SettingsLayer::Kind::Base, "empty");
    const TokenPtr root = pass.findDocument(pass.path);
    if (!root) return false;

    TokenPtr documentLast = root;
    for (TokenPtr token = nextOf(root); token; token = nextOf(token)) documentLast = token;

    Line lastLine;
    bool walked = false;
    StopPoll<> stop;
    for (TokenPtr start = nextOf(root); start;) {
        stop.step();
        const Line line = pass.readLine(start, documentLast);
        if (line.nonCode) ++pass.state->nonCodeLines;
        if (!pass.disabled()) pass.emptyLines(line);
        const bool columnZero = pass.levelBefore(line);
        if (!pass.disabled() && line.setAside) {
            // A line that the packer set aside (a branch it could not pack, a statement being
            // typed) has no tree that the rules could read its tokens' meaning from, and another
            // platform may compile it as written: of all the rules, only the indentation moves it.
            // A branch that packed is formatted as any code.
            pass.indent(line, columnZero);
        } else if (!pass.disabled()) {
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
    if (!pass.disabled()) pass.endOfDocument(walked ? &lastLine : nullptr);
    // Blanks that the rules removed between tokens that would then read as other tokens stay.
    pass.edits.keepTokensApart();
    return true;
}

void Formatter::textEdits(std::string_view documentText, const support::JSON::LSP::Range* range,
                          std::vector<support::JSON::LSP::TextEdit>& out) const {
    m_impl->edits.textEdits(documentText, range, out);
}

const EditRegistry& Formatter::edits() const { return m_impl->edits; }

}  // namespace compiler
