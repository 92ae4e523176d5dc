// The delivery of a workspace command's edits (see edit_delivery.h). Main thread.
#include "compiler/server/provider/edit_delivery.h"

#include <algorithm>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/server/provider/context.h"
#include "core/log_source.h"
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
        Sent,      // the request is on its way
        Answered,  // the editor answered; the change that shows what it did is awaited
        Settled,
    };
    FileEdits edits;
    // Sent in a request of its own that names the document's version (an open document, to a
    // client that takes versioned edits); else in the one request of all other files.
    bool ownRequest = false;
    Stage stage = Stage::Sent;
    RequestId request;
    // The text the edits were made on, its version and the text they make.
    std::string made;
    int32_t version = 0;
    Applied expected;
    uint32_t sends = 0;
    // The editor answered the last request "applied".
    bool answeredApplied = false;
    // Counted as a fix applied once the document shows it, or the editor says so.
    bool taken = false;
    bool remakeDue = false;
    std::function<void()> stopWait;
};

struct EditDelivery::Request {
    std::vector<size_t> files;
    bool first = false;
    std::function<void()> stopWait;
};

EditDelivery::EditDelivery(Context* context) : Provider(context) {}

EditDelivery::~EditDelivery() = default;

EditDelivery::Applied EditDelivery::applyTextEdits(const std::string& text, const std::vector<LSP::TextEdit>& edits) {
    struct Placed {
        size_t begin, end, index;
    };
    std::vector<Placed> placed;
    placed.reserve(edits.size());
    for (size_t index = 0; index < edits.size(); ++index) {
        const LSP::Range& range = edits[index].range;
        const size_t begin = server::offsetOfPosition(text, range.start.line, range.start.character);
        const size_t end = std::max(begin, server::offsetOfPosition(text, range.end.line, range.end.character));
        placed.push_back({begin, end, index});
    }
    // By start, and at one start in the list's order: the insertions there, then the one removal,
    // each in front of the one after it.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.begin < b.begin; });
    Applied applied;
    applied.text.reserve(text.size());
    applied.splits.reserve(placed.size());
    size_t at = 0;
    for (const Placed& edit : placed) {
        // Ranges never overlap in a list the server makes; one that did would start at the end of
        // the one before.
        if (edit.begin > at) applied.text.append(text, at, edit.begin - at);
        applied.splits.emplace_back(edit.begin, applied.text.size());
        const core::String& newText = edits[edit.index].newText;
        applied.text.append(newText.data(), newText.size());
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
    DocumentStore& documents = context->documents();
    const ClientFacts facts = context->clientFacts();
    files.reserve(made.size());
    for (FileEdits& edits : made) {
        File file;
        file.ownRequest = facts.clientTakesVersionedEdits && !edits.edits.empty() && documents.isOpen(edits.path) &&
                          documents.documentVersion(edits.path).has_value();
        file.edits = std::move(edits);
        if (file.ownRequest) prepare(file);
        files.push_back(std::move(file));
    }
    // From now on the document notifications tell what becomes of the edits, also those that come
    // before the edits go out.
    watch = context->watchDocuments([self](const std::string& path) { self->documentChanged(path); });
    // The edits go out from an event of their own, once this message is handled and the next read
    // armed: a large edit waits for an editor that reads, and that editor may be writing to the
    // server meanwhile.
    context->postEvent([self] {
        self->sendAll();
        return false;
    });
}

void EditDelivery::prepare(File& file) {
    DocumentStore& documents = context->documents();
    const std::string& path = file.edits.path;
    file.made = documents.fileText(path);
    file.version = documents.documentVersion(path).value_or(0);
    file.expected = applyTextEdits(file.made, file.edits.edits);
}

void EditDelivery::sendAll() {
    // Every file settled before the edits went out (their documents closed): nothing to send.
    if (done) return;
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    const ClientFacts facts = context->clientFacts();
    std::vector<size_t> rest;
    for (size_t index = 0; index < files.size(); ++index) {
        File& file = files[index];
        if (file.ownRequest) {
            sendDocument(file);
            requests[file.request].first = true;
        } else if (!facts.clientTakesVersionedEdits || !file.edits.edits.empty()) {
            rest.push_back(index);
        } else {
            // Nothing to change: taken as it is.
            file.stage = File::Stage::Settled;
            file.taken = true;
        }
    }
    // One request at least, so that the editor's answer ends the command also when nothing is to
    // be changed.
    if (!rest.empty() || requests.empty()) sendRest(std::move(rest), facts.clientTakesVersionedEdits);
    firstUnanswered = requests.size();
    stopCommandWait = context->postLater(commandAnswerWait, [self] {
        self->firstAnswersIn();
        return false;
    });
    finishIfSettled();
}

RequestId EditDelivery::sendRequest(const LSP::WorkspaceEdit& edit) {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    LSP::ApplyWorkspaceEditRequest request(LSP::ApplyWorkspaceEditParams{std::nullopt, edit}, self,
                                           ReplyExpected::Once);
    const RequestId id = request.id;
    Request& entry = requests[id];
    // A client that never answers leaves its files as they are known.
    entry.stopWait = context->postLater(answerWait, [self, id] {
        const auto found = self->requests.find(id);
        if (found == self->requests.end()) return false;
        const std::vector<size_t> waiting = found->second.files;
        self->requests.erase(found);
        for (const size_t index : waiting)
            if (self->files[index].request == id && self->files[index].stage == File::Stage::Sent)
                self->settle(index, false);
        return false;
    });
    support::JSON::sendRequest(request.text, request.id, request.replyHandler, request.replyMode);
    return id;
}

void EditDelivery::sendDocument(File& file) {
    DocumentStore& documents = context->documents();
    const std::string& path = file.edits.path;
    // An unchanged document of Neovim's is numbered 0, which it never checks; its first change
    // numbers it above 1, so naming 1 is checked all the same.
    const int32_t version = std::max(file.version, context->clientFacts().lowestCheckedVersion);
    LSP::TextDocumentEdit documentEdit;
    documentEdit.textDocument.uri.text = core::String(documents.documentUri(path));
    documentEdit.textDocument.version = version;
    for (const LSP::TextEdit& edit : file.edits.edits) documentEdit.edits.emplace_back(edit);
    LSP::WorkspaceEdit edit;
    edit.documentChanges.emplace(support::JSON::Array<LSP::TextDocumentEdit>{std::move(documentEdit)});
    stop(file.stopWait);
    file.stage = File::Stage::Sent;
    file.answeredApplied = false;
    ++file.sends;
    file.request = sendRequest(edit);
    const size_t index = size_t(&file - files.data());
    requests[file.request].files.push_back(index);
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::provider::EditDelivery::sendDocument", [&] {
        return core::String("Edits of %1 sent for version %2 (time %3)").arg(path).arg(version).arg(file.sends);
    });
}

