// Documentation comments, library documentation, links and the disarming of project text for
// the hover texts.
#include "compiler/server/features/hover_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string_view>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/type.h"
#include "core/regex_pattern.h"
#include "core/string.h"

namespace compiler {

namespace {

// The zero-width space put before the colon of a would-be command URI.
constexpr const char kZeroWidthSpace[] = "\xE2\x80\x8B";

bool isNotWhitespace(const TokenPtr& token) { return token->kind != TokenKind::Whitespace; }

// The line without the carriage return of a CR LF break.
std::string withoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(withoutCarriageReturn(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) joined += '\n';
        joined += lines[i];
    }
    return joined;
}

// The fixed patterns of the hover texts, each compiled once: a hover is written anew after every
// edit taken in place, so per keystroke.
enum class Pattern : uint8_t { TypeRole, MemberRole, InlineCommandLink, CommandLinkDefinition, CommandScheme, BlockEnd };

struct PatternRow {
    Pattern name;
    const char* pattern;
    bool caseSensitive;
};

// The label of a role stops at a backtick and the member target at the first closing bracket, so
// two roles in one text never merge into one link.
constexpr PatternRow kPatterns[] = {
    {Pattern::TypeRole, R"(:k:\w+:`([^>`]*?)\s*<(\w+)>`)", true},
    {Pattern::MemberRole, R"(:k:\w+:`([^>`]*?)\s*<((\w+)(?:::|\.)\w+.*?)>`)", true},
    {Pattern::InlineCommandLink, R"(\[([^]]+)\]\(command:[^)]+\))", true},
    {Pattern::CommandLinkDefinition, R"(^(\s*\[[^]]+\]:\s+)<?command:.+$)", true},
    {Pattern::CommandScheme, R"((command\\?):)", false},
    {Pattern::BlockEnd, R"( ?\*/$)", true},
};

constexpr bool rowsInOrder() {
    for (size_t row = 0; row < std::size(kPatterns); ++row)
        if (size_t(kPatterns[row].name) != row) return false;
    return true;
}
static_assert(rowsInOrder(), "one row per pattern, in the order of their names");

std::string replaceAll(const std::string& text, Pattern which, const std::string& replacement, bool firstOnly = false) {
    static const std::vector<core::RegexPattern> compiled = [] {
        std::vector<core::RegexPattern> patterns;
        patterns.reserve(std::size(kPatterns));
        for (const PatternRow& row : kPatterns) patterns.emplace_back(row.pattern, row.caseSensitive);
        return patterns;
    }();
    return compiled[size_t(which)].replace(text, replacement, firstOnly);
}

// The length of the comment's opening at the start of `text`: "/*" and the blanks after it.
size_t blockOpening(const std::string& text) {
    if (!text.starts_with("/*")) return 0;
    return std::min(text.find_first_not_of(' ', 2), text.size());
}

// The length of a line comment's marker at the start of `text`: two or three slashes and the
// blanks after them.
size_t lineMarker(const std::string& text) {
    const size_t slashes = std::min(text.find_first_not_of('/'), text.size());
    if (slashes < 2) return 0;
    return std::min(text.find_first_not_of(' ', std::min<size_t>(slashes, 3)), text.size());
}

// `line` without its first `count` bytes; empty when it is not longer. A cut that would split a
// UTF-8 sequence moves to the sequence's end.
std::string cutFront(const std::string& line, size_t count) {
    if (line.size() <= count) return std::string();
    while (count < line.size() && (static_cast<unsigned char>(line[count]) & 0xC0) == 0x80) ++count;
    return line.substr(count);
}

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

bool isAsciiPunctuation(char c) { return c > ' ' && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c)); }

// The end of the line that `at` lies on, and the start of the next line (a CR LF is one break).
size_t lineEnd(const std::string& text, size_t at) {
    while (at < text.size() && !isLineBreak(text[at])) ++at;
    return at;
}

size_t nextLine(const std::string& text, size_t end) {
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    return end;
}

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

size_t backtickRun(const std::string& text, size_t at, size_t end) {
    size_t length = 0;
    while (at + length < end && text[at + length] == '`') ++length;
    return length;
}

