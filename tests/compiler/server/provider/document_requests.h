// A running server (after the handshake) over a project on disk, for the requests that wait for
// the analysed project: send a request through the dispatch, reparse, read the answers back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "compiler/server/message_stream.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/server/provider/provider_test_support.h"
#include "support/json/messages.h"
#include "support/json/meta_model.h"

namespace testing_support {

class DocumentRequests : public ProjectOnDisk {
protected:
    DocumentRequests() {
        process(R"({"jsonrpc":"2.0","id":"init","method":"initialize","params":{"processId":null,"rootUri":")" +
                compiler::ServerProject::pathToUri(folder.path()) + R"(","capabilities":{}}})");
        process(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
        EXPECT_EQ(compiler::ServerTestAccess::state(server), compiler::Server::Running);
        take();
    }

    void process(const std::string& message) { server.process(json(message)); }

    // Sends `method` with id `id` and the params member text (empty: no "params").
    void request(int id, const std::string& method, const std::string& params) {
        process(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":")" + method + "\"" +
                (params.empty() ? "" : ",\"params\":" + params) + "}");
    }
    // The params of a document request for `uri`.
    static std::string documentParams(const std::string& uri) {
        return R"({"textDocument":{"uri":")" + uri + R"("}})";
    }

    // Writes `name` as the start file of the project and analyses the project.
    std::string analyse(const std::string& name, const std::string& text) {
        const std::string path = write(name, text);
        setStartFile(path);
        server.project().reparseProjectNow();
        return path;
    }

    // The answers (messages with an id and without a method) written since the last call.
    std::vector<core::Var> take() {
        std::istringstream written(output.str());
        output.str("");
        std::vector<core::Var> answers;
        for (;;) {
            const compiler::server::ReadResult read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            const core::Var message = json(read.body);
            if (!member(message, "method").isValid() && member(message, "id").isValid()) answers.push_back(message);
        }
        return answers;
    }

    // Writes `text` as the start file, sends `method` for it before any analysis and checks that
    // the request waits, unanswered; then analyses the project and returns the answer, checked
    // as answerOf does.
    core::Var answerAfterTheAnalysis(int id, const std::string& method, const char* resultType,
                                     const std::string& text) {
        const std::string path = write("main.k", text);
        setStartFile(path);
        EXPECT_FALSE(server.project().status().parsed);
        request(id, method, documentParams(compiler::ServerProject::pathToUri(path)));
        EXPECT_TRUE(take().empty());
        EXPECT_EQ(server.project().status().waitingRequests, 1u);
        server.project().reparseProjectNow();
        EXPECT_EQ(server.project().status().waitingRequests, 0u);
        return answerOf(id, resultType);
    }

    // The one answer of the request with `id` among the answers written since the last call. Its
    // result, unless absent or null, is checked against the meta model as `resultType`: item by
    // item when the result is an array.
    core::Var answerOf(int id, const char* resultType) {
        const std::vector<core::Var> answers = take();
        EXPECT_EQ(answers.size(), 1u);
        if (answers.size() != 1) return core::Var();
        EXPECT_EQ(text(member(answers[0], "id")), std::to_string(id));
        const core::Var result = member(answers[0], "result");
        if (result.isList()) {
            const core::List list = support::JSON::details::listOf(result);
            for (uint32_t i = 0; i < list.size(); ++i)
                EXPECT_EQ(metaModel().check(list[int32_t(i)], resultType), "") << text(answers[0]);
        } else if (result.isValid() && result.type() != support::JSON::details::nullValue().type()) {
            EXPECT_EQ(metaModel().check(result, resultType), "") << text(answers[0]);
        }
        return answers[0];
    }

    // The params faults of a document request are answered at once, and nothing waits: no
    // "params" (-32600), a "uri" of the wrong type, no text document, params that are no object
    // (-32602).
    void expectParamsErrorsAnsweredAtOnce(const std::string& method) {
        struct Case {
            const char* params;
            int32_t code;
            const char* message;  // empty: any text
        };
        const Case cases[] = {
            {"", -32600, "Params are missing"},
            {R"({"textDocument":{"uri":5}})", -32602,
             "Invalid value at [\"textDocument\"][\"uri\"], expected type `string`, encountered `int32` 5"},
            {R"({})", -32602, ""},
            {R"("text")", -32602, ""},
            {R"([1])", -32602, ""},
        };
        int id = 10;
        for (const Case& c : cases) {
            request(++id, method, c.params);
            const std::vector<core::Var> answers = take();
            ASSERT_EQ(answers.size(), 1u) << c.params;
            const core::Var error = member(answers[0], "error");
            EXPECT_EQ(text(member(error, "code")), std::to_string(c.code)) << c.params;
            EXPECT_TRUE(member(error, "message").isString()) << c.params;
            if (*c.message) {
                EXPECT_EQ(member(error, "message").toString().toStdString(), c.message) << c.params;
            }
        }
        EXPECT_EQ(server.project().status().waitingRequests, 0u);
    }

    static core::Var member(const core::Var& value, const char* key) { return value.get(core::Var(key), false); }
    static std::string text(const core::Var& value) {
        return value.isValid() ? support::JSON::toText(value).toStdString() : std::string("<absent>");
    }
};

}  // namespace testing_support
