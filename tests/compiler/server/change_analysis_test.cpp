// The analysis of document changes: which edits are applied to the parsed tokens in place, how
// far everything behind them moves, and which ones wait for a reparse after one or three
// cooldowns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/held_preparations.h"
#include "common/log_capture.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/features/semantic_tokens.h"
#include "compiler/server/project/change_analyzer.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/server/server.h"
#include "compiler/server/session.h"
#include "compiler/token.h"
#include "objects/baseobj.h"
#include "objects/parse_json.h"
#include "server_test_access.h"

namespace {

using compiler::ServerTestAccess;

core::Var parse(const std::string& text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

bool containsPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

// JSON string content of a text (the cases hold only quotes, line breaks, carriage returns and tabs
// to escape).
std::string jsonText(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '"') result += "\\\"";
        else if (c == '\n') result += "\\n";
        else if (c == '\r') result += "\\r";
        else if (c == '\t') result += "\\t";
        else result += c;
    }
    return result;
}

std::string rangeChange(uint32_t startLine, uint32_t startCharacter, uint32_t endLine, uint32_t endCharacter,
                        const std::string& text) {
    return R"({"range":{"start":{"line":)" + std::to_string(startLine) + R"(,"character":)" +
           std::to_string(startCharacter) + R"(},"end":{"line":)" + std::to_string(endLine) + R"(,"character":)" +
           std::to_string(endCharacter) + R"(}},"text":")" + jsonText(text) + "\"}";
}

// Every lexeme of the server's tokens of a file (`held`) stands where a parse of its text puts it,
// and reads the same; the blanks and comments stand in the file token's noise in the order of the
// text.
void expectTokensOfAParseOf(const compiler::TokenPtr& held, const std::string& path, const std::string& text) {
    const compiler::TokenPtr fresh = compiler::parseFile(path, text);
    ASSERT_TRUE(held);
    ASSERT_TRUE(fresh);
    compiler::TokenPtr mine = held->next().lock();
    for (compiler::TokenPtr theirs = fresh->next().lock(); theirs; theirs = theirs->next().lock()) {
        ASSERT_TRUE(mine) << "the server's tokens end before " << theirs->sourceText;
        const auto& at = mine->position;
        const auto& expected = theirs->position;
        EXPECT_EQ(mine->sourceText, theirs->sourceText);
        EXPECT_EQ(std::vector<uint32_t>({at.line(), at.column, at.byteInLine, at.byteOffset(), at.utf16Length}),
                  std::vector<uint32_t>({expected.line(), expected.column, expected.byteInLine, expected.byteOffset(),
                                         expected.utf16Length}))
            << "'" << theirs->sourceText << "' at " << expected.line() << ":" << expected.column;
        mine = mine->next().lock();
    }
    EXPECT_FALSE(mine) << "the server holds more tokens";
    const auto noiseOf = [](const compiler::Token& file) {
        std::ostringstream out;
        for (const compiler::TokenPtr& item : file.noise)
            out << item->kind << " '" << item->sourceText << "' " << item->position.line() << ":" << item->position.column
                << "\n";
        return out.str();
    };
    EXPECT_EQ(noiseOf(*held), noiseOf(*fresh));
}

// Columns from 1: abc 1-3, = 5, "xy" 7-10, + 12, abc 14-16; on the second line the indentation
// 1-2, d 3, = 5, 1 7.
const char* const kText = "abc = \"xy\" + abc\n  d = 1\n";
const char* const kPath = "/proj/a.k";
const char* const kUri = "file:///proj/a.k";

// A running server whose document a.k holds `text` (kText unless given), parsed and indexed, with
// a cooldown of 1000.
class Editor {
public:
    explicit Editor(const char* text = kText) {
        server.connectStreams(&input, &output);
        server.process(parse(
            R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}})"));
        server.process(parse(R"({"jsonrpc":"2.0","method":"initialized","params":{}})"));
        server.project().setWorkspaceRoot("/proj");
        server.project().tuning().reparsingCooldown = 1000;
        ServerTestAccess::openText(server, kPath, text);
        file = compiler::parseFile(kPath, text);
        if (file) server.project().analysis()->storeParsedFile(kPath, file, true);
        output.str("");
    }
    void change(const std::string& contentChanges) {
        server.process(parse(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                             std::string(kUri) + R"(","version":2},"contentChanges":[)" + contentChanges + "]}}"));
    }
    void open(const std::string& uri, const std::string& text) {
        server.process(parse(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
                             uri + R"(","languageId":"kestro","version":1,"text":")" + jsonText(text) + "\"}}}"));
    }
    compiler::TokenPtr at(uint64_t line, uint64_t column) {
        return server.project().analysis()->findTokenAt(server.project().uriToPath(kPath), line, column, true);
    }

    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    compiler::TokenPtr file;
};

