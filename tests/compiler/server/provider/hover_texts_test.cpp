// The Markdown pieces of hover texts: documentation comments above a declaration, the library's
// paragraphs and roles, link targets, and the disarming of every text a project controls.
#include "compiler/server/provider/hover_texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "compiler/parse_file.h"

namespace {

using compiler::TokenPtr;

// The first `method` keyword of the tree, depth first.
TokenPtr firstMethod(const TokenPtr& token) {
    // A null token ends this branch of the search, so children can be passed on without a check.
    // Null is also the answer when the whole subtree holds no such keyword.
    if (!token) return nullptr;
    if (token->isKeyword(compiler::KeywordId::Method)) return token;
    // A child's subtree is searched to its end before the next child, and the first hit is handed
    // straight up. A method nested in a `define` is therefore found as well as one at the top
    // level.
    for (const TokenPtr& child : token->children)
        if (TokenPtr found = firstMethod(child)) return found;
    return nullptr;
}

// One source text with the comment expected from it. The name becomes the last part of the test's
// name, so it has to be unique within the table and made of letters, digits or underscores.
struct CommentCase {
    const char* name;
    const char* source;
    // Empty when no comment belongs to the method.
    const char* documentation;
};

class DocumentationComment : public ::testing::TestWithParam<CommentCase> {};

// Parses the row's source, finds its first method and compares the comment read for it. The two
// assertions stop the row before a null tree or token is used.
TEST_P(DocumentationComment, IsReadFromTheLinesAbove) {
    const CommentCase& row = GetParam();
    const TokenPtr root = compiler::parseFile("/doc/main.k", row.source);
    ASSERT_TRUE(root);
    const TokenPtr method = firstMethod(root);
    ASSERT_TRUE(method);
    EXPECT_EQ(compiler::documentationComment(method), row.documentation);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentationComment,
    ::testing::Values(
        CommentCase{"TripleSlashRun", "/// Adds two numbers.\n/// Returns their sum.\nmethod add()\nend\n",
                    "Adds two numbers.\nReturns their sum."},
        CommentCase{"DoubleSlashRunKeepsWhatFollowsTheFirstLinesBlanks",
                    "//   Spaced.\n//   Again.\n//     Deeper.\nmethod add()\nend\n", "Spaced.\nAgain.\n  Deeper."},
        CommentCase{"ColumnMismatchEndsTheRun", "/// Adds two numbers.\n /// Returns their sum.\nmethod add()\nend\n",
                    "Returns their sum."},
        CommentCase{"BlankLineBetween", "// Adds.\n\nmethod add()\nend\n", ""},
        CommentCase{"TrailingCommentOfTheLineAbove", "int32 x = 1 // The counter.\nmethod add()\nend\n",
                    "The counter."},
        CommentCase{"CodeAfterTheCommentAbove", "/* A note. */ int32 x = 1\nmethod add()\nend\n", ""},
        CommentCase{"NoComment", "int32 x = 1\nmethod add()\nend\n", ""},
        CommentCase{"FirstLine", "method add()\nend\n", ""},
        CommentCase{"BlockComment", "/* Moves the sprite.\n   Slowly. */\nmethod move()\nend\n",
                    "Moves the sprite.\nSlowly."},
        CommentCase{"IndentedBlockComment",
                    "define stobj Ball\n    /* Moves the sprite.\n       Slowly. */\n    method move()\n    end\nend\n",
                    "Moves the sprite.\nSlowly."},
        CommentCase{"CrLfBlockComment", "/* First line.\r\n   Second line. */\r\nmethod add()\r\nend\r\n",
                    "First line.\nSecond line."},
        CommentCase{"CrLfLineComments", "// One.\r\n// Two.\r\nmethod add()\r\nend\r\n", "One.\nTwo."},
        CommentCase{"OneLineBlockComment", "/* Short. */\nmethod add()\nend\n", "Short."},
        CommentCase{"InlineCommandLink", "// See [docs](command:other.run) now\nmethod add()\nend\n", "See docs now"},
        CommentCase{"CommandReferenceDefinition", "// [x]: command:other.run\nmethod add()\nend\n", "[x]: #"},
        CommentCase{"MarkupIsEscaped", "// a < b && c\nmethod add()\nend\n", "a &lt; b &amp;&amp; c"},
        CommentCase{"CodeSpanAsWritten", "/// Use `a < b` when x & y\nmethod add()\nend\n",
                    "Use `a < b` when x &amp; y"}),
    [](const ::testing::TestParamInfo<CommentCase>& info) { return std::string(info.param.name); });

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
    // Matches the word with the colon directly behind it or with one backslash between them. A
    // zero-width space before the colon breaks the match, which is how an escaped text passes.
    // Static, so the pattern is compiled once for all calls.
    static const std::regex command(R"(command\\?:)", std::regex::icase);
    EXPECT_FALSE(std::regex_search(text, command)) << source << " -> " << text;
    EXPECT_EQ(text.find('<'), std::string::npos) << source << " -> " << text;
    // Visits each "&" in turn. An entity from the source, such as "&#99;", may only appear as
    // "&amp;#99;", so that a renderer shows it and does not decode it into a letter. At the end of
    // the text `compare` works on the shorter rest and reports a difference.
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
            // The method follows on the very next line; a blank line between them would detach the
            // comment.
            const std::string source = comment + "\nmethod add()\nend\n";
            const TokenPtr root = compiler::parseFile("/doc/main.k", source);
            ASSERT_TRUE(root) << source;
            expectInert(compiler::documentationComment(firstMethod(root)), source);
        }
    }
}

