// "textDocument/codeAction" through the server's dispatch on a project analysed for real: one
// "quickfix" action per diagnostic of the request whose fix finds something to change, in the
// order of the diagnostics, each with its diagnostic as received and its edits under the
// request's URI; params faults answered at once; a request during a reparse waits for it.
#include "compiler/server/provider/code_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "common/diagnostic_levels.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/provider/registry.h"
#include "compiler/server/server_test_access.h"
#include "core/list.h"
#include "support/json/lsp_code_action.h"

namespace {

using compiler::ServerTestAccess;

namespace LSP = support::JSON::LSP;

// The document: a bare global constant (0-based line 1, character 15) and a redundant cast of
// a string (line 3, character 21); line 0 includes a file the old way.
const std::string kSource =
    "include_once \"lib.k\"\n"
    "method main()\n"
    "    real64 p = pi\n"
    "    string s = \"abc\"\n"
    "    string t = string(s)\n"
    "end\n";

std::string diagnosticJson(uint32_t line, uint32_t character, const std::string& code) {
    const std::string at = R"({"line":)" + std::to_string(line) + R"(,"character":)" + std::to_string(character) + "}";
    return R"({"range":{"start":)" + at + R"(,"end":)" + at + "}," + (code.empty() ? "" : R"("code":)" + code + ",") +
           R"("severity":2,"source":"KestroLS","message":"as published"})";
}

class CodeActions : public testing_support::DocumentRequests {
protected:
    testing_support::DiagnosticLevels levels{4, {}};

    std::string open() {
        write("lib.k", "int32 width = 640\n");
        const std::string path = write("main.k", kSource);
        setStartFile(path);
        Access::markOpen(server, path);
        return path;
    }

    std::string params(const std::string& uri, const std::vector<std::string>& diagnostics) {
        std::string list;
        for (const std::string& diagnostic : diagnostics) list += (list.empty() ? "" : ",") + diagnostic;
        return R"({"textDocument":{"uri":")" + uri +
               R"("},"range":{"start":{"line":0,"character":0},"end":{"line":9,"character":0}},"context":{"diagnostics":[)" +
               list + R"(],"only":["refactor"]}})";
    }

    // The actions answered to a request with these diagnostics, each checked against the meta model.
    std::vector<core::Var> actions(int id, const std::string& uri, const std::vector<std::string>& diagnostics) {
        request(id, "textDocument/codeAction", params(uri, diagnostics));
        const core::Var answer = answerOf(id, "CodeAction");
        const core::Var result = member(answer, "result");
        EXPECT_TRUE(result.isList()) << text(answer);
        std::vector<core::Var> out;
        if (!result.isList()) return out;
        const core::List list = support::JSON::details::listOf(result);
        for (uint32_t i = 0; i < list.size(); ++i) out.push_back(list[int32_t(i)]);
        return out;
    }
};

TEST_F(CodeActions, TheMethodIsServedWithItsParamsRecord) {
    const auto provider = compiler::provider::createProvider("textDocument/codeAction", nullptr);
    ASSERT_TRUE(provider);
    EXPECT_EQ(typeid(*provider),
              (typeid(compiler::provider::Bound<LSP::CodeActionParams, compiler::provider::TextDocument_CodeAction>)));
}

TEST_F(CodeActions, ParamsFaultsAreAnsweredAtOnce) { expectParamsErrorsAnsweredAtOnce("textDocument/codeAction"); }

TEST_F(CodeActions, OneActionPerFixableDiagnosticInTheirOrder) {
    const std::string uri = compiler::ServerProject::pathToUri(open());
    const std::string cast = diagnosticJson(4, 21, R"("diag-redundant-explicit-cast")");
    const std::string constant = diagnosticJson(2, 15, R"("diag-constant-syntax")");
    // Before the analysis the request waits, then it is answered.
    request(1, "textDocument/codeAction", params(uri, {cast, constant}));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(server.project().status().waitingRequests, 1u);
    server.project().reparseProjectNow();
    const core::Var answer = answerOf(1, "CodeAction");
    const core::List list = support::JSON::details::listOf(member(answer, "result"));
    ASSERT_EQ(list.size(), 2u) << text(answer);
    // Each action lists only its own diagnostic, every member as received; the kind filter of the
    // request ("refactor") is not consulted.
    EXPECT_EQ(text(list[0]),
              R"({"diagnostics":[)" + text(testing_support::json(cast)) +
                  R"(],"edit":{"changes":{")" + uri +
                  R"(":[{"newText":"","range":{"end":{"character":24,"line":4},"start":{"character":23,"line":4}}},)"
                  R"({"newText":"","range":{"end":{"character":22,"line":4},"start":{"character":21,"line":4}}},)"
                  R"({"newText":"","range":{"end":{"character":21,"line":4},"start":{"character":15,"line":4}}}]}},)"
                  R"("kind":"quickfix","title":"Apply magic"})");
    EXPECT_EQ(text(list[1]),
              R"({"diagnostics":[)" + text(testing_support::json(constant)) + R"(],"edit":{"changes":{")" + uri +
                  R"(":[{"newText":"::","range":{"end":{"character":15,"line":2},"start":{"character":15,"line":2}}}]}},)"
                  R"("kind":"quickfix","title":"Apply magic"})");
}

TEST_F(CodeActions, DiagnosticsWithoutAFixGiveNoAction) {
    const std::string uri = compiler::ServerProject::pathToUri(open());
    server.project().reparseProjectNow();
    const struct {
        const char* name;
        std::vector<std::string> diagnostics;
    } cases[] = {
        {"no diagnostics", {}},
        {"no code", {diagnosticJson(2, 15, "")}},
        {"a numeric code", {diagnosticJson(2, 15, "5")}},
        {"a code that names no fix", {diagnosticJson(2, 15, R"("diag-lossy-cast")")}},
        {"a code in another case", {diagnosticJson(2, 15, R"("DIAG-CONSTANT-SYNTAX")")}},
        {"a fix that finds nothing", {diagnosticJson(2, 15, R"("diag-array")")}},
    };
    int id = 10;
    for (const auto& c : cases) EXPECT_TRUE(actions(++id, uri, c.diagnostics).empty()) << c.name;
}

// The edits' key is the request's URI text unchanged, whichever spelling of the path the
// document was opened with ("%61" is "a", "%2E" is "."); `include_once` is replaced where the
// text holds it.
TEST_F(CodeActions, TheDocumentKeyIsTheRequestsUriUnchanged) {
    const std::string path = open();
    std::string opened = compiler::ServerProject::pathToUri(path);
    opened.replace(opened.rfind("main.k"), 6, "m%61in.k");
    server.project().documents().update(path, compiler::DocumentStore::Open{opened});
    server.project().reparseProjectNow();
    std::string other = compiler::ServerProject::pathToUri(path);
    other.replace(other.rfind("main.k"), 6, "main%2Ek");
    int id = 0;
    for (const std::string& uri : {compiler::ServerProject::pathToUri(path), opened, other}) {
        const std::vector<core::Var> list = actions(++id, uri, {diagnosticJson(0, 0, R"("diag-include_once")")});
        ASSERT_EQ(list.size(), 1u) << uri;
        EXPECT_EQ(text(member(member(list[0], "edit"), "changes")),
                  R"({")" + uri + R"(":[{"newText":"#include","range":{"end":{"character":12,"line":0},)" +
                      R"("start":{"character":0,"line":0}}}]})")
            << uri;
    }
}

}  // namespace
