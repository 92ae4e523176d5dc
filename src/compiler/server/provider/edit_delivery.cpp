// The delivery of a workspace command's edits (see edit_delivery.h). Main thread.
#include "compiler/server/provider/edit_delivery.h"

#include <algorithm>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"
#include "support/json/lsp_code_action.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

KESTRO_LOG_SOURCE(kSource);

// Ends a wait that has not ended yet, if there is one.
void stop(std::function<void()>& wait) {
    if (wait) std::exchange(wait, {})();
}

}  // namespace

// Where one file's edits stand.
struct EditDelivery::File {
    enum class Stage {
        Ready,     // made on the text the server holds, to go out with the next send
        Sent,      // the request is on its way
        Answered,  // the editor answered; the change that shows what it did is awaited
        Shown,     // the document shows the edits; settled once it is quiet
        Due,       // to be made again on the newest text once the document is quiet
        Settled,
    };
    FileEdits edits;
    // Sent naming the open document's version (to a client that takes versioned edits); else
    // with a null version, or in "changes".
    bool versioned = false;
    Stage stage = Stage::Ready;
    RequestId request;
    // The text the edits were made on, its version and the text they make.
    std::string made;
    int32_t version = 0;
    Applied expected;
    // Sends that the editor had the text of (it took them, or refused them with that text), and
    // sends that typing outdated on their way.
    uint32_t spent = 0;
    uint32_t outdated = 0;
    // The editor answered the last request "applied".
    bool answeredApplied = false;
    // The editor took edits of the file: the document showed them, or the editor said so. A file
    // once taken is never named as left unchanged.
    bool taken = false;
    // Sent again after the editor refused a request of several files without telling which.
    bool retried = false;
    Clock::time_point quietSince;
    std::function<void()> stopWait;
};

struct EditDelivery::Request {
    std::vector<size_t> files;
    bool first = false;
    std::function<void()> stopWait;
};

// A request of several files that the editor refused, while the change that tells why is awaited.
struct EditDelivery::Refusal {
    std::vector<size_t> files;  // in the request's order
    bool error = false;         // answered with an error, not with "applied": false
    std::function<void()> stopWait;
};

// A request made and not sent yet.
struct EditDelivery::Outgoing {
    std::vector<size_t> files;
    bool first = false;
    LSP::ApplyWorkspaceEditRequest request;
};

EditDelivery::Waits EditDelivery::Waits::atPercent(uint32_t percent) {
    percent = std::clamp<uint32_t>(percent, 1, 1000);
    const auto part = [percent](uint64_t milliseconds) { return std::max<uint64_t>(milliseconds * percent / 100, 1); };
    Waits waits;
    waits.commandAnswer = part(commandAnswerWait);
    waits.appliedChange = part(appliedChangeWait);
    waits.refusedChange = part(refusedChangeWait);
    waits.quiet = part(quietWait);
    waits.behindAnswer = part(behindAnswerWait);
    waits.unread = part(unreadWait);
    return waits;
}

const EditDelivery::Waits& EditDelivery::processWaits() {
    const ProgramOptions* const options = ProgramOptions::instance();
    static const Waits waits = Waits::atPercent(options ? options->editWaitPercent : 100);
    return waits;
}

EditDelivery::EditDelivery(Context* context) : Provider(context), waits(processWaits()) {}

EditDelivery::~EditDelivery() = default;

EditDelivery::Applied EditDelivery::applyTextEdits(const std::string& text, const std::vector<LSP::TextEdit>& edits) {
    struct Placed {
        size_t begin, end, index;
    };
    std::vector<Placed> placed;
    placed.reserve(edits.size());
    // A formatting answer may hold an edit for every line of a large text.
    const server::LineStarts lines(text);
    for (size_t index = 0; index < edits.size(); ++index) {
        const LSP::Range& range = edits[index].range;
        const size_t begin = lines.offsetOf(range.start.line, range.start.character);
        const size_t end = std::max(begin, lines.offsetOf(range.end.line, range.end.character));
        placed.push_back({begin, end, index});
    }
    // By start, and at one start in the list's order: the insertions there, then the one removal,
    // each in front of the one after it.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.begin < b.begin; });
    Applied applied;
    applied.text.reserve(text.size());
    applied.splits.reserve(placed.size());
    applied.inserted.reserve(placed.size());
    size_t at = 0;
    for (const Placed& edit : placed) {
        // Ranges never overlap in a list the server makes; one that did would start at the end of
        // the one before.
        if (edit.begin > at) applied.text.append(text, at, edit.begin - at);
        applied.splits.emplace_back(edit.begin, applied.text.size());
        const core::String& newText = edits[edit.index].newText;
        applied.text.append(newText.data(), newText.size());
        applied.inserted.push_back(newText.size());
        at = std::max(at, edit.end);
    }
    applied.text.append(text, at, std::string::npos);
    return applied;
}

