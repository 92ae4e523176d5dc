// While the user types, the open document is broken most of the time. Cuts of a document that
// uses every construct are analysed as the server analyses an open start file, and each of the
// document requests, and each request at a position (hover, definition, references, highlights,
// completion) at names of several kinds, and completion at several columns of the line being
// typed, answers every cut with a result that is valid protocol, never an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/server/apply_lsp_edits.h"
#include "compiler/server/features/quick_fixes.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/server_test_access.h"
#include "support/json/lsp_code_action.h"
#include "support/json/lsp_symbols.h"

namespace {

using compiler::ServerTestAccess;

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

// The requests at a position, and the places asked for: the included file's name, a type of a
// constant, a class's base, the types of a method's header, a class named by an instance.
const Request kPositionRequests[] = {
    {"textDocument/hover", "Hover", ""},
    {"textDocument/definition", "LocationLink", ""},
    {"textDocument/references", "Location", R"(,"context":{"includeDeclaration":true})"},
    {"textDocument/documentHighlight", "DocumentHighlight", ""},
    {"textDocument/completion", "CompletionItem", ""},
};
const std::pair<int, int> kPositions[] = {{0, 11}, {3, 11}, {7, 9}, {12, 18}, {12, 54}, {36, 12}};

class BrokenDocuments : public testing_support::DocumentRequests {
protected:
    // Asks for the code actions of the cut's own diagnostics, as the editor sends them back, and
    // of a diagnostic of every quick fix at the first character of every line: the answer is a
    // result, and each action's edits apply to the cut by the protocol's rule.
    void expectCodeActions(int id, const std::string& uri, const std::string& source, size_t cut) {
        std::string diagnostics;
        const auto add = [&](const support::JSON::LSP::Diagnostic& diagnostic) {
            diagnostics += (diagnostics.empty() ? "" : ",") + text(support::JSON::toJSON(diagnostic));
        };
        server.project().reports().forEachReport({}, [&](const std::string&, const compiler::Report& report) {
            add(compiler::publishedDiagnostic(report, *server.project().analysis(), server.project().documents()));
        });
        uint32_t line = 0;
        for (size_t start = 0; start < source.size(); ++line) {
            const size_t end = std::min(source.find('\n', start), source.size());
            const size_t first = source.find_first_not_of(' ', start);
            for (const auto& [code, fix] : compiler::features::quickFixes()) {
                support::JSON::LSP::Diagnostic diagnostic;
                diagnostic.range.start = {line, uint32_t(std::min(first, end) - start)};
                diagnostic.range.end = diagnostic.range.start;
                diagnostic.code = support::JSON::Variant<int32_t, core::String>(code);
                add(diagnostic);
            }
            start = end + 1;
        }
        request(id, "textDocument/codeAction",
                R"({"textDocument":{"uri":")" + uri +
                    R"("},"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},"context":{"diagnostics":[)" +
                    diagnostics + "]}}");
        const core::Var answer = answerOf(id, "CodeAction");
        EXPECT_FALSE(member(answer, "error").isValid()) << "code actions at cut " << cut << ": " << text(answer);
        std::vector<support::JSON::LSP::CodeAction> actions;
        support::JSON::fromJSON(actions, member(answer, "result"));
        actionsAnswered += actions.size();
        for (const auto& action : actions) {
            for (const auto& [key, edits] : *action.edit->changes) {
                const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(source, edits);
                EXPECT_TRUE(applied.text) << applied.refusal << " at cut " << cut;
            }
        }
    }

    // The formatting answer's edits apply to the cut by the protocol's rule.
    static void expectEditsApply(const std::string& source, const core::Var& answer, size_t cut) {
        std::vector<support::JSON::LSP::TextEdit> edits;
        support::JSON::fromJSON(edits, member(answer, "result"));
        const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(source, edits);
        EXPECT_TRUE(applied.text) << "formatting at cut " << cut << ": " << applied.refusal;
    }

    size_t actionsAnswered = 0;
    size_t completionsAnswered = 0;
};

