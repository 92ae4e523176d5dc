// The document store: URI and path conversions, editor positions over UTF-8, the document
// notifications, and where a parse takes a file's text from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "compiler/parse_file.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/server.h"
#include "compiler/server/server_test_access.h"
#include "core/list.h"
#include "core/map.h"
#include "kestro_program_options.h"
#include "objects/baseobj.h"
#include "objects/parse_json.h"
#include "support/file_utils.h"

namespace {

using compiler::ServerTestAccess;
using compiler::server::offsetOfPosition;

struct PositionCase {
    const char* text;
    uint64_t line;
    uint64_t character;
    size_t offset;
};

// "a\u00e9\u20ac\U0001F600b" is 1 + 2 + 3 + 4 + 1 bytes and 1 + 1 + 1 + 2 + 1 UTF-16 units.
const PositionCase kPositions[] = {
    {"abc\ndef", 1, 2, 6},
    {"abc\ndef", 0, 0, 0},
    {"abc\ndef", 5, 0, 7},                            // beyond the last newline: the end
    {"ab\ncd", 0, 9, 2},                               // beyond the line's end: the line's end
    {"ab\r\ncd", 0, 9, 2},                             // ... before its carriage return
    {"ab\ncd", 1, 9, 5},
    {"a\U0001F600", 0, 9, 5},
    {"a\u00e9\u20ac\U0001F600b", 0, 2, 3},
    {"a\u00e9\u20ac\U0001F600b", 0, 3, 6},
    {"a\u00e9\u20ac\U0001F600b", 0, 4, 6},           // half of a surrogate pair does not enter it
    {"a\u00e9\u20ac\U0001F600b", 0, 5, 10},
    {"x\n\U0001F600=1", 1, 3, 7},
    {"ab\n", 1, 4, 3},                                // the empty line after the last break
    {"ab\n", 2, 0, 3},
    {"", 0, 3, 0},
};

TEST(DocumentPositions, Utf16CharactersBecomeByteOffsets) {
    for (const PositionCase& c : kPositions) {
        EXPECT_EQ(offsetOfPosition(c.text, c.line, c.character), c.offset)
            << c.text << " " << c.line << ":" << c.character;
        EXPECT_EQ(compiler::server::LineStarts(c.text).offsetOf(c.line, c.character), c.offset)
            << c.text << " " << c.line << ":" << c.character;
    }
}

struct LineCase {
    const char* line;
    const char* content;
};

// Only the one break that ends the line goes; a lone carriage return at the end counts as one.
const LineCase kLines[] = {
    {"ab\n", "ab"},     {"ab\r\n", "ab"},     {"ab\r", "ab"},       {"ab", "ab"},       {"", ""},
    {"\r\n", ""},       {"ab\n\n", "ab\n"},   {"ab\r\r\n", "ab\r"}, {"ab\n\r", "ab\n"}, {"a\rb", "a\rb"},
};

TEST(DocumentLines, ALineLosesOnlyTheBreakThatEndsIt) {
    for (const LineCase& c : kLines)
        EXPECT_EQ(compiler::server::withoutBreak(c.line), c.content) << testing::PrintToString(c.line);
}

class DocumentsTest : public ::testing::Test {
protected:
    DocumentsTest() {
        server.connectStreams(&input, &output);
        directory = std::filesystem::temp_directory_path() /
                    ("kestro_documents_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    ~DocumentsTest() override { std::filesystem::remove_all(directory); }

    // A client that declares `capabilities` (none: a client that watches no files for the server).
    void run(const std::string& capabilities = "{}") {
        request("initialize", R"({"processId":null,"rootUri":null,"capabilities":)" + capabilities + "}");
        notify("initialized", "{}");
        ASSERT_EQ(ServerTestAccess::state(server), compiler::Server::Running);
    }
    void request(const std::string& method, const std::string& params) {
        server.process(parse(R"({"jsonrpc":"2.0","id":1,"method":")" + method + R"(","params":)" + params + "}"));
    }
    void notify(const std::string& method, const std::string& params) {
        server.process(parse(R"({"jsonrpc":"2.0","method":")" + method + R"(","params":)" + params + "}"));
    }
    static core::Var parse(const std::string& text) {
        return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
    }
    // The text a parse takes for a path: the store's, asked as the reparse's build asks it.
    bool sourceText(const std::string& path, std::string& text) {
        return server.project().documents().sourceText(path, text, server.project().buildSettings().keepCarriageReturns);
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (directory / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The file written again a second later than it was, so that its stamp differs whatever the
    // clock's resolution.
    void writeLater(const std::string& name, const std::string& text) {
        const std::string path = (directory / name).string();
        const auto modified = std::filesystem::last_write_time(path);
        write(name, text);
        std::filesystem::last_write_time(path, modified + std::chrono::seconds(1));
    }
    // The URI and the number of diagnostics of each publication written since the last call.
    std::vector<std::pair<std::string, size_t>> publications() {
        std::istringstream written(output.str());
        output.str("");
        std::vector<std::pair<std::string, size_t>> found;
        for (;;) {
            const auto read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            const core::Map message = core::cast::to<core::Map>(parse(read.body), false);
            if (message.get("method").toString() != core::String("textDocument/publishDiagnostics")) continue;
            const core::Map params = core::cast::to<core::Map>(message.get("params"), false);
            found.emplace_back(params.get("uri").toString().toStdString(),
                               core::cast::to<core::List>(params.get("diagnostics"), false).size());
        }
        return found;
    }

    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    std::filesystem::path directory;
};

struct UriCase {
    const char* uri;
    const char* path;
};

const UriCase kUris[] = {
    {"file:///c%3A/work/a.k", "c:/work/a.k"},
    {"file:///c%3A/a%20b/x.k", "c:/a b/x.k"},
    {"file:///c%3A/a+b/x.k", "c:/a+b/x.k"},
    {"file:///home/u/a%23b%C3%A9.k", "/home/u/a#b\u00e9.k"},
    {"file://localhost/srv/x.k", "/srv/x.k"},
    {"FILE:///srv/y.k", "/srv/y.k"},
    {"file:///srv/../etc/z.k", "/etc/z.k"},
    // Without a scheme the text is a path: made absolute, never decoded.
    {"sub/x.k", "/proj/sub/x.k"},
    {"sub/a%20b+c.k", "/proj/sub/a%20b+c.k"},
    {"/abs/a%41.k", "/abs/a%41.k"},
    {"c:/work/a.k", "c:/work/a.k"},
    // Another scheme names no file: the text stays as it is.
    {"untitled:Untitled-1", "untitled:Untitled-1"},
    {"git:/proj/a%20b.k?ref", "git:/proj/a%20b.k?ref"},
};

TEST_F(DocumentsTest, UrisBecomePathsOnceAndForAll) {
    server.project().setWorkspaceRoot("/proj");
    for (const UriCase& c : kUris) {
        const std::string& path = server.project().uriToPath(c.uri);
        EXPECT_EQ(path, c.path) << c.uri;
        EXPECT_EQ(&server.project().uriToPath(c.uri), &path) << c.uri;
    }
    // A new root forgets what was converted against the old one: a name without a scheme that
    // was converted before follows the new root too.
    server.project().setWorkspaceRoot("/other");
    EXPECT_EQ(server.project().uriToPath("sub/x.k"), "/other/sub/x.k");
    EXPECT_EQ(server.project().uriToPath("sub/y.k"), "/other/sub/y.k");
    EXPECT_EQ(server.project().uriToPath("file:///srv/y.k"), "/srv/y.k");
    // The same root again keeps the conversions (and the references to them).
    const std::string& kept = server.project().uriToPath("sub/x.k");
    server.project().setWorkspaceRoot("/other");
    EXPECT_EQ(&server.project().uriToPath("sub/x.k"), &kept);
}

// A text told to be its own path is what the conversion gives; the others may be anything.
TEST_F(DocumentsTest, AnOwnPathIsWhatTheConversionGives) {
    server.project().setWorkspaceRoot("/proj");
    const struct {
        const char* text;
        bool own;
    } cases[] = {
        {"/srv/a.k", true},
        {"/srv/a b/c+d%41.k", true},
        {"/srv/a:b/c.k", true},
        {"/srv/.hidden/x..k", true},
        {"/x", true},
        {"/", false},
        {"/srv/", false},
        {"/srv//a.k", false},
        {"/srv/./a.k", false},
        {"/srv/../a.k", false},
        {"/srv/a/..", false},
        {"/c:/a.k", false},
        {"/srv\\a.k", false},
        {"/srv/\xc3\xa9.k", false},
        {"/srv/a\x01.k", false},
        {"srv/a.k", false},
        {"file:///srv/a.k", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compiler::DocumentStore::isOwnPath(c.text), c.own) << c.text;
        if (c.own) {
            EXPECT_EQ(server.project().uriToPath(c.text), c.text);
        }
    }
}

TEST_F(DocumentsTest, WithoutRootRelativeNamesFollowTheWorkingDirectory) {
    EXPECT_EQ(server.project().uriToPath("sub/x.k"), fs::CurrentDirectory().toStdString() + "/sub/x.k");
}

TEST(DocumentUris, PathsBecomeFileUris) {
    const UriCase cases[] = {
        {"file:///c%3A/a%20b/x.k", "c:/a b/x.k"},
        {"file:///home/u/a%25b%2Bc%23.k", "/home/u/a%b+c#.k"},
        {"file:///rel/x.k", "rel/x.k"},
    };
    for (const UriCase& c : cases) EXPECT_EQ(compiler::ServerProject::pathToUri(c.path), c.uri) << c.path;
    // "stdlib.k" names the file beside the executable, written as any other path.
    const std::string library = ProgramOptions::executableDirectory() + "/stdlib.k";
    EXPECT_EQ(compiler::ServerProject::pathToUri("stdlib.k"), compiler::ServerProject::pathToUri(library));
}

// The library document is the file beside the executable under whatever URI the editor spells it;
// a "stdlib.k" of the project is a document like any other.
TEST_F(DocumentsTest, TheLibraryDocumentIsTheFileBesideTheExecutable) {
    server.project().setWorkspaceRoot("/w");
    const std::string library = ProgramOptions::executableDirectory() + "/stdlib.k";
    for (const std::string& uri : {compiler::ServerProject::pathToUri("stdlib.k"), "file://localhost" + library, library})
        EXPECT_TRUE(server.project().documents().isStandardLibrary(server.project().uriToPath(uri))) << uri;
    for (const char* uri : {"stdlib.k", "file:///w/stdlib.k", "file:///w/main.k"})
        EXPECT_FALSE(server.project().documents().isStandardLibrary(server.project().uriToPath(uri))) << uri;
}

TEST_F(DocumentsTest, PathsSurviveTheRoundTrip) {
    for (const char* path : {"/home/u/a b/x.k", "c:/work/a.k", "/srv/\u00e9t\u00e9.k"})
        EXPECT_EQ(server.project().uriToPath(compiler::ServerProject::pathToUri(path)), path);
}

TEST_F(DocumentsTest, NotificationsKeepTheDocumentText) {
    run();
    // The file as saved on disk.
    const std::string saved = "\U0001F600 := 1\n";
    const std::string& path = server.project().uriToPath(compiler::ServerProject::pathToUri(write("a.k", saved)));
    const std::string uri = compiler::ServerProject::pathToUri(path);
    struct Step {
        const char* method;
        const char* params;  // after the document identifier
        const char* text;    // the stored text afterwards
        bool open, unsaved;
        uint64_t reparses;   // reparse requests so far
    };
    const Step steps[] = {
        // A restored buffer that differs from the disk.
        {"didOpen", R"("languageId":"kestro","version":1,"text":"x = 1\n")", "x = 1\n", true, false, 1},
        // A whole text and then a range, applied in order; the range counts UTF-16 units.
        {"didChange", R"("version":2},"contentChanges":[{"text":"\ud83d\ude00 = 1\n"},)"
                      R"({"range":{"start":{"line":0,"character":3},"end":{"line":0,"character":4}},"text":":="}]})",
         "\U0001F600 := 1\n", true, true, 2},
        {"didSave", "}", "\U0001F600 := 1\n", true, false, 2},
        // Closing a text equal to the disk's changes nothing the analysis sees.
        {"didClose", "}", "\U0001F600 := 1\n", false, false, 2},
        // Reopening with the saved text changes nothing either.
        {"didOpen", R"("languageId":"kestro","version":3,"text":"\ud83d\ude00 := 1\n")", "\U0001F600 := 1\n", true,
         false, 2},
        {"didChange", R"("version":4},"contentChanges":[{"text":""}]})", "", true, true, 3},
        // Closing with unsaved changes puts the file on disk back in their place.
        {"didClose", "}", "\U0001F600 := 1\n", false, false, 4},
        // So does closing a restored buffer that was never edited.
        {"didOpen", R"("languageId":"kestro","version":5,"text":"y = 2\n")", "y = 2\n", true, true, 5},
        {"didClose", "}", "\U0001F600 := 1\n", false, false, 6},
    };
    for (const Step& step : steps) {
        std::string params = R"({"textDocument":{"uri":")" + uri + "\"";
        const std::string rest = step.params;
        params += rest == "}" ? "}}" : "," + rest + (std::string(step.method) == "didChange" ? "" : "}}");
        notify(std::string("textDocument/") + step.method, params);
        EXPECT_EQ(server.project().documents().fileText(path), step.text) << step.method;
        EXPECT_EQ(server.project().documents().isOpen(path), step.open) << step.method;
        EXPECT_EQ(server.project().documents().isUnsaved(path), step.unsaved) << step.method;
        EXPECT_EQ(server.project().status().reparseRequests, step.reparses) << step.method;
    }
    EXPECT_EQ(server.project().documents().openCount(), 0u);
}

// A document that has no file on disk keeps no text once closed.
TEST_F(DocumentsTest, ClosingADocumentWithoutAFileDropsItsText) {
    run();
    notify("textDocument/didOpen",
           R"({"textDocument":{"uri":"file:///proj/none.k","languageId":"kestro","version":1,"text":"z = 3\n"}})");
    EXPECT_EQ(server.project().documents().fileText("/proj/none.k"), "z = 3\n");
    notify("textDocument/didClose", R"({"textDocument":{"uri":"file:///proj/none.k"}})");
    std::string text;
    EXPECT_FALSE(sourceText("/proj/none.k", text));
    EXPECT_EQ(server.project().status().reparseRequests, 2u);
}

TEST_F(DocumentsTest, AChangeOfAnUnknownDocumentLeavesItClosed) {
    run();
    notify("textDocument/didChange",
           R"({"textDocument":{"uri":"file:///proj/b.k","version":1},"contentChanges":)"
           R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},"text":"y"}]})");
    EXPECT_EQ(server.project().documents().fileText("/proj/b.k"), "");
    EXPECT_EQ(server.project().status().reparseRequests, 0u);
    EXPECT_EQ(server.project().documents().openCount(), 0u);
    // A faulty notification changes nothing either.
    notify("textDocument/didOpen", R"({"textDocument":{"uri":"file:///proj/c.k"}})");
    EXPECT_EQ(server.project().documents().openCount(), 0u);
    notify("textDocument/didOpen",
           R"({"textDocument":{"uri":"file:///proj/b.k","languageId":"kestro","version":1,"text":"y = 1\n"}})");
    EXPECT_EQ(server.project().documents().openPaths(), std::vector<std::string>{"/proj/b.k"});
}

// Edits the server sends name an open document as the editor opened it; other files, and a
// document once closed, by the URI made from the path.
TEST_F(DocumentsTest, OpenDocumentsKeepTheEditorsUri) {
    run();
    const std::string path = "/proj/a b/c.k";
    const std::string uri = "file:///proj/a%20b/%63.k";
    EXPECT_EQ(server.project().documents().documentUri(path), "file:///proj/a%20b/c.k");
    notify("textDocument/didOpen",
           R"({"textDocument":{"uri":")" + uri + R"(","languageId":"kestro","version":1,"text":"z = 3\n"}})");
    EXPECT_EQ(server.project().documents().documentUri(path), uri);
    // A change names the document with another spelling: that one is the editor's now.
    notify("textDocument/didChange",
           R"({"textDocument":{"uri":"file:///proj/a b/c.k","version":2},"contentChanges":[{"text":"z = 4\n"}]})");
    EXPECT_EQ(server.project().documents().documentUri(path), "file:///proj/a b/c.k");
    EXPECT_EQ(server.project().documents().documentUri("/proj/other.k"), "file:///proj/other.k");
    notify("textDocument/didClose", R"({"textDocument":{"uri":")" + uri + R"("}})");
    EXPECT_EQ(server.project().documents().documentUri(path), "file:///proj/a%20b/c.k");
}

// One file opened under several spellings is one open document that keeps each spelling (every
// one gets the publications) until its own close; the spelling last opened or changed under names
// it, with the version the editor gave that spelling. A spelling never opened stands for the one
// that names the document, so that each close matches one open.
TEST(DocumentSpellings, EachSpellingStaysOpenUntilItsOwnClose) {
    enum Action { Open, Change, Close };
    const std::string path = "/proj/a b/c.k";
    const std::string canonical = compiler::DocumentStore::pathToUri(path);
    const std::string a = "file:///proj/a%20b/c.k", b = "file:///proj/a b/c.k", c = "file:///proj/a%20b/%63.k",
                      d = "file:///proj/a%20b/c%2Ek";
    struct Step {
        Action action;
        std::string uri;
        std::optional<int32_t> version;  // given with an open or change; the one expected after a close
        std::vector<std::string> uris;   // afterwards, the named one last in `named`
        std::string named;
    };
    const Step steps[] = {
        {Open, a, 1, {a}, a},
        {Open, b, 7, {a, b}, b},
        {Change, a, 2, {a, b}, a},
        {Close, b, 2, {a}, a},  // a spelling after the named one
        {Open, b, 8, {a, b}, b},
        {Close, a, 8, {b}, b},  // a spelling before it
        {Open, a, 1, {b, a}, a},
        {Change, c, 3, {b, c}, c},  // changed under a spelling never opened: it takes the named one's place
        {Open, b, 9, {b, c}, b},    // opened again: counts once
        {Close, d, 3, {c}, c},      // closed under a spelling never opened: the named one goes
        {Close, c, std::nullopt, {canonical}, canonical},
    };
    using Store = compiler::DocumentStore;
    Store documents;
    for (const Step& step : steps) {
        const bool last = &step == &steps[std::size(steps) - 1];
        if (step.action == Close) {
            EXPECT_EQ(documents.update(path, Store::Close{step.uri}).last, last) << step.uri;
        } else {
            if (step.action == Open)
                documents.update(path, Store::Open{step.uri, step.version});
            else
                documents.update(path, Store::Change{step.uri, step.version});
            documents.update(path, Store::EditorText{std::nullopt, true});
        }
        EXPECT_EQ(documents.isOpen(path), !last) << step.uri;
        EXPECT_EQ(documents.isUnsaved(path), !last) << step.uri;
        EXPECT_EQ(documents.openCount(), last ? 0u : 1u) << step.uri;
        EXPECT_EQ(documents.documentUris(path), step.uris) << step.uri;
        EXPECT_EQ(documents.documentUri(path), step.named) << step.uri;
        EXPECT_EQ(documents.documentVersion(path), step.version) << step.uri;
    }
    // Closed, the document's spellings are forgotten: a spelling opened again is its only one.
    documents.update(path, Store::Open{b});
    EXPECT_EQ(documents.documentUris(path), std::vector<std::string>{b});
    EXPECT_EQ(documents.documentVersion(path), std::nullopt);
    EXPECT_TRUE(documents.update(path, Store::Close{b}).last);
}

// The open documents come in path order, whatever the order they were opened in, and a closed
// one leaves them.
TEST(DocumentSpellings, TheOpenDocumentsComeInPathOrder) {
    using Store = compiler::DocumentStore;
    Store documents;
    const std::vector<std::string> paths = {"/proj/z.k", "/proj/a/b.k", "/proj/m.k", "/proj/a.k", "/other/x.k"};
    for (const std::string& path : paths) documents.update(path, Store::Open{Store::pathToUri(path)});
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(documents.openPaths(), sorted);
    EXPECT_TRUE(documents.update("/proj/m.k", Store::Close{Store::pathToUri("/proj/m.k")}).last);
    sorted.erase(std::find(sorted.begin(), sorted.end(), "/proj/m.k"));
    EXPECT_EQ(documents.openPaths(), sorted);
    EXPECT_EQ(documents.openCount(), sorted.size());
}

// Each spelling of a file is a document of the editor's with a text of its own: a change under a
// spelling applies to that one's text (the store hands it back when another spelling changed
// since), and when the spelling that names the document closes, the text of the one of the others
// that changed last is the document's.
TEST(DocumentSpellings, EachSpellingChangesItsOwnText) {
    const std::string path = "/proj/c.k", a = "file:///proj/c.k", b = "file:///proj/%63.k", c = "file:///proj/c%2Ek";
    using Store = compiler::DocumentStore;
    Store documents;
    const auto take = [&](const char* text) { documents.update(path, Store::EditorText{std::string(text)}); };
    documents.update(path, Store::Open{a});
    take("A1");
    documents.update(path, Store::Open{b});
    take("B1");
    EXPECT_EQ(documents.update(path, Store::Change{b}).text, std::nullopt) << "its own text is the stored one";
    take("B2");
    EXPECT_EQ(documents.update(path, Store::Change{a}).text, "A1");
    take("A2");
    documents.update(path, Store::Open{c});
    take("C1");
    Store::Outcome closing = documents.update(path, Store::Close{c});
    EXPECT_FALSE(closing.last);
    EXPECT_EQ(closing.uri, c);
    EXPECT_EQ(closing.text, "A2");  // a changed after b
    EXPECT_EQ(documents.documentUri(path), a);
    take("A2");
    closing = documents.update(path, Store::Close{b});
    EXPECT_EQ(closing.text, std::nullopt) << "the one that named the document stays";
    EXPECT_EQ(documents.documentUri(path), a);
    // A spelling never opened stands for the one that names the document.
    closing = documents.update(path, Store::Close{"file:///proj/./c.k"});
    EXPECT_TRUE(closing.last);
    EXPECT_EQ(closing.uri, a);
}

// Closing one spelling clears what the editor showed under it; the other keeps the file open
// with its own text. The last one's close clears its spelling too.
TEST_F(DocumentsTest, ClosingASpellingClearsItsDiagnosticsAndLeavesTheOtherItsText) {
    run();
    const std::string path = write("two.k", "x = 1\n");
    // Two spellings of the path: as it is, and with a "/./" in it.
    const std::string a = "file://" + path, bare = "file://" + (directory / "." / "two.k").string();
    for (const std::string& uri : {a, bare})
        notify("textDocument/didOpen",
               R"({"textDocument":{"uri":")" + uri + R"(","languageId":"kestro","version":1,"text":"x = 1\n"}})");
    notify("textDocument/didChange",
           R"({"textDocument":{"uri":")" + a + R"(","version":2},"contentChanges":[{"text":"x = 2\n"}]})");
    EXPECT_EQ(server.project().documents().fileText(path), "x = 2\n");
    publications();
    notify("textDocument/didClose", R"({"textDocument":{"uri":")" + a + R"("}})");
    const auto closed = publications();
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.front(), std::make_pair(a, size_t(0)));
    EXPECT_EQ(server.project().documents().fileText(path), "x = 1\n");
    EXPECT_EQ(server.project().documents().documentUri(path), bare);
    notify("textDocument/didClose", R"({"textDocument":{"uri":")" + bare + R"("}})");
    const auto last = publications();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front(), std::make_pair(bare, size_t(0)));
    EXPECT_FALSE(server.project().documents().isOpen(path));
}

TEST_F(DocumentsTest, StoredTextWinsOverTheDisk) {
    run();
    const std::string path = write("a.k", "x = 1\n");
    notify("textDocument/didOpen", R"({"textDocument":{"uri":")" + compiler::ServerProject::pathToUri(path) +
                                       R"(","languageId":"kestro","version":1,"text":"x = 1\n"}})");
    notify("textDocument/didChange", R"({"textDocument":{"uri":")" + compiler::ServerProject::pathToUri(path) +
                                         R"(","version":2},"contentChanges":[{"text":""}]})");
    std::string text = "stale";
    ASSERT_TRUE(sourceText(path, text));
    EXPECT_EQ(text, "");  // emptied in the editor, not re-read from disk
}

