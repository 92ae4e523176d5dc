// compiler::TokenPacker: the state of a grammar run over one file. While tokenizing it holds the
// file token that receives every token, the tail of the file's flat token sequence and the
// formatter directive of the line comment being read; in the packer passes it holds the tree
// being built, the stack of open parents, the frames of compile-time conditions and the block
// contexts that decide where `exitloop`, `nextloop` and `return` may stand. Its methods are the
// grammars' actions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/ast_processor.h"
#include "compiler/token.h"
#include "compiler/token_arena.h"
#include "core/map.h"
#include "core/string.h"

namespace tao::pegtl {
struct position;
}

namespace compiler {

class TokenListInput;

// Replaces the compile-time constants of a condition expression and folds it in place of the AST
// processor, which evaluates the conditions of a packer that has no folder.
class ConditionFolder {
public:
    virtual ~ConditionFolder();
    // The folded token that takes the place of `expression` (which is in its parent's children).
    virtual TokenPtr fold(const TokenPtr& expression) = 0;
};

// The nesting depth above which the packer stops with a grammar error instead of descending
// further (the same limit the AST processor's depth check applies to the finished tree).
inline constexpr uint32_t kMaxNestingDepth = 256;

class TokenPacker {
public:
    // One open `#if` block of pass 1.
    struct ConditionFrame {
        bool taken = false;   // some branch of this block was active
        bool active = true;   // the current branch is active
        TokenPtr directive;   // the directive token of the current branch
    };
    // Whether a break keyword may stand in a block context.
    enum ContextRule : uint32_t { Blocks = 0, Allows = 1, PassesThrough = 2 };
    struct ContextFrame {
        uint32_t loopRule = Blocks;
        uint32_t methodRule = Blocks;
        TokenPtr token;  // the token that opened the context
    };
    struct NextPass {};
    struct DisabledCode {};

    // For the tokenizer: a new file token for `path` becomes the root, the current parent and
    // the start of the flat sequence.
    // `arena`, when given, holds every token the run makes (not owned; it outlives the run).
    explicit TokenPacker(const std::string& path, TokenArena* arena = nullptr);
    // For the next pass over the children of `previousRoot` (the previous pass's file token): a
    // new file token with the same path takes the previous one's place in the flat sequence and
    // receives its roles and noise; the previous file token keeps its children (the input).
    TokenPacker(NextPass, const TokenPtr& previousRoot, TokenArena* arena = nullptr);
    TokenPacker(NextPass, const TokenPacker& previous) : TokenPacker(NextPass{}, previous.root, previous.arena) {}
    // For the disabled code parked under a directive token: a new body token appended to `owner`
    // receives the packed tokens; reports of unexpected and presumed tokens and of misplaced
    // break keywords are silenced.
    TokenPacker(DisabledCode, const TokenPtr& owner, TokenArena* arena = nullptr);

    TokenPacker(const TokenPacker&) = delete;
    TokenPacker& operator=(const TokenPacker&) = delete;

    // Makes a new file token (kind file, value the path) the root, the current parent and the
    // last token of the flat sequence.
    void startFile(const std::string& path);
    // The tree this run has filled.
    TokenPtr currentToken() const { return root; }
    // The same, taken out: the run holds none of its tokens any more (its parents, the tail of the
    // flat sequence and the frames' tokens let go too).
    TokenPtr takeTree();

    void setConstantResolver(const AST_Processor::ConstantResolver* resolver) { constantResolver = resolver; }
    void setConditionFolder(ConditionFolder* folder) { conditionFolder = folder; }
    // A new token of this run, from its arena (the heap without one).
    template <typename... Args>
    TokenPtr make(Args&&... args) const {
        return makeToken(arena, std::forward<Args>(args)...);
    }
    // The made-up tokens of the actions, positioned like `model`.
    TokenPtr makeBody(const TokenPtr& model) const { return make(Token::BareTag{}, TokenKind::Body, model); }
    TokenPtr makeOperator(uint32_t operatorId, const TokenPtr& model) const {
        return make(Token::OperatorTag{}, operatorId, model);
    }
    TokenPtr makeEmptyIdentifier(const TokenPtr& model) const {
        return make(Token::IdentifierTag{}, std::string(), model);
    }
    // A placeholder of what the text lacks, marked missing.
    template <typename... Args>
    TokenPtr makeMissing(Args&&... args) const {
        TokenPtr token = make(std::forward<Args>(args)...);
        token->missing = true;
        return token;
    }
    TokenPtr makeMissingIdentifier(const TokenPtr& model) const {
        return makeMissing(Token::IdentifierTag{}, std::string(), model);
    }

