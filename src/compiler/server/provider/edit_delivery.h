// compiler::provider::EditDelivery: hands the edits of a workspace command to the editor so that
// none is ever applied to a text other than the one it was made from, and the user still gets
// them when the text changed on the way.
//
// An edit is made on the text the server holds, while the editor may already hold a newer one:
// the user typed after the command, or the editor has not sent its last changes yet. A client
// that takes versioned edits ("documentChanges") refuses an edit whose document's version is not
// the one the edit names; each client checks in its own way. VS Code's refuses the whole edit and
// eglot stops at the first stale document after applying the ones before it: both check every
// document of a request, so one request carries all files. Neovim checks only the first document
// of a request (and answers "applied" after refusing): every open document gets a request of its
// own, and the files that are not open go together in one more; so does a client the server does
// not know. The delivery then watches each open document: its next text is the edited one
// (taken), the edited one with more typing after it (taken as well), or another one (the editor
// had a newer text and left the edit alone): the edit is made again on the newest text once the
// document has been quiet for a moment, and sent again. A send counts toward giving up only when
// the editor had the text it was made on; one that typing outdated on its way counts toward a far
// higher bound. A file that could not be changed is reported to the command, which tells the
// user. A request waits for its answer as long as the editor is there: eglot asks the user before
// it applies an edit, and the user may read the list of files for a minute; only a change of one
// of its documents (a stale edit, made again as above) goes on without it. A file that
// the user opens while its edits are being made or sent goes on as an open document: its edits
// name the version the editor has, and are made again first when the opened text is not the one
// they were made from. A client without versioned edits gets one request with "changes", as every
// client did before: nothing can protect its documents. Nothing is sent for files without edits.
//
// The command's own answer waits for the editor's answers to the first requests (or for a few
// seconds), so that the edit requests go out before it, as clients expect; but not for eglot
// (ClientFacts::clientAnswersCommandFirst): its request of the command gives up after ten seconds
// and ends the question an edit asks meanwhile, so the command is answered first and the edits
// follow a moment later in a write of their own (Emacs 28's reader, given the answer and an edit
// in one read, leaves the edit unread until the server writes again). An edit of such a client
// that is not answered within a moment is followed by one more message (a log line, which eglot
// shows nowhere), which has it read should it have come with the answer all the same.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"
#include "support/json/lsp_core.h"

namespace support::JSON {
class Exchange;
namespace LSP {
struct WorkspaceEdit;
}  // namespace LSP
}  // namespace support::JSON

namespace compiler::provider {

// The edits of one file, made on the text the server holds for it (an open document's, else the
// file's as a parse reads it), and what they hold for the command's count.
struct FileEdits {
    std::string path;
    std::vector<support::JSON::LSP::TextEdit> edits;
    uint64_t applied = 0;  // the fixes the edits carry
    uint64_t skipped = 0;  // the fixes left out because they overlapped one of them
};

class EditDelivery final : public Provider {
public:
    // Makes a file's edits again on the text the server holds now; none when the file cannot be
    // made (an unfinished analysis, a file the command cannot read).
    using Remake = std::function<std::optional<FileEdits>(const std::string& path)>;
    // How a delivery ended: the files whose edits the editor took (with the edits it took) and
    // those left unchanged although they needed edits (refused, or given up on); `accepted` when
    // the editor applied anything (a request answered "applied", or an edited text seen) or
    // nothing needed sending, which a command that reports its work waits for.
    struct Outcome {
        std::vector<FileEdits> taken;
        std::vector<std::string> unchanged;
        bool accepted = false;
    };
    using Finished = std::function<void(const Outcome& outcome)>;

    // How long the command's answer waits for the editor's answers to the first requests; how
    // long an answer "applied" waits for the change that shows the edit before it is believed; how
    // long a refusal waits for the change that shows why (eglot sends changes half a second after
    // the last key); how long a document whose edits are to be made again must go without a change
    // first: longer than the pause between two keys and than Neovim's 150 ms between two changes it
    // sends, so that the edits are made on the text the user stopped at, not once per key; for a
    // client that has the command answered first, how long the edits go out behind that answer,
    // and how long an edit waits for its answer before the server writes once more
    // (milliseconds). These are the defaults; see Waits.
    static constexpr uint64_t commandAnswerWait = 5000;
    static constexpr uint64_t appliedChangeWait = 2000;
    static constexpr uint64_t refusedChangeWait = 5000;
    static constexpr uint64_t quietWait = 400;
    static constexpr uint64_t behindAnswerWait = 200;
    static constexpr uint64_t unreadWait = 1000;
    // The waits a delivery keeps: the defaults above, each taken at one percentage (1 to 1000), so
    // that their order stays. The end-to-end tests, whose scripted editors and users keep the same
    // share of their own clocks, shorten them all (or lengthen them, where a test holds the
    // editor back) through the option edit-wait-percent, which no help shows; without it the
    // defaults hold.
    struct Waits {
        uint64_t commandAnswer = commandAnswerWait;
        uint64_t appliedChange = appliedChangeWait;
        uint64_t refusedChange = refusedChangeWait;
        uint64_t quiet = quietWait;
        uint64_t behindAnswer = behindAnswerWait;
        uint64_t unread = unreadWait;

        static Waits atPercent(uint32_t percent);
    };
    // The waits of the process, at the option's percentage, taken once.
    static const Waits& processWaits();

