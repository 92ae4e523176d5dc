// The document outline over real analysed projects: which declarations are listed and how they
// nest, their kinds, details and ranges, the names other clients get, and the request through
// the server's dispatch (waiting for the reparse, unknown documents, faulty params).
#include "compiler/server/provider/document_symbols.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/golden.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/server/provider/document_requests.h"
#include "core/map.h"
#include "objects/parse_json.h"
#include "support/json/lsp_read_fault.h"
#include "support/json/lsp_symbols.h"
#include "support/json/messages.h"
#include "support/json/meta_model.h"

namespace {

using compiler::ServerTestAccess;

namespace LSP = support::JSON::LSP;
using testing_support::ProjectOnDisk;

core::Var parseJson(const std::string& text) {
    return object::parseJson(core::String(text), support::JSON::details::nullValue());
}

// Gives "startLine:startCharacter-endLine:endCharacter", all counted from zero, with the end just
// behind the last character. In "define object Ball" the name starts after 14 characters and is 4
// long, which gives "0:14-0:18".
std::string describe(const LSP::Range& range) {
    return std::to_string(range.start.line) + ":" + std::to_string(range.start.character) + "-" +
           std::to_string(range.end.line) + ":" + std::to_string(range.end.character);
}

// One symbol a line, indented by depth: kind, name, detail, range, selection range.
void describeSymbols(const std::vector<LSP::DocumentSymbol>& symbols, const std::string& indent, std::string& out) {
    // Walks the tree depth first, so a parent's line stands directly above those of its children
    // and the text keeps the order of the answer.
    for (const LSP::DocumentSymbol& symbol : symbols) {
        // An absent detail prints as "<no detail>", an empty one as nothing between the bars.
        // Likewise an absent child list prints no braces, while an empty one would print "{0}", so
        // the text tells these cases apart.
        out += indent + std::to_string(static_cast<int32_t>(symbol.kind)) + " " + symbol.name.toStdString() + " |" +
               (symbol.detail ? symbol.detail->toStdString() : std::string("<no detail>")) + "| " +
               describe(symbol.range) + " " + describe(symbol.selectionRange) +
               (symbol.children ? " {" + std::to_string(symbol.children->size()) + "}" : std::string()) + "\n";
        if (symbol.children) describeSymbols(*symbol.children, indent + "  ", out);
    }
}

// The outline as the processor answers it: null, or the symbols checked against the protocol's
// model and read back.
struct Outline {
    // Set just when the answer is the JSON null. A result that is neither a list nor null leaves
    // this false and `symbols` empty, so an empty `symbols` alone does not prove a null answer.
    bool null = false;
    std::vector<LSP::DocumentSymbol> symbols;
    std::string problems;  // what the protocol's model found wrong

    std::string text() const {
        std::string out;
        describeSymbols(symbols, "", out);
        return out;
    }
};

// Runs the processor directly on the server's context, without the dispatch. A test calls
// analyse() first, which fills `start` and parses the project, and then outline(), which reads
// that state. Client facts can be changed at any point before outline().
class DocumentSymbols : public ProjectOnDisk {
protected:
    // "Visual Studio Code" unless a test says otherwise.
    DocumentSymbols() { server.session().clientFacts().clientIsVisualStudioCode = 1; }

    // Writes the start file (open in the editor) and analyses the project.
    void analyse(const std::string& source) {
        // Kept in the fixture so that outline() without arguments asks for this same document.
        start = write("main.k", source);
        setStartFile(start);
        // The editor's text is the same as the text on disk, so the positions in the answer can be
        // counted in `source`.
        Access::openText(server, start, source);
        server.project().reparseProjectNow();
        // A fatal assertion needs a function that returns void, and it leaves only this function:
        // the test that called analyse() still goes on to its next statement.
        ASSERT_TRUE(server.project().status().parsed);
    }