    // --- grammar input (packer passes) ---
    // The position a packer error reports: byte 0, the line and UTF-16 column of the token at
    // the current place (of the last token when the input is at its end), the token's file as
    // source; line 1, column 0 and no source when there is no token.
    static tao::pegtl::position currentPosition(const TokenListInput& in);
    // The same place for a given token (line 1, column 0 and no source without one).
    static tao::pegtl::position positionOf(const TokenPtr& token);
    // The token at `begin`; raises "Unexpected end of file" at the current position when `begin`
    // is the end of the input.
    static const TokenPtr& matchedToken(const TokenList::const_iterator& begin, const TokenListInput& in);

    // --- tree building ---
    void appendChild(const TokenPtr& token);
    void appendNoise(const TokenPtr& token);
    // appendChild, and the token is highlighted as a variable.
    void appendVariable(const TokenPtr& token);
    // Link the token after the last one of the flat sequence, then append it as child or noise.
    void appendLinkedChild(const TokenPtr& token);
    void appendLinkedNoise(const TokenPtr& token);
    // The token becomes a child of the current parent and the new current parent.
    void openParent(const TokenPtr& token);
    // The token adopts the current parent's last child as its first child, then opens.
    void openInfix(const TokenPtr& token);
    // openInfix for "::"; an identifier just before it is highlighted as an entity name.
    void openMember(const TokenPtr& token);
    // A "call" node adopts the callee, and the "(" token opens below it for the arguments.
    void openCall(const TokenPtr& token);
    // openInfix with an empty identifier as left operand (a leading "." or "::").
    void openInfixWithEmptyLeft(const TokenPtr& token);
    // A local token at `token` adopts the declared type and opens.
    void openLocal(const TokenPtr& token);
    // A body token at the current parent opens.
    void openBody();
    // The token adopts the current parent's last child and takes its place; nothing opens.
    void adoptLastChild(const TokenPtr& token);
    void closeParent();
    // The open "(" becomes an "arguments" node (the "(" kept as its role "left-paren").
    void closeArguments(const TokenPtr& rightParen);
    // The open "[" becomes an "index" node; with `nest`, a[i, j, k] becomes nested index nodes.
    void closeIndex(const TokenPtr& rightBracket, bool nest);
    // The current parent's last two children change places; then closeParent.
    void closeSwapped();
    void setRole(const TokenPtr& token, const char* name);
    // The token joins the noise of the body token under role `name` (made on first use).
    void addRoleNoise(const TokenPtr& token, const char* name);
    // The current parent's last child keeps the token as its role "comma".
    void setCommaRole(const TokenPtr& token);
    void addEmptyBody();
    void addEmptyBodies();
    // The current parent's last child goes between two new body tokens.
    void wrapLastInBodies(const TokenPtr& token);
    void convertToKeyword(const TokenPtr& token);
    // What precedes `in` becomes a `tween` node that opens.
    void openTween(const TokenPtr& inToken);
    void setHighlightKind(const TokenPtr& token, uint16_t kind);
    void setConstructStart(const TokenPtr& token);
    // Links the construct's first token to the tree just packed and to the token after it.
    void linkConstructEnd(const TokenPtr& token);

    // --- block contexts ---
    void pushLoopContext(const TokenPtr& token);
    void pushMethodContext(const TokenPtr& token);
    void pushClosedContext(const TokenPtr& token);
    void pushTransparentContext(const TokenPtr& token);
    void popContext();
    // `exitloop`, `nextloop`: reported when no loop allows it; appended either way.
    void loopBreak(const TokenPtr& keyword);
    // `return`: reported when no method allows it; opened either way.
    void methodBreak(const TokenPtr& keyword);

