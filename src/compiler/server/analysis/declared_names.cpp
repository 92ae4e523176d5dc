// The names a text may declare, by one walk over its characters (declared_names.h).
#include "compiler/server/analysis/declared_names.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace compiler {

namespace {

// Where the walk stands in a statement.
enum class Step : uint8_t {
    Start,          // before its first word
    TypeNext,       // after `constant` or `property`: a type comes
    AfterType,      // after a type: a word here is declared
    InTypeArgs,     // inside the "<...>" of a type
    InSuffix,       // inside the "[...]" after a type
    NameNext,       // the next word is declared
    SkipThenName,   // one word, then the declared one
    Done,           // nothing more is declared up to the statement's end
};

// The statements' first words that decide what comes; any other keyword declares nothing.
struct Opening {
    std::string_view word;
    Step next;
};
constexpr Opening kOpenings[] = {
    {"method", Step::NameNext},       {"define", Step::SkipThenName}, {"instance", Step::SkipThenName},
    {"constant", Step::TypeNext},     {"property", Step::TypeNext},   {"case", Step::Done},
    {"elseif", Step::Done},           {"else", Step::Done},           {"end", Step::Done},
    {"exitloop", Step::Done},         {"if", Step::Done},             {"in", Step::Done},
    {"loop", Step::Done},             {"nextloop", Step::Done},       {"raise", Step::Done},
    {"return", Step::Done},           {"scope", Step::Done},          {"switch", Step::Done},
    {"include_once", Step::Done},     {"tween", Step::Done},
};

bool startsName(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool continuesName(char c) { return startsName(c) || (c >= '0' && c <= '9'); }

Step afterFirstWord(std::string_view word) {
    for (const Opening& opening : kOpenings)
        if (opening.word == word) return opening.next;
    return Step::AfterType;
}

}  // namespace

NamesScan scanDeclaredNames(std::string_view text) {
    NamesScan scan;
    Step step = Step::Start;
    uint32_t depth = 0;
    const size_t size = text.size();
    size_t at = 0;
    while (at < size) {
        const char c = text[at];
        if (c == '\n' || c == ';') {
            step = Step::Start;
            ++at;
        } else if (c == '\\' && at + 1 < size && (text[at + 1] == '\n' || text[at + 1] == '\r')) {
            // A continued line: the statement goes on.
            at += text[at + 1] == '\r' && at + 2 < size && text[at + 2] == '\n' ? 3 : 2;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '/' && at + 1 < size && text[at + 1] == '/') {
            const size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? size : end;
        } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? size : end + 2;
        } else if (c == '"' || c == '\'' || c == '`') {
            for (++at; at < size && text[at] != c; ++at)
                if (text[at] == '\\') ++at;
            ++at;
            if (step != Step::InTypeArgs && step != Step::InSuffix) step = Step::Done;
        } else if (c == '#') {
            // A directive: `#include "name"` names a file; no directive declares a name.
            size_t end = at + 1;
            while (end < size && continuesName(text[end])) ++end;
            if (text.substr(at + 1, end - at - 1) == "include") {
                while (end < size && (text[end] == ' ' || text[end] == '\t')) ++end;
                if (end < size && text[end] == '"') {
                    const size_t close = text.find_first_of("\"\n", end + 1);
                    if (close != std::string_view::npos && text[close] == '"')
                        scan.includes.push_back(text.substr(end + 1, close - end - 1));
                }
            }
            at = end;
            step = Step::Done;
        } else if (startsName(c)) {
            size_t end = at + 1;
            while (end < size && continuesName(text[end])) ++end;
            const std::string_view word = text.substr(at, end - at);
            at = end;
            switch (step) {
            case Step::Start: step = afterFirstWord(word); break;
            case Step::TypeNext: step = Step::AfterType; break;
            case Step::SkipThenName: step = Step::NameNext; break;
            case Step::AfterType:
            case Step::NameNext:
                scan.names.push_back(word);
                step = Step::Done;
                break;
            default: break;
            }
        } else if (c >= '0' && c <= '9') {
            // A number (its suffix, exponent or digit separators included) declares nothing.
            while (at < size && (continuesName(text[at]) || text[at] == '.')) ++at;
            if (step != Step::InTypeArgs && step != Step::InSuffix) step = Step::Done;
        } else {
            if (step == Step::AfterType && c == '<') {
                step = Step::InTypeArgs;
                depth = 1;
            } else if (step == Step::InTypeArgs && (c == '<' || c == '>')) {
                if (c == '<') ++depth;
                else if (--depth == 0) step = Step::AfterType;
            } else if (step == Step::AfterType && c == '[') {
                step = Step::InSuffix;
            } else if (step == Step::InSuffix && c == ']') {
                step = Step::AfterType;
            } else if (step != Step::InTypeArgs && step != Step::InSuffix) {
                step = Step::Done;
            }
            ++at;
        }
    }
    return scan;
}

uint64_t LeftOutNames::hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

void LeftOutNames::seal() {
    std::sort(m_entries.begin(), m_entries.end());
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end()), m_entries.end());
    m_entries.shrink_to_fit();
}

std::vector<uint32_t> LeftOutNames::filesDeclaring(std::string_view name) const {
    const uint64_t hash = hashOf(name);
    auto first = std::lower_bound(m_entries.begin(), m_entries.end(), std::make_pair(hash, uint32_t{0}));
    std::vector<uint32_t> files;
    for (; first != m_entries.end() && first->first == hash; ++first) files.push_back(first->second);
    return files;
}

}  // namespace compiler
