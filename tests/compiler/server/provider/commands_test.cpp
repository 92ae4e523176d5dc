// "workspace/executeCommand" through the server's dispatch: the argument that restricts the
// commands to open documents, unknown commands, params faults, and both commands with a client
// that has no work-done progress: the work runs at once, its edit request goes out before the
// command's answer `true`, which follows the editor's answer to the edit, nothing of progress is
// sent, a reparse is scheduled, and the editor's answer to the edit of "applyAllCodeActions"
// leads to the message with the number of fixes; a client that takes versioned edits gets its
// edits remade when typing outdated them, before or after they went out, in one request for all
// documents or one per document as it checks them, and no request for an empty edit; the
// indentation "autoformatAll" gives a file.
#include "compiler/server/provider/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/diagnostic_levels.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/provider/edit_delivery.h"
#include "compiler/server/provider/format_all.h"
#include "compiler/server/provider/registry.h"
#include "compiler/server/server_test_access.h"
#include "support/json/lsp_code_action.h"

namespace {

using compiler::ServerTestAccess;

namespace LSP = support::JSON::LSP;
using compiler::provider::Workspace_ExecuteCommand;

TEST(ExecuteCommandArguments, OnlyAnObjectWithABoolChangesOpenOnly) {
    const struct {
        const char* params;
        bool openOnly;
    } cases[] = {
        {R"({"command":"c"})", true},
        {R"({"command":"c","arguments":[]})", true},
        {R"({"command":"c","arguments":[{"openOnly":false}]})", false},
        {R"({"command":"c","arguments":[{"openOnly":false},{"openOnly":true}]})", false},
        {R"({"command":"c","arguments":[{"openOnly":true}]})", true},
        {R"({"command":"c","arguments":[{"openOnly":"false"}]})", true},
        {R"({"command":"c","arguments":[{"openOnly":0}]})", true},
        {R"({"command":"c","arguments":[{"other":false}]})", true},
        {R"({"command":"c","arguments":[5,{"openOnly":false}]})", true},
        {R"({"command":"c","arguments":[false]})", true},
        {R"({"command":"c","arguments":[null]})", true},
    };
    for (const auto& c : cases) {
        LSP::ExecuteCommandParams params;
        support::JSON::fromJSON(params, testing_support::json(c.params));
        EXPECT_EQ(Workspace_ExecuteCommand::openOnly(params), c.openOnly) << c.params;
    }
}

class Commands : public testing_support::DocumentRequests {
protected:
    Commands() { server.session().clientFacts().clientAppliesWorkspaceEdits = true; }

    testing_support::DiagnosticLevels levels{4, {}};

    std::string open(const std::string& name, const std::string& text) {
        const std::string path = write(name, text);
        Access::openText(server, path, text);
        return path;
    }
    // The version the editor gives an open document with its next change.
    void version(const std::string& path, int32_t number) {
        compiler::DocumentStore& documents = server.project().documents();
        documents.update(path, compiler::DocumentStore::Change{documents.documentUri(path), number});
    }