struct EditCase {
    const char* name;
    uint32_t line, from, to;  // protocol values on one line, unless toLine is set
    const char* text;
    const char* record;       // the deciding record, or null when the decision writes none
    uint64_t factor;          // cooldowns of the scheduled reparse; 0: no reparse
    // For an edit applied in place: the edited token (line and column from 1) and its new value,
    // and a later token of the same line with the column it moves to.
    uint32_t editedColumn;
    const char* value;
    uint32_t laterColumn, movedTo;
    uint32_t toLine = 0;
};

const EditCase kEdits[] = {
    {"letter ends an identifier", 0, 3, 3, "d", "Small change: taking shortcut", 3, 1, "abcd", 5, 6},
    {"full stop after an identifier", 0, 3, 3, ".", "The change is small but not trivial: full reparse needed", 1, 0,
     nullptr, 0, 0},
    {"whole identifier deleted", 0, 13, 16, "", "The change spans multiple tokens: full reparse needed", 1, 0, nullptr,
     0, 0},
    {"letter inside a string literal", 0, 8, 8, "z", "Small change: taking shortcut", 3, 7, "xzy", 12, 13},
    {"string literal ended by a typed quote", 0, 8, 8, "\"", "The change is not trivial: full reparse needed", 1, 0,
     nullptr, 0, 0},
    {"blank in an indentation", 1, 1, 1, " ", "Small change: taking shortcut", 0, 1, "   ", 3, 4},
    {"tab in an indentation", 1, 1, 1, "\t", "Small change: taking shortcut", 0, 1, " \t ", 5, 6},
    {"blank deleted from an indentation", 1, 1, 2, "", "Small change: taking shortcut", 0, 1, " ", 3, 2},
    {"letter in an indentation", 1, 1, 1, "x", "The change is small but not trivial: full reparse needed", 1, 0,
     nullptr, 0, 0},
    {"line break inside a statement", 1, 4, 4, "\n", "The change spans multiple lines: full reparse needed", 1, 0,
     nullptr, 0, 0},
    {"line break typed at the end of a line", 1, 7, 7, "\n", "Small change: taking shortcut", 0, 0, nullptr, 0, 0},
    {"line break in an indentation", 1, 1, 1, "\n", "Small change: taking shortcut", 0, 0, nullptr, 0, 0},
    {"indentation shortened", 1, 0, 1, "", "Small change: taking shortcut", 0, 1, " ", 3, 2},
    {"letter typed behind a literal's closing quote", 0, 10, 10, "z", "The change is not trivial: full reparse needed",
     1, 0, nullptr, 0, 0},
    {"closing quote deleted", 0, 9, 10, "", "The change is not trivial: full reparse needed", 1, 0, nullptr, 0, 0},
    {"digit typed after a number", 1, 7, 7, "2", nullptr, 1, 0, nullptr, 0, 0},
    {"over a line break", 0, 14, 2, "", "The change spans multiple lines: full reparse needed", 1, 0, nullptr, 0, 0,
     1},
};

TEST(ChangeAnalysis, EditsAreAppliedInPlaceOrWaitForAReparse) {
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        Editor editor;
        ASSERT_TRUE(editor.file);
        const compiler::TokenPtr later = c.laterColumn ? editor.at(c.line + 1, c.laterColumn) : nullptr;
        const compiler::TokenPtr nextLine = editor.at(2, 3);
        ASSERT_TRUE(nextLine);
        const uint32_t nextLineOffset = nextLine->position.byteOffset();
        const uint64_t before = editor.server.project().status().reparseRequests;
        testing_support::LogCapture capture;
        editor.change(rangeChange(c.line, c.from, c.toLine ? c.toLine : c.line, c.to, c.text));

        const auto texts = capture.texts();
        EXPECT_TRUE(contains(texts, "Analizing changes in file \"/proj/a.k\""));
        if (c.record) {
            EXPECT_TRUE(contains(texts, c.record));
        }
        if (c.factor == 0) {
            EXPECT_EQ(editor.server.project().status().reparseRequests, before);
            EXPECT_TRUE(contains(texts, "Project reparsing is not required"));
        } else {
            EXPECT_EQ(editor.server.project().status().reparseRequests, before + 1);
            EXPECT_TRUE(containsPrefix(texts, "Reparsing project in " + std::to_string(c.factor * 1000) + " at "));
            EXPECT_FALSE(contains(texts, "Project reparsing is not required"));
        }
        // The stored text takes the edit whatever was decided.
        std::string expected = kText;
        const size_t start = compiler::server::offsetOfPosition(expected, c.line, c.from);
        const size_t end = compiler::server::offsetOfPosition(expected, c.toLine ? c.toLine : c.line, c.to);
        expected.replace(start, end - start, c.text);
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), expected);
        EXPECT_TRUE(editor.server.project().documents().isUnsaved(kPath));
        EXPECT_TRUE(editor.server.project().documents().isOpen(kPath));

        if (c.value == nullptr) continue;
        const compiler::TokenPtr edited = editor.at(c.line + 1, c.editedColumn);
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->valueText(), c.value);
        ASSERT_TRUE(later);
        EXPECT_EQ(later->position.column, c.movedTo);
        EXPECT_EQ(editor.at(c.line + 1, c.movedTo), later) << "the position tables follow the tokens";
        const int64_t byteDelta = int64_t(std::string(c.text).size()) - int64_t(c.to - c.from);
        if (c.line == 0) {
            EXPECT_EQ(int64_t(nextLine->position.byteOffset()), nextLineOffset + byteDelta);
        }
    }
}