TEST_F(BrokenDocuments, EveryCutIsAnsweredByEveryDocumentRequest) {
    write("lib.k", "int32 width = 640\n");
    const std::string path = write("main.k", kDocument);
    setStartFile(path);
    Access::markOpen(server, path);
    const std::string uri = compiler::ServerProject::pathToUri(path);
    int id = 100;
    // Every third cut keeps the run short; the cuts still fall inside every kind of token.
    for (size_t cut = 0; cut <= kDocument.size(); cut += 3) {
        const std::string source = kDocument.substr(0, cut);
        Access::storeText(server, path, source);
        server.project().reparseProjectNow();
        ASSERT_TRUE(server.project().status().parsed);
        for (const Request& request : kRequests) {
            const std::string params = R"({"textDocument":{"uri":")" + uri + "\"}" + request.extraParams + "}";
            this->request(++id, request.method, params);
            const core::Var answer = answerOf(id, request.resultType);
            EXPECT_FALSE(member(answer, "error").isValid())
                << request.method << " at cut " << cut << ": " << text(answer) << "\n" << source;
            if (std::string_view(request.method) == "textDocument/formatting") expectEditsApply(source, answer, cut);
        }
        expectCodeActions(++id, uri, source, cut);
        for (const Request& request : kPositionRequests) {
            for (const auto& [line, character] : kPositions) {
                const std::string params = R"({"textDocument":{"uri":")" + uri + R"("},"position":{"line":)" +
                                           std::to_string(line) + R"(,"character":)" + std::to_string(character) +
                                           "}" + request.extraParams + "}";
                this->request(++id, request.method, params);
                const core::Var answer = answerOf(id, request.resultType);
                EXPECT_TRUE(member(answer, "result").isValid())
                    << request.method << " at " << line << ":" << character << ", cut " << cut << ": "
                    << text(answer) << "\n" << source;
            }
        }
        // Completion where the user types: the start, the middle and the end of the cut's last
        // line, one column past its end, and the start of the line above.
        const size_t lineStart = source.rfind('\n') == std::string::npos ? 0 : source.rfind('\n') + 1;
        const int lastLine = static_cast<int>(std::count(source.begin(), source.end(), '\n'));
        const int width = static_cast<int>(source.size() - lineStart);
        for (const auto& [line, character] : {std::pair{lastLine, 0}, {lastLine, width / 2}, {lastLine, width},
                                              {lastLine, width + 1}, {std::max(lastLine - 1, 0), 0}}) {
            const std::string params = R"({"textDocument":{"uri":")" + uri + R"("},"position":{"line":)" +
                                       std::to_string(line) + R"(,"character":)" + std::to_string(character) + "}}";
            this->request(++id, "textDocument/completion", params);
            const core::Var answer = answerOf(id, "CompletionItem");
            const core::Var result = member(answer, "result");
            const bool isNull = result.isValid() && result.type() == support::JSON::details::nullValue().type();
            EXPECT_TRUE(result.isList() || isNull)
                << "completion at " << line << ":" << character << ", cut " << cut << ": " << text(answer) << "\n"
                << source;
            completionsAnswered += result.isList() ? 1 : 0;
        }
        if (HasFailure()) break;  // one broken cut is enough to read
    }

    // The fixes found something to change in the broken trees too, and completion offered
    // something in them.
    EXPECT_GT(actionsAnswered, 0u);
    EXPECT_GT(completionsAnswered, 0u);

    // The whole document is analysed and outlined: the cuts ran on a real analysis.
    Access::storeText(server, path, kDocument);
    server.project().reparseProjectNow();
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
    // And its names are linked: the positions asked at above show items and lead somewhere.
    for (const auto& [line, character] : {std::pair{0, 11}, {3, 11}, {7, 9}, {12, 18}, {12, 54}}) {
        for (const Request& request : {kPositionRequests[0], kPositionRequests[1]}) {
            const std::string params = R"({"textDocument":{"uri":")" + uri + R"("},"position":{"line":)" +
                                       std::to_string(line) + R"(,"character":)" + std::to_string(character) + "}}";
            this->request(++id, request.method, params);
            const core::Var result = member(answerOf(id, request.resultType), "result");
            EXPECT_TRUE(result.isMap() || result.isList()) << request.method << " at " << line << ":" << character;
        }
    }
}

}  // namespace
