// The parameter records that only the lifecycle and messaging providers read or write.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/string.h"
#include "support/json/json_mapping.h"
#include "support/json/lsp_symbols.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

// "$/cancelRequest": the id of the request to cancel.
struct CancelParams {
    RequestId id;
};
KESTRO_JSON_DECLARE_RECORD(CancelParams);

// "window/workDoneProgress/create": the token the server wants to report under.
struct WorkDoneProgressCreateParams {
    ProgressToken token;
};
KESTRO_JSON_DECLARE_RECORD(WorkDoneProgressCreateParams);

// One action of "window/showMessageRequest", and the client's answer naming the one picked.
struct MessageActionItem {
    core::String title;
};
KESTRO_JSON_DECLARE_RECORD(MessageActionItem);

// "window/logMessage" and "window/showMessage".
struct LogMessageParams {
    int32_t type = 0;
    core::String message;
};
KESTRO_JSON_DECLARE_RECORD(LogMessageParams);
struct ShowMessageParams {
    int32_t type = 0;
    core::String message;
};
KESTRO_JSON_DECLARE_RECORD(ShowMessageParams);

// "window/showMessageRequest": "actions" only when the caller offers titles.
struct ShowMessageRequestParams {
    int32_t type = 0;
    core::String message;
    Optional<Array<MessageActionItem>> actions;
};
KESTRO_JSON_DECLARE_RECORD(ShowMessageRequestParams);

}  // namespace support::JSON::LSP
