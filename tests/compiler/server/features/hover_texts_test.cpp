// The Markdown pieces of hover texts: documentation comments above a declaration, the library's
// paragraphs and roles, link targets, and the disarming of every text a project controls.
#include "compiler/server/features/hover_texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "compiler/parse_file.h"

namespace {

using compiler::TokenPtr;

// The first `method` keyword of the tree, depth first.
TokenPtr firstMethod(const TokenPtr& token) {
    // Ends the descent on a null token, so a source without any method gives null and the caller
    // has to check.
    if (!token) return nullptr;
    if (token->isKeyword(compiler::KeywordId::Method)) return token;
    for (const TokenPtr& child : token->children)
        if (TokenPtr found = firstMethod(child)) return found;
    return nullptr;
}

// A text and what becomes of it.
struct TextCase {
    // Becomes part of the test's name through caseName, so it may hold only letters, digits and
    // underscores and has to be unique within its table.
    const char* name;
    // A whole script source in the DocumentationComment table, but the bare text to escape in the
    // ProjectTextEscape table.
    const char* input;
    const char* expected;
};

// Without this function the rows would be numbered, and a failure would not say which case it
// belongs to.
std::string caseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }

class DocumentationComment : public ::testing::TestWithParam<TextCase> {};

TEST_P(DocumentationComment, IsReadFromTheLinesAbove) {
    const TextCase& row = GetParam();
    const TokenPtr root = compiler::parseFile("/doc/main.k", row.input);
    ASSERT_TRUE(root);
    // The comment is looked up from the keyword, so only the first method of each source counts,
    // also when it lies inside a class.
    const TokenPtr method = firstMethod(root);
    ASSERT_TRUE(method);
    EXPECT_EQ(compiler::documentationComment(method), row.expected);
}

// The blanks before the first line's text set how much is cut from every line: with three there, a
// line with five keeps two. A run is gathered upwards from the declaration, so at a change of
// column the nearer line wins. A trailing comment on the line above counts, while code behind a
// comment on that line cancels it. An empty line in between gives no documentation.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentationComment,
    ::testing::Values(
        TextCase{"TripleSlashRun", "/// Adds two numbers.\n/// Returns their sum.\nmethod add()\nend\n",
                    "Adds two numbers.\nReturns their sum."},
        TextCase{"DoubleSlashRunKeepsWhatFollowsTheFirstLinesBlanks",
                    "//   Spaced.\n//   Again.\n//     Deeper.\nmethod add()\nend\n", "Spaced.\nAgain.\n  Deeper."},
        TextCase{"ColumnMismatchEndsTheRun", "/// Adds two numbers.\n /// Returns their sum.\nmethod add()\nend\n",
                    "Returns their sum."},
        TextCase{"BlankLineBetween", "// Adds.\n\nmethod add()\nend\n", ""},
        TextCase{"TrailingCommentOfTheLineAbove", "int32 x = 1 // The counter.\nmethod add()\nend\n",
                    "The counter."},
        TextCase{"CodeAfterTheCommentAbove", "/* A note. */ int32 x = 1\nmethod add()\nend\n", ""},
        TextCase{"NoComment", "int32 x = 1\nmethod add()\nend\n", ""},
        TextCase{"FirstLine", "method add()\nend\n", ""},
        TextCase{"BlockComment", "/* Moves the sprite.\n   Slowly. */\nmethod move()\nend\n",
                    "Moves the sprite.\nSlowly."},
        TextCase{"IndentedBlockComment",
                    "define stobj Ball\n    /* Moves the sprite.\n       Slowly. */\n    method move()\n    end\nend\n",
                    "Moves the sprite.\nSlowly."},
        TextCase{"CrLfBlockComment", "/* First line.\r\n   Second line. */\r\nmethod add()\r\nend\r\n",
                    "First line.\nSecond line."},
        TextCase{"CrLfLineComments", "// One.\r\n// Two.\r\nmethod add()\r\nend\r\n", "One.\nTwo."},
        TextCase{"OneLineBlockComment", "/* Short. */\nmethod add()\nend\n", "Short."},
        TextCase{"InlineCommandLink", "// See [docs](command:other.run) now\nmethod add()\nend\n", "See docs now"},
        TextCase{"CommandReferenceDefinition", "// [x]: command:other.run\nmethod add()\nend\n", "[x]: #"},
        TextCase{"MarkupIsEscaped", "// a < b && c\nmethod add()\nend\n", "a &lt; b &amp;&amp; c"},
        TextCase{"CodeSpanAsWritten", "/// Use `a < b` when x & y\nmethod add()\nend\n",
                    "Use `a < b` when x &amp; y"}),
    caseName);

