// The formatting requests through the server's dispatch on a project written to disk and
// parsed for real: the answers conform to the protocol, and the edits applied to the document
// give the formatted text; a range selects edits of the whole document; the editor's options and
// the settings files reach the formatter; unknown documents, unreadable directives and requests
// that arrive during a reparse.
#include "compiler/server/provider/formatting.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/server/message_stream.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/provider/registry.h"
#include "compiler/server/server_test_access.h"
#include "core/list.h"
#include "core/map.h"
#include "compiler/server/autoformat/apply_text_edits.h"
#include "support/json/meta_model.h"

namespace {

using compiler::ServerTestAccess;

namespace LSP = support::JSON::LSP;
using testing_support::json;

// An answer of the server: its result, or its error code and message (and whether it had data).
struct Answer {
    bool found = false;
    core::Var result;
    int32_t errorCode = 0;
    std::string errorMessage;
    bool errorData = false;
};

std::string rangeJson(uint32_t startLine, uint32_t startCharacter, uint32_t endLine, uint32_t endCharacter) {
    return R"({"start":{"line":)" + std::to_string(startLine) + R"(,"character":)" + std::to_string(startCharacter) +
           R"(},"end":{"line":)" + std::to_string(endLine) + R"(,"character":)" + std::to_string(endCharacter) + "}}";
}

constexpr const char* kSpaces2 = R"({"tabSize":2,"insertSpaces":true})";

class FormattingRequests : public testing_support::DocumentRequests {
protected:
    // Writes the start file with `text` and parses the project.
    std::string project(const std::string& text) {
        const std::string path = write("main.k", text);
        // A text read before stays stored for the path; the new one replaces it.
        Access::storeText(server, path, text);
        setStartFile(path);
        server.project().reparseProjectNow();
        output.str("");
        return path;
    }

    // Sends a request with `params` (a JSON text, or none) and gives the answer to it, if any.
    Answer request(const std::string& method, const std::optional<std::string>& params) {
        const int id = ++lastId;
        std::string message = R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":")" + method + "\"";
        if (params) message += ",\"params\":" + *params;
        server.process(json(message + "}"));
        return answerTo(id);
    }
    Answer answerTo(int id) {
        std::istringstream written(output.str());
        Answer answer;
        for (;;) {
            const auto read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            const core::Map message = core::cast::to<core::Map>(json(read.body), false);
            if (!message.hasKey("id") || message.get("id").toString() != core::String(std::to_string(id))) continue;
            answer.found = true;
            if (message.hasKey("error")) {
                const core::Map error = core::cast::to<core::Map>(message.get("error"), false);
                answer.errorCode = core::cast::to<int32_t>(error.get("code"), false);
                answer.errorMessage = error.get("message").toString().toStdString();
                answer.errorData = error.hasKey("data");
            } else {
                answer.result = message.get("result");
            }
        }
        return answer;
    }

    static std::string params(const std::string& path, const std::string& options,
                              const std::optional<std::string>& range = std::nullopt) {
        std::string text = R"({"textDocument":{"uri":")" + compiler::ServerProject::pathToUri(path) + R"("},"options":)" + options;
        if (range) text += R"(,"range":)" + *range;
        return text + "}";
    }

    // The edits of an answer that must be a conforming array of text edits.
    static std::vector<LSP::TextEdit> edits(const Answer& answer) {
        EXPECT_TRUE(answer.found);
        EXPECT_EQ(answer.errorCode, 0) << answer.errorMessage;
        EXPECT_TRUE(answer.result.isList()) << answer.result.toString().toStdString();
        std::vector<LSP::TextEdit> result;
        if (!answer.result.isList()) return result;
        const core::List list = core::cast::to<core::List>(answer.result, false);
        for (uint32_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(testing_support::metaModel().check(list[int32_t(i)], "TextEdit"), "");
        }
        support::JSON::fromJSON(result, answer.result);
        return result;
    }

    std::string formatted(const std::string& path, const std::string& source, const std::string& options) {
        return testing_support::applyTextEdits(source, edits(request("textDocument/formatting", params(path, options))));
    }

    int lastId = 0;
};