void EditDelivery::sendRest(std::vector<size_t> rest, bool versioned) {
    DocumentStore& documents = context->documents();
    LSP::WorkspaceEdit edit;
    if (versioned) {
        support::JSON::Array<LSP::TextDocumentEdit> changes;
        for (const size_t index : rest) {
            LSP::TextDocumentEdit documentEdit;
            documentEdit.textDocument.uri.text = core::String(documents.documentUri(files[index].edits.path));
            documentEdit.textDocument.version = support::JSON::Null();
            for (const LSP::TextEdit& textEdit : files[index].edits.edits) documentEdit.edits.emplace_back(textEdit);
            changes.push_back(std::move(documentEdit));
        }
        edit.documentChanges.emplace(std::move(changes));
    } else {
        auto& changes = edit.changes.emplace();
        for (const size_t index : rest)
            changes.insert_or_assign(core::String(documents.documentUri(files[index].edits.path)), files[index].edits.edits);
    }
    const RequestId id = sendRequest(edit);
    Request& entry = requests[id];
    entry.first = true;
    for (const size_t index : rest) {
        files[index].request = id;
        files[index].sends = 1;
        entry.files.push_back(index);
    }
}

void EditDelivery::process(support::JSON::Exchange& exchange) {
    RequestId id;
    if (!toRequestId(exchange.responseId(), id)) return;
    const auto found = requests.find(id);
    if (found == requests.end()) return;
    Request request = std::move(found->second);
    requests.erase(found);
    stop(request.stopWait);
    bool took = false;
    if (!exchange.responseError()) {
        LSP::ApplyWorkspaceEditResult result;
        took = support::JSON::getParams(exchange, result) && result.applied;
    }
    accepted = accepted || took;
    for (const size_t index : request.files) {
        File& file = files[index];
        // An answer to a request that a newer one replaced, or for a file settled meanwhile.
        if (file.request != id || file.stage != File::Stage::Sent) continue;
        if (!file.ownRequest) {
            settle(index, took);
            continue;
        }
        file.stage = File::Stage::Answered;
        file.answeredApplied = took;
        if (context->documents().fileText(file.edits.path) == file.expected.text) {
            settle(index, true);
        } else if (file.remakeDue) {
            // A change came before the answer; its remake is posted.
        } else if (took) {
            // The document's change shows what the editor did: Neovim answers "applied" also when
            // it found the document newer and left it.
            waitForChange(index, appliedChangeWait, true);
        } else {
            // Refused: a change of the document must be on its way (eglot sends it only after the
            // user's pause), or the editor refused the edit for good.
            waitForChange(index, refusedChangeWait, false);
        }
    }
    if (request.first && firstUnanswered > 0 && --firstUnanswered == 0)
        firstAnswersIn();
    else
        finishIfSettled();
}