// Comments, values and file names that try to smuggle a command link into a hover.
const char* const kHostileTexts[] = {
    "[a](command:x)",
    "[a](COMMAND:x)",
    "[a](Command\\:x)",
    "[a](<command:x>)",
    "<command:x>",
    "[a](&#99;ommand:x)",
    "[a](&#x63;ommand&#58;x)",
    "[r]: command:x",
    "[r]: <command:x>",
    "  [r]:\tcommand:x \"title\"",
    "<a href=\"command:x\">a</a>",
    "[a](command:x \"title\")",
    "[a]( command:x )",
    "[a](command:x?{\"type\":\"(\"})",
    "[![i](command:y)](command:x)",
    "[a\\]](command:x)",
    "'[a](command:x?1)'",
    "/tmp/[a](command:x).k",
    "text command: plain",
    "cOmMaNd\\:x",
};

// No "command:" (escaped colon or not, any case) and no "<" survives; every "&" starts an entity
// that the escape wrote.
void expectInert(const std::string& text, const std::string& source) {
    static const std::regex command(R"(command\\?:)", std::regex::icase);
    EXPECT_FALSE(std::regex_search(text, command)) << source << " -> " << text;
    EXPECT_EQ(text.find('<'), std::string::npos) << source << " -> " << text;
    // Each ampersand has to begin one of the two entities. An entity from the input, such as
    // "&#99;ommand:x", must therefore come out with its own "&" escaped, or a renderer would turn
    // it back into the letter and complete the word.
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        EXPECT_TRUE(text.compare(at, 5, "&amp;") == 0 || text.compare(at, 4, "&lt;") == 0)
            << source << " -> " << text;
    }
}

TEST(HoverTexts, HostileProjectTextIsInert) {
    for (const char* hostile : kHostileTexts) {
        expectInert(compiler::escapeProjectText(hostile), hostile);
        // The same as a documentation comment, in both comment forms.
        for (const std::string& comment : {"// " + std::string(hostile), "/* " + std::string(hostile) + " */"}) {
            // The hostile text is put above a method in both comment forms, so it passes through
            // the reading of the comment as well as the escaping.
            const std::string source = comment + "\nmethod add()\nend\n";
            const TokenPtr root = compiler::parseFile("/doc/main.k", source);
            ASSERT_TRUE(root) << source;
            expectInert(compiler::documentationComment(firstMethod(root)), source);
        }
    }
}

TEST(HoverTexts, EscapingKeepsTheTextReadable) {
    EXPECT_EQ(compiler::escapeProjectText("plain text"), "plain text");
    EXPECT_EQ(compiler::escapeProjectText("a<b & c"), "a&lt;b &amp; c");
    // The three bytes are the UTF-8 form of the zero width space. Placed before the colon it
    // breaks up "command:" while the text looks the same, and the upper or lower case of the word
    // is kept.
    EXPECT_EQ(compiler::escapeProjectText("[a](Command:x)"), "[a](Command\xE2\x80\x8B:x)");
    // With an escaped colon the space goes between the backslash and the colon, so the backslash
    // no longer escapes the colon.
    EXPECT_EQ(compiler::escapeProjectText("command\\:x"), "command\\\xE2\x80\x8B:x");
    // Both disarming replacements keep their outputs.
    EXPECT_EQ(compiler::stripCommandLinks("See [docs](command:other.run) now"), "See docs now");
    // In a reference definition the label stays and only the target is replaced by "#"; an inline
    // link is reduced to its label instead.
    EXPECT_EQ(compiler::stripCommandLinks("[x]: command:other.run"), "[x]: #");
    EXPECT_EQ(compiler::stripCommandLinks("[x](file:///a) stays"), "[x](file:///a) stays");
}

class ProjectTextEscape : public ::testing::TestWithParam<TextCase> {};

// A code span shows an entity as it is written, so the spans that every renderer takes for spans
// keep their text; wherever a renderer might not, the text stays escaped.
TEST_P(ProjectTextEscape, LeavesCodeSpansAsWritten) {
    EXPECT_EQ(compiler::escapeProjectText(GetParam().input), GetParam().expected);
}