TEST_F(FormattingRequests, BothMethodsAreServedWithTheirParamsRecords) {
    using compiler::provider::Bound;
    const auto whole = compiler::provider::createProvider("textDocument/formatting", nullptr);
    const auto ranged = compiler::provider::createProvider("textDocument/rangeFormatting", nullptr);
    ASSERT_TRUE(whole && ranged);
    EXPECT_EQ(typeid(*whole), (typeid(Bound<LSP::DocumentFormattingParams, compiler::provider::TextDocument_Formatting>)));
    EXPECT_EQ(typeid(*ranged),
              (typeid(Bound<LSP::DocumentRangeFormattingParams, compiler::provider::TextDocument_RangeFormatting>)));
}

TEST_F(FormattingRequests, TheWholeDocumentIsFormattedWithTheEditorsIndentation) {
    const std::string source = "method m()\nx=1\n      y = 2   \nend\n\n\n";
    const std::string path = project(source);
    EXPECT_EQ(formatted(path, source, kSpaces2), "method m()\n  x = 1\n  y = 2\nend\n");
}

// The editor's indentation options make the topmost layer: tabs or that many spaces, whatever
// a settings file of the project folder says.
TEST_F(FormattingRequests, TheEditorsIndentationOptionsWinOverTheSettingsFiles) {
    write(".kestro_format.json", R"({"indents": "use_spaces", "indent_size": 2})");
    const std::string source = "if a\nx = 1\nend\n";
    const std::string path = project(source);
    const struct {
        const char* options;
        const char* expected;
    } rows[] = {
        {R"({"tabSize":8,"insertSpaces":false})", "if a\n\tx = 1\nend\n"},
        {R"({"tabSize":8,"insertSpaces":true})", "if a\n        x = 1\nend\n"},
        {R"({"tabSize":3,"insertSpaces":true})", "if a\n   x = 1\nend\n"},
    };
    for (const auto& row : rows) EXPECT_EQ(formatted(path, source, row.options), row.expected) << row.options;
}

// The editor's flags form a layer at the project folder, below the folder's settings file.
TEST_F(FormattingRequests, TheEditorsFinalLineFlagsApplyUnlessTheProjectFileSaysOtherwise) {
    const struct {
        const char* source;
        const char* flags;
        const char* expected;
    } rows[] = {
        {"x = 1", "", "x = 1\n"},  // the default: a single final line break
        {"x = 1", R"(,"trimFinalNewlines":true)", "x = 1"},
        {"x = 1\n\n\n", R"(,"insertFinalNewline":true)", "x = 1\n\n\n"},
        {"x = 1\n\n\n", R"(,"insertFinalNewline":true,"trimFinalNewlines":true)", "x = 1\n"},
    };
    for (const auto& row : rows) {
        const std::string path = project(row.source);
        EXPECT_EQ(formatted(path, row.source, std::string(R"({"tabSize":2,"insertSpaces":true)") + row.flags + "}"),
                  row.expected)
            << row.flags;
    }
    write(".kestro_format.json", R"({"last_empty_line": "ignore"})");
    const std::string path = project("x = 1");
    EXPECT_EQ(formatted(path, "x = 1", R"({"tabSize":2,"insertSpaces":true,"insertFinalNewline":true})"), "x = 1");
}

TEST_F(FormattingRequests, AnUnreadableSettingsFileIsShownToTheUserAndSkipped) {
    write(".kestro_format.json", R"({"indents": "sideways"})");
    const std::string source = "if a\nx = 1\nend\n";
    const std::string path = project(source);
    EXPECT_EQ(formatted(path, source, kSpaces2), "if a\n  x = 1\nend\n");
    EXPECT_EQ(written(R"("method":"window/showMessage")"), 1u);
    EXPECT_EQ(written(R"(Cannot parse kestro_format file: Invalid value at [\"indents\"] in )" + folder.path() +
                      R"(/.kestro_format.json , expected type `Indents`, encountered `string` \"sideways\")"),
              1u)
        << output.str();
}

TEST_F(FormattingRequests, ADocumentTheServerHasNeverSeenAnswersNoEdit) {
    project("x = 1\n");
    for (const char* method : {"textDocument/formatting", "textDocument/rangeFormatting"}) {
        const Answer answer =
            request(method, params(folder.file("never.k"), kSpaces2, rangeJson(0, 0, 5, 0)));
        EXPECT_TRUE(edits(answer).empty()) << method;
    }
}

TEST_F(FormattingRequests, NothingToChangeAnswersTheEmptyArray) {
    const std::string source = "method m()\n  x = 1\nend\n";
    const std::string path = project(source);
    EXPECT_TRUE(edits(request("textDocument/formatting", params(path, kSpaces2))).empty());
}

