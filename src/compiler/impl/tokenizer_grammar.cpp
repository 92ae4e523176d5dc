// The tokenizer grammar: PEGTL rules over the UTF-8 bytes of one file, and the actions that turn
// each lexeme into a token of the file token's tree (compiler/tokenizer.h).
#include <tao/pegtl.hpp>

#include <type_traits>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/impl/error_control.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "compiler/token_arena.h"
#include "compiler/token_packer.h"
#include "core/log_source.h"

namespace {
KESTRO_LOG_SOURCE(kSource, "src/compiler/tokenizer");
}  // namespace

namespace compiler {
namespace lexer {

namespace pegtl = tao::pegtl;
using pegtl::at;
using pegtl::digit;
using pegtl::eof;
using pegtl::if_must;
using pegtl::must;
using pegtl::not_at;
using pegtl::one;
using pegtl::opt;
using pegtl::plus;
using pegtl::range;
using pegtl::ranges;
using pegtl::rep;
using pegtl::seq;
using pegtl::sor;
using pegtl::star;
using pegtl::string;
using pegtl::try_catch;
using pegtl::two;
using pegtl::until;
using pegtl::xdigit;

// --- character classes ---
struct blank : one<' ', '\t'> {};
// A CR alone is no line end.
struct line_end : sor<one<'\n'>, string<'\r', '\n'>> {};
struct line_end_or_end : sor<line_end, eof> {};
// Names are ASCII only.
struct name_start : ranges<'A', 'Z', 'a', 'z', '_'> {};
struct name_part : ranges<'A', 'Z', 'a', 'z', '0', '9', '_'> {};
struct name : seq<name_start, star<name_part>> {};

// --- whitespace and names ---
struct blank_lexeme : plus<blank> {};
struct identifier_lexeme : seq<name_start, star<name_part>> {};
struct newline_lexeme : line_end {};
// A backslash at the end of a line continues the statement on the next line.
struct line_continuation : seq<one<'\\'>, line_end> {};

// --- string literals ---
struct hex_escape_digits : seq<range<'0', '7'>, xdigit> {};  // at most 0x7F
struct short_unicode_digits : rep<4, xdigit> {};
struct long_unicode_digits : sor<seq<string<'0', '0', '0'>, rep<5, xdigit>>,  // up to U+FFFFF
                                 seq<string<'0', '0', '1', '0'>, rep<4, xdigit>>> {};  // up to U+10FFFF
struct escape_sequence : sor<if_must<one<'x'>, hex_escape_digits>,
                             if_must<one<'u'>, short_unicode_digits>,
                             if_must<one<'U'>, long_unicode_digits>,
                             one<'\\', 't', 'n', 'r', '"', '\'', '`', 'a', 'b', 'f', 'v', '?'>> {};
// One well-formed UTF-8 character other than U+0000; line ends are allowed.
struct string_character : pegtl::utf8::not_one<0> {};
struct string_element : sor<if_must<one<'\\'>, escape_sequence>, must<string_character>> {};
// The content stops at the closing quote or at the end of the text, so a string left open at
// the end reports that its closing quote is missing.
template <char Quote>
struct string_content : until<at<sor<one<Quote>, eof>>, string_element> {};
template <char Quote>
struct string_close : one<Quote> {};
template <char Quote>
struct string_literal : seq<one<Quote>, must<string_content<Quote>>, must<string_close<Quote>>> {};
struct double_quoted_string : string_literal<'"'> {};
struct single_quoted_string : string_literal<'\''> {};
struct backquoted_string : string_literal<'`'> {};

// --- numbers ---
// A number ends with an error when a name or a compile-time constant follows it directly.
struct name_or_constant_start : sor<one<'#'>, name_start> {};

struct hexadecimal_digits : plus<xdigit> {};
struct hexadecimal_end : not_at<name_or_constant_start> {};
struct hexadecimal_lexeme : seq<string<'0', 'x'>, must<hexadecimal_digits>, star<one<'_'>, must<hexadecimal_digits>>,
                                must<hexadecimal_end>> {};

struct binary_digits : plus<one<'0', '1'>> {};
struct binary_end : not_at<name_or_constant_start> {};
struct binary_lexeme : seq<string<'0', 'b'>, must<binary_digits>, star<one<'_'>, must<binary_digits>>,
                           must<binary_end>> {};

struct octal_digits : plus<range<'0', '7'>> {};
struct octal_end : not_at<name_or_constant_start> {};
struct octal_lexeme : seq<string<'0', 'o'>, must<octal_digits>, star<one<'_'>, must<octal_digits>>, must<octal_end>> {};

// Digits with single "_" separators between groups: 1_000_000.
struct decimal_digits : plus<digit> {};
struct digit_groups : seq<plus<digit>, star<one<'_'>, must<decimal_digits>>> {};
struct exponent_part : seq<opt<one<'+', '-'>>, digit_groups> {};
struct exponent : if_must<one<'e'>, exponent_part> {};
struct float_lexeme : sor<seq<digit_groups, exponent>,
                          seq<digit_groups, one<'.'>, opt<digit_groups>, opt<exponent>>,
                          seq<one<'.'>, digit_groups, opt<exponent>>> {};
struct float_end : not_at<name_or_constant_start> {};
struct float_literal : seq<float_lexeme, must<float_end>> {};

// A leading zero stands alone: 012 is an error, not an octal number.
struct decimal_end : not_at<sor<digit, name_or_constant_start>> {};
struct decimal_lexeme : seq<sor<one<'0'>, seq<range<'1', '9'>, opt<opt<one<'_'>>, plus<digit>,
                                                                  star<one<'_'>, must<decimal_digits>>>>>,
                            must<decimal_end>> {};

struct constant_lexeme : seq<one<'#'>, name_start, star<name_part>> {};

struct literal_lexeme : sor<double_quoted_string, single_quoted_string, backquoted_string, hexadecimal_lexeme,
                            binary_lexeme, octal_lexeme, float_literal, decimal_lexeme, constant_lexeme> {};

// --- formatter directives: "// autoformat: off" or "// autoformat: indent=4 tabs=yes" ---
struct autoformat_key : name {};
struct autoformat_equals : one<'='> {};
struct autoformat_word : name {};
struct autoformat_number : seq<opt<one<'+', '-'>>, sor<one<'0'>, seq<range<'1', '9'>, star<digit>>>, must<decimal_end>> {};
struct autoformat_value : sor<autoformat_word, autoformat_number> {};
struct autoformat_setting : seq<must<autoformat_key>, star<blank>, must<autoformat_equals>, star<blank>,
                                must<autoformat_value>> {};
struct autoformat_settings : seq<not_at<line_end_or_end>, autoformat_setting,
                                 star<plus<blank>, not_at<line_end_or_end>, autoformat_setting>> {};
struct autoformat_single_command : name {};
struct autoformat_command : sor<seq<at<name, star<blank>, line_end_or_end>, autoformat_single_command>,
                                autoformat_settings> {};
struct autoformat_directive : seq<star<blank>, string<'a', 'u', 't', 'o', 'f', 'o', 'r', 'm', 'a', 't', ':'>, plus<blank>,
                                  autoformat_command, star<blank>, at<line_end_or_end>> {};

// --- comments ---
struct comment_body : until<at<line_end_or_end>, pegtl::utf8::any> {};
// A directive that fails in any way is read as a plain comment.
struct singleline_comment : seq<two<'/'>, sor<try_catch<autoformat_directive>, comment_body>> {};
// No nesting: the comment ends at the first "*/".
struct multiline_comment : seq<string<'/', '*'>, until<string<'*', '/'>, pegtl::utf8::any>> {};

// --- operators, by longest match ---
struct operator_lexeme
    : sor<seq<one<'.'>, opt<one<'.'>, opt<one<'.'>>>>,
          one<'(', ')'>,
          seq<one<'=', '*', '/', '%', '^'>, opt<one<'='>>>,
          seq<one<'!'>, opt<sor<one<'='>, string<'~', '='>>>>,
          seq<one<'~'>, opt<one<'=', '<', '>'>>>,
          seq<one<'+'>, opt<one<'+', '='>>>,
          seq<one<'-'>, opt<one<'-', '='>>>,
          seq<one<'&'>, opt<one<'&'>>, opt<one<'='>>>,
          seq<one<'|'>, opt<one<'|'>>, opt<one<'='>>>,
          sor<string<'<', '='>, string<'<', '~', '='>, seq<one<'<'>, opt<one<'<'>, opt<one<'='>>>>>,
          sor<string<'>', '='>, string<'>', '~', '='>, seq<one<'>'>, opt<one<'>'>, opt<one<'='>>>>>,
          one<'[', ']', '{', '}', ';', ','>,
          seq<one<'?'>, opt<sor<string<'=', '='>, string<'~', '='>>>>,
          seq<one<':'>, opt<one<':'>>>,
          pegtl::utf8::one<0x1F937>> {};  // the shrug, another spelling of "?~="

struct any_lexeme : sor<blank_lexeme,
                        identifier_lexeme,
                        literal_lexeme,
                        if_must<at<two<'/'>>, singleline_comment>,
                        if_must<at<string<'/', '*'>>, multiline_comment>,
                        operator_lexeme,
                        newline_lexeme,
                        line_continuation> {};

// Required where no lexeme matches any more: anything left is an unexpected character. The
// lexemes run in one loop of their own, so that the end is looked for only where one fails (while
// the tokenizer recovers, the character becomes a token, and the lexemes go on after it).
struct file_end : eof {};
struct lexeme_run : seq<star<any_lexeme>, sor<at<eof>, must<file_end>>> {};
struct file_grammar : seq<opt<pegtl::utf8::bom>, until<file_end, lexeme_run>> {};

// --- actions ---

// The UTF-16 column of every position counts from the first character of its line; a byte-order
// mark at the start of the file is no character of the text an editor shows.
static const char* skipByteOrderMark(const char* lineStart, const char* textBegin, const char* position) {
    if (lineStart == textBegin && position - lineStart >= 3 && static_cast<unsigned char>(lineStart[0]) == 0xEF &&
        static_cast<unsigned char>(lineStart[1]) == 0xBB && static_cast<unsigned char>(lineStart[2]) == 0xBF) {
        return lineStart + 3;
    }
    return lineStart;
}

// A token of the lexeme [begin, end), which starts at `byte` of the text that starts at
// `textBegin`, on `line` at the byte column `column` (both from 1). The UTF-16 column goes on from
// the previous lexeme of the same line, so a very long line costs no more than its length. Made
// a part of each lexeme's action, as a call with its many arguments costs a tenth of its work.
[[gnu::always_inline]] inline TokenPtr makeToken(TokenPacker& packer, const char* textBegin, const char* begin,
                                                 const char* end, uint64_t line, uint64_t column, uint64_t byte,
                                                 const std::string& source, uint32_t kind, char32_t marker) {
    packer.countLexeme();
    const uint64_t byteInLine = column - 1;
    const char* lineStart = skipByteOrderMark(begin - byteInLine, textBegin, begin);
    const core::String* sharedText = nullptr;
    if (kind == TokenKind::Identifier) {
        sharedText = &packer.sharedIdentifierText(std::string_view(begin, static_cast<size_t>(end - begin)));
    } else if (packer.lexemeReported &&
               (kind == TokenKind::IntegralLiteral || kind == TokenKind::FloatingPointLiteral)) {
        marker = Token::kReportedNumber;
    }
    packer.lexemeReported = false;
    TokenPtr token = packer.make(kind, packer.utf16Column(lineStart, begin), begin, end, line, byteInLine, byte, marker,
                                 source, sharedText);
    if (packer.lines) packer.lines->refer(token->position.lineRef, uint32_t(line));
    return token;
}

// A token of the matched lexeme; the input tracks lines and byte columns (from 1).
template <typename ActionInput>
TokenPtr makeToken(const ActionInput& in, TokenPacker& packer, uint32_t kind, char32_t marker) {
    const auto& start = in.iterator();
    return makeToken(packer, in.input().begin(), in.begin(), in.end(), start.line, start.column, start.byte,
                     in.input().source(), kind, marker);
}

template <typename Rule>
struct action : pegtl::nothing<Rule> {};

// The token kind of every lexeme rule, the one table that both the tokens and the bare lexemes
// (readLexemes) read.
template <typename Rule>
struct lexeme_kind {
    static constexpr bool lexeme = false;
};
#define KESTRO_LEXEME_KIND(Rule, Kind)             \
    template <>                                     \
    struct lexeme_kind<Rule> {                      \
        static constexpr bool lexeme = true;        \
        static constexpr uint32_t kind = Kind;      \
    }
KESTRO_LEXEME_KIND(blank_lexeme, TokenKind::Whitespace);
KESTRO_LEXEME_KIND(line_continuation, TokenKind::Whitespace);
KESTRO_LEXEME_KIND(identifier_lexeme, TokenKind::Identifier);
KESTRO_LEXEME_KIND(double_quoted_string, TokenKind::StringLiteral);
KESTRO_LEXEME_KIND(single_quoted_string, TokenKind::StringLiteral);
KESTRO_LEXEME_KIND(backquoted_string, TokenKind::StringLiteral);
KESTRO_LEXEME_KIND(hexadecimal_lexeme, TokenKind::IntegralLiteral);
KESTRO_LEXEME_KIND(binary_lexeme, TokenKind::IntegralLiteral);
KESTRO_LEXEME_KIND(octal_lexeme, TokenKind::IntegralLiteral);
KESTRO_LEXEME_KIND(decimal_lexeme, TokenKind::IntegralLiteral);
KESTRO_LEXEME_KIND(float_lexeme, TokenKind::FloatingPointLiteral);
KESTRO_LEXEME_KIND(constant_lexeme, TokenKind::CompileTimeConstant);
KESTRO_LEXEME_KIND(multiline_comment, TokenKind::Comment);
KESTRO_LEXEME_KIND(singleline_comment, TokenKind::Comment);
KESTRO_LEXEME_KIND(operator_lexeme, TokenKind::Operator);
KESTRO_LEXEME_KIND(newline_lexeme, TokenKind::NewLine);
#undef KESTRO_LEXEME_KIND

template <typename Rule, char32_t Marker, void (TokenPacker::*Place)(const TokenPtr&)>
struct token_action {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        (packer.*Place)(makeToken(in, packer, lexeme_kind<Rule>::kind, Marker));
    }
};

template <>
struct action<blank_lexeme> : token_action<blank_lexeme, 0, &TokenPacker::appendLinkedNoise> {};
template <>
struct action<line_continuation> : token_action<line_continuation, 0, &TokenPacker::appendLinkedNoise> {};
template <>
struct action<identifier_lexeme> : token_action<identifier_lexeme, 0, &TokenPacker::appendLinkedChild> {};
template <>
struct action<double_quoted_string> : token_action<double_quoted_string, U'"', &TokenPacker::appendLinkedChild> {};
template <>
struct action<single_quoted_string> : token_action<single_quoted_string, U'\'', &TokenPacker::appendLinkedChild> {};
template <>
struct action<backquoted_string> : token_action<backquoted_string, U'`', &TokenPacker::appendLinkedChild> {};
template <>
struct action<hexadecimal_lexeme> : token_action<hexadecimal_lexeme, 0, &TokenPacker::appendLinkedChild> {};
template <>
struct action<binary_lexeme> : token_action<binary_lexeme, 0, &TokenPacker::appendLinkedChild> {};
template <>
struct action<octal_lexeme> : token_action<octal_lexeme, 0, &TokenPacker::appendLinkedChild> {};
template <>
struct action<decimal_lexeme> : token_action<decimal_lexeme, 0, &TokenPacker::appendLinkedChild> {};
// The token of a float is made once its end is checked: while the tokenizer recovers, a name
// that follows it directly is a part of the malformed number. The bare lexeme is the float's.
template <>
struct action<float_literal> : token_action<float_lexeme, 0, &TokenPacker::appendLinkedChild> {};
template <>
struct action<constant_lexeme> : token_action<constant_lexeme, 0, &TokenPacker::appendLinkedChild> {};
template <>
struct action<multiline_comment> : token_action<multiline_comment, U'*', &TokenPacker::appendLinkedNoise> {};
template <>
struct action<operator_lexeme> : token_action<operator_lexeme, 0, &TokenPacker::appendLinkedChild> {};

template <>
struct action<singleline_comment> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        TokenPtr comment = makeToken(in, packer, lexeme_kind<singleline_comment>::kind, U'/');
        packer.annotateComment(comment);
        packer.appendLinkedNoise(comment);
    }
};