TEST_F(DocumentsTest, DiskTextIsStoredOnlyAfterASuccessfulRead) {
    const std::string path = (directory / "late.k").string();
    EXPECT_EQ(server.project().documents().fileText(path), "");  // asking does not add an entry
    std::string text = "untouched";
    EXPECT_FALSE(sourceText(path, text));
    EXPECT_EQ(text, "untouched");
    write("late.k", "y = 2\n");
    ASSERT_TRUE(sourceText(path, text));
    EXPECT_EQ(text, "y = 2\n");
    EXPECT_EQ(server.project().documents().fileText(path), "y = 2\n");
    // Stored now: the disk is not read again.
    write("late.k", "changed");
    ASSERT_TRUE(sourceText(path, text));
    EXPECT_EQ(text, "y = 2\n");
}

// A parse checks the text read from a file that is not open against the file, and reads it again
// once its modification time or its size differ from when it was read, or gives it up once it is
// gone. The editor's text of an open document stays whatever the disk holds, and what the
// analysis was made of (sourceText) is read again only by a parse.
TEST_F(DocumentsTest, AParseReadsAFileThatChangedOnDiskAgain) {
    run();
    const std::string path = write("lib.k", "x = 1\n");
    const std::string uri = compiler::ServerProject::pathToUri(path);
    compiler::DocumentStore& documents = server.project().documents();
    const bool keep = server.project().buildSettings().keepCarriageReturns;
    const auto parsed = [&] {
        std::string text = "none";
        return documents.textToParse(path, text, keep) ? text : std::string("unreadable");
    };
    const auto written = [&](const std::string& text, int seconds) {
        const auto modified = std::filesystem::last_write_time(path);
        write("lib.k", text);
        std::filesystem::last_write_time(path, modified + std::chrono::seconds(seconds));
    };
    EXPECT_EQ(parsed(), "x = 1\n");
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* parsed;
        const char* held;  // sourceText afterwards
    };
    const Step steps[] = {
        {"unchanged", [] {}, "x = 1\n", "x = 1\n"},
        {"the same size, written later", [&] { written("y = 2\n", 1); }, "y = 2\n", "y = 2\n"},
        {"another size, the time set back", [&] { written("y = 22\n", -1); }, "y = 22\n", "y = 22\n"},
        {"opened as it is on disk, then changed there",
         [&] {
             notify("textDocument/didOpen",
                    R"({"textDocument":{"uri":")" + uri + R"(","languageId":"kestro","version":1,"text":"y = 22\n"}})");
             written("z = 333\n", 1);
         },
         "y = 22\n", "y = 22\n"},
        {"closed, then changed again",
         [&] {
             notify("textDocument/didClose", R"({"textDocument":{"uri":")" + uri + R"("}})");
             written("w = 4444\n", 1);
         },
         "w = 4444\n", "w = 4444\n"},
        {"changed, the analysis not parsed again", [&] { written("v = 55555\n", 1); }, nullptr, "w = 4444\n"},
        {"deleted", [&] { std::filesystem::remove(path); }, "unreadable", "unreadable"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        if (step.parsed) {
            EXPECT_EQ(parsed(), step.parsed);
        }
        std::string held;
        EXPECT_EQ(sourceText(path, held) ? held : std::string("unreadable"), step.held);
    }
}