// The start of the next run of exactly `length` backticks in [from, end), or `end`.
size_t closingRun(const std::string& text, size_t from, size_t end, size_t length) {
    while (from < end) {
        if (text[from] != '`') {
            ++from;
            continue;
        }
        const size_t run = backtickRun(text, from, end);
        if (run == length) return from;
        from += run;
    }
    return end;
}

// Whether the code spans of a line are spans for every renderer: a table cell ends at a "|",
// and a "~~~" line opens a fence whose info string is no span.
bool spansHoldOnLine(std::string_view line) {
    if (line.find('|') != std::string_view::npos) return false;
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line.substr(first, 3) != "~~~";
}

// "&" and "<" of project text as entities, except in the code spans that every Markdown renderer
// shows as written, whatever blocks the text stands in (an entity would show there as it is
// written). A span is a backtick run and the next run of the same length on the same line; a
// backslash before punctuation takes that character out of the run search, as outside a span it
// escapes it. A run whose closing run lies on a later line leaves the rest of its paragraph (up
// to a blank line) escaped: whether a line break continues the paragraph depends on the blocks
// around it, so a renderer may pair the runs behind it otherwise.
std::string escapeOutsideCodeSpans(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    const auto plain = [&](size_t begin, size_t end) {
        for (size_t at = begin; at < end; ++at) {
            if (text[at] == '&') {
                escaped += "&amp;";
            } else if (text[at] == '<') {
                escaped += "&lt;";
            } else {
                escaped += text[at];
            }
        }
    };
    size_t paragraph = 0;
    while (paragraph < text.size()) {
        size_t end = paragraph;
        while (end < text.size()) {
            const size_t lineStop = lineEnd(text, end);
            if (isBlank(std::string_view(text).substr(end, lineStop - end))) break;
            end = nextLine(text, lineStop);
        }
        size_t at = paragraph;
        while (at < end) {
            if (text[at] == '\\' && at + 1 < end && isAsciiPunctuation(text[at + 1])) {
                plain(at, at + 2);
                at += 2;
            } else if (text[at] != '`') {
                plain(at, at + 1);
                ++at;
            } else {
                const size_t run = backtickRun(text, at, end);
                const size_t stop = lineEnd(text, at);
                const size_t closing = closingRun(text, at + run, end, run);
                if (closing == end) {  // no closing run: the backticks are text
                    plain(at, at + run);
                    at += run;
                } else if (closing > stop) {
                    plain(at, end);
                    at = end;
                } else {
                    size_t start = at;
                    while (start > 0 && !isLineBreak(text[start - 1])) --start;
                    if (spansHoldOnLine(std::string_view(text).substr(start, stop - start)))
                        escaped.append(text, at, closing + run - at);
                    else
                        plain(at, closing + run);
                    at = closing + run;
                }
            }
        }
        // The blank line after the paragraph, if any.
        paragraph = nextLine(text, lineEnd(text, end));
        plain(end, paragraph);
    }
    return escaped;
}

std::string blockCommentText(const Token& comment) {
    std::vector<std::string> lines = splitLines(comment.valueText());
    const size_t opening = blockOpening(lines.front());
    lines.front() = lines.front().substr(opening);
    // The lines below the first are expected to line up with the first one's text.
    const size_t indent = (comment.position.column > 0 ? comment.position.column - 1 : 0) + opening;
    for (size_t i = 1; i < lines.size(); ++i) lines[i] = cutFront(lines[i], indent);
    for (std::string& line : lines) line = stripCommandLinks(line);
    lines.back() = replaceAll(lines.back(), Pattern::BlockEnd, std::string(), true);
    return joinLines(lines);
}

std::string lineCommentRunText(const TokenPtr& comment) {
    std::deque<TokenPtr> run{comment};
    for (;;) {
        const TokenPtr& top = run.front();
        const TokenPtr lineEnd = top->findPrevious(isNotWhitespace);
        const TokenPtr above = lineEnd ? lineEnd->findPrevious(isNotWhitespace) : TokenPtr();
        if (!above || above->kind != TokenKind::Comment || above->highlightKind != HighlightKind::CommentLine ||
            above->position.line() + 1 != top->position.line() || above->position.column != top->position.column) {
            break;
        }
        run.push_front(above);
    }
    const size_t marker = lineMarker(run.front()->valueText());
    std::vector<std::string> lines;
    for (const TokenPtr& line : run)
        lines.push_back(stripCommandLinks(cutFront(withoutCarriageReturn(line->valueText()), marker)));
    return joinLines(lines);
}

}  // namespace