    // Builds the request by hand, runs the processor on it and turns the answer into an Outline.
    // The steps after the run go from raw to typed: first that a result was set, then null or
    // list, then the model's check, and last the conversion.
    Outline outline(const std::string& uri) {
        LSP::DocumentSymbolParams params;
        params.textDocument.uri.text = core::String(uri);
        // The document's uri reaches the processor through `params`; the request text of the
        // exchange below has empty params and serves only as the message to be answered.
        compiler::provider::TextDocument_DocumentSymbol_MessageProcessor processor(&ServerTestAccess::context(server),
                                                                                  params);
        support::JSON::Exchange exchange(
            parseJson(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/documentSymbol","params":{}})"));
        processor.run(exchange);
        Outline result;
        // Null counts as a result too, so this holds for documents without an outline; an error
        // answer or no answer fails here.
        EXPECT_EQ(exchange.answerState(), support::JSON::Exchange::ResultSet);
        const core::Var& value = exchange.result();
        if (!value.isList()) {
            result.null = value.type() == support::JSON::details::nullValue().type();
            return result;
        }
        const core::List list = core::cast::to<core::List>(value, false);
        // Each top-level item is checked on its own and the findings are joined, so an empty
        // `problems` means that the model objected to none of them. The check works on the raw
        // value, before the conversion to typed symbols.
        for (uint32_t i = 0; i < list.size(); ++i)
            result.problems += testing_support::metaModel().check(list[int32_t(i)], "DocumentSymbol");
        support::JSON::fromJSON(result.symbols, value);
        return result;
    }
    Outline outline() { return outline(compiler::ServerProject::pathToUri(start)); }