TEST_F(DocumentsTest, OnlyRegularFilesAreReadAsSources) {
    const std::string pipe = (directory / "pipe.k").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = (directory / "link.k").string();
    std::filesystem::create_symlink(write("target.k", "z = 3"), link);
    struct Case {
        std::string path;
        bool read;
    };
    const Case cases[] = {{"/dev/zero", false}, {"/dev/null", false}, {pipe, false},
                          {directory.string(), false}, {(directory / "missing.k").string(), false}, {link, true}};
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(sourceText(c.path, text), c.read) << c.path;
        EXPECT_EQ(server.project().documents().fileText(c.path), c.read ? "z = 3" : "") << c.path;
    }
}

// A file a parse could not read has no text to check: it is held as not read, so that the
// editor's next report of it, whatever its kind, has the next parse try it again, and a text, a
// successful read or the start of the next build end that.
TEST_F(DocumentsTest, AFileAParseCouldNotReadIsTriedAgainAtItsNextReport) {
    compiler::DocumentStore& documents = server.project().documents();
    const std::string path = (directory / "later.k").string();
    std::string text;
    const auto parsed = [&] { return documents.textToParse(path, text, false); };
    EXPECT_FALSE(parsed());
    EXPECT_TRUE(documents.isUnread(path));
    using Store = compiler::DocumentStore;
    EXPECT_TRUE(documents.update(path, Store::DiskChange{}).changed);
    EXPECT_FALSE(documents.isUnread(path));
    EXPECT_FALSE(documents.update(path, Store::DiskChange{}).changed) << "once";
    EXPECT_FALSE(parsed());
    write("later.k", "x = 1\n");
    ASSERT_TRUE(parsed());
    EXPECT_FALSE(documents.isUnread(path));
    // A folder in the file's place: the text read goes, and the file is not read.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(parsed());
    EXPECT_TRUE(documents.isUnread(path));
    documents.update(path, Store::EditorText{std::string("y = 2\n")});
    EXPECT_FALSE(documents.isUnread(path));
    documents.update(path, Store::Unreadable{});
    EXPECT_FALSE(documents.isUnread(path)) << "a stored text is what a parse takes";
    const std::string other = (directory / "other.k").string();
    documents.update(other, Store::Unreadable{});
    documents.forgetUnreadFiles();
    EXPECT_FALSE(documents.isUnread(other));
}

