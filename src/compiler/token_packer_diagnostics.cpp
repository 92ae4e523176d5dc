// The packer actions that report while they build: misplaced break keywords, compile-time
// condition values, unexpected tokens, the re-association of binary operators by precedence
// with its warning about confusing mixtures, the deprecated forms (some rewritten into their
// current form), the presumed-token recoveries that let packing go on after a syntax error, and
// the recovery from a grammar error itself: what the failed rule built undone, its lexemes set
// aside, a presumed `end` or head where the grammar requires one.
#include <algorithm>
#include <utility>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/packer_input.h"
#include "compiler/token_packer.h"
#include "core/log_source.h"
#include "core/string.h"
#include "core/var.h"
#include "kestro_program_options.h"

namespace compiler {
namespace {

KESTRO_LOG_SOURCE(kSourceFile, "src/compiler/token_packer");

// Names the place in the compiler that raises a report, the method given as function, with line
// and column 0. The place in the user's text travels separately, as the token or position handed
// to the reporting call.
core::SourceInfo checker(const char* function) { return core::SourceInfo(kSourceFile, 0, 0, function); }


// One report at a token, with at most one related entry.
void report(uint32_t level, const core::String& code, const char* function, const TokenPtr& at,
            const core::String& message, const TokenPtr& relatedAt = TokenPtr(),
            const core::String& relatedMessage = core::String()) {
    code_model::reportAt(level, code, checker(function), *at, message, relatedAt.get(), relatedMessage);
}

// Warnings about how code is written are not shown for code that an inactive compile-time branch
// leaves out: the reader cannot act on them there, and the tree is rewritten all the same.
void reportIfEnabled(bool silenced, DiagnosticSetting (ProgramOptions::*getter)() const, const char* function,
                     const TokenPtr& at, const core::String& message, const TokenPtr& relatedAt = TokenPtr(),
                     const core::String& relatedMessage = core::String()) {
    // Callers pass disabledCode here, so in disabled code the setting behind getter is not even
    // asked for. Callers that also rewrite the tree do so outside this function, whatever is
    // decided here.
    if (silenced) return;
    code_model::reportOptional(getter, checker(function), *at, message, relatedAt.get(), relatedMessage);
}

}  // namespace

// --- break keywords ---

void TokenPacker::reportMisplacedBreak(const TokenPtr& keyword, const TokenPtr& context, const char* function) {
    report(5, core::String(), function, keyword, core::String("`%1` cannot appear").arg(keyword->text()).toString(),
           context, core::String("...  in this context"));
}

// --- compile-time conditions ---

void TokenPacker::ctValue() {
    static constexpr const char* kFunction = "compiler::TokenPacker::ctValue";
    // With nothing packed there is no condition to take: the method returns before
    // ctTakeCondition, and the innermost frame keeps the taken and active values it had.
    if (current->children.empty()) return;
    bool value = false;
    try {
        TokenPtr expression = current->lastChild();
        if (conditionFolder) {
            TokenPtr folded = conditionFolder->fold(expression);
            // An empty result, or the same token handed back, means that nothing was replaced; the
            // original expression then faces the two checks below.
            if (folded && folded != expression) {
                // The folded token must become the last child again, because the last statement of
                // this method pops the last child as the condition. The local expression pointer
                // keeps the replaced token alive during the exchange.
                current->popChild();
                current->appendChild(folded);
                expression = folded;
            }
        } else {
            // Both steps replace tokens in place: `expression` stays the object in the tree.
            const AST_Processor processor(constantResolver);
            processor.resolveCTConstants(expression);
            processor.simplifyConstantExpressions(expression);
        }
        // A value that was fully folded is a single token without children. Any child left over
        // means that some part could not be computed, so this is checked before the token is read
        // as a literal.
        if (!expression->children.empty()) {
            report(5, core::String(), kFunction, expression,
                   core::String("Condition cannot be resolved at compile-time"));
            throw CompilerError();
        }
        if (!AST_Processor::literalToBool(expression, value)) {
            report(5, core::String(), kFunction, expression,
                   core::String("Compile-time condition does not evaluate to bool type"));
            throw CompilerError();
        }
    } catch (const CompilerError&) {
        // Reported where raised; a branch whose condition is being typed keeps its lines.
        if (!recovering) throw;
        value = true;
    } catch (const CompilerFileError&) {
        if (!recovering) throw;
        value = true;
    } catch (const CompilerLineError&) {
        if (!recovering) throw;
        value = true;
    }
    // The condition stands last, folded or as far as its evaluation went.
    ctTakeCondition(current->popChild(), value);
}

// The condition goes straight into the directive's role and never stands among the children. Being
// true does not force the branch on: if an earlier branch of the same block was taken, this one
// stays inactive.
void TokenPacker::ctPresumedCondition(const TokenPtr& token) {
    ctTakeCondition(makeMissing(Token::LiteralTag{}, true, token), true);
}

// Example of a block with the conditions false, true, true: the first leaves taken and active
// false, the second sets both, and the third finds taken already set and ends inactive. So at most
// one conditioned branch per block becomes active through this method.
void TokenPacker::ctTakeCondition(const TokenPtr& condition, bool value) {
    if (!conditions.empty()) {
        ConditionFrame& frame = conditions.back();
        // Cleared first, so that a branch which fails the test below also ends the activity of the
        // branch before it.
        frame.active = false;
        if (!frame.taken && value) {
            frame.taken = true;
            frame.active = true;
        }
        (frame.directive ? frame.directive : root)->setRole("condition", condition);
    } else {
        // With no open frame, the token that this run fills carries the condition itself.
        root->setRole("condition", condition);
    }
}

// --- unexpected tokens and precedence ---

void TokenPacker::addNoise(const TokenPtr& token) {
    // The token is kept in the tree in disabled code as well; only the report depends on
    // disabledCode.
    current->appendNoise(token);
    if (!disabledCode) report(5, core::String(), "compiler::TokenPacker::addNoise", token, core::String("Unexpected token"));
}

// An operator node adopts whatever was packed before it, so a + b * c arrives here as *(+(a, b),
// c) with * as the current parent. Each round compares op with its left operand and, where op
// binds tighter, moves it one level down to the right, giving +(a, *(b, c)). The next round then
// compares op with b. It ends because the left operand shrinks with every turn.
void TokenPacker::binaryExpression() {
    const TokenPtr op = current;
    for (;;) {
        if (op->children.empty()) break;
        const TokenPtr left = op->children.front();
        // Only operators of the same arity compete for operands. A left operand that is a plain
        // value, or an operator of another arity, is taken whole.
        if (!left || left->kind != TokenKind::Operator || left->operatorArity() != op->operatorArity()) break;

        const uint64_t shared = op->operatorAmbiguity() & left->operatorAmbiguity();
        // The ambiguity values are bit masks. Two different operators are reported when they share
        // any bit; an operator next to itself only when bit 0 of its mask is set. So mask 6 beside
        // another operator's mask 4 shares 4 and is reported, while mask 6 beside the same
        // operator is not. The check precedes the rotation, so it does not depend on whether the
        // tree changes.
        if (shared != 0 && (left->id != op->id || (op->operatorAmbiguity() & 1) != 0)) {
            reportIfEnabled(disabledCode, &ProgramOptions::diagAmbiguousOperatorPrecedence,
                            "compiler::TokenPacker::binaryExpression", left,
                            core::String("Operator precedence between `%1`").arg(left->text()).toString(), op,
                            core::String("...  and `%1` can be confusing. Consider using parentheses")
                                .arg(op->text())
                                .toString());
        }

        // Greater precedence turns the pair only for a left-to-right operator, equal precedence
        // only for a right-to-left one. In the equal case op2(op1(x, y), z) becomes op1(x, op2(y,
        // z)); equal left-to-right operators keep the shape they were packed in.
        const bool rotate =
            (op->operatorPrecedence() > left->operatorPrecedence() &&
             op->operatorAssociativity() == Associativity::LeftToRight) ||
            (op->operatorPrecedence() == left->operatorPrecedence() &&
             op->operatorAssociativity() == Associativity::RightToLeft);
        // A left operand without two operands of its own has nothing to hand over.
        if (!rotate || left->children.size() < 2 || op->children.size() < 2) break;

        // op(left(a, b), c) becomes left(a, op(b, c)) in op's place.
        const TokenPtr parent = op->parent.lock();
        // Tested before anything is detached, so that leaving the loop here keeps the tree whole.
        // After a turn op is the last child of left, which is why this also holds in the following
        // rounds.
        if (!parent || parent->children.empty() || parent->lastChild() != op) break;
        parent->popChild();
        // The pops run from the back: b leaves left, then c and left leave op, which empties a
        // two-operand op so that b and c can be added in order. The local pointers own the nodes
        // while they have no parent.
        const TokenPtr b = left->popChild();
        const TokenPtr c = op->popChild();
        op->popChild();  // left
        op->appendChild(b);
        op->appendChild(c);
        left->appendChild(op);
        parent->appendChild(left);
    }
    closeParent();
}

// --- deprecated forms ---

void TokenPacker::arraysAreDeprecated(const TokenPtr& token) {
    // The last two children are expected to be the element type and then the name. They are
    // rebuilt from type, name into Index(map, type), name, so an array declaration takes the shape
    // of a typed map. With fewer than two children only the warning is given.
    reportIfEnabled(disabledCode, &ProgramOptions::diagArray, "compiler::TokenPacker::arraysAreDeprecated", token,
                    core::String("Arrays are deprecated, use typed maps instead"));
    if (current->children.size() < 2) return;
    const TokenPtr name = current->popChild();
    const TokenPtr type = current->popChild();
    const TokenPtr index = makeOperator(OperatorId::Index, token);
    index->appendChild(make(Token::IdentifierTag{}, std::string("map"), token));
    index->appendChild(type);
    current->appendChild(index);
    current->appendChild(name);
}

void TokenPacker::commaSeparatedLoopHeadersAreDeprecated(const TokenPtr& token) {
    // The warning is placed at the nearest earlier token that is neither a comment nor whitespace,
    // or at the given token when there is none. A line break is not skipped.
    TokenPtr at = token->findPrevious([](const TokenPtr& candidate) {
        return candidate->kind != TokenKind::Comment && candidate->kind != TokenKind::Whitespace;
    });
    reportIfEnabled(disabledCode, &ProgramOptions::diagCommaSeparatedLoop,
                    "compiler::TokenPacker::commaSeparatedLoopHeadersAreDeprecated", at ? at : token,
                    core::String("Comma-separated C-style loop headers are deprecated, use semicolon as the separator"));
}

void TokenPacker::convertToCTInclude(const TokenPtr& token) {
    reportIfEnabled(disabledCode, &ProgramOptions::diagIncludeOnce, "compiler::TokenPacker::convertToCTInclude", token,
                    core::String("Keyword `include_once` is not recommended, use `#include` instead"));
    // The exchange happens whether or not the warning is shown, so a setting or disabled code
    // changes only what the user sees, not the tree.
    token->swapAndKeepAsNoise(make(Token::KeywordTag{}, KeywordId::HashInclude, token), true);
}

void TokenPacker::keywordsElseIf(const TokenPtr& token) {
    reportIfEnabled(disabledCode, &ProgramOptions::diagSeparateElseIf, "compiler::TokenPacker::keywordsElseIf", token,
                    core::String("Separate keywords `else` `if` are not recommended, use single keyword `elseif` instead"));
    // The exchange comes before openParent, so the rewriting is complete when the clause starts to
    // receive children.
    token->swapAndKeepAsNoise(make(Token::KeywordTag{}, KeywordId::Elseif, token), true);
    openParent(token);
}

void TokenPacker::unaryPreOperator(const TokenPtr& token) {
    // Closing first brings back the parent of the operator node, whose last child is then that
    // node. The test below relies on this: an Increment node there selects the wording for
    // increment, anything else the one for decrement.
    closeParent();
    const bool increment = !current->children.empty() && current->lastChild()->kind == TokenKind::Operator &&
                           current->lastChild()->id == OperatorId::Increment;
    reportIfEnabled(disabledCode, &ProgramOptions::diagPreIncDecOperator, "compiler::TokenPacker::unaryPreOperator", token,
                    core::String("Pre-%1 statements are deprecated, use post-%1 instead")
                        .arg(increment ? "increment" : "decrement")
                        .toString());
}

// --- presumed tokens ---

void TokenPacker::reportPresumed(const TokenPtr& token, const char* function, const char* message) {
    // Presumed tokens are reported at level 4, below the level 5 of unexpected tokens and grammar
    // errors. The callers change the tree regardless of disabledCode, so the tree has the same
    // shape with and without the report.
    if (!disabledCode) report(4, core::String(), function, token, core::String(message));
}

void TokenPacker::presumedIdentifier(const TokenPtr& token, bool report) {
    // The bool parameter hides the file's report function inside this method and its siblings, so
    // they can only report through reportPresumed. Passing false lets one presumed construct use
    // another without a second warning.
    if (report) reportPresumed(token, "compiler::TokenPacker::presumedIdentifier", "Identifier presumed");
    appendChild(makeMissingIdentifier(token));
}

void TokenPacker::presumedExpression(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedExpression", "Expression presumed");
    appendChild(makeMissingIdentifier(token));
}

void TokenPacker::presumedEmptyList(const TokenPtr& token, bool report) {
    if (report) reportPresumed(token, "compiler::TokenPacker::presumedEmptyList", "Right bracket ']' presumed");
    appendChild(makeMissingIdentifier(token));
}

// Turns the callee f, the last child, into Call(f, Arguments(empty identifier)) in the same
// position. Arguments and the identifier are marked missing; the Call node is not.
void TokenPacker::presumedArgs(const TokenPtr& token, bool report) {
    if (report) reportPresumed(token, "compiler::TokenPacker::presumedArgs", "Arguments presumed");
    const TokenPtr callee = current->popChild();
    const TokenPtr call = makeOperator(OperatorId::Call, token);
    // When the current parent had no child to give, the Call node holds the Arguments node alone,
    // so the callee cannot be assumed to be there.
    if (callee) call->appendChild(callee);
    const TokenPtr arguments = makeMissing(Token::OperatorTag{}, OperatorId::Arguments, token);
    arguments->appendChild(makeMissingIdentifier(token));
    call->appendChild(arguments);
    appendChild(call);
}

void TokenPacker::presumedCall(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedCall", "Call presumed");
    // The empty identifier must be appended first, because presumedArgs takes the last child as
    // the callee; otherwise it would wrap whatever stood before.
    appendChild(makeMissingIdentifier(token));
    presumedArgs(token, false);
}

void TokenPacker::presumedArgsCloseFirst(const TokenPtr& token, bool report) {
    if (report) {
        reportPresumed(token, "compiler::TokenPacker::presumedArgsCloseFirst", "Right parentheses ')' presumed");
    }
    // The placeholder is a Local node with an empty identifier in it, both marked missing, and not
    // a bare identifier as in presumedEmptyList.
    const TokenPtr local = makeMissing(Token::BareTag{}, TokenKind::Local, token);
    local->appendChild(makeMissingIdentifier(token));
    appendChild(local);
}

void TokenPacker::presumedArgsClose(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedArgsClose", "Right parentheses ')' presumed");
    // The current parent is exchanged for an Arguments node before the placeholder is added, and
    // closed last, since both later steps work on the current parent. The false argument keeps
    // this at one warning.
    current->swapAndKeepAsNoise(makeOperator(OperatorId::Arguments, current), false);
    presumedArgsCloseFirst(token, false);
    closeParent();
}

void TokenPacker::presumedSubtypeClose(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedSubtypeClose", "Right bracket ']' presumed");
    // Same order as in presumedArgsClose, with an Index node and a plain empty identifier as the
    // presumed subtype.
    current->swapAndKeepAsNoise(makeOperator(OperatorId::Index, current), false);
    presumedIdentifier(token, false);
    closeParent();
}

void TokenPacker::presumedAssignment(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedAssignment", "Assignment presumed");
    // The last child x becomes the left operand and the placeholder the right one: Assign(x, empty
    // identifier). The Assign node is still the current parent on return, so the caller has to
    // close it.
    openInfix(makeMissing(Token::OperatorTag{}, OperatorId::Assign, token));
    presumedIdentifier(token, false);
}

void TokenPacker::presumedKeyValueSeparator(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedKeyValueSeparator", "Key-value separator ':' presumed");
    // Only the left operand, the key, is in place. The Colon node stays open without a
    // placeholder, so the next child packed becomes the value.
    openInfix(makeMissing(Token::OperatorTag{}, OperatorId::Colon, token));
}

void TokenPacker::presumedKeyValuePair(const TokenPtr& token, bool report) {
    if (report) {
        reportPresumed(token, "compiler::TokenPacker::presumedKeyValuePair", "Key-value separator ':' presumed");
    }
    // Builds a complete Colon node with an empty key and an empty value and opens nothing, unlike
    // presumedKeyValueSeparator. An unclosed empty map therefore still holds one pair.
    const TokenPtr pair = makeMissing(Token::OperatorTag{}, OperatorId::Colon, token);
    pair->appendChild(makeMissingIdentifier(token));
    pair->appendChild(makeMissingIdentifier(token));
    appendChild(pair);
}

void TokenPacker::presumedEmptyMap(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedEmptyMap", "Right brace '}' presumed");
    presumedKeyValuePair(token, false);
}

void TokenPacker::presumedOperatorAssignment(const TokenPtr& token) {
    // The message keeps its long-standing spelling: editors and users match on it.
    reportPresumed(token, "compiler::TokenPacker::presumedOperatorAssignment", "Assingment '=' presumed");
}

// Like presumedOperatorAssignment, presumedOperatorComma and presumedParensClose, this only warns:
// no token is made, and the tree and the current parent stay as they are.
void TokenPacker::presumedOperatorColon(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedOperatorColon", "Colon ':' presumed");
}

void TokenPacker::presumedOperatorComma(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedOperatorComma", "Comma ',' presumed");
}

void TokenPacker::presumedParensClose(const TokenPtr& token) {
    reportPresumed(token, "compiler::TokenPacker::presumedParensClose", "Right parentheses ')' presumed");
}

// --- recovery from grammar errors ---

namespace {

// The input goes on to the line break that ends line `line` or a later one.
void moveToLineEnd(TokenListInput& in, uint32_t line) {
    for (; !in.empty(); in.bump()) {
        const Token& token = *in.current();
        if (token.kind == TokenKind::NewLine && token.position.line() >= line) return;
    }
}

}  // namespace

TokenPacker::RecoveryPoint TokenPacker::recoveryPoint(const TokenListInput& in) const {
    RecoveryPoint point;
    point.place = in.iterator();
    point.current = current.get();
    point.parents = parents.size();
    point.contexts = contexts.size();
    point.children = current->children.size();
    point.noise = current->noise.size();
    // Up to four roles are kept as pointers to the names inside the map plus their tokens, which
    // saves a map copy per item. The pointers are valid only while those entries exist, so code
    // that runs between the point and its undoing must not erase them.
    if (current->roles.size() > point.roles.size()) {
        point.manyRoles = std::make_unique<TokenRoles>(current->roles);
    } else {
        for (const auto& [name, token] : current->roles) point.roles[point.roleCount++] = {&name, token};
    }
    return point;
}

void TokenPacker::reportGrammarError(uint32_t line, uint32_t column, const std::string& source,
                                     std::string_view message) {
    if (line == lastErrorLine && column == lastErrorColumn) return;
    lastErrorLine = line;
    lastErrorColumn = column;
    code_model::reportError(5, checker("compiler::TokenPacker::reportGrammarError"),
                            core::SourceInfo(source, line, column, ""), core::String(std::string(message)));
}

std::unordered_set<const Token*> TokenPacker::undoTo(const RecoveryPoint& point, TokenListInput& in, uint32_t line) {
    while (contexts.size() > point.contexts) contexts.pop_front();
    // The innermost parent is at the back of this vector, while the innermost context is at the
    // front of its deque, so the two are cut from opposite ends.
    if (parents.size() > point.parents) parents.resize(point.parents);
    current = point.current->shared_from_this();
    std::vector<const Token*> pending;
    std::vector<TokenPtr> dropped;  // held until their lexemes are counted
    while (current->children.size() > point.children) dropped.push_back(current->popChild());
    if (current->noise.size() > point.noise) {
        const auto first = current->noise.begin() + point.noise;
        dropped.insert(dropped.end(), first, current->noise.end());
        current->noise.erase(first, current->noise.end());
    }
    // A role set since the point is dropped, one replaced there holds its former token again.
    const auto keptToken = [&point](const std::string& name) -> TokenPtr {
        if (point.manyRoles) {
            const auto kept = point.manyRoles->find(name);
            return kept != point.manyRoles->end() ? kept->second : TokenPtr();
        }
        for (size_t index = 0; index < point.roleCount; ++index) {
            if (*point.roles[index].name == name) return point.roles[index].token;
        }
        return TokenPtr();
    };
    // In place: the entries kept stay, so that the points taken before this one still find their
    // names there.
    std::vector<std::string> added;
    // Overwriting the value of an existing key is harmless to this loop, but erasing would
    // invalidate its iterator, so names without a former token are collected and erased
    // afterwards. The replaced role goes into dropped first, which keeps it alive for the walk
    // below.
    for (const auto& [name, role] : current->roles) {
        const TokenPtr kept = keptToken(name);
        if (kept == role) continue;
        dropped.push_back(role);
        if (kept) {
            current->roles[name] = kept;
        } else {
            added.push_back(name);
        }
    }
    for (const std::string& name : added) current->roles.erase(name);
    std::unordered_set<const Token*> taken;
    for (const TokenPtr& token : dropped) pending.push_back(token.get());
    while (!pending.empty()) {
        const Token* token = pending.back();
        pending.pop_back();
        // A token can be reached by more than one way, for instance as a child and as a role; the
        // set makes sure each is expanded once.
        if (!token || !taken.insert(token).second) continue;
        line = std::max(line, token->position.line());
        for (const TokenPtr& child : token->children) pending.push_back(child.get());
        for (const TokenPtr& noise : token->noise) pending.push_back(noise.get());
        for (const auto& [name, role] : token->roles) pending.push_back(role.get());
    }
    in.iterator() = point.place;
    moveToLineEnd(in, line);
    // Adds the input's own tokens that were passed over, including those no rule had put into the
    // tree. The break at which the input now stands is not added and remains to be read.
    for (auto token = point.place; token != in.iterator(); ++token) taken.insert(token->get());
    return taken;
}

void TokenPacker::setAside(const RecoveryPoint& point, const TokenListInput& in,
                           const std::unordered_set<const Token*>& taken, const TokenPtr& target) {
    const TokenPtr& owner = target ? target : current;
    // The lexemes are found along the flat sequence from the nearest input token before the place
    // that still stands in it: an action may have exchanged an input token with a node of its own
    // (a folded condition, a rewritten keyword), which took it out of the sequence. A line break
    // always stands there; before the first line, the file token does.
    const Token* from = root.get();
    for (auto at = point.place; at != in.begin();) {
        --at;
        if (!(*at)->prevToken.expired()) {
            from = at->get();
            break;
        }
    }
    // An empty stop means that the input is used up; the walk then goes on to the end of the flat
    // sequence.
    const TokenPtr stop = in.empty() ? TokenPtr() : in.current();
    for (TokenPtr token = from->next().lock(); token && token != stop; token = token->next().lock()) {
        // Tokens outside the set are passed over, so what belongs to other nodes is not attached
        // twice.
        if (taken.count(token.get())) owner->appendSkipped(token);
    }
}

bool TokenPacker::endsOpenBlock(const Token& token) const {
    if (token.kind != TokenKind::Keyword) return false;
    switch (token.id) {
    case KeywordId::End:
    case KeywordId::Method:
    case KeywordId::Define:
    case KeywordId::Constant:
    case KeywordId::Property:
    case KeywordId::HashInclude:
    case KeywordId::IncludeOnce:
        return true;
    case KeywordId::Else:
    case KeywordId::Elseif:
    case KeywordId::Case:
        break;
    default:
        return false;
    }
    // A clause belongs to the nearest open `if` or `switch` that still takes it: one whose
    // `else` is open takes no other clause of its kind. The open nodes from the innermost out.
    bool elseOpen = false;
    // Depth 0 is the current parent, depth 1 the last saved parent, and depth parents.size() the
    // outermost one, parents[0].
    for (size_t depth = 0; depth <= parents.size(); ++depth) {
        const Token* node = depth == 0 ? current.get() : parents[parents.size() - depth].get();
        if (!node || node->kind != TokenKind::Keyword) continue;
        switch (node->id) {
        case KeywordId::Method:
        case KeywordId::Define:
        case KeywordId::Instance:
            // A clause cannot reach past the declaration it stands in, so the search ends here
            // even if an if or a switch is open further out.
            return false;
        case KeywordId::Else:
            elseOpen = true;
            break;
        case KeywordId::If:
            if (token.id != KeywordId::Case && !elseOpen) return true;
            // The open else belonged to this if, so it no longer counts for the nodes around it.
            // For an else line inside Switch, If, Else, the Else sets the flag, the If refuses the
            // clause and clears it, and the Switch takes it.
            elseOpen = false;
            break;
        case KeywordId::Switch:
            if (token.id == KeywordId::Case || (token.id == KeywordId::Else && !elseOpen)) return true;
            elseOpen = false;
            break;
        default:
            break;
        }
    }
    return false;
}

namespace {

// Whether a line that begins with `first` and holds `line` opens a block that an `end` closes.
bool opensBlock(const Token& first, TokenList::const_iterator line, TokenList::const_iterator end) {
    if (first.kind != TokenKind::Keyword) return false;
    switch (first.id) {
    case KeywordId::Method:
    case KeywordId::Define:
    case KeywordId::Instance:
    case KeywordId::If:
    case KeywordId::Loop:
    case KeywordId::Switch:
    case KeywordId::Scope:
        return true;
    case KeywordId::Property:
        // A property with a value ends on its line; one without has a block of accessors.
        for (; line != end && (*line)->kind != TokenKind::NewLine; ++line) {
            if ((*line)->isOperator(OperatorId::Assign)) return false;
        }
        return true;
    default:
        return false;
    }
}

}  // namespace

void TokenPacker::pairBlocks(const TokenListInput& in) {
    // The pairs are cached by the address of the token list. The list must keep its contents while
    // it is in use, since a change at the same address would not lead to a new walk.
    if (pairedInput == &in.list()) return;
    pairedInput = &in.list();
    endedBlocks.clear();
    blocksWithClause.clear();
    blocksEndedWithOuterBlocks.clear();
    std::vector<const Token*> open;
    // Each head with the head of the block around it (null at the top level).
    std::vector<std::pair<const Token*, const Token*>> enclosing;
    bool lineStart = true;
    for (auto token = in.begin(); token != in.end(); ++token) {
        const Token& first = **token;
        // The flag is read before it is updated: the current token decides whether the next one
        // starts a line. Only tokens that start a line can open, close or divide a block here.
        const bool starts = lineStart;
        lineStart = first.kind == TokenKind::NewLine;
        if (!starts) continue;
        if (first.isKeyword(KeywordId::End)) {
            // An end line closes the innermost open block; one with nothing open is ignored.
            if (!open.empty()) {
                endedBlocks.insert(open.back());
                open.pop_back();
            }
        } else if (first.isKeyword(KeywordId::Case) || first.isKeyword(KeywordId::Else)) {
            // The clause counts for the innermost open block only. An elseif line is not recorded.
            if (!open.empty()) blocksWithClause.insert(open.back());
        } else if (opensBlock(first, token, in.end())) {
            enclosing.emplace_back(&first, open.empty() ? nullptr : open.back());
            open.push_back(&first);
        }
    }
    // A block opens after the blocks around it, so each outer head is decided before its inner ones.
    for (const auto& [head, outer] : enclosing) {
        // For the lines method, if, end, the only end goes to the if. blockHasEnd is then true for
        // the if, but blockAndOuterBlocksHaveEnds is false, since the method around it has none
        // and the end may really be the method's.
        if (endedBlocks.count(head) && (!outer || blocksEndedWithOuterBlocks.count(outer))) {
            blocksEndedWithOuterBlocks.insert(head);
        }
    }
}

bool TokenPacker::blockHasEnd(const Token& head, const TokenListInput& in) {
    pairBlocks(in);
    // Heads are compared by address, so head must be the very token object in the input's list; an
    // equal token elsewhere is not found.
    return endedBlocks.count(&head) != 0;
}

bool TokenPacker::blockHasClause(const Token& head, const TokenListInput& in) {
    pairBlocks(in);
    return blocksWithClause.count(&head) != 0;
}

bool TokenPacker::blockAndOuterBlocksHaveEnds(const Token& head, const TokenListInput& in) {
    pairBlocks(in);
    return blocksEndedWithOuterBlocks.count(&head) != 0;
}

void TokenPacker::presumedEnd(const TokenPtr& token) {
    presumedAccessorsEnd(token);
    popContext();
}

void TokenPacker::presumedAccessorsEnd(const TokenPtr& token) {
    current->setRole("end", makeMissing(Token::KeywordTag{}, KeywordId::End, token));
}

void TokenPacker::presumedLoopEnd(const TokenPtr& token) {
    popContext();
    // Unlike presumedEnd, which stores the token as a role, this makes it the current parent, so a
    // closeParent has to follow.
    openParent(makeMissing(Token::KeywordTag{}, KeywordId::End, token));
}

void TokenPacker::presumedCondition(const TokenPtr& token) {
    appendChild(makeMissing(Token::LiteralTag{}, true, token));
}

void TokenPacker::presumedLoopHeader(const TokenPtr& token) {
    // The literal must be the last child before wrapLastInBodies puts it between two body tokens:
    // the header becomes body, true, body.
    presumedCondition(token);
    wrapLastInBodies(token);
}

void TokenPacker::presumedCaseValues(const TokenPtr& token) {
    // A Comma node without children stands for the empty list of values.
    appendChild(makeMissing(Token::OperatorTag{}, OperatorId::Comma, token));
}

void TokenPacker::presumedCase(const TokenPtr& token) {
    // The Case node stays open after the values are added, so the lines that follow become its
    // children until the caller closes it.
    openParent(makeMissing(Token::KeywordTag{}, KeywordId::Case, token));
    presumedCaseValues(token);
}

void TokenPacker::presumedArgumentList(const TokenPtr& token) {
    // The Arguments node is left without children and no Call is put around it, in contrast to
    // presumedArgs, which adds an empty identifier and wraps the callee.
    appendChild(makeMissing(Token::OperatorTag{}, OperatorId::Arguments, token));
}

}  // namespace compiler
