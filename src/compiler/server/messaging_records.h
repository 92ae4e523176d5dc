// The parameter records of the messages the server sends on its own (messaging.h) and of the
// client's answer to its questions to the user.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "support/json/json_mapping.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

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