// A caller that just looked at the file gives the parse its stamp: the text read is checked
// against that stamp, with no look of the store's own. The same stamp takes the text held, another
// reads the file again, and a file that the look found no more is read as usual.
TEST_F(DocumentsTest, AParseTakesTheStampItsCallerFound) {
    compiler::DocumentStore& documents = server.project().documents();
    const std::string path = write("seen.k", "x = 1\n");
    std::string text;
    ASSERT_TRUE(documents.textToParse(path, text, false));
    const std::optional<compiler::server::FileStamp> read = compiler::server::regularFileStamp(path);
    ASSERT_TRUE(read);
    writeLater("seen.k", "x = 22\n");
    const std::optional<compiler::server::FileStamp> now = compiler::server::regularFileStamp(path);
    ASSERT_TRUE(now && *now != *read);
    // The stamp the caller found when the text was as read: that text.
    ASSERT_TRUE(documents.textToParse(path, text, false, &*read));
    EXPECT_EQ(text, "x = 1\n");
    // The stamp it finds now: the file read again.
    ASSERT_TRUE(documents.textToParse(path, text, false, &*now));
    EXPECT_EQ(text, "x = 22\n");
    documents.update(path, compiler::DocumentStore::DiskChange{});
    ASSERT_TRUE(documents.textToParse(path, text, false, &*read));
    EXPECT_EQ(text, "x = 22\n") << "no text held: the file is read";
}

