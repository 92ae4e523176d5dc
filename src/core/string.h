// core::String: shared, immutable-while-shared UTF-8 text with a cached code-point count,
// and core::string::Formatter, the "%1"-template message builder used for every message.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace core {

class Var;

namespace string {
class Formatter;
}

class String {
public:
    // The shared content: bytes plus the number of code points (kUnsetCount while unknown).
    struct SharedStringContent {
        static constexpr uint32_t kUnsetCount = 0xFFFFFFFFu;

        SharedStringContent() = default;
        explicit SharedStringContent(std::string t, uint32_t c = kUnsetCount) : text(std::move(t)), count(c) {}

        std::string text;
        // Written lazily by readers of a shared content, so kept atomic (relaxed).
        std::atomic<uint32_t> count{kUnsetCount};

        uint32_t codePointAt(int position) const;
    };

    enum Base : uint32_t { Binary = 2, Octal = 8, Decimal = 10, Hexadecimal = 16 };
    enum FloatFormat : uint32_t { General = 0, Fixed = 1, Scientific = 2 };

    String() = default;
    String(const char* text, int length = -1);
    String(const unsigned char* text, int length = -1);
    String(const char16_t* text, int length = -1);
    String(const wchar_t* text, int length = -1);
    String(const std::string& text);
    String(std::string&& text);
    // Explicit, and pointers of other types are deleted below, so a stray pointer can never
    // silently become "true".
    explicit String(bool value);
    String(char c, uint64_t count);
    String(uint32_t codePoint, uint64_t count);
    // The value's text by the variant's conversion to text; a value without one gives the empty
    // String after a warning. Explicit, so that comparisons of texts and values stay unambiguous.
    explicit String(const Var& value);
    String(const String&) = default;
    String(String&&) noexcept = default;
    ~String() = default;

    template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, unsigned char> &&
                 !std::is_same_v<std::remove_cv_t<T>, char16_t> && !std::is_same_v<std::remove_cv_t<T>, wchar_t>)
    String(T*) = delete;
    String(std::nullptr_t) = delete;

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const std::string& text);
    String& operator=(std::string&& text);

    // --- content and construction ---
    const std::string& toStdString() const;
    const char* data() const;
    uint32_t size() const;
    bool isEmpty() const;
    uint32_t length() const;
    void clear();
    void reserve(uint32_t n);
    String& operator+=(const String& other);
    String& prepend(const String& other);
    String operator+(const String& other) const;
    String operator+(const char* text) const;
    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    static String concat(const std::list<String>& parts);
    static String join(const std::list<String>& parts, const String& separator);

    // The content, for code that must see whether two Strings share one (tests, diagnostics).
    const SharedStringContent* content() const { return m_content.get(); }

    // --- positions ---
    // Normalises a start position: negative counts from the end, then moved back to the start
    // of the code point that holds the byte.
    int32_t clampPosition(int32_t pos) const;
    // Byte length of the range from a normalised start to an end position (0: the end of the
    // text, negative: from the end); the end moves forward to the next code-point boundary.
    int32_t rangeLength(int32_t start, int32_t end) const;

    // --- slicing, searching, case mapping, editing and text tests ---
#include "core/impl/string_text_members.inc"
    // --- backslash escapes and percent decoding ---
#include "core/impl/string_escape_members.inc"
    // --- regular expressions ---
#include "core/impl/string_regex_members.inc"

    // --- message formatting ---
    string::Formatter arg(const String& value) const;
    string::Formatter arg(const std::string& value) const;
    string::Formatter arg(const char* value) const;
    string::Formatter arg(const Var& value) const;
    string::Formatter arg(int32_t value) const;
    string::Formatter arg(uint32_t value) const;
    string::Formatter arg(long value) const;
    string::Formatter arg(unsigned long value) const;
    string::Formatter arg(long long value) const;
    string::Formatter arg(unsigned long long value) const;
    string::Formatter arg(uint64_t value, Base base, uint64_t minDigits, bool prefix) const;

    // --- numbers as text ---
    static String number(short value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(unsigned short value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(int value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(unsigned value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(long value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(unsigned long value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(long long value, Base base = Decimal, uint64_t minDigits = 0, bool prefix = true);
    static String number(unsigned long long value, Base base = Decimal, uint64_t minDigits = 0,
                         bool prefix = true);
    static String number(float value, FloatFormat mode = General, uint64_t precision = 6);
    static String number(double value, FloatFormat mode = General, uint64_t precision = 15);

private:
    friend class StringAccess;

    // Makes the content private before a change in place; the count becomes unset.
    void detach();
    // Makes the content private and empty, for operations that rebuild the whole text.
    void detachEmpty();
    std::string& mutableText() { return m_content->text; }

    std::shared_ptr<SharedStringContent> m_content;
};

// The position rules of String::clampPosition and String::rangeLength on raw bytes.
int32_t clampPosition(const std::string& text, int32_t pos);
int32_t rangeLength(const std::string& text, int32_t start, int32_t end);

// The byte range [begin, end) that a ranged operation works on, from a start and an end position.
struct ByteRange {
    int32_t begin;
    int32_t end;
};
ByteRange byteRange(const std::string& text, int32_t pos, int32_t end);

// Builds a content from bytes: checks the UTF-8 structure, counts code points, repairs on fault.
std::shared_ptr<String::SharedStringContent> makeCheckedContent(std::string bytes);

namespace string {

// A message template split into literal pieces and numbered argument references.
class Formatter {
public:
    struct Segment {
        std::string text;
        uint64_t argument = 0;  // 0: literal piece
    };

    explicit Formatter(const String& templateText);
    Formatter(const Formatter&) = default;
    Formatter(Formatter&& other) noexcept;
    Formatter& operator=(const Formatter&) = default;
    Formatter& operator=(Formatter&&) = default;
    ~Formatter() = default;

    Formatter& arg(String&& value);
    Formatter& arg(const String& value);
    Formatter& arg(const char* value);
    Formatter& arg(const std::string& value);
    Formatter& arg(const Var& value);
    Formatter& arg(uint8_t value);
    Formatter& arg(int32_t value);
    Formatter& arg(uint32_t value);
    Formatter& arg(long value);
    Formatter& arg(unsigned long value);
    Formatter& arg(long long value);
    Formatter& arg(unsigned long long value);

    String toString() const;
    String str() const { return toString(); }

    const std::list<Segment>& segments() const { return m_segments; }

private:
    void parse(const std::string& text);

    std::list<Segment> m_segments;
    std::deque<String> m_arguments;
};

// The text with every regular-expression metacharacter escaped, so it matches itself.
std::string escapeRegex(const std::string& text);
// A pattern for a wildcard text ("*" any run, "?" one character; the rest literal).
std::string wildcardToRegex(const std::string& wildcard);

}  // namespace string
}  // namespace core
