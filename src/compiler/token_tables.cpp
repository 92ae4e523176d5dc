// The fixed vocabularies of tokens: kind names, keyword and operator texts, the operator
// descriptions, the highlight scope names and the text lookups that classify source text.
// Everything is immutable once built; texts are built on first use, the descriptions are
// constant data.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "compiler/token.h"

namespace compiler {
namespace {

// The position of each entry is the token kind it names, so entries must stay in the order of
// TokenKind. An excess entry fails to compile, but a shortfall leaves null pointers at the end,
// which textOf cannot turn into strings.
constexpr std::array<const char*, TokenKind::kCount> kKindNames = {
    "string literal", "integral literal", "floating point literal", "boolean literal", "null literal",
    "compile-time constant", "operator", "identifier", "keyword", "nl", "comment", "file", "body", "local",
    "whitespace",
};

// The order carries meaning twice: the position is the keyword id, and the three groups must stay
// contiguous because the lookups cut the table at kFirstKeyword and kFirstContextual. A word added
// to the wrong group would be found by the wrong lookup.
constexpr std::array<const char*, KeywordId::kCount> kKeywordTexts = {
    // directives
    "#elseif", "#else", "#end", "#error", "#if", "#include", "#info", "#warning",
    // keywords
    "include_once", "case", "constant", "define", "elseif", "else", "end", "exitloop", "if", "in", "instance",
    "loop", "method", "nextloop", "property", "raise", "return", "scope", "switch",
    // contextual keywords
    "abstract", "from", "getter", "no", "override", "returns", "setter", "tween",
};

// Indexed by operator id, in step with kOperatorDescriptions. Everything up to "?~=" can be looked
// up from source. "+" and "-" occur twice, at 22 and 23 for two operands and at 57 and 58 for one,
// so a text alone does not identify an id.
constexpr std::array<const char*, OperatorId::kCount> kOperatorTexts = {
    ".", ";", ",", "..", "::", "...", "?", ":", "!", "~",                            // 0-9
    "~=", "!~=", "~<", "<~=", "~>", ">~=",                                           // 10-15
    "==", "!=", "<", "<=", ">", ">=",                                                // 16-21
    "+", "-", "*", "/", "%", "<<", ">>", "|", "^", "&", "&&", "||",                  // 22-33
    "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "|=", "^=", "&=", "||=", "&&=", // 34-46
    "++", "--", "(", ")", "[", "]", "{", "}", "?==", "?~=",                          // 47-56
    "+", "-",                                                                        // 57-58
    "arguments", "index", "call",                                                    // 59-61
};

// The single character U+1F937, another spelling of "?~=".
constexpr const char* kShrugText = "\xF0\x9F\xA4\xB7";

// Indexed by HighlightKind, so reordering the entries changes the scope reported for existing
// kinds.
constexpr std::array<const char*, HighlightKind::kCount> kScopeNames = {
    "unknown",
    "whitespace",
    "comment.block",
    "comment.line.double-slash",
    "constant.language",
    "constant.numeric.floating-point",
    "constant.numeric.integral.binary",
    "constant.numeric.integral.octal",
    "constant.numeric.integral.decimal",
    "constant.numeric.integral.hexadecimal",
    "constant.other.user-defined",
    "entity.name",
    "entity.name.function",
    "entity.name.function.virtual",
    "keyword",
    "keyword.operator",
    "string.quoted.single",
    "string.quoted.double",
    "string.quoted.other.backtick",
    "support.other.disabled-code",
    "support.other.preprocessor",
    "support.type.primitive",
    "support.type.utility",
    "variable.function",
    "variable.function.virtual",
    "variable.other",
    "variable.other.global",
    "variable.other.member",
    "variable.parameter",
};

// The operator descriptions, one row per operator id, as constant data so that they exist
// before any code runs.
constexpr uint32_t L = Associativity::LeftToRight;
constexpr uint32_t R = Associativity::RightToLeft;
constexpr uint32_t N = Associativity::None;
// Shared by the ids that take no operands as an expression operator, including "++", "--" and the
// three named nodes at the end of the table. Its leading 0 distinguishes such a row from a real
// operator, since a description exists for these ids too.
constexpr OperatorDescription kPunctuation{0, 0, N, 0, 0, 0};
// Differs from the row of plain "=" only in the fourth value, 1 here and 0 there.
constexpr OperatorDescription kCompound{0, 0, R, 1, 0, 0};
constexpr OperatorDescription kUnary{1, 1, R, 0, 1, 0};
// In the two-operand rows the second value ranks the operators: it climbs from 1 for || through 6
// here and 9 for + to 13 for ::. In a + b * c, * with 10 therefore ranks above + with 9.
constexpr OperatorDescription kEquality{2, 6, L, 0, 1, 25};
constexpr OperatorDescription kRelational{2, 7, L, 0, 1, 25};
constexpr OperatorDescription kShift{2, 8, L, 0, 1, 21};
constexpr OperatorDescription kAdditive{2, 9, L, 0, 1, 0};
constexpr OperatorDescription kMultiplicative{2, 10, L, 0, 1, 0};
// Ranked at 11, above multiplication, and so well apart from the 6 that == and ~= have.
constexpr OperatorDescription kNullComparison{2, 11, L, 0, 1, 0};

// The row's position is the operator id; the trailing numbers are only comments and nothing checks
// them. A new operator needs its row here and its text in kOperatorTexts at the same position. A
// missing row would not stop the build: the last ids would silently get default rows.
constexpr std::array<OperatorDescription, OperatorId::kCount> kOperatorDescriptions = {
    OperatorDescription{2, 12, L, 0, 0, 0},  // 0 .
    kPunctuation,                            // 1 ;
    kPunctuation,                            // 2 ,
    kPunctuation,                            // 3 ..
    OperatorDescription{2, 13, L, 0, 0, 0},  // 4 ::
    kPunctuation,                            // 5 ...
    OperatorDescription{3, 1, R, 0, 1, 0},   // 6 ?
    kPunctuation,                            // 7 :
    kUnary,                                  // 8 !
    kUnary,                                  // 9 ~
    kEquality,                               // 10 ~=
    kEquality,                               // 11 !~=
    kRelational,                             // 12 ~<
    kRelational,                             // 13 <~=
    kRelational,                             // 14 ~>
    kRelational,                             // 15 >~=
    kEquality,                               // 16 ==
    kEquality,                               // 17 !=
    kRelational,                             // 18 <
    kRelational,                             // 19 <=
    kRelational,                             // 20 >
    kRelational,                             // 21 >=
    kAdditive,                               // 22 +
    kAdditive,                               // 23 -
    kMultiplicative,                         // 24 *
    kMultiplicative,                         // 25 /
    kMultiplicative,                         // 26 %
    kShift,                                  // 27 <<
    kShift,                                  // 28 >>
    OperatorDescription{2, 3, L, 0, 1, 20},  // 29 |
    OperatorDescription{2, 4, L, 0, 1, 20},  // 30 ^
    OperatorDescription{2, 5, L, 0, 1, 20},  // 31 &
    OperatorDescription{2, 2, L, 0, 1, 2},   // 32 &&
    OperatorDescription{2, 1, L, 0, 1, 2},   // 33 ||
    OperatorDescription{0, 0, R, 0, 0, 0},   // 34 =
    kCompound, kCompound, kCompound, kCompound, kCompound, kCompound,  // 35-40
    kCompound, kCompound, kCompound, kCompound, kCompound, kCompound,  // 41-46
    kPunctuation,                            // 47 ++
    kPunctuation,                            // 48 --
    kPunctuation, kPunctuation, kPunctuation, kPunctuation, kPunctuation, kPunctuation,  // 49-54
    kNullComparison,                         // 55 ?==
    kNullComparison,                         // 56 ?~=
    kUnary,                                  // 57 + (unary)
    kUnary,                                  // 58 - (unary)
    kPunctuation,                            // 59 arguments
    kPunctuation,                            // 60 index
    kPunctuation,                            // 61 call
};

// One std::string per entry of a constant table, built on first use, and the empty text for
// indices out of range.
template <const auto& Table>
const std::string& textOf(uint32_t index) {
    constexpr size_t size = std::size(Table);
    // Each table instantiates its own copy of this static. Its initialization runs once even when
    // several threads arrive together, and the strings are never changed afterwards, so returned
    // references stay valid until static destruction at exit.
    static const std::array<std::string, size> texts = [] {
        std::array<std::string, size> result;
        for (size_t i = 0; i < size; ++i) result[i] = Table[i];
        return result;
    }();
    static const std::string empty;
    // An id equal to the table size is already out of range and yields the empty text, so callers
    // may pass an unchecked id.
    return index < size ? texts[index] : empty;
}

using IdMap = std::map<std::string, uint32_t, std::less<>>;

// Covers first up to but not including last, so adjacent ranges can share a boundary constant. The
// stored value is the id in the whole table, not the offset within the range.
IdMap keywordRange(uint32_t first, uint32_t last) {
    IdMap result;
    for (uint32_t id = first; id < last; ++id) result.emplace(kKeywordTexts[id], id);
    return result;
}

// Matches the exact, case-sensitive text and leaves id untouched on a miss, so callers must test
// the result before reading it. The transparent std::less<> of the map lets find compare a
// string_view directly, without building a std::string.
bool lookupIn(const IdMap& map, std::string_view text, uint32_t& id) {
    const auto found = map.find(text);
    if (found == map.end()) return false;
    id = found->second;
    return true;
}

}  // namespace

const std::string& Token::kindName(uint32_t kind) { return textOf<kKindNames>(kind); }

const std::string& Token::keywordText(uint32_t id) { return textOf<kKeywordTexts>(id); }

const std::string& Token::operatorText(uint32_t id) { return textOf<kOperatorTexts>(id); }

const std::string& Token::scopeName(uint32_t highlightKind) { return textOf<kScopeNames>(highlightKind); }

// The "#" is part of the key: "#if" is found here, while "if" is found only by lookupKeyword.
bool Token::lookupDirective(std::string_view text, uint32_t& id) {
    static const IdMap map = keywordRange(0, KeywordId::kFirstKeyword);
    return lookupIn(map, text, id);
}

bool Token::lookupKeyword(std::string_view text, uint32_t& id) {
    static const IdMap map = keywordRange(KeywordId::kFirstKeyword, KeywordId::kFirstContextual);
    return lookupIn(map, text, id);
}

// Kept apart from lookupKeyword so that words such as "from" or "getter" are not reported as
// keywords there; the caller chooses when to ask for them.
bool Token::lookupContextualKeyword(std::string_view text, uint32_t& id) {
    static const IdMap map = keywordRange(KeywordId::kFirstContextual, KeywordId::kCount);
    return lookupIn(map, text, id);
}

bool Token::lookupOperator(std::string_view text, uint32_t& id) {
    // Only the texts that source can spell: the unary forms and the packer's nodes have none.
    static const IdMap map = [] {
        IdMap result;
        // The bound is inclusive, so "?~=" itself is entered. Stopping there also keeps "+" at id
        // 22: the unary "+" at 57 is never reached, and a lookup alone cannot tell the two uses
        // apart. Likewise "index" and "call" remain ordinary names.
        for (uint32_t operatorId = 0; operatorId <= OperatorId::NullApproxEqual; ++operatorId) {
            result.emplace(kOperatorTexts[operatorId], operatorId);
        }
        // Two keys share one id, so the spelling is lost after lookup: operatorText returns "?~="
        // for both.
        result.emplace(kShrugText, OperatorId::NullApproxEqual);
        return result;
    }();
    return lookupIn(map, text, id);
}

// On a match value receives a boolean Var; on a miss it keeps what it held. The result says
// whether the text is a boolean literal, not which one: "false" returns true and stores false.
bool Token::lookupBoolean(std::string_view text, core::Var& value) {
    static const std::map<std::string, bool, std::less<>> map = {{"false", false}, {"true", true}};
    const auto found = map.find(text);
    if (found == map.end()) return false;
    value = core::Var(found->second);
    return true;
}

bool Token::isNullText(std::string_view text) {
    static const std::set<std::string, std::less<>> set = {"null"};
    return set.find(text) != set.end();
}

// Out of range gives a null pointer, unlike the text functions, which give an empty string. A
// non-null result does not mean an expression operator, as ";" also has a row. The pointer refers
// to static constant data and must not be freed.
const OperatorDescription* Token::findOperatorDescription(uint32_t id) {
    return id < kOperatorDescriptions.size() ? &kOperatorDescriptions[id] : nullptr;
}

// Ids from 0 to one below this count are exactly those for which findOperatorDescription returns a
// row.
size_t Token::operatorDescriptionCount() { return kOperatorDescriptions.size(); }

}  // namespace compiler