// The paths that came among those the disk checks look at, or left them, since the last take: a
// text read from disk, a document opened over it and closed again, a file not read, a name reached
// through a link; each taken once, sorted, and whether the checks look at it now. They are kept
// from the first take on, until a take that asks for no more.
TEST_F(DocumentsTest, ThePathsThatCameAmongTheDiskChecksOrLeftThemAreTaken) {
    compiler::DocumentStore& documents = server.project().documents();
    using Store = compiler::DocumentStore;
    const std::string a = write("a.k", "x = 1\n"), b = (directory / "b.k").string(), c = (directory / "c.k").string();
    const std::string d = write("d.k", "x = 4\n");
    std::string read;
    ASSERT_TRUE(documents.textToParse(d, read, false));
    EXPECT_TRUE(documents.takeDiskCheckChanges().empty()) << "none kept before the first take";
    std::string text;
    ASSERT_TRUE(documents.textToParse(a, text, false));
    EXPECT_FALSE(documents.textToParse(b, text, false));
    documents.noteLinkedName(c, a);
    EXPECT_EQ(documents.takeDiskCheckChanges(), (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(documents.takeDiskCheckChanges().empty()) << "taken once";
    for (const std::string& path : {a, b, c}) EXPECT_TRUE(documents.isDiskChecked(path)) << path;
    // The same text read again changes nothing; a document opened over it leaves the checks.
    ASSERT_TRUE(documents.textToParse(a, text, false));
    EXPECT_TRUE(documents.takeDiskCheckChanges().empty());
    documents.update(a, Store::Open{Store::pathToUri(a)});
    EXPECT_FALSE(documents.isDiskChecked(a));
    documents.forgetUnreadFiles();
    documents.forgetLinkedNames();
    EXPECT_EQ(documents.takeDiskCheckChanges(), (std::vector<std::string>{a, b, c}));
    for (const std::string& path : {a, b, c}) EXPECT_FALSE(documents.isDiskChecked(path)) << path;
    // Closed again: the disk's text comes back among them, as it was (a path that left and came
    // back is taken all the same).
    documents.update(a, Store::Close{Store::pathToUri(a)});
    documents.update(a, Store::Revert{Store::readDisk(a, false)});
    EXPECT_TRUE(documents.isDiskChecked(a));
    EXPECT_EQ(documents.takeDiskCheckChanges(false), (std::vector<std::string>{a}));
    documents.update(d, Store::DiskChange{});
    EXPECT_FALSE(documents.isDiskChecked(d));
    EXPECT_TRUE(documents.takeDiskCheckChanges().empty()) << "none kept after a take that asks for no more";
}

// What the server's own checks of the disk find: a text read from a file that is not open whose
// stamp changed or that is gone, and a file not read that reads otherwise now. Only those go; an
// open document's text stays whatever the disk holds. The checks of some paths alone (those a
// notification names) find what the whole check finds among them.
TEST_F(DocumentsTest, TheDiskChecksFindTheFilesThatChangedSinceTheParse) {
    run();
    compiler::DocumentStore& documents = server.project().documents();
    const std::string a = write("a.k", "x = 1\n"), b = (directory / "b.k").string(), c = write("c.k", "z = 3\n");
    const auto parseAll = [&] {
        std::string text;
        for (const std::string& path : {a, b, c}) documents.textToParse(path, text, false);
    };
    parseAll();
    ASSERT_TRUE(documents.isUnread(b));
    const std::string uri = compiler::ServerProject::pathToUri(a);
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> changed;  // what the checks find and forget
    };
    const Step steps[] = {
        {"nothing changed", [] {}, {}},
        {"a written later", [&] { writeLater("a.k", "y = 2\n"); }, {a}},
        {"a opened, then changed on disk",
         [&] {
             notify("textDocument/didOpen",
                    R"({"textDocument":{"uri":")" + uri + R"(","languageId":"kestro","version":1,"text":"y = 2\n"}})");
             writeLater("a.k", "y = 22\n");
         },
         {}},
        {"a closed", [&] { notify("textDocument/didClose", R"({"textDocument":{"uri":")" + uri + R"("}})"); }, {}},
        {"b created", [&] { write("b.k", "w = 4\n"); }, {b}},
        {"c removed", [&] { std::filesystem::remove(c); }, {c}},
        {"c a folder", [&] { std::filesystem::create_directory(c); }, {}},
        {"c the file again", [&] {
             std::filesystem::remove(c);
             write("c.k", "z = 3\n");
         }, {c}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const std::vector<std::string> looked = documents.diskCheckPaths();
        EXPECT_TRUE(std::is_sorted(looked.begin(), looked.end()));
        EXPECT_EQ(documents.changedOnDisk(looked), step.changed);
        std::vector<std::string> others = looked;
        std::erase_if(others, [&](const std::string& path) {
            return std::find(step.changed.begin(), step.changed.end(), path) != step.changed.end();
        });
        EXPECT_TRUE(documents.changedOnDisk(others).empty());
        EXPECT_FALSE(documents.forgetChangedFiles(others));
        EXPECT_EQ(documents.diskChanged(), !step.changed.empty());
        EXPECT_EQ(documents.forgetChangedFiles(), !step.changed.empty());
        EXPECT_FALSE(documents.diskChanged());
        for (const std::string& path : step.changed) {
            EXPECT_EQ(documents.fileText(path), "") << path;
            EXPECT_FALSE(documents.isUnread(path)) << path;
        }
        parseAll();
    }
    // Permissions given back make a file readable that was not (no superuser is kept from reading).
    if (::geteuid() != 0) {
        ::chmod(b.c_str(), 0);
        std::filesystem::remove(a);
        write("a.k", "x = 1\n");
        documents.forgetChangedFiles();
        parseAll();
        documents.update(b, compiler::DocumentStore::DiskChange{});
        parseAll();
        ASSERT_TRUE(documents.isUnread(b));
        EXPECT_FALSE(documents.diskChanged());
        ::chmod(b.c_str(), 0644);
        EXPECT_TRUE(documents.diskChanged());
    }
}

// A name that an include reached through a folder link is kept beside the file it named: the link
// switched to another folder is a change although that file did not change, found once; a report
// of the name forgets it too, and a new build starts without the names of the one before.
TEST_F(DocumentsTest, TheDiskChecksFindALinkSwitchedToAnotherFolder) {
    run();
    compiler::DocumentStore& documents = server.project().documents();
    std::filesystem::create_directory(directory / "first");
    std::filesystem::create_directory(directory / "second");
    write("first/a.k", "x = 1\n");
    write("second/a.k", "x = 1\n");
    std::filesystem::create_directory_symlink("first", directory / "lib");
    const std::string written = (directory / "lib" / "a.k").string();
    const std::string resolved = compiler::server::resolvedPath(written);
    ASSERT_EQ(resolved, std::filesystem::canonical(directory / "first" / "a.k").string());
    documents.noteLinkedName(written, resolved);
    EXPECT_TRUE(documents.isKnown(written));
    EXPECT_FALSE(documents.diskChanged());
    EXPECT_EQ(documents.diskCheckPaths(), std::vector<std::string>{written});
    std::filesystem::remove(directory / "lib");
    std::filesystem::create_directory_symlink("second", directory / "lib");
    EXPECT_EQ(documents.changedOnDisk({written}), std::vector<std::string>{written});
    EXPECT_TRUE(documents.diskChanged());
    EXPECT_TRUE(documents.forgetChangedFiles());
    EXPECT_FALSE(documents.diskChanged());
    EXPECT_FALSE(documents.isKnown(written));

    documents.noteLinkedName(written, compiler::server::resolvedPath(written));
    EXPECT_TRUE(documents.forgetLinkedName(written));
    EXPECT_FALSE(documents.forgetLinkedName(written));
    documents.noteLinkedName(written, resolved);
    documents.forgetLinkedNames();
    EXPECT_FALSE(documents.diskChanged());
}

// A server that watches the files itself (for a client that watches none) looks at them when a
// document is saved, opened or closed, once its analysis is current: a file changed since its
// text was read loses it, and a reparse is asked for.
TEST_F(DocumentsTest, WithoutAWatcherSavingOpeningOrClosingLooksAtTheFiles) {
    run();
    EXPECT_TRUE(server.project().status().checksDisk);
    const std::string lib = write("lib.k", "x = 1\n");
    const std::string document = compiler::ServerProject::pathToUri(write("doc.k", "d = 1\n"));
    const std::string identifier = R"({"textDocument":{"uri":")" + document + R"("}})";
    const std::string item =
        R"({"textDocument":{"uri":")" + document + R"(","languageId":"kestro","version":1,"text":"d = 1\n"}})";
    struct Case {
        const char* method;
        const std::string& params;
        bool openBefore;
    };
    const Case cases[] = {{"didSave", identifier, true}, {"didOpen", item, false}, {"didClose", identifier, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        write("lib.k", "x = 1\n");
        std::string text;
        server.project().documents().update(lib, compiler::DocumentStore::DiskChange{});
        ASSERT_TRUE(server.project().documents().textToParse(lib, text, false));
        if (c.openBefore) notify("textDocument/didOpen", item);
        server.project().markCurrent(true);
        const uint64_t before = server.project().status().reparseRequests;
        // Nothing changed: nothing to read again.
        notify(std::string("textDocument/") + c.method, c.params);
        EXPECT_EQ(server.project().documents().fileText(lib), "x = 1\n");
        if (std::string(c.method) == "didOpen") notify("textDocument/didClose", identifier);
        if (std::string(c.method) == "didClose") notify("textDocument/didOpen", item);
        server.project().markCurrent(true);
        writeLater("lib.k", "x = 2\n");
        notify(std::string("textDocument/") + c.method, c.params);
        EXPECT_EQ(server.project().documents().fileText(lib), "");
        EXPECT_FALSE(server.project().status().parsed);
        EXPECT_GT(server.project().status().reparseRequests, before);
        if (std::string(c.method) != "didClose") notify("textDocument/didClose", identifier);
    }
}

// A client that watches the files reports their changes itself: a save looks at nothing.
TEST_F(DocumentsTest, AClientThatWatchesTheFilesReportsTheirChanges) {
    run(R"({"workspace":{"didChangeWatchedFiles":{"dynamicRegistration":true}}})");
    // Until the watcher's first report of a file of the project, the server looks itself too.
    EXPECT_TRUE(server.project().status().checksDisk);
    const std::string lib = write("lib.k", "x = 1\n");
    std::string text;
    ASSERT_TRUE(server.project().documents().textToParse(lib, text, false));
    notify("workspace/didChangeWatchedFiles",
           R"({"changes":[{"uri":")" + compiler::ServerProject::pathToUri(lib) + R"(","type":2}]})");
    EXPECT_FALSE(server.project().status().checksDisk);
    ASSERT_TRUE(server.project().documents().textToParse(lib, text, false));
    server.project().markCurrent(true);
    writeLater("lib.k", "x = 2\n");
    notify("textDocument/didSave", R"({"textDocument":{"uri":")" + compiler::ServerProject::pathToUri(lib) + R"("}})");
    EXPECT_EQ(server.project().documents().fileText(lib), "x = 1\n");
    EXPECT_TRUE(server.project().status().parsed);
}

struct TokenAtCase {
    uint64_t line;
    uint64_t column;
    bool all;
    const char* text;  // the found token's source text; null when nothing is found
};

const TokenAtCase kTokensAt[] = {
    {1, 1, false, "foo"},
    {1, 3, false, "foo"},
    {1, 4, false, "foo"},   // just behind a token followed by a space
    {1, 4, true, " "},
    {1, 5, false, "="},
    {1, 8, false, "1"},
    {1, 9, false, nullptr},  // two behind
    {1, 9, true, "// note"},
    {2, 3, false, "foo"},
    {2, 4, false, "("},      // directly followed: the next token
    {2, 9, false, nullptr},  // beyond the line's end
    {3, 5, false, "\"\U0001F600x\""},
    {3, 9, false, "\"\U0001F600x\""},  // the surrogate pair counts two columns
    {3, 10, false, "\n"},                  // the line break, after five UTF-16 units
    {0, 1, false, nullptr},
    {9, 1, false, nullptr},  // a line without tokens
};

TEST_F(DocumentsTest, TokensAreFoundByLineAndUtf16Column) {
    server.project().setWorkspaceRoot("/proj");
    const std::string path = "/proj/a.k";
    const compiler::TokenPtr file = compiler::parseFile(path, "foo = 1 // note\nfoo(1)\ns = \"\U0001F600x\"\n");
    ASSERT_TRUE(file);
    server.project().analysis()->storeParsedFile(path, file, true);
    EXPECT_EQ(compiler::findFileOf(server, "a.k"), file);
    for (const TokenAtCase& c : kTokensAt) {
        const compiler::TokenPtr token =
            server.project().analysis()->findTokenAt(server.project().uriToPath("file:///proj/a.k"), c.line, c.column, c.all);
        if (c.text == nullptr) {
            EXPECT_FALSE(token) << c.line << ":" << c.column << " " << token->sourceText;
        } else {
            ASSERT_TRUE(token) << c.line << ":" << c.column;
            EXPECT_EQ(token->sourceText, c.text) << c.line << ":" << c.column;
        }
    }
    EXPECT_FALSE(server.project().analysis()->findTokenAt(server.project().uriToPath("file:///proj/other.k"), 1, 1, false));
    EXPECT_FALSE(compiler::findFileOf(server, "file:///proj/other.k"));
    // A failed parse keeps its partial tree for findFile, but its positions are not indexed.
    server.project().analysis()->storeParsedFile(path, file, false);
    EXPECT_EQ(compiler::findFileOf(server, "a.k"), file);
    EXPECT_FALSE(server.project().analysis()->findTokenAt(server.project().uriToPath("a.k"), 1, 1, false));
}

}  // namespace
