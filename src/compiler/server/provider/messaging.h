// The server's questions to the user ("window/showMessageRequest") and the handler of their
// answers. The messages themselves are built by compiler/server/messaging.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/server/messaging.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"
#include "compiler/server/session.h"
#include "core/string.h"

namespace compiler::provider {

// The session's `UserQuestions`.
class Messaging final : public Provider, public UserQuestions {
public:
    using Action = UserQuestions::Action;
    using ActionTable = std::unordered_map<core::String, Action, StringHash>;

    using Provider::Provider;

    // Asks the user to pick one of the titles; the answer runs the handler of the picked title.
    // Main thread only.
    void showMessageRequest(const core::String& message, int32_t type, ActionTable actions,
                            std::optional<std::vector<core::String>> titles);
    void showMessageRequest(const core::String& message, int32_t type,
                            std::vector<std::pair<core::String, Action>> actions) override;

    // Receives the client's answers to "window/showMessageRequest".
    void process(support::JSON::Exchange& exchange) override;

    // The action tables of the questions still waiting for their answer, by request id.
    std::unordered_map<RequestId, ActionTable, RequestIdHash> pendingActions;
};

}  // namespace compiler::provider