    // How many sends of one file the editor may take or refuse with the text they were made on,
    // and how many the user's typing may outdate on their way, before the file is left as it is.
    static constexpr uint32_t maxSends = 5;
    static constexpr uint32_t maxOutdatedSends = 20;
    // How many times in a row a send, or the remaking of the edits of documents that went quiet,
    // waits behind the events that came before it (an editor that writes without a pause must not
    // hold the edits back for ever).
    static constexpr uint32_t maxDeferredSends = 64;
    static constexpr uint32_t maxRebuiltSends = 3;

    // Sends `files` (the first edits, made just now) and sees them through; `command` is the
    // command's exchange, its result already set, answered once the first requests have been
    // answered (may be null). `finished` runs once, when every file is settled. Main thread.
    static void start(Context* context, std::unique_ptr<support::JSON::Exchange> command, std::vector<FileEdits> files,
                      Remake remake, Finished finished);

    explicit EditDelivery(Context* context);
    ~EditDelivery() override;

    // The editor's answer to one of the delivery's edit requests.
    void process(support::JSON::Exchange& exchange) override;
    bool takesRefusals() const override { return true; }

    // A text with a list of text edits applied by the protocol's rule (every edit refers to the
    // unchanged text; at one start, insertions in their order before one removal), and where each
    // edit's start lies in the unchanged text and in the edited one.
    struct Applied {
        std::string text;
        std::vector<std::pair<size_t, size_t>> splits;
        // The length of each edit's new text, in the order of `splits`.
        std::vector<size_t> inserted;
        // Whether `text` is `made` with the edits applied from the last to some edit (and not all):
        // what an editor that applies them one after the other holds meanwhile.
        bool partOf(const std::string& made, const std::string& text) const;
        // Whether `text` is the edited text with one more change in a place that no edit changed
        // (the user typed on after the editor applied the edits, and it sent both in one change).
        bool heldIn(const std::string& text) const;
    };
    static Applied applyTextEdits(const std::string& text, const std::vector<support::JSON::LSP::TextEdit>& edits);

private:
    struct File;
    struct Request;
    struct Refusal;
    using Clock = std::chrono::steady_clock;

    // Takes the files' edits with what they were made on and watches the documents.
    void prepareAll(std::vector<FileEdits> files);
    // Keeps the text and version a file's edits are made on, and the text they make.
    void prepare(File& file);
    // Whether the file is open in an editor that takes versioned edits.
    bool openVersioned(const std::string& path) const;
    // A file whose edits were made while it was not open, and that the editor has opened since,
    // goes on as an open document: true when it was so.
    bool openedSince(File& file);
    // Whether the file's document was opened since its edits went out, with another text than
    // they were made from (it then goes on as an open document).
    bool openedOther(size_t index);
    // Sends the files whose edits are made (an edit known to be stale is made again first).
    void sendReady();
    // Sends them from an event of its own, behind what is posted already.
    void postSendReady();
    // One request of the files `indices`: with the open documents' versions, or with "changes";
    // made, then sent.
    struct Outgoing;
    Outgoing buildRequest(const std::vector<size_t>& indices, bool first);
    void sendRequest(Outgoing outgoing);
    void sendRequest(const std::vector<size_t>& indices, bool first);
    // A notification about a watched document came.
    void documentChanged(const std::string& path);
    // The file's edits are to be made again once its document is quiet.
    void makeDue(size_t index);
    // Arms the wait for the documents whose edits are due to be quiet.
    void scheduleRemake();
    // Makes the edits of the quiet due files again and sends them, or settles the files.
    void remakeDue();
    // A request (of `several` files or one) was answered "not applied" or with an error; its
    // files `indices` still wait: what the changes then show tells why.
    void refused(const RequestId& id, const std::vector<size_t>& indices, bool several, bool error);
    // No change explained a refusal of several files: see refusalUnexplained in the source.
    void refusalUnexplained(const RequestId& id);
    // Moves the files of a refused request that are still as they were made back to be made again.
    void requeueRefused(const RequestId& id);
    // Waits `milliseconds` for the file's next change; when none came, the file is settled as
    // taken or not.
    void waitForChange(size_t index, uint64_t milliseconds, bool takenWithoutChange);
    // The document shows the edits: taken, and settled once it has been quiet for a moment (what
    // the user types on meanwhile is made over too).
    void shown(size_t index);
    void settle(size_t index, bool taken);
    // The first requests are answered (or the wait for them is over), or the client has the
    // command answered first: the command is answered.
    void answerCommand();
    // A request of a client that has the command answered first is not answered yet: one more
    // message, which makes its reader read what it left.
    void remindUnread(const RequestId& id);
    // Once every file is settled: answers the command if it waits yet and tells it how it ended.
    void finishIfSettled();

    const Waits waits;
    std::vector<File> files;
    std::unordered_map<RequestId, Request, RequestIdHash> requests;
    std::unordered_map<RequestId, Refusal, RequestIdHash> refusals;
    std::unique_ptr<support::JSON::Exchange> command;
    Remake remake;
    Finished finished;
    uint64_t watch = 0;
    // The first requests sent (all those of the first send), not answered yet.
    size_t firstUnanswered = 0;
    uint64_t requestsSent = 0;
    std::function<void()> stopCommandWait;
    std::function<void()> stopRemakeWait;
    bool remakePosted = false;
    uint32_t deferredSends = 0;
    uint32_t deferredRemakes = 0;
    uint32_t rebuiltSends = 0;
    // False in a server that runs no timers (no pool): nothing waits for quiet there.
    bool timers = true;
    bool accepted = false;
    bool done = false;
};

}  // namespace compiler::provider
