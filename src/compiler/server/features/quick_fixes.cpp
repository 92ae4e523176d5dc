// The quick fixes and their table. Every fix starts from the significant token that covers the
// first character of its diagnostic, checks the shape of the tokens around it and only then
// builds its edits, so a tree of another shape (a changed document, a broken one) yields none.
#include "compiler/server/features/quick_fixes.h"

#include <optional>
#include <utility>
#include <variant>

#include "compiler/code_model/expressions/dot_common.h"
#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/token.h"
#include "support/json/lsp_core.h"
#include "support/json/text_edits.h"

namespace compiler::features {

namespace LSP = support::JSON::LSP;

namespace {

using G = code_model::NoCodeGenerator;

TokenPtr startToken(const Analysis& analysis, const std::string& path, const LSP::Diagnostic& diagnostic) {
    return analysis.findTokenAt(path, uint64_t{diagnostic.range.start.line} + 1,
                                uint64_t{diagnostic.range.start.character} + 1, false);
}

TokenPtr parentOf(const TokenPtr& token) { return token ? token->parent.lock() : TokenPtr(); }
TokenPtr previousOf(const TokenPtr& token) { return token ? token->prevToken.lock() : TokenPtr(); }
TokenPtr nextOf(const TokenPtr& token) { return token ? token->nextToken.lock() : TokenPtr(); }

bool isOperator(const TokenPtr& token, uint32_t id) { return token && token->isOperator(id); }
bool isKeyword(const TokenPtr& token, uint32_t id) { return token && token->isKeyword(id); }
bool isWhitespace(const TokenPtr& token) { return token && token->kind == TokenKind::Whitespace; }

// The first and the last token of a subtree; the token itself where the subtree has none.
TokenPtr firstOf(const TokenPtr& token) {
    TokenPtr first = token->firstToken();
    return first ? first : token;
}
TokenPtr lastOf(const TokenPtr& token) {
    TokenPtr last = token->lastToken();
    return last ? last : token;
}

// Removes, walking the file's token sequence backwards from `from`, every token that is not a
// comment until `stop` (removed too when `withStop`). Walking the previous-token links from one
// token can only meet tokens of the same file that stand before it; when `stop` is not met on
// the way (it is missing, stands after `from` or in another file), the walk would empty the file
// up to its start, so nothing is added and the answer is false.
bool removeBackTo(TokenPtr from, const TokenPtr& stop, bool withStop, QuickFixEdits& edits) {
    if (!stop) return false;
    QuickFixEdits removed;
    for (TokenPtr token = std::move(from);; token = previousOf(token)) {
        if (!token) return false;
        if (token == stop && !withStop) break;
        if (token->kind != TokenKind::Comment) removed.push_back(TextEdit::removeToken(token));
        if (token == stop) break;
    }
    edits.insert(edits.end(), removed.begin(), removed.end());
    return true;
}

// Whether `token` starts at a zero-based protocol position.
bool startsAt(const TokenPtr& token, const LSP::Position& position) {
    return token->position.line() == uint64_t{position.line} + 1 &&
           token->position.column == uint64_t{position.character} + 1;
}

// Whether the current analysis takes `name` for a global constant written bare, the one form that
// "::" in front of the name qualifies without changing what it means.
bool isBareConstant(const Analysis& analysis, const TokenPtr& name) {
    const auto node = analysis.lookupTokenLink(name);
    const auto* dotless = dynamic_cast<const code_model::DotlessCommon<G>*>(node.get());
    return dotless && dotless->constant && !dotless->variable;
}

// The byte offset in `text` of a zero-based line and UTF-16 character; none past the line's end.
std::optional<size_t> byteOffsetOf(const std::string& text, uint32_t line, uint32_t character) {
    size_t at = 0;
    for (uint32_t skipped = 0; skipped < line; ++skipped) {
        at = text.find('\n', at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    uint64_t units = 0;
    while (units < character) {
        if (at >= text.size() || text[at] == '\n') return std::nullopt;
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        units += length == 4 ? 2 : 1;  // beyond the Basic Multilingual Plane: a surrogate pair
        at += length;
    }
    return at;
}

}  // namespace

// `int32 a []`: the brackets go and the element type becomes a typed map's key, `map[int32] a`.
// The packer has already rebuilt the declaration's type as index(map, type).
QuickFixEdits fixArray(const Analysis& analysis, const std::string& path, const std::string&,
                       const LSP::Diagnostic& diagnostic) {
    const TokenPtr bracket = startToken(analysis, path, diagnostic);
    if (!isOperator(bracket, OperatorId::LeftBracket)) return {};
    const TokenPtr closing = bracket->nextSignificant();
    if (!isOperator(closing, OperatorId::RightBracket)) return {};
    const TokenPtr index = childAt(parentOf(bracket), 0);
    if (!isOperator(index, OperatorId::Index)) return {};
    const TokenPtr type = childAt(index, 1);
    if (!type) return {};
    const LSP::Range range = rangeOfToken(type, true);
    return {TextEdit::removeToken(closing), TextEdit::removeToken(bracket), TextEdit::atPosition(range.end, 0, "]"),
            TextEdit::atPosition(range.start, 0, "map[")};
}

// `include_once` becomes `#include`. The tree holds the keyword only as noise of the directive it
// became, so the document's current text is what tells whether the keyword is still there.
QuickFixEdits fixIncludeOnce(const Analysis&, const std::string&, const std::string& text,
                             const LSP::Diagnostic& diagnostic) {
    static const std::string keyword("include_once");
    const std::optional<size_t> at = byteOffsetOf(text, diagnostic.range.start.line, diagnostic.range.start.character);
    if (!at || text.compare(*at, keyword.size(), keyword) != 0) return {};
    return {TextEdit::atPosition(diagnostic.range.start, keyword.size(), "#include")};
}

// `++x` becomes `x++` (and `--x` `x--`).
QuickFixEdits fixPreIncDecOperator(const Analysis& analysis, const std::string& path, const std::string&,
                                   const LSP::Diagnostic& diagnostic) {
    const TokenPtr operation = startToken(analysis, path, diagnostic);
    if (!isOperator(operation, OperatorId::Increment) && !isOperator(operation, OperatorId::Decrement)) return {};
    const TokenPtr operand = childAt(operation, 0);
    if (!operand) return {};
    const LSP::Range range = rangeOfToken(operand, true);
    return {TextEdit::atPosition(range.end, 0, core::String(operation->text())), TextEdit::removeToken(operation)};
}

// `x = v in 100 tween none`: the tween specification and the blanks before it go; comments stay.
QuickFixEdits fixRedundantExplicitTweenType(const Analysis& analysis, const std::string& path, const std::string&,
                                            const LSP::Diagnostic& diagnostic) {
    const TokenPtr start = startToken(analysis, path, diagnostic);
    TokenPtr statement = parentOf(start);
    while (statement && !statement->isKeyword(KeywordId::Tween)) statement = parentOf(statement);
    if (!statement) return {};
    const TokenPtr type = childAt(statement, 3);
    const TokenPtr word = statement->findRole("tween");
    if (!type || !word) return {};
    TokenPtr before = previousOf(word);
    while (isWhitespace(before)) before = previousOf(before);
    QuickFixEdits edits;
    if (!removeBackTo(lastOf(type), before, false, edits)) return {};
    return edits;
}

// A constant reached through "." (`s.NAME`, `Type.NAME`) is written with its class and "::"; a
// global constant written bare gets "::" in front.
QuickFixEdits fixConstantSyntax(const Analysis& analysis, const std::string& path, const std::string&,
                                const LSP::Diagnostic& diagnostic) {
    const TokenPtr start = startToken(analysis, path, diagnostic);
    if (!start) return {};
    if (!start->isOperator(OperatorId::Dot)) {
        // Only a name can take the qualifier, in front of its first character. An editor may send
        // a diagnostic older than the text (Neovim keeps it in place until the next publication):
        // then the position can lie inside another name or on one that is no constant now.
        if (start->kind != TokenKind::Identifier || !startsAt(start, diagnostic.range.start)) return {};
        if (!isBareConstant(analysis, start)) return {};
        return {TextEdit::atPosition(diagnostic.range.start, 0, "::")};
    }
    const auto node = analysis.lookupTokenLink(start);
    object_model::ConstantPtr constant;
    if (const auto* dot = dynamic_cast<const code_model::DotCommon<G>*>(node.get()))
        constant = dot->constant;
    else if (const auto* name = dynamic_cast<const code_model::DotlessCommon<G>*>(node.get()))
        constant = name->constant;
    if (!constant) return {};
    const object_model::ClassPtr owner = constant->owner.lock();
    if (!owner) return {};
    QuickFixEdits edits{TextEdit::replaceToken(start, core::String(owner->name + "::"))};
    const TokenPtr first = firstOf(start);
    if (first != start && !removeBackTo(previousOf(start), first, true, edits)) return {};
    return edits;
}

// `loop i = 0, i < 3, i++`: the comma separators become semicolons.
QuickFixEdits fixCommaSeparatedLoop(const Analysis& analysis, const std::string& path, const std::string&,
                                    const LSP::Diagnostic& diagnostic) {
    const TokenPtr loop = startToken(analysis, path, diagnostic);
    if (!isKeyword(loop, KeywordId::Loop)) return {};
    QuickFixEdits edits;
    for (const char* role : {"first-separator", "second-separator"}) {
        const TokenPtr separator = loop->findRole(role);
        if (isOperator(separator, OperatorId::Comma)) edits.push_back(TextEdit::replaceToken(separator, ";"));
    }
    return edits;
}

// `method m() override` where no override is allowed: the attribute and the blank before it go.
QuickFixEdits fixNotAllowedOverride(const Analysis& analysis, const std::string& path, const std::string&,
                                    const LSP::Diagnostic& diagnostic) {
    const TokenPtr method = startToken(analysis, path, diagnostic);
    if (!isKeyword(method, KeywordId::Method)) return {};
    TokenPtr attribute;
    size_t index = 0;
    for (const TokenPtr& child : method->children) {
        if (index++ >= 2 && child->isKeyword(KeywordId::Override)) {
            attribute = child;
            break;
        }
    }
    if (!attribute) return {};
    const TokenPtr before = previousOf(attribute);
    const LSP::Position from = positionOfToken(isWhitespace(before) ? before : attribute, false);
    return {TextEdit::forRange(LSP::Range{from, positionOfToken(attribute, true)}, core::String())};
}

// `else if` becomes `elseif`.
QuickFixEdits fixSeparateElseIf(const Analysis& analysis, const std::string& path, const std::string&,
                                const LSP::Diagnostic& diagnostic) {
    const TokenPtr elseWord = startToken(analysis, path, diagnostic);
    if (!isKeyword(elseWord, KeywordId::Else)) return {};
    const TokenPtr ifWord = elseWord->nextSignificant();
    if (!isKeyword(ifWord, KeywordId::If)) return {};
    std::vector<TokenPtr> between;
    for (TokenPtr token = nextOf(elseWord); token && token != ifWord; token = nextOf(token)) between.push_back(token);
    const TokenPosition& e = elseWord->position;
    const TokenPosition& i = ifWord->position;
    if (between.size() == 1 && isWhitespace(between.front())) {
        return {TextEdit::fromOneBased(e.line(), e.column, i.line(), uint64_t{i.column} + i.utf16Length, "elseif")};
    }
    // Something else stands between (a comment): `if` goes with one blank after it, and only a
    // blank, so that nothing of the condition is lost.
    const TokenPtr after = nextOf(ifWord);
    const bool blankAfter = isWhitespace(after) && !after->sourceText.empty() &&
                            (after->sourceText.front() == ' ' || after->sourceText.front() == '\t');
    return {TextEdit::replaceToken(elseWord, "elseif"),
            TextEdit::atPosition(positionOfToken(ifWord, false), uint64_t{i.utf16Length} + (blankAfter ? 1 : 0),
                                 core::String())};
}

// `proc(obj, a)` becomes `obj.proc(a)`; an object that is no primary expression is put in
// parentheses: `proc(x + y)` becomes `(x + y).proc()`.
QuickFixEdits fixProcedureStyleCall(const Analysis& analysis, const std::string& path, const std::string&,
                                    const LSP::Diagnostic& diagnostic) {
    const TokenPtr start = startToken(analysis, path, diagnostic);
    const TokenPtr arguments = parentOf(start);
    if (!isOperator(arguments, OperatorId::Arguments)) return {};
    const TokenPtr call = parentOf(arguments);
    if (!isOperator(call, OperatorId::Call)) return {};
    const TokenPtr name = childAt(call, 0);
    const TokenPtr object = childAt(arguments, 0);
    if (!name || name->kind != TokenKind::Identifier || !object) return {};
    const bool wrap = !object->isPrimaryExpression();
    const TokenPtr first = firstOf(object);
    const TokenPtr last = lastOf(object);

    // The method's name goes where the object ends. The comma after the object usually starts
    // there too, and at one start the protocol wants the insertion before the removal: an
    // editor may apply a removal listed first to the inserted text.
    QuickFixEdits edits{TextEdit::atPosition(positionOfToken(last, true), 0,
                                             core::String((wrap ? ")." : ".") + name->valueText() + "("))};
    const TokenPtr comma = last->nextSignificant();
    if (isOperator(comma, OperatorId::Comma)) {
        const TokenPtr after = nextOf(comma);
        const TokenPtr end = isWhitespace(after) ? after : comma;
        edits.push_back(TextEdit::forRange(LSP::Range{positionOfToken(comma, false), positionOfToken(end, true)},
                                           core::String()));
    }
    if (wrap) edits.push_back(TextEdit::insertBefore(first, "("));
    if (!removeBackTo(previousOf(first), name, true, edits)) return {};
    return edits;
}

// `string(s)` where `s` is a string already: the type name goes, and the parentheses when what
// they hold is a primary expression.
QuickFixEdits fixRedundantExplicitCast(const Analysis& analysis, const std::string& path, const std::string&,
                                       const LSP::Diagnostic& diagnostic) {
    const TokenPtr open = startToken(analysis, path, diagnostic);
    const TokenPtr parenthesis = parentOf(open);
    const TokenPtr cast = parentOf(parenthesis);
    // A cast reads like a call of the type with one argument.
    if (!isOperator(parenthesis, OperatorId::Arguments) || !isOperator(cast, OperatorId::Call)) return {};
    if (parenthesis->children.size() != 1 || parenthesis->findRole("left-paren") != open) return {};
    const TokenPtr value = childAt(parenthesis, 0);
    const TokenPtr type = childAt(cast, 0);
    if (!type) return {};
    QuickFixEdits edits;
    if (value->isPrimaryExpression()) {
        if (const TokenPtr close = parenthesis->findRole("right-paren")) edits.push_back(TextEdit::removeToken(close));
        edits.push_back(TextEdit::removeToken(open));
    }
    edits.push_back(TextEdit::removeToken(type));
    return edits;
}

// `method m()` that overrides: " override" follows the parameter list.
QuickFixEdits fixMissingOverride(const Analysis& analysis, const std::string& path, const std::string&,
                                 const LSP::Diagnostic& diagnostic) {
    const TokenPtr method = startToken(analysis, path, diagnostic);
    if (!isKeyword(method, KeywordId::Method)) return {};
    const TokenPtr parameters = childAt(method, 1);
    const TokenPtr close = parameters ? parameters->findRole("right-paren") : TokenPtr();
    if (!close) return {};
    return {TextEdit::atPosition(positionOfToken(close, true), 0, " override")};
}

const QuickFixTable& quickFixes() {
    static const QuickFixTable table{
        {"diag-array", &fixArray},
        {"diag-include_once", &fixIncludeOnce},
        {"diag-pre-inc-dec-operator", &fixPreIncDecOperator},
        {"diag-redundant-explicit-tween-type", &fixRedundantExplicitTweenType},
        {"diag-constant-syntax", &fixConstantSyntax},
        {"diag-comma-separated-loop", &fixCommaSeparatedLoop},
        {"diag-not-allowed-attribute-override", &fixNotAllowedOverride},
        {"diag-separate-else-if", &fixSeparateElseIf},
        {"diag-procedure-style-call", &fixProcedureStyleCall},
        {"diag-redundant-explicit-cast", &fixRedundantExplicitCast},
        {"diag-missing-attribute-override", &fixMissingOverride},
    };
    return table;
}

QuickFixEdits quickFix(const Analysis& analysis, const std::string& path, const std::string& text,
                       const LSP::Diagnostic& diagnostic) {
    const core::String* code = diagnostic.code ? std::get_if<core::String>(&*diagnostic.code) : nullptr;
    if (code == nullptr) return {};
    const QuickFixTable& fixes = quickFixes();
    const auto fix = fixes.find(*code);
    return fix == fixes.end() ? QuickFixEdits() : fix->second(analysis, path, text, diagnostic);
}

}  // namespace compiler::features
