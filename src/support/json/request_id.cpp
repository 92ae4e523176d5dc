// Text forms and tests of request ids and progress tokens.
#include "support/json/request_id.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace support::JSON::LSP {

namespace {

core::String quoted(const core::String& text) { return core::String("\"") + text + core::String("\""); }

}  // namespace

RequestId newRequestId() {
    // One generator per thread: the generator is not safe to share, and requests are built on the
    // main thread and, for progress, on pool threads.
    thread_local boost::uuids::random_generator generator;
    return RequestId(core::String(boost::uuids::to_string(generator())));
}

core::String idToText(const RequestId& id) {
    if (const int32_t* number = std::get_if<int32_t>(&id)) return core::String::number(*number);
    return quoted(std::get<core::String>(id));
}

core::String idToText(const ResponseId& id) {
    if (const int32_t* number = std::get_if<int32_t>(&id)) return core::String::number(*number);
    if (const core::String* text = std::get_if<core::String>(&id)) return quoted(*text);
    return core::String("null");
}

ResponseId toResponseId(const RequestId& id) {
    if (const int32_t* number = std::get_if<int32_t>(&id)) return ResponseId(*number);
    return ResponseId(std::get<core::String>(id));
}

bool toRequestId(const ResponseId& id, RequestId& out) {
    if (const int32_t* number = std::get_if<int32_t>(&id)) {
        out = *number;
        return true;
    }
    if (const core::String* text = std::get_if<core::String>(&id)) {
        out = *text;
        return true;
    }
    return false;
}

bool isProgressTokenSet(const ProgressToken& token) {
    if (const int32_t* number = std::get_if<int32_t>(&token)) return *number != 0;
    return !std::get<core::String>(token).isEmpty();
}

}  // namespace support::JSON::LSP
