// Everything the server says to the client on its own initiative: notifications, and requests
// whose answers come back to a registered handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/server/provider/provider.h"
#include "compiler/server/provider/provider_records.h"
#include "compiler/server/server_ids.h"
#include "support/json/lsp_core.h"
#include "core/string.h"
#include "core/var.h"

namespace compiler::provider {

// A server request as built, ready to be sent and registered.
struct ServerRequest {
    RequestId id;
    std::shared_ptr<Provider> handler;  // may be empty
    ReplyExpected mode = ReplyExpected::Once;
    core::String text;
};

// LSP message types of "window/logMessage" and "window/showMessage".
enum MessageType : int32_t { MessageError = 1, MessageWarning = 2, MessageInfo = 3, MessageLog = 4 };

class Messaging final : public Provider {
public:
    using Action = std::function<void()>;
    using ActionTable = std::unordered_map<core::String, Action, StringHash>;

    using Provider::Provider;

    // Builders: each returns what it built and sends nothing.
    static core::String publishDiagnostics(const support::JSON::LSP::PublishDiagnosticsParams& params);
    static core::String semanticHighlighting(const support::JSON::LSP::SemanticHighlightingParams& params);
    static core::String filelistChanged(const support::JSON::LSP::FilelistChangedParams& params);
    static core::String progress(const ProgressToken& token, const core::Var& value);
    static ServerRequest workDoneProgressCreate(const ProgressToken& token,
                                                std::shared_ptr<Provider> handler, ReplyExpected mode);
    static ServerRequest semanticTokensRefresh(std::shared_ptr<Provider> handler, ReplyExpected mode);

    // The common builders of every message the server sends: "params" only when given.
    static core::String notification(const core::String& method, const std::optional<core::Var>& params);
    static ServerRequest request(const core::String& method, const std::optional<core::Var>& params,
                                 std::shared_ptr<Provider> handler, ReplyExpected mode);
    // A new random request id: the 36-character text of a version-4 UUID.
    static RequestId newRequestId();
    // Hands a built request to the writer, then registers its handler under its id.
    static void send(ServerRequest&& request);

    // Senders: build and write at once. Callable from any thread.
    static void logMessage(const core::String& message, int32_t type);
    static void showMessage(const core::String& message, int32_t type);

    // Asks the user to pick one of the titles; the answer runs the handler of the picked title.
    // Main thread only.
    void showMessageRequest(const core::String& message, int32_t type, ActionTable actions,
                            std::optional<std::vector<core::String>> titles);
    void showMessageRequest(const core::String& message, int32_t type,
                            std::vector<std::pair<core::String, Action>> actions);

    // Receives the client's answers to "window/showMessageRequest".
    void process(support::JSON::Exchange& exchange) override;

    // The action tables of the questions still waiting for their answer, by request id.
    std::unordered_map<RequestId, ActionTable, RequestIdHash> pendingActions;
};

}  // namespace compiler::provider
