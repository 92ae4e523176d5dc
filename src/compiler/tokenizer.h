// The tokenizer: turns the UTF-8 text of one source file into tokens under a file token. Every
// lexeme becomes a token linked into the file's flat sequence in source order; literals, names,
// keywords, operators and the new lines that end statements are the file token's children, and
// whitespace, comments and redundant line ends its noise. Formatter directives written as line
// comments ("// autoformat: ...") are attached to their comment tokens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class Token;
class TokenArena;

// Tokenizes one file; returns the file token (children and noise hold every token), or an
// empty pointer when an error ended it. A grammar error is reported as a level-5 diagnostic of
// the file, at its line (from 1) and UTF-16 column (from 1); an error of a token's own
// conversion has been reported by the token. With `arena`, the tokens are made in it.
// With `recover` (the language server's parse) no grammar error ends the file: each is reported
// as the first one is without it, once per lexeme, and the lexeme goes on as far as it can be
// read. A string, a character literal or a block comment left open runs to the end of the text,
// an escape that is none stays in its string, a malformed number is one number token whose value
// is what reads of it, a line comment holding bytes that are no characters runs to its line's
// end, and a character where no lexeme starts becomes a comment token of its own (noise, with no
// highlight). Throws ParseStopped, every few thousand lexemes, once the pool's work is to stop
// (support::ThreadPoolManager::requestStop).
std::shared_ptr<Token> tokenizeFile(const std::string& path, std::string_view text, TokenArena* arena = nullptr,
                                    bool recover = false);

// The same, but a grammar error leaves as the grammar library's tao::pegtl::parse_error (its
// message is the error text alone; its one position is the library's own: byte offset, line
// from 1, byte column from 1, the path as source) and the compiler exceptions pass through;
// nothing is reported for the grammar error.
std::shared_ptr<Token> tokenizeFileOrThrow(const std::string& path, std::string_view text,
                                           TokenArena* arena = nullptr);

// One lexeme as the tokenizer reads it: the kind of the token it becomes (before the packer
// turns names into keywords) and its bytes in the text that was read.
struct Lexeme {
    uint32_t kind = 0;
    std::string_view text;
    bool operator==(const Lexeme&) const = default;
};

// The lexemes of `text`, read by the same grammar as `tokenizeFile` but without making tokens,
// converting values or reporting anything; false when the grammar rejects the text (`out` then
// holds the lexemes read before the error). Cheap enough to ask about a few neighbouring tokens.
bool readLexemes(std::string_view text, std::vector<Lexeme>& out);

}  // namespace compiler
