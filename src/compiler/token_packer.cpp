/*
 * Turns the calls of grammar actions into a token tree. New tokens go below `current`; the open
 * methods save it on the `parents` stack and the close methods bring it back, so the two must pair
 * up. Separate stacks decide whether a break is allowed where it stands and whether a lexeme
 * belongs to an active compile-time branch. The linked appends also extend the flat sequence at
 * `last`, which is independent of the depth in the tree. When the parse is over, takeTree hands
 * out the root and empties the packer.
 */
#include "compiler/token_packer.h"

#include <cstdint>
#include <limits>

#include <tao/pegtl/parse_error.hpp>
#include <tao/pegtl/position.hpp>

#include "compiler/compiler_errors.h"
#include "compiler/grammar_texts.h"
#include "compiler/packer_input.h"
#include "core/var.h"
#include "support/threadpool_manager.h"

namespace compiler {
namespace {

// Only `text` is folded, and only its ASCII letters, so `lowerWord` must be given in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// A base-10 number with an optional sign as a 32-bit integer, saturating at the limits; reading
// stops at the first byte that is no digit. Independent of the process locale and of the width
// of `long`.
int32_t readSaturatedInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The negative limit is one larger, 2147483648, which is why the magnitude is kept in 64 bits
    // and negated only at the end.
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : int64_t(std::numeric_limits<int32_t>::max());
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checked after every digit, so the magnitude is below the limit before each
        // multiplication and cannot overflow 64 bits. "99999999999" stops at its tenth digit and
        // gives 2147483647; a text without digits gives 0.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

ConditionFolder::~ConditionFolder() = default;

TokenPacker::TokenPacker(const std::string& path, TokenArena* tokenArena) : arena(tokenArena) {
    autoformatSettings.sorted = false;
    startFile(path);
}

TokenPacker::TokenPacker(NextPass, const TokenPtr& previousRoot, TokenArena* tokenArena) : arena(tokenArena) {
    startFile(previousRoot ? previousRoot->fileName() : std::string());
    if (!previousRoot) return;
    // The new root takes the old root's place at the head of the same flat sequence. The old
    // children are not carried over; the grammar of this pass packs them anew.
    root->setNext(previousRoot->nextToken.lock());
    previousRoot->transferRolesAndNoise(root);
}

TokenPacker::TokenPacker(DisabledCode, const TokenPtr& owner, TokenArena* tokenArena) : arena(tokenArena) {
    // The root is the owner here, not a file token. The body becomes the current parent without an
    // entry on the stack, so a close with an empty stack leads to the owner.
    root = owner;
    current = make(Token::BareTag{}, TokenKind::Body, owner);
    owner->appendChild(current);
    disabledCode = true;
}

void TokenPacker::startFile(const std::string& path) {
    root = make(Token::FileTag{}, path);
    current = root;
    last = root;
}

// --- grammar input ---

tao::pegtl::position TokenPacker::currentPosition(const TokenListInput& in) {
    TokenPtr token;
    if (!in.empty()) {
        token = in.current();
    } else if (in.begin() != in.end()) {
        // At the end of the input there is no current token, so the last one lends its position to
        // the error.
        token = *std::prev(in.end());
    }
    return positionOf(token);
}

tao::pegtl::position TokenPacker::positionOf(const TokenPtr& token) {
    if (!token) return tao::pegtl::position(0, 1, 0, std::string());
    return tao::pegtl::position(0, token->position.line(), token->position.column, token->fileName());
}

const TokenPtr& TokenPacker::matchedToken(const TokenList::const_iterator& begin, const TokenListInput& in) {
    // A match that begins at the end of the list has no token to return a reference to, so it ends
    // as a parse error instead of reading past the list.
    if (begin == in.end()) {
        throw tao::pegtl::parse_error(std::string(grammarText(GrammarText::UnexpectedEndOfFile)), currentPosition(in));
    }
    return *begin;
}

tao::pegtl::position TokenListInput::position() const { return TokenPacker::currentPosition(*this); }

const TokenPtr& TokenActionInput::token() const { return TokenPacker::matchedToken(m_begin, m_input); }

// --- tree building ---

void TokenPacker::appendChild(const TokenPtr& token) { current->appendChild(token); }

void TokenPacker::appendNoise(const TokenPtr& token) { current->appendNoise(token); }

void TokenPacker::appendVariable(const TokenPtr& token) {
    appendChild(token);
    token->setHighlightKind(HighlightKind::Variable);
}

void TokenPacker::openParent(const TokenPtr& token) {
    // The old parent is saved before `current` moves down; a later closeParent returns to it.
    parents.push_back(current);
    current->appendChild(token);
    current = token;
}

void TokenPacker::openInfix(const TokenPtr& token) {
    // The left operand is already packed when its operator is met, so it is moved below the
    // operator. For a + b the parent holds [a]; a is popped, + takes its place with a as its first
    // child, and b is appended to + next.
    TokenPtr left = current->popChild();
    if (left) token->appendChild(left);
    openParent(token);
}

namespace {

// The identifier just before `token` in the flat sequence, if that is what precedes it; blanks,
// line continuations and comments between them do not part them (`print (1)` calls as `print(1)`).
TokenPtr identifierBefore(const TokenPtr& token) {
    TokenPtr previous = token->prevToken.lock();
    while (previous && (previous->kind == TokenKind::Whitespace || previous->kind == TokenKind::Comment)) {
        previous = previous->prevToken.lock();
    }
    return previous && previous->kind == TokenKind::Identifier ? previous : TokenPtr();
}

}  // namespace

void TokenPacker::openMember(const TokenPtr& token) {
    openInfix(token);
    // The name is looked up through the flat sequence, because openInfix has just moved it to
    // another place in the tree.
    if (TokenPtr name = identifierBefore(token)) name->setHighlightKind(HighlightKind::EntityName);
}

void TokenPacker::openCall(const TokenPtr& token) {
    // Two parents are opened: the call operator, holding the callee, and inside it the parenthesis
    // that collects the arguments. closeArguments closes only the inner one; the call needs a
    // closeParent of its own.
    openInfix(makeOperator(OperatorId::Call, token));
    if (TokenPtr name = identifierBefore(token)) name->setHighlightKind(HighlightKind::FunctionName);
    openParent(token);
}

void TokenPacker::openInfixWithEmptyLeft(const TokenPtr& token) {
    // Without this placeholder openInfix would pop whatever child came before and make it the left
    // operand.
    appendChild(makeEmptyIdentifier(token));
    openInfix(token);
}

void TokenPacker::openLocal(const TokenPtr& token) {
    openInfix(make(Token::BareTag{}, TokenKind::Local, token));
}

void TokenPacker::openBody() { openParent(makeBody(current)); }

void TokenPacker::adoptLastChild(const TokenPtr& token) {
    // The last child moves below the token as in openInfix, but the token does not become the
    // parent, so no close belongs to this call.
    TokenPtr last = current->popChild();
    if (last) token->appendChild(last);
    current->appendChild(token);
}

void TokenPacker::closeParent() {
    // An unbalanced close keeps the root as the parent rather than leaving none.
    if (parents.empty()) {
        current = root;
        return;
    }
    current = parents.back();
    parents.pop_back();
}

void TokenPacker::closeArguments(const TokenPtr& rightParen) {
    TokenPtr arguments = makeOperator(OperatorId::Arguments, current);
    // The parenthesis that was opened is kept as a role of the arguments operator. The code goes
    // on with `current`, not `arguments`, since `current` is the object that already stands in the
    // tree.
    current->swapAndKeepAsRole("left-paren", arguments, false);
    current->setRole("right-paren", rightParen);
    closeParent();
}

void TokenPacker::closeIndex(const TokenPtr& rightBracket, bool nest) {
    TokenPtr index = makeOperator(OperatorId::Index, current);
    current->swapAndKeepAsRole("left-bracket", index, false);
    current->setRole("right-bracket", rightBracket);
    if (nest) {
        // Several indexes become nested pairs, from the left. For [a i j k] the first pass gives
        // [(a i) j k] and the second [((a i) j) k]; each pass removes one child, so the loop ends
        // at two. The outermost index keeps the bracket roles.
        while (current->children.size() > 2) {
            TokenPtr first = current->popFrontChild();
            TokenPtr second = current->popFrontChild();
            TokenPtr inner = makeOperator(OperatorId::Index, current);
            inner->appendChild(first);
            inner->appendChild(second);
            current->prependChild(inner);
        }
    }
    closeParent();
}

void TokenPacker::closeSwapped() {
    // Exchanges the last two children: [x a b] becomes [x b a]. With fewer than two the order
    // stays as it is.
    if (current->children.size() >= 2) {
        TokenPtr last = current->popChild();
        TokenPtr before = current->popChild();
        current->appendChild(last);
        current->appendChild(before);
    }
    closeParent();
}

void TokenPacker::setRole(const TokenPtr& token, const char* name) { current->setRole(name, token); }

void TokenPacker::addRoleNoise(const TokenPtr& token, const char* name) {
    TokenPtr holder = current->findRole(name);
    // The first noise under this name creates a body to hold it; later calls find that body and
    // add to it.
    if (!holder) {
        holder = makeBody(current);
        current->setRole(name, holder);
    }
    holder->appendNoise(token);
}

void TokenPacker::setCommaRole(const TokenPtr& token) {
    if (!current->children.empty()) current->lastChild()->setRole("comma", token);
}

void TokenPacker::addEmptyBody() { appendChild(makeBody(current)); }

void TokenPacker::addEmptyBodies() {
    for (int i = 0; i < 3; ++i) addEmptyBody();
}

void TokenPacker::wrapLastInBodies(const TokenPtr& token) {
    // Puts an empty body on either side of the last child: [x] becomes [body x body]. Without a
    // child the two bodies stand side by side.
    TokenPtr last = current->popChild();
    appendChild(makeBody(token));
    if (last) appendChild(last);
    appendChild(makeBody(token));
}

void TokenPacker::convertToKeyword(const TokenPtr& token) { token->convertToKeyword(); }

void TokenPacker::retypeOperator(const TokenPtr& token, uint32_t operatorId) { token->setOperator(operatorId); }

void TokenPacker::openTween(const TokenPtr& inToken) {
    if (current->children.empty()) return;
    TokenPtr target = current->lastChild();
    TokenPtr tween = make(Token::KeywordTag{}, KeywordId::Tween, target);
    target->swapAndKeepAsNoise(tween, false);
    target->setRole("in", inToken);
    // Pushed by hand rather than with openParent, because `target` is already a child of `current`
    // and would be appended a second time.
    parents.push_back(current);
    current = target;
}

void TokenPacker::setHighlightKind(const TokenPtr& token, uint16_t kind) { token->setHighlightKind(kind); }

void TokenPacker::setConstructStart(const TokenPtr& token) { constructStart = token; }

void TokenPacker::linkConstructEnd(const TokenPtr& token) {
    if (!constructStart) return;
    constructStart->construct.set(current->children.empty() ? TokenPtr() : current->lastChild(), token);
}

// --- block contexts ---

void TokenPacker::pushLoopContext(const TokenPtr& token) { contexts.push_front({Allows, PassesThrough, token}); }

// Frames go in at the front, so breakContext meets the innermost block first. A method inside a
// loop thus blocks a loop break before the loop's own frame can allow it.
void TokenPacker::pushMethodContext(const TokenPtr& token) { contexts.push_front({Blocks, Allows, token}); }

void TokenPacker::pushClosedContext(const TokenPtr& token) { contexts.push_front({Blocks, Blocks, token}); }

void TokenPacker::pushTransparentContext(const TokenPtr& token) {
    contexts.push_front({PassesThrough, PassesThrough, token});
}

void TokenPacker::popContext() {
    if (!contexts.empty()) contexts.pop_front();
}

// Null means the break is allowed; otherwise the result is the token that refuses it. Frames that
// pass through are skipped until one decides. If none does, the break stands outside any fitting
// block and the root is returned.
TokenPtr TokenPacker::breakContext(uint32_t ContextFrame::*rule) const {
    for (const ContextFrame& frame : contexts) {
        if (frame.*rule == Allows) return TokenPtr();
        if (frame.*rule == Blocks) return frame.token ? frame.token : root;
    }
    return root;
}

void TokenPacker::loopBreak(const TokenPtr& keyword) {
    if (!disabledCode) {
        if (TokenPtr context = breakContext(&ContextFrame::loopRule)) {
            reportMisplacedBreak(keyword, context, "compiler::TokenPacker::loopBreak");
        }
    }
    appendChild(keyword);
}

void TokenPacker::methodBreak(const TokenPtr& keyword) {
    if (!disabledCode) {
        if (TokenPtr context = breakContext(&ContextFrame::methodRule)) {
            reportMisplacedBreak(keyword, context, "compiler::TokenPacker::methodBreak");
        }
    }
    // Unlike a loop break, this keyword is opened as a parent, so what follows is packed below it
    // until closeParent.
    openParent(keyword);
}

// --- compile-time conditions ---

void TokenPacker::ctIf(const TokenPtr& token) {
    root->appendNoise(token);
    conditions.push_back({false, true, token});
}

void TokenPacker::ctElseIf(const TokenPtr& token) {
    root->appendNoise(token);
    // Only the directive changes, so that disabled tokens from here on are collected below this
    // one; the state of the branch stays as it was.
    if (!conditions.empty()) conditions.back().directive = token;
}

void TokenPacker::ctElse(const TokenPtr& token) {
    root->appendNoise(token);
    if (conditions.empty()) return;
    ConditionFrame& frame = conditions.back();
    frame.active = !frame.taken;
    frame.directive = token;
}

void TokenPacker::ctEnd() {
    if (!conditions.empty()) conditions.pop_back();
}

// Must be the last step of a parse: afterwards there is no root or current parent to append to.
TokenPtr TokenPacker::takeTree() {
    TokenPtr tree = std::move(root);
    current.reset();
    last.reset();
    parents.clear();
    conditions.clear();
    contexts.clear();
    constructStart.reset();
    return tree;
}

void TokenPacker::throwIfStopRequested() {
    if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
}

void TokenPacker::appendConditional(const TokenPtr& token) {
    countLexeme();
    bool active = true;
    // One inactive frame at any depth disables the token, even when the frames inside it are
    // active.
    for (const ConditionFrame& frame : conditions) active = active && frame.active;
    if (active) {
        appendChild(token);
        return;
    }
    token->markDisabled();
    // `active` can only turn false through a frame, so the stack is not empty here. The token
    // stays in the tree, below the innermost directive instead of the current parent.
    conditions.back().directive->appendChild(token);
}

void TokenPacker::addDirectiveNoise(const TokenPtr& token) {
    if (!conditions.empty() && conditions.back().directive) {
        conditions.back().directive->appendNoise(token);
    } else {
        root->appendNoise(token);
    }
}

// --- nesting limit ---

bool TokenPacker::enterNesting() {
    // A refused entry leaves the depth unchanged, so leaveNesting may be called only after a true
    // result.
    if (nestingDepth >= kMaxNestingDepth) return false;
    ++nestingDepth;
    return true;
}

void TokenPacker::leaveNesting() {
    if (nestingDepth > 0) --nestingDepth;
}

void TokenPacker::appendLinkedChild(const TokenPtr& token) {
    // The old end of the sequence must be linked before `last` moves on, or the chain would break
    // at this token.
    last->setNext(token);
    last = token;
    appendChild(token);
}

void TokenPacker::appendLinkedNoise(const TokenPtr& token) {
    last->setNext(token);
    last = token;
    appendNoise(token);
}

uint64_t TokenPacker::utf16Column(const char* lineStart, const char* position) {
    // Columns on one line are counted onward from the previous call: after a query at byte 4, one
    // at byte 10 scans only the six bytes between. A new line or a step backwards starts again
    // from the line start. This keeps a long line from being rescanned for each token.
    if (lineStart != columnLineStart || columnPosition == nullptr || position < columnPosition) {
        columnLineStart = lineStart;
        columnPosition = lineStart;
        columnUnits = 0;
    }
    columnUnits += Token::countUtf16Units(columnPosition, position);
    columnPosition = position;
    return columnUnits + 1;
}

const core::String& TokenPacker::sharedIdentifierText(std::string_view text) {
    const auto [entry, added] = identifierTexts.try_emplace(text);
    // The text is copied only when it is first seen; later calls for the same spelling return the
    // same entry.
    if (added) entry->second = core::String(std::string(text));
    return entry->second;
}

void TokenPacker::setAutoformatCommand(std::string_view word) { autoformatCommand = core::String(std::string(word)); }

void TokenPacker::setAutoformatKey(std::string_view key) { autoformatKey = core::String(std::string(key)); }

void TokenPacker::setAutoformatWord(std::string_view word) {
    core::Var value;
    if (equalsIgnoringCase(word, "false") || equalsIgnoringCase(word, "off") || equalsIgnoringCase(word, "no")) {
        value = core::Var(false);
    } else if (equalsIgnoringCase(word, "true") || equalsIgnoringCase(word, "on") || equalsIgnoringCase(word, "yes")) {
        value = core::Var(true);
    } else {
        value = core::Var(core::String(std::string(word)));
    }
    // Stored under the key last given to setAutoformatKey, which must therefore come first. OFF is
    // stored as false, while a word outside the two groups keeps its spelling as text.
    autoformatSettings.set(autoformatKey, value);
}

void TokenPacker::setAutoformatNumber(std::string_view number) {
    autoformatSettings.set(autoformatKey, core::Var(readSaturatedInt32(number)));
}

void TokenPacker::annotateComment(const TokenPtr& comment) {
    core::Var directive;
    // A command wins over settings collected for the same comment. With neither, the comment's
    // value is left alone.
    if (!autoformatCommand.isEmpty()) {
        directive = core::Var(autoformatCommand);
    } else if (!autoformatSettings.isEmpty()) {
        core::Map settings = autoformatSettings;
        directive = core::Var(settings);
    }
    if (directive.type() != core::Var::Null) {
        core::Map annotated;
        annotated.set("autoformat", directive);
        // The original value goes into the map before the map replaces it, so readers still find
        // the comment's text under "raw".
        annotated.set("raw", comment->value);
        comment->value = core::Var(annotated);
    }
    // Cleared for every comment, annotated or not, so that nothing carries over to the next one.
    autoformatCommand.clear();
    autoformatSettings = core::Map();
    // The assignment above replaced the whole map, so the flag is set again as in the constructor.
    autoformatSettings.sorted = false;
    autoformatKey.clear();
}

}  // namespace compiler