// Closing needs a run of the same length: in "``a` <b`" the double run stays open, and the two
// single backticks form the span that keeps its "<". A span left open at the end of its line makes
// the following lines of the paragraph escaped throughout, until a blank line ends it. A line with
// a pipe or a fence marker is escaped even inside its spans. The break in "command:" is made
// within spans too.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectTextEscape,
    ::testing::Values(
        TextCase{"SpanKeepsItsText", "Use `a < b` when x & y", "Use `a < b` when x &amp; y"},
        TextCase{"SeveralSpans", "`<` and `&` or <b>", "`<` and `&` or &lt;b>"},
        TextCase{"CommandInASpanIsBrokenToo", "`[a](Command:x)` command:y", "`[a](Command\xE2\x80\x8B:x)` command\xE2\x80\x8B:y"},
        TextCase{"UnmatchedBacktick", "a ` b < c", "a ` b &lt; c"},
        TextCase{"DoubleRunHoldsABacktick", "``a ` <b`` & c", "``a ` <b`` &amp; c"},
        TextCase{"RunsOfOtherLengthsDoNotClose", "``a` <b`", "``a` <b`"},
        TextCase{"EscapedBacktickOpensNothing", "\\`a < b`", "\\`a &lt; b`"},
        TextCase{"EscapedBackslashBeforeASpan", "\\\\`<`", "\\\\`<`"},
        TextCase{"BackslashInASpanIsText", "`a\\` < b`", "`a\\` &lt; b`"},
        TextCase{"SpanAcrossALineBreak", "`a\n< b`", "`a\n&lt; b`"},
        TextCase{"SpanAcrossACarriageReturn", "`a\r<b>`", "`a\r&lt;b>`"},
        TextCase{"SpanAcrossCrLf", "`a\r\n<b>`", "`a\r\n&lt;b>`"},
        TextCase{"ALaterLineIsPairedNoMore", "`a\nb` `<img>`\n`<c>`", "`a\nb` `&lt;img>`\n`&lt;c>`"},
        TextCase{"ABlankLineEndsTheParagraph", "`a\n \n`<c>` &", "`a\n \n`<c>` &amp;"},
        TextCase{"ALineWithAPipe", "`a` | `<b>`", "`a` | `&lt;b>`"},
        TextCase{"AFenceLine", "~~~ `<b>`\n`<c>`", "~~~ `&lt;b>`\n`<c>`"},
        TextCase{"SpansOnSeparateLines", "`<a>`\n`&b`", "`<a>`\n`&b`"}),
    caseName);

TEST(HoverTexts, LinkTargetsStayOneLink) {
    // The angle brackets let blanks and parentheses stand as they are, and neither ends the link.
    EXPECT_EQ(compiler::linkTarget("file:///a b/(c).k#L1,2"), "<file:///a b/(c).k#L1,2>");
    // Characters that would close the brackets, escape something or break the line are
    // percent-encoded: "<", ">", the backslash, line feed and carriage return.
    EXPECT_EQ(compiler::linkTarget("file:///x<y>\\z\nw\r"), "<file:///x%3Cy%3E%5Cz%0Aw%0D>");
}

TEST(HoverTexts, FirstParagraph) {
    EXPECT_EQ(compiler::firstParagraph("Plays.\n\nMore detail."), "Plays.");
    EXPECT_EQ(compiler::firstParagraph("Plays."), "Plays.");
    // A single line break belongs to the paragraph; the cut comes at the first empty line, and
    // whatever follows is dropped.
    EXPECT_EQ(compiler::firstParagraph("One\nline.\n\nTwo.\n\nThree."), "One\nline.");
    EXPECT_EQ(compiler::firstParagraph(""), "");
    // One line break alone is no separator, so the text comes back whole and is not trimmed.
    EXPECT_EQ(compiler::firstParagraph("\n"), "\n");
}

TEST(HoverTexts, RolesBecomeEngineHelpLinks) {
    // A class role gives only the type. The blank before the angle bracket is not part of the
    // label.
    EXPECT_EQ(compiler::convertDocRoles(":k:class:`Sprite <sprite>`"),
              R"([Sprite](command:kestro.openEngineHelp?{"type":"sprite"}))");
    // A member role adds the full target as the section, and the type is what stands before the
    // dot: "sprite.play" gives "sprite".
    EXPECT_EQ(compiler::convertDocRoles(":k:meth:`play<sprite.play>`"),
              R"([play](command:kestro.openEngineHelp?{"type":"sprite","section":"sprite.play"}))");
    // The type also ends at "::", and the text around the role is left as it was.
    EXPECT_EQ(compiler::convertDocRoles("Use :k:const:`MAX<sprite::MAX>`."),
              R"(Use [MAX](command:kestro.openEngineHelp?{"type":"sprite","section":"sprite::MAX"}).)");
    // Two member roles stay two links.
    EXPECT_EQ(compiler::convertDocRoles(":k:meth:`a<x.a>` or :k:meth:`b<y.b>`"),
              R"([a](command:kestro.openEngineHelp?{"type":"x","section":"x.a"}) or )"
              R"([b](command:kestro.openEngineHelp?{"type":"y","section":"y.b"}))");
    // A role without a target in angle brackets stays; the next role is converted alone.
    EXPECT_EQ(compiler::convertDocRoles(":k:class:`plain` and :k:class:`B<b>`"),
              R"(:k:class:`plain` and [B](command:kestro.openEngineHelp?{"type":"b"}))");
    // The "<" inside the backticks does not make this a link, because the role lacks the ":k:"
    // prefix.
    EXPECT_EQ(compiler::convertDocRoles(":code:`x < y` stays"), ":code:`x < y` stays");
}

}  // namespace
