// The requests that wait for the analysed project (waiting_requests.h). Main thread only.
#include "compiler/server/project/waiting_requests.h"

#include <utility>

#include "compiler/server/analysis/server_log.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"
#include "core/log_source.h"
#include "support/json/messages.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// Text for the log lines only; cancel() matches on the id as the client wrote it instead.
core::String requestText(const support::JSON::Exchange& exchange) { return idToText(exchange.requestId()); }

}  // namespace

// Defined here because the header only forward-declares Exchange, and destroying the list's
// unique_ptr members needs the complete type.
WaitingRequests::WaitingRequests() = default;
WaitingRequests::~WaitingRequests() = default;

void WaitingRequests::add(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) {
    // Logged before the move below, since the message reads the id and method from `exchange`.
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::WaitingRequests::add", [&] {
        return core::String("Storing request id=%1 \"%2\" until parsed").arg(requestText(exchange)).arg(exchange.method());
    });
    Waiting entry;
    entry.exchange = std::make_unique<support::JSON::Exchange>(std::move(exchange));
    entry.processor = std::move(processor);
    m_requests.push_back(std::move(entry));
}

void WaitingRequests::runAll() {
    while (!m_requests.empty()) {
        // The entry stays in the list while its processor runs. Appending to a std::list leaves
        // this reference valid, and a request added during the run is reached by the same loop.
        Waiting& entry = m_requests.front();
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::WaitingRequests::runAll", [&] {
            return core::String("Processing postponed request id=%1 \"%2\"")
                .arg(requestText(*entry.exchange))
                .arg(entry.exchange->method());
        });
        provider::runGuarded(*entry.processor, *entry.exchange);
        // Destroying the entry writes its answer, so this must come before the next request runs.
        m_requests.pop_front();
    }
}

void WaitingRequests::dropAll() { answerAll(ContentModified, "Content modified, project reparsing needed"); }

void WaitingRequests::refuseAll() { answerAll(RequestFailed, shuttingDown); }

void WaitingRequests::answerAll(int32_t code, const char* message) {
    while (!m_requests.empty()) {
        Waiting& entry = m_requests.front();
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::WaitingRequests::answerAll", [&] {
            return core::String("Dropping request \"%1\"").arg(requestText(*entry.exchange));
        });
        // Only records the error; the pop that follows sends it by destroying the exchange.
        entry.exchange->setError(code, core::String(message));
        m_requests.pop_front();
    }
}

// Scans the whole list without stopping at a match: with waiting ids 7, 8, 7, cancelling 7 answers
// both and leaves 8.
void WaitingRequests::cancel(const core::String& writtenId) {
    for (auto entry = m_requests.begin(); entry != m_requests.end();) {
        if (entry->exchange->writtenId() == writtenId) {
            entry->exchange->setError(RequestCancelled, core::String("Cancelled by client"));
            // erase() returns the following entry, so the loop advances itself only when nothing
            // matched.
            entry = m_requests.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace compiler
