// The parameter records that only the lifecycle and messaging providers read or write.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/server/request_id.h"
#include "core/string.h"

namespace support::JSON::LSP {

// "$/cancelRequest": the id of the request to cancel.
struct CancelParams {
    compiler::RequestId id;
};

// "window/workDoneProgress/cancel": the token of the progress to cancel.
struct WorkDoneProgressCancelParams {
    compiler::ProgressToken token;
};

// "window/workDoneProgress/create": the token the server wants to report under.
struct WorkDoneProgressCreateParams {
    compiler::ProgressToken token;
};

// One action of "window/showMessageRequest", and the client's answer naming the one picked.
struct MessageActionItem {
    core::String title;
};

// "window/logMessage" and "window/showMessage".
struct LogMessageParams {
    int32_t type = 0;
    core::String message;
};
struct ShowMessageParams {
    int32_t type = 0;
    core::String message;
};

// "window/showMessageRequest": "actions" only when the caller offers titles.
struct ShowMessageRequestParams {
    int32_t type = 0;
    core::String message;
    std::optional<std::vector<MessageActionItem>> actions;
};

}  // namespace support::JSON::LSP
