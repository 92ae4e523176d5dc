// compiler::Token: construction (from tokenizer matches, with the classification and literal
// conversion of the lexeme), text forms, classification and operator descriptions.
#include "compiler/token.h"
#include "core/log_source.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdexcept>

#include "compiler/diagnostics.h"

namespace compiler {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);
// The function name that fail() puts in its reports; the constructors for tokenizer matches lead
// there through classifyMatch.
constexpr const char* kConstructor = "compiler::Token::Token";

// The operator description used for tokens without one, so that the readers stay harmless.
constexpr OperatorDescription kNoDescription{};

// Expects a scalar value, which readStringLiteral checks first. The high bits go into the lead
// byte and each following byte carries six more: 0xE9 is below 0x800, so it becomes 0xC0 | 0x03 =
// 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isScalarValue(uint32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// The value of a hexadecimal digit, or -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number of bytes of the UTF-8 sequence that a lead byte starts (1 for anything else).
size_t sequenceLength(unsigned char lead) {
    // Judged by the high bits alone: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. The bytes that
    // should follow are not looked at, so the caller caps the length at what is left of the
    // lexeme.
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Drops underscores wherever they stand, so 1_000 is read as 1000. The number readers convert this
// copy, while their error messages quote sourceText as written.
std::string withoutSeparators(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != '_') result += c;
    }
    return result;
}

// The length of the longest start of `text` that has the shape of a real: decimal digits with an
// optional "." and digits, and an exponent when it has its digits; 0 without a mantissa digit.
size_t realShapeLength(const std::string& text) {
    size_t i = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // Counts the digits on both sides of the point: "5." and ".5" each have one and pass with
    // length 2, while "." alone has none and gives 0.
    if (digits == 0) return 0;
    const size_t mantissa = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponentStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // An exponent without digits is left out together with its letter and sign: "1.5e+" gives
        // 3, the length of "1.5".
        if (i == exponentStart) return mantissa;
    }
    return i;
}

bool hasRealShape(const std::string& text) {
    // The first test rejects the empty text, whose shape length of 0 would otherwise equal its
    // size.
    const size_t length = realShapeLength(text);
    return length > 0 && length == text.size();
}

// strtod with "." as the decimal point whatever the process locale says.
double readReal(const std::string& text) {
    // Made at the first call and kept for the life of the process; if newlocale fails, strtod
    // reads under the process locale. No end pointer is asked for, so the text must already have
    // the shape of a real, as readFloatingPoint ensures.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return cLocale != locale_t(0) ? strtod_l(text.c_str(), nullptr, cLocale) : std::strtod(text.c_str(), nullptr);
}

// Whether two numbers read the same in the shortest general notation at the given numbers of
// significant digits (the notation of core::String::number), compared on the stack: every real
// literal asks this.
bool sameGeneralText(double first, int firstDigits, double second, int secondDigits) {
    // 64 bytes hold any double at the 15 digits asked for here, with its sign, point and exponent,
    // so to_chars does not run out of room.
    char firstText[64];
    char secondText[64];
    const auto firstEnd = std::to_chars(firstText, firstText + sizeof firstText, first, std::chars_format::general,
                                        firstDigits);
    const auto secondEnd = std::to_chars(secondText, secondText + sizeof secondText, second,
                                         std::chars_format::general, secondDigits);
    return std::string_view(firstText, static_cast<size_t>(firstEnd.ptr - firstText)) ==
           std::string_view(secondText, static_cast<size_t>(secondEnd.ptr - secondText));
}

// The value texts of the commonest blanks (runs of up to 64 spaces or 16 tabs, the two line
// breaks), made once and shared by every token that spells them: most tokens of a file are
// blanks, and a shared text costs a reference instead of an allocation. Null for other texts.
const core::String* sharedBlankText(std::string_view text) {
    constexpr size_t kSpaces = 64;
    constexpr size_t kTabs = 16;
    struct Table {
        core::String spaces[kSpaces];
        core::String tabs[kTabs];
        core::String lineFeed{"\n"};
        core::String carriageReturnLineFeed{"\r\n"};
        Table() {
            for (size_t n = 1; n <= kSpaces; ++n) spaces[n - 1] = core::String(std::string(n, ' '));
            for (size_t n = 1; n <= kTabs; ++n) tabs[n - 1] = core::String(std::string(n, '\t'));
        }
    };
    // Built by the first caller, with other threads waiting for it, and never changed afterwards,
    // so the returned pointers stay valid until the program ends.
    static const Table table;
    // Must come before front(), which needs at least one character.
    if (text.empty()) return nullptr;
    if (text == "\n") return &table.lineFeed;
    if (text == "\r\n") return &table.carriageReturnLineFeed;
    const char repeated = text.front();
    if (repeated != ' ' && repeated != '\t') return nullptr;
    if (text.size() > (repeated == ' ' ? kSpaces : kTabs)) return nullptr;
    if (text.find_first_not_of(repeated) != std::string_view::npos) return nullptr;
    // The size is now between 1 and the table's limit, and entry n - 1 holds the run of n: four
    // spaces give spaces[3]. Mixed or longer blanks have already returned null.
    return repeated == ' ' ? &table.spaces[text.size() - 1] : &table.tabs[text.size() - 1];
}

}  // namespace

