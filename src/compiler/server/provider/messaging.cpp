// The server's questions to the user and their answers.
#include "compiler/server/provider/messaging.h"
#include "core/log_source.h"

#include "core/log.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace {

// Asks the user questions and routes each answer back to its handler. The overload that takes
// pairs turns them into a table and a title list and passes both to the other overload, which
// builds the request, files the table in pendingActions under the request's id and sends it. When
// the reply arrives, process takes the table out by that id and runs the handler whose title
// matches.
KESTRO_LOG_SOURCE(kSource);

}  // namespace

void Messaging::showMessageRequest(const core::String& message, int32_t type, ActionTable actions,
                                   std::optional<std::vector<core::String>> titles) {
    support::JSON::LSP::ShowMessageRequestParams params{type, message, std::nullopt};
    // Without titles the request's actions stay absent, which is not the same as an empty list.
    if (titles) {
        params.actions.emplace();
        params.actions->reserve(titles->size());
        for (core::String& title : *titles) params.actions->push_back({std::move(title)});
    }
    messages::ServerRequest built = messages::showMessageRequest(params, shared_from_this());
    // Filed before the send, and while `built` still holds its id: the next line moves it away.
    pendingActions[built.id] = std::move(actions);
    messages::send(std::move(built));
}

void Messaging::showMessageRequest(const core::String& message, int32_t type,
                                   std::vector<std::pair<core::String, Action>> actions) {
    ActionTable table;
    std::vector<core::String> titles;
    titles.reserve(actions.size());
    for (auto& [title, action] : actions) {
        titles.push_back(title);
        // With a repeated title the last action wins: {"Yes", a}, {"Yes", b} offers "Yes" twice,
        // and either choice runs b.
        table[title] = std::move(action);
    }
    showMessageRequest(message, type, std::move(table), std::move(titles));
}

void Messaging::process(support::JSON::Exchange& exchange) {
    RequestId id;
    if (!toRequestId(exchange.responseId(), id)) return;
    auto entry = pendingActions.find(id);
    if (entry == pendingActions.end()) return;
    // The entry leaves the table before a handler runs: a handler may ask the next question,
    // which adds to the table.
    ActionTable actions = std::move(entry->second);
    pendingActions.erase(entry);

    support::JSON::Variant<support::JSON::LSP::MessageActionItem, support::JSON::Null> answer;
    // The question is already out of the table here, so an answer that does not read still uses it
    // up.
    if (!support::JSON::getParams(exchange, answer)) return;
    const auto* item = std::get_if<support::JSON::LSP::MessageActionItem>(&answer);
    if (item == nullptr) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::provider::Messaging::process",
                   core::string::Formatter(core::String("Show Message Request has no content")));
        return;
    }
    const auto action = actions.find(item->title);
    if (action == actions.end()) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::provider::Messaging::process",
                   core::String("Answer \"%1\" is not found").arg(item->title));
        return;
    }
    // Calling an empty std::function would throw std::bad_function_call.
    if (!action->second) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::provider::Messaging::process",
                   core::String("Answer \"%1\" has no handler").arg(item->title));
        return;
    }
    action->second();
}

}  // namespace compiler::provider
