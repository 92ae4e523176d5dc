/*
 * Looks up the wording of a syntax error by using the GrammarText value as an index into a table
 * built at compile time; ErrorControl copies the result into a string once per rule.
 */
#include "compiler/grammar_texts.h"

#include <array>

namespace compiler {
namespace {

// In the order of GrammarText.
constexpr std::array<std::string_view, static_cast<size_t>(GrammarText::Count)> kTexts = {
    "Unexpected token",
    "Unfinished string",
    "Invalid string",
    "Invalid escape sequence in string",
    "Invalid character in string",
    "Invalid hex sequence in string",
    "Invalid short unicode character in string",
    "Invalid long unicode character in string",
    "Invalid decimal number",
    "Invalid floating point number",
    "Invalid floating point number: exponent part expected",
    "Invalid hexadeximal number",
    "Invalid binary number",
    "Invalid octal number",
    "Unfinished multiline comment",
    "Invalid autoformat command",
    "Invalid autoformat command: '=' expected",
    "Invalid autoformat command: value expected",
    "Cannot match struct compiler::lexer::singleline_comment",
};

}  // namespace

// InvalidString has the value 2 and so yields "Invalid string", while Count equals the table's
// size and fails the bounds check. The view refers to a string literal, so it stays valid for the
// whole run.
std::string_view grammarText(GrammarText text) {
    const auto index = static_cast<size_t>(text);
    return index < kTexts.size() ? kTexts[index] : std::string_view();
}

}  // namespace compiler
