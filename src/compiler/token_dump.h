// A deterministic S-expression text of a token tree, for debugging and as golden output in
// tests.
//
// Format of one token:
//   "(" TAG [VALUE] [ATTRIBUTES] [CHILDREN] [NOISE] [ROLES] ")"
// separated by single blanks.
//
// TAG by kind: string, integral, float, bool, null, constant, operator, identifier, keyword,
// nl, comment, file, body, local, ws (whitespace); an unknown kind is written "kind<N>".
//
// VALUE:
//   - operator: its operator text in quotes; the unary plus and minus add the word unary:
//     (operator "+") (operator "-" unary)
//   - keyword: its keyword text in quotes, whatever its value: (keyword "if")
//   - nl, null literal, body and local: nothing
//   - every other kind: the token's value, when it is not null, as
//       text     "..." with the per-code-point C escapes of core::String::cEncode (\n \t \" \\,
//                \u00e9 or \U0001f937 for other control and non-ASCII characters)
//       bool     true / false
//       integer  decimal digits; a type other than the tokenizer's unsigned 64 bits gets a suffix
//                :i8 :u8 :i16 :u16 :i32 :u32 :i64   (e.g. 5:i32)
//       real     the shortest digits that read back the same, with :f32 or :f64; plain for
//                exponents from -5 to 16 (0.5:f32, 100000:f32, 3.14159265:f64), else with an
//                exponent (1e+300:f64, 1e-07:f32)
//       map      {KEY VALUE KEY VALUE ...} in the map's order (e.g. {"indent" 4:i32 "tabs" true})
//       list     [VALUE VALUE ...]
//       (a null value inside a map or list is written nil)
//       object   null
//       other    <TYPE-NAME>
//
// ATTRIBUTES, each a word starting with "@", in this order:
//   @LINE:COLUMN   the position (1-based line, 1-based UTF-16 column), when positions are on
//                  and the token has a line (synthetic tokens copy the position of a model)
//   @synthetic     made by a pass, not read from source
//   @builtin       stands for a name of the standard library text
//   @missing       put in by the parse where the text lacks what the grammar requires
//   @skipped       a lexeme that the parse set aside
//   @hl=N          the highlight kind, when highlight kinds are on and it is not 0
//
// CHILDREN: each child token in order.
// NOISE: each noise token in order, prefixed with "~": ~(ws " ")
// ROLES: each role in name order as NAME=TOKEN: left-paren=(operator "(")
//
// Example, the file token of "x = 1" and a line end:
//   (file "a.k" @synthetic (identifier "x") (operator "=") (integral 1) (nl) ~(ws " ") ~(ws " "))
//
// The indented form holds the same content for reading and reviewing: one token a line, without
// parentheses, as TAG [VALUE] [ATTRIBUTES], and below it each child, noise token ("~" before its
// tag) and role ("NAME=" before its tag) indented two blanks deeper; every line ends with a line
// end. The example above:
//   file "a.k" @synthetic
//     identifier "x"
//     operator "="
//     integral 1
//     nl
//     ~ws " "
//     ~ws " "
#pragma once

#include <string>

#include "compiler/token.h"

namespace compiler {

struct TokenDumpOptions {
    bool positions = false;       // @LINE:COLUMN on every token with a line
    bool highlight = false;       // @hl=N for highlight kinds other than 0
    bool noise = true;            // the noise lists
    bool roles = true;            // the role maps
    bool children = true;         // the child lists (off: the token alone)
};

// The S-expression of the token and everything below it.
std::string dumpToken(const Token& token, const TokenDumpOptions& options = {});

// The tokens of a list (children or noise of a token), each dumped whole, separated by blanks.
std::string dumpList(const TokenList& tokens, const TokenDumpOptions& options = {});

// The indented form of the token and everything below it.
std::string dumpIndented(const Token& token, const TokenDumpOptions& options = {});

// The indented form of each token of a list in turn, all at the outermost depth.
std::string dumpIndented(const TokenList& tokens, const TokenDumpOptions& options = {});

// The tokens of the flat sequence from `first` (inclusive) along the next links, each dumped
// alone (no children, noise or roles), separated by blanks.
std::string dumpSequence(const Token& first, const TokenDumpOptions& options = {});

// The value part of the format above for one value (empty text for the null value).
std::string dumpValue(const core::Var& value);

}  // namespace compiler
