// Code actions, workspace edits and commands: the parameters and the editor's answer to
// "workspace/applyEdit" are read; code actions, edits and the applyEdit request are written
// (golden texts, checked against the protocol's meta model).
#include "support/json/lsp_code_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "support/json/lsp_record_tables.h"

namespace {

using namespace support::JSON;
using namespace support::JSON::LSP;
using testing_support::invalid;
using testing_support::json;
using testing_support::marker;
using testing_support::missing;
using testing_support::ok;
using testing_support::WriteCase;

// Holds bare members without the outer braces, so that a row can wrap them in "{" and "}" and add
// members of its own. The text has no trailing comma, hence whatever a row appends has to begin
// with one, as in ,"context":{}.
const std::string kHead =
    R"("textDocument":{"uri":"file:///a.k"},"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":3}})";
// A whole object with just the two members a diagnostic cannot do without, ready to be an array
// element.
const std::string kDiagnostic =
    R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":3}},"message":"legacy syntax"})";

using CodeActionRead = testing_support::ParamsRead<CodeActionParams>;
// Runs once per row. The row decides what is checked: ok rows must be read without a fault,
// missing rows give the key path and the marker of the absent member, and invalid rows give the
// key path, the expected type and the type that was met instead.
TEST_P(CodeActionRead, Rows) { check(); }
// Key paths count array elements from zero, so ["only"][1] is the second kind. An optional member
// may be left out but not be null: the first row has no triggerKind and is read, while
// "triggerKind":null is a fault. In the last row textDocument, range and context are all absent,
// yet the null token is what gets reported, so a bad value in that member comes ahead of the
// missing ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeActionRead,
    ::testing::Values(
        ok("{" + kHead + R"(,"context":{"diagnostics":[]}})"),
        ok("{" + kHead + R"(,"context":{"diagnostics":[)" + kDiagnostic +
           R"(],"only":["quickfix","source.fixAll",""],"triggerKind":2},"workDoneToken":3,"partialResultToken":"p"})"),
        missing("{" + kHead + "}", R"(["context"])", marker("CodeActionParams", "context")),
        missing("{" + kHead + R"(,"context":{}})", R"(["context"]["diagnostics"])",
                marker("CodeActionContext", "diagnostics")),
        invalid("{" + kHead + R"(,"context":{"diagnostics":[],"triggerKind":3}})", R"(["context"]["triggerKind"])",
                "CodeActionTriggerKind", "int32"),
        invalid("{" + kHead + R"(,"context":{"diagnostics":[],"triggerKind":null}})", R"(["context"]["triggerKind"])",
                "CodeActionTriggerKind", "null"),
        // An unknown kind is dropped (see below); an element that is no text still fails.
        ok("{" + kHead + R"(,"context":{"diagnostics":[],"only":["quickfix","QuickFix"]}})"),
        invalid("{" + kHead + R"(,"context":{"diagnostics":[],"only":["quickfix",7]}})",
                R"(["context"]["only"][1])", "CodeActionKind", "int32"),
        invalid("{" + kHead + R"(,"context":{"diagnostics":[],"only":null}})", R"(["context"]["only"])",
                "array of CodeActionKind", "null"),
        missing("{" + kHead + R"(,"context":{"diagnostics":[{"message":"m"}]}})",
                R"(["context"]["diagnostics"][0]["range"])", marker("Diagnostic", "range")),
        invalid("{" + kHead + R"(,"context":{"diagnostics":[[]]}})", R"(["context"]["diagnostics"][0])",
                "Diagnostic", "list"),
        missing(R"({"textDocument":{"uri":"u"},"context":{"diagnostics":[]}})", R"(["range"])",
                marker("CodeActionParams", "range")),
        invalid(R"({"partialResultToken":null})", R"(["partialResultToken"])", "either signed integer or string",
                "null")),
    testing_support::readRowNames());