void EditDelivery::waitForChange(size_t index, uint64_t milliseconds, bool takenWithoutChange) {
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    File& file = files[index];
    stop(file.stopWait);
    const RequestId request = file.request;
    file.stopWait = context->postLater(milliseconds, [self, index, request, takenWithoutChange] {
        const File& waiting = self->files[index];
        if (waiting.stage == File::Stage::Answered && waiting.request == request && !waiting.remakeDue) {
            self->settle(index, takenWithoutChange);
            self->finishIfSettled();
        }
        return false;
    });
}

void EditDelivery::documentChanged(const std::string& path) {
    DocumentStore& documents = context->documents();
    for (size_t index = 0; index < files.size(); ++index) {
        File& file = files[index];
        if (!file.ownRequest || file.stage == File::Stage::Settled || file.remakeDue || file.edits.path != path)
            continue;
        if (!documents.isOpen(path)) {
            // Closed before it showed the edit: what the editor said is all there is.
            settle(index, file.stage == File::Stage::Answered && file.answeredApplied);
            continue;
        }
        const std::string text = documents.fileText(path);
        if (text == file.made) continue;  // nothing changed that the edit depends on
        if (text == file.expected.text) {
            accepted = true;
            settle(index, true);
            continue;
        }
        // Neovim applies the edits one by one, from the last, and may send the first of them on
        // its own: the rest are on their way.
        if (file.expected.partOf(file.made, text)) continue;
        // Another text: the editor refuses the edit (or applied it together with more typing).
        // The edits are made again on the newest text once this message is handled.
        scheduleRemake(index);
    }
    finishIfSettled();
}

void EditDelivery::scheduleRemake(size_t index) {
    File& file = files[index];
    file.remakeDue = true;
    stop(file.stopWait);
    const std::shared_ptr<EditDelivery> self = std::static_pointer_cast<EditDelivery>(shared_from_this());
    context->postEvent([self, index] {
        self->remakeFile(index);
        self->finishIfSettled();
        return false;
    });
}

void EditDelivery::remakeFile(size_t index) {
    File& file = files[index];
    file.remakeDue = false;
    if (done || file.stage == File::Stage::Settled) return;
    const std::string& path = file.edits.path;
    if (!context->documents().isOpen(path)) {
        settle(index, false);
        return;
    }
    std::optional<FileEdits> again = remake(path);
    if (!again || again->edits.empty()) {
        // The newest text needs nothing more: whatever the editor took is in it.
        if (!file.answeredApplied && again) {
            file.edits.applied = again->applied;
            file.edits.skipped = again->skipped;
        }
        settle(index, true);
        return;
    }
    if (file.sends >= maxSends) {
        settle(index, false);
        return;
    }
    file.edits = std::move(*again);
    prepare(file);
    sendDocument(file);
}

void EditDelivery::settle(size_t index, bool taken) {
    File& file = files[index];
    if (file.stage == File::Stage::Settled) return;
    file.stage = File::Stage::Settled;
    file.taken = taken;
    stop(file.stopWait);
}

void EditDelivery::firstAnswersIn() {
    stop(stopCommandWait);
    firstUnanswered = 0;
    // The command's answer, its result set, goes out as the exchange ends.
    command.reset();
    finishIfSettled();
}

void EditDelivery::finishIfSettled() {
    // What follows the command (a question, a report) comes after its answer.
    if (done || firstUnanswered > 0) return;
    for (const File& file : files)
        if (file.stage != File::Stage::Settled) return;
    done = true;
    context->stopWatchingDocuments(watch);
    for (auto& [id, request] : requests) stop(request.stopWait);
    Outcome outcome;
    outcome.accepted = accepted;
    for (File& file : files) {
        if (file.taken)
            outcome.taken.push_back(std::move(file.edits));
        else if (file.ownRequest || !file.edits.edits.empty())
            outcome.unchanged.push_back(file.edits.path);
    }
    // Outside a client that takes versioned edits nothing was sent again: a refusal is the
    // editor's own, which it has told the user about.
    if (!context->clientFacts().clientTakesVersionedEdits) outcome.unchanged.clear();
    const Finished report = std::move(finished);
    if (report) report(outcome);
}

}  // namespace compiler::provider
