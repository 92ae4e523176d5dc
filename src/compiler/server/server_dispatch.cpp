// compiler::Server: dispatch of incoming messages by server state, the reply handlers of the
// server's own requests, and the routing of answers to progress-token requests.
#include "compiler/server/server.h"
#include "core/log_source.h"

#include <optional>

#include "compiler/server/provider/lifecycle.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/timing_scope.h"
#include "compiler/type_library/type_library.h"
#include "core/log.h"
#include "support/json/messages.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The time a request took, logged as "<name>: <ms> ms". Every message has one, every keystroke
// too: for a debugging log only.
compiler::TimingScope requestTiming(core::String name) {
    return compiler::TimingScope(std::move(name), core::Log::ENGINE, core::Log::DEBUG,
                                 core::SourceInfo(kSource, __LINE__, "compiler::Server::process"));
}

}  // namespace

bool Server::processRead() {
    ReadBacklog::Read read = m_backlog.take();
    if (!read.dropped) return process(read.message, read.text, read.lastOfItsReader);
    // A later message replaced it; the reader's count goes on as though it had been dispatched.
    if (read.lastOfItsReader && readersPending != 0) --readersPending;
    submitInput();
    return false;
}

bool Server::process(const core::Var& message, const core::String& text, bool lastOfItsReader) {
    // The last message that a reader read is dispatched: once every armed reader's is, the next
    // read may be armed.
    if (lastOfItsReader && readersPending != 0) --readersPending;
    support::JSON::Exchange exchange(message, text);
    const auto kind = exchange.kind();
    if (kind == support::JSON::Exchange::Request || kind == support::JSON::Exchange::Notification) {
        const uint32_t current = state.load();
        auto found = dispatch.registry.find(current);
        if (found == dispatch.registry.end()) {
            KESTRO_LOG(core::Log::ENGINE, core::Log::CRITICAL, kSource, "compiler::Server::process",
                       core::String("Invalid server state %1").arg(current));
            return true;
        }
        // Only initialize (the one message of a new server) is answered without the rendered
        // standard library; everything after may read the engine items' declaration tokens and
        // plain notes, which the rendering sets, so it waits for the background rendering here.
        if (current != New) type_library::TypeLibraryImpl::processLibrary().renderStandardLibrary();
        StateRecord& record = found->second;
        const core::String method = exchange.method();
        KESTRO_SERVER_LOG_LAZY(core::Log::VERBOSE, kSource, "compiler::Server::process",
                  [&] { return core::String("Request %1").arg(method); });
        const compiler::TimingScope timing = requestTiming(core::String("Request %1 processing").arg(method).toString());

        auto transition = record.stateChanging.find(method);
        if (transition != record.stateChanging.end()) {
            // A provider that fails answers its request with -32603 and leaves the state as it was.
            const StateRecord::Transition& entry = transition->second;
            if (!entry.provider || provider::processGuarded(*entry.provider, exchange)) state.store(entry.nextState);
        } else {
            auto other = record.others.find(method);
            if (other != record.others.end())
                provider::processGuarded(*other->second, exchange);
            else
                exchange.setError(record.defaultErrorCode, record.defaultErrorMessage, core::Var());
        }
    } else if (kind == support::JSON::Exchange::Response) {
        dispatchResponse(exchange);
    }

    if (state.load() == Exited) return true;
    KESTRO_SERVER_LOG(core::Log::DEBUG, kSource, "compiler::Server::process", "Waiting for input...");
    submitInput();
    return false;
}

bool Server::dispatchResponse(support::JSON::Exchange& exchange) {
    const ResponseId responseId = exchange.responseId();
    const auto& error = exchange.responseError();
    RequestId id;
    if (!toRequestId(responseId, id)) {
        if (error && error->data)
            KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::process",
                       core::String("Response with null Id has error: code: %1, message: %2, data: %3")
                           .arg(error->code)
                           .arg(error->message)
                           .arg(core::String(*error->data)));
        else if (error)
            KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::process",
                       core::String("Response with null Id has error: code: %1, message: %2")
                           .arg(error->code)
                           .arg(error->message));
        else
            KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Server::process", "Response has null Id");
        return false;
    }

    if (error) {
        if (error->data)
            KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::process",
                       core::String("Response with Id %1 has error: code: %2, message: %3, data: %4")
                           .arg(idToText(id))
                           .arg(error->code)
                           .arg(error->message)
                           .arg(core::String(*error->data)));
        else
            KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::process",
                       core::String("Response with Id %1 has error: code: %2, message: %3")
                           .arg(idToText(id))
                           .arg(error->code)
                           .arg(error->message));
        // Only a handler that takes refusals (a progress token's, the settings registration's)
        // hears of an error answer; any other leaves its registration in place.
        auto entry = dispatch.serverRequests.find(id);
        if (entry == dispatch.serverRequests.end() || !entry->second.handler ||
            !entry->second.handler->takesRefusals())
            return false;
    }

    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::process",
              [&] { return core::String("Request id=%1").arg(idToText(id)); });
    const compiler::TimingScope timing = requestTiming(core::String("Request id=%1 processing").arg(idToText(id)).toString());

    auto entry = dispatch.serverRequests.find(id);
    if (entry == dispatch.serverRequests.end()) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::process",
                   core::String("Response with Id %1 is not registered for an answer").arg(idToText(id)));
        return false;
    }
    std::shared_ptr<support::JSON::ReplyHandler> handler = entry->second.handler;
    const ReplyExpected mode = entry->second.mode;
    if (mode == ReplyExpected::Once) {
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::process",
                  [&] { return core::String("ReplyExpected::Once id=%1").arg(idToText(id)); });
        dispatch.serverRequests.erase(entry);
    }
    if (handler) {
        provider::processGuarded(*handler, exchange);
    } else if (mode != ReplyExpected::None) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "compiler::Server::process",
                   core::String("No provider found for response with Id %1").arg(idToText(id)));
    }
    return true;
}

void Server::registerServerRequest(const RequestId& id, std::shared_ptr<support::JSON::ReplyHandler> handler,
                                   ReplyExpected mode) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::registerServerRequest");
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::registerServerRequest",
              [&] { return core::String("Register server request id=%1").arg(idToText(id)); });
    dispatch.serverRequests.emplace(id, ServerRequest{std::move(handler), mode});
}

}  // namespace compiler
