// A regular expression compiled once and searched for (or replaced) in many texts: a search of
// the same pattern in thousands of names pays for one compilation, and a pattern that does not compile is
// known before the first search instead of failing (and being reported) once per text. The
// syntax and matching are those of core::String's regular expressions (Perl syntax, over code
// points); the regular-expression library stays out of this header.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace core {

class RegexPattern {
public:
    // How one search ended. A search that the matcher gives up on (the pattern backtracks past
    // the library's complexity limit on that text) found nothing.
    enum class Search { NoMatch, Match, Abandoned };

    // Compiles `pattern` (UTF-8). A pattern that does not compile gives an object that matches
    // nothing, whose error() tells why. Never throws.
    explicit RegexPattern(std::string_view pattern, bool caseSensitive = true);
    ~RegexPattern();
    RegexPattern(RegexPattern&&) noexcept;
    RegexPattern& operator=(RegexPattern&&) noexcept;
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    bool isValid() const { return m_compiled != nullptr; }
    // The library's description of a compilation failure; empty for a valid pattern.
    const std::string& error() const { return m_error; }

    // Whether a match lies somewhere in `text` (UTF-8; a byte that starts no well-formed sequence
    // stands for U+FFFD). The limit on the matcher's work grows with the text's length and the
    // pattern's size, so a search ends within a bound whatever the pattern. Any thread may search
    // at once.
    Search search(std::string_view text) const;
    bool contains(std::string_view text) const { return search(text) == Search::Match; }

    // `text` with every match (or only the first) replaced by `format` (Perl format: "$1" is the
    // first group), matched over the code points of the UTF-8 bytes in place, as core::String's
    // replacements match: the same result as String::replaceRegexInplace over the whole text,
    // without compiling the pattern each time. The text as it is when the pattern did not
    // compile or the matcher gave up. Any thread may replace at once.
    std::string replace(std::string_view text, const std::string& format, bool firstOnly = false) const;

private:
    struct Compiled;
    std::unique_ptr<const Compiled> m_compiled;
    std::string m_error;
};

}  // namespace core