// Kinds are compared with case. Of the five texts sent, "refactor.move", "QuickFix" and "notebook"
// match no known kind and vanish, which leaves "source" and "quickfix" in the order of the
// request.
TEST(CodeActionOnly, UnknownKindsAreDroppedAndKnownOnesKeptInOrder) {
    CodeActionParams params;
    // The assertion ends the test on a fault, since the checks that follow look into params and
    // would mean nothing after a failed read.
    ASSERT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","id":1,"method":"textDocument/codeAction","params":{)" + kHead +
                      R"(,"context":{"diagnostics":[],"only":["refactor.move","source","QuickFix","quickfix",)"
                      R"("notebook"]}}})",
                  &params),
              "ok");
    // Has to come before the list is dereferenced, because reading through an empty optional is
    // undefined behaviour. An EXPECT would report the failure and then carry on into it.
    ASSERT_TRUE(params.context.only.has_value());
    const std::vector<CodeActionKind> expected{CodeActionKind::Source, CodeActionKind::QuickFix};
    // The list is copied into a vector so that both sides have one type. The comparison goes
    // element by element and therefore checks the order too.
    EXPECT_EQ(std::vector<CodeActionKind>(params.context.only->begin(), params.context.only->end()), expected);

    // Only unknown kinds: the list is present and empty, which is not the same as no list.
    ASSERT_EQ(testing_support::getterOutcome(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/codeAction","params":{)" +
                                                 kHead + R"(,"context":{"diagnostics":[],"only":["x.y"]}}})",
                                             &params),
              "ok");
    ASSERT_TRUE(params.context.only.has_value());
    // params is the same object that held Source and QuickFix after the first read. An empty list
    // here also shows that a read replaces the old kinds instead of adding to them.
    EXPECT_TRUE(params.context.only->empty());
}

using ApplyResultRead = testing_support::ParamsRead<ApplyWorkspaceEditResult>;
// The rows hold the bare result object; the message around it is dealt with in CodeActionGetters.
TEST_P(ApplyResultRead, Rows) { check(); }
// Only "applied" is required. The number 1 does not pass for true, and failedChange is an index
// that must not be negative, so -1 is refused although it is an integer. As elsewhere, null is no
// substitute for leaving failureReason out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyResultRead,
    ::testing::Values(ok(R"({"applied":true})"), ok(R"({"applied":false,"failureReason":"busy","failedChange":2})"),
                      missing(R"({"failureReason":"x"})", R"(["applied"])", marker("ApplyWorkspaceEditResult", "applied")),
                      invalid(R"({"applied":1})", R"(["applied"])", "bool", "int32"),
                      invalid(R"({"applied":false,"failedChange":-1})", R"(["failedChange"])", "unsigned integer", "int32"),
                      invalid(R"({"applied":false,"failureReason":null})", R"(["failureReason"])", "string", "null")),
    testing_support::readRowNames());

using ExecuteCommandRead = testing_support::ParamsRead<ExecuteCommandParams>;
TEST_P(ExecuteCommandRead, Rows) { check(); }
// The elements of "arguments" may be of any JSON type, null included, as the second row shows with
// [null,1,"a",{"b":[]}]. The list itself is stricter: null and an object in its place are both
// faults. Faults call a JSON object "map".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteCommandRead,
    ::testing::Values(ok(R"({"command":"autoformatAll"})"),
                      ok(R"({"command":"applyAllCodeActions","arguments":[null,1,"a",{"b":[]}],"workDoneToken":"w"})"),
                      missing(R"({"arguments":[]})", R"(["command"])", marker("ExecuteCommandParams", "command")),
                      invalid(R"({"command":"x","arguments":null})", R"(["arguments"])", "array of any", "null"),
                      invalid(R"({"command":"x","arguments":{}})", R"(["arguments"])", "array of any", "map"),
                      invalid(R"({"command":7})", R"(["command"])", "string", "int32")),
    testing_support::readRowNames());

