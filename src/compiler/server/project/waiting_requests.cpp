// Requests that need the analysed project wait here while a reparse is due: they run in arrival
// order once it has ended, or are answered with an error when a newer change makes their answer
// stale or the client cancels them. Main thread only.
#include <utility>

#include "compiler/server/provider/provider.h"
#include "compiler/server/project/server_project.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "core/log_source.h"
#include "support/json/messages.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

core::String requestText(const support::JSON::Exchange& exchange) {
    return idToText(exchange.requestId());
}

// The answer of a request that needs the analysis once the server is stopping its work
// (RequestFailed): the analysis may be unfinished and no reparse will finish it.
constexpr const char* kShuttingDown = "Shutting down";

}  // namespace

void ServerProject::whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) {
    if (support::ThreadPoolManager::stopRequested()) {
        exchange.setError(RequestFailed, core::String(kShuttingDown));
        return;
    }
    if (schedule.parsed) {
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::ServerProject::whenParsed", [&] {
            return core::String("Processing request id=%1 \"%2\" now").arg(requestText(exchange)).arg(exchange.method());
        });
        processor->run(exchange);
        return;
    }
    // Nothing has asked for a reparse yet (no start file and no document opened or changed since
    // the start): the request would wait for ever, so it asks for one, which answers it from what
    // the server holds (at least the library). Asked before it is stored, so the drop that comes
    // with scheduling cannot answer it.
    if (schedule.reparseRequestCount == 0 && !schedule.reparseRequestPending) reparseProjectLater(0);
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::whenParsed", [&] {
        return core::String("Storing request id=%1 \"%2\" until parsed").arg(requestText(exchange)).arg(exchange.method());
    });
    WaitingRequest entry;
    entry.exchange = std::make_unique<support::JSON::Exchange>(std::move(exchange));
    entry.processor = std::move(processor);
    schedule.waitingRequests.push_back(std::move(entry));
}

void ServerProject::processWaitingQueue() {
    while (!schedule.waitingRequests.empty()) {
        WaitingRequest& entry = schedule.waitingRequests.front();
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::processWaitingQueue", [&] {
            return core::String("Processing postponed request id=%1 \"%2\"")
                .arg(requestText(*entry.exchange))
                .arg(entry.exchange->method());
        });
        // One processor's failure answers its own request -32603; the requests after it still run.
        provider::runGuarded(*entry.processor, *entry.exchange);
        schedule.waitingRequests.pop_front();
    }
}

void ServerProject::dropWaitingQueue() { answerWaitingQueue(ContentModified, "Content modified, project reparsing needed"); }

void ServerProject::refuseWaitingQueue() { answerWaitingQueue(RequestFailed, kShuttingDown); }

void ServerProject::answerWaitingQueue(int32_t code, const char* message) {
    while (!schedule.waitingRequests.empty()) {
        WaitingRequest& entry = schedule.waitingRequests.front();
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::dropWaitingQueue", [&] {
            return core::String("Dropping request \"%1\"").arg(requestText(*entry.exchange));
        });
        entry.exchange->setError(code, core::String(message));
        schedule.waitingRequests.pop_front();
    }
}

void ServerProject::cancelWaitingRequest(const core::String& writtenId) {
    for (auto entry = schedule.waitingRequests.begin(); entry != schedule.waitingRequests.end();) {
        if (entry->exchange->writtenId() == writtenId) {
            entry->exchange->setError(RequestCancelled, core::String("Cancelled by client"));
            entry = schedule.waitingRequests.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace compiler