    // Every message written since the last call, in order.
    std::vector<core::Var> written() {
        std::istringstream stream(output.str());
        output.str("");
        std::vector<core::Var> messages;
        for (;;) {
            const compiler::server::ReadResult read = compiler::server::readMessage(stream);
            if (read.status != compiler::server::ReadResult::Message) break;
            messages.push_back(testing_support::json(read.body));
        }
        return messages;
    }
    static std::string method(const core::Var& message) {
        const core::Var value = member(message, "method");
        return value.isString() ? value.toString().toStdString() : std::string();
    }
    // The methods of the messages (the answers as "answer"), log records left out.
    static std::vector<std::string> sequence(const std::vector<core::Var>& messages) {
        std::vector<std::string> out;
        for (const core::Var& message : messages) {
            const std::string name = method(message);
            if (name == "window/logMessage") continue;
            out.push_back(name.empty() ? "answer" : name);
        }
        return out;
    }
    // Runs the events the server posted, as its event loop would.
    void runPostedEvents() {
        for (const auto& event : Access::takeEvents(server)) (*event)();
    }
    // Runs posted events, and those they post, until none is left.
    void runAllPostedEvents() {
        // Batch by batch, as the event loop runs them: an event sees those behind it waiting.
        for (int round = 0; round < 200; ++round) {
            if (!Access::runEvents(server)) return;
        }
        ADD_FAILURE() << "the posted events keep posting more";
    }
    void change(const std::string& uri, int32_t version, const std::string& text) {
        std::string escaped;
        for (const char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        process(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":")" + uri +
                R"(","version":)" + std::to_string(version) + R"(},"contentChanges":[{"text":")" + escaped + R"("}]}})");
    }
    void answer(const core::Var& request, const char* result) {
        process(R"({"jsonrpc":"2.0","id":)" + text(member(request, "id")) + R"(,"result":)" + result + "}");
    }
    static std::vector<core::Var> all(const std::vector<core::Var>& messages, const std::string& name) {
        std::vector<core::Var> out;
        for (const core::Var& message : messages)
            if (method(message) == name) out.push_back(message);
        return out;
    }
    // The documents an edit request names, in order.
    std::vector<std::string> editedUris(const core::Var& request) {
        std::vector<std::string> uris;
        const core::Var changes = member(member(member(request, "params"), "edit"), "documentChanges");
        const core::List list = support::JSON::details::listOf(changes);
        for (uint32_t i = 0; i < list.size(); ++i)
            uris.push_back(member(member(list[int32_t(i)], "textDocument"), "uri").toString().toStdString());
        return uris;
    }
    // The open start file at version 1 with `text`, analysed for a client that takes versioned
    // edits; gives the document's URI.
    std::string analysedVersioned(const std::string& text) {
        server.session().clientFacts().clientTakesVersionedEdits = true;
        const std::string main = open("main.k", text);
        version(main, 1);
        setStartFile(main);
        server.project().reparseProjectNow();
        written();
        return compiler::ServerProject::pathToUri(main);
    }
    // The same, and "autoformatAll" run, its edits sent.
    std::string formatAllVersioned(const std::string& text) {
        const std::string uri = analysedVersioned(text);
        request(1, "workspace/executeCommand", R"({"command":"autoformatAll"})");
        runPostedEvents();
        return uri;
    }
    static core::Var first(const std::vector<core::Var>& messages, const std::string& name) {
        for (const core::Var& message : messages)
            if (method(message) == name) return message;
        return core::Var();
    }
};

TEST_F(Commands, TheMethodIsServedWithItsParamsRecord) {
    const auto provider = compiler::provider::createProvider("workspace/executeCommand", nullptr);
    ASSERT_TRUE(provider);
    EXPECT_EQ(typeid(*provider), (typeid(compiler::provider::Bound<LSP::ExecuteCommandParams, Workspace_ExecuteCommand>)));
}

TEST_F(Commands, UnknownCommandsAreAnsweredNullAndFaultsWithErrors) {
    request(1, "workspace/executeCommand", R"({"command":"applyAllCodeAction"})");
    EXPECT_EQ(text(member(answerOf(1, "LSPAny"), "result")), "null");
    request(2, "workspace/executeCommand", "");
    EXPECT_EQ(text(member(member(answerOf(2, ""), "error"), "code")), "-32600");
    request(3, "workspace/executeCommand", R"({"command":7})");
    EXPECT_EQ(text(member(member(answerOf(3, ""), "error"), "code")), "-32602");
    EXPECT_EQ(server.project().status().reparseRequests, 0u);
}