// --- lines ---

namespace {

// The lines of a group as a table makes them; a group that grows to twice as many is split.
constexpr size_t kGroupLines = 256;

}  // namespace

// Makes one record per line, a line starting at byte 0 and after each line feed. "a\nb\n" has
// three lines, at 0, 2 and 4, the last one empty; an empty text has one line. The first pass
// counts the lines so that the second can fill storage of its final size.
LineTable* LineTable::make(std::string_view text) {
    LineTable* table = new LineTable();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const auto nextLineFeed = [end](const char* at) {
        return static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    };
    size_t count = 1;
    for (const char* at = begin; at != end && (at = nextLineFeed(at)) != nullptr; ++at) ++count;
    // The whole text's records share one block of exactly this size, counted as full, so the first
    // newRecord after this opens another block.
    table->m_blocks.emplace_back(std::make_unique<SourceLine[]>(count));
    table->m_lastBlockSize = count;
    table->m_lastBlockUsed = count;
    table->m_size = count;
    table->m_groups.reserve((count + kGroupLines - 1) / kGroupLines);
    table->m_firstIndex.reserve((count + kGroupLines - 1) / kGroupLines);
    SourceLine* const records = table->m_blocks.back().get();
    LineGroup* group = nullptr;
    const auto place = [&](size_t index, size_t start) {
        // Every 256th line opens a group. m_groups and m_firstIndex grow together, entry for
        // entry, and groupOf relies on it. 600 lines make groups that start at 0, 256 and 512, the
        // last with 88 lines.
        if (index % kGroupLines == 0) {
            group = table->newGroup();
            group->lines.reserve(std::min(kGroupLines, count - index));
            table->m_groups.push_back(group);
            table->m_firstIndex.push_back(index);
        }
        records[index] = SourceLine{uint32_t(index + 1), uint32_t(start), group};
        group->lines.push_back(&records[index]);
    };
    // The first line has no line feed before it, so it is placed by hand; this also makes the
    // first group before the loop needs one.
    place(0, 0);
    size_t index = 1;
    for (const char* at = begin; at != end && (at = nextLineFeed(at)) != nullptr; ++at) {
        place(index++, size_t(at + 1 - begin));
    }
    return table;
}

// Frees the blocks and groups, and with them the records handed out, so no SourceLine pointer may
// be used after its table is gone.
LineTable::~LineTable() = default;

// Hands out the next unused record. A full block is followed by a new one and never enlarged, so
// the pointers held by tokens and groups keep their addresses. The new size follows the table:
// 10000 lines give 156 records, a small table gets 16.
SourceLine* LineTable::newRecord() {
    if (m_lastBlockUsed == m_lastBlockSize) {
        m_lastBlockSize = std::max<size_t>(16, m_size / 64);
        m_blocks.emplace_back(std::make_unique<SourceLine[]>(m_lastBlockSize));
        m_lastBlockUsed = 0;
    }
    return &m_blocks.back()[m_lastBlockUsed++];
}

// m_groupStore owns the groups and does not drop one before the table ends, so a record's group
// pointer stays valid even after its group has left m_groups.
LineGroup* LineTable::newGroup() {
    m_groupStore.push_back(std::make_unique<LineGroup>());
    m_groupStore.back()->table = this;
    return m_groupStore.back().get();
}

size_t LineTable::groupOf(size_t index) const {
    // The last group whose first line is not after `index`.
    const auto after = std::upper_bound(m_firstIndex.begin(), m_firstIndex.end(), index);
    // With first indexes 0, 256 and 512, index 300 finds 512 as the first one after it and steps
    // back to group 1. A table without groups gives 0, so callers must check for that before using
    // the result.
    return after == m_firstIndex.begin() ? 0 : size_t(after - m_firstIndex.begin()) - 1;
}

// The index must be below m_size; it is not checked here.
SourceLine* LineTable::at(size_t index) const {
    const size_t group = groupOf(index);
    return m_groups[group]->lines[index - m_firstIndex[group]];
}

// A flat copy of the pointers in line order; later inserts and erases do not show in it.
std::vector<SourceLine*> LineTable::order() const {
    std::vector<SourceLine*> lines;
    lines.reserve(m_size);
    for (const LineGroup* group : m_groups) lines.insert(lines.end(), group->lines.begin(), group->lines.end());
    return lines;
}