    // --- compile-time conditions (pass 1) ---
    void ctIf(const TokenPtr& token);
    void ctElseIf(const TokenPtr& token);
    void ctElse(const TokenPtr& token);
    void ctEnd();
    // Evaluates the condition just packed (the current parent's last child): a per-file AST
    // processor over `constantResolver` replaces its compile-time constants and folds it in place
    // (the condition folder instead, when one is set); the result stays under the directive's role
    // "condition". Throws CompilerError after reporting a condition that is not a compile-time
    // value; the processor's own errors pass through. While recovering, such a condition is
    // reported all the same and holds.
    void ctValue();
    // While recovering, a condition that does not pack: one that holds, at `token`, so that the
    // branch's lines stay as they are.
    void ctPresumedCondition(const TokenPtr& token);
    void appendConditional(const TokenPtr& token);
    void addDirectiveNoise(const TokenPtr& token);

    // --- reports, precedence and recoveries ---
    // The token joins the current parent's noise; "Unexpected token" unless in disabled code.
    void addNoise(const TokenPtr& token);
    // Ends the binary operator node that is the current parent, re-associating it by precedence.
    void binaryExpression();
    void arraysAreDeprecated(const TokenPtr& token);
    void commaSeparatedLoopHeadersAreDeprecated(const TokenPtr& token);
    void convertToCTInclude(const TokenPtr& token);
    void keywordsElseIf(const TokenPtr& token);
    void unaryPreOperator(const TokenPtr& token);
    // Presumed tokens: each puts a placeholder into the tree and warns (unless `report` is false
    // or the code is disabled).
    void presumedIdentifier(const TokenPtr& token, bool report = true);
    void presumedExpression(const TokenPtr& token);
    void presumedEmptyList(const TokenPtr& token, bool report = true);
    void presumedArgs(const TokenPtr& token, bool report = true);
    void presumedCall(const TokenPtr& token);
    void presumedArgsCloseFirst(const TokenPtr& token, bool report = true);
    void presumedArgsClose(const TokenPtr& token);
    void presumedSubtypeClose(const TokenPtr& token);
    void presumedAssignment(const TokenPtr& token);
    void presumedKeyValueSeparator(const TokenPtr& token);
    void presumedKeyValuePair(const TokenPtr& token, bool report = true);
    void presumedEmptyMap(const TokenPtr& token);
    void presumedOperatorAssignment(const TokenPtr& token);
    void presumedOperatorColon(const TokenPtr& token);
    void presumedOperatorComma(const TokenPtr& token);
    void presumedParensClose(const TokenPtr& token);

    // Re-types an operator token (the unary "+" and "-").
    void retypeOperator(const TokenPtr& token, uint32_t operatorId);