TEST_F(Commands, AClientThatAppliesNoEditsIsToldAndNothingRuns) {
    const std::string main = open("main.k", "method main()\nx=1\nend\n");
    setStartFile(main);
    server.project().reparseProjectNow();
    written();
    server.session().clientFacts().clientAppliesWorkspaceEdits = false;
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    const uint64_t reparses = server.project().status().reparseRequests;
    int32_t id = 0;
    for (const char* command : {"applyAllCodeActions", "autoformatAll"}) {
        request(++id, "workspace/executeCommand", std::string(R"({"command":")") + command + "\"}");
        const std::vector<core::Var> messages = written();
        // No progress token, no edit, no question: the answer is all.
        ASSERT_EQ(sequence(messages), std::vector<std::string>{"answer"}) << command;
        EXPECT_EQ(text(member(messages[0], "id")), std::to_string(id));
        EXPECT_EQ(text(member(member(messages[0], "error"), "code")), "-32803") << command;
        EXPECT_EQ(text(member(member(messages[0], "error"), "message")), "\"The client does not apply workspace edits\"")
            << command;
    }
    EXPECT_EQ(server.project().status().reparseRequests, reparses);
}

TEST_F(Commands, ApplyAllWithoutProgressAnswersAfterTheEdit) {
    const std::string main = open("main.k", "method main()\n    int32 i = 0\n    ++i\n    real64 p = pi\nend\n");
    setStartFile(main);
    server.project().reparseProjectNow();
    written();
    const uint64_t reparses = server.project().status().reparseRequests;

    request(1, "workspace/executeCommand", R"({"command":"applyAllCodeActions"})");
    runPostedEvents();
    const std::vector<core::Var> messages = written();
    EXPECT_EQ(sequence(messages), (std::vector<std::string>{"workspace/applyEdit"}));
    const core::Var edit = first(messages, "workspace/applyEdit");
    // Only "edit"; the fixes from the last to the first.
    EXPECT_EQ(text(member(edit, "params")),
              R"({"edit":{"changes":{")" + compiler::ServerProject::pathToUri(main) +
                  R"(":[{"newText":"::","range":{"end":{"character":15,"line":3},"start":{"character":15,"line":3}}},)"
                  R"({"newText":"++","range":{"end":{"character":7,"line":2},"start":{"character":7,"line":2}}},)"
                  R"({"newText":"","range":{"end":{"character":6,"line":2},"start":{"character":4,"line":2}}}]}}})");
    EXPECT_EQ(server.project().status().reparseRequests, reparses + 1);

    // The editor applied it: the command's answer, then two fixes, none skipped.
    process(R"({"jsonrpc":"2.0","id":)" + text(member(edit, "id")) + R"(,"result":{"applied":true}})");
    const std::vector<core::Var> after = written();
    // A count with nothing to choose is a message: no editor holds the user's keys for it.
    EXPECT_EQ(sequence(after), (std::vector<std::string>{"answer", "window/showMessage"}));
    EXPECT_EQ(text(member(after.front(), "result")), "true");
    EXPECT_EQ(text(member(first(after, "window/showMessage"), "params")),
              R"({"message":"Magic auto-fixes applied: 2","type":3})");
}

TEST_F(Commands, AutoformatWithoutProgressFormatsTheOpenDocuments) {
    const std::string main = open("main.k", "method main()\nx=1\nend\n");
    const std::string bad = open("bad.k", "x = 1\ny = 2 // autoformat: indent_size=yes\n");
    write("closed.k", "y=2\n");
    // Settings files above the project (the temporary folder's, the home folder's) stay out.
    write(".kestro_format.json", R"({"behaviour": "override", "indents": "use_spaces", "indent_size": 2})");
    setStartFile(main);
    server.project().reparseProjectNow();
    written();
    request(1, "workspace/executeCommand", R"({"command":"autoformatAll","arguments":[{"openOnly":true}]})");
    runPostedEvents();
    const std::vector<core::Var> messages = written();
    EXPECT_EQ(sequence(messages), (std::vector<std::string>{"window/showMessage", "workspace/applyEdit"}));
    // The file that cannot be formatted is named relative to the root, and left out, in a message
    // that asks for nothing.
    EXPECT_EQ(text(member(first(messages, "window/showMessage"), "params")),
              R"({"message":"Cannot autoformat bad.k:\nInvalid value at [\"indent_size\"] at )" +
                  bad + R"(:2:7, expected type `unsigned integer`, encountered `bool` true","type":2})");
    EXPECT_EQ(text(member(first(messages, "workspace/applyEdit"), "params")),
              R"({"edit":{"changes":{")" + compiler::ServerProject::pathToUri(main) +
                  R"(":[{"newText":"  ","range":{"end":{"character":0,"line":1},"start":{"character":0,"line":1}}},)"
                  R"({"newText":" ","range":{"end":{"character":1,"line":1},"start":{"character":1,"line":1}}},)"
                  R"({"newText":" ","range":{"end":{"character":2,"line":1},"start":{"character":2,"line":1}}}]}}})");
    // An answer that cannot be read answers the command all the same.
    process(R"({"jsonrpc":"2.0","id":)" + text(member(first(messages, "workspace/applyEdit"), "id")) + R"(,"result":7})");
    const std::vector<core::Var> after = written();
    EXPECT_EQ(sequence(after), (std::vector<std::string>{"answer"}));
    EXPECT_EQ(text(member(after.front(), "result")), "true");
}