// A range only selects edits of the whole document: none when its lines need no change, even
// when others do; an edit that starts before the range and ends inside it is sent, from its own
// start; one that only touches the range at its start or end is not sent.
TEST_F(FormattingRequests, ARangeSelectsTheEditsThatOverlapIt) {
    const std::string source = "x   =  1\ny = 2\nz=3\n";
    const std::string path = project(source);
    const auto ranged = [&](const std::string& range) {
        return edits(request("textDocument/rangeFormatting", params(path, kSpaces2, range)));
    };
    EXPECT_TRUE(ranged(rangeJson(1, 0, 1, 5)).empty());
    EXPECT_EQ(testing_support::applyTextEdits(source, ranged(rangeJson(2, 0, 3, 0))), "x   =  1\ny = 2\nz = 3\n");
    // The blanks before "=" span columns 1 to 4; the first of them stays, the two after it go.
    const std::vector<LSP::TextEdit> first = ranged(rangeJson(0, 3, 0, 5));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].range.start.line, 0u);
    EXPECT_EQ(first[0].range.start.character, 2u);
    EXPECT_EQ(first[0].range.end.character, 4u);
    EXPECT_EQ(testing_support::applyTextEdits(source, first), "x =  1\ny = 2\nz=3\n");
    // Between the two edits of the first line, touching both.
    EXPECT_TRUE(ranged(rangeJson(0, 4, 0, 5)).empty());
    // The whole text gets everything.
    EXPECT_EQ(testing_support::applyTextEdits(source, ranged(rangeJson(0, 0, 3, 0))), "x = 1\ny = 2\nz = 3\n");
}

TEST_F(FormattingRequests, AnUnreadableDirectiveAnswersParseErrorWithTheFormattersMessage) {
    const std::string source = "x = 1\n  y = 2 // autoformat: indent_size=yes\nz=3\n";
    const std::string path = project(source);
    for (const char* method : {"textDocument/formatting", "textDocument/rangeFormatting"}) {
        output.str("");
        const Answer answer = request(method, params(path, kSpaces2, rangeJson(0, 0, 3, 0)));
        ASSERT_TRUE(answer.found) << method;
        EXPECT_EQ(answer.errorCode, -32700) << method;
        EXPECT_EQ(answer.errorMessage, "Invalid value at [\"indent_size\"] at " + path +
                                           ":2:9, expected type `unsigned integer`, encountered `bool` true");
        EXPECT_FALSE(answer.errorData);
        EXPECT_FALSE(answer.result.isValid() && answer.result.isList());
        EXPECT_EQ(written("newText"), 0u);
    }
}

TEST_F(FormattingRequests, FaultyParamsAreAnsweredBeforeAnyFormatting) {
    const std::string path = project("x=1\n");
    const Answer missing = request("textDocument/formatting", std::nullopt);
    EXPECT_EQ(missing.errorCode, -32600);
    EXPECT_EQ(missing.errorMessage, "Params are missing");
    const Answer wrong = request("textDocument/formatting", params(path, R"({"tabSize":"2","insertSpaces":true})"));
    EXPECT_EQ(wrong.errorCode, -32602);
    EXPECT_EQ(wrong.errorMessage,
              "Invalid value at [\"options\"][\"tabSize\"], expected type `unsigned integer`, encountered `string` 2");
    const Answer noRange = request("textDocument/rangeFormatting", params(path, kSpaces2));
    EXPECT_EQ(noRange.errorCode, -32602);
    EXPECT_EQ(noRange.errorMessage.rfind("Value not found at [\"range\"]", 0), 0u) << noRange.errorMessage;
}

// A request that arrives while the project is reparsed waits, and is answered from the new
// parse: the edits fit the text that was parsed.
TEST_F(FormattingRequests, ARequestDuringAReparseIsAnsweredAfterIt) {
    const std::string path = project("x=1\n");
    server.project().markCurrent(false);
    Access::storeText(server, path, "y=2\n");
    const Answer waiting = request("textDocument/formatting", params(path, kSpaces2));
    EXPECT_FALSE(waiting.found);
    EXPECT_EQ(server.project().status().waitingRequests, 1u);
    server.project().reparseProjectNow();
    const Answer answered = answerTo(lastId);
    EXPECT_EQ(testing_support::applyTextEdits("y=2\n", edits(answered)), "y = 2\n");
}

}  // namespace