// Here whole messages are read, not bare records. Two failures are told apart: with nothing to
// read from, the outcome is -32600, and with a value that does not fit the record, it is -32602
// followed by the key path.
TEST(CodeActionGetters, ReadParamsAndTheResultOfAnAnswer) {
    ExecuteCommandParams command;
    EXPECT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","id":1,"method":"workspace/executeCommand","params":{"command":"autoformatAll","arguments":[true]}})",
                  &command),
              "ok");
    EXPECT_EQ(command.command, core::String("autoformatAll"));
    // Guards the dereference in the next check.
    ASSERT_TRUE(command.arguments);
    // The arguments are untyped values, so they are turned back into JSON and compared as text.
    EXPECT_EQ(testing_support::text(toJSON(*command.arguments)), "[true]");
    // Without an output pointer the compiler has nothing to deduce the record from, so the type is
    // spelled out.
    EXPECT_EQ(testing_support::getterOutcome<CodeActionParams>(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/codeAction"})"),
              "-32600 Params are missing");

    // The editor's answer to "workspace/applyEdit": its "result" is read.
    ApplyWorkspaceEditResult answer;
    EXPECT_EQ(testing_support::getterOutcome(
                  R"({"jsonrpc":"2.0","id":"e1","result":{"applied":false,"failureReason":"read-only"}})", &answer),
              "ok");
    EXPECT_FALSE(answer.applied);
    // An optional compared with a plain value is unequal when it is empty, so an unread reason
    // fails the check without any dereference.
    EXPECT_EQ(answer.failureReason, core::String("read-only"));
    // An answer that carries "error" has no "result", and it is reported with the same text as a
    // request without params.
    EXPECT_EQ(testing_support::getterOutcome<ApplyWorkspaceEditResult>(
                  R"({"jsonrpc":"2.0","id":"e1","error":{"code":-32603,"message":"failed"}})"),
              "-32600 Params are missing");
    // The result is present but empty, so this fault is about the member: -32602 with its path,
    // not -32600.
    EXPECT_EQ(testing_support::getterOutcome<ApplyWorkspaceEditResult>(R"({"jsonrpc":"2.0","id":"e1","result":{}})"),
              "-32602 Value not found at [\"applied\"], expected type `" + marker("ApplyWorkspaceEditResult", "applied") +
                  "`");
}

// A range within one line. The protocol's end position is exclusive: range(0, 2, 5) covers
// characters 2, 3 and 4, and range(1, 0, 0) covers nothing, which makes its edit a pure insertion
// at the start of the line.
Range range(uint32_t line, uint32_t from, uint32_t to) { return {{line, from}, {line, to}}; }

// A quick fix as the server makes them: edits in two documents.
WorkspaceEdit twoDocuments() {
    WorkspaceEdit edit;
    // The map sits in an optional and has to exist before the lines below index into it.
    edit.changes.emplace();
    (*edit.changes)[core::String("file:///p/b.k")] = {{range(3, 0, 4), core::String("var")}};
    (*edit.changes)[core::String("file:///p/a.k")] = {{range(0, 2, 5), core::String("x")},
                                                       {range(1, 0, 0), core::String("end\n")}};
    return edit;
}

// Sets the title alone. All other members stay as a new CodeAction has them, so a row shows just
// the members it adds itself.
CodeAction titled(const char* title) {
    CodeAction action;
    action.title = core::String(title);
    return action;
}

// The record that corresponds to kDiagnostic: the same range, 0:0 to 0:3, and the same message.
Diagnostic diagnostic() {
    Diagnostic item;
    item.range = range(0, 0, 3);
    item.message = core::String("legacy syntax");
    return item;
}

