// The JSON-like text forms of values: the style record, the writers of Var, List and Map, the
// quoted and summary forms and the text of map keys.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/impl/json_text.h"
#include "core/impl/var_payload.h"
#include "core/list.h"
#include "core/map.h"
#include "core/map_key.h"
#include "core/math_text.h"
#include "core/text_style.h"
#include "core/var.h"

namespace core {

// --- the style ---

TextStyle::TextStyle(int32_t indentSize, uint32_t newLines, uint32_t structuresOption, uint32_t invalidKeysOption,
                     uint32_t spaces)
    : separator(",") {
    const bool singleLine = newLines == SingleLine;
    if (newLines == CarriageReturnLineFeed) {
        newline = String("\r\n");
    } else if (!singleLine) {
        // A line option that is neither of the two named values ends up here and gets a plain line
        // feed. SpaceAfterComma has no effect then, since a line break follows each comma anyway.
        newline = String("\n");
    } else if ((spaces & SpaceAfterComma) != 0) {
        separator = String(", ");
    }
    // On one line there is nothing to indent.
    if (!singleLine) {
        // A negative size means one tab per level, zero means line breaks without indentation, and
        // a positive size is capped at 8 spaces, so 12 gives 8.
        if (indentSize < 0) {
            indent = String("\t");
        } else if (indentSize > 0) {
            indent = String(' ', static_cast<uint64_t>(indentSize < 8 ? indentSize : 8));
        }
    }
    colon = String("%1:%2")
                .arg((spaces & SpaceBeforeColon) != 0 ? " " : "")
                .arg((spaces & SpaceAfterColon) != 0 ? " " : "")
                .toString();
    // Option values out of range fall back to a default instead of failing, so the writers can
    // rely on a known value.
    structures = structuresOption < 2 ? structuresOption : StructuresAsObjects;
    invalidKeys = invalidKeysOption < 3 ? invalidKeysOption : ConvertKeys;
    // Needs the invalidKeys settled just above: an unknown option 7 has become ConvertKeys and
    // still allows strict output. A single space option, a line break or KeepKeys turns strictness
    // off, and with it the full escaping and the null for non-finite numbers.
    strictJson = singleLine && spaces == 0 && invalidKeys != KeepKeys;
}

// The indentation of a level is carried inside newline, while indent stays one step. With 2 spaces
// the top level has newline "\n" and puts its elements after "\n" plus 2 spaces. The nested style
// has newline "\n" plus 2 spaces, which places its closing bracket there and its elements at 4.
// Without an indent the copy equals the original.
TextStyle TextStyle::nested() const {
    TextStyle deeper(*this);
    if (!indent.isEmpty()) deeper.newline += indent;
    return deeper;
}

namespace json_text {
namespace {

// The length of the valid UTF-8 sequence that starts at bytes[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when none starts there.
size_t validSequenceLength(std::string_view bytes, size_t i) {
    // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative. The caller must pass an i below bytes.size().
    const auto at = [&bytes](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    // Bounds for the second byte only. Some lead bytes narrow them; the bytes after it have the
    // full continuation range.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms. Continuation bytes
    // and leads above 0xF4 fall through to the 0 as well.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would encode a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would encode less than U+10000 in four bytes; after
        // 0xF4 one above 0x8F would pass U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this test must come before the reads
    // of the following bytes.
    if (bytes.size() - i < length) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    }
    return length;
}

void appendUnicodeEscape(std::string& out, unsigned char byte) {
    static const char kDigits[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', '0', '0', kDigits[byte >> 4], kDigits[byte & 0x0F]};
    out.append(escape, sizeof escape);
}

}  // namespace

// Writes a complete JSON string with its quotes. Whatever bytes come in, those added are valid
// UTF-8, because a byte outside a valid sequence is replaced by an ASCII escape.
void appendString(std::string& out, std::string_view bytes) {
    // Room for the bytes and the two quotes is the least that is needed; escapes make the string
    // grow further.
    out.reserve(out.size() + bytes.size() + 2);
    out += '"';
    size_t i = 0;
    while (i < bytes.size()) {
        // The plain run up to the next byte that needs attention is copied in one piece.
        size_t run = i;
        while (run < bytes.size()) {
            const unsigned char c = static_cast<unsigned char>(bytes[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
            ++run;
        }
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i == bytes.size()) break;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            const size_t length = validSequenceLength(bytes, i);
            if (length == 0) {
                appendUnicodeEscape(out, c);
                ++i;
            } else {
                out.append(bytes.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Only control characters below 0x20 without a short escape get here.
            default: appendUnicodeEscape(out, c); break;
        }
        ++i;
    }
    out += '"';
}

// JSON has no NaN or infinity, so the strict form writes null for them. Otherwise the format and
// precision are those of the plain text of a real32.
String component(float value, const TextStyle& style) {
    if (style.strictJson && !std::isfinite(value)) return String("null");
    return String::number(value, String::General, 6);
}

}  // namespace json_text

// --- writers ---

namespace {

using json_text::appendString;
using var_payload::CodeTag;
using var_payload::ValueOf;

const char kQuote = '"';

void appendText(std::string& out, const String& text) { out += text.toStdString(); }

// Only the strict form escapes; otherwise the text goes between the quotes exactly as it is.
void appendQuoted(std::string& out, const String& text, bool strict) {
    if (strict) {
        appendString(out, text.toStdString());
    } else {
        out += kQuote;
        appendText(out, text);
        out += kQuote;
    }
}

// Decimal, as String::number writes it.
template <typename T>
void appendInteger(std::string& out, T value) {
    // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters, so
    // to_chars cannot run out of room and its error code is not read. It writes the 8-bit types as
    // numbers too: 65 gives "65", not "A". No terminator is written, hence the explicit length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// Declared ahead because these two and appendValue call each other, one round of calls per level
// of nesting.
void appendList(std::string& out, const List& list, const TextStyle& style);
void appendMap(std::string& out, const Map& map, const TextStyle& style);

// The value at the level the style was made for.
void appendValue(std::string& out, const Var& value, const TextStyle& style) {
    const bool strict = style.strictJson;
    const unsigned char* payload = value.payload();
    // First the types whose text depends on the style or on the choice of quotes; the scalars drop
    // through to the steps below.
    switch (value.type()) {
        case Var::ListType:
            appendList(out, var_payload::value<Var::ListType>(payload), style);
            return;
        case Var::MapType:
            appendMap(out, var_payload::value<Var::MapType>(payload), style);
            return;
        case Var::Mat4Type:
            appendText(out, toJson(var_payload::value<Var::Mat4Type>(payload), style));
            return;
        case Var::QuatType:
            appendText(out, toJson(var_payload::value<Var::QuatType>(payload), style));
            return;
        case Var::Vec2Type:
            appendText(out, toJson(var_payload::value<Var::Vec2Type>(payload), style));
            return;
        case Var::Vec3Type:
            appendText(out, toJson(var_payload::value<Var::Vec3Type>(payload), style));
            return;
        case Var::Vec4Type:
            appendText(out, toJson(var_payload::value<Var::Vec4Type>(payload), style));
            return;
        case Var::VertexType:
            appendText(out, toJson(var_payload::value<Var::VertexType>(payload), style));
            return;
        case Var::TransformType:
            appendText(out, toJson(var_payload::value<Var::TransformType>(payload), style));
            return;
        case Var::UuidType:
            appendQuoted(out, value.toString(), strict);
            return;
        case Var::Object: {
            const Var::ObjectRef& object = var_payload::value<Var::Object>(payload);
            // KeepKeys governs object values as well as keys: under it a live object appears as
            // its own text without quotes. Strict styles exclude KeepKeys, so there a live object
            // is always a quoted string.
            if (object && style.invalidKeys != TextStyle::KeepKeys) {
                appendQuoted(out, value.toString(), strict);
            } else {
                appendText(out, value.toQuotedString(false));  // "null" for a null object
            }
            return;
        }
        default:
            break;
    }
    // Booleans and integers are the same text in every form, written here without the detour
    // through a String of their own: these are most of the scalars of a message.
    switch (value.type()) {
        case Var::Bool:
            out += var_payload::value<Var::Bool>(payload) ? "true" : "false";
            return;
        case Var::UInt8: appendInteger(out, var_payload::value<Var::UInt8>(payload)); return;
        case Var::Int8: appendInteger(out, var_payload::value<Var::Int8>(payload)); return;
        case Var::UInt16: appendInteger(out, var_payload::value<Var::UInt16>(payload)); return;
        case Var::Int16: appendInteger(out, var_payload::value<Var::Int16>(payload)); return;
        case Var::UInt32: appendInteger(out, var_payload::value<Var::UInt32>(payload)); return;
        case Var::Int32: appendInteger(out, var_payload::value<Var::Int32>(payload)); return;
        case Var::UInt64: appendInteger(out, var_payload::value<Var::UInt64>(payload)); return;
        case Var::Int64: appendInteger(out, var_payload::value<Var::Int64>(payload)); return;
        default: break;
    }
    // From here on the loose form is done, so the switch below deals with strict JSON alone.
    if (!strict) {
        appendText(out, value.toQuotedString(false));
        return;
    }
    switch (value.type()) {
        case Var::Null:
            out += "null";
            return;
        case Var::Real32:
            if (!std::isfinite(var_payload::value<Var::Real32>(payload))) {
                out += "null";
                return;
            }
            break;
        case Var::Real64:
            if (!std::isfinite(var_payload::value<Var::Real64>(payload))) {
                out += "null";
                return;
            }
            break;
        case Var::StringType:
            appendString(out, var_payload::value<Var::StringType>(payload).toStdString());
            return;
        case Var::DataType:
            // The escaped text is treated as an ordinary string, so any backslash in it is escaped
            // once more. A JSON reader therefore gets the escaped text back, not the raw bytes.
            appendString(out, var_payload::value<Var::DataType>(payload).toEscapedString().toStdString());
            return;
        case Var::ColorType:
        case Var::DateTimeType:
        case Var::XmlNodeType:
            appendString(out, value.toString().toStdString());
            return;
        default:
            break;
    }
    // Finite reals: their own text is JSON.
    appendText(out, value.toString());
}

// With line breaks and 2 spaces, a list of 1 and 2 becomes "[", "  1,", "  2" and "]" on four
// lines. An empty list is "[]" in every style, with no break between the brackets.
void appendList(std::string& out, const List& list, const TextStyle& style) {
    const auto& elements = list.content().elements;
    out += '[';
    if (!elements.empty()) {
        // Made once and shared by all elements. The elements are placed with the outer style; only
        // what they contain uses the deeper one.
        const TextStyle deeper = style.nested();
        const std::string& separator = style.separator.toStdString();
        const std::string& newline = style.newline.toStdString();
        const std::string& indent = style.indent.toStdString();
        bool first = true;
        for (const Var& element : elements) {
            if (!first) out += separator;
            first = false;
            out += newline;
            out += indent;
            appendValue(out, element, deeper);
        }
        out += newline;
    }
    out += ']';
}

// The member name of a key, or false when the entry is left out.
bool appendKey(std::string& out, const Map& map, const Map::Key& key, const TextStyle& style) {
    if (style.strictJson) {
        if (key.isText()) {
            appendString(out, key.textView());
            return true;
        }
        // Reached only by integer and object keys, which JSON does not allow as member names.
        // ConvertKeys goes on and turns the integer 7 into "7".
        if (style.invalidKeys == TextStyle::SkipKeys) return false;
        const String text = Map::keyToString(key);
        // A text key of the same name wins: two members of one name are no JSON.
        if (map.hasKey(text)) return false;
        appendString(out, text.toStdString());
        return true;
    }
    const String text = Map::keyToString(key);
    const std::string& bytes = text.toStdString();
    // keyToString has already put quotes around a text key, so a leading quote means the name can
    // be written unchanged. KeepKeys writes the rest bare, such as 7.
    if (style.invalidKeys == TextStyle::KeepKeys || (!bytes.empty() && bytes[0] == kQuote)) {
        out += bytes;
        return true;
    }
    // ConvertKeys quotes the key unless the map also has that text as a key: with both 7 and "7"
    // present, the entry of the integer is dropped.
    if (style.invalidKeys == TextStyle::SkipKeys || map.hasKey(text)) return false;
    out += kQuote;
    out += bytes;
    out += kQuote;
    return true;
}

void appendMap(std::string& out, const Map& map, const TextStyle& style) {
    if (map.size() == 0) {
        out += "{}";
        return;
    }
    out += '{';
    const TextStyle deeper = style.nested();
    const std::string& separator = style.separator.toStdString();
    const std::string& newline = style.newline.toStdString();
    const std::string& indent = style.indent.toStdString();
    const std::string& colon = style.colon.toStdString();
    bool first = true;
    map.forEach([&](const Map::Key& key, const Var& value) {
        // Taken before the separator, so that cutting back to it removes the comma, the line break
        // and the indent together.
        const size_t mark = out.size();
        if (!first) out += separator;
        out += newline;
        out += indent;
        if (!appendKey(out, map, key, style)) {
            out.resize(mark);  // a left-out entry leaves no trace
            return true;
        }
        // Set only once an entry is really written. If the leading entries are left out, the first
        // one that stays still gets no comma in front.
        first = false;
        out += colon;
        appendValue(out, value, deeper);
        return true;
    });
    // Written even when every entry was left out, so with line breaks such a map shows its braces
    // on two lines, unlike an empty one.
    out += newline;
    out += '}';
}

// Gives the writer one empty buffer, to which all nested lists and maps append directly, and moves
// the result into the String at the end.
template <typename F>
String written(F&& write) {
    std::string out;
    write(out);
    return String(std::move(out));
}

}  // namespace

// --- Var ---

String Var::toJson(const TextStyle& style) const {
    return written([&](std::string& out) { appendValue(out, *this, style); });
}

String Var::toJson(int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
                   uint32_t spaces) const {
    return toJson(TextStyle(indentSize, newLines, structures, invalidKeys, spaces));
}

// Puts quotes around text, data and date values only; everything else keeps its plain text.
// codePoints matters for text alone, where it is handed to cEncode.
String Var::toQuotedString(bool codePoints) const {
    switch (type()) {
        case StringType: {
            const String encoded = var_payload::value<StringType>(payload()).cEncode(codePoints);
            return String("\"%1\"").arg(encoded).toString();
        }
        case DataType:
            // Data has no plain text conversion; its escaped text keeps every byte readable.
            return String("\"%1\"").arg(var_payload::value<DataType>(payload()).toEscapedString()).toString();
        case DateTimeType:
            return String("\"%1\"").arg(toString()).toString();
        default:
            return toString();
    }
}

String Var::toSummaryString(bool codePoints) const {
    constexpr uint32_t kShown = 16;
    switch (type()) {
        case StringType: {
            const String& text = var_payload::value<StringType>(payload());
            // The cut may differ from 16, so the test for the dots below compares with this
            // position and not with kShown.
            const int32_t shown = text.clampPosition(static_cast<int32_t>(kShown));
            // Cut first and encoded afterwards, so no escape is split; the result can therefore be
            // longer than 16 characters.
            const String head = text.left(static_cast<uint32_t>(shown)).cEncode(codePoints);
            return String("'%1'%2").arg(head).arg(text.size() > static_cast<uint32_t>(shown) ? "..." : "").toString();
        }
        case ListType:
            // Only the count is shown and the elements are not visited, so a list of three gives
            // "[3 item(s)]" whatever it holds.
            return String("[%1 item(s)]").arg(var_payload::value<ListType>(payload()).size()).toString();
        case MapType:
            return String("{%1 item(s)}").arg(var_payload::value<MapType>(payload()).size()).toString();
        case DataType: {
            const Data& data = var_payload::value<DataType>(payload());
            // Again cut before escaping: 20 bytes show the first 16 and the dots, exactly 16 show
            // no dots.
            return String("\"%1\"%2")
                .arg(data.left(kShown).toEscapedString())
                .arg(data.size() > kShown ? "..." : "")
                .toString();
        }
        case DateTimeType:
            return String("\"%1\"").arg(toString()).toString();
        default:
            return toString();
    }
}

// --- List ---

String List::toJson(const TextStyle& style) const {
    // Starts at the list writer itself, so the list need not be wrapped in a Var first.
    return written([&](std::string& out) { appendList(out, *this, style); });
}

String List::toJson(int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
                    uint32_t spaces) const {
    return toJson(TextStyle(indentSize, newLines, structures, invalidKeys, spaces));
}

// The same arguments as the converter from List to String uses; change both together, or a list
// and a Var holding it will read differently.
String List::toString() const { return toJson(0, 2, 0, 2, 6); }

// --- Map ---

String Map::toJson(const TextStyle& style) const {
    return written([&](std::string& out) { appendMap(out, *this, style); });
}

String Map::toJson(int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
                   uint32_t spaces) const {
    return toJson(TextStyle(indentSize, newLines, structures, invalidKeys, spaces));
}

String Map::toString() const { return toJson(0, 2, 0, 2, 6); }

String Map::keyToString(const Key& key) {
    // Negative keys print as signed and all other integers as unsigned, so a key of
    // 18446744073709551615 keeps its full value instead of turning into -1.
    switch (key.kind()) {
        case Key::NegativeInteger:
            return String::number(static_cast<long long>(key.toInt64()));
        case Key::Integer:
            return String::number(static_cast<unsigned long long>(key.toUInt64()));
        case Key::Text:
            // The quotes tell the text key "7" from the integer 7, and appendKey relies on them to
            // recognise a name that needs no more quoting. The text inside is not escaped here;
            // the strict form takes text keys from textView instead.
            return String("\"%1\"").arg(key.text()).toString();
        default: {
            const Key::ObjectRef& object = key.object();
            if (!object) return String("null");
            String text;
            return String("%1").arg(object->toString(text)).toString();
        }
    }
}

}  // namespace core
