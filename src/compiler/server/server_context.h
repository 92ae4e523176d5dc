// compiler::ServerContext: the server's implementation of the providers' context
// (provider/context.h) and of the project's side (project.h, which documents each operation). The
// server holds one and hands it to every provider it builds; each call forwards to the server.
#pragma once

#include "compiler/server/provider/context.h"

namespace compiler {

class Server;

class ServerContext final : public provider::Context, public Project, public provider::Progress {
public:
    // The server outlives its context.
    explicit ServerContext(Server& server) : m_server(server) {}

    const std::string& projectRootText() const override;
    void openDocument(const std::string& uri, const std::string& text, std::optional<int32_t> version) override;
    void changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                        std::optional<int32_t> version) override;
    void closeDocument(const std::string& uri) override;
    void documentSaved(const std::string& uri) override;
    void applySettings(const core::Var& settings) override;
    void setWorkspaceRoot(const core::String& root) override;
    const ReportStore& reports() const override;
    void whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<provider::MessageProcessor> processor) override;
    bool ensureParsed() override;
    void changeProject(const std::function<bool()>& change) override;
    void cancelWaitingRequest(const core::String& writtenId) override;
    void postEvent(Event event) override;
    std::function<void()> postLater(uint64_t milliseconds, Event event) override;
    void watchFilesInServer() override;
    bool requestProgress(const ProgressToken& token, std::shared_ptr<compiler::ProgressCallbacks> callbacks, RequestId* requestId,
                         uint64_t answerWait) override;
    void progressAnswered(const RequestId& requestId, bool accepted) override;
    bool beginProgress(const ProgressToken& token, const core::String& title, const core::String& message,
                       uint32_t percentage, bool cancellable) override;
    bool reportProgress(const ProgressToken& token, const core::String& message, uint32_t percentage,
                        bool cancellable) override;
    bool endProgress(const ProgressToken& token, const core::String& message) override;
    void progressCancelled(const ProgressToken& token) override;
    void resetProgressToken(ProgressToken& token) const override;
    DocumentStore& documents() override;
    const Analysis& analysis(Resolution resolution) override;
    provider::Progress& progress() override { return *this; }
    Project& project() override { return *this; }
    Session& session() override;

private:
    Server& m_server;
};

}  // namespace compiler