// A line continuation is a backslash and the line break it hides: whatever is typed into it, or
// deleted from it, changes how the lines read, so the blank shortcut never takes it.
TEST(ChangeAnalysis, ALineContinuationIsNeverEditedInPlace) {
    struct Row {
        const char* name;
        uint32_t line, from, to;
        const char* text;
    };
    // Columns from 0 on line 1: `e` 0, `=` 2, `1` 4, `+` 6, the backslash 8, its line break 9.
    const Row rows[] = {
        {"blank between the backslash and its line break", 1, 9, 9, " "},
        {"tab between the backslash and its line break", 1, 9, 9, "\t"},
        {"backslash deleted", 1, 8, 9, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editor editor("x = 1\ne = 1 + \\\n2\n");
        ASSERT_TRUE(editor.file);
        const uint64_t before = editor.server.project().status().reparseRequests;
        testing_support::LogCapture capture;
        editor.change(rangeChange(row.line, row.from, row.line, row.to, row.text));
        EXPECT_EQ(editor.server.project().status().reparseRequests, before + 1);
        EXPECT_FALSE(contains(capture.texts(), "Small change: taking shortcut"));
    }
}

TEST(ChangeAnalysis, AnEditInPlaceMovesTheReportsBehindItAndPublishesThem) {
    Editor editor;
    ASSERT_TRUE(editor.file);
    for (const uint64_t column : {1, 3, 7})
        editor.server.project().reports().addError(4, core::String(), core::SourceInfo(),
                                         core::SourceInfo(std::string(kPath), 2, column, ""), core::String("w"), {});
    editor.change(rangeChange(1, 1, 1, 1, "  "));
    std::vector<uint64_t> columns;
    editor.server.project().reports().forEachReport({}, [&](const std::string&, const compiler::Report& report) {
        columns.push_back(report.location.column);
    });
    EXPECT_EQ(columns, (std::vector<uint64_t>{1, 5, 9}));
    EXPECT_NE(editor.output.str().find("textDocument/publishDiagnostics"), std::string::npos);
    EXPECT_NE(editor.output.str().find(R"("character":4)"), std::string::npos) << editor.output.str();
}

// A character beyond its line's end stands for the line's end: the change never reaches into the
// next line or eats the line break.
TEST(ChangeAnalysis, APositionBeyondItsLineEndsAtTheLineBreak) {
    struct Case {
        uint32_t from, to;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {40, 50, "X", "abc = \"xy\" + abcX\n  d = 1\n"},
        {13, 99, "", "abc = \"xy\" + \n  d = 1\n"},
        {99, 13, "Y", "abc = \"xy\" + abcY\n  d = 1\n"},  // an end before its start replaces nothing
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.change(rangeChange(0, c.from, 0, c.to, c.text));
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), c.expected) << c.from << "-" << c.to;
    }
}

// The changes of one notification as the protocol reads them: one after the other, each in the
// text the ones before left, a character beyond its line's end standing for the line's end, a line
// beyond the last for the text's end and an end before the start for the start.
struct Change {
    uint32_t startLine, startCharacter, endLine, endCharacter;
    std::string text;
};

std::string appliedOneByOne(std::string text, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        const size_t start = compiler::server::offsetOfPosition(text, change.startLine, change.startCharacter);
        const size_t end =
            std::max(start, compiler::server::offsetOfPosition(text, change.endLine, change.endCharacter));
        text.replace(start, end - start, change.text);
    }
    return text;
}

