// Names of table-driven test cases (see param_name.h).
#include "common/param_name.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace testing_support {
namespace {

// The word for each ASCII punctuation character.
const char* punctuationWord(unsigned char c) {
    switch (c) {
        case '!': return "bang";
        case '"': return "quote";
        case '#': return "hash";
        case '$': return "dollar";
        case '%': return "percent";
        case '&': return "amp";
        case '\'': return "apos";
        case '(': return "lparen";
        case ')': return "rparen";
        case '*': return "star";
        case '+': return "plus";
        case ',': return "comma";
        case '-': return "minus";
        case '.': return "dot";
        case '/': return "slash";
        case ':': return "colon";
        case ';': return "semi";
        case '<': return "lt";
        case '=': return "eq";
        case '>': return "gt";
        case '?': return "qmark";
        case '@': return "at";
        case '[': return "lbracket";
        case '\\': return "backslash";
        case ']': return "rbracket";
        case '^': return "caret";
        case '`': return "backtick";
        case '{': return "lbrace";
        case '|': return "bar";
        case '}': return "rbrace";
        case '~': return "tilde";
        default: return nullptr;
    }
}

bool isWordCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Fills from the right at a fixed width, padding with zeros and dropping higher digits that do not
// fit: hex(0xE9, 4) is "00E9".
std::string hex(uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// The code point of the UTF-8 sequence at `at` and its length; a length of 0 when the bytes there
// are not a well-formed sequence.
std::pair<uint32_t, size_t> decodeUtf8(std::string_view text, size_t at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and match
    // none of the lead ranges below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t codePoint = 0;
    // C0 and C1 could start only overlong forms, and leads above F4 only values past 0x10FFFF, so
    // neither is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {0, 0};
    }
    // Checked before the loop, which would otherwise read past the end of a sequence cut short.
    if (at + length > text.size()) return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length, so its first two entries are only padding. E0 80 AF
    // decodes to 0x2F, below the 0x800 a three-byte form must reach, and is rejected.
    if (codePoint < kSmallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return {0, 0};
    return {codePoint, length};
}

// 32-bit FNV-1a: the product wraps modulo 2^32, and the cast keeps bytes from 0x80 up from being
// sign-extended, so a text hashes alike wherever char is signed or not.
uint32_t fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

std::string nameOfText(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    const auto endWord = [&] {
        // Empty words are not stored, so runs of blanks or punctuation never give a doubled "_".
        // The clear makes the moved-from string usable again.
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    // Blanks at either end are spelled, so that "x", " x" and "x " keep different names; inside the
    // text they only separate words.
    size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') {
        words.emplace_back("space");
        ++begin;
    }
    // Stops at begin, so a text of blanks alone is counted once: two blanks give "space_space".
    size_t end = text.size();
    while (end > begin && text[end - 1] == ' ') --end;
    for (size_t i = begin; i < end;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isWordCharacter(c)) {
            word += static_cast<char>(c);
            ++i;
            continue;
        }
        // Whatever is not a word character first closes the word before it, which keeps the order:
        // "a+b" becomes a, plus, b.
        endWord();
        if (c == ' ') {
            ++i;
        } else if (c == '\n') {
            words.emplace_back("nl");
            ++i;
        } else if (c == '\t') {
            words.emplace_back("tab");
            ++i;
        } else if (c == '\r') {
            words.emplace_back("cr");
            ++i;
        } else if (const char* spelled = punctuationWord(c)) {
            words.emplace_back(spelled);
            ++i;
        } else if (const auto [codePoint, length] = c >= 0x80 ? decodeUtf8(text.substr(0, end), i)
                                                              : std::pair<uint32_t, size_t>{};
                   length != 0) {
            // Four digits up to U+FFFF and six above: U+00E9 is "U00E9", U+1F600 is "U01F600".
            words.push_back("U" + hex(codePoint, codePoint > 0xFFFF ? 6 : 4));
            i += length;
        } else {
            // Takes one byte only, so decoding starts afresh at the next one and a valid sequence
            // after a stray byte is still recognized.
            words.push_back("x" + hex(c, 2));
            ++i;
        }
    }
    endWord();
    for (size_t i = end; i < text.size(); ++i) words.emplace_back("space");
    if (words.empty()) return "empty";

    std::string name;
    for (const std::string& w : words) name += (name.empty() ? "" : "_") + w;
    // The hash covers the original text, not the name, so long texts whose names come out equal
    // can still differ.
    return shortened(std::move(name), text);
}

std::string shortened(std::string name, std::string_view text) {
    if (name.size() <= kMaxNameLength) return name;
    // Too long: as much as fits before the hash of the whole text, cut after a word if there is one.
    const std::string suffix = "_" + hex(fnv1a(text), 8);
    // The suffix has 9 characters, which leaves 55 for the name.
    const size_t room = kMaxNameLength - suffix.size();
    // The search starts at index 55 itself: a "_" there means the first 55 characters end on a
    // whole word.
    size_t cut = name.rfind('_', room);
    // Without a usable "_" the name is cut inside a word, to exactly 64 characters with the
    // suffix.
    if (cut == std::string::npos || cut == 0) cut = room;
    return name.substr(0, cut) + suffix;
}

std::string jsonWords(std::string_view json) {
    // Punctuation becomes blanks, but an empty array or object stays: {"id":{}} is "id {}".
    std::string out;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '[' || c == '{') {
            // Blanks between the brackets do not count, so "[ ]" is kept as "[]" too.
            const size_t next = json.find_first_not_of(' ', i + 1);
            if (next != std::string_view::npos && json[next] == (c == '[' ? ']' : '}')) {
                out += std::string(" ") + c + json[next] + " ";
                // Moves to the closing bracket, which the loop's own step then passes.
                i = next;
                continue;
            }
        }
        // String values are not treated apart: a comma or colon inside one becomes a blank as
        // well.
        out += std::string_view("[]{}\":,").find(c) == std::string_view::npos ? c : ' ';
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Trimming matters because nameOfText would spell blanks at either end as "space".
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string nameOfType(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, since they may hold "::" themselves: a::Box<b::Item> becomes
    // a::Box, then Box. The other order would leave "Item>".
    name = name.substr(0, name.find('<'));
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return nameOfText(name);
}

}  // namespace testing_support