    std::string start;
};

// The symbol tree of a small document with every listed kind of declaration, and the ones not
// listed: the variables of a method and an instance made inside it.
TEST_F(DocumentSymbols, TreeOfASmallDocument) {
    const std::string source =
        "constant int32 LIMIT = 10\n"
        "int32 counter = 0\n"
        "define baseobj Ball\n"
        "    property int32 size = 1\n"
        "    method bounce(int32 height) returns int32\n"
        "        int32 twice = height * 2\n"
        "        return twice\n"
        "    end\n"
        "end\n"
        "define baseobj Game\n"
        "    instance Ball current\n"
        "        .size = 2\n"
        "    end\n"
        "end\n"
        "instance Ball ball\n"
        "    .size = 3\n"
        "    property int32 weight = 2\n"
        "end\n"
        "method play(Ball other)\n"
        "    int32 local = LIMIT\n"
        "    instance Ball inner\n"
        "    end\n"
        "end\n";
    analyse(source);
    const Outline result = outline();
    EXPECT_EQ(result.problems, "");
    EXPECT_FALSE(result.null);
    // The golden text holds the quoted source followed by the outline, so a change to the source
    // above needs a new golden file even if the outline stays the same.
    testing_support::expectGolden("lsp/document_symbols.golden",
                                  testing_support::quotedSource(source) + result.text());
}

TEST_F(DocumentSymbols, OnlyStatementsAnswerNull) {
    analyse("if 1 == 2\nend\nloop\n    exitloop\nend\n");
    // The document must be known to the server; otherwise the null below could come from an
    // unknown document, as in the next test, and not from the lack of declarations.
    ASSERT_TRUE(compiler::findFileOf(server, start));
    EXPECT_TRUE(reports().empty());
    const Outline result = outline();
    EXPECT_TRUE(result.null);
    EXPECT_TRUE(result.symbols.empty());
}

TEST_F(DocumentSymbols, AnUnknownDocumentAnswersNull) {
    analyse("int32 counter = 0\n");
    // The file is never written, so the project has no such document. The second call, on the
    // start file of the same project, shows that the null depends on the uri.
    EXPECT_TRUE(outline(compiler::ServerProject::pathToUri(folder.file("absent.k"))).null);
    EXPECT_FALSE(outline().null);
}

TEST_F(DocumentSymbols, AClassListsItsPropertyAndMethodInSourceOrder) {
    analyse(
        "define object Ball\n"
        "    property int32 size = 0\n"
        "    method bounce()\n"
        "    end\n"
        "end\n");
    const Outline result = outline();
    // Fatal, because the lines below index into the list; the same holds for the checks of
    // `children` before it is dereferenced.
    ASSERT_EQ(result.symbols.size(), 1u) << result.text();
    const LSP::DocumentSymbol& ball = result.symbols[0];
    EXPECT_EQ(ball.kind, LSP::SymbolKind::Class);
    EXPECT_EQ(ball.name.toStdString(), "Ball");
    EXPECT_EQ(ball.detail->toStdString(), ": object");
    // The line break that ends the block belongs to it.
    EXPECT_EQ(describe(ball.range), "0:0-5:0");
    EXPECT_EQ(describe(ball.selectionRange), "0:14-0:18");
    ASSERT_TRUE(ball.children);
    ASSERT_EQ(ball.children->size(), 2u) << result.text();
    EXPECT_EQ((*ball.children)[0].kind, LSP::SymbolKind::Property);
    EXPECT_EQ((*ball.children)[0].name.toStdString(), "size");
    EXPECT_EQ((*ball.children)[1].kind, LSP::SymbolKind::Method);
    EXPECT_EQ((*ball.children)[1].name.toStdString(), "bounce");
    // Members are leaves: only classes and instances hold children.
    EXPECT_FALSE((*ball.children)[0].children);
    EXPECT_FALSE((*ball.children)[1].children);
}

TEST_F(DocumentSymbols, AMethodCoversItsSubtreeAndSelectsItsName) {
    analyse(
        "method add(int32 a, int32 b) returns int32\n"
        "    int32 sum = a + b\n"
        "    if sum > 10\n"
        "        int32 capped = 10\n"
        "        return capped\n"
        "    end\n"
        "    return sum\n"
        "end\n"
        "int32 after = 1\n");
    const Outline result = outline();
    // Two symbols only: neither `sum` nor `capped`, which sits one block deeper in the `if`, gets
    // into the list.
    ASSERT_EQ(result.symbols.size(), 2u) << result.text();
    const LSP::DocumentSymbol& add = result.symbols[0];
    EXPECT_EQ(add.kind, LSP::SymbolKind::Method);
    EXPECT_EQ(add.name.toStdString(), "add");
    EXPECT_EQ(add.detail->toStdString(), "(int32 a, int32 b) -> int32");
    EXPECT_EQ(describe(add.range), "0:0-8:0");
    EXPECT_EQ(describe(add.selectionRange), "0:7-0:10");
    EXPECT_FALSE(add.children);
    // The method's `end` closes its scope exactly: the global after it is listed again.
    EXPECT_EQ(result.symbols[1].kind, LSP::SymbolKind::Constant);
    EXPECT_EQ(result.symbols[1].name.toStdString(), "after");
    EXPECT_EQ(result.symbols[1].detail->toStdString(), ": int32");
    // Unlike a method or class, a global variable's range covers its name alone: "int32 " takes 6
    // characters and "after" 5, hence 6 to 11.
    EXPECT_EQ(describe(result.symbols[1].range), "8:6-8:11");
}

TEST_F(DocumentSymbols, OtherClientsGetTheDetailAsName) {
    // Overrides the value that the fixture's constructor set; it has to happen before outline(),
    // where the processor runs.
    server.session().clientFacts().clientIsVisualStudioCode = 0;
    analyse(
        "int32 counter = 0\n"
        "constant string NAME = \"x\"\n"
        "define baseobj Ball\n"
        "    property int32 size = 0\n"
        "end\n");
    const Outline result = outline();
    ASSERT_EQ(result.symbols.size(), 3u) << result.text();
    EXPECT_EQ(result.symbols[0].name.toStdString(), ": int32");
    EXPECT_EQ(result.symbols[1].name.toStdString(), ": string");
    EXPECT_EQ(result.symbols[2].name.toStdString(), ": baseobj");
    ASSERT_TRUE(result.symbols[2].children);
    ASSERT_EQ(result.symbols[2].children->size(), 1u);
    EXPECT_EQ((*result.symbols[2].children)[0].name.toStdString(), ": int32");
    // The detail is still sent beside the name, with the same text. The dereference relies on each
    // symbol having one.
    for (const LSP::DocumentSymbol& symbol : result.symbols) EXPECT_EQ(symbol.name, *symbol.detail);
    EXPECT_EQ(result.problems, "");
}

TEST_F(DocumentSymbols, OnlyInstancesOutsideMethodsAreListed) {
    analyse(
        "define baseobj Ball\n"
        "end\n"
        "method make()\n"
        "    instance Ball inside\n"
        "    end\n"
        "end\n"
        "instance Ball outside\n"
        "end\n");
    const Outline result = outline();
    // The three are Ball, make and outside; a fourth would mean that `inside` was listed as well.
    ASSERT_EQ(result.symbols.size(), 3u) << result.text();
    EXPECT_EQ(result.symbols[1].name.toStdString(), "make");
    EXPECT_EQ(result.symbols[2].kind, LSP::SymbolKind::Variable);
    EXPECT_EQ(result.symbols[2].name.toStdString(), "outside");
    EXPECT_EQ(result.symbols[2].detail->toStdString(), ": Ball");
    EXPECT_EQ(describe(result.symbols[2].range), "6:0-8:0");
}

// ---- through the server's dispatch ----

class DocumentSymbolRequests : public testing_support::DocumentRequests {};

TEST_F(DocumentSymbolRequests, AWaitingRequestIsAnsweredAfterTheReparse) {
    const core::Var symbols = member(answerAfterTheAnalysis(5, "textDocument/documentSymbol", "DocumentSymbol",
                                                            "int32 counter = 0\nmethod tick()\nend\n"),
                                     "result");
    ASSERT_TRUE(symbols.isList()) << text(symbols);
    std::vector<LSP::DocumentSymbol> read;
    support::JSON::fromJSON(read, symbols);
    ASSERT_EQ(read.size(), 2u);
    // The details are compared here because they read the same for both kinds of client, whereas
    // the names depend on a client fact that this fixture does not set.
    EXPECT_EQ(read[0].detail->toStdString(), ": int32");
    // Without parameters the parentheses stay, and without `returns` there is no arrow.
    EXPECT_EQ(read[1].detail->toStdString(), "()");

    // Once parsed, a request is answered at once; an unknown document gets null.
    request(6, "textDocument/documentSymbol", documentParams(compiler::ServerProject::pathToUri(folder.file("none.k"))));
    // No reparse comes between the request and this check, so the answer must already be written
    // when answerOf() reads the output.
    EXPECT_EQ(member(answerOf(6, "DocumentSymbol"), "result").type(), support::JSON::details::nullValue().type());
}

TEST_F(DocumentSymbolRequests, FaultyParamsAreRefused) {
    // Uses the ids 11 to 15 and reads each answer, so the output holds nothing old when the next
    // request is sent.
    expectParamsErrorsAnsweredAtOnce("textDocument/documentSymbol");
    // A missing text document names its member's marker type.
    request(8, "textDocument/documentSymbol", "{}");
    // at() throws if no answer came, which fails the test instead of reading past the end.
    // member() returns its value by copy, so `error` outlives the temporary vector.
    const core::Var error = member(take().at(0), "error");
    EXPECT_EQ(member(error, "message").toString().toStdString(),
              "Value not found at [\"textDocument\"], expected type `" +
                  testing_support::marker("DocumentSymbolParams", "textDocument") + "`");
}

}  // namespace