bool EditDelivery::Applied::partOf(const std::string& made, const std::string& text) const {
    // The text of an editor that has applied the edits from the last to some edit: the made text
    // up to that edit's start, then the edited text from its new text on.
    size_t prefix = 0;
    while (prefix < text.size() && prefix < made.size() && text[prefix] == made[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < text.size() && suffix < this->text.size() &&
           text[text.size() - 1 - suffix] == this->text[this->text.size() - 1 - suffix])
        ++suffix;
    for (const auto& [inMade, inEdited] : splits) {
        if (inMade <= prefix && this->text.size() - inEdited <= suffix &&
            text.size() == inMade + (this->text.size() - inEdited))
            return true;
    }
    return false;
}

bool EditDelivery::Applied::heldIn(const std::string& other) const {
    if (other == text || splits.empty()) return false;
    // `other` differs from the edited text in one stretch, between what they share at the start
    // and at the end; every edit's new text must lie outside that stretch, as the editor put it.
    const size_t shorter = std::min(other.size(), text.size());
    size_t prefix = 0;
    while (prefix < shorter && other[prefix] == text[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && other[other.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
    const size_t changedEnd = text.size() - suffix;
    for (size_t index = 0; index < splits.size(); ++index) {
        const size_t begin = splits[index].second;
        const size_t end = begin + inserted[index];
        if (end > prefix && begin < changedEnd) return false;
    }
    return true;
}

void EditDelivery::start(Context* context, std::unique_ptr<support::JSON::Exchange> command,
                         std::vector<FileEdits> files, Remake remake, Finished finished) {
    auto delivery = std::make_shared<EditDelivery>(context);
    delivery->command = std::move(command);
    delivery->remake = std::move(remake);
    delivery->finished = std::move(finished);
    delivery->prepareAll(std::move(files));
}

void EditDelivery::prepareAll(std::vector<FileEdits> made) {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    files.reserve(made.size());
    for (FileEdits& edits : made) {
        File file;
        file.edits = std::move(edits);
        if (file.edits.edits.empty()) {
            // Nothing to change: taken as it is, and nothing is sent for it.
            file.stage = File::Stage::Settled;
            file.taken = true;
        } else {
            prepare(file);
        }
        files.push_back(std::move(file));
    }
    // From now on the document notifications tell what becomes of the edits, also those that come
    // before the edits go out.
    watch = context->session().watchDocuments([self](const std::string& path) { self->documentChanged(path); });
    if (context->session().clientFacts().clientAnswersCommandFirst) {
        // eglot: the command's answer first, which ends the request that eglot waits for; the edits
        // follow once its reader has taken the answer, so that they do not come in the same read.
        answerCommand();
        const bool sending = std::any_of(files.begin(), files.end(),
                                         [](const File& file) { return file.stage != File::Stage::Settled; });
        std::function<void()> stopBehindAnswer;
        if (sending) {
            stopBehindAnswer = context->postLater(waits.behindAnswer, [self] {
                self->postSendReady();
                return false;
            });
        }
        // Nothing to send ends at once; a server without timers sends as soon as it can.
        if (!stopBehindAnswer) postSendReady();
        return;
    }
    stopCommandWait = context->postLater(waits.commandAnswer, [self] {
        self->answerCommand();
        self->finishIfSettled();
        return false;
    });
    // The edits go out from an event of their own, once this message is handled and the next read
    // armed: a large edit waits for an editor that reads, and that editor may be writing to the
    // server meanwhile.
    postSendReady();
}

void EditDelivery::postSendReady() {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    context->postEvent([self] {
        self->sendReady();
        return false;
    });
}

void EditDelivery::prepare(File& file) {
    DocumentStore& documents = context->project().documents();
    const std::string& path = file.edits.path;
    file.made = documents.fileText(path);
    file.versioned = openVersioned(path);
    file.version = documents.documentVersion(path).value_or(0);
    file.expected = applyTextEdits(file.made, file.edits.edits);
    file.stage = File::Stage::Ready;
}

bool EditDelivery::openVersioned(const std::string& path) const {
    DocumentStore& documents = context->project().documents();
    return context->session().clientFacts().clientTakesVersionedEdits && documents.isOpen(path) &&
           documents.documentVersion(path).has_value();
}

bool EditDelivery::openedSince(File& file) {
    if (file.versioned || !context->project().documents().isOpen(file.edits.path)) return false;
    // The user opened the file after its edits were made from the disk's text: from now on they
    // go, and are watched, as an open document's, against the text and version the editor has.
    file.versioned = openVersioned(file.edits.path);
    file.version = context->project().documents().documentVersion(file.edits.path).value_or(0);
    return true;
}

bool EditDelivery::openedOther(size_t index) {
    File& file = files[index];
    DocumentStore& documents = context->project().documents();
    if (file.versioned || !documents.isOpen(file.edits.path) || documents.fileText(file.edits.path) == file.made)
        return false;
    openedSince(file);
    return true;
}

void EditDelivery::sendReady() {
    // Every file settled before the edits went out (their documents closed): nothing to send.
    if (done) return;
    // What the editor wrote while the edits were made (a file opened, a line typed) is handled
    // first: an edit sent after that would be one the server knew to be stale.
    if (deferredSends < maxDeferredSends && context->eventsWaiting()) {
        ++deferredSends;
        postSendReady();
        return;
    }
    deferredSends = 0;
    DocumentStore& documents = context->project().documents();
    const ClientFacts facts = context->session().clientFacts();
    std::vector<size_t> ready;
    bool due = false;
    for (size_t index = 0; index < files.size(); ++index) {
        File& file = files[index];
        if (file.stage == File::Stage::Due) due = true;
        if (file.stage != File::Stage::Ready) continue;
        openedSince(file);
        if (file.versioned && !documents.isOpen(file.edits.path)) {
            settle(index, false);
        } else if (documents.fileText(file.edits.path) != file.made) {
            // A change of the document came after the edits were made, or the user opened the
            // file with another text than the one they were made from: an editor that checks
            // would find them stale (and Neovim tell the user so), one that does not would apply
            // them in the wrong places. They are made again first.
            makeDue(index);
            due = true;
        } else {
            ready.push_back(index);
        }
    }
    // The first requests that go out answer the command once they are answered.
    const bool first = command != nullptr && requestsSent == 0;
    std::vector<Outgoing> outgoing;
    if (!ready.empty()) {
        // A large edit takes a while to write out: what the editor writes meanwhile is read on.
        const ReadingAhead readingAhead(*context);
        if (!facts.clientTakesVersionedEdits) {
            outgoing.push_back(buildRequest(ready, first));
        } else if (facts.clientChecksEveryDocument) {
            // One request for all: the files that are made wait for those made again, to go out
            // with them.
            if (!due) outgoing.push_back(buildRequest(ready, first));
        } else {
            std::vector<size_t> rest;
            for (const size_t index : ready) {
                if (files[index].versioned)
                    outgoing.push_back(buildRequest({index}, first));
                else
                    rest.push_back(index);
            }
            if (!rest.empty()) outgoing.push_back(buildRequest(rest, first));
        }
    }
    // Read while the requests were made: handled first, and the requests made again
    // (a few times at most: an editor that writes on and on gets them all the same).
    if (!outgoing.empty() && rebuiltSends < maxRebuiltSends && context->eventsWaiting()) {
        ++rebuiltSends;
        postSendReady();
        return;
    }
    rebuiltSends = 0;
    for (Outgoing& request : outgoing) sendRequest(std::move(request));
    finishIfSettled();
}

void EditDelivery::sendRequest(const std::vector<size_t>& indices, bool first) {
    sendRequest(buildRequest(indices, first));
}

EditDelivery::Outgoing EditDelivery::buildRequest(const std::vector<size_t>& indices, bool first) {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    DocumentStore& documents = context->project().documents();
    const ClientFacts facts = context->session().clientFacts();
    LSP::WorkspaceEdit edit;
    if (facts.clientTakesVersionedEdits) {
        support::JSON::Array<LSP::TextDocumentEdit> changes;
        for (const size_t index : indices) {
            const File& file = files[index];
            LSP::TextDocumentEdit documentEdit;
            documentEdit.textDocument.uri.text = core::String(documents.documentUri(file.edits.path));
            if (file.versioned) {
                // An unchanged document of Neovim's is numbered 0, which it never checks; its first
                // change numbers it above 1, so naming 1 is checked all the same.
                documentEdit.textDocument.version = std::max(file.version, facts.lowestCheckedVersion);
            } else {
                documentEdit.textDocument.version = support::JSON::Null();
            }
            for (const LSP::TextEdit& textEdit : file.edits.edits) documentEdit.edits.emplace_back(textEdit);
            changes.push_back(std::move(documentEdit));
        }
        edit.documentChanges.emplace(std::move(changes));
    } else {
        auto& changes = edit.changes.emplace();
        for (const size_t index : indices)
            changes.insert_or_assign(core::String(documents.documentUri(files[index].edits.path)),
                                     files[index].edits.edits);
    }
    return Outgoing{indices, first,
                    LSP::ApplyWorkspaceEditRequest(LSP::ApplyWorkspaceEditParams{std::nullopt, edit}, self,
                                                   ReplyExpected::Once)};
}

void EditDelivery::sendRequest(Outgoing outgoing) {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    const std::vector<size_t>& indices = outgoing.files;
    const bool first = outgoing.first;
    const LSP::ApplyWorkspaceEditRequest& request = outgoing.request;
    core::String sent;
    const RequestId id = request.id;
    Request& entry = requests[id];
    entry.files = indices;
    entry.first = first;
    if (first) ++firstUnanswered;
    ++requestsSent;
    // The request waits for its answer as long as the editor is there (a question of the editor
    // may be open for long). An editor whose reader may have left it unread hears once more.
    if (context->session().clientFacts().clientAnswersCommandFirst) {
        entry.stopWait = context->postLater(waits.unread, [self, id] {
            self->remindUnread(id);
            return false;
        });
    }
    for (const size_t index : indices) {
        File& file = files[index];
        stop(file.stopWait);
        file.stage = File::Stage::Sent;
        file.request = id;
        file.answeredApplied = false;
        if (!sent.isEmpty()) sent = sent + core::String(", ");
        sent = sent + core::String(file.edits.path);
        if (file.versioned) sent = sent + core::String(" (version %1)").arg(file.version).toString();
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::provider::EditDelivery::sendRequest",
                           [&] { return core::String("Edits sent of %1").arg(sent); });
    support::JSON::sendRequest(request.text, request.id, request.replyHandler, request.replyMode);
}

void EditDelivery::process(support::JSON::Exchange& exchange) {
    if (done) return;
    RequestId id;
    if (!toRequestId(exchange.responseId(), id)) return;
    const auto found = requests.find(id);
    if (found == requests.end()) return;
    Request request = std::move(found->second);
    requests.erase(found);
    stop(request.stopWait);
    bool took = false;
    const bool error = exchange.responseError().has_value();
    if (!error) {
        LSP::ApplyWorkspaceEditResult result;
        took = support::JSON::getParams(exchange, result) && result.applied;
    }
    accepted = accepted || took;
    DocumentStore& documents = context->project().documents();
    const bool versionedEdits = context->session().clientFacts().clientTakesVersionedEdits;
    std::vector<size_t> refusedFiles;
    for (const size_t index : request.files) {
        File& file = files[index];
        // An answer to a request that a newer one replaced.
        if (file.request != id) continue;
        file.answeredApplied = took;
        // A change came before the answer: the edits are made again once the document is quiet,
        // or the file settled meanwhile.
        if (file.stage != File::Stage::Sent) continue;
        if (file.versioned && documents.fileText(file.edits.path) == file.expected.text) {
            shown(index);
        } else if (!file.versioned && (took || !versionedEdits)) {
            // A file that was not open (the editor opens it to apply the edits), or a client that
            // takes no versions: what it says is all there is.
            settle(index, took);
        } else if (took) {
            // The document's change shows what the editor did: Neovim answers "applied" also when
            // it found the document newer and left it.
            file.stage = File::Stage::Answered;
            waitForChange(index, waits.appliedChange, true);
        } else {
            file.stage = File::Stage::Answered;
            refusedFiles.push_back(index);
        }
    }
    if (!refusedFiles.empty()) refused(id, refusedFiles, request.files.size() > 1, error);
    if (request.first && firstUnanswered > 0 && --firstUnanswered == 0) answerCommand();
    finishIfSettled();
}

void EditDelivery::refused(const RequestId& id, const std::vector<size_t>& indices, bool several, bool error) {
    if (!several || !context->session().clientFacts().clientChecksEveryDocument) {
        for (const size_t index : indices) {
            if (files[index].versioned) {
                // A change of the document must be on its way (eglot sends it only after the
                // user's pause), or the editor refused the edit for good.
                waitForChange(index, waits.refusedChange, false);
            } else if (openedOther(index)) {
                // Opened with another text since the edits went out: that is why.
                makeDue(index);
            } else {
                // The files that were not open: the editor refused them as they are.
                settle(index, false);
            }
        }
        return;
    }
    // Several files in one request, which the editor refused together: a change of any of them
    // (the editor had a newer text than the server) tells why, and they all go again.
    Refusal& refusal = refusals[id];
    refusal.files = indices;
    refusal.error = error;
    for (const size_t index : indices) {
        if (openedOther(index)) makeDue(index);
    }
    for (const File& file : files) {
        if (file.request == id && file.stage == File::Stage::Due) {
            requeueRefused(id);
            return;
        }
    }
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    refusal.stopWait = context->postLater(waits.refusedChange, [self, id] {
        self->refusalUnexplained(id);
        self->finishIfSettled();
        return false;
    });
}

void EditDelivery::refusalUnexplained(const RequestId& id) {
    const auto found = refusals.find(id);
    if (found == refusals.end()) return;
    const Refusal refusal = std::move(found->second);
    refusals.erase(found);
    std::vector<size_t> still;
    for (const size_t index : refusal.files) {
        const File& file = files[index];
        if (file.request == id && file.stage == File::Stage::Answered) still.push_back(index);
    }
    if (still.empty()) return;
    if (refusal.error) {
        // eglot stops at the document it refuses, after applying the ones before it (whose
        // changes have come by now): the first file still as it was is the one refused, for good,
        // and the files after it were never tried. They go again, once: the user may have
        // declined eglot's question, which a second request would only ask again.
        const bool again = std::none_of(still.begin(), still.end(), [this](size_t index) { return files[index].retried; });
        settle(still.front(), false);
        std::vector<size_t> rest;
        for (size_t at = 1; at < still.size(); ++at) {
            File& file = files[still[at]];
            if (!again) {
                settle(still[at], false);
                continue;
            }
            file.retried = true;
            rest.push_back(still[at]);
        }
        if (!rest.empty()) sendRequest(rest, false);
        return;
    }
    // VS Code's client refuses all or nothing, and which file it could not take cannot be told:
    // each goes again in a request of its own, and one refused alone is refused for good.
    for (const size_t index : still) sendRequest({index}, false);
}

void EditDelivery::requeueRefused(const RequestId& id) {
    const auto found = refusals.find(id);
    if (found == refusals.end()) return;
    Refusal refusal = std::move(found->second);
    refusals.erase(found);
    stop(refusal.stopWait);
    for (const size_t index : refusal.files) {
        const File& file = files[index];
        if (file.request == id && file.stage == File::Stage::Answered) makeDue(index);
    }
}

void EditDelivery::waitForChange(size_t index, uint64_t milliseconds, bool takenWithoutChange) {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    File& file = files[index];
    stop(file.stopWait);
    const RequestId request = file.request;
    const File::Stage stage = file.stage;
    file.stopWait = context->postLater(milliseconds, [self, index, request, stage, takenWithoutChange] {
        File& waiting = self->files[index];
        if (waiting.stage == stage && waiting.request == request) {
            // The editor had the text the edits were made on, and took or refused them.
            if (stage == File::Stage::Answered) ++waiting.spent;
            self->settle(index, takenWithoutChange);
            self->finishIfSettled();
        }
        return false;
    });
    // A server without timers waits for nothing.
    if (!file.stopWait && stage == File::Stage::Shown) settle(index, true);
}

void EditDelivery::shown(size_t index) {
    File& file = files[index];
    accepted = true;
    file.taken = true;
    ++file.spent;
    // The user may be typing on: what comes before the document is quiet is made over too.
    file.stage = File::Stage::Shown;
    waitForChange(index, waits.quiet, true);
}

void EditDelivery::documentChanged(const std::string& path) {
    DocumentStore& documents = context->project().documents();
    for (size_t index = 0; index < files.size(); ++index) {
        File& file = files[index];
        if (file.stage == File::Stage::Settled || file.edits.path != path) continue;
        if (!file.versioned) {
            const std::string& text = documents.fileText(path);
            if (text == file.expected.text) {
                // A file that was not open when its edits went out: the editor opens it to apply
                // them.
                accepted = true;
                settle(index, true);
            } else if (file.stage == File::Stage::Ready && text != file.made) {
                // Opened with another text, or typed into, before its edits went out.
                openedSince(file);
                makeDue(index);
            } else if (file.stage == File::Stage::Due) {
                // Still being typed into: the wait for quiet starts again.
                file.quietSince = Clock::now();
                scheduleRemake();
            }
            continue;
        }
        if (!documents.isOpen(path)) {
            // Closed before it showed the edit: what the editor said is all there is.
            settle(index, file.stage == File::Stage::Answered && file.answeredApplied);
            continue;
        }
        const std::string text = documents.fileText(path);
        if (text == file.made) continue;  // nothing changed that the edit depends on
        if (text == file.expected.text) {
            if (file.stage != File::Stage::Shown) shown(index);
            continue;
        }
        if (file.stage == File::Stage::Shown) {
            // Typed on after the edits: made over once the document is quiet.
            makeDue(index);
            continue;
        }
        if (file.stage == File::Stage::Due) {
            // Still being typed into: the wait for quiet starts again.
            file.quietSince = Clock::now();
            scheduleRemake();
            continue;
        }
        if (file.stage == File::Stage::Sent || file.stage == File::Stage::Answered) {
            // Neovim applies the edits one by one, from the last, and may send the first of them on
            // its own: the rest are on their way.
            if (file.expected.partOf(file.made, text)) continue;
            if (file.expected.heldIn(text)) {
                // The editor applied the edits and the user typed on before it sent them (Neovim
                // sends its changes at most every 150 ms): taken, and what was typed since is made
                // over once the document is quiet.
                accepted = true;
                file.taken = true;
                ++file.spent;
            } else {
                // Another text: the editor had a newer one than the edits were made on.
                ++file.outdated;
            }
            const RequestId request = file.request;
            makeDue(index);
            // The refusal of the request that carried the edits is explained: its other files go
            // again with this one.
            requeueRefused(request);
            continue;
        }
        // Changed before its edits went out.
        makeDue(index);
    }
    finishIfSettled();
}

void EditDelivery::makeDue(size_t index) {
    File& file = files[index];
    stop(file.stopWait);
    file.stage = File::Stage::Due;
    file.quietSince = Clock::now();
    scheduleRemake();
}

void EditDelivery::scheduleRemake() {
    // Each document once it is quiet; for a client that takes one request for all, once all of
    // them are, so that they go out together.
    const bool together = context->session().clientFacts().clientChecksEveryDocument;
    std::optional<Clock::time_point> due;
    for (const File& file : files) {
        if (file.stage != File::Stage::Due) continue;
        const Clock::time_point quiet = file.quietSince + std::chrono::milliseconds(waits.quiet);
        if (!due || (together ? quiet > *due : quiet < *due)) due = quiet;
    }
    stop(stopRemakeWait);
    if (!due) return;
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
    stopRemakeWait = context->postLater(uint64_t(std::max<int64_t>(left, 0)), [self] {
        self->stopRemakeWait = {};
        self->remakeDue();
        self->finishIfSettled();
        return false;
    });
    // A server without timers (one that runs no pool) makes the edits again as soon as it can.
    if (!stopRemakeWait) timers = false;
    if (!timers && !remakePosted) {
        remakePosted = true;
        context->postEvent([self] {
            self->remakePosted = false;
            self->remakeDue();
            self->finishIfSettled();
            return false;
        });
    }
}

void EditDelivery::remakeDue() {
    if (done) return;
    // What the editor wrote before this (read while the main thread was busy) is handled first: a
    // change of a due document among it starts the document's wait for quiet again.
    if (deferredRemakes < maxDeferredSends && context->eventsWaiting()) {
        ++deferredRemakes;
        const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
        context->postEvent([self] {
            self->remakeDue();
            self->finishIfSettled();
            return false;
        });
        return;
    }
    deferredRemakes = 0;
    const Clock::time_point now = Clock::now();
    std::vector<size_t> quiet;
    bool waiting = false;
    for (size_t index = 0; index < files.size(); ++index) {
        const File& file = files[index];
        if (file.stage != File::Stage::Due) continue;
        // Without timers nothing waits.
        if (!timers || now - file.quietSince >= std::chrono::milliseconds(waits.quiet))
            quiet.push_back(index);
        else
            waiting = true;
    }
    if (waiting && context->session().clientFacts().clientChecksEveryDocument) {
        scheduleRemake();
        return;
    }
    DocumentStore& documents = context->project().documents();
    bool made = false;
    for (const size_t index : quiet) {
        File& file = files[index];
        const std::string& path = file.edits.path;
        if ((file.versioned && !documents.isOpen(path)) || file.spent >= maxSends ||
            file.outdated >= maxOutdatedSends) {
            settle(index, file.taken);
            continue;
        }
        std::optional<FileEdits> again = remake(path);
        if (!again) {
            settle(index, file.taken);
            continue;
        }
        if (again->edits.empty()) {
            // The newest text needs nothing more: whatever the editor took is in it.
            if (!file.taken && !file.answeredApplied) {
                file.edits.applied = again->applied;
                file.edits.skipped = again->skipped;
            }
            settle(index, true);
            continue;
        }
        // What the editor took before counts with what the new edits carry.
        if (file.taken) again->applied += file.edits.applied;
        file.edits = std::move(*again);
        prepare(file);
        made = true;
    }
    if (waiting) scheduleRemake();
    if (!made) return;
    // Sent from an event of its own: a change that came while the edits were made shows them
    // stale before they go.
    postSendReady();
}

void EditDelivery::settle(size_t index, bool taken) {
    File& file = files[index];
    if (file.stage == File::Stage::Settled) return;
    file.stage = File::Stage::Settled;
    file.taken = file.taken || taken;
    stop(file.stopWait);
}

void EditDelivery::answerCommand() {
    stop(stopCommandWait);
    firstUnanswered = 0;
    // The command's answer, its result set, goes out as the exchange ends.
    command.reset();
}

void EditDelivery::remindUnread(const RequestId& id) {
    const auto found = requests.find(id);
    if (done || found == requests.end()) return;
    found->second.stopWait = {};
    // Anything the server writes has the editor read on; a log line is shown nowhere.
    messages::logMessage(core::String("Edits sent; waiting for the editor's answer"), messages::MessageLog);
}

void EditDelivery::finishIfSettled() {
    if (done) return;
    for (const File& file : files)
        if (file.stage != File::Stage::Settled) return;
    // What follows the command (a question, a report) comes after its answer.
    answerCommand();
    done = true;
    context->session().stopWatchingDocuments(watch);
    for (auto& [id, request] : requests) stop(request.stopWait);
    for (auto& [id, refusal] : refusals) stop(refusal.stopWait);
    stop(stopRemakeWait);
    DocumentStore& documents = context->project().documents();
    Outcome outcome;
    // Nothing sent: nothing was refused either.
    outcome.accepted = accepted || requestsSent == 0;
    for (File& file : files) {
        // A file whose text is the edited one was changed, whatever the editor said.
        if (!file.taken && documents.fileText(file.edits.path) == file.expected.text) {
            file.taken = true;
            outcome.accepted = true;
        }
        if (file.taken) {
            outcome.taken.push_back(std::move(file.edits));
        } else {
            outcome.unchanged.push_back(file.edits.path);
        }
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::provider::EditDelivery::finishIfSettled", [&] {
        return core::String("Edits delivered: %1 of %2 files taken, %3 left unchanged")
            .arg(uint64_t(outcome.taken.size()))
            .arg(uint64_t(files.size()))
            .arg(uint64_t(outcome.unchanged.size()));
    });
    // Outside a client that takes versioned edits nothing was sent again: a refusal is the
    // editor's own, which it has told the user about.
    if (!context->session().clientFacts().clientTakesVersionedEdits) outcome.unchanged.clear();
    const Finished report = std::move(finished);
    if (report) report(outcome);
}

}  // namespace compiler::provider
