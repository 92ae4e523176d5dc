// compiler::ProjectHost: what the project asks of whoever runs it. The server implements it over
// its main loop, its pool, its record and its work-done progress; a test implements it over a
// queue of its own. The project sends its notifications through the record layer's own output
// (support::JSON::send) and is given the session, the main thread and its cooldown when it is made,
// so these few operations are all it sees of the host.
#pragma once

#include <cstdint>
#include <functional>

namespace compiler {

class DocumentStore;

namespace provider {
class Progress;
}  // namespace provider

class ProjectHost {
public:
    // One unit of work for the main loop; returns true to end the loop.
    using Event = std::function<bool()>;

    virtual ~ProjectHost() = default;

    // Appends an event to the main loop's queue and wakes the loop. Any thread.
    virtual void postEvent(Event event) = 0;
    // Whether events wait behind the one that runs: in the batch the loop runs, or posted since.
    // Main thread.
    virtual bool eventsWaiting() = 0;
    // Runs `due` on a pool thread once `milliseconds` have passed; the function returned stops a
    // timer that still sleeps. Empty, and nothing runs, while the host runs no loop (no event
    // posted from a thread of the project's would be taken then).
    virtual std::function<void()> startTimer(uint64_t milliseconds, std::function<void()> due) = 0;
    // Whether the host runs its loop: only then may a thread of the project's post to it.
    virtual bool runsLoop() const = 0;
    // The work-done progress that reports a reparse to the editor.
    virtual provider::Progress& progress() = 0;
    // The texts a reparse read from disk, those the store read after its `since`-th read, go to
    // the conversation's record (when one is kept). Main thread.
    virtual void recordTextsRead(DocumentStore& documents, uint64_t since) = 0;
    // The input is read on while long work holds the main thread (`on` at its start, off at its
    // end; they may nest), so that a shutdown read meanwhile can stop it. Main thread.
    virtual void readAhead(bool on) = 0;
    // The pool threads hand the memory their heaps freed back to the system. Main thread.
    virtual void releasePoolMemory() = 0;
};

}  // namespace compiler
