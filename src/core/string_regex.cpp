// Regular expressions on core::String: Boost.Regex in its ICU form (u32regex), Perl syntax,
// matched over the code points of the UTF-8 bytes in place through the UTF-8 to UTF-32
// iterator adaptors. Patterns are compiled per call; nothing is cached.
#include <boost/regex/icu.hpp>

#include <exception>
#include <initializer_list>
#include <iterator>

#include "core/log.h"
#include "core/log_source.h"
#include "core/string.h"

namespace core {

namespace {

KESTRO_LOG_SOURCE(kSourceFile, "src/core/string");

using Iter = std::string::const_iterator;
namespace flags = boost::regex_constants;

// The operations that report failures, indexing kFailures.
enum class RegexOperation { Contains, Find, Match, ReplaceFirst, Replace, Split, Escape, Wildcard };

struct FailureText {
    const char* function;
    const char* message;
};

constexpr FailureText kFailures[] = {
    {"core::String::containsRegex", "containsRegex(\"%1\", \"%2\") failed: %3"},
    {"core::String::findRegex", "findRegex(\"%1\", \"%2\") failed: %3"},
    {"core::String::matchRegex", "matchRegex(\"%1\", \"%2\") failed: %3"},
    {"core::String::replaceFirstRegexInplace", "replaceFirstRegex(\"%1\", \"%2\", \"%3\") failed: %4"},
    {"core::String::replaceRegexInplace", "replaceRegex(\"%1\", \"%2\", \"%3\") failed: %4"},
    {"core::String::splitRegex", "splitRegex(\"%1\", \"%2\") failed: %3"},
    {"core::string::escapeRegex", "escapeRegex failed: %1"},
    {"core::string::wildcardToRegex", "wildcardToRegex failed: %1"},
};

// Logs one failure: the texts of the call in order, then the library's description.
void logFailure(RegexOperation operation, std::initializer_list<String> texts, const std::exception& error) {
    const FailureText& failure = kFailures[static_cast<size_t>(operation)];
    string::Formatter message{String(failure.message)};
    for (const String& text : texts) message.arg(text);
    message.arg(error.what());
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, failure.function, message);
}

boost::u32regex compile(const std::string& pattern, bool caseSensitive) {
    flags::syntax_option_type options = flags::perl;
    if (!caseSensitive) options |= flags::icase;
    return boost::make_u32regex(pattern.begin(), pattern.end(), options);
}


// The first byte of the code point after the one at `position` (which is before `end`).
Iter nextCodePoint(Iter position, Iter end) {
    ++position;
    while (position != end && (static_cast<unsigned char>(*position) & 0xC0) == 0x80) ++position;
    return position;
}

// Replaces the first or every match in the window of `text`; the bytes around the window are
// kept as they are. Throws what the library throws.
std::string replaceInWindow(const std::string& text, const String& pattern, const String& replacement, int32_t start,
                            int32_t end, bool caseSensitive, bool firstOnly) {
    const ByteRange window = byteRange(text, start, end);
    const boost::u32regex expression = compile(pattern.toStdString(), caseSensitive);
    std::string result;
    result.reserve(text.size());
    result.append(text, 0, static_cast<size_t>(window.begin));
    boost::u32regex_replace(std::back_inserter(result), text.begin() + window.begin, text.begin() + window.end,
                            expression, replacement.toStdString(),
                            firstOnly ? flags::format_first_only : flags::format_default);
    result.append(text, static_cast<size_t>(window.end));
    return result;
}

// Applies one fixed substitution over the whole of `text`.
std::string replaceAll(const std::string& text, const char* pattern, const char* format) {
    const boost::u32regex expression = boost::make_u32regex(pattern, flags::perl);
    return boost::u32regex_replace(text, expression, format);
}

}  // namespace

bool String::containsRegex(const String& pattern, int32_t start, int32_t end, bool caseSensitive) const {
    const std::string& text = toStdString();
    try {
        const ByteRange window = byteRange(text, start, end);
        const boost::u32regex expression = compile(pattern.toStdString(), caseSensitive);
        return boost::u32regex_search(text.begin() + window.begin, text.begin() + window.end, expression);
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Contains, {*this, pattern}, error);
    }
    return false;
}

std::vector<std::pair<uint32_t, uint32_t>> String::findRegex(const String& pattern, int32_t start, int32_t end,
                                                             bool caseSensitive) const {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    const std::string& text = toStdString();
    try {
        const ByteRange window = byteRange(text, start, end);
        const boost::u32regex expression = compile(pattern.toStdString(), caseSensitive);
        boost::match_results<Iter> match;
        if (!boost::u32regex_search(text.begin() + window.begin, text.begin() + window.end, match, expression))
            return ranges;
        ranges.reserve(match.size());
        const auto windowEnd = static_cast<uint32_t>(window.end);
        for (size_t i = 0; i < match.size(); ++i) {
            if (!match[i].matched) {
                ranges.emplace_back(windowEnd, windowEnd);
                continue;
            }
            ranges.emplace_back(static_cast<uint32_t>(match[i].first - text.begin()),
                                static_cast<uint32_t>(match[i].second - text.begin()));
        }
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Find, {*this, pattern}, error);
    }
    return ranges;
}

