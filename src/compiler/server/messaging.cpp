// The notifications and requests that the server sends on its own, built from their params.
#include "compiler/server/messaging.h"

#include "compiler/server/messaging_records.h"
#include "support/json/lsp_workspace.h"
#include "support/json/messages.h"

namespace compiler::messages {

namespace {

// The method names, one shared text each.
#define KESTRO_METHOD(name, text)               \
    const core::String& name() {                \
        static const core::String value(text);  \
        return value;                           \
    }
// Builds the JSON-RPC texts of outgoing notifications and requests. Typed params become a
// core::Var through toJSON, and the two common builders, notification and request, wrap them with
// version and method and render the text. A notification is just that text, while a request
// travels as a ServerRequest that keeps id, handler and reply mode beside it until send passes it
// on. Only logMessage and showMessage build and send in one call. Each method name is a
// function-local static, made on first use and then shared by reference, which is safe across
// threads.
KESTRO_METHOD(publishDiagnosticsMethod, "textDocument/publishDiagnostics")
KESTRO_METHOD(semanticHighlightingMethod, "textDocument/semanticHighlighting")
KESTRO_METHOD(filelistChangedMethod, "workspace/filelistChanged")
KESTRO_METHOD(progressMethod, "$/progress")
KESTRO_METHOD(logMessageMethod, "window/logMessage")
KESTRO_METHOD(showMessageMethod, "window/showMessage")
KESTRO_METHOD(workDoneProgressCreateMethod, "window/workDoneProgress/create")
KESTRO_METHOD(semanticTokensRefreshMethod, "workspace/semanticTokens/refresh")
KESTRO_METHOD(showMessageRequestMethod, "window/showMessageRequest")
KESTRO_METHOD(registerCapabilityMethod, "client/registerCapability")
#undef KESTRO_METHOD

}  // namespace

// An empty optional is passed through as it is, which differs from params that hold an empty
// object.
core::String notification(const core::String& method, const std::optional<core::Var>& params) {
    support::JSON::LSP::NotificationMessage message;
    message.jsonrpc = support::JSON::jsonRpcVersion();
    message.method = method;
    message.params = params;
    return support::JSON::toText(support::JSON::toJSON(message));
}

RequestId newRequestId() { return support::JSON::LSP::newRequestId(); }

// The id is drawn once and goes both into the message and into the returned ServerRequest, so the
// answer to this text can be matched to this handler. Every call draws a new id, so building twice
// gives two distinct requests.
ServerRequest request(const core::String& method, const std::optional<core::Var>& params,
                      std::shared_ptr<ReplyHandler> handler, ReplyExpected mode) {
    support::JSON::LSP::RequestMessage message;
    message.jsonrpc = support::JSON::jsonRpcVersion();
    message.id = newRequestId();
    message.method = method;
    message.params = params;
    // The id is copied out of the message, which still needs its own for the rendering below; the
    // text is filled in last.
    ServerRequest request{message.id, std::move(handler), mode, core::String()};
    request.text = support::JSON::toText(support::JSON::toJSON(message));
    return request;
}

// The handler is moved out, so the request is spent afterwards and must not be sent a second time.
void send(ServerRequest&& request) {
    support::JSON::sendRequest(request.text, request.id, std::move(request.handler), request.mode);
}

core::String publishDiagnostics(const support::JSON::LSP::PublishDiagnosticsParams& params) {
    return notification(publishDiagnosticsMethod(), support::JSON::toJSON(params));
}

core::String semanticHighlighting(const support::JSON::LSP::SemanticHighlightingParams& params) {
    return notification(semanticHighlightingMethod(), support::JSON::toJSON(params));
}

core::String filelistChanged(const support::JSON::LSP::FilelistChangedParams& params) {
    return notification(filelistChangedMethod(), support::JSON::toJSON(params));
}

// The value is already a core::Var and is placed beside the token unchanged; its shape is up to
// the caller.
core::String progress(const ProgressToken& token, const core::Var& value) {
    return notification(progressMethod(), support::JSON::toJSON(support::JSON::LSP::ProgressParams{token, value}));
}

// The token inside the params is not the id of the request: the client answers to the id, and
// later progress notifications carry the token.
ServerRequest workDoneProgressCreate(const ProgressToken& token, std::shared_ptr<ReplyHandler> handler,
                                     ReplyExpected mode) {
    return request(workDoneProgressCreateMethod(),
                   support::JSON::toJSON(support::JSON::LSP::WorkDoneProgressCreateParams{token}), std::move(handler),
                   mode);
}

// This request has no params, hence the nullopt.
ServerRequest semanticTokensRefresh(std::shared_ptr<ReplyHandler> handler, ReplyExpected mode) {
    return request(semanticTokensRefreshMethod(), std::nullopt, std::move(handler), mode);
}

// The reply mode is fixed here, unlike in the other request builders, which leave it to the
// caller.
ServerRequest showMessageRequest(const support::JSON::LSP::ShowMessageRequestParams& params,
                                 std::shared_ptr<ReplyHandler> handler) {
    return request(showMessageRequestMethod(), support::JSON::toJSON(params), std::move(handler), ReplyExpected::Once);
}

// The params hold a list, filled here with a single registration. As its id is the method name, a
// second call for the same method would repeat the id.
ServerRequest registerCapability(const core::String& method, const core::Var& registerOptions,
                                 std::shared_ptr<ReplyHandler> handler, ReplyExpected mode) {
    support::JSON::LSP::Registration registration;
    registration.id = method;
    registration.method = method;
    registration.registerOptions = registerOptions;
    support::JSON::LSP::RegistrationParams params;
    params.registrations.push_back(std::move(registration));
    return request(registerCapabilityMethod(), support::JSON::toJSON(params), std::move(handler), mode);
}

// The type is passed on as a plain number without a range check: MessageWarning puts 2 into the
// params. Callers should use the MessageType values.
void logMessage(const core::String& message, int32_t type) {
    support::JSON::send(
        notification(logMessageMethod(), support::JSON::toJSON(support::JSON::LSP::LogMessageParams{type, message})));
}

// Differs from logMessage only in the method name and the params record.
void showMessage(const core::String& message, int32_t type) {
    support::JSON::send(notification(showMessageMethod(),
                                     support::JSON::toJSON(support::JSON::LSP::ShowMessageParams{type, message})));
}

}  // namespace compiler::messages
