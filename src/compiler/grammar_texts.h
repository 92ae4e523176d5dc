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
