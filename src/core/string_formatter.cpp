// core::string::Formatter: splitting "%1"/"%{1}" templates and rendering them with arguments.
#include <cstring>

#include "core/string.h"

namespace core {
namespace string {

Formatter::Formatter(const String& templateText) { parse(templateText.toStdString()); }

Formatter::Formatter(Formatter&& other) noexcept
    : m_segments(std::move(other.m_segments)), m_arguments(std::move(other.m_arguments)) {
    other.m_segments.clear();
    other.m_arguments.clear();
}

void Formatter::parse(const std::string& text) {
    const size_t size = text.size();
    if (size == 0) return;
    const char* base = text.data();
    size_t start = 0;
    size_t search = 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto malformed = [&] {
        m_segments.clear();
        m_segments.push_back({text, 0});
    };

    while (true) {
        const void* found = std::memchr(base + search, '%', size - search);
        if (found == nullptr) break;
        const size_t percent = static_cast<size_t>(static_cast<const char*>(found) - base);
        const char next = percent + 1 < size ? base[percent + 1] : '\0';

        size_t literalEnd = percent;  // the literal piece is [start, literalEnd)
        size_t resume = 0;
        size_t digits = 0;
        bool argument = false;
        if (next == '%') {
            literalEnd = percent + 1;
            resume = percent + 2;
        } else if (next == '{') {
            const size_t brace = percent + 1;
            const void* close =
                brace + 1 < size ? std::memchr(base + brace + 1, '}', size - brace - 1) : nullptr;
            if (close == nullptr) return malformed();
            argument = true;
            digits = brace + 1;
            resume = static_cast<size_t>(static_cast<const char*>(close) - base) + 1;
        } else if (isDigit(next)) {
            argument = true;
            digits = percent + 1;
            resume = digits;
            while (resume < size && isDigit(base[resume])) ++resume;
        } else {
            literalEnd = percent + 2 < size ? percent + 2 : size;
            resume = percent + 2;
        }

        if (literalEnd > start) m_segments.push_back({std::string(base + start, literalEnd - start), 0});
        if (argument) {
            uint64_t number = 0;
            for (size_t i = digits; i < size && isDigit(base[i]); ++i) number = number * 10 + uint64_t(base[i] - '0');
            if (number == 0) return malformed();
            m_segments.push_back({std::string(), number});
        }
        start = search = resume;
        if (resume >= size) return;
    }
    if (start < size) m_segments.push_back({std::string(base + start, size - start), 0});
}

Formatter& Formatter::arg(String&& value) {
    m_arguments.push_back(std::move(value));
    return *this;
}
Formatter& Formatter::arg(const String& value) {
    m_arguments.push_back(value);
    return *this;
}
Formatter& Formatter::arg(const char* value) { return arg(String(value)); }
Formatter& Formatter::arg(const std::string& value) { return arg(String(value)); }
Formatter& Formatter::arg(uint8_t value) { return arg(String::number(static_cast<unsigned>(value))); }
Formatter& Formatter::arg(int32_t value) { return arg(String::number(value)); }
Formatter& Formatter::arg(uint32_t value) { return arg(String::number(value)); }
Formatter& Formatter::arg(long value) { return arg(String::number(value)); }
Formatter& Formatter::arg(unsigned long value) { return arg(String::number(value)); }
Formatter& Formatter::arg(long long value) { return arg(String::number(value)); }
Formatter& Formatter::arg(unsigned long long value) { return arg(String::number(value)); }

String Formatter::toString() const {
    const auto piece = [this](const Segment& segment) -> const std::string& {
        if (segment.argument >= 1 && segment.argument <= m_arguments.size())
            return m_arguments[segment.argument - 1].toStdString();
        return segment.text;
    };
    size_t total = 0;
    for (const Segment& segment : m_segments) total += piece(segment).size();
    std::string buffer;
    buffer.reserve(total);
    for (const Segment& segment : m_segments) buffer += piece(segment);
    return String(std::move(buffer));
}

}  // namespace string

string::Formatter String::arg(const String& value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(const std::string& value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(const char* value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(int32_t value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(uint32_t value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(long value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(unsigned long value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(long long value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(unsigned long long value) const { return string::Formatter(*this).arg(value); }
string::Formatter String::arg(uint64_t value, Base base, uint64_t minDigits, bool prefix) const {
    return string::Formatter(*this).arg(number(value, base, minDigits, prefix));
}

}  // namespace core
