// The notifications and requests that the server sends on its own, and the answers to its
// questions to the user.
#include "compiler/server/provider/messaging.h"
#include "core/log_source.h"

#include "core/log.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The method names, one shared text each.
#define KESTRO_METHOD(name, text)               \
    const core::String& name() {                \
        static const core::String value(text);  \
        return value;                           \
    }
KESTRO_METHOD(publishDiagnosticsMethod, "textDocument/publishDiagnostics")
KESTRO_METHOD(semanticHighlightingMethod, "textDocument/semanticHighlighting")
KESTRO_METHOD(filelistChangedMethod, "workspace/filelistChanged")
KESTRO_METHOD(progressMethod, "$/progress")
KESTRO_METHOD(logMessageMethod, "window/logMessage")
KESTRO_METHOD(showMessageMethod, "window/showMessage")
KESTRO_METHOD(workDoneProgressCreateMethod, "window/workDoneProgress/create")
KESTRO_METHOD(semanticTokensRefreshMethod, "workspace/semanticTokens/refresh")
KESTRO_METHOD(showMessageRequestMethod, "window/showMessageRequest")
#undef KESTRO_METHOD

}  // namespace

core::String Messaging::notification(const core::String& method, const std::optional<core::Var>& params) {
    support::JSON::LSP::NotificationMessage message;
    message.jsonrpc = support::JSON::jsonRpcVersion();
    message.method = method;
    message.params = params;
    return support::JSON::toText(support::JSON::toJSON(message));
}

RequestId Messaging::newRequestId() { return support::JSON::LSP::newRequestId(); }

ServerRequest Messaging::request(const core::String& method, const std::optional<core::Var>& params,
                                 std::shared_ptr<Provider> handler, ReplyExpected mode) {
    support::JSON::LSP::RequestMessage message;
    message.jsonrpc = support::JSON::jsonRpcVersion();
    message.id = newRequestId();
    message.method = method;
    message.params = params;
    ServerRequest request{message.id, std::move(handler), mode, core::String()};
    request.text = support::JSON::toText(support::JSON::toJSON(message));
    return request;
}

void Messaging::send(ServerRequest&& request) {
    support::JSON::sendRequest(request.text, request.id, std::move(request.handler), request.mode);
}

core::String Messaging::publishDiagnostics(const support::JSON::LSP::PublishDiagnosticsParams& params) {
    return notification(publishDiagnosticsMethod(), support::JSON::toJSON(params));
}

core::String Messaging::semanticHighlighting(const support::JSON::LSP::SemanticHighlightingParams& params) {
    return notification(semanticHighlightingMethod(), support::JSON::toJSON(params));
}

core::String Messaging::filelistChanged(const support::JSON::LSP::FilelistChangedParams& params) {
    return notification(filelistChangedMethod(), support::JSON::toJSON(params));
}

core::String Messaging::progress(const ProgressToken& token, const core::Var& value) {
    return notification(progressMethod(), support::JSON::toJSON(support::JSON::LSP::ProgressParams{token, value}));
}

ServerRequest Messaging::workDoneProgressCreate(const ProgressToken& token, std::shared_ptr<Provider> handler,
                                                ReplyExpected mode) {
    return request(workDoneProgressCreateMethod(),
                   support::JSON::toJSON(support::JSON::LSP::WorkDoneProgressCreateParams{token}), std::move(handler),
                   mode);
}

ServerRequest Messaging::semanticTokensRefresh(std::shared_ptr<Provider> handler, ReplyExpected mode) {
    return request(semanticTokensRefreshMethod(), std::nullopt, std::move(handler), mode);
}

void Messaging::logMessage(const core::String& message, int32_t type) {
    support::JSON::send(
        notification(logMessageMethod(), support::JSON::toJSON(support::JSON::LSP::LogMessageParams{type, message})));
}

void Messaging::showMessage(const core::String& message, int32_t type) {
    support::JSON::send(notification(showMessageMethod(),
                                     support::JSON::toJSON(support::JSON::LSP::ShowMessageParams{type, message})));
}

void Messaging::showMessageRequest(const core::String& message, int32_t type, ActionTable actions,
                                   std::optional<std::vector<core::String>> titles) {
    support::JSON::LSP::ShowMessageRequestParams params{type, message, std::nullopt};
    if (titles) {
        params.actions.emplace();
        params.actions->reserve(titles->size());
        for (core::String& title : *titles) params.actions->push_back({std::move(title)});
    }
    ServerRequest built = request(showMessageRequestMethod(), support::JSON::toJSON(params), shared_from_this(),
                                  ReplyExpected::Once);
    pendingActions[built.id] = std::move(actions);
    send(std::move(built));
}

void Messaging::showMessageRequest(const core::String& message, int32_t type,
                                   std::vector<std::pair<core::String, Action>> actions) {
    ActionTable table;
    std::vector<core::String> titles;
    titles.reserve(actions.size());
    for (auto& [title, action] : actions) {
        titles.push_back(title);
        table[title] = std::move(action);
    }
    showMessageRequest(message, type, std::move(table), std::move(titles));
}

void Messaging::process(support::JSON::Exchange& exchange) {
    RequestId id;
    if (!toRequestId(exchange.responseId(), id)) return;
    auto entry = pendingActions.find(id);
    if (entry == pendingActions.end()) return;
    // The entry leaves the table before a handler runs: a handler may ask the next question,
    // which adds to the table.
    ActionTable actions = std::move(entry->second);
    pendingActions.erase(entry);

    support::JSON::Variant<support::JSON::LSP::MessageActionItem, support::JSON::Null> answer;
    if (!support::JSON::getParams(exchange, answer)) return;
    const auto* item = std::get_if<support::JSON::LSP::MessageActionItem>(&answer);
    if (item == nullptr) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::provider::Messaging::process",
                   core::string::Formatter(core::String("Show Message Request has no content")));
        return;
    }
    const auto action = actions.find(item->title);
    if (action == actions.end()) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::provider::Messaging::process",
                   core::String("Answer \"%1\" is not found").arg(item->title));
        return;
    }
    if (!action->second) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::provider::Messaging::process",
                   core::String("Answer \"%1\" has no handler").arg(item->title));
        return;
    }
    action->second();
}

}  // namespace compiler::provider