// A line end closes a statement line only when the line has a token: blank lines and the line
// ends at the start of the file are noise.
static bool lineIsOpen(const TokenPacker& packer) {
    return !packer.root->children.empty() && packer.root->children.back()->kind != TokenKind::NewLine;
}

template <>
struct action<newline_lexeme> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        TokenPtr token = makeToken(in, packer, lexeme_kind<newline_lexeme>::kind, 0);
        if (lineIsOpen(packer)) {
            packer.appendLinkedChild(token);
        } else {
            packer.appendLinkedNoise(token);
        }
    }
};

// The last line is closed even without a line end, by a new line of no text that stands in the
// tree only (not in the flat sequence).
template <>
struct action<file_end> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        if (!lineIsOpen(packer)) return;
        TokenPtr token = makeToken(in, packer, TokenKind::NewLine, 0);
        token->synthetic = true;
        packer.appendChild(token);
    }
};

template <>
struct action<autoformat_single_command> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        packer.setAutoformatCommand(in.string_view());
    }
};
template <>
struct action<autoformat_key> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        packer.setAutoformatKey(in.string_view());
    }
};
template <>
struct action<autoformat_word> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        packer.setAutoformatWord(in.string_view());
    }
};
template <>
struct action<autoformat_number> {
    template <typename ActionInput>
    static void apply(const ActionInput& in, TokenPacker& packer) {
        packer.setAutoformatNumber(in.string_view());
    }
};

