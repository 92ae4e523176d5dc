// The error texts of the grammars' required rules. A syntax error shows the user nothing but
// this text, so each one is fixed here, in one table; a rule without a text of its own carries
// "Cannot match " and its type name, written out literally (no run-time type names involved).
#pragma once

#include <cstdint>
#include <string_view>

namespace compiler {

enum class GrammarText : uint32_t {
    // tokenizer
    UnexpectedToken,
    UnfinishedString,
    InvalidString,
    InvalidEscapeSequence,
    InvalidCharacterInString,
    InvalidHexSequence,
    InvalidShortUnicode,
    InvalidLongUnicode,
    InvalidDecimalNumber,
    InvalidFloatingPointNumber,
    ExponentPartExpected,
    InvalidHexadecimalNumber,
    InvalidBinaryNumber,
    InvalidOctalNumber,
    UnfinishedMultilineComment,
    InvalidAutoformatCommand,
    AutoformatEqualsExpected,
    AutoformatValueExpected,
    CannotMatchSinglelineComment,

    // token packer: pass 1 and what every packer pass shares
    InvalidSyntax,
    InvalidHashIf,
    InvalidHashElseif,
    InvalidHashElse,
    HashEndExpected,
    NewLineExpected,
    ReadableValueExpected,
    EndOfFileExpected,
    UnexpectedEndOfFile,
    TooManyNestedExpressions,

    // token packer: expressions (both modes)
    ExpressionExpected,
    TernaryColonExpected,
    InvalidTernary,
    InvalidBinary,
    InvalidUnary,
    InvalidGroup,
    RightParenExpected,
    RightParenOrCommaExpected,
    CannotMatchParensClose,
    InvalidMethodArguments,
    ArgumentsExpected,
    InvalidIndex,
    RightBracketExpected,
    InvalidList,
    RightBracketOrCommaExpected,
    InvalidMap,
    RightBraceOrCommaExpected,
    KeyValuePairExpected,
    IdentifierExpected,
    MethodNameExpected,
    AnonymousCallExpected,
    FullyQualifiedMethodNameExpected,
    CannotMatchGlobalConstantMeticulous,
    CannotMatchGlobalConstantPermissive,
    CannotMatchClassConstantMeticulous,
    CannotMatchClassConstantPermissive,

    // token packer: statements (passes 2 and 3)
    UnexpectedStatement,
    CannotMatchAnyStatement,
    LiteralStringExpected,
    ReadableValueExpectedAfterComma,
    ReadableValuesExpected,
    ReadableValueOrTweenExpected,
    WritableValueExpected,
    WritableValueExpectedAfterComma,
    AssignmentStatementExpected,
    InvalidStatement,
    CallExpected,
    InvalidDelayedCall,
    CannotMatchDelayedCallSeparator,
    CannotMatchIncompleteDelayedCall,
    InvalidDefine,
    InvalidMethod,
    ColonExpected,
    TypesExpected,
    TypeExpectedAfterComma,
    InvalidConstant,
    TypeExpected,
    ConstantNameExpected,
    InvalidProperty,
    PropertyNameExpected,
    InvalidPropertyWithoutValue,
    InvalidNo,
    EndExpected,
    EndExpectedAtEndOfFile,
    InvalidInstance,
    InvalidIf,
    InvalidElseif,
    CannotMatchKeywordsElseIf,
    InvalidElse,
    InvalidSwitch,
    InvalidCase,
    InvalidCaseValues,
    RangeExpectedAfterComma,
    InvalidCaseValue,
    InvalidLoop,
    CannotMatchLoopContainer,
    CannotMatchLoopCStyle,
    CannotMatchLoopCStyleOld,
    CannotMatchLoopCStyleOldSeparator,
    SemicolonExpected,
    InvalidLoopInitialisation,
    InvalidLoopIterator,
    LoopIteratorExpected,
    InvalidLoopEnd,
    CannotMatchLocal,
    CannotMatchStandaloneLocal,
    InvalidMultiAssignment,
    InvalidMultiDeclaration,
    VariableNameExpectedAfterComma,
    CannotMatchVariableName,
    CannotMatchArraysAreDeprecated,
    InvalidRaise,
    InvalidReturn,
    InvalidScope,
    TweenExpected,

    Count
};

// The text of one entry; the empty text for a value outside the table.
std::string_view grammarText(GrammarText text);

// Which text a required rule raises. Every rule that a grammar requires (must, if_must, raise)
// specialises this beside its definition with
//     static constexpr GrammarText value = GrammarText::...;
// A required rule without a specialisation does not compile.
template <typename Rule>
struct RuleText;

}  // namespace compiler

// The text of a required rule, one line per rule beside the grammar that defines it (inside
// namespace compiler).
#define KESTRO_RULE_TEXT(RULE, TEXT)                            \
    template <>                                                 \
    struct RuleText<RULE> {                                     \
        static constexpr GrammarText value = GrammarText::TEXT; \
    }

// The same for a rule template on the strictness mode: both instances raise the same text.
#define KESTRO_MODE_RULE_TEXT(RULE_TEMPLATE, TEXT)              \
    template <typename Mode>                                    \
    struct RuleText<RULE_TEMPLATE<Mode>> {                      \
        static constexpr GrammarText value = GrammarText::TEXT; \
    }

namespace compiler {

}  // namespace compiler
