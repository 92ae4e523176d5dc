// The ids that tie the answers of JSON-RPC requests to their requests, the progress tokens of
// work-done progress (which have the same form), and how the answers to a request the server
// sent are handled.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

#include "core/string.h"

namespace support::JSON {

namespace LSP {

// An integer or a text. Two ids are equal only with the same alternative and value: the integer
// 7 and the text "7" are different ids. (std::variant is the record layer's Variant.)
using RequestId = std::variant<int32_t, core::String>;
// The id of a response, which may also be null (the monostate, the record layer's Null). The
// reader tries the alternatives in this order.
using ResponseId = std::variant<int32_t, core::String, std::monostate>;
// A work-done progress token; the integer 0 stands for no token.
using ProgressToken = RequestId;

// An integer in decimal, a text between double quote characters (not escaped).
core::String idToText(const RequestId& id);
// As above; a null id is written "null".
core::String idToText(const ResponseId& id);

// The response id that answers a request id.
ResponseId toResponseId(const RequestId& id);
// The request id of a response id; false for a null id.
bool toRequestId(const ResponseId& id, RequestId& out);

// A new random request id: the 36-character text of a version-4 UUID. Callable from any thread.
RequestId newRequestId();

// True for a non-zero integer or a non-empty text.
bool isProgressTokenSet(const ProgressToken& token);

}  // namespace LSP

// How the answers to one request of the server are handled.
enum class ReplyExpected : uint32_t {
    Once = 0,  // the registration ends with the first answer without error
    Many = 1,  // the registration stays; every answer reaches the handler
    None = 2,  // the registration stays; an answer without handler is accepted silently
};

class Exchange;

// Takes the answers to one request the server sent, on the main thread. The server's providers
// are such handlers. An error answer is logged and reaches only a handler that takes refusals:
// one whose request the server must go on from whatever the client answers.
class ReplyHandler {
public:
    virtual ~ReplyHandler() = default;
    virtual void process(Exchange& exchange) = 0;
    virtual bool takesRefusals() const { return false; }
};

// Hash of the text of a core::String, for the hash maps keyed by method names and ids.
struct StringHash {
    size_t operator()(const core::String& text) const noexcept {
        return std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
    }
};

struct RequestIdHash {
    size_t operator()(const LSP::RequestId& id) const noexcept {
        if (const int32_t* number = std::get_if<int32_t>(&id)) return std::hash<int32_t>()(*number);
        return StringHash()(std::get<core::String>(id)) ^ 0x9e3779b97f4a7c15ull;
    }
};

}  // namespace support::JSON
