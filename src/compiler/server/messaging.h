// The messages the server sends on its own initiative, built from their params: notifications,
// and requests whose answers come back to a registered handler. Below both the server core and
// the providers, which send them; it knows neither (docs/layers.txt).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/string.h"
#include "compiler/server/messaging_records.h"
#include "core/var.h"
#include "support/json/lsp_core.h"
#include "support/json/request_id.h"

namespace compiler::messages {

using support::JSON::ReplyExpected;
using support::JSON::ReplyHandler;
using support::JSON::LSP::ProgressToken;
using support::JSON::LSP::RequestId;

// A server request as built, ready to be sent and registered.
struct ServerRequest {
    RequestId id;
    std::shared_ptr<ReplyHandler> handler;  // may be empty
    ReplyExpected mode = ReplyExpected::Once;
    core::String text;
};

// LSP message types of "window/logMessage" and "window/showMessage".
enum MessageType : int32_t { MessageError = 1, MessageWarning = 2, MessageInfo = 3, MessageLog = 4 };

// Builders: each returns what it built and sends nothing.
core::String publishDiagnostics(const support::JSON::LSP::PublishDiagnosticsParams& params);
core::String semanticHighlighting(const support::JSON::LSP::SemanticHighlightingParams& params);
core::String filelistChanged(const support::JSON::LSP::FilelistChangedParams& params);
core::String progress(const ProgressToken& token, const core::Var& value);
ServerRequest workDoneProgressCreate(const ProgressToken& token, std::shared_ptr<ReplyHandler> handler,
                                     ReplyExpected mode);
ServerRequest semanticTokensRefresh(std::shared_ptr<ReplyHandler> handler, ReplyExpected mode);
ServerRequest showMessageRequest(const support::JSON::LSP::ShowMessageRequestParams& params,
                                 std::shared_ptr<ReplyHandler> handler);
// "client/registerCapability" of one registration of `method`, whose id is the method too: the
// server registers each method once per run.
ServerRequest registerCapability(const core::String& method, const core::Var& registerOptions,
                                 std::shared_ptr<ReplyHandler> handler, ReplyExpected mode);

// The common builders of every message the server sends: "params" only when given.
core::String notification(const core::String& method, const std::optional<core::Var>& params);
ServerRequest request(const core::String& method, const std::optional<core::Var>& params,
                      std::shared_ptr<ReplyHandler> handler, ReplyExpected mode);
// A new random request id: the 36-character text of a version-4 UUID.
RequestId newRequestId();
// Hands a built request to the writer, then registers its handler under its id.
void send(ServerRequest&& request);

// Senders: build and write at once. Callable from any thread.
void logMessage(const core::String& message, int32_t type);
void showMessage(const core::String& message, int32_t type);

}  // namespace compiler::messages
