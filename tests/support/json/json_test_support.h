// Helpers of the record-layer tests: JSON text to values as the server reads it (JSON null
// becomes the null object), and an output that captures what the layer sends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/parse_json.h"
#include "support/json/messages.h"

namespace testing_support {

inline core::Var json(const char* text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

// Compact text of a value, as every outgoing message is written.
inline std::string text(const core::Var& value) { return support::JSON::toText(value).toStdString(); }

// Named apart from the provider tests' own capturing output: both live in one test program.
namespace json_layer {

struct RegisteredRequest {
    support::JSON::LSP::RequestId id;
    std::shared_ptr<support::JSON::ReplyHandler> handler;
    support::JSON::ReplyExpected mode;
    size_t sentBefore;  // how many messages had been sent when the handler was registered
};

// Installed for its scope: every message of support::JSON::send lands in `sent`.
class CapturedOutput final : public support::JSON::MessageOutput {
public:
    CapturedOutput() : m_previous(support::JSON::setMessageOutput(this)) {}
    ~CapturedOutput() override { support::JSON::setMessageOutput(m_previous); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void send(const core::String& message) override { sent.push_back(message.toStdString()); }
    void registerServerRequest(const support::JSON::LSP::RequestId& id,
                               std::shared_ptr<support::JSON::ReplyHandler> handler,
                               support::JSON::ReplyExpected mode) override {
        registered.push_back({id, std::move(handler), mode, sent.size()});
    }

    std::vector<std::string> sent;
    std::vector<RegisteredRequest> registered;

private:
    support::JSON::MessageOutput* m_previous;
};

}  // namespace json_layer

using json_layer::CapturedOutput;
using json_layer::RegisteredRequest;

}  // namespace testing_support
