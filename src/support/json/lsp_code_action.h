// Code actions and the edits they carry: the parameters of "textDocument/codeAction" and of
// "workspace/executeCommand" are read; code actions, workspace edits and the
// "workspace/applyEdit" request are written, and the editor's answer to that request is read.
#pragma once

#include <cstdint>
#include <memory>

#include "support/json/json_mapping.h"
#include "support/json/lsp_client_capabilities_value_set.h"
#include "support/json/lsp_core.h"
#include "support/json/lsp_enums.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

struct CodeActionContext {
    Array<Diagnostic> diagnostics;  // the editor's diagnostics for the range
    // Kinds this server does not know are dropped, as in the client's capability sets: a newer
    // editor's kind must not fail the whole request.
    Optional<ValueSet<CodeActionKind>> only;
    Optional<CodeActionTriggerKind> triggerKind;
};
KESTRO_JSON_DECLARE_RECORD(CodeActionContext);

struct CodeActionParams {
    Optional<ProgressToken> workDoneToken;
    Optional<ProgressToken> partialResultToken;
    TextDocumentIdentifier textDocument;
    Range range;
    CodeActionContext context;
};
KESTRO_JSON_DECLARE_RECORD(CodeActionParams);

struct OptionalVersionedTextDocumentIdentifier {
    DocumentUri uri;
    Variant<int32_t, Null> version;  // null: the edit does not depend on a version
};
KESTRO_JSON_DECLARE_RECORD(OptionalVersionedTextDocumentIdentifier);

struct TextDocumentEdit {
    OptionalVersionedTextDocumentIdentifier textDocument;
    Array<Variant<TextEdit, AnnotatedTextEdit>> edits;
};
KESTRO_JSON_DECLARE_RECORD(TextDocumentEdit);

// The file operations: each writes its fixed "kind".
struct CreateFileOptions {
    Optional<bool> overwrite;
    Optional<bool> ignoreIfExists;
};
KESTRO_JSON_DECLARE_RECORD(CreateFileOptions);

struct RenameFileOptions {
    Optional<bool> overwrite;
    Optional<bool> ignoreIfExists;
};
KESTRO_JSON_DECLARE_RECORD(RenameFileOptions);

struct DeleteFileOptions {
    Optional<bool> recursive;
    Optional<bool> ignoreIfNotExists;
};
KESTRO_JSON_DECLARE_RECORD(DeleteFileOptions);

struct CreateFile {
    DocumentUri uri;
    Optional<CreateFileOptions> options;
    Optional<core::String> annotationId;
};
KESTRO_JSON_DECLARE_RECORD(CreateFile);

struct RenameFile {
    DocumentUri oldUri;
    DocumentUri newUri;
    Optional<RenameFileOptions> options;
    Optional<core::String> annotationId;
};
KESTRO_JSON_DECLARE_RECORD(RenameFile);

struct DeleteFile {
    DocumentUri uri;
    Optional<DeleteFileOptions> options;
    Optional<core::String> annotationId;
};
KESTRO_JSON_DECLARE_RECORD(DeleteFile);

struct ChangeAnnotation {
    core::String label;
    Optional<bool> needsConfirmation;
    Optional<core::String> description;
};
KESTRO_JSON_DECLARE_RECORD(ChangeAnnotation);

using DocumentChange = Variant<TextDocumentEdit, CreateFile, RenameFile, DeleteFile>;

// The server fills only "changes" (edit lists by document URI, written in byte order of the
// URIs); the other members are written when set.
struct WorkspaceEdit {
    Optional<ObjectMap<Array<TextEdit>>> changes;
    Optional<Variant<Array<TextDocumentEdit>, Array<DocumentChange>>> documentChanges;
    Optional<ObjectMap<ChangeAnnotation>> changeAnnotations;
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceEdit);

struct CodeAction_disabled {
    core::String reason;
};
KESTRO_JSON_DECLARE_RECORD(CodeAction_disabled);

struct CodeAction {
    core::String title;
    Optional<CodeActionKind> kind;
    Optional<Array<Diagnostic>> diagnostics;
    Optional<bool> isPreferred;
    Optional<CodeAction_disabled> disabled;
    Optional<WorkspaceEdit> edit;
    Optional<Command> command;
    Optional<core::Var> data;
};
KESTRO_JSON_DECLARE_RECORD(CodeAction);

using CodeActionResult = Variant<Array<Variant<Command, CodeAction>>, Null>;

// The "params" of "workspace/applyEdit".
struct ApplyWorkspaceEditParams {
    Optional<core::String> label;
    WorkspaceEdit edit;
};
KESTRO_JSON_DECLARE_RECORD(ApplyWorkspaceEditParams);

// The "result" of the editor's answer to "workspace/applyEdit".
struct ApplyWorkspaceEditResult {
    bool applied = false;
    Optional<core::String> failureReason;
    Optional<uint32_t> failedChange;  // the index of the change that failed
};
KESTRO_JSON_DECLARE_RECORD(ApplyWorkspaceEditResult);

struct ExecuteCommandParams {
    Optional<ProgressToken> workDoneToken;
    core::String command;  // for example "applyAllCodeActions" or "autoformatAll"
    Optional<Array<core::Var>> arguments;
};
KESTRO_JSON_DECLARE_RECORD(ExecuteCommandParams);

// One "workspace/applyEdit" request, built and ready for support::JSON::sendRequest (messages.h),
// which sends the text and then registers the handler under the id.
struct ApplyWorkspaceEditRequest {
    ApplyWorkspaceEditRequest(const ApplyWorkspaceEditParams& params, std::shared_ptr<ReplyHandler> handler,
                              ReplyExpected mode);

    RequestId id;  // a new random UUID text
    std::shared_ptr<ReplyHandler> replyHandler;
    ReplyExpected replyMode;
    core::String text;  // the whole request as compact JSON text
};

}  // namespace support::JSON::LSP
