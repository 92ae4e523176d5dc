// A compiled regular expression searched for in many texts: Boost.Regex in its ICU form over the
// code points of each text, decoded into a buffer first. Over a random-access sequence the
// matcher limits its work by the text's length and the pattern's size (about N·S² + 100000
// states); over the UTF-8 iterator adaptors, which only go step by step, it would allow a fixed
// hundred million states per search, so a pattern that backtracks badly would take seconds per
// text. Replacements go over those adaptors all the same, as core::String's do, so that a fixed
// pattern compiled once gives what it gave compiled per call.
#include "core/regex_pattern.h"

#include <boost/regex/icu.hpp>
#include <unicode/utf8.h>

#include <exception>
#include <iterator>
#include <utility>
#include <vector>

namespace core {

namespace flags = boost::regex_constants;

struct RegexPattern::Compiled {
    boost::u32regex expression;
};

namespace {

// The code points of `text`, in a buffer of the calling thread reused from search to search.
const std::vector<UChar32>& codePoints(std::string_view text) {
    thread_local std::vector<UChar32> buffer;
    buffer.clear();
    buffer.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 point = 0;
        U8_NEXT_OR_FFFD(bytes, at, length, point);
        buffer.push_back(point);
    }
    return buffer;
}

}  // namespace

RegexPattern::RegexPattern(std::string_view pattern, bool caseSensitive) {
    flags::syntax_option_type options = flags::perl;
    if (!caseSensitive) options |= flags::icase;
    try {
        auto compiled = std::make_unique<Compiled>();
        compiled->expression = boost::make_u32regex(pattern.begin(), pattern.end(), options);
        m_compiled = std::move(compiled);
    } catch (const std::exception& failure) {
        m_error = failure.what();
    }
}

RegexPattern::~RegexPattern() = default;
RegexPattern::RegexPattern(RegexPattern&&) noexcept = default;
RegexPattern& RegexPattern::operator=(RegexPattern&&) noexcept = default;

RegexPattern::Search RegexPattern::search(std::string_view text) const {
    if (!m_compiled) return Search::NoMatch;
    const std::vector<UChar32>& points = codePoints(text);
    const UChar32* first = points.data();
    try {
        return boost::u32regex_search(first, first + points.size(), m_compiled->expression) ? Search::Match
                                                                                             : Search::NoMatch;
    } catch (const std::exception&) {
        // The complexity limit, or the matcher's own memory running out: no match on this text.
        return Search::Abandoned;
    }
}

std::string RegexPattern::replace(std::string_view text, const std::string& format, bool firstOnly) const {
    if (!m_compiled) return std::string(text);
    try {
        std::string result;
        result.reserve(text.size());
        boost::u32regex_replace(std::back_inserter(result), text.begin(), text.end(), m_compiled->expression, format,
                                firstOnly ? flags::format_first_only : flags::format_default);
        return result;
    } catch (const std::exception&) {
        return std::string(text);
    }
}

}  // namespace core