std::string contentChanges(const std::vector<Change>& changes) {
    std::string json;
    for (const Change& change : changes)
        json += (json.empty() ? "" : ",") + rangeChange(change.startLine, change.startCharacter, change.endLine,
                                                        change.endCharacter, change.text);
    return json;
}

// Lines of every kind the places are counted on: characters of two and three bytes, one outside
// the Basic Multilingual Plane (two UTF-16 units), a carriage return, an empty line and a last line
// without a line break.
const char* const kListText = "ab\xc3\xa9" "cd = \"x\xe2\x82\xacy\" + \xf0\x9f\x98\x80z\r\nlong line of text here\n\n  d = 1\nend";

struct ChangeList {
    const char* form;
    std::vector<Change> changes;
};

const ChangeList kChangeLists[] = {
    {"from the last to the first on one line",
     {{1, 20, 1, 22, "X"}, {1, 14, 1, 14, "  "}, {1, 10, 1, 13, ""}, {1, 5, 1, 5, "Y"}, {1, 0, 1, 4, "short"}}},
    {"from the last to the first, adding and removing lines",
     {{4, 0, 4, 3, "end\nend"}, {2, 0, 3, 0, ""}, {1, 4, 1, 5, "\n\n"}, {0, 18, 0, 18, "\n"}, {0, 0, 0, 2, ""}}},
    {"touching changes and insertions at one place",
     {{1, 9, 1, 9, "b"}, {1, 9, 1, 9, "a"}, {1, 5, 1, 9, "-"}, {1, 5, 1, 5, "["}, {0, 17, 1, 5, "="}}},
    {"each in the text the ones before left",
     {{0, 0, 0, 1, ""}, {0, 2, 0, 2, "Q"}, {1, 0, 1, 0, "\n"}, {2, 3, 2, 9, ""}, {5, 1, 5, 1, "!"}}},
    {"places beyond a line's end and the last line",
     {{9, 0, 9, 0, "A"}, {4, 40, 4, 50, "B"}, {4, 2, 4, 2, "C"}, {1, 99, 1, 99, "D"}, {1, 3, 1, 3, "E"}}},
    {"inside a character outside the Basic Multilingual Plane and ends before starts",
     {{0, 15, 0, 16, "W"}, {0, 13, 0, 11, "V"}, {0, 9, 0, 10, "U"}, {0, 2, 0, 3, "T"}}},
    {"mixed orders", {{1, 3, 1, 4, "x"}, {1, 1, 1, 2, "y"}, {3, 0, 3, 2, ""}, {2, 0, 2, 0, "z\n"}, {0, 1, 0, 1, "w"}}},
};

// A notification's changes, in whatever order they come and wherever their places lie, make the
// text of their changes applied one by one.
TEST(ChangeAnalysis, ANotificationMakesTheTextOfItsChangesAppliedOneByOne) {
    for (const ChangeList& list : kChangeLists) {
        Editor editor(kListText);
        editor.change(contentChanges(list.changes));
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), appliedOneByOne(kListText, list.changes)) << list.form;
    }
    // Edit lists as an editor sends them, from the last change to the first, over random places
    // of the text (now and then beyond a line's end).
    const uint32_t lineLengths[] = {19, 22, 0, 7, 3};
    std::mt19937 random(79);
    const auto character = [&](uint32_t line, uint32_t below) {
        const uint32_t bound = std::min(below, lineLengths[line] + (random() % 8 == 0 ? 4 : 0));
        return static_cast<uint32_t>(random() % (bound + 1));
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<Change> changes;
        uint32_t line = 4, at = 3;
        while (changes.size() < 30) {
            const uint32_t endLine = line - random() % std::min(line + 1, 2u);
            const uint32_t endCharacter = character(endLine, endLine == line ? at : UINT32_MAX);
            const uint32_t startLine = endLine - random() % std::min(endLine + 1, 2u);
            const uint32_t startCharacter = character(startLine, startLine == endLine ? endCharacter : UINT32_MAX);
            static const char* const kTexts[] = {"", " ", "q", "\n", "\xc3\xa9\n  ", "\xf0\x9f\x98\x80"};
            changes.push_back({startLine, startCharacter, endLine, endCharacter, kTexts[random() % 6]});
            if (startLine == 0 && startCharacter == 0) break;
            line = startLine;
            at = startCharacter;
        }
        Editor editor(kListText);
        editor.change(contentChanges(changes));
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), appliedOneByOne(kListText, changes)) << "round " << round;
    }
}

