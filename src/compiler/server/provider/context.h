// compiler::provider::Context: what the providers, their processors, the quick fixes and the
// formatter see of the language server. Exactly the operations they use, under the names and
// signatures the server gives them (compiler::Server, server.h, documents each one), so a reader
// of the server finds them; the server owns the one implementation (ServerContext,
// server_context.h), which forwards every call to it. Nothing here includes the server core.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/server/progress_tokens.h"
#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "core/var.h"

namespace support::JSON {
class Exchange;
namespace LSP {
struct FormattingOptions;
}  // namespace LSP
}  // namespace support::JSON

namespace compiler {

class Analysis;
class DocumentStore;
class ReportStore;

namespace provider {

class MessageProcessor;
class Messaging;

// What the client declared at "initialize" (written there, read by everything else).
struct ClientFacts {
    bool semanticHighlightingEnabled = false;
    bool clientSupportsWorkDoneProgress = false;
    // The client declared semantic-token support (whatever its content).
    bool clientSemanticTokens = false;
    // The server's own requests that the client declared to take: "client/registerCapability" for
    // "workspace/didChangeConfiguration" and for "workspace/didChangeWatchedFiles",
    // "workspace/semanticTokens/refresh" and "workspace/applyEdit". None is sent to a client that
    // did not declare it.
    bool clientRegistersConfigurationChanges = false;
    bool clientRegistersWatchedFiles = false;
    bool clientRefreshesSemanticTokens = false;
    bool clientAppliesWorkspaceEdits = false;
    // The client applies edits that name the version of each document they were made from
    // ("documentChanges"), and refuses an edit whose document has changed since: it declared
    // "documentChanges", or operations on files, which only such edits can carry (Neovim 0.7
    // declares only those).
    bool clientTakesVersionedEdits = false;
    // The lowest document version whose edits the client checks: Neovim checks only versions
    // above 0, and numbers a document 0 until its first change, after which its numbers are
    // always greater than 1, so an edit of a document still at 0 names 1 for it.
    int32_t lowestCheckedVersion = 0;
    // The client checks the version of every document of one edit (VS Code's client refuses the
    // whole edit, eglot stops at the first stale document): one request carries all files. Else
    // (Neovim checks only the first, and a client the server does not know) every open document
    // gets a request of its own.
    bool clientChecksEveryDocument = false;
    // 1 for "Visual Studio Code", 0 for any other client.
    uint32_t clientIsVisualStudioCode = 0;
};

// The semantic-token legend: the token types and modifiers by index, and the type and modifier
// bits of each token kind. Filled once when the server is made.
struct SemanticLegend {
    std::map<uint32_t, core::String> semanticTokenTypes;
    std::map<uint32_t, core::String> semanticTokenModifiers;
    std::unordered_map<uint16_t, uint32_t> kindToTokenType;
    std::unordered_map<uint16_t, uint64_t> kindToTokenModifiers;
};

// How much of the analysis a feature needs resolved before it reads it.
enum class Resolution {
    // As the reparse and the documents opened since left it: the open documents' bodies.
    AsIs,
    // Every file's bodies (references and highlights list the uses in every file).
    EveryFile,
};

// The work-done progress of the server's own work (the workspace commands): a token asked of the
// client, and the "$/progress" notifications of an accepted one. Main thread, but for the
// notifications, which any thread may send.
class Progress {
public:
    using ProgressCallbacks = compiler::ProgressCallbacks;
    // How long a request for a progress token waits for the client's answer before the work it
    // was made for runs without progress.
    static constexpr uint64_t progressAnswerWait = 5000;  // milliseconds

    virtual ~Progress() = default;
    // Asks the client for `token` (a client without work-done progress gets no request: false);
    // the callbacks learn how it ended, within `answerWait` milliseconds.
    virtual bool requestProgress(const ProgressToken& token, std::shared_ptr<ProgressCallbacks> callbacks,
                                 RequestId* requestId = nullptr, uint64_t answerWait = progressAnswerWait) = 0;
    // The client's answer to the create request `requestId`.
    virtual void progressAnswered(const RequestId& requestId, bool accepted) = 0;
    // The "begin", "report" and "end" notifications of an accepted token; false for a token that
    // is not active.
    virtual bool beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                               uint32_t percentage, bool cancellable) = 0;
    virtual bool reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                                bool cancellable) = 0;
    virtual bool endProgress(const ProgressToken& token, const core::String& message) = 0;
    // The client cancelled the work of `token`.
    virtual void progressCancelled(const ProgressToken& token) = 0;
    // Empties a token once its work is over.
    virtual void resetProgressToken(ProgressToken& token) const = 0;
};

class Context {
public:
    // One unit of work for the main thread; returns true to end the event loop.
    using Event = std::function<bool()>;

    // The server's states, in the order a session passes them.
    enum State : uint32_t { New = 0, Initialising = 1, Running = 2, ShutDown = 3, Exited = 4 };

