// Helpers of the provider tests: JSON values from texts, and the output that keeps what the
// providers send instead of writing it (common/captured_output.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "core/var.h"
#include "objects/parse_json.h"
#include "support/json/json_mapping.h"
#include "support/json/messages.h"
#include "common/captured_output.h"

namespace testing_support {

// The JSON value of a text, with JSON null read as the record layer's null value.
inline core::Var json(const std::string& text) {
    return object::parseJson(core::String(text), support::JSON::details::nullValue());
}

}  // namespace testing_support
