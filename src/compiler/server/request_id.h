// The ids that tie the answers of JSON-RPC requests to their requests, and the progress tokens
// of work-done progress, which have the same form.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

#include "core/string.h"

namespace compiler {

// An integer or a text. Two ids are equal only with the same alternative and value: the integer
// 7 and the text "7" are different ids.
using RequestId = std::variant<int32_t, core::String>;
// The id of a response, which may also be null (the monostate).
using ResponseId = std::variant<std::monostate, int32_t, core::String>;
// A work-done progress token; the integer 0 stands for no token.
using ProgressToken = RequestId;

// How the answers to one request of the server are handled.
enum class ReplyExpected : uint32_t {
    Once = 0,  // the registration ends with the first answer without error
    Many = 1,  // the registration stays; every answer reaches the handler
    None = 2,  // the registration stays; an answer without handler is accepted silently
};

// An integer in decimal, a text between double quote characters (not escaped).
core::String idToText(const RequestId& id);
// As above; a null id is written "null".
core::String idToText(const ResponseId& id);

// The request id of a response id; false for a null id.
bool toRequestId(const ResponseId& id, RequestId& out);

// True for a non-zero integer or a non-empty text.
bool isProgressTokenSet(const ProgressToken& token);

// Hash of the text of a core::String, for the hash maps keyed by method names and ids.
struct StringHash {
    size_t operator()(const core::String& text) const noexcept {
        return std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
    }
};

struct RequestIdHash {
    size_t operator()(const RequestId& id) const noexcept {
        if (const int32_t* number = std::get_if<int32_t>(&id)) return std::hash<int32_t>()(*number);
        return StringHash()(std::get<core::String>(id)) ^ 0x9e3779b97f4a7c15ull;
    }
};

}  // namespace compiler
