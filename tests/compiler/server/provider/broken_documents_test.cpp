// While the user types, the open document is broken most of the time. Cuts of a document that
// uses every construct are analysed as the server analyses an open start file, and each of the
// document requests answers every cut with a result that is valid protocol, never an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/server/provider/document_requests.h"
#include "support/json/lsp_symbols.h"

namespace {

const std::string kDocument =
    "#include \"lib.k\"\n"
    "// The player,\n"
    "// its moves.\n"
    "constant int32 LIMIT = 10\n"
    "int32 counter = 0, other = 1\n"
    "/* A block\n"
    "   comment */\n"
    "define stobj Player\n"
    "    property int32 lives = 3\n"
    "    property string name\n"
    "        getter : getName\n"
    "    end\n"
    "    method move(int32 steps, string why) returns int32\n"
    "        if steps > LIMIT\n"
    "            steps = LIMIT\n"
    "        elseif steps < 0\n"
    "            steps = (0 + 1) * 2\n"
    "        else\n"
    "            steps += 1\n"
    "        end\n"
    "        switch steps\n"
    "        case 1\n"
    "            why = \"one \\\"quoted\\\"\"\n"
    "        else\n"
    "            why = 'two'\n"
    "        end\n"
    "        loop steps < 100\n"
    "            steps += 1\n"
    "        end\n"
    "        scope\n"
    "            int32 left = steps + \\\n"
    "                1\n"
    "        end\n"
    "        return steps\n"
    "    end\n"
    "end\n"
    "instance Player hero\n"
    "end\n"
    "method main()\n"
    "    list[int32] values = [1, 2, 3]\n"
    "    counter = values[0] ? 1 : 2\n"
    "end\n";

struct Request {
    const char* method;
    const char* resultType;
    const char* extraParams;
};
const Request kRequests[] = {
    {"textDocument/semanticTokens/full", "SemanticTokens", ""},
    {"textDocument/documentSymbol", "DocumentSymbol", ""},
    {"textDocument/foldingRange", "FoldingRange", ""},
    {"textDocument/formatting", "TextEdit", R"(,"options":{"tabSize":4,"insertSpaces":true})"},
};

class BrokenDocuments : public testing_support::DocumentRequests {};

TEST_F(BrokenDocuments, EveryCutIsAnsweredByEveryDocumentRequest) {
    write("lib.k", "int32 width = 640\n");
    const std::string path = write("main.k", kDocument);
    setStartFile(path);
    Access::openDocuments(server).insert(path);
    const std::string uri = compiler::Server::pathToUri(path);
    int id = 100;
    // Every third cut keeps the run short; the cuts still fall inside every kind of token.
    for (size_t cut = 0; cut <= kDocument.size(); cut += 3) {
        const std::string source = kDocument.substr(0, cut);
        Access::documentTexts(server)[path] = source;
        server.reparseProjectNow();
        ASSERT_TRUE(server.isParsed());
        for (const Request& request : kRequests) {
            const std::string params = R"({"textDocument":{"uri":")" + uri + "\"}" + request.extraParams + "}";
            this->request(++id, request.method, params);
            const core::Var answer = answerOf(id, request.resultType);
            EXPECT_FALSE(member(answer, "error").isValid())
                << request.method << " at cut " << cut << ": " << text(answer) << "\n" << source;
        }
        if (HasFailure()) break;  // one broken cut is enough to read
    }

    // The whole document is analysed and outlined: the cuts ran on a real analysis.
    Access::documentTexts(server)[path] = kDocument;
    server.reparseProjectNow();
    request(++id, "textDocument/documentSymbol", documentParams(uri));
    std::vector<support::JSON::LSP::DocumentSymbol> outline;
    support::JSON::fromJSON(outline, member(answerOf(id, "DocumentSymbol"), "result"));
    std::string kinds;
    for (const auto& symbol : outline) {
        kinds += std::to_string(static_cast<int>(symbol.kind));
        if (symbol.children) kinds += "{" + std::to_string(symbol.children->size()) + "}";
        kinds += " ";
    }
    // LIMIT and counter, the class with its two properties and method, the instance, main().
    EXPECT_EQ(kinds, "14 14 5{3} 13{0} 6 ");
}

}  // namespace