// An own type, though it adds nothing, gives these rows a suite of their own; googletest ties test
// bodies and rows together by the fixture's name.
class CodeActionResults : public testing_support::WrittenRecord {};
TEST_P(CodeActionResults, WriteAsGolden) { check("lsp/code_action.golden"); }
// A row holds its name, the protocol type that the written value is checked as, and a function
// that builds the value when called. "|" joins alternative types, and a row that writes an array
// names the type of its elements. The row names become test names, so they must be unique in the
// suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Written, CodeActionResults,
    ::testing::Values(
        WriteCase{"TitleOnly", "CodeAction", [] { return toJSON(titled("Fix")); }},
        WriteCase{"QuickFix", "CodeAction",
                  [] {
                      CodeAction action = titled("Replace legacy syntax");
                      action.kind = CodeActionKind::QuickFix;
                      action.diagnostics = Array<Diagnostic>{diagnostic()};
                      action.isPreferred = true;
                      action.edit = twoDocuments();
                      // A data member holding JSON null is something other than a data member that
                      // is not set.
                      action.data = json("null");
                      return toJSON(action);
                  }},
        WriteCase{"DisabledWithCommand", "CodeAction",
                  [] {
                      CodeAction action = titled("Fix all");
                      action.kind = CodeActionKind::SourceFixAll;
                      action.disabled = CodeAction_disabled{core::String("nothing to fix")};
                      // The last member is the argument list, left unset here. The command in
                      // CommandsAndActions has a list that is set and empty, so both forms are
                      // covered.
                      action.command = Command{core::String("Fix all"), core::String("applyAllCodeActions"), std::nullopt};
                      // Present but without elements, in contrast to the rows that never touch
                      // diagnostics.
                      action.diagnostics.emplace();
                      return toJSON(action);
                  }},
        WriteCase{"CommandsAndActions", "Command|CodeAction",
                  [] {
                      // Each element is a variant of its own, so one list can mix bare commands
                      // and full actions. The result type around it also takes Null, which the
                      // next row uses.
                      return toJSON(CodeActionResult(Array<Variant<Command, CodeAction>>{
                          Command{core::String("Format all"), core::String("autoformatAll"), Array<core::Var>{}},
                          titled("Fix")}));
                  }},
        WriteCase{"NoActions", "null", [] { return toJSON(CodeActionResult(Null{})); }},
        WriteCase{"EmptyEdit", "WorkspaceEdit", [] { return toJSON(WorkspaceEdit{}); }},
        WriteCase{"EmptyChanges", "WorkspaceEdit",
                  [] {
                      WorkspaceEdit edit;
                      // This is the difference from EmptyEdit: the map exists and has no
                      // documents, while there it is not set at all.
                      edit.changes.emplace();
                      return toJSON(edit);
                  }},
        WriteCase{"DocumentEditsWithAndWithoutVersion", "WorkspaceEdit",
                  [] {
                      WorkspaceEdit edit;
                      TextDocumentEdit unversioned;
                      unversioned.textDocument.uri.text = core::String("file:///a.k");
                      // An unknown version is stated as an explicit null. The protocol does not
                      // let the key be dropped, and the conformance test below has a document
                      // without "version" refused.
                      unversioned.textDocument.version = Null{};
                      unversioned.edits.emplace_back(TextEdit{range(0, 0, 1), core::String("a")});
                      // Plain and annotated edits share one list. "ann1" is a reference by key, so
                      // the same key has to be present in changeAnnotations further down.
                      unversioned.edits.emplace_back(
                          AnnotatedTextEdit{range(1, 0, 1), core::String("b"), core::String("ann1")});
                      TextDocumentEdit versioned;
                      // This document gets no edits, so its edit list is written from an empty
                      // array.
                      versioned.textDocument.uri.text = core::String("file:///b.k");
                      versioned.textDocument.version = int32_t(7);
                      // documentChanges is one of two array types: text edits only, as here, or a
                      // mixture with file operations, as in the FileOperations row. Naming the
                      // variant makes the choice explicit.
                      edit.documentChanges = Variant<Array<TextDocumentEdit>, Array<DocumentChange>>(
                          Array<TextDocumentEdit>{unversioned, versioned});
                      // As with changes, the optional map must be created before it is indexed.
                      edit.changeAnnotations.emplace();
                      (*edit.changeAnnotations)[core::String("ann1")] =
                          ChangeAnnotation{core::String("Rename"), true, core::String("renames b")};
                      return toJSON(edit);
                  }},
        WriteCase{"FileOperations", "WorkspaceEdit",
                  [] {
                      WorkspaceEdit edit;
                      // A client carries out such a list in the order given, so the order of the
                      // entries is part of the result: new.k is created by the first entry and
                      // gets its text from the last.
                      Array<DocumentChange> changes;
                      changes.emplace_back(CreateFile{{core::String("file:///new.k")}, CreateFileOptions{true, false},
                                                      core::String("a")});
                      // One option is left unset here, whereas the create entry sets one of its
                      // options to false. The two are different states of an optional flag.
                      changes.emplace_back(RenameFile{{core::String("file:///old.k")}, {core::String("file:///new2.k")},
                                                      RenameFileOptions{std::nullopt, true}, std::nullopt});
                      changes.emplace_back(DeleteFile{{core::String("file:///dir/")}, DeleteFileOptions{true, true},
                                                      std::nullopt});
                      // Leaves out the options record as a whole, unlike the delete entry above
                      // it.
                      changes.emplace_back(DeleteFile{{core::String("file:///gone.k")}, std::nullopt, std::nullopt});
                      changes.emplace_back(TextDocumentEdit{{{core::String("file:///new.k")}, Null{}},
                                                            {TextEdit{range(0, 0, 0), core::String("// new\n")}}});
                      edit.documentChanges = Variant<Array<TextDocumentEdit>, Array<DocumentChange>>(changes);
                      return toJSON(edit);
                  }},
        WriteCase{"ApplyEditParams", "ApplyWorkspaceEditParams",
                  [] { return toJSON(ApplyWorkspaceEditParams{core::String("Magic auto-fixes"), twoDocuments()}); }},
        WriteCase{"ApplyEditParamsWithoutLabel", "ApplyWorkspaceEditParams",
                  [] { return toJSON(ApplyWorkspaceEditParams{std::nullopt, WorkspaceEdit{}}); }}),
    testing_support::NameBy(&testing_support::WriteCase::name));