// A client that takes versioned edits gets each open document's edit in a request of its own,
// naming the document's version. The user types before the editor looks at it: the editor
// refuses the stale edit, and the server makes the edit again on the new text and sends it with
// the new version; the command is answered once the editor answered the first request.
TEST_F(Commands, AVersionedEditThatTypingOutdatedIsMadeAgainOnTheNewText) {
    const std::string uri = formatAllVersioned("method main()\nx=1\nend\n");
    std::vector<core::Var> messages = written();
    ASSERT_EQ(sequence(messages), (std::vector<std::string>{"workspace/applyEdit"}));
    const core::Var firstEdit = first(messages, "workspace/applyEdit");
    EXPECT_EQ(text(member(firstEdit, "params")),
              R"({"edit":{"documentChanges":[{"edits":[)"
              R"({"newText":"\t","range":{"end":{"character":0,"line":1},"start":{"character":0,"line":1}}},)"
              R"({"newText":" ","range":{"end":{"character":1,"line":1},"start":{"character":1,"line":1}}},)"
              R"({"newText":" ","range":{"end":{"character":2,"line":1},"start":{"character":2,"line":1}}}],)"
              R"("textDocument":{"uri":")" + uri + R"(","version":1}}]}})");

    const std::string typed = "int32 y=2\nmethod main()\nx=1\nend\n";
    change(uri, 2, typed);
    written();
    runAllPostedEvents();
    messages = written();
    const core::Var again = first(messages, "workspace/applyEdit");
    ASSERT_TRUE(again.isMap()) << sequence(messages).size();
    const core::Var documentEdit = support::JSON::details::listOf(
        member(member(member(again, "params"), "edit"), "documentChanges"))[0];
    EXPECT_EQ(text(member(member(documentEdit, "textDocument"), "version")), "2");
    std::vector<LSP::TextEdit> edits;
    support::JSON::fromJSON(edits, member(documentEdit, "edits"));
    EXPECT_EQ(compiler::provider::EditDelivery::applyTextEdits(typed, edits).text, "int32 y = 2\nmethod main()\n\tx = 1\nend\n");

    // The editor refuses the first edit: the command is answered; the second is applied.
    process(R"({"jsonrpc":"2.0","id":)" + text(member(firstEdit, "id")) + R"(,"result":{"applied":false}})");
    EXPECT_EQ(sequence(written()), (std::vector<std::string>{"answer"}));
    process(R"({"jsonrpc":"2.0","id":)" + text(member(again, "id")) + R"(,"result":{"applied":true}})");
    change(uri, 3, "int32 y = 2\nmethod main()\n\tx = 1\nend\n");
    runAllPostedEvents();
    // Nothing more is sent: no third edit, no message of files left unchanged.
    for (const std::string& name : sequence(written())) {
        EXPECT_NE(name, "workspace/applyEdit");
        EXPECT_NE(name, "window/showMessage");
    }
}

