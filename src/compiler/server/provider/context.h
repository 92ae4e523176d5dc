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
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/object_model/items.h"
#include "compiler/server/progress_tokens.h"
#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "core/var.h"

namespace support::JSON {
class Exchange;
namespace LSP {
struct Diagnostic;
}  // namespace LSP
}  // namespace support::JSON

namespace compiler {

class Token;
class Analysis;
class DocumentStore;
class HoverGenerator;
class CompletionList;
class ReportStore;
struct Report;

namespace code_model {
struct NoCodeGenerator;
template <class G>
class BaseCommon;
struct TypedValue;
}  // namespace code_model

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
    // "workspace/didChangeConfiguration", "workspace/semanticTokens/refresh" and
    // "workspace/applyEdit". None is sent to a client that did not declare it.
    bool clientRegistersConfigurationChanges = false;
    bool clientRefreshesSemanticTokens = false;
    bool clientAppliesWorkspaceEdits = false;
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
    using TokenPtr = std::shared_ptr<Token>;
    using NodePtr = std::shared_ptr<code_model::BaseCommon<code_model::NoCodeGenerator>>;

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
    // The project root as its UTF-8 text (empty before the editor named a workspace folder or a
    // start file), and the start file's path (empty while there is none).
    virtual const std::string& projectRootText() const = 0;
    virtual const std::string& startFile() const = 0;
    // The editor opened or changed the document of `uri` (every change in order), closed it, or
    // saved it: the server keeps the texts, edits the analysis in place or schedules a reparse.
    virtual void openOrChangeDocument(const std::string& uri, const std::vector<DocumentChange>& changes) = 0;
    virtual void closeDocument(const std::string& uri) = 0;
    virtual void documentSaved(const std::string& uri) = 0;

    // ---- settings ----
    virtual void applySettings(const core::Var& settings) = 0;
    virtual void setWorkspaceRoot(const core::String& root) = 0;

    // ---- analysis queries ----
    virtual TokenPtr findFile(const std::string& uri) = 0;
    virtual NodePtr lookupTokenLink(const TokenPtr& token) = 0;
    virtual object_model::MethodPtr lookupMethodDeclaration(const TokenPtr& token) const = 0;
    virtual object_model::ConstantPtr lookupConstantDeclaration(const TokenPtr& token) const = 0;
    virtual std::shared_ptr<code_model::TypedValue> lookupVariableDeclaration(const TokenPtr& token) const = 0;

    // ---- compiler reports ----
    virtual ReportStore& reports() = 0;

    // ---- scheduling and waiting ----
    virtual void whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) = 0;
    virtual void ensureParsed() = 0;
    virtual void changeProject(const std::function<bool()>& change) = 0;
    virtual void cancelWaitingRequest(const RequestId& id) = 0;
    virtual void postEvent(Event event) = 0;

    // ---- client facts ----
    virtual ClientFacts clientFacts() const = 0;
    virtual void setClientFacts(const ClientFacts& facts) = 0;

    // ---- the narrow forms (the operations above that they cover go once no provider uses them) ----
    // The editor's documents: their texts, open marks and URIs, URI to path and back (the store
    // takes its own lock in each call).
    virtual DocumentStore& documents() = 0;
    // The current analysis, resolved as far as `resolution` asks first. Main thread; the reference
    // stays valid until the next reparse or in-place change, so a feature reads it at once.
    virtual const Analysis& analysis(Resolution resolution = Resolution::AsIs) = 0;
    // The work-done progress of the server's own work.
    virtual Progress& progress() = 0;
    // The semantic-token legend.
    virtual const SemanticLegend& legend() const = 0;

    // ---- messaging ----
    virtual const std::shared_ptr<Messaging>& messagingProvider() const = 0;
};

}  // namespace provider
}  // namespace compiler