// A notification is taken in place as a whole or not at all: a change that the analysis cannot
// take leaves the name edited beside it untouched, and one reparse after one cooldown follows;
// taken with blanks, the name edit waits for its reparse with the longest cooldown.
TEST(ChangeAnalysis, ANotificationIsTakenInPlaceWholeOrNotAtAll) {
    {
        Editor editor;
        ASSERT_TRUE(editor.file);
        const uint64_t before = editor.server.project().status().reparseRequests;
        testing_support::LogCapture capture;
        editor.change(rangeChange(0, 3, 0, 3, "d") + "," + rangeChange(0, 11, 1, 2, ""));
        EXPECT_EQ(editor.server.project().status().reparseRequests, before + 1);
        EXPECT_TRUE(containsPrefix(capture.texts(), "Reparsing project in 1000 at "));
        EXPECT_TRUE(contains(capture.texts(), "The change spans multiple lines: full reparse needed"));
        EXPECT_FALSE(contains(capture.texts(), "Small change: taking shortcut"));
        EXPECT_EQ(editor.at(1, 1)->valueText(), "abc");
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), "abcd = \"xy\"d = 1\n");
    }
    {
        Editor editor;
        ASSERT_TRUE(editor.file);
        testing_support::LogCapture capture;
        editor.change(rangeChange(1, 1, 1, 1, "  ") + "," + rangeChange(0, 3, 0, 3, "d"));
        EXPECT_TRUE(containsPrefix(capture.texts(), "Reparsing project in 3000 at "));
        EXPECT_EQ(editor.at(1, 1)->valueText(), "abcd");
        EXPECT_EQ(editor.at(2, 5)->sourceText, "d");
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), "abcd = \"xy\" + abc\n    d = 1\n");
    }
}

// Blanks moved all over the document in one notification, in each form an editor sends: ranges
// from the last to the first (Visual Studio Code), ranges each in the text the ones before left,
// and the whole text (Neovim, eglot). Each is taken in place at once, without a reparse, and every
// token stands where a parse of the new text puts it.
struct BlankNotification {
    const char* form;
    std::vector<std::string> changes;
};

const BlankNotification kBlankNotifications[] = {
    {"ranges from the last to the first",
     {rangeChange(1, 5, 1, 6, ""), rangeChange(1, 3, 1, 4, ""), rangeChange(1, 0, 1, 0, "  "),
      rangeChange(0, 12, 0, 12, " "), rangeChange(0, 5, 0, 6, ""), rangeChange(0, 3, 0, 4, "")}},
    {"ranges from the first to the last",
     {rangeChange(0, 3, 0, 4, ""), rangeChange(0, 4, 0, 5, ""), rangeChange(0, 10, 0, 10, " "),
      rangeChange(1, 0, 1, 0, "  "), rangeChange(1, 5, 1, 6, ""), rangeChange(1, 6, 1, 7, "")}},
    {"the whole text", {"{\"text\":\"" + jsonText("abc=\"xy\" +  abc\n    d=1\n") + "\"}"}},
};

TEST(ChangeAnalysis, BlanksMovedAllOverTheDocumentAreTakenInPlaceInEveryForm) {
    for (const BlankNotification& row : kBlankNotifications) {
        SCOPED_TRACE(row.form);
        Editor editor;
        ASSERT_TRUE(editor.file);
        const uint64_t before = editor.server.project().status().reparseRequests;
        testing_support::LogCapture capture;
        std::string changes;
        for (const std::string& change : row.changes) changes += (changes.empty() ? "" : ",") + change;
        editor.change(changes);
        const std::string expected = "abc=\"xy\" +  abc\n    d=1\n";
        EXPECT_EQ(editor.server.project().documents().fileText(kPath), expected);
        const std::vector<std::string> texts = capture.texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Small change: taking shortcut"), 1);
        EXPECT_TRUE(contains(texts, "Project reparsing is not required"));
        EXPECT_EQ(editor.server.project().status().reparseRequests, before);
        expectTokensOfAParseOf(editor.file, kPath, expected);
    }
}

TEST(ChangeAnalysis, AWholeTextIsComparedWithTheStoredOne) {
    Editor editor;
    ASSERT_TRUE(editor.file);
    testing_support::LogCapture capture;
    const std::string edited = "abc = \"xy\" + abcd\n  d = 1\n";
    editor.change("{\"text\":\"" + jsonText(edited) + "\"}");
    EXPECT_TRUE(contains(capture.texts(), "Small change: taking shortcut"));
    EXPECT_TRUE(containsPrefix(capture.texts(), "Reparsing project in 3000 at "));
    EXPECT_EQ(editor.at(1, 14)->valueText(), "abcd");
    EXPECT_EQ(editor.server.project().documents().fileText(kPath), edited);
}

