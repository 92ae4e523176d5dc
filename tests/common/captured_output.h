// An output of the JSON message layer that keeps what is sent instead of writing it: every
// message text and every registration of a handler for the reply to a request of the server.
// Installed for its scope. It is the one place that follows the MessageOutput interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/var.h"
#include "objects/parse_json.h"
#include "support/json/json_mapping.h"
#include "support/json/messages.h"
#include "support/json/request_id.h"

namespace testing_support {

class CapturedOutput final : public support::JSON::MessageOutput {
public:
    struct Registration {
        support::JSON::LSP::RequestId id;
        std::shared_ptr<support::JSON::ReplyHandler> handler;
        support::JSON::ReplyExpected mode;
        size_t sentBefore;  // how many messages had been sent when the handler was registered
    };

    CapturedOutput() : m_previous(support::JSON::setMessageOutput(this)) {}
    ~CapturedOutput() override { support::JSON::setMessageOutput(m_previous); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void send(const core::String& text) override { texts.push_back(text.toStdString()); }
    void registerServerRequest(const support::JSON::LSP::RequestId& id,
                               std::shared_ptr<support::JSON::ReplyHandler> handler,
                               support::JSON::ReplyExpected mode) override {
        registrations.push_back({id, std::move(handler), mode, texts.size()});
    }

    // The messages sent so far as values, JSON null read as the record layer's null value.
    std::vector<core::Var> messages() const {
        std::vector<core::Var> out;
        for (const std::string& text : texts) {
            out.push_back(object::parseJson(core::String(text), support::JSON::details::nullValue()));
        }
        return out;
    }

    std::vector<std::string> texts;
    std::vector<Registration> registrations;

private:
    support::JSON::MessageOutput* m_previous;
};

}  // namespace testing_support