// Moves the lines in [first, last) by the given amounts. The arithmetic is modulo 2^32, so a move
// backwards by one is passed as 0xFFFFFFFF. The early return also keeps an empty table away from
// groupOf.
void LineTable::shift(size_t first, size_t last, uint32_t numbers, uint32_t bytes) {
    last = std::min(last, m_size);
    if (first >= last || (numbers == 0 && bytes == 0)) return;
    for (size_t group = groupOf(first); group < m_groups.size() && m_firstIndex[group] < last; ++group) {
        LineGroup& lines = *m_groups[group];
        const size_t begin = m_firstIndex[group];
        const size_t end = begin + lines.lines.size();
        // A group wholly inside the range takes the move once for all its lines; at the edges the
        // records are changed singly. With 700 lines in groups at 0, 256 and 512, a shift from 300
        // to the end touches 212 records of the second group and one counter of the third.
        if (first <= begin && end <= last) {
            lines.numberShift += numbers;
            lines.startShift += bytes;
            continue;
        }
        for (size_t index = std::max(first, begin); index < std::min(last, end); ++index) {
            SourceLine& record = *lines.lines[index - begin];
            record.ownNumber += numbers;
            record.ownStart += bytes;
        }
    }
}

// Puts new lines, given as number and start, before `index`; an index past the end appends.
// Existing lines keep their numbers and starts, so moving those that follow is left to shift().
std::vector<SourceLine*> LineTable::insert(size_t index, const std::vector<std::pair<uint32_t, uint32_t>>& lines) {
    std::vector<SourceLine*> made;
    if (lines.empty()) return made;
    made.reserve(lines.size());
    // Erasing the last line removes its group from the order as well, and the lookup below needs
    // one group to insert into.
    if (m_groups.empty()) {
        m_groups.push_back(newGroup());
        m_firstIndex.push_back(0);
    }
    index = std::min(index, m_size);
    const size_t group = groupOf(index);
    LineGroup& into = *m_groups[group];
    for (const auto& [number, start] : lines) {
        SourceLine* const record = newRecord();
        *record = SourceLine{number - into.numberShift, start - into.startShift, &into};
        made.push_back(record);
    }
    into.lines.insert(into.lines.begin() + ptrdiff_t(index - m_firstIndex[group]), made.begin(), made.end());
    // The groups behind now begin later. This must come before splitIfLarge, whose new groups get
    // first indexes that are already right and would otherwise be moved twice.
    for (size_t later = group + 1; later < m_firstIndex.size(); ++later) m_firstIndex[later] += made.size();
    m_size += made.size();
    splitIfLarge(group);
    return made;
}

// Takes one line out of the order; an index past the end does nothing. The record itself stays in
// its block with its group, so tokens that still point to it can read it. The following lines keep
// their numbers until shift() is called.
void LineTable::erase(size_t index) {
    if (index >= m_size) return;
    const size_t group = groupOf(index);
    std::vector<SourceLine*>& lines = m_groups[group]->lines;
    lines.erase(lines.begin() + ptrdiff_t(index - m_firstIndex[group]));
    for (size_t later = group + 1; later < m_firstIndex.size(); ++later) --m_firstIndex[later];
    --m_size;
    if (lines.empty()) {
        // The group stays for the records that went, out of the order.
        m_groups.erase(m_groups.begin() + ptrdiff_t(group));
        // The same entry leaves both vectors, which keeps them parallel and spares groupOf an
        // empty group that shares its first index with the next one.
        m_firstIndex.erase(m_firstIndex.begin() + ptrdiff_t(group));
    }
}

// Makes a record that is outside the order. Such records share one group that never enters
// m_groups, so shift() does not move them; setOrder() can take them in later.
SourceLine* LineTable::newLine(uint32_t number, uint32_t start) {
    if (!m_loose) m_loose = newGroup();
    SourceLine* const record = newRecord();
    *record = SourceLine{number, start, m_loose};
    return record;
}

// Keeps edge work in shift() small by cutting a group of more than 512 lines into pieces of 256.
// 600 lines leave 256 in place and make groups of 256 and 88, starting 256 and 512 lines after the
// old group's start.
void LineTable::splitIfLarge(size_t group) {
    LineGroup& large = *m_groups[group];
    if (large.lines.size() <= 2 * kGroupLines) return;
    std::vector<LineGroup*> parts;
    std::vector<size_t> firsts;
    for (size_t from = kGroupLines; from < large.lines.size(); from += kGroupLines) {
        LineGroup* const part = newGroup();
        // The new group starts with the same shifts, so the records can move over with their own
        // numbers and starts unchanged.
        part->numberShift = large.numberShift;
        part->startShift = large.startShift;
        const size_t to = std::min(from + kGroupLines, large.lines.size());
        part->lines.assign(large.lines.begin() + ptrdiff_t(from), large.lines.begin() + ptrdiff_t(to));
        // Without this the moved records would go on following the shifts of the group they left.
        for (SourceLine* record : part->lines) record->group = part;
        parts.push_back(part);
        firsts.push_back(m_firstIndex[group] + from);
    }
    // Cut after the parts have copied their pointers; done earlier, the tail would be lost.
    large.lines.resize(kGroupLines);
    large.lines.shrink_to_fit();
    m_groups.insert(m_groups.begin() + ptrdiff_t(group) + 1, parts.begin(), parts.end());
    m_firstIndex.insert(m_firstIndex.begin() + ptrdiff_t(group) + 1, firsts.begin(), firsts.end());
}

