// compiler::provider::EditDelivery: hands the edits of a workspace command to the editor so that
// none is ever applied to a text other than the one it was made from, and the user still gets
// them when the text changed on the way.
//
// An edit is made on the text the server holds, while the editor may already hold a newer one:
// the user typed after the command, or the editor has not sent its last changes yet. A client
// that takes versioned edits ("documentChanges") refuses an edit whose document's version is not
// the one the edit names; each client checks in its own way (VS Code's refuses the whole edit,
// eglot stops at the first stale document after applying the ones before it, Neovim checks only
// the first document of a request and answers "applied" after refusing), so every open document
// gets a request of its own, and the files that are not open go together in one more. The
// delivery then watches each open document: its next text is the edited one (taken), or another
// one (the edit was refused or came together with typing): the edit is made again on the newest
// text and sent again, a few times at most. A file that could not be changed is reported to the
// command, which tells the user. A client without versioned edits gets one request with
// "changes", as every client did before: nothing can protect its documents.
//
// The command's own answer waits for the editor's answers to the first requests (or for a few
// seconds), so that the edit requests go out before it, as clients expect.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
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
    // Makes a file's edits again on the text the server holds now; none when the file has none.
    using Remake = std::function<std::optional<FileEdits>(const std::string& path)>;
    // How a delivery ended: the files whose edits the editor took (with the edits it took) and
    // those left unchanged although they needed edits; `accepted` when the editor applied
    // anything (a request answered "applied", or an edited text seen), which a command that
    // reports its work waits for.
    struct Outcome {
        std::vector<FileEdits> taken;
        std::vector<std::string> unchanged;
        bool accepted = false;
    };
    using Finished = std::function<void(const Outcome& outcome)>;

    // How long the command's answer waits for the editor's answers to the first requests; how
    // long an answer "applied" waits for the change that shows the edit before it is believed; how
    // long a refusal waits for the change that shows why (eglot sends changes half a second after
    // the last key); how long a request waits for any answer (milliseconds).
    static constexpr uint64_t commandAnswerWait = 5000;
    static constexpr uint64_t appliedChangeWait = 2000;
    static constexpr uint64_t refusedChangeWait = 5000;
    static constexpr uint64_t answerWait = 30000;
    // How many times one file's edits are sent at most.
    static constexpr uint32_t maxSends = 5;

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
        // Whether `text` is `made` with the edits applied from the last to some edit (and not all):
        // what an editor that applies them one after the other holds meanwhile.
        bool partOf(const std::string& made, const std::string& text) const;
    };
    static Applied applyTextEdits(const std::string& text, const std::vector<support::JSON::LSP::TextEdit>& edits);

private:
    struct File;
    struct Request;

    // Takes the files' edits with what they were made on, watches the documents, and posts the
    // sending.
    void prepareAll(std::vector<FileEdits> files);
    // Keeps the text and version an open document's edits are made on, and the text they make.
    void prepare(File& file);
    void sendAll();
    // Sends one open document's edits in a request of its own, naming the document's version.
    void sendDocument(File& file);
    // Sends the files that are not open (and an empty edit when nothing else goes out).
    void sendRest(std::vector<size_t> files, bool versioned);
    RequestId sendRequest(const support::JSON::LSP::WorkspaceEdit& edit);
    // A notification about a watched document came.
    void documentChanged(const std::string& path);
    // Makes a file's edits again on the newest text and sends them, or settles the file.
    void remakeFile(size_t index);
    void scheduleRemake(size_t index);
    // Waits `milliseconds` for the file's next change; when none came, the file is settled as
    // taken or not.
    void waitForChange(size_t index, uint64_t milliseconds, bool takenWithoutChange);
    void settle(size_t index, bool taken);
    // The first requests are answered (or the wait for them is over): the command is answered.
    void firstAnswersIn();
    // Once every file is settled and the command answered: tells the command how it ended.
    void finishIfSettled();

    std::vector<File> files;
    std::unordered_map<RequestId, Request, RequestIdHash> requests;
    std::unique_ptr<support::JSON::Exchange> command;
    Remake remake;
    Finished finished;
    uint64_t watch = 0;
    size_t firstUnanswered = 0;
    std::function<void()> stopCommandWait;
    bool accepted = false;
    bool done = false;
};

}  // namespace compiler::provider
