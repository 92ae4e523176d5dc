// Helpers of the provider tests: JSON values from texts, and an output that keeps what the
// providers send instead of writing it.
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

namespace testing_support {

// The JSON value of a text, with JSON null read as the record layer's null value.
inline core::Var json(const std::string& text) {
    return object::parseJson(core::String(text), support::JSON::details::nullValue());
}

// Keeps every message text and every reply registration while it is installed.
class CapturedOutput final : public support::JSON::MessageOutput {
public:
    struct Registration {
        compiler::RequestId id;
        std::shared_ptr<support::JSON::ReplyHandler> handler;
        compiler::ReplyExpected mode;
    };

    CapturedOutput() : m_previous(support::JSON::setMessageOutput(this)) {}
    ~CapturedOutput() override { support::JSON::setMessageOutput(m_previous); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void send(const core::String& text) override { texts.push_back(text.toStdString()); }
    void registerServerRequest(const compiler::RequestId& id, std::shared_ptr<support::JSON::ReplyHandler> handler,
                               compiler::ReplyExpected mode) override {
        registrations.push_back({id, std::move(handler), mode});
    }

    // The messages sent so far as values.
    std::vector<core::Var> messages() const {
        std::vector<core::Var> out;
        for (const std::string& text : texts) out.push_back(json(text));
        return out;
    }

    std::vector<std::string> texts;
    std::vector<Registration> registrations;

private:
    support::JSON::MessageOutput* m_previous;
};

}  // namespace testing_support