// A change that comes after the edits were made but before they go out (the editor wrote it while
// the command ran) shows them stale: they are made again on the new text first, so the editor
// never gets an edit the server knew to be outdated (Neovim tells the user of each).
TEST_F(Commands, AnEditKnownStaleBeforeItIsSentIsMadeAgainFirst) {
    const std::string uri = analysedVersioned("method main()\nx=1\nend\n");
    request(1, "workspace/executeCommand", R"({"command":"autoformatAll"})");
    change(uri, 2, "int32 y=2\nmethod main()\nx=1\nend\n");
    runAllPostedEvents();
    const std::vector<core::Var> edits = all(written(), "workspace/applyEdit");
    ASSERT_EQ(edits.size(), 1u);
    const core::Var documentEdit = support::JSON::details::listOf(
        member(member(member(edits[0], "params"), "edit"), "documentChanges"))[0];
    EXPECT_EQ(text(member(member(documentEdit, "textDocument"), "version")), "2");
    std::vector<LSP::TextEdit> made;
    support::JSON::fromJSON(made, member(documentEdit, "edits"));
    EXPECT_EQ(compiler::provider::EditDelivery::applyTextEdits("int32 y=2\nmethod main()\nx=1\nend\n", made).text,
              "int32 y = 2\nmethod main()\n\tx = 1\nend\n");
}

// The user opens a file that was not open while the command makes its edits (the editor wrote the
// opening, and maybe a typed line, before the server sent them): the edit goes as the open
// document's, naming its version, and made again first when the opened text is not the one the
// edit was made from. An edit sent with a null version to an editor that has the file open, with
// another text, would land in the wrong places. The opening is read either before the command's
// edits go out, or behind their send, which waits in the same batch of events (read while the edits
// were made): the send then waits for it.
TEST_F(Commands, AFileOpenedWhileTheCommandRunsGetsAnEditMadeOnTheOpenedText) {
    const std::string disk = "method closed()\nz=3\nend\n";
    const std::string other = "int32 w=4\nmethod closed()\nz=3\nend\n";
    const struct {
        const char* name;
        bool versioned;  // the client takes versioned edits
        bool together;   // it checks every document of an edit
        std::string opened;
        std::optional<std::string> typed;
    } cases[] = {
        {"disk text, every document checked", true, true, disk, std::nullopt},
        {"disk text, first document checked", true, false, disk, std::nullopt},
        {"another text, every document checked", true, true, other, std::nullopt},
        {"another text, first document checked", true, false, other, std::nullopt},
        {"a line typed after opening", true, true, disk, "y=5\n" + disk},
        {"a line typed, first document checked", true, false, disk, "y=5\n" + disk},
        {"another text, no versions", false, false, other, std::nullopt},
    };
    const std::string main = open("main.k", "#include \"closed.k\"\nmethod main()\nx=1\nend\n");
    version(main, 1);
    setStartFile(main);
    int32_t id = 0;
    for (const bool behind : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (behind ? ", read behind the send" : ", read before the send"));
        const std::string closed = write("closed.k", disk);
        const std::string uri = compiler::ServerProject::pathToUri(closed);
        server.session().clientFacts().clientTakesVersionedEdits = c.versioned;
        server.session().clientFacts().clientChecksEveryDocument = c.together;
        server.project().reparseProjectNow();
        written();
        request(++id, "workspace/executeCommand", R"({"command":"autoformatAll","arguments":[{"openOnly":false}]})");
        // Read before the edits go out: the opening, then the typing.
        std::string escaped;
        for (const char ch : c.opened) escaped += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        const auto opens = [&, uri, escaped] {
            process(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
                    R"(","languageId":"kestro","version":7,"text":")" + escaped + R"("}}})");
            if (c.typed) change(uri, 8, *c.typed);
        };
        if (behind) {
            server.postEvent([opens] {
                opens();
                return false;
            });
        } else {
            opens();
        }
        const std::string& held = c.typed ? *c.typed : c.opened;
        runAllPostedEvents();
        const std::vector<core::Var> edits = all(written(), "workspace/applyEdit");
        std::optional<std::vector<LSP::TextEdit>> made;
        for (const core::Var& edit : edits) {
            const core::Var changes = member(member(edit, "params"), "edit");
            if (!c.versioned) {
                const core::Var forFile = member(member(changes, "changes"), uri.c_str());
                if (!forFile.isList()) continue;
                made.emplace();
                support::JSON::fromJSON(*made, forFile);
                continue;
            }
            const core::List documents = support::JSON::details::listOf(member(changes, "documentChanges"));
            for (uint32_t at = 0; at < documents.size(); ++at) {
                const core::Var documentEdit = documents[int32_t(at)];
                if (member(member(documentEdit, "textDocument"), "uri").toString().toStdString() != uri) continue;
                // Named with the version of the text it was made from.
                EXPECT_EQ(text(member(member(documentEdit, "textDocument"), "version")), c.typed ? "8" : "7");
                made.emplace();
                support::JSON::fromJSON(*made, member(documentEdit, "edits"));
            }
        }
        ASSERT_TRUE(made.has_value()) << edits.size() << " edit requests";
        const std::string formatted =
            (c.typed ? "y = 5\n" : c.opened == other ? "int32 w = 4\n" : "") + std::string("method closed()\n\tz = 3\nend\n");
        EXPECT_EQ(compiler::provider::EditDelivery::applyTextEdits(held, *made).text, formatted);
        // Nobody answers; the file is closed again for the next case.
        for (const core::Var& edit : edits) answer(edit, R"({"applied":false})");
        process(R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":")" + uri +
                R"("}}})");
        runAllPostedEvents();
    }
}

