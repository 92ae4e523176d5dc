// The record layer's request ids, progress tokens and reply modes by their short names inside the
// server and its providers; the types themselves belong to the record layer.
#pragma once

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

}  // namespace compiler