// The bare lexemes of a text: every lexeme rule files its kind and bytes, nothing else acts.
template <typename Rule>
struct file_lexeme {
    template <typename ActionInput>
    static void apply(const ActionInput& in, std::vector<Lexeme>& out) {
        out.push_back({lexeme_kind<Rule>::kind, std::string_view(in.begin(), in.size())});
    }
};
template <typename Rule>
struct lexeme_action : std::conditional_t<lexeme_kind<Rule>::lexeme, file_lexeme<Rule>, pegtl::nothing<Rule>> {};

// --- going on after an error (the language server's tokenizer) ---

// The UTF-16 column (from 1) of the byte at `byte`, whose byte column (from 1) is `byteColumn`.
inline uint64_t utf16ColumnOf(std::string_view text, uint64_t byte, uint64_t byteColumn) {
    if (byte > text.size()) byte = text.size();
    const uint64_t inLine = byteColumn >= 1 && byteColumn - 1 <= byte ? byteColumn - 1 : 0;
    const char* position = text.data() + byte;
    const char* lineStart = skipByteOrderMark(position - inLine, text.data(), position);
    return Token::countUtf16Units(lineStart, position) + 1;
}

// A grammar error of the file as the editor shows it: at its line and UTF-16 column (from 1), the
// rule's text alone. The same report whether the error ends the tokenizer or not.
inline void reportTokenizerError(std::string_view text, const pegtl::position& where, const std::string& message) {
    const core::SourceInfo location(where.source, where.line, utf16ColumnOf(text, where.byte, where.column), "");
    code_model::reportError(5, core::SourceInfo(kSource, __LINE__, "compiler::tokenizeFile"), location,
                            core::String(message));
}

