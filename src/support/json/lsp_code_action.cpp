// Field lists of the code action and workspace edit records, and the applyEdit request.
#include "support/json/lsp_code_action.h"

#include <utility>

#include "support/json/json_record.h"
#include "support/json/messages.h"

namespace support::JSON::LSP {

ApplyWorkspaceEditRequest::ApplyWorkspaceEditRequest(const ApplyWorkspaceEditParams& params,
                                                     std::shared_ptr<ReplyHandler> handler, ReplyExpected mode)
    : id(newRequestId()), replyHandler(std::move(handler)), replyMode(mode) {
    RequestMessage message;
    message.jsonrpc = jsonRpcVersion();
    message.id = id;
    message.method = core::String("workspace/applyEdit");
    message.params = toJSON(params);
    text = toText(toJSON(message));
}

}  // namespace support::JSON::LSP

KESTRO_JSON_RECORD(CodeActionContext, "CodeActionContext",
                   KESTRO_JSON_FIELD(CodeActionContext, diagnostics),
                   KESTRO_JSON_FIELD(CodeActionContext, only),
                   KESTRO_JSON_FIELD(CodeActionContext, triggerKind))

KESTRO_JSON_RECORD(CodeActionParams, "CodeActionParams",
                   KESTRO_JSON_FIELD(CodeActionParams, workDoneToken),
                   KESTRO_JSON_FIELD(CodeActionParams, partialResultToken),
                   KESTRO_JSON_FIELD(CodeActionParams, textDocument),
                   KESTRO_JSON_FIELD(CodeActionParams, range),
                   KESTRO_JSON_FIELD(CodeActionParams, context))

KESTRO_JSON_RECORD(OptionalVersionedTextDocumentIdentifier, "OptionalVersionedTextDocumentIdentifier",
                   KESTRO_JSON_FIELD(OptionalVersionedTextDocumentIdentifier, uri),
                   KESTRO_JSON_FIELD(OptionalVersionedTextDocumentIdentifier, version))

KESTRO_JSON_RECORD(TextDocumentEdit, "TextDocumentEdit",
                   KESTRO_JSON_FIELD(TextDocumentEdit, textDocument),
                   KESTRO_JSON_FIELD(TextDocumentEdit, edits))

KESTRO_JSON_RECORD(CreateFileOptions, "CreateFileOptions",
                   KESTRO_JSON_FIELD(CreateFileOptions, overwrite),
                   KESTRO_JSON_FIELD(CreateFileOptions, ignoreIfExists))

KESTRO_JSON_RECORD(RenameFileOptions, "RenameFileOptions",
                   KESTRO_JSON_FIELD(RenameFileOptions, overwrite),
                   KESTRO_JSON_FIELD(RenameFileOptions, ignoreIfExists))

KESTRO_JSON_RECORD(DeleteFileOptions, "DeleteFileOptions",
                   KESTRO_JSON_FIELD(DeleteFileOptions, recursive),
                   KESTRO_JSON_FIELD(DeleteFileOptions, ignoreIfNotExists))

KESTRO_JSON_RECORD(CreateFile, "CreateFile",
                   KESTRO_JSON_CONSTANT("kind", "create"),
                   KESTRO_JSON_FIELD(CreateFile, uri),
                   KESTRO_JSON_FIELD(CreateFile, options),
                   KESTRO_JSON_FIELD(CreateFile, annotationId))

KESTRO_JSON_RECORD(RenameFile, "RenameFile",
                   KESTRO_JSON_CONSTANT("kind", "rename"),
                   KESTRO_JSON_FIELD(RenameFile, oldUri),
                   KESTRO_JSON_FIELD(RenameFile, newUri),
                   KESTRO_JSON_FIELD(RenameFile, options),
                   KESTRO_JSON_FIELD(RenameFile, annotationId))

KESTRO_JSON_RECORD(DeleteFile, "DeleteFile",
                   KESTRO_JSON_CONSTANT("kind", "delete"),
                   KESTRO_JSON_FIELD(DeleteFile, uri),
                   KESTRO_JSON_FIELD(DeleteFile, options),
                   KESTRO_JSON_FIELD(DeleteFile, annotationId))

KESTRO_JSON_RECORD(ChangeAnnotation, "ChangeAnnotation",
                   KESTRO_JSON_FIELD(ChangeAnnotation, label),
                   KESTRO_JSON_FIELD(ChangeAnnotation, needsConfirmation),
                   KESTRO_JSON_FIELD(ChangeAnnotation, description))

KESTRO_JSON_RECORD(WorkspaceEdit, "WorkspaceEdit",
                   KESTRO_JSON_FIELD(WorkspaceEdit, changes),
                   KESTRO_JSON_FIELD(WorkspaceEdit, documentChanges),
                   KESTRO_JSON_FIELD(WorkspaceEdit, changeAnnotations))

KESTRO_JSON_RECORD(CodeAction_disabled, "CodeAction_disabled",
                   KESTRO_JSON_FIELD(CodeAction_disabled, reason))

KESTRO_JSON_RECORD(CodeAction, "CodeAction",
                   KESTRO_JSON_FIELD(CodeAction, title),
                   KESTRO_JSON_FIELD(CodeAction, kind),
                   KESTRO_JSON_FIELD(CodeAction, diagnostics),
                   KESTRO_JSON_FIELD(CodeAction, isPreferred),
                   KESTRO_JSON_FIELD(CodeAction, disabled),
                   KESTRO_JSON_FIELD(CodeAction, edit),
                   KESTRO_JSON_FIELD(CodeAction, command),
                   KESTRO_JSON_FIELD(CodeAction, data))

KESTRO_JSON_RECORD(ApplyWorkspaceEditParams, "ApplyWorkspaceEditParams",
                   KESTRO_JSON_FIELD(ApplyWorkspaceEditParams, label),
                   KESTRO_JSON_FIELD(ApplyWorkspaceEditParams, edit))

KESTRO_JSON_RECORD(ApplyWorkspaceEditResult, "ApplyWorkspaceEditResult",
                   KESTRO_JSON_FIELD(ApplyWorkspaceEditResult, applied),
                   KESTRO_JSON_FIELD(ApplyWorkspaceEditResult, failureReason),
                   KESTRO_JSON_FIELD(ApplyWorkspaceEditResult, failedChange))

KESTRO_JSON_RECORD(ExecuteCommandParams, "ExecuteCommandParams",
                   KESTRO_JSON_FIELD(ExecuteCommandParams, workDoneToken),
                   KESTRO_JSON_FIELD(ExecuteCommandParams, command),
                   KESTRO_JSON_FIELD(ExecuteCommandParams, arguments))