// A client that checks the version of every document of an edit (VS Code's client, eglot) gets
// one request for all files; one that checks only the first (Neovim) one per open document and
// one for the files that are not open.
TEST_F(Commands, OneRequestForAllDocumentsOrOnePerDocumentAsTheClientChecksThem) {
    server.session().clientFacts().clientTakesVersionedEdits = true;
    const std::string main = open("main.k", "#include \"lib.k\"\n#include \"closed.k\"\nmethod main()\nx=1\nend\n");
    const std::string lib = open("lib.k", "method lib()\ny=2\nend\n");
    const std::string closed = write("closed.k", "method closed()\nz=3\nend\n");
    version(main, 1);
    version(lib, 1);
    setStartFile(main);
    server.project().reparseProjectNow();
    int32_t id = 0;
    for (const bool together : {true, false}) {
        server.session().clientFacts().clientChecksEveryDocument = together;
        written();
        request(++id, "workspace/executeCommand", R"({"command":"autoformatAll","arguments":[{"openOnly":false}]})");
        runAllPostedEvents();
        const std::vector<core::Var> edits = all(written(), "workspace/applyEdit");
        std::vector<std::vector<std::string>> requests;
        for (const core::Var& edit : edits) requests.push_back(editedUris(edit));
        const std::string closedUri = compiler::ServerProject::pathToUri(closed);
        const std::string mainUri = compiler::ServerProject::pathToUri(main), libUri = compiler::ServerProject::pathToUri(lib);
        if (together) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].size(), 3u);
        } else {
            std::sort(requests.begin(), requests.end());
            EXPECT_EQ(requests, (std::vector<std::vector<std::string>>{{closedUri}, {libUri}, {mainUri}}));
        }
        // Nobody answers: the next run starts on the same texts.
        for (const core::Var& edit : edits) answer(edit, R"({"applied":false})");
        runAllPostedEvents();
    }
}

// Nothing to format and nothing to fix: no edit request at all (an editor would ask the user to
// confirm an empty edit), and the command is answered and reports as it does after an edit.
TEST_F(Commands, NoRequestForAnEmptyEdit) {
    analysedVersioned("method main()\n\tint32 i = 0\n\ti++\nend\n");
    request(1, "workspace/executeCommand", R"({"command":"autoformatAll"})");
    runAllPostedEvents();
    std::vector<core::Var> messages = written();
    EXPECT_EQ(sequence(messages), (std::vector<std::string>{"answer"}));
    EXPECT_EQ(text(member(messages.front(), "result")), "true");
    request(2, "workspace/executeCommand", R"({"command":"applyAllCodeActions"})");
    runAllPostedEvents();
    messages = written();
    EXPECT_EQ(sequence(messages), (std::vector<std::string>{"answer", "window/showMessage"}));
    EXPECT_EQ(text(member(first(messages, "window/showMessage"), "params")),
              R"({"message":"Magic auto-fixes applied: 0","type":3})");
}

