// The record layer's request ids, progress tokens and reply modes by their short names inside the
// server and its providers; the types themselves belong to the record layer.
#pragma once

#include <cstdint>

#include "support/json/request_id.h"

namespace compiler {

using support::JSON::ReplyExpected;
using support::JSON::RequestIdHash;
using support::JSON::StringHash;
using support::JSON::LSP::idToText;
using support::JSON::LSP::isProgressTokenSet;
using support::JSON::LSP::ProgressToken;
using support::JSON::LSP::RequestId;
using support::JSON::LSP::ResponseId;
using support::JSON::LSP::toRequestId;

// The protocol's errors of the requests that the server answers without running them: cancelled
// by the client, made stale by a change, or understood but not to be carried out.
enum ResponseError : int32_t { RequestCancelled = -32800, ContentModified = -32801, RequestFailed = -32803 };

}  // namespace compiler