// How the tokenizer goes on after the error of a required rule, once it has reported it.
enum class Mend : uint8_t {
    Stop,          // it does not: the error leaves the tokenizer (those of a formatter directive,
                   // which then reads as a plain comment)
    Resume,        // the lexeme goes on from the place of the error
    StringByte,    // a byte that starts no character of the string is a part of it
    NumberTail,    // the name parts, digits and "#" that follow are parts of the number
    ExponentTail,  // so are an exponent's sign and what follows it
    Stray,         // a character where no lexeme starts is a token of its own
    LineComment,   // a line comment runs to the end of its line
    BlockComment,  // a block comment runs to its "*/" or to the end of the text
};

template <typename Rule>
struct mend_of {
    static constexpr Mend value = Mend::Stop;
};
#define KESTRO_MEND(Rule, How)                          \
    template <>                                         \
    struct mend_of<Rule> {                              \
        static constexpr Mend value = Mend::How;        \
    }
KESTRO_MEND(file_end, Stray);
KESTRO_MEND(string_character, StringByte);
KESTRO_MEND(escape_sequence, Resume);
KESTRO_MEND(hex_escape_digits, Resume);
KESTRO_MEND(short_unicode_digits, Resume);
KESTRO_MEND(long_unicode_digits, Resume);
KESTRO_MEND(hexadecimal_digits, NumberTail);
KESTRO_MEND(hexadecimal_end, NumberTail);
KESTRO_MEND(binary_digits, NumberTail);
KESTRO_MEND(binary_end, NumberTail);
KESTRO_MEND(octal_digits, NumberTail);
KESTRO_MEND(octal_end, NumberTail);
KESTRO_MEND(decimal_digits, NumberTail);
KESTRO_MEND(decimal_end, NumberTail);
KESTRO_MEND(exponent_part, ExponentTail);
KESTRO_MEND(float_end, NumberTail);
KESTRO_MEND(singleline_comment, LineComment);
KESTRO_MEND(multiline_comment, BlockComment);
#undef KESTRO_MEND
template <char Quote>
struct mend_of<string_content<Quote>> {
    static constexpr Mend value = Mend::Resume;
};
template <char Quote>
struct mend_of<string_close<Quote>> {
    static constexpr Mend value = Mend::Resume;
};