bool String::matchRegex(const String& pattern, bool caseSensitive) const {
    const std::string& text = toStdString();
    try {
        const boost::u32regex expression = compile(pattern.toStdString(), caseSensitive);
        return boost::u32regex_match(text.begin(), text.end(), expression);
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Match, {*this, pattern}, error);
    }
    return false;
}

String& String::replaceFirstRegexInplace(const String& pattern, const String& replacement, int32_t start, int32_t end,
                                         bool caseSensitive) {
    try {
        // The new text is built aside and taken in one assignment, so a failure leaves the
        // String as it was.
        *this = replaceInWindow(toStdString(), pattern, replacement, start, end, caseSensitive, true);
    } catch (const std::exception& error) {
        logFailure(RegexOperation::ReplaceFirst, {*this, pattern, replacement}, error);
    }
    return *this;
}

String& String::replaceRegexInplace(const String& pattern, const String& replacement, int32_t start, int32_t end,
                                    bool caseSensitive) {
    try {
        *this = replaceInWindow(toStdString(), pattern, replacement, start, end, caseSensitive, false);
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Replace, {*this, pattern, replacement}, error);
    }
    return *this;
}

std::list<String> String::splitRegex(const String& pattern, bool keepEmpty, bool caseSensitive,
                                     bool skipSeparators) const {
    std::list<String> parts;
    const std::string& text = toStdString();
    if (text.empty()) {
        if (keepEmpty) parts.push_back(*this);
        return parts;
    }
    if (pattern.isEmpty()) {
        parts.push_back(*this);
        return parts;
    }
    try {
        const boost::u32regex expression = compile(pattern.toStdString(), caseSensitive);
        const Iter begin = text.begin();
        const Iter end = text.end();
        Iter partStart = begin;
        Iter searchStart = begin;
        flags::match_flag_type matchFlags = flags::match_default;
        boost::match_results<Iter> match;
        // Each search treats its start as the beginning of the subject, so ^ matches there.
        while (boost::u32regex_search(searchStart, end, match, expression, matchFlags)) {
            const Iter matchBegin = match[0].first;
            const Iter matchEnd = match[0].second;
            if (partStart < matchBegin || keepEmpty) parts.emplace_back(std::string(partStart, matchBegin));
            if (!skipSeparators) parts.emplace_back(std::string(matchBegin, matchEnd));
            partStart = matchEnd;
            matchFlags = flags::match_default;
            if (matchBegin != matchEnd) {
                searchStart = matchEnd;
            } else if (searchStart == matchEnd) {
                // An empty match at the search start: step over one code point, or stop at the end.
                searchStart = nextCodePoint(searchStart, end);
                if (searchStart == end) break;
            } else {
                // An empty match further on: searching again from it would find the very same
                // empty match and report the split point twice, so it may not match empty there.
                searchStart = matchEnd;
                matchFlags = flags::match_not_initial_null;
            }
        }
        if (partStart != end || keepEmpty) parts.push_back(partStart == begin ? *this : String(std::string(partStart, end)));
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Split, {*this, pattern}, error);
    }
    return parts;
}

std::list<String> String::splitLiteral(const String& separator, bool keepEmpty, bool caseSensitive,
                                bool skipSeparators) const {
    // An empty separator (or one whose escape failed) gives the empty pattern, which splitRegex
    // answers with the whole text.
    const String pattern(separator.isEmpty() ? std::string() : string::escapeRegex(separator.toStdString()));
    return splitRegex(pattern, keepEmpty, caseSensitive, skipSeparators);
}

namespace string {

std::string escapeRegex(const std::string& text) {
    try {
        return replaceAll(text, R"re(([.*?+|^$\\\(\)\[\]\{\}]))re", R"(\\$1)");
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Escape, {}, error);
    }
    return {};
}

std::string wildcardToRegex(const std::string& wildcard) {
    // After the escape every backslash of the wildcard is doubled, so the only backslash-? and
    // backslash-* pairs left are the escaped wildcard characters themselves.
    const std::string escaped = escapeRegex(wildcard);
    try {
        return replaceAll(replaceAll(escaped, R"(\\\?)", "."), R"(\\\*)", ".*");
    } catch (const std::exception& error) {
        logFailure(RegexOperation::Wildcard, {}, error);
    }
    return {};
}

}  // namespace string
}  // namespace core
