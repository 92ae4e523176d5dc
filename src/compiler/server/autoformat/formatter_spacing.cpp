// The spacing of statements (keyword headers, declarations, types, the expression after a
// keyword) and of expressions (operators, brackets, commas, calls, the emoji operator), each
// dispatched through one table.
#include <algorithm>
#include <array>

#include "support/json/text_edits.h"
#include "compiler/server/autoformat/formatter_pass.h"

namespace compiler {

using namespace formatting;
using support::Autoformat::Amount;


namespace {

// Priorities of the spacing rules, weakest first.
constexpr uint64_t kTrimPriority = 1;
// The operator rule outranks only the trimming rule, so a blank wanted around an operator survives
// a trim that reaches the same gap from a neighbouring token.
constexpr uint64_t kOperatorPriority = 4;
// For commas, colons and semicolons alike, the rule for the gap before the sign outranks the rule
// for the gap after it.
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
// Must stay above kInsideExpressionParenPriority: a bracket pair that is being removed still
// passes through formatExpression, which asks for the inside spacing of that same pair.
constexpr uint64_t kRemovedParenSpacePriority = 20;
constexpr uint64_t kKeywordPriority = 21;

// None is the answer for keywords without a row, and formatStatement leaves such statements
// untouched.
enum class StatementRule : uint8_t { None, KeywordExpression, KeywordSpace, Declaration, NamedBlock, Loop, Method, Accessor };

struct StatementRuleRow {
    uint32_t keyword;
    StatementRule rule;
};

// A keyword belongs in one row only, since the search stops at the first match. Giving a new
// keyword one of the existing treatments takes just a row here; a new treatment also needs a case
// in formatStatement.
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

// A linear search that returns the first matching row.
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

// Both ends are inclusive; a row for a single operator repeats its id.
struct ExpressionRuleRow {
    uint32_t firstId;
    uint32_t lastId;
    ExpressionRule rule;
};

// The three rows that span several ids rely on the numeric order of OperatorId: an operator
// numbered between the two ends of a row takes that row's rule without being named here. Rows are
// tried from the top, so a single-id row placed below a range that covers its id would never be
// reached.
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

// Ids outside every row yield None, at which formatExpression stops without visiting the
// operator's children.
ExpressionRule expressionRuleOf(uint32_t operatorId) {
    for (const ExpressionRuleRow& row : kExpressionRules) {
        if (operatorId >= row.firstId && operatorId <= row.lastId) return row.rule;
    }
    return ExpressionRule::None;
}

// The two spellings of the one operator that has an emoji form.
constexpr std::string_view kShrugCharacters = "?~=";
constexpr std::string_view kShrugEmoji = "\xF0\x9F\xA4\xB7";

}  // namespace

// A null token is accepted, so callers may pass the result of a role lookup directly. This runs at
// the weakest priority, and any more specific rule for the same gap prevails.
void Formatter::Impl::trimBefore(const TokenPtr& token) {
    if (token && layer->trim_spaces_in_expressions_elsewhere()) spaceBefore(edits, token, Amount::Remove, kTrimPriority);
}

void Formatter::Impl::trimAfter(const TokenPtr& token) {
    if (token && layer->trim_spaces_in_expressions_elsewhere()) spaceAfter(edits, token, Amount::Remove, kTrimPriority);
}

// Serves the colon of a loop over In, the colon of an accessor and the pairs inside braces. The
// colon of a ternary does not come here; it is spaced as an operator.
void Formatter::Impl::colonSpacing(const TokenPtr& token) {
    amountBefore(token, layer->spaces_before_colons(), kBeforeColonPriority);
    amountAfter(token, layer->spaces_after_colons(), kAfterColonPriority);
}

void Formatter::Impl::semicolonSpacing(const TokenPtr& token) {
    amountBefore(token, layer->spaces_before_semicolons(), kBeforeSemicolonPriority);
    amountAfter(token, layer->spaces_after_semicolons(), kAfterSemicolonPriority);
}

// Entry point for one statement. Expressions and local declarations are told apart by token kind,
// and only keywords go through the table. Other kinds are ignored.
void Formatter::Impl::formatStatement(const TokenPtr& statement) {
    if (!statement) return;
    if (statement->kind == TokenKind::Operator) {
        formatExpression(statement);
        return;
    }
    if (statement->kind == TokenKind::Local) {
        // A local has no leading keyword, so no space is requested after the token itself; its
        // first child is already the type.
        formatDeclaration(statement, false);
        return;
    }
    if (statement->kind != TokenKind::Keyword) return;
    switch (statementRuleOf(statement->id)) {
    case StatementRule::KeywordExpression: spaceAfterKeywordExpression(statement); break;
    case StatementRule::KeywordSpace:
        // A synthetic keyword gets no spacing edit.
        if (!statement->synthetic) singleSpaceAfter(statement, kKeywordPriority);
        break;
    case StatementRule::Declaration: formatDeclaration(statement, true); break;
    case StatementRule::NamedBlock:
        singleSpaceAfter(statement, kKeywordPriority);
        // The gap after the name is normalised only when trimming is on, and at trim priority,
        // unlike the gap after the keyword, which is set unconditionally.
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

// Two header shapes are told apart by the first child: an In keyword brings a colon and possibly
// commas, anything else brings two separators stored as roles of the loop token. The separators
// are spaced here because spaceAfterKeywordExpression handles only the clauses and the keyword
// gap.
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
    // For the In form this call returns at once, so the gap after the loop keyword stays as
    // written there.
    spaceAfterKeywordExpression(loop);
}

// The parts of the header are recognised by what each child is and not by its position, so
// optional parts may be absent without shifting the others.
void Formatter::Impl::methodHeader(const TokenPtr& method) {
    singleSpaceAfter(method, kKeywordPriority);
    // With fewer than two children only the gap after the keyword is set.
    if (method->children.size() < 2) return;
    for (const TokenPtr& child : method->children) {
        if (isOperator(child, OperatorId::Arguments)) {
            if (const TokenPtr left = child->findRole("left-paren")) {
                amountBefore(left, layer->spaces_before_parentheses_in_methods(), kBeforeMethodParenPriority);
                amountAfter(left, layer->spaces_inside_parentheses_in_methods(), kInsideMethodParenPriority);
            }
            if (const TokenPtr right = child->findRole("right-paren")) {
                amountBefore(right, layer->spaces_inside_parentheses_in_methods(), kInsideMethodParenPriority);
                // The space after the closing bracket is requested only when something other than
                // a line break follows on the line. Without this test a setting of Single would
                // ask for a blank at the end of a line that stops at the bracket.
                const TokenPtr following =
                    right->findNext([](const TokenPtr& t) { return t->kind != TokenKind::Whitespace; });
                if (following && following->kind != TokenKind::NewLine) {
                    amountAfter(right, layer->spaces_after_parentheses_in_methods(), kAfterMethodParenPriority);
                }
            }
            for (const TokenPtr& argument : child->children) {
                // An argument has the shape of a declaration: a type first, then the remaining
                // children, with an optional assignment. Its separating comma hangs on the
                // argument itself, which is why commaSpacing gets the argument and not the list.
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

// With a colon the colon settings decide the spacing; only without one does the accessor's first
// child get a fixed single space after it.
void Formatter::Impl::accessorHeader(const TokenPtr& accessor) {
    if (const TokenPtr colon = accessor->findRole("colon")) {
        colonSpacing(colon);
    } else if (!accessor->children.empty()) {
        singleSpaceAfter(firstChild(accessor), kKeywordPriority);
    }
}

// Shared by keyword declarations, locals and method arguments. The first child is taken as the
// type and gets the bracket rules for types, and all later children are spaced as expressions. The
// assignment sign is a role and not a child, so it needs the separate step at the end.
void Formatter::Impl::formatDeclaration(const TokenPtr& token, bool keywordSpace) {
    if (!token) return;
    if (keywordSpace) singleSpaceAfter(token, kKeywordPriority);
    bool first = true;
    for (const TokenPtr& child : token->children) {
        if (first) {
            formatTypeBrackets(child);
            // The space goes after the last token of the type, not after its root: in `a[b] c` the
            // root is the index operator, while the gap to the name follows the closing bracket.
            if (layer->trim_spaces_in_expressions_elsewhere()) singleSpaceAfter(child->lastToken(), kTrimPriority);
            first = false;
        } else {
            formatExpression(child);
        }
    }
    const TokenPtr assignment = token->findRole("operator");
    const Amount around = layer->spaces_around_operators();
    // Null and Ignore are both ruled out here before spaceBefore and spaceAfter are called
    // directly.
    if (assignment && around != Amount::Ignore) {
        spaceBefore(edits, assignment, around, kOperatorPriority);
        spaceAfter(edits, assignment, around, kOperatorPriority);
    }
}

// Recurses through nested type arguments, so in `a[b[c], d]` both bracket pairs are treated; a
// plain name ends the recursion. Kept apart from the Index case of formatExpression because
// brackets in types have their own setting and priority.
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

// Works in four steps: find the expression the keyword governs, size the gap after the keyword,
// remove or insert the surrounding brackets, then space the expression itself. The gap depends on
// what happens to the brackets, so both decisions are taken from the same two settings here.
void Formatter::Impl::spaceAfterKeywordExpression(const TokenPtr& keyword) {
    TokenPtr expression;
    const TokenPtr first = firstChild(keyword);
    if (keyword->isKeyword(KeywordId::HashIf) || keyword->isKeyword(KeywordId::HashElseif)) {
        // Conditions of these two keywords are reached through the `original` role. When that role
        // is missing, the function ends without any edit, including the one for the keyword gap.
        const TokenPtr condition = keyword->findRole("condition");
        expression = condition ? condition->findRole("original") : TokenPtr();
    } else if (keyword->isKeyword(KeywordId::Case)) {
        const TokenPtr original = first ? first->findRole("original") : TokenPtr();
        expression = original ? original : first;
    } else if (keyword->isKeyword(KeywordId::Loop)) {
        // The first and third clauses go through formatChildren, so the clause tokens themselves
        // get no spacing of their own. The second clause becomes the expression handled by the
        // bracket logic below.
        if (!first || first->isKeyword(KeywordId::In)) return;
        formatChildren(first);
        expression = childAt(keyword, 1);
        formatChildren(childAt(keyword, 2));
    } else {
        expression = first;
    }
    if (!expression) return;

    // The root of an expression is often in the middle of its text: for `a + b` it is the plus
    // sign. Brackets to be inserted must go around the outermost tokens, here `a` and `b`.
    const TokenPtr firstReal = expression->firstToken();
    const TokenPtr lastReal = expression->lastToken();
    TokenPtr open;
    TokenPtr close;
    // Only a bracket at the root encloses the whole expression. In `(a) + b` the root is the plus
    // sign, so the expression counts as not parenthesised and its brackets are never removed here.
    if (isOperator(expression, OperatorId::LeftParen)) {
        open = expression;
        close = expression->findRole("right-paren");
    }
    const bool parenthesised = open && close;
    const auto presence = layer->parentheses_around_expressions_after_keywords();
    using support::Autoformat::Presence;
    // With just one bracket of the pair present, the keyword gap is left alone.
    if (static_cast<bool>(open) == static_cast<bool>(close)) {
        Amount amount = layer->spaces_after_keywords();
        // Taking the brackets out of `if(a)` while leaving the gap as it is would give `ifa`, so a
        // gap that would otherwise be left alone is raised to at least one blank.
        if ((amount == Amount::Ignore || amount == Amount::Keep) && presence == Presence::Remove && parenthesised) {
            amount = Amount::AtLeastOne;
        } else if (amount == Amount::Remove &&
                   (presence == Presence::Remove || (presence == Presence::Ignore && !parenthesised))) {
            // Removing the gap is only possible while a bracket parts the keyword from the
            // expression: `if (a)` may become `if(a)`, but `return a` would become `returna`.
            // Single is used instead when the brackets are being removed, or when there are none
            // and the setting leaves that so.
            amount = Amount::Single;
        }
        spaceAfter(edits, keyword, amount, kKeywordPriority);
    }
    // Only the outermost pair goes, so `((a))` becomes `(a)`. For `if ( a )` with Single after
    // keywords, both brackets and the blanks inside them are dropped and the keyword gap remains,
    // which gives `if a`.
    if (presence == Presence::Remove && parenthesised) {
        edits.addCustomEdit(open, "", rangeOfToken(open, false));
        edits.addCustomEdit(close, "", rangeOfToken(close, false));
        const TokenPtr afterOpen = nextOf(open);
        // This removal has to beat the inside spacing that formatExpression still requests for
        // this pair below; otherwise a setting of Single could leave a blank where the bracket
        // stood.
        if (afterOpen && isWhitespace(*afterOpen)) edits.setRemoveEdit(kRemovedParenSpacePriority, afterOpen);
        // The link to the previous token is weak, so it is locked once and tested before use.
        const TokenPtr beforeClose = close->prevToken.lock();
        if (beforeClose && isWhitespace(*beforeClose)) edits.setRemoveEdit(kRemovedParenSpacePriority, beforeClose);
    } else if (presence == Presence::Insert && !open && !close && firstReal && lastReal &&
               !isOperator(expression, OperatorId::Comma) && !isOperator(expression, OperatorId::DotDot)) {
        // A list of values or a range (`case 1, 2`, `case 1 .. 3`, `return a, b`) is not one
        // expression: in parentheses it no longer parses.
        const Amount inside = layer->spaces_inside_parentheses_in_expressions();
        // The inserted brackets are plain text and not tokens, so no later rule can space them and
        // their inner blanks must be part of the text. Single and AtLeastOne both give one blank,
        // as in `( a + b )`; the other amounts give none.
        const bool spaced = inside == Amount::Single || inside == Amount::AtLeastOne;
        const auto start = positionOfToken(firstReal, false);
        const auto end = positionOfToken(lastReal, true);
        // An empty range at the start of the first token, and another at the end of the last,
        // insert text without replacing any. They remain distinct when the expression is a single
        // token.
        edits.addCustomEdit(firstReal, spaced ? "( " : "(", support::JSON::LSP::Range{start, start});
        edits.addCustomEdit(lastReal, spaced ? " )" : ")", support::JSON::LSP::Range{end, end});
    }
    // Runs whatever was decided about the brackets, so the inside of the expression is spaced in
    // each case.
    formatExpression(expression);
}

// --- expression spacing ---

void Formatter::Impl::formatChildren(const TokenPtr& token) {
    // A null token is allowed so that a loop without a third clause can be passed on unchecked.
    if (!token) return;
    for (const TokenPtr& child : token->children) formatExpression(child);
}

void Formatter::Impl::operatorSpacing(const TokenPtr& token) {
    const Amount around = layer->spaces_around_operators();
    amountBefore(token, around, kOperatorPriority);
    amountAfter(token, around, kOperatorPriority);
}

// Commas are found in up to two places: the token may be a comma operator itself, and it may hold
// a `comma` role. That role is either one comma or a Body token whose noise list carries several,
// as handled at the end.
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

// Prefer selects the emoji and Replace the characters; Ignore has already returned. A token that
// is spelled as wanted produces no edit.
void Formatter::Impl::emojiSpelling(const TokenPtr& token) {
    using support::Autoformat::UsagePreference;
    const UsagePreference preference = layer->emoji_operators();
    if (preference == UsagePreference::Ignore) return;
    const std::string_view wanted = preference == UsagePreference::Prefer ? kShrugEmoji : kShrugCharacters;
    if (token->sourceText == wanted) return;
    // The text is copied into a temporary string because a string_view does not promise a
    // terminating null. The pointer is valid only until this call ends.
    edits.addCustomEdit(token, std::string(wanted).c_str(), rangeOfToken(token, false));
}

// The token is taken by value because the loop moves it. Member accesses and null comparisons
// continue with their first child in the same loop, so a chain such as `a.b.c` is walked leftwards
// without a recursive call per link; the other rules recurse into their children.
void Formatter::Impl::formatExpression(TokenPtr token) {
    while (token) {
        if (token->kind != TokenKind::Operator) {
            // A token that is not an operator may stand for an expression kept under its
            // `original` role, and only that is spaced.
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
            // Only the gap to the operand belongs to a prefix operator. The gap before it is left
            // to the surrounding rule: in `a + -b` that is the plus sign.
            trimAfter(token);
            formatChildren(token);
            return;
        case ExpressionRule::Postfix:
            trimBefore(token);
            formatChildren(token);
            return;
        // No spacing here, because a colon is spaced by its owner: the ternary or the braces.
        case ExpressionRule::Colon: formatChildren(token); return;
        case ExpressionRule::Binary:
            operatorSpacing(token);
            formatChildren(token);
            return;
        case ExpressionRule::Ternary:
            // A ternary has two signs to space: the question mark is the token itself, while its
            // colon is a role.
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
            // The token is itself the opening bracket, so the inside begins directly after it and
            // only the closing one has to be looked up. Lists and braces work the same way,
            // whereas indexes and calls keep both brackets as roles.
            amountAfter(token, inside, kInsideExpressionParenPriority);
            amountBefore(token->findRole("right-paren"), inside, kInsideExpressionParenPriority);
            formatChildren(token);
            return;
        }
        case ExpressionRule::List: {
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
            for (const TokenPtr& pair : token->children) {
                // Each child of the braces is spaced as a colon, and then its children are
                // formatted directly, since going through formatExpression would not space the
                // colon.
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
            // Everything below needs a callee and an argument list; a call with any other number
            // of children is left as it is.
            if (token->children.size() != 2) return;
            const TokenPtr callee = firstChild(token);
            const TokenPtr arguments = childAt(token, 1);
            const Amount inside = layer->spaces_inside_parentheses_in_calls();
            formatExpression(callee);
            const TokenPtr left = arguments->findRole("left-paren");
            // The gap between callee and bracket is trimmed only when the inside setting is active
            // as well. With Remove inside and trimming on, `f ( a )` becomes `f(a)`; with Ignore
            // inside, the blank after `f` stays.
            if (inside != Amount::Ignore && left) {
                trimBefore(left);
                spaceAfter(edits, left, inside, kInsideCallParenPriority);
            }
            amountBefore(arguments->findRole("right-paren"), inside, kInsideCallParenPriority);
            commaSpacing(arguments);
            formatChildren(arguments);
            return;
        }
        // The spelling edit is extra to the normal operator spacing, so this case must stay
        // directly above the one it falls into.
        case ExpressionRule::NullApproxCompare: emojiSpelling(token); [[fallthrough]];
        case ExpressionRule::NullCompare:
            operatorSpacing(token);
            // Only the first child is followed from here on.
            token = firstChild(token);
            continue;
        case ExpressionRule::None: return;
        }
        return;
    }
}

}  // namespace compiler