inline bool isNumberTail(char c) {
    return c == '#' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of the one character that starts at `at`: its UTF-8 sequence when it is a well-formed
// one, else the byte alone.
inline size_t characterBytes(const char* at, const char* end) {
    const auto lead = static_cast<unsigned char>(*at);
    const size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    if (length == 1 || static_cast<size_t>(end - at) < length) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// The token of the bytes from the input's place to `end`, which the input then passes.
template <typename Input>
TokenPtr takeToken(Input& in, TokenPacker& packer, const char* end, uint32_t kind, char32_t marker) {
    const TokenPtr token = makeToken(packer, in.begin(), in.current(), end, in.line(), in.column(), in.byte(),
                                     in.source(), kind, marker);
    in.bump(static_cast<size_t>(end - in.current()));
    return token;
}

// Goes on after the error of `Rule` at the input's place, while the tokenizer recovers and is not
// inside a formatter directive: reports it (the lexeme's first error only) and passes what its
// mend takes. False when the error is to end the tokenizer instead.
template <typename Rule, typename Input>
bool mendError(Input& in, TokenPacker& packer, const std::string& message) {
    constexpr Mend how = mend_of<Rule>::value;
    if (how == Mend::Stop || !packer.recovering || packer.directiveDepth > 0) return false;
    // A carriage return alone ends a line for the editor and for no one else here: the places of
    // everything after it would name other places of the editor's text.
    if (how == Mend::Stray && in.current() != in.end() && *in.current() == '\r') return false;
    if (!packer.lexemeReported) {
        reportTokenizerError(std::string_view(in.begin(), static_cast<size_t>(in.end() - in.begin())),
                             in.position(), message);
        packer.lexemeReported = true;
    }
    const char* const end = in.end();
    const char* at = in.current();
    switch (how) {
    case Mend::Stop:
    case Mend::Resume:
        break;
    case Mend::StringByte:
        // Never at the end: the string's content stops there.
        if (at != end) in.bump(1);
        break;
    case Mend::ExponentTail:
        if (at != end && (*at == '+' || *at == '-')) in.bump(1);
        [[fallthrough]];
    case Mend::NumberTail:
        at = in.current();
        while (at != end && isNumberTail(*at)) ++at;
        in.bump(static_cast<size_t>(at - in.current()));
        break;
    case Mend::Stray:
        // Noise, as a comment is: the statement around it reads as if it were not there.
        packer.appendLinkedNoise(takeToken(in, packer, at + characterBytes(at, end), TokenKind::Comment, 0));
        break;
    case Mend::LineComment: {
        while (at != end && *at != '\n' && !(*at == '\r' && at + 1 != end && at[1] == '\n')) ++at;
        const TokenPtr comment = takeToken(in, packer, at, TokenKind::Comment, U'/');
        packer.annotateComment(comment);
        packer.appendLinkedNoise(comment);
        break;
    }
    case Mend::BlockComment: {
        const std::string_view rest(at + 2, static_cast<size_t>(end - at - 2));
        const size_t close = rest.find("*/");
        const char* const stop = close == std::string_view::npos ? end : rest.data() + close + 2;
        packer.appendLinkedNoise(takeToken(in, packer, stop, TokenKind::Comment, U'*'));
        break;
    }
    }
    return true;
}

// The tokenizer's control: a required rule that fails raises the grammar error, unless the
// tokenizer recovers (mendError), when the rule counts as matched where the mend left the input.
template <typename Rule>
struct TokenizerControl : ErrorControl<Rule> {
    template <typename Input, typename... States>
    static void raise(const Input& in, States&&... states) {
        if constexpr (sizeof...(States) == 1 && (std::is_same_v<std::remove_cvref_t<States>, TokenPacker> && ...)) {
            // The grammar library hands the input on as const; it is the parse's own.
            if (mendError<Rule>(const_cast<Input&>(in), states..., ErrorControl<Rule>::message())) return;
        }
        ErrorControl<Rule>::raise(in, states...);
    }

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename Input, typename... States>
    [[nodiscard]] static bool match(Input& in, States&&... states) {
        if constexpr (std::is_same_v<Rule, autoformat_directive> && sizeof...(States) == 1 &&
                      (std::is_same_v<std::remove_cvref_t<States>, TokenPacker> && ...)) {
            struct Depth {
                uint32_t& depth;
                explicit Depth(TokenPacker& packer) : depth(++packer.directiveDepth) {}
                ~Depth() { --depth; }
            };
            const Depth inside(states...);
            return ErrorControl<Rule>::template match<A, M, Action, Control>(in, states...);
        } else {
            return ErrorControl<Rule>::template match<A, M, Action, Control>(in, states...);
        }
    }
};

}  // namespace lexer

// --- the text each required rule raises ---
KESTRO_RULE_TEXT(lexer::file_end, UnexpectedToken);
KESTRO_RULE_TEXT(lexer::string_character, InvalidCharacterInString);
KESTRO_RULE_TEXT(lexer::escape_sequence, InvalidEscapeSequence);
KESTRO_RULE_TEXT(lexer::hex_escape_digits, InvalidHexSequence);
KESTRO_RULE_TEXT(lexer::short_unicode_digits, InvalidShortUnicode);
KESTRO_RULE_TEXT(lexer::long_unicode_digits, InvalidLongUnicode);
KESTRO_RULE_TEXT(lexer::hexadecimal_digits, InvalidHexadecimalNumber);
KESTRO_RULE_TEXT(lexer::hexadecimal_end, InvalidHexadecimalNumber);
KESTRO_RULE_TEXT(lexer::binary_digits, InvalidBinaryNumber);
KESTRO_RULE_TEXT(lexer::binary_end, InvalidBinaryNumber);
KESTRO_RULE_TEXT(lexer::octal_digits, InvalidOctalNumber);
KESTRO_RULE_TEXT(lexer::octal_end, InvalidOctalNumber);
KESTRO_RULE_TEXT(lexer::decimal_digits, InvalidDecimalNumber);
KESTRO_RULE_TEXT(lexer::decimal_end, InvalidDecimalNumber);
KESTRO_RULE_TEXT(lexer::exponent_part, ExponentPartExpected);
KESTRO_RULE_TEXT(lexer::float_end, InvalidFloatingPointNumber);
KESTRO_RULE_TEXT(lexer::singleline_comment, CannotMatchSinglelineComment);
KESTRO_RULE_TEXT(lexer::multiline_comment, UnfinishedMultilineComment);
KESTRO_RULE_TEXT(lexer::autoformat_key, InvalidAutoformatCommand);
KESTRO_RULE_TEXT(lexer::autoformat_equals, AutoformatEqualsExpected);
KESTRO_RULE_TEXT(lexer::autoformat_value, AutoformatValueExpected);

template <char Quote>
struct RuleText<lexer::string_content<Quote>> {
    static constexpr GrammarText value = GrammarText::InvalidString;
};
template <char Quote>
struct RuleText<lexer::string_close<Quote>> {
    static constexpr GrammarText value = GrammarText::UnfinishedString;
};

// --- entry points ---

namespace pegtl = tao::pegtl;

namespace {

std::shared_ptr<Token> tokenize(const std::string& path, std::string_view text, TokenArena* arena, bool recover) {
    pegtl::memory_input<pegtl::tracking_mode::eager, pegtl::eol::lf_crlf> in(text.data(), text.data() + text.size(),
                                                                                path);
    TokenPacker packer(path, arena);
    packer.recovering = recover;
    // The tokens hold the text's line table; this holds it while they are made.
    struct Held {
        LineTable* table;
        ~Held() { table->release(); }
    } lines{LineTable::make(text)};
    lines.table->retain();
    LineReferences references(lines.table);
    packer.lines = &references;
    try {
        pegtl::parse<lexer::file_grammar, lexer::action, lexer::TokenizerControl>(in, packer);
    } catch (const ParseStopped&) {
        keepStoppedTrees({packer.takeTree()});
        throw;
    }
    return packer.currentToken();
}

}  // namespace

std::shared_ptr<Token> tokenizeFileOrThrow(const std::string& path, std::string_view text, TokenArena* arena) {
    return tokenize(path, text, arena, false);
}

bool readLexemes(std::string_view text, std::vector<Lexeme>& out) {
    out.clear();
    pegtl::memory_input<pegtl::tracking_mode::lazy, pegtl::eol::lf_crlf> in(text.data(), text.data() + text.size(),
                                                                               "");
    try {
        pegtl::parse<lexer::file_grammar, lexer::lexeme_action, ErrorControl>(in, out);
    } catch (const pegtl::parse_error&) {
        return false;
    }
    return true;
}

std::shared_ptr<Token> tokenizeFile(const std::string& path, std::string_view text, TokenArena* arena, bool recover) {
    try {
        return tokenize(path, text, arena, recover);
    } catch (const pegtl::parse_error& error) {
        // The error names the place where the required lexeme was attempted; the editor counts
        // columns from 1 in UTF-16 units like every other diagnostic.
        lexer::reportTokenizerError(text, error.positions().front(), std::string(error.message()));
    } catch (const CompilerError&) {
        // The token that failed has reported why.
    } catch (const CompilerFileError&) {
    } catch (const CompilerLineError&) {
    }
    return nullptr;
}

}  // namespace compiler