// Makes `order` the whole order of the table. The list must not name a record twice, since each
// record belongs to one group and one place.
void LineTable::setOrder(const std::vector<SourceLine*>& order) {
    // Groups made anew, each record's number and start taken over as they are.
    std::vector<std::pair<uint32_t, uint32_t>> places;
    places.reserve(order.size());
    // All places are read before any record is rewritten, because number() and start() depend on
    // the group that a record still belongs to.
    for (const SourceLine* record : order) places.emplace_back(record->number(), record->start());
    // Releases the old lists' memory, while the groups stay in the store for records that the new
    // order leaves out.
    for (LineGroup* group : m_groups) std::vector<SourceLine*>().swap(group->lines);
    m_groups.clear();
    m_firstIndex.clear();
    m_size = order.size();
    LineGroup* group = nullptr;
    for (size_t index = 0; index < order.size(); ++index) {
        if (index % kGroupLines == 0) {
            group = newGroup();
            group->lines.reserve(std::min(kGroupLines, order.size() - index));
            m_groups.push_back(group);
            m_firstIndex.push_back(index);
        }
        *order[index] = SourceLine{places[index].first, places[index].second, group};
        group->lines.push_back(order[index]);
    }
}

// --- construction ---

Token::Token(uint32_t tokenKind, const char* lineStart, const char* begin, const char* end, uint64_t line,
             uint64_t byteInLine, uint64_t byteOffset, char32_t marker, const std::string& fileName)
    : Token(tokenKind, 1 + countUtf16Units(lineStart, begin), begin, end, line, byteInLine, byteOffset, marker,
            fileName) {}

// Builds a token from a match whose column is already known. `sharedText`, when given, must spell
// the same text as the match, since an identifier takes it as its value in place of a copy.
Token::Token(uint32_t tokenKind, uint64_t column, const char* begin, const char* end, uint64_t line,
             uint64_t byteInLine, uint64_t byteOffset, char32_t marker, const std::string& fileName,
             const core::String* sharedText)
    : kind(tokenKind), sourceText(begin, end) {
    // The line is given by its own start: a token at byte 120 of the text and byte 20 of its line
    // has a line that starts at 100.
    position.setLine(uint32_t(line), uint32_t(byteOffset - byteInLine), uint32_t(byteInLine));
    position.byteLength = sourceText.size();
    position.column = column;
    position.utf16Length = countUtf16Units(begin, end);
    // Comes last: classification reads sourceText, fills in line pieces and may call fail(), which
    // reports the position set above.
    classifyMatch(marker, fileName, sharedText);
}

// The length serves for both bytes and UTF-16 units, which holds for names in ASCII.
Token::Token(BuiltInTag, uint64_t line, uint32_t length) : kind(TokenKind::Identifier), builtIn(true) {
    position.setLine(line);
    position.byteLength = length;
    position.utf16Length = length;
}

// The path is kept as the value, where fileName() finds it when it climbs from a token to its
// file.
Token::Token(FileTag, const std::string& path) : kind(TokenKind::File), synthetic(true), value(path) {}

// Synthetic tokens have no lexeme of their own: the text goes into the value, and the position is
// borrowed from the model so that messages point to real source.
Token::Token(IdentifierTag, const std::string& text, const TokenPtr& model)
    : kind(TokenKind::Identifier), synthetic(true), value(text) {
    copyPosition(model);
}

Token::Token(KeywordTag, uint32_t keywordId, const TokenPtr& model)
    : kind(TokenKind::Keyword), id(keywordId), synthetic(true), value(keywordText(keywordId)) {
    copyPosition(model);
}

// The position is copied first; setOperator then throws if the id has no description.
Token::Token(OperatorTag, uint32_t operatorId, const TokenPtr& model) : kind(TokenKind::Operator), synthetic(true) {
    copyPosition(model);
    setOperator(operatorId);
}

Token::Token(BareTag, uint32_t tokenKind, const TokenPtr& model) : kind(tokenKind), synthetic(true) {
    copyPosition(model);
}

// One constructor for each literal type, so that the value is built from the exact C++ type that
// the caller passes instead of a widened one. The kind depends on the macro's argument, not on the
// value.
#define KESTRO_LITERAL_CONSTRUCTOR(Type, Kind)                                                     \
    Token::Token(LiteralTag, Type literal, const TokenPtr& model) : kind(Kind), synthetic(true), value(literal) { \
        copyPosition(model);                                                                       \
    }