// The bytes E2 80 8B are the UTF-8 form of U+200B, a zero-width space. It parts the word from its
// colon without a visible change, and the letter case of the source is kept. With an escaped colon
// it goes between the backslash and the colon.
TEST(HoverTexts, EscapingKeepsTheTextReadable) {
    EXPECT_EQ(compiler::escapeProjectText("plain text"), "plain text");
    EXPECT_EQ(compiler::escapeProjectText("a<b & c"), "a&lt;b &amp; c");
    EXPECT_EQ(compiler::escapeProjectText("[a](Command:x)"), "[a](Command\xE2\x80\x8B:x)");
    EXPECT_EQ(compiler::escapeProjectText("command\\:x"), "command\\\xE2\x80\x8B:x");
    // Both disarming replacements keep their outputs.
    EXPECT_EQ(compiler::stripCommandLinks("See [docs](command:other.run) now"), "See docs now");
    // A reference definition keeps its label and gets "#" as target, while an inline link is
    // reduced to its label.
    EXPECT_EQ(compiler::stripCommandLinks("[x]: command:other.run"), "[x]: #");
    EXPECT_EQ(compiler::stripCommandLinks("[x](file:///a) stays"), "[x](file:///a) stays");
}


// A project text and its exact escaped form; the name follows the same rule as in the comment
// table above.
struct EscapeCase {
    const char* name;
    const char* text;
    const char* escaped;
};

class ProjectTextEscape : public ::testing::TestWithParam<EscapeCase> {};

// A code span shows an entity as it is written, so the spans that every renderer takes for spans
// keep their text; wherever a renderer might not, the text stays escaped.
TEST_P(ProjectTextEscape, LeavesCodeSpansAsWritten) {
    EXPECT_EQ(compiler::escapeProjectText(GetParam().text), GetParam().escaped);
}

