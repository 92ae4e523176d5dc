// Reading a colour from text: hexadecimal forms and the colour type's named constants.
#include "core/color_text.h"
#include "core/log_source.h"

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "core/string_distance.h"
#include "core/var.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile, "src/core/color");
const char kFunction[] = "core::Color::Color";

// The prefixes of a constant name and whether they draw the separator warning.
struct ConstantPrefix {
    std::string_view text;
    bool discouraged;
};
constexpr ConstantPrefix kConstantPrefixes[] = {
    {"color.", true},
    {"colour.", true},
    {"color::", false},
    {"colour::", false},
};

// The standard unsigned 32-bit reading with base 16: leading white space, a sign, an optional
// "0x" or "0X", hexadecimal digits; saturates at the largest value, and a "-" negates modulo 2^32.
// Returns the number of bytes consumed (0 when there are no digits).
size_t readHex32(std::string_view text, uint32_t& value) {
    const auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    value = 0;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The "0x" counts only when a digit follows it; otherwise the "0" is the number.
    if (text.size() - i >= 3 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    const size_t digitsStart = i;
    uint64_t accumulated = 0;
    bool overflow = false;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
        accumulated = accumulated * 16 + static_cast<uint64_t>(hexDigit(text[i]));
        if (accumulated > UINT32_MAX) {
            overflow = true;
            accumulated = UINT32_MAX;
        }
    }
    if (i == digitsStart) return 0;
    value = static_cast<uint32_t>(accumulated);
    if (negative && !overflow) value = 0u - value;
    return i;
}

struct ConstantTable {
    std::mutex lock;
    ColorConstantProvider provider = nullptr;
    std::shared_ptr<const ColorConstants> constants;  // taken from the provider at first use
};

ConstantTable& constantTable() {
    static ConstantTable table;
    return table;
}

std::shared_ptr<const ColorConstants> colorConstants() {
    ConstantTable& table = constantTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!table.constants) {
        table.constants = std::make_shared<const ColorConstants>(table.provider != nullptr ? table.provider()
                                                                                           : ColorConstants());
    }
    return table.constants;
}

// "; did you mean `a`, `b` or `c`?" with the names nearest to the one looked up, or nothing when
// even the nearest ones are too far to be what was meant.
std::string suggestions(const ColorConstants& constants, const std::string& name) {
    if (constants.empty()) return std::string();
    std::vector<std::pair<uint64_t, const std::string*>> distances;
    distances.reserve(constants.size());
    uint64_t nearest = UINT64_MAX;
    for (const auto& entry : constants) {
        const uint64_t distance = string::levenshteinDistance(name, entry.first);
        distances.emplace_back(distance, &entry.first);
        if (distance < nearest) nearest = distance;
    }
    // Unsigned on purpose: an empty name gets every nearest name suggested.
    const uint32_t limit = static_cast<uint32_t>(name.size()) - 1u;
    if (!(nearest < limit)) return std::string();
    std::vector<const std::string*> chosen;
    for (const auto& entry : distances) {
        if (entry.first == nearest) chosen.push_back(entry.second);
    }
    std::string text = "; did you mean ";
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0) text += i + 1 == chosen.size() ? " or " : ", ";
        text += '`';
        text += *chosen[i];
        text += '`';
    }
    text += '?';
    return text;
}

Color fromPacked(uint32_t value) {
    Color color;
    color.fromUInt32(value);
    return color;
}

}  // namespace

ColorConstantProvider setColorConstantProvider(ColorConstantProvider provider) {
    ConstantTable& table = constantTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const ColorConstantProvider previous = table.provider;
    table.provider = provider;
    table.constants.reset();
    return previous;
}

Color colorFromText(const String& text) {
    const std::string& bytes = text.toStdString();
    const std::string_view view(bytes);

    if (view.substr(0, 2) == "0x" || view.substr(0, 1) == "#") {
        const std::string_view rest = view.substr(view[0] == '#' ? 1 : 2);
        uint32_t value = 0;
        if (readHex32(rest, value) == rest.size()) return fromPacked(value);
        KESTRO_LOG(Log::SCRIPT, Log::WARNING, kSourceFile, kFunction,
                   String("Failed to parse '%1' as a color.").arg(text));
        return Color();
    }

    const ConstantPrefix* prefix = nullptr;
    for (const ConstantPrefix& candidate : kConstantPrefixes) {
        if (view.substr(0, candidate.text.size()) == candidate.text) {
            prefix = &candidate;
            break;
        }
    }
    if (prefix == nullptr) return Color();
    if (prefix->discouraged) {
        logMessage(Log::SCRIPT, Log::WARNING, SourceInfo(kSourceFile, __LINE__, kFunction), SourceInfo(),
                   "Usage of `.` as a constant separator is not recommended, use `::` instead.", false);
    }
    const std::string name(view.substr(prefix->text.size()));
    const std::shared_ptr<const ColorConstants> constants = colorConstants();
    const auto found = constants->find(name);
    if (found != constants->end()) {
        const uint32_t value = found->second ? cast::to<uint32_t>(*found->second, false) : 0u;
        return fromPacked(value);
    }
    KESTRO_LOG(Log::SCRIPT, Log::WARNING, kSourceFile, kFunction,
               String("Failed to parse '%1' as a color: constant is not registered%2.")
                   .arg(text)
                   .arg(suggestions(*constants, name)));
    return Color();
}

}  // namespace core