    // --- recovery from grammar errors (while `recovering`) ---
    // The place a recovery goes back to: the input's place and the tree as it stood there. Taken
    // before every item of a block, so it holds its tokens plainly: the input and the tree hold
    // them while the rule runs. The roles of the current parent are kept as they were, since a
    // rule sets roles on it (a loop's separators) as it goes: a parent has a few at most points (a
    // block its `end`), kept by their names in the parent's own map, whose entries stay while the
    // rule runs; only a parent with more than fit here has its map copied.
    struct RecoveryPoint {
        struct KeptRole {
            const std::string* name = nullptr;
            TokenPtr token;
        };
        TokenList::const_iterator place = nullptr;
        Token* current = nullptr;
        size_t parents = 0;
        size_t contexts = 0;
        size_t children = 0;
        size_t noise = 0;
        std::array<KeptRole, 4> roles;
        size_t roleCount = 0;
        std::unique_ptr<TokenRoles> manyRoles;
    };
    RecoveryPoint recoveryPoint(const TokenListInput& in) const;
    // A grammar error, reported as the file's parse reports the error that ends it (level 5, the
    // rule's text at the error's line and UTF-16 column); not again when the error reported last
    // stood at the same place (the blocks that close where one `end` is missing).
    void reportGrammarError(uint32_t line, uint32_t column, const std::string& source, std::string_view message);
    // Undoes what was built since `point`, and leaves the input at the line break that ends the
    // line `line`, or the line of the last lexeme the undone part held when that comes later.
    // Returns the lexemes that lie between the two places: those the undone part held and the
    // input's own.
    std::unordered_set<const Token*> undoTo(const RecoveryPoint& point, TokenListInput& in, uint32_t line);
    // The lexemes of `taken` between `point`'s place and the input's place join the noise of
    // `target` (the current parent when empty) in the order of the text, each a lexeme alone, as
    // a line that fits no statement does; the blanks, comments and lines that other tokens own
    // stay where they are.
    void setAside(const RecoveryPoint& point, const TokenListInput& in, const std::unordered_set<const Token*>& taken,
                  const TokenPtr& target = TokenPtr());
    // Whether a line that begins with `token` ends the blocks open around it rather than being a
    // line of theirs: `end`, a declaration no body takes (`method`, `define`, `constant`,
    // `property`, `#include`), or a clause (`else`, `elseif`, `case`) that one of the open
    // constructs takes.
    bool endsOpenBlock(const Token& token) const;
    // Whether the block that `head` opens (the first token of a line of the input `in`) has an
    // `end` of its own further on, as the first tokens of the input's lines pair the blocks they
    // open with the `end`s that close them; and whether a clause line (`case`, `else`) comes
    // directly inside it before that. The pairs are found once per input, on first need, so that
    // many heads cost one walk.
    bool blockHasEnd(const Token& head, const TokenListInput& in);
    bool blockHasClause(const Token& head, const TokenListInput& in);
    // Whether the block that `head` opens has an `end` of its own and so has every block around
    // it: that `end` is then the block's, not one that a block around it would otherwise miss.
    bool blockAndOuterBlocksHaveEnds(const Token& head, const TokenListInput& in);
    // The placeholders that stand where a reported grammar error left out what the grammar
    // requires, without a report of their own (the error's is the one). `token` is the token
    // the placeholder is positioned at.
    // A missing `end`, positioned at the last token of the block: the current node's role "end",
    // and the block's context ends.
    void presumedEnd(const TokenPtr& token);
    // The same for a property's accessor block, which opens no context.
    void presumedAccessorsEnd(const TokenPtr& token);
    // A loop's missing `end`: its node opens, as the written `end` does, and the context ends.
    void presumedLoopEnd(const TokenPtr& token);
    // The condition of an `if` or an `elseif` whose own did not pack: always true, so that the
    // branch's body is checked as written.
    void presumedCondition(const TokenPtr& token);
    // A loop header that did not pack: a loop while true, so that its body is checked as written.
    void presumedLoopHeader(const TokenPtr& token);
    // A `case` whose values did not pack: an empty list of values.
    void presumedCaseValues(const TokenPtr& token);
    // A `case` line that is missing before the lines of a switch, positioned at the first of them:
    // its node opens with an empty list of values.
    void presumedCase(const TokenPtr& token);
    // A method's argument list that did not pack: no arguments.
    void presumedArgumentList(const TokenPtr& token);

    // --- nesting limit ---
    // One level deeper; false (and no change) when that would pass kMaxNestingDepth.
    bool enterNesting();
    void leaveNesting();

    // One more lexeme made or passed on: every few thousand, ParseStopped once the pool's work is
    // to stop. The tokenizer and pass 1 look at it so; the passes that make nodes look at it with
    // each new chunk of tokens (TokenArena).
    void countLexeme() {
        if ((++lexemeCount & (kStopCheckLexemes - 1)) == 0) throwIfStopRequested();
    }
    static constexpr uint64_t kStopCheckLexemes = 4096;  // a power of two
    static void throwIfStopRequested();

    // Tokenizer: the UTF-16 column (from 1) of `position` in the line that starts at `lineStart`,
    // counted on from the previous call when that was in the same line.
    uint64_t utf16Column(const char* lineStart, const char* position);
    // Tokenizer: one shared text per distinct identifier spelling of the file, so that its many
    // uses share one value instead of allocating one each. `text` must outlive the packer (it
    // is a lexeme of the source being read).
    const core::String& sharedIdentifierText(std::string_view text);