    // One change of a document's text: the whole text, or a range (0-based lines, UTF-16
    // characters) replaced by a text.
    struct DocumentChange {
        bool ranged = false;
        uint32_t startLine = 0, startCharacter = 0, endLine = 0, endCharacter = 0;
        std::string text;
    };

    virtual ~Context() = default;

    // ---- documents ----
    // The project root as its UTF-8 text: the folder of the start file, or the workspace folder
    // before the first "root" setting; empty while the editor named neither. Main thread.
    virtual const std::string& projectRootText() const = 0;
    // The editor opened the document of `uri` with its text, changed it (every change in order),
    // the version the editor gave the result with either, closed it, or saved it: the server keeps
    // the texts and versions, edits the analysis in place or schedules a reparse. The library
    // document is the server's own text: none of these touch it. Main thread.
    virtual void openDocument(const std::string& uri, const std::string& text, std::optional<int32_t> version) = 0;
    virtual void changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                                std::optional<int32_t> version) = 0;
    virtual void closeDocument(const std::string& uri) = 0;
    virtual void documentSaved(const std::string& uri) = 0;
    // The editor's documents: their texts, open marks and URIs, URI to path and back. The store
    // takes its own lock in each call and hands none out.
    virtual DocumentStore& documents() = 0;
    // Who waits for the editor's next notifications about documents (an edit on its way that the
    // editor may apply or refuse): `watch` runs with the document's path after each open, change
    // or close, once the server has taken it. Main thread; a watch may stop itself (or others)
    // while it runs.
    using DocumentWatch = std::function<void(const std::string& path)>;
    virtual uint64_t watchDocuments(DocumentWatch watch) = 0;
    virtual void stopWatchingDocuments(uint64_t watch) = 0;
    // The client watches no files for the server (it declared no watcher, or refused the one
    // registered): the server checks the files it read from disk itself, at each open, close or
    // save of a document and every second while it is idle, and reparses when one changed. Main
    // thread.
    virtual void watchFilesInServer() = 0;

    // ---- settings ----
    // Applies the "kestro" settings section ("simulate", "root"); when anything changed, asks the
    // editor to refresh its semantic tokens and schedules a reparse. A value that is not a map is
    // ignored. Main thread.
    virtual void applySettings(const core::Var& settings) = 0;
    // The workspace folder that "initialize" named (UTF-8 path text): the project root until the
    // first "root" setting; the start file and the file list stay as they are. Main thread.
    virtual void setWorkspaceRoot(const core::String& root) = 0;

    // ---- the analysis ----
    // The current analysis, resolved as far as `resolution` asks first. Main thread; the reference
    // stays valid until the next reparse or in-place change, so a feature reads it at once.
    virtual const Analysis& analysis(Resolution resolution = Resolution::AsIs) = 0;
    // Every compiler report by document path (the store locks itself in each call).
    virtual const ReportStore& reports() const = 0;
    // The semantic-token legend that "initialize" announced.
    virtual const SemanticLegend& legend() const = 0;

    // ---- scheduling and waiting ----
    // Runs the processor now when the project is parsed (the caller keeps both); otherwise moves
    // the exchange and the processor into the waiting list, to run after the reparse in arrival
    // order. Requests only; main thread.
    virtual void whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) = 0;
    // Makes the analysis current at once (no cooldown, no progress request) unless it is; false
    // when it cannot be made current because the server is stopping its work (shutdown), and
    // then nothing may be made from it.
    virtual bool ensureParsed() = 0;
    // Runs `change` with the project and the reports held still; schedules a reparse when it
    // returns true. Main thread.
    virtual void changeProject(const std::function<bool()>& change) = 0;
    // Answers every waiting request whose id the client wrote as the JSON text `writtenId` -32800
    // "Cancelled by client": a cancel names its request as the client wrote the request's id. An
    // id that is not waiting changes nothing.
    virtual void cancelWaitingRequest(const core::String& writtenId) = 0;
    // Appends an event to the main loop's queue and wakes it. Any thread.
    virtual void postEvent(Event event) = 0;
    // Posts `event` once `milliseconds` have passed; the function returned ends a wait that has
    // not ended yet (and is empty when the server runs no pool, where nothing is ever posted).
    // Main thread.
    virtual std::function<void()> postLater(uint64_t milliseconds, Event event) = 0;
    // The work-done progress of the server's own work.
    virtual Progress& progress() = 0;

    // ---- the client ----
    // What "initialize" learned of the client (a copy), and its replacement by the initialize
    // provider. Main thread.
    virtual ClientFacts clientFacts() const = 0;
    virtual void setClientFacts(const ClientFacts& facts) = 0;
    // The provider that asks the user and runs the action picked.
    virtual const std::shared_ptr<Messaging>& messagingProvider() const = 0;
    // The options of the editor's last formatting request, null before the first: a command that
    // formats many files formats them as the editor's own formatting would. Main thread.
    virtual const support::JSON::LSP::FormattingOptions* lastFormattingOptions() const = 0;
    virtual void rememberFormattingOptions(const support::JSON::LSP::FormattingOptions& options) = 0;
};

}  // namespace provider
}  // namespace compiler
