// Names of table-driven test cases made from what each row holds, so that a case keeps its name
// when rows are added, removed or reordered, the name says which row it is, and it never depends
// on addresses or on how the compiler laid out a row (GoogleTest's default is the row's number,
// and a row without a printer prints as its raw bytes). A name is made of ASCII letters, digits
// and "_" only.
//
//   INSTANTIATE_TEST_SUITE_P(Forms, StatementTreeTest, testing::ValuesIn(kRows),
//                            testing_support::NameBy(&Row::source));
//
// GoogleTest stops the program at start-up when two cases of one instantiation get the same
// name, naming it: add a part that tells the rows apart.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <concepts>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace testing_support {

// A test name for `text`: ASCII letters and digits stay, each punctuation character is spelled as
// a short word ("+" is "plus", "(" is "lparen") so that rows differing only in an operator keep
// different names, a tab is "tab", a carriage return "cr", another control character or byte that
// is not UTF-8 is "x" and its hexadecimal value, another character "U" and its code point, a line
// break "nl"; blanks separate words, and are spelled ("space") only at either end. Words are
// joined with "_". A name longer than kMaxNameLength is cut at a word's end and ends in a hash of
// the whole text, so that it stays unique; an empty text is "empty".
std::string nameOfText(std::string_view text);
inline constexpr size_t kMaxNameLength = 64;

// `name` (letters, digits and "_") as it is when it fits kMaxNameLength; cut, and ended in a hash
// of `text`, when it does not.
std::string shortened(std::string name, std::string_view text);

// `json` with its punctuation ([ ] { } " : ,) made blanks, an empty array or object ("[]", "{}")
// kept and the blanks at either end taken off, for names of rows that hold JSON texts:
// {"query":"Win","filter":32} is named query_Win_filter_32, {"id":{}} id_lbrace_rbrace.
std::string jsonWords(std::string_view json);

// The name of a type: its demangled name without namespaces or template arguments, e.g.
// "DocumentSymbolParams" for support::JSON::LSP::DocumentSymbolParams.
std::string nameOfType(const std::type_info& type);

// A part of a name that is left out when it has no text (see Flag).
struct OptionalPart {
    std::string text;
};

namespace param_name_detail {

template <typename>
inline constexpr bool kNoText = false;

template <typename T>
concept TupleLike = requires { std::tuple_size<T>::value; };

template <typename T>
concept Textual = std::convertible_to<const T&, std::string_view>;

template <typename T>
concept HasStdString = requires(const T& value) {
    { value.toStdString() } -> std::convertible_to<std::string>;
};

// A variant value (core::Var): its type's name and its text.
template <typename T>
concept VariantLike = requires(const T& value) {
    T::typeName(value.type()).toStdString();
    value.toString().toStdString();
    value.toJson(0, 2, 1, 0, 0).toStdString();
    value.toQuotedString(false).toStdString();
    { value.payload() } -> std::convertible_to<const unsigned char*>;
};

template <typename T>
concept Sequence = requires(const T& value) {
    value.begin();
    value.end();
} && !Textual<T>;

template <typename T>
std::string text(const T& value);

template <typename Tuple, size_t... I>
std::string joined(const Tuple& value, std::index_sequence<I...>) {
    std::string out;
    ((out += (I == 0 ? "" : " ") + text(std::get<I>(value))), ...);
    return out;
}

// The text of one part of a name, before it is made a name (see NameBy).
template <typename T>
std::string text(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // The shortest text that reads back as the same value.
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, written.ptr);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return "null";
    } else if constexpr (std::is_pointer_v<T> && !Textual<T>) {
        static_assert(kNoText<T>, "a pointer changes between builds: name the row by what it points to");
        return {};
    } else if constexpr (Textual<T>) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return "null";
        }
        return std::string(std::string_view(value));
    } else if constexpr (HasStdString<T>) {
        return value.toStdString();
    } else if constexpr (VariantLike<T>) {
        const std::string type = T::typeName(value.type()).toStdString();
        if (type.empty()) return "null";
        // Reals in full (the text form keeps 15 digits): rows may differ in the last bits.
        if (type == "real32" || type == "real64") {
            const auto read = [&](auto real) {
                std::memcpy(&real, value.payload(), sizeof real);
                return type + " " + text(real);
            };
            return type == "real32" ? read(float{}) : read(double{});
        }
        // Data has no plain text (asking logs a warning): its escaped text stands in.
        std::string shown =
            type == "data" ? value.toQuotedString(false).toStdString() : value.toString().toStdString();
        if (type != "string" && type != "data" && !shown.empty() && (shown.front() == '[' || shown.front() == '{')) {
            // Containers and math types as one-line JSON with arrays for vectors, without the
            // JSON punctuation: "vec2 1 2" rather than "vec2 {"x":1,"y":2}".
            shown = jsonWords(value.toJson(0, 2, 1, 0, 0).toStdString());
        }
        return type + " " + (shown.find_first_not_of(' ') == std::string::npos ? "empty" : shown);
    } else if constexpr (TupleLike<T>) {
        return joined(value, std::make_index_sequence<std::tuple_size_v<T>>());
    } else if constexpr (Sequence<T>) {
        std::string out;
        for (const auto& element : value) out += (out.empty() ? "" : " ") + text(element);
        return out;
    } else {
        static_assert(kNoText<T>, "no readable text for this type: give NameBy a function that gives one");
        return {};
    }
}

