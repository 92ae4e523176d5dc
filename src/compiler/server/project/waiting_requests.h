// compiler::WaitingRequests: the requests that need the analysed project and wait while a reparse
// is due. They run in arrival order once it has ended, or are answered with an error when a newer
// change makes their answer stale, the work stops, or the client cancels them. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "compiler/server/project_facade.h"
#include "core/string.h"

namespace support::JSON {
class Exchange;
}  // namespace support::JSON

namespace compiler {

class WaitingRequests {
public:
    WaitingRequests();
    ~WaitingRequests();
    WaitingRequests(const WaitingRequests&) = delete;
    WaitingRequests& operator=(const WaitingRequests&) = delete;

    // The request waits: its exchange is moved in, with the processor that answers it.
    void add(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor);
    // Runs every waiting request in arrival order, each answered before the next runs; one
    // processor's failure answers its own request -32603 and the requests after it still run.
    void runAll();
    // Answers every waiting request -32801 "Content modified, project reparsing needed" without
    // running it (a new reparse is scheduled), or -32803 "Shutting down" (the reparse they wait
    // for was stopped).
    void dropAll();
    void refuseAll();
    // Answers every waiting request whose id the client wrote as the JSON text `writtenId` -32800
    // "Cancelled by client"; the others keep their places.
    void cancel(const core::String& writtenId);
    size_t size() const { return m_requests.size(); }

    // The answer of a request that needs the analysis once the server is stopping its work
    // (RequestFailed): the analysis may be unfinished and no reparse will finish it.
    static constexpr const char* shuttingDown = "Shutting down";

private:
    void answerAll(int32_t code, const char* message);

    // A request that waits for the parsed project: the processor goes before the exchange, whose
    // destruction writes the answer.
    struct Waiting {
        std::unique_ptr<support::JSON::Exchange> exchange;
        std::unique_ptr<MessageProcessor> processor;
    };
    std::list<Waiting> m_requests;
};

}  // namespace compiler