// In "``a` <b`" the double run finds no partner, but the two single backticks pair up, so "<" lies
// in a span and stays. In "`a\\` < b`" the backslash does not protect the second backtick: the
// span ends there and "<" is escaped. Once a span crosses a line break, the rest of the paragraph
// is escaped, later lines included, until a blank line starts afresh. A pipe or a fence affects
// its own line: the span below the "~~~" line is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectTextEscape,
    ::testing::Values(
        EscapeCase{"SpanKeepsItsText", "Use `a < b` when x & y", "Use `a < b` when x &amp; y"},
        EscapeCase{"SeveralSpans", "`<` and `&` or <b>", "`<` and `&` or &lt;b>"},
        EscapeCase{"CommandInASpanIsBrokenToo", "`[a](Command:x)` command:y", "`[a](Command\xE2\x80\x8B:x)` command\xE2\x80\x8B:y"},
        EscapeCase{"UnmatchedBacktick", "a ` b < c", "a ` b &lt; c"},
        EscapeCase{"DoubleRunHoldsABacktick", "``a ` <b`` & c", "``a ` <b`` &amp; c"},
        EscapeCase{"RunsOfOtherLengthsDoNotClose", "``a` <b`", "``a` <b`"},
        EscapeCase{"EscapedBacktickOpensNothing", "\\`a < b`", "\\`a &lt; b`"},
        EscapeCase{"EscapedBackslashBeforeASpan", "\\\\`<`", "\\\\`<`"},
        EscapeCase{"BackslashInASpanIsText", "`a\\` < b`", "`a\\` &lt; b`"},
        EscapeCase{"SpanAcrossALineBreak", "`a\n< b`", "`a\n&lt; b`"},
        EscapeCase{"SpanAcrossACarriageReturn", "`a\r<b>`", "`a\r&lt;b>`"},
        EscapeCase{"SpanAcrossCrLf", "`a\r\n<b>`", "`a\r\n&lt;b>`"},
        EscapeCase{"ALaterLineIsPairedNoMore", "`a\nb` `<img>`\n`<c>`", "`a\nb` `&lt;img>`\n`&lt;c>`"},
        EscapeCase{"ABlankLineEndsTheParagraph", "`a\n \n`<c>` &", "`a\n \n`<c>` &amp;"},
        EscapeCase{"ALineWithAPipe", "`a` | `<b>`", "`a` | `&lt;b>`"},
        EscapeCase{"AFenceLine", "~~~ `<b>`\n`<c>`", "~~~ `&lt;b>`\n`<c>`"},
        EscapeCase{"SpansOnSeparateLines", "`<a>`\n`&b`", "`<a>`\n`&b`"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Angle brackets let a target hold blanks and parentheses. Characters that would end such a target
// or start an escape are percent-encoded: "<" as %3C, ">" as %3E, the backslash as %5C, line feed
// as %0A and carriage return as %0D.
TEST(HoverTexts, LinkTargetsStayOneLink) {
    EXPECT_EQ(compiler::linkTarget("file:///a b/(c).k#L1,2"), "<file:///a b/(c).k#L1,2>");
    EXPECT_EQ(compiler::linkTarget("file:///x<y>\\z\nw\r"), "<file:///x%3Cy%3E%5Cz%0Aw%0D>");
}

// The cut is made at the first empty line. A single line break belongs to the paragraph, so "\n"
// alone comes back unchanged, as does an empty text.
TEST(HoverTexts, FirstParagraph) {
    EXPECT_EQ(compiler::firstParagraph("Plays.\n\nMore detail."), "Plays.");
    EXPECT_EQ(compiler::firstParagraph("Plays."), "Plays.");
    EXPECT_EQ(compiler::firstParagraph("One\nline.\n\nTwo.\n\nThree."), "One\nline.");
    EXPECT_EQ(compiler::firstParagraph(""), "");
    EXPECT_EQ(compiler::firstParagraph("\n"), "\n");
}

// A class role gives only a type. A member role gives the whole target as section and the part
// before its separator as type: "sprite.play" and "sprite::MAX" both yield "sprite".
TEST(HoverTexts, RolesBecomeEngineHelpLinks) {
    EXPECT_EQ(compiler::convertDocRoles(":k:class:`Sprite <sprite>`"),
              R"([Sprite](command:kestro.openEngineHelp?{"type":"sprite"}))");
    EXPECT_EQ(compiler::convertDocRoles(":k:meth:`play<sprite.play>`"),
              R"([play](command:kestro.openEngineHelp?{"type":"sprite","section":"sprite.play"}))");
    EXPECT_EQ(compiler::convertDocRoles("Use :k:const:`MAX<sprite::MAX>`."),
              R"(Use [MAX](command:kestro.openEngineHelp?{"type":"sprite","section":"sprite::MAX"}).)");
    // Two member roles stay two links.
    EXPECT_EQ(compiler::convertDocRoles(":k:meth:`a<x.a>` or :k:meth:`b<y.b>`"),
              R"([a](command:kestro.openEngineHelp?{"type":"x","section":"x.a"}) or )"
              R"([b](command:kestro.openEngineHelp?{"type":"y","section":"y.b"}))");
    // A role without a target in angle brackets stays; the next role is converted alone.
    EXPECT_EQ(compiler::convertDocRoles(":k:class:`plain` and :k:class:`B<b>`"),
              R"(:k:class:`plain` and [B](command:kestro.openEngineHelp?{"type":"b"}))");
    // Another role, here with a "<" that no ">" closes, is left alone.
    EXPECT_EQ(compiler::convertDocRoles(":code:`x < y` stays"), ":code:`x < y` stays");
}

}  // namespace