TEST(ChangeAnalysis, FirstOpenReparsesAndTheSameTextAgainDoesNot) {
    Editor editor;
    const std::string uri = "file:///proj/b.k";
    testing_support::LogCapture capture;
    const uint64_t before = editor.server.project().status().reparseRequests;
    editor.open(uri, "x = 1\n");
    EXPECT_TRUE(contains(capture.texts(), "Not in cache yet: full reparse needed"));
    EXPECT_TRUE(containsPrefix(capture.texts(), "Reparsing project in 1000 at "));
    EXPECT_EQ(editor.server.project().status().reparseRequests, before + 1);
    EXPECT_FALSE(editor.server.project().documents().isUnsaved("/proj/b.k"));
    EXPECT_TRUE(editor.server.project().documents().isOpen("/proj/b.k"));

    testing_support::LogCapture again;
    editor.open(uri, "x = 1\n");
    EXPECT_TRUE(contains(again.texts(), "No change"));
    EXPECT_TRUE(contains(again.texts(), "Project reparsing is not required"));
    EXPECT_EQ(editor.server.project().status().reparseRequests, before + 1);
    EXPECT_FALSE(editor.server.project().documents().isUnsaved("/proj/b.k"));
}

// Only an open document has an editor copy to change: a change of any other, whole or ranged, is
// dropped with a warning and neither opens it nor reads the disk for it.
TEST(ChangeAnalysis, AChangeOfADocumentThatIsNotOpenIsDropped) {
    for (const std::string& change : {rangeChange(0, 0, 0, 0, "y"), std::string(R"({"text":"x = 1\n"})")}) {
        Editor editor;
        testing_support::LogCapture capture;
        const uint64_t before = editor.server.project().status().reparseRequests;
        editor.server.process(parse(
            R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///proj/c.k","version":1},"contentChanges":[)" +
            change + "]}}"));
        bool warned = false;
        for (const auto& line : capture.lines())
            warned |= line.level == core::Log::WARNING &&
                      line.text == "Change of a document that is not open dropped: file:///proj/c.k";
        EXPECT_TRUE(warned) << change;
        EXPECT_EQ(editor.server.project().status().reparseRequests, before);
        EXPECT_EQ(editor.server.project().documents().fileText("/proj/c.k"), "");
        EXPECT_FALSE(editor.server.project().documents().isOpen("/proj/c.k"));
        EXPECT_EQ(editor.output.str(), "") << "nothing is published for it";
    }
}

// An analysed project whose start file includes a file with top-level statements and a class
// body. The model lists those statements in the start file's `___main` and the class body's
// in its constructor, and leaves them in the included file's own tree.
class ProjectEdits : public testing_support::ProjectOnDisk {
protected:
    void SetUp() override {
        for (const std::string& message :
             {std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}})"),
              std::string(R"({"jsonrpc":"2.0","method":"initialized","params":{}})")})
            server.process(::parse(message));
        for (const auto& [name, text] : texts) paths[name] = write(name, text);
        setStartFile(paths["main.k"]);
        for (const auto& [name, text] : texts) open(name, text);
        server.project().ensureParsed();
    }

    void open(const std::string& name, const std::string& text) {
        server.process(::parse(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
                               compiler::ServerProject::pathToUri(paths[name]) +
                               R"(","languageId":"kestro","version":1,"text":")" + jsonText(text) + "\"}}}"));
    }
    // Types `text` at a place of the document (protocol values), replacing `replaced` characters.
    void type(const std::string& name, uint32_t line, uint32_t character, const std::string& text,
              uint32_t replaced = 0) {
        server.process(::parse(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                               compiler::ServerProject::pathToUri(paths[name]) + R"(","version":2},"contentChanges":[)" +
                               rangeChange(line, character, line, character + replaced, text) + "]}}"));
        std::string& held = texts[name];
        held.replace(compiler::server::offsetOfPosition(held, line, character), replaced, text);
    }

    // Every lexeme of the server's tokens of the file stands where a fresh parse of its text puts
    // it, and reads the same.
    void expectTokensOfAFreshParse(const std::string& name) {
        SCOPED_TRACE(name);
        expectTokensOfAParseOf(server.project().analysis()->projectFiles()[paths[name]], paths[name], texts[name]);
    }

    // Opened with its text, the document takes no edit in place (a blank typed on its second
    // line) until the reparse replaces its tokens, which then follow a fresh parse.
    void expectNoEditInPlaceUntilTheReparse(const std::string& name) {
        open(name, texts[name]);
        testing_support::LogCapture edit;
        type(name, 1, 6, " ");
        EXPECT_FALSE(contains(edit.texts(), "Small change: taking shortcut"));
        EXPECT_TRUE(contains(edit.texts(), "The document's tokens wait for a reparse: full reparse needed"));
        server.project().ensureParsed();
        expectTokensOfAFreshParse(name);
    }

    std::map<std::string, std::string> texts = {
        {"main.k", "#include \"lib.k\"\nint32 start = shared\nstring title = \"main\"\n"},
        {"lib.k",
         "int32 shared = 2\nstring label = \"lib\" + \"x\"\nint32 twice = shared + shared\n"
         "define stobj Counter\n    property int32 count = shared\nend\nint32 sum=shared+1\n"},
    };
    std::map<std::string, std::string> paths;
};