std::string documentationComment(const TokenPtr& declaration) {
    if (!declaration) return std::string();
    const TokenPtr lineBreak = declaration->findPrevious([](const TokenPtr& token) {
        return token->kind == TokenKind::NewLine;
    });
    if (!lineBreak) return std::string();
    const TokenPtr comment = lineBreak->findPrevious(isNotWhitespace);
    if (!comment || comment->kind != TokenKind::Comment) return std::string();
    if (comment->highlightKind == HighlightKind::CommentBlock) return escapeProjectText(blockCommentText(*comment));
    if (comment->highlightKind == HighlightKind::CommentLine) return escapeProjectText(lineCommentRunText(comment));
    return std::string();
}

std::string firstParagraph(const std::string& text) {
    const size_t end = text.find("\n\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string convertDocRoles(const std::string& text) {
    const std::string converted =
        replaceAll(text, Pattern::TypeRole, R"([$1](command:kestro.openEngineHelp?{"type":"$2"}))");
    return replaceAll(converted, Pattern::MemberRole,
                      R"([$1](command:kestro.openEngineHelp?{"type":"$3","section":"$2"}))");
}

std::string stripCommandLinks(const std::string& line) {
    const std::string inlineLinks = replaceAll(line, Pattern::InlineCommandLink, "$1");
    return replaceAll(inlineLinks, Pattern::CommandLinkDefinition, "$1#");
}

std::string escapeProjectText(const std::string& text) {
    const std::string escaped = escapeOutsideCodeSpans(text);
    // Also inside code spans: whatever a renderer takes for a span, no link names a command.
    if (escaped.find_first_of("cC") == std::string::npos) return escaped;
    return replaceAll(escaped, Pattern::CommandScheme, std::string("$1") + kZeroWidthSpace + ":");
}

std::string linkTarget(const std::string& uri) {
    std::string target = "<";
    for (const char c : uri) {
        switch (c) {
            case '<': target += "%3C"; break;
            case '>': target += "%3E"; break;
            case '\\': target += "%5C"; break;
            case '\n': target += "%0A"; break;
            case '\r': target += "%0D"; break;
            default: target += c;
        }
    }
    return target + ">";
}

std::string classLink(const HoverContext& context, const object_model::Class<object_model::Compiler>* target,
                      const std::string& label) {
    if (!target) return label;
    const std::string& name = label.empty() ? target->name : label;
    const TokenPtr& declaration = target->syntaxNode;
    if (!declaration || declaration->fileName().empty()) return name;
    const std::string uri = context.uriOf(declaration->fileName());
    const std::string line = std::to_string(declaration->position.line());
    if (target->engine) {
        return "[" + name + "](" + linkTarget(uri + "#" + line) +
               R"() \[[docs](command:kestro.openEngineHelp?{"type":")" + target->name + R"("})\])";
    }
    return "[" + name + "](" + linkTarget(uri + "#L" + line + "," + std::to_string(declaration->position.column)) +
           ")";
}

std::string typeLink(const HoverContext& context, const object_model::Type<object_model::Compiler>* type) {
    if (!type) return std::string();
    return classLink(context, type->getClass().get(), type->getName());
}

std::string sourceLink(const HoverContext& context, const TokenPtr& declaration) {
    if (!declaration || declaration->fileName().empty()) return std::string();
    const std::string uri = context.uriOf(declaration->fileName());
    const std::string line = std::to_string(declaration->position.line());
    if (declaration->position.column == 0) return "[Source](" + linkTarget(uri + "#" + line) + ")";
    return "[Source](" + linkTarget(uri + "#L" + line + "," + std::to_string(declaration->position.column)) + ")";
}

}  // namespace compiler