    // --- formatter directives of line comments ---
    // A directive of one word ("// autoformat: off").
    void setAutoformatCommand(std::string_view word);
    // The key whose value the next setting stores ("indent" of "indent=4").
    void setAutoformatKey(std::string_view key);
    // A word value: false/off/no and true/on/yes (any case) become booleans, any other word text.
    void setAutoformatWord(std::string_view word);
    // A decimal value with an optional sign, stored as a 32-bit integer that saturates at the
    // type's limits.
    void setAutoformatNumber(std::string_view number);
    // Gives a line comment the directive read from it: its value becomes the map
    // {"autoformat": command or settings, "raw": its former value}. Clears the directive fields
    // either way, so each comment only carries its own directive.
    void annotateComment(const TokenPtr& comment);

    // --- state ---
    TokenPtr root;     // the token this run fills: the file token, or a directive token
    TokenPtr current;  // the parent whose child list the actions extend
    TokenPtr last;     // the last token linked into the flat sequence
    std::vector<TokenPtr> parents;          // saved by the opening actions
    std::vector<ConditionFrame> conditions; // innermost last
    std::deque<ContextFrame> contexts;      // innermost first
    TokenPtr constructStart;
    const AST_Processor::ConstantResolver* constantResolver = nullptr;  // not owned
    ConditionFolder* conditionFolder = nullptr;  // not owned
    TokenArena* arena = nullptr;                 // not owned
    LineReferences* lines = nullptr;             // the tokenizer's: the text's lines, not owned
    bool disabledCode = false;
    // A grammar error does not end the pass: it is reported and the pass goes on (the language
    // server's parse, which keeps a tree for every file).
    bool recovering = false;
    // The nesting limit was passed: that error ends the pass even while recovering.
    bool nestingExceeded = false;
    uint32_t nestingDepth = 0;
    // The place of the last grammar error reported while recovering (line 0: none yet).
    uint32_t lastErrorLine = 0;
    uint32_t lastErrorColumn = 0;
    // The heads of blocks with an `end` of their own, of those with a clause directly inside, and
    // of those that have an `end` of their own as every block around them does, in the input that
    // blockHasEnd walked.
    const TokenList* pairedInput = nullptr;
    std::unordered_set<const Token*> endedBlocks;
    std::unordered_set<const Token*> blocksWithClause;
    std::unordered_set<const Token*> blocksEndedWithOuterBlocks;
    core::String autoformatCommand;
    core::Map autoformatSettings;  // iterated in insertion order
    core::String autoformatKey;
    // Tokenizer: where the last column was counted, and its UTF-16 units from the line start.
    const char* columnLineStart = nullptr;
    const char* columnPosition = nullptr;
    uint64_t columnUnits = 0;
    std::unordered_map<std::string_view, core::String> identifierTexts;
    // The lexemes the tokenizer made, or pass 1 passed on, so far (see countLexeme). Tokenizer,
    // while recovering: whether the lexeme being read has reported its error (a lexeme reports
    // its first one only), and how deep the reading of formatter directives stands (an error
    // there only makes the comment a plain one).
    uint64_t lexemeCount = 0;
    bool lexemeReported = false;
    uint32_t directiveDepth = 0;

private:
    // The token that names the context in which a break keyword is misplaced, or an empty
    // pointer when a frame allows it.
    TokenPtr breakContext(uint32_t ContextFrame::*rule) const;
    void reportMisplacedBreak(const TokenPtr& keyword, const TokenPtr& context, const char* function);
    // The branch of the innermost conditional block is taken when `value` holds (and no branch
    // before it was); `condition` becomes its directive's role "condition".
    void ctTakeCondition(const TokenPtr& condition, bool value);
    void reportPresumed(const TokenPtr& token, const char* function, const char* message);
    void pairBlocks(const TokenListInput& in);
};

}  // namespace compiler