// Every time the editor refuses, the user has typed again: those sends the editor never had the
// text of count toward a far higher bound than the ones it refused with that text; once they are
// spent the server gives up and names the file it left unchanged, in a message that asks for
// nothing.
TEST_F(Commands, AFileThatKeepsChangingIsReportedUnchanged) {
    const std::string uri = formatAllVersioned("method main()\nx=1\nend\n");
    std::string typed = "method main()\nx=1\nend\n";
    std::vector<core::Var> messages = written();
    uint32_t sends = 0;
    for (int32_t version = 2; version < 40; ++version) {
        const core::Var edit = first(messages, "workspace/applyEdit");
        if (!edit.isMap()) break;
        ++sends;
        typed = "z=1\n" + typed;
        change(uri, version, typed);
        answer(edit, R"({"applied":false})");
        runAllPostedEvents();
        messages = written();
    }
    EXPECT_EQ(sends, compiler::provider::EditDelivery::maxOutdatedSends);
    const core::Var warning = first(messages, "window/showMessage");
    EXPECT_EQ(text(member(warning, "params")),
              R"({"message":"Autoformatting all left these files unchanged, since they changed while their edits )"
              R"(were on the way or the editor refused them; run it again to change them:\nmain.k","type":2})");
}

TEST(OwnIndentation, IsWhatMostIndentedCodeLinesBeginWith) {
    using support::Autoformat::Indents;
    const struct {
        const char* text;
        bool any;
        Indents indents;
        uint32_t size;
    } cases[] = {
        {"", false, Indents::UseTabs, 0},
        {"x = 1\n\ny = 2\n", false, Indents::UseTabs, 0},
        {"a\n\tb\n\t\tc\n", true, Indents::UseTabs, 0},
        {"a\n    b\n        c\n", true, Indents::UseSpaces, 4},
        {"a\r\n  b\r\n    c\r\n", true, Indents::UseSpaces, 2},
        // An aligned continuation goes deeper by another width than the blocks: they win, and
        // among equally many the width met first.
        {"a\n    b(1,\n      2)\n    c\n", true, Indents::UseSpaces, 4},
        {"a\n    b(1,\n           2)\n    if c\n        d\n    end\n", true, Indents::UseSpaces, 4},
        {"a\n   b\n    c\n", true, Indents::UseSpaces, 3},
        // Blank lines of blanks tell nothing; more lines with tabs than with spaces.
        {"a\n    \n\tb\n\tc\n    d\n", true, Indents::UseTabs, 0},
        // The " * " lines of a comment header, indented comment lines and the lines inside a
        // comment or a string are no code lines.
        {"/*\n * A header\n * of two lines\n */\nmethod m()\n    if x\n        y = 1\n    end\nend\n", true,
         Indents::UseSpaces, 4},
        {"/*\n * Only a header\n */\nmethod m()\nend\n", false, Indents::UseTabs, 0},
        {"method m()\n  // a comment\n        x = 1\n        /* and\n a block */ y = 2\nend\n", true,
         Indents::UseSpaces, 8},
        {"method m()\n    s = \"a\n b\n c\"\n    t = 2\nend\n", true, Indents::UseSpaces, 4},
        // The line that a line continuation goes on in is no line of its own.
        {"method m()\n    x = 1 + \\\n      2\n    y = 3\nend\n", true, Indents::UseSpaces, 4},
        {"/*\n * Tabs below\n */\nmethod m()\n\tx = 1\nend\n", true, Indents::UseTabs, 0},
    };
    for (const auto& c : cases) {
        const std::optional<compiler::provider::Indentation> found = compiler::provider::ownIndentation(c.text);
        ASSERT_EQ(found.has_value(), c.any) << c.text;
        if (!found) continue;
        EXPECT_EQ(found->indents, c.indents) << c.text;
        if (c.indents == Indents::UseSpaces) {
            EXPECT_EQ(found->size, c.size) << c.text;
        }
    }
}

}  // namespace