TEST_F(ProjectEdits, AnEditInPlaceMovesTheTokensOfItsFileWhereverTheyHang) {
    struct Case {
        const char* name;
        const char* file;
        uint32_t line, character;  // where the text is typed (protocol values)
        const char* text;
        uint32_t replaced = 0;     // the characters it replaces there
    };
    const Case cases[] = {
        {"blanks in an included declaration", "lib.k", 0, 6, "   "},
        {"letter ending an included identifier", "lib.k", 2, 11, "s"},
        {"letter inside an included literal", "lib.k", 1, 17, "z"},
        {"blanks in an included class body", "lib.k", 4, 19, "  "},
        {"blanks in the start file beside included statements", "main.k", 1, 6, "   "},
        {"letter inside a start file literal on a line of included statements", "main.k", 2, 17, "s"},
        {"indentation taken away in an included class body", "lib.k", 4, 0, "", 4},
        {"blanks put where included tokens touch", "lib.k", 6, 9, " "},
        {"blanks taken away between included tokens", "lib.k", 6, 9, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture edit;
        type(c.file, c.line, c.character, c.text, c.replaced);
        EXPECT_TRUE(contains(edit.texts(), "Small change: taking shortcut"));
        ASSERT_EQ(server.project().documents().fileText(paths[c.file]), texts[c.file]);
        expectTokensOfAFreshParse("main.k");
        expectTokensOfAFreshParse("lib.k");
        if (HasFatalFailure()) return;
    }
}

// A document closed with edits gets the disk's text back while its tokens are still the editor's:
// opened again as it is on disk, it takes no edit in place until the reparse replaces them.
TEST_F(ProjectEdits, ADocumentClosedWithEditsTakesNoEditInPlaceUntilTheReparse) {
    const std::string disk = texts["lib.k"];
    type("lib.k", 0, 6, "   ");
    server.process(::parse(R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":")" +
                           compiler::ServerProject::pathToUri(paths["lib.k"]) + "\"}}}"));
    texts["lib.k"] = disk;
    expectNoEditInPlaceUntilTheReparse("lib.k");
}

// A file whose change on disk the editor reported loses the text that its tokens were made of:
// opened with the new text before the reparse, it takes no edit in place until the reparse
// replaces its tokens, though the line edited reads the same in both texts.
TEST_F(ProjectEdits, AFileThatChangedOnDiskTakesNoEditInPlaceUntilTheReparse) {
    server.process(::parse(R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":")" +
                           compiler::ServerProject::pathToUri(paths["lib.k"]) + "\"}}}"));
    server.project().ensureParsed();
    texts["lib.k"] = "int32 shared   =   2\n" + texts["lib.k"].substr(texts["lib.k"].find('\n') + 1);
    write("lib.k", texts["lib.k"]);
    server.process(::parse(R"({"jsonrpc":"2.0","method":"workspace/didChangeWatchedFiles","params":{"changes":[{"uri":")" +
                           compiler::ServerProject::pathToUri(paths["lib.k"]) + R"(","type":2}]}})"));
    expectNoEditInPlaceUntilTheReparse("lib.k");
}

// The first keystrokes after a reparse in a document with a diagnostic, whatever became of the
// preparation of its tables on the pool: over before the keystroke, still running when it comes,
// or stopped, so that the keystroke prepares the tables itself.
class FirstKeystrokes : public ProjectEdits {
protected:
    enum class Preparation { Over, Running, Stopped };

    FirstKeystrokes() {
        texts["lib.k"] += "int32 broken = unknownName\n";
        first = texts["lib.k"];
    }

