// The parameter records that only the lifecycle providers read; those of the server's own
// messages are in compiler/server/messaging_records.h.
#pragma once

#include "support/json/json_mapping.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {

// "$/cancelRequest": the id of the request to cancel.
struct CancelParams {
    RequestId id;
};
KESTRO_JSON_DECLARE_RECORD(CancelParams);

}  // namespace support::JSON::LSP
