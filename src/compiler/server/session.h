// compiler::Session: what belongs to the editor's session, apart from the project's analysis: what
// the client declared at "initialize", the semantic-token legend announced to it, the formatting
// options of its last formatting request, who waits for its next document notifications, the
// progress tokens asked of it and who asks its user (the provider of "window/showMessageRequest",
// seen here only as `UserQuestions`). The server owns the one session; the providers reach it
// through their context (provider/context.h).
//
// Thread rule: main thread only, but for the progress tokens, which lock themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/server/progress_tokens.h"
#include "core/string.h"

namespace support::JSON::LSP {
struct FormattingOptions;
}  // namespace support::JSON::LSP

namespace compiler {

// Asks the user a question and runs the action of the title picked, if any. The server's provider
// of "window/showMessageRequest" answers it; the session only holds it for the providers.
class UserQuestions {
public:
    using Action = std::function<void()>;

    virtual ~UserQuestions() = default;

    // Asks `message` with the titles of `actions` in their order (`type` is the message type).
    // Main thread only.
    virtual void showMessageRequest(const core::String& message, int32_t type,
                                    std::vector<std::pair<core::String, Action>> actions) = 0;
};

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
    // The client waits for a command's answer with a timeout (eglot: ten seconds) that ends any
    // question an edit asks meanwhile, and its reader leaves a message that came in one read
    // behind that answer unread until the server writes again (Emacs 28's): the command is
    // answered before its edits go out, which follow in a write of their own.
    bool clientAnswersCommandFirst = false;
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

class Session {
public:
    explicit Session(SemanticLegend legend);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What "initialize" learned of the client (the initialize provider writes it).
    ClientFacts& clientFacts() { return m_client; }
    const ClientFacts& clientFacts() const { return m_client; }

    // The semantic-token legend that "initialize" announced.
    const SemanticLegend& legend() const { return m_legend; }

    // The options of the editor's last formatting request, null before the first: a command that
    // formats many files formats them as the editor's own formatting would.
    const support::JSON::LSP::FormattingOptions* lastFormattingOptions() const { return m_formattingOptions.get(); }
    void rememberFormattingOptions(const support::JSON::LSP::FormattingOptions& options);

    // Who waits for the editor's next notifications about documents (an edit on its way that the
    // editor may apply or refuse): `watch` runs with the document's path after each open, change
    // or close, once the server has taken it. A watch may stop itself (or others) while it runs.
    using DocumentWatch = std::function<void(const std::string& path)>;
    uint64_t watchDocuments(DocumentWatch watch);
    void stopWatchingDocuments(uint64_t watch);
    // Runs the watches that are there when the notification about `path` has been taken.
    void runDocumentWatches(const std::string& path);

    // The work-done progress tokens asked of the client (they lock themselves).
    ProgressTokens& progressTokens() { return m_progressTokens; }

    // Who asks the user and runs the action picked (set once by the server).
    const std::shared_ptr<UserQuestions>& messaging() const { return m_messaging; }
    void setMessaging(std::shared_ptr<UserQuestions> messaging) { m_messaging = std::move(messaging); }

private:
    ClientFacts m_client;
    const SemanticLegend m_legend;
    std::unique_ptr<support::JSON::LSP::FormattingOptions> m_formattingOptions;
    std::map<uint64_t, DocumentWatch> m_documentWatches;
    uint64_t m_lastDocumentWatch = 0;
    ProgressTokens m_progressTokens;
    std::shared_ptr<UserQuestions> m_messaging;
};

}  // namespace compiler