inline void append(std::string& name, const std::string& part) {
    if (!part.empty()) name += (name.empty() ? "" : "_") + part;
}

// One of several parts, made a name on its own ("empty" when it has no text, so that each part
// keeps its place); an OptionalPart without text is left out.
template <typename T>
std::string part(const T& value) {
    if constexpr (std::is_same_v<T, OptionalPart>) {
        return value.text.empty() ? "" : nameOfText(value.text);
    } else {
        return nameOfText(text(value));
    }
}

}  // namespace param_name_detail

// The text NameBy makes of a part (see there), for functions that build a part of their own.
template <typename T>
std::string textOf(const T& value) {
    return param_name_detail::text(value);
}

// Names each case from parts of its parameter. Each part is a member pointer or a function of the
// parameter; its text becomes a name of its own (nameOfText: "empty" for no text, so that each
// part keeps its place), and the parts' names are joined with "_". Without parts the parameter
// itself is the text. A part's text: strings as they are, numbers in decimal (floating-point ones
// as the shortest text that reads back as the same value), bool as true/false, a null string as
// "null", a variant value as its type and its text ("int32 5", "vec2 1 2"), the members of a
// pair, tuple or sequence one after the other; an OptionalPart as its text, left out when it has
// none. A pointer or a type without a text does not compile: give a function that names it.
template <typename... Parts>
struct NameBy {
    explicit NameBy(Parts... parts) : m_parts(std::move(parts)...) {}

    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        if constexpr (sizeof...(Parts) == 0) {
            return nameOfText(param_name_detail::text(info.param));
        } else {
            // The parts' names joined; the whole is cut to length with a hash of them all.
            std::string name;
            std::apply(
                [&](const auto&... part) {
                    (param_name_detail::append(name, param_name_detail::part(std::invoke(part, info.param))), ...);
                },
                m_parts);
            return name.empty() ? "empty" : shortened(name, name);
        }
    }

private:
    std::tuple<Parts...> m_parts;
};

// A part for a bool member: `whenTrue` when it is set, `whenFalse` when not; an empty text leaves
// the part out. NameBy(&Row::text, Flag(&Row::caseSensitive, "", "ignoring case")).
template <typename Member>
auto Flag(Member member, std::string whenTrue, std::string whenFalse = "") {
    return [member, whenTrue = std::move(whenTrue), whenFalse = std::move(whenFalse)](const auto& row) {
        return OptionalPart{std::invoke(member, row) ? whenTrue : whenFalse};
    };
}

// A part: the JSON text a member holds (a string or a null pointer), as jsonWords makes it.
template <typename Member>
auto JsonWords(Member member) {
    return [member](const auto& row) -> std::string {
        const auto& json = std::invoke(member, row);
        if constexpr (std::is_pointer_v<std::decay_t<decltype(json)>>) {
            if (json == nullptr) return "null";
        }
        return jsonWords(json);
    };
}

// A name generator whose repeated names are numbered in table order: the second row named "x"
// is "x_2", the third "x_3". For tables whose rows differ only in how a value is built (Var(1ul)
// and Var(1ull)), where nothing in the row itself tells them apart.
template <typename Generator>
struct RepeatsNumbered {
    explicit RepeatsNumbered(Generator generator) : m_generator(std::move(generator)) {}

    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        // GoogleTest names the rows of each instantiation in turn, from index 0.
        static std::map<std::string, int> seen;
        if (info.index == 0) seen.clear();
        std::string name = m_generator(info);
        if (const int count = ++seen[name]; count > 1) name += "_" + std::to_string(count);
        return name;
    }

private:
    Generator m_generator;
};

// Names the cases of a typed test suite by their type (nameOfType):
// TYPED_TEST_SUITE(Suite, Types, testing_support::TypeName).
struct TypeName {
    template <typename T>
    static std::string GetName(int) {
        return nameOfType(typeid(T));
    }
};

}  // namespace testing_support
