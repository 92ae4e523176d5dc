// Temporary: replaced by the comparisons and text forms.
// Minimal stand-ins so that the value layer links before those land; nothing may rely on the
// exact texts produced here. The colour reader below is likewise a stand-in for the full one
// (named colour constants, warnings).
#include <cstdint>
#include <list>

#include "core/color_text.h"
#include "core/map_key.h"
#include "core/var.h"

namespace core {

String Var::toQuotedString(bool) const { return isString() ? String("\"") + toString() + String("\"") : toString(); }

String Var::toSummaryString(bool) const { return toQuotedString(true); }

String Var::toJson(int32_t, uint32_t, uint32_t, uint32_t, uint32_t) const {
    if (isList()) {
        std::list<String> items;
        for (const Var& element : cast::to<List>(*this, false).content().elements)
            items.push_back(element.toQuotedString(true));
        return String("[") + String::join(items, String(", ")) + String("]");
    }
    if (isMap()) {
        std::list<String> items;
        cast::to<Map>(*this, false).forEach([&items](const Map::Key& key, const Var& value) {
            items.push_back(Map::keyToString(key) + String(": ") + value.toQuotedString(true));
            return true;
        });
        return String("{") + String::join(items, String(", ")) + String("}");
    }
    return String("<") + typeName(type()) + String(">");
}

String Map::keyToString(const Key& key) {
    if (key.isNegative()) return String::number(static_cast<long long>(key.toInt64()));
    if (key.isInteger()) return String::number(static_cast<unsigned long long>(key.toUInt64()));
    if (key.isText()) return String("\"") + key.text() + String("\"");
    if (!key.object()) return String("null");
    String text;
    return key.object()->toString(text);
}

// Only "#" or "0x" followed by one to eight hexadecimal digits.
Color colorFromText(const String& text) {
    const std::string& bytes = text.toStdString();
    size_t start = 0;
    if (bytes.rfind("#", 0) == 0) {
        start = 1;
    } else if (bytes.rfind("0x", 0) == 0) {
        start = 2;
    } else {
        return Color();
    }
    if (bytes.size() == start || bytes.size() - start > 8) return Color();
    uint32_t value = 0;
    for (size_t i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = uint32_t(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = uint32_t(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = uint32_t(c - 'A' + 10);
        } else {
            return Color();
        }
        value = value * 16 + digit;
    }
    Color color;
    color.fromUInt32(value);
    return color;
}

}  // namespace core