    // The document's first text again, a reparse, then a blank typed and an empty line put in:
    // after each, the document's tokens against a fresh parse, and its position table of every
    // lexeme, what the server published and the document's semantic tokens, described.
    std::vector<std::string> keystrokes(Preparation preparation) {
        texts["lib.k"] = first;
        server.process(::parse(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" +
                               compiler::ServerProject::pathToUri(paths["lib.k"]) +
                               R"(","version":2},"contentChanges":[{"text":")" + jsonText(first) + "\"}]}}"));
        const auto held = std::make_shared<testing_support::HeldPreparations>();
        server.project().tuning().preparationHold =
            preparation == Preparation::Running ? testing_support::HeldPreparations::holdOf(held) : nullptr;
        server.project().markCurrent(false);
        server.project().ensureParsed();
        const std::shared_ptr<compiler::Analysis> analysis = server.project().analysis();
        if (preparation == Preparation::Over) analysis->awaitPreparationsAhead();
        if (preparation == Preparation::Stopped) analysis->stopPreparingAhead();
        // Both open documents' preparations wait on the pool.
        if (preparation == Preparation::Running) held->waitUntilReached(2);
        std::vector<std::string> described;
        for (const bool blank : {true, false}) {
            output.str("");
            testing_support::LogCapture edit;
            if (blank) type("lib.k", 0, 6, "   ");
            else type("lib.k", 1, 0, "\n");
            EXPECT_TRUE(contains(edit.texts(), "Small change: taking shortcut"));
            expectTokensOfAFreshParse("lib.k");
            described.push_back(tablesOf(paths["lib.k"]) + output.str() + semanticTokensOf(paths["lib.k"]));
        }
        if (preparation == Preparation::Running) {
            EXPECT_EQ(held->ended().awaited, 1u) << "the keystroke waited for the running preparation";
        }
        EXPECT_TRUE(server.project().analysis()->positionIndex(paths["lib.k"], true)->preparedForEdits());
        // The other document's preparation, held again after the edit, stops with the reparse.
        server.project().tuning().preparationHold = nullptr;
        server.project().markCurrent(false);
        server.project().ensureParsed();
        return described;
    }

    std::string first;

    std::string tablesOf(const std::string& path) {
        const compiler::PositionIndex* all = server.project().analysis()->positionIndex(path, true);
        std::ostringstream out;
        for (size_t line = 0; all && line < all->lineCount(); ++line) {
            for (const compiler::PositionIndex::Entry& entry : all->onLine(line))
                out << line << ":" << entry.column << " " << entry.token->kind << " '" << entry.token->sourceText << "'\n";
            for (const compiler::PositionIndex::Entry& entry : all->keptOnLine(line))
                out << line << ":" << entry.column << " kept " << entry.token->kind << " '" << entry.token->sourceText
                    << "' " << entry.token->position.line() << ":" << entry.token->position.column << "\n";
        }
        return out.str();
    }

    std::string semanticTokensOf(const std::string& path) {
        const compiler::SemanticLegend& legend = server.session().legend();
        std::ostringstream out;
        for (const uint32_t value :
             compiler::features::semanticTokens(*server.project().analysis(), path, legend.kindToTokenType,
                                                legend.kindToTokenModifiers))
            out << value << " ";
        return out.str();
    }
};

TEST_F(FirstKeystrokes, TakeTheTablesPreparedOnThePoolAsTheyWouldPrepareThemselves) {
    const std::vector<std::string> itself = keystrokes(Preparation::Stopped);
    ASSERT_EQ(itself.size(), 2u);
    EXPECT_NE(itself[0].find("publishDiagnostics"), std::string::npos);
    EXPECT_NE(itself[0].find("kept"), std::string::npos);
    EXPECT_EQ(keystrokes(Preparation::Over), itself);
    EXPECT_EQ(keystrokes(Preparation::Running), itself);
}

// A reparse does not wait for the preparations of the analysis it replaces: it stops them.
TEST_F(FirstKeystrokes, AReparseStopsThePreparationsItFindsRunning) {
    const auto held = std::make_shared<testing_support::HeldPreparations>();
    server.project().tuning().preparationHold = testing_support::HeldPreparations::holdOf(held);
    server.project().markCurrent(false);
    server.project().ensureParsed();
    held->waitUntilReached(2);
    server.project().tuning().preparationHold = nullptr;
    server.project().markCurrent(false);
    EXPECT_TRUE(server.project().ensureParsed());
    EXPECT_EQ(held->ended(), (testing_support::HeldPreparations::Ended{.awaited = 0, .stopped = 2}));
    testing_support::LogCapture edit;
    type("lib.k", 0, 6, "   ");
    EXPECT_TRUE(contains(edit.texts(), "Small change: taking shortcut"));
    expectTokensOfAFreshParse("lib.k");
}

}  // namespace