// The written keys are the protocol's: the delete option is "ignoreIfNotExists" (the create and
// rename key would not conform), and a change annotation map holds annotation records.
TEST(WorkspaceEditConformance, TheCheckerRefusesWhatTheProtocolDoesNot) {
    // Shows that the checker can fail at all; otherwise its agreement in the golden tests would
    // prove nothing. Its answer must differ from the one that conforming params get in the last
    // test of this suite of checks.
    const auto& model = testing_support::metaModel();
    EXPECT_NE(model.check(json(R"({"kind":"delete","uri":"u","options":{"ignoreIfExists":true}})"), "DeleteFile"), "");
    // The edit has no range, and its newText is a number.
    EXPECT_NE(model.check(json(R"({"changes":{"file:///a.k":[{"newText":1}]}})"), "WorkspaceEdit"), "");
    EXPECT_NE(model.check(json(R"({"changeAnnotations":["a1"]})"), "WorkspaceEdit"), "");
    // The document identifier has no "version", not even null.
    EXPECT_NE(model.check(json(R"({"textDocument":{"uri":"u"},"edits":[]})"), "TextDocumentEdit"), "");
}

// Stands in where a handler object is needed. The test compares the pointer and never delivers a
// reply, so process has nothing to do.
struct NoReplies : ReplyHandler {
    void process(Exchange&) override {}
};

TEST(ApplyWorkspaceEditRequest, CarriesANewIdTheHandlerTheModeAndTheRequestText) {
    auto handler = std::make_shared<NoReplies>();
    const ApplyWorkspaceEditParams params{core::String("fixes"), twoDocuments()};
    const LSP::ApplyWorkspaceEditRequest first(params, handler, ReplyExpected::None);
    // Built from the same params as the first request, so that a difference between the ids cannot
    // come from the content. It also shows that a request can be made without a handler.
    const LSP::ApplyWorkspaceEditRequest second(params, nullptr, ReplyExpected::Once);
    // An id may be a number or a text. get_if gives null for the wrong alternative, and the
    // assertion stops the test before id is dereferenced.
    const auto* id = std::get_if<core::String>(&first.id);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->size(), 36u);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.replyHandler, handler);
    EXPECT_EQ(first.replyMode, ReplyExpected::None);
    EXPECT_EQ(second.replyMode, ReplyExpected::Once);

    const core::Var message = json(first.text.toStdString().c_str());
    // Parsing and writing again must give back the same characters, so the request has no extra
    // white space and its keys are in the writer's order.
    EXPECT_EQ(testing_support::text(message), first.text.toStdString());  // compact already
    // An answer repeats the id found in the text. If it differed from first.id, the answer could
    // not be matched with this request.
    EXPECT_EQ(message.get(core::Var("id"), false).toString(), *id);
    EXPECT_EQ(message.get(core::Var("method"), false).toString(), core::String("workspace/applyEdit"));
    EXPECT_EQ(message.get(core::Var("jsonrpc"), false).toString(), core::String("2.0"));
    EXPECT_EQ(testing_support::text(message.get(core::Var("params"), false)), testing_support::text(toJSON(params)));
    EXPECT_EQ(testing_support::metaModel().check(message.get(core::Var("params"), false), "ApplyWorkspaceEditParams"), "");
}

}  // namespace