KESTRO_LITERAL_CONSTRUCTOR(bool, TokenKind::BooleanLiteral)
KESTRO_LITERAL_CONSTRUCTOR(const std::string&, TokenKind::StringLiteral)
KESTRO_LITERAL_CONSTRUCTOR(int8_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(uint8_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(int16_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(uint16_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(int32_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(uint32_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(int64_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(uint64_t, TokenKind::IntegralLiteral)
KESTRO_LITERAL_CONSTRUCTOR(float, TokenKind::FloatingPointLiteral)
KESTRO_LITERAL_CONSTRUCTOR(double, TokenKind::FloatingPointLiteral)
#undef KESTRO_LITERAL_CONSTRUCTOR

void Token::copyPosition(const TokenPtr& model) {
    // Without a model the token keeps its default position.
    if (model) position = model->position;
}

// Reports the error at this token and then throws, so no caller continues after it. `sourceLine`
// is the line in this source that found the fault, not one in the script. The position must be set
// before the call.
void Token::fail(uint64_t sourceLine, const core::String& message, const std::string& fileName) const {
    code_model::reportError(5, core::SourceInfo(kSourceFile, sourceLine, kConstructor),
                            code_model::SourceLocation::fromToken(*this, fileName), message);
    throw CompilerError();
}

// Turns the tokenizer's rough kind into the final one and fills in the value, id and highlighting.
// The marker says which quote or comment form was matched, or that a number's fault has already
// been reported.
void Token::classifyMatch(char32_t marker, const std::string& fileName, const core::String* sharedText) {
    switch (kind) {
    case TokenKind::StringLiteral:
        readStringLiteral();
        // A literal may span lines, so its pieces are measured on the lexeme, not on the decoded
        // value.
        computeLinePieces();
        if (marker == U'"') {
            highlightKind = HighlightKind::StringDoubleQuote;
        } else if (marker == U'\'') {
            highlightKind = HighlightKind::StringApostrophe;
        } else if (marker == U'`') {
            highlightKind = HighlightKind::StringBacktick;
        }
        break;
    case TokenKind::IntegralLiteral:
        readIntegral(fileName, marker == kReportedNumber);
        break;
    case TokenKind::FloatingPointLiteral:
        readFloatingPoint(fileName, marker == kReportedNumber);
        highlightKind = HighlightKind::FloatingPoint;
        break;
    case TokenKind::BooleanLiteral:
    case TokenKind::NullLiteral:
    case TokenKind::Keyword:
        // These kinds are derived below from identifiers and directives, so a match must not
        // arrive with them. There is no break because fail() throws.
        fail(__LINE__, core::String("Wrong token"), fileName);
    case TokenKind::CompileTimeConstant: {
        uint32_t directive = 0;
        // A known directive becomes a keyword with its id; another name stays a compile-time
        // constant with its text as the value. Both are highlighted as preprocessor text.
        if (lookupDirective(sourceText, directive)) {
            kind = TokenKind::Keyword;
            id = directive;
        } else {
            value = core::Var(sourceText);
        }
        highlightKind = HighlightKind::Preprocessor;
        break;
    }
    case TokenKind::Operator: {
        uint32_t operatorId = 0;
        if (!lookupOperator(sourceText, operatorId)) fail(__LINE__, core::String("Wrong operator"), fileName);
        setOperator(operatorId);
        highlightKind = HighlightKind::Operator;
        break;
    }
    case TokenKind::Identifier: {
        uint32_t keyword = 0;
        // The order decides the kind: keyword, boolean, null, then plain name. lookupBoolean
        // writes the value itself when it matches. A plain name gets no highlighting here.
        if (lookupKeyword(sourceText, keyword)) {
            kind = TokenKind::Keyword;
            id = keyword;
            highlightKind = HighlightKind::Keyword;
        } else if (lookupBoolean(sourceText, value)) {
            kind = TokenKind::BooleanLiteral;
            highlightKind = HighlightKind::ConstantLanguage;
        } else if (isNullText(sourceText)) {
            kind = TokenKind::NullLiteral;
            value = core::Var(core::Var::ObjectRef());
            highlightKind = HighlightKind::ConstantLanguage;
        } else if (sharedText != nullptr) {
            value = core::Var(*sharedText);
        } else {
            value = core::Var(sourceText);
        }
        break;
    }
    case TokenKind::NewLine:
    case TokenKind::Whitespace:
        // Long or mixed blanks are not in the shared table and get a text of their own.
        if (const core::String* shared = sharedBlankText(sourceText)) {
            value = core::Var(*shared);
        } else {
            value = core::Var(sourceText);
        }
        highlightKind = HighlightKind::Whitespace;
        break;
    case TokenKind::Comment:
        value = core::Var(sourceText);
        if (marker == U'*') {
            highlightKind = HighlightKind::CommentBlock;
        } else if (marker == U'/') {
            highlightKind = HighlightKind::CommentLine;
        }
        computeLinePieces();
        break;
    default:
        break;
    }
}

bool Token::isLeftOpen() const {
    const std::string& text = sourceText;
    if (kind == TokenKind::Comment) return text.starts_with("/*") && (text.size() < 4 || !text.ends_with("*/"));
    if (kind != TokenKind::StringLiteral || text.empty()) return false;
    if (text.size() < 2 || text.back() != text.front()) return true;
    // A run of backslashes before the last quote: an odd one escapes it.
    size_t backslashes = 0;
    while (backslashes + 2 < text.size() && text[text.size() - 2 - backslashes] == '\\') ++backslashes;
    // In "abc\" one backslash stands before the last quote, so the quote is escaped and the string
    // is open; in "abc\\" there are two, which form an escaped backslash, and the string is
    // closed. The count stops before the opening quote.
    return backslashes % 2 == 1;
}

// The characters between the quotes, escapes decoded, carriage returns dropped. A string left
// open at the end of the text (which the tokenizer has reported) has no closing quote: a quote
// at its end that a backslash escapes is a part of it.
void Token::readStringLiteral() {
    const std::string& lexeme = sourceText;
    // Steps over the opening quote; an empty lexeme has none.
    size_t i = lexeme.empty() ? 0 : 1;
    size_t stop = lexeme.size();
    if (!lexeme.empty() && !isLeftOpen()) --stop;
    std::string text;
    text.reserve(stop - i);
    while (i < stop) {
        const char c = lexeme[i];
        if (c == '\r') {
            ++i;
            continue;
        }
        // A backslash with nothing after it before the end is kept as an ordinary character, which
        // also keeps the read of the next one in range.
        if (c != '\\' || i + 1 >= stop) {
            text += c;
            ++i;
            continue;
        }
        const char escape = lexeme[i + 1];
        i += 2;
        size_t hexDigits = 0;
        switch (escape) {
        case 'a': text += '\a'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'v': text += '\v'; break;
        case 'x': hexDigits = 2; break;
        case 'u': hexDigits = 4; break;
        case 'U': hexDigits = 8; break;
        default: {
            // Any other character stands for itself, whole (it may take several bytes).
            const size_t length = std::min(sequenceLength(static_cast<unsigned char>(escape)), stop - (i - 1));
            text.append(lexeme, i - 1, length);
            i += length - 1;
            break;
        }
        }
        if (hexDigits == 0) continue;
        uint64_t codePoint = 0;
        size_t taken = 0;
        // Takes up to the full count of digits but accepts fewer: \x4g gives code point 4 and then
        // the letter g. Eight digits at most fit in 32 bits.
        while (taken < hexDigits && i < stop && hexValue(lexeme[i]) >= 0) {
            codePoint = codePoint * 16 + static_cast<uint64_t>(hexValue(lexeme[i]));
            ++i;
            ++taken;
        }
        if (taken == 0) {
            text += escape;  // no digits at all: the letter stands for itself
        } else if (isScalarValue(static_cast<uint32_t>(codePoint)) && codePoint <= 0xFFFFFFFFu) {
            appendUtf8(text, static_cast<uint32_t>(codePoint));
        }
    }
    value = core::Var(text);
}

// Reads the number without its separators: 0xF_F becomes "0xFF", base 16 from index 2, and gives
// 15 * 16 + 15 = 255. A leading zero without a base letter stays decimal, so 017 is 17.
void Token::readIntegral(const std::string& fileName, bool reported) {
    const std::string text = withoutSeparators(sourceText);
    uint64_t base = 10;
    size_t start = 0;
    if (text.size() >= 2 && text[0] == '0') {
        switch (text[1]) {
        case 'b': case 'B': base = 2; start = 2; break;
        case 'o': case 'O': base = 8; start = 2; break;
        case 'x': case 'X': base = 16; start = 2; break;
        default: break;
        }
    }
    // A prefix with nothing behind it, such as "0x", is not a number; when already reported it is
    // worth 0.
    bool valid = start < text.size();
    uint64_t number = 0;
    bool saturated = false;
    constexpr uint64_t kMax = UINT64_MAX;
    for (size_t i = start; valid && i < text.size(); ++i) {
        const int digit = hexValue(text[i]);
        // hexValue knows the digits of all the bases, so the base check rejects the 2 in "0b12";
        // when already reported, that number is worth 1.
        if (digit < 0 || static_cast<uint64_t>(digit) >= base) {
            valid = false;
            break;
        }
        // The loop goes on after saturation so that a wrong digit further along is still found.
        if (saturated) continue;
        // Asks before multiplying, because the product could wrap. At 1844674407370955161 in base
        // 10, a next digit of 5 just reaches the maximum, while a 6 lowers the limit to
        // 1844674407370955160 and saturates.
        if (number > (kMax - static_cast<uint64_t>(digit)) / base) {
            number = kMax;  // beyond the range: the largest number, without an error
            saturated = true;
        } else {
            number = number * base + static_cast<uint64_t>(digit);
        }
    }
    // A malformed number the tokenizer reported is worth the digits before its first fault.
    if (!valid && !reported) {
        fail(__LINE__, core::String("Cannot convert '%1' to an integral number").arg(sourceText).toString(), fileName);
    }
    value = core::Var(number);

    highlightKind = HighlightKind::IntegralDecimal;
    if (sourceText.size() >= 2 && sourceText[0] == '0') {
        switch (sourceText[1]) {
        case 'b': case 'B': highlightKind = HighlightKind::IntegralBinary; break;
        case 'o': case 'O': highlightKind = HighlightKind::IntegralOctal; break;
        case 'x': case 'X': highlightKind = HighlightKind::IntegralHexadecimal; break;
        default: break;
        }
    }
}

// A real is kept in 32 bits when its 32-bit value reads the same (at 6 significant digits) as
// the double does at 15.
void Token::readFloatingPoint(const std::string& fileName, bool reported) {
    std::string text = withoutSeparators(sourceText);
    // A malformed real that was reported is cut to its good start: "1.5e+" is read as 1.5, and a
    // text without a mantissa digit as 0.
    if (!hasRealShape(text)) {
        if (!reported) {
            fail(__LINE__, core::String("Cannot convert '%1' to a floating point number").arg(sourceText).toString(),
                 fileName);
        }
        // A malformed number the tokenizer reported is worth its longest well-formed start.
        const size_t length = realShapeLength(text);
        text = length == 0 ? std::string("0") : text.substr(0, length);
    }
    const double real = readReal(text);
    const float narrow = static_cast<float>(real);
    // 0.1 reads "0.1" both ways and is kept as a float. 3.14159265 reads "3.14159265" as a double
    // but "3.14159" from the float at 6 digits, so it stays a double.
    if (sameGeneralText(real, 15, static_cast<double>(narrow), 6)) {
        value = core::Var(narrow);
    } else {
        value = core::Var(real);
    }
}

// One piece per line of a lexeme that holds line feeds.
void Token::computeLinePieces() {
    // A lexeme on a single line leaves the list empty. "ab\r\ncd" gives a piece of 2 bytes with a
    // break of 2, then a piece of 2 bytes with no break.
    position.linePieces.clear();
    const std::string& text = sourceText;
    const auto piece = [&text](size_t start, size_t end, uint32_t breakLength) {
        return LinePiece{static_cast<uint32_t>(end - start),
                         static_cast<uint32_t>(countUtf16Units(text.data() + start, text.data() + end)), breakLength};
    };
    size_t pieceStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        // The first test keeps the look back within the current line, and within the text when it
        // begins with a line feed.
        const bool crlf = i > pieceStart && text[i - 1] == '\r';
        position.linePieces.push_back(piece(pieceStart, crlf ? i - 1 : i, crlf ? 2u : 1u));
        pieceStart = i + 1;
    }
    // The last line has no break, hence the 0; it is added even when the text ends in a line feed,
    // as an empty piece.
    if (!position.linePieces.empty()) position.linePieces.push_back(piece(pieceStart, text.size(), 0));
}

// Counts by lead bytes: a four-byte character takes two units, any other one, and continuation
// bytes nothing. The range should begin and end between characters, or a cut one is counted by its
// lead byte alone.
uint64_t Token::countUtf16Units(const char* begin, const char* end) {
    uint64_t units = 0;
    for (const char* p = begin; p < end; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if ((byte & 0xF8) == 0xF0) {
            units += 2;
        } else if ((byte & 0xC0) != 0x80) {
            units += 1;
        }
    }
    return units;
}

// --- text and description ---

std::string Token::valueText() const {
    // Tokens without a value, such as operators, read as empty text.
    if (!value.isValid()) return std::string();
    return core::cast::to<core::String>(value, false).toStdString();
}

// A normalized spelling, not the source: a line break of either form gives "\n", and a run of
// blanks gives one space. Operators and keywords are spelled from their id, other kinds from their
// encoded value.
std::string Token::text() const {
    switch (kind) {
    case TokenKind::Operator:
        return operatorText(id);
    case TokenKind::Keyword:
        return keywordText(id);
    case TokenKind::NewLine:
        return "\n";
    case TokenKind::Whitespace:
        return " ";
    default:
        return core::String(valueText()).cEncode(true).toStdString();
    }
}

// The kind's name, with the spelling added for operators and keywords, whose kind alone would not
// tell them apart.
std::string Token::description() const {
    std::string result = kindName(kind);
    if (kind == TokenKind::Operator) {
        result += ' ';
        result += operatorText(id);
    } else if (kind == TokenKind::Keyword) {
        result += ' ';
        result += keywordText(id);
    }
    return result;
}

const std::string& Token::fileName() const {
    static const std::string empty;
    const Token* token = this;
    TokenPtr holder;  // keeps the parent being asked alive
    while (token->kind != TokenKind::File) {
        holder = token->parent.lock();
        // The parent is locked before the previous holder is released, so the link just read stays
        // valid. A chain that ends before a file token gives the empty name; a file token asked
        // directly gives its own path.
        if (!holder) return empty;
        token = holder.get();
    }
    if (!token->value.isString()) return empty;
    // A copy of a text shares its content, so the bytes live on in the file token's value; the
    // file token itself is kept alive by the tree that asks.
    const core::String path = core::cast::to<core::String>(token->value, false);
    return path.toStdString();
}

// --- classification and highlighting ---

void Token::setHighlightKind(uint16_t newKind) {
    // Disabled is final for callers of this setter: later highlighting cannot replace it.
    if (highlightKind != HighlightKind::Disabled) highlightKind = newKind;
}

void Token::setOperator(uint32_t operatorId) {
    // Checked once: an empty table means the descriptions were not built.
    static const bool described = operatorDescriptionCount() != 0;
    // The check's result is kept for the life of the process, so the descriptions must be built
    // before the first operator token is made; building them later does not help.
    if (!described) throw std::length_error("All operators should have descriptions");
    id = operatorId;
    if (findOperatorDescription(operatorId) == nullptr) throw std::logic_error("Operator has no description");
}

// For words that are keywords in certain places only; the caller decides when this is one. Another
// word leaves the token as it was. The value is not cleared, and disabled highlighting stays
// disabled.
void Token::convertToKeyword() {
    uint32_t keyword = 0;
    if (!lookupContextualKeyword(valueText(), keyword)) return;
    kind = TokenKind::Keyword;
    id = keyword;
    setHighlightKind(HighlightKind::Keyword);
}

// Relies on the order of TokenKind: the literal kinds come first and end with NullLiteral, so a
// kind added before it would count as a literal.
bool Token::isLiteral() const { return kind <= TokenKind::NullLiteral; }

bool Token::isCall() const { return isOperator(OperatorId::Call); }

bool Token::isLeftBracket() const { return isOperator(OperatorId::LeftBracket); }

// Dot and Index count as targets besides identifiers; ScopeResolution does not, though isName
// accepts it.
bool Token::isWritable() const {
    if (kind == TokenKind::Identifier) return true;
    return kind == TokenKind::Operator && (id == OperatorId::Dot || id == OperatorId::Index);
}

bool Token::isName() const {
    if (kind == TokenKind::Identifier) return true;
    return kind == TokenKind::Operator && (id == OperatorId::Dot || id == OperatorId::ScopeResolution);
}

// Literals give false here, unlike in isReadable.
bool Token::isPrimaryExpression() const {
    if (kind == TokenKind::Identifier) return true;
    if (kind != TokenKind::Operator) return false;
    switch (id) {
    case OperatorId::Dot:
    case OperatorId::LeftParen:
    case OperatorId::LeftBracket:
    case OperatorId::LeftBrace:
    case OperatorId::Index:
    case OperatorId::Call:
        return true;
    default:
        return false;
    }
}

bool Token::isReadable() const {
    // Also depends on the order of TokenKind: everything up to CompileTimeConstant can be read as
    // a value.
    if (kind <= TokenKind::CompileTimeConstant || kind == TokenKind::Identifier) return true;
    if (kind != TokenKind::Operator) return false;
    switch (id) {
    case OperatorId::Dot:
    case OperatorId::ScopeResolution:
    case OperatorId::LeftParen:
    case OperatorId::LeftBracket:
    case OperatorId::LeftBrace:
    case OperatorId::Index:
    case OperatorId::Call:
        return true;
    default:
        // Other operators are readable when they take operands; the ones listed above are accepted
        // whatever their arity.
        return operatorArity() != 0;
    }
}

// The one lookup behind the readers below. A token that is not an operator, or has no description,
// gets the shared default, so they need no check of the kind first.
const OperatorDescription& Token::ownOperatorDescription() const {
    const OperatorDescription* found = kind == TokenKind::Operator ? findOperatorDescription(id) : nullptr;
    return found != nullptr ? *found : kNoDescription;
}

uint64_t Token::operatorArity() const { return ownOperatorDescription().arity; }
uint64_t Token::operatorPrecedence() const { return ownOperatorDescription().precedence; }
uint32_t Token::operatorAssociativity() const { return ownOperatorDescription().associativity; }
uint64_t Token::operatorAmbiguity() const { return ownOperatorDescription().ambiguity; }
bool Token::isCompoundAssignment() const { return ownOperatorDescription().compoundAssignment != 0; }
bool Token::isExpressionOperator() const { return ownOperatorDescription().expressionOperator != 0; }

}  // namespace compiler
