// Tests reach the server's collaborators and state through this one adapter, the server's friend:
// they set up a parsed project by hand (files, object model, root scope) or read what an operation
// left behind. Beside it, the references query as the server's requests put it to the analysis.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/editor_link_tables.h"
#include "compiler/server/server.h"

namespace compiler {

struct ServerTestAccess {
    static std::string& projectRoot(Server& server) { return server.m_project.project.root; }
    static std::string& projectRootText(Server& server) { return server.m_project.project.rootText; }
    static std::string& startFile(Server& server) { return server.m_project.project.startFile; }
    static std::string& startFileName(Server& server) { return server.m_project.project.startFileName; }
    static bool& parsed(Server& server) { return server.m_project.schedule.parsed; }
    static Analysis::FileMap& projectFiles(Server& server) { return server.project().analysis()->projectFiles(); }
    static Analysis::FileMap& failedFiles(Server& server) { return server.project().analysis()->failedFiles(); }
    static std::set<std::string>& projectFileList(Server& server) { return server.project().analysis()->projectFileList(); }
    // The editor's text of a document, stored as the change analysis stores it.
    static void storeText(Server& server, const std::string& path, const std::string& text) {
        server.project().documents().update(path, DocumentStore::EditorText{text});
    }
    // The document opened under its canonical URI, as the editor opens it before its text is taken.
    static void markOpen(Server& server, const std::string& path) {
        server.project().documents().update(path, DocumentStore::Open{ServerProject::pathToUri(path)});
    }
    // Both: the document open with the text the editor sent.
    static void openText(Server& server, const std::string& path, const std::string& text) {
        markOpen(server, path);
        storeText(server, path, text);
    }
    // No document as before the first: every open one closed under each of its spellings, and the
    // texts of those and of every file read from disk gone, as the editor's reports of the files
    // would have them go.
    static void forgetDocuments(Server& server) {
        DocumentStore& documents = server.project().documents();
        std::vector<std::string> paths = documents.openPaths();
        for (const std::string& path : paths)
            while (!documents.update(path, DocumentStore::Close{documents.documentUri(path)}).last) {}
        documents.forEachTextReadSince(0, [&](const std::string& path, const std::string&) { paths.push_back(path); });
        for (const std::string& path : paths) documents.update(path, DocumentStore::DiskChange{});
    }
    static bool& reparseRequestPending(Server& server) { return server.m_project.schedule.reparseRequestPending; }
    static ProgressToken& reparseToken(Server& server) { return server.m_project.schedule.reparseToken; }
    static double& reparseDue(Server& server) { return server.m_project.schedule.reparseDue; }
    static uint64_t& reparsingCooldown(Server& server) { return server.m_project.schedule.reparsingCooldown; }
    static void pool(Server& server, support::ThreadPoolManager* threads) { server.pool = threads; }
    static void reparseEvent(Server& server) { server.project().reparseEvent(); }
    // The input read as run() reads it (the pool set before): the reader of the first message armed.
    static void readInput(Server& server) {
        server.readingInput = true;
        server.submitInput();
    }
    static bool readerHolds(Server& server) {
        std::lock_guard<std::mutex> lock(server.readerMutex);
        return server.readerHolds;
    }
    static std::mutex& projectMutex(Server& server) { return server.m_project.projectMutex; }
    static EventQueue::Batch takeEvents(Server& server) { return server.m_events.take(); }
    // Takes the waiting events and runs them as the event loop does; false when none waited.
    static bool runEvents(Server& server) {
        const EventQueue::Batch batch = server.m_events.take();
        if (batch.empty()) return false;
        server.runBatch(batch);
        return true;
    }
    static std::function<void()>& oldStateFreed(Server& server) { return server.m_project.schedule.oldStateFreed; }
    // Returns once the free of the analysis before the current one is over.
    static void waitForOldStateFree(Server& server) { server.m_project.waitForOldStateFree(); }
    static uint64_t& memoryReleaseDelay(Server& server) { return server.m_project.schedule.memoryReleaseDelay; }
    static std::function<void()>& memoryReleased(Server& server) { return server.m_project.schedule.memoryReleased; }
    static uint64_t reparsesEnded(Server& server) { return server.m_project.schedule.reparsesEnded; }
    static uint64_t& diskCheckDelay(Server& server) { return server.m_project.schedule.diskCheckDelay; }
    static uint64_t diskChecksArmed(const Server& server) { return server.m_project.schedule.diskChecksArmed; }
    static bool checksDisk(const Server& server) { return server.m_project.schedule.checksDisk; }
    static size_t& watchLimit(Server& server) { return server.m_project.schedule.watchLimit; }
    // Whether a timer of a disk check sleeps.
    static bool diskCheckSleeps(const Server& server) { return bool(server.m_project.schedule.stopDiskCheck); }
    // What a reparse's build would read of the settings now.
    static AnalysisBuilder::Settings buildSettings(Server& server) { return server.m_project.buildSettings(); }
    static uint64_t reparseRequests(const Server& server) { return server.m_project.schedule.reparseRequestCount; }
    static size_t waitingRequests(const Server& server) { return server.m_project.schedule.waitingRequests.size(); }
    static uint32_t state(const Server& server) { return server.state.load(); }
    static const Server::Registry& registry(const Server& server) { return server.dispatch.registry; }
    static const std::shared_ptr<provider::Window_WorkDoneProgress_Create>& progressCreateProvider(
        const Server& server) {
        return server.dispatch.progressCreateHandler;
    }
    // The providers' view of the server, as the server hands it to each provider it builds.
    static provider::Context& context(Server& server) { return server.dispatch.context; }
    static void activateProgress(Server& server, const ProgressToken& token) {
        server.m_session.progressTokens().activate(token, nullptr);
    }
};

// What the reference and highlight requests ask of the current analysis at a place of a document:
// the document by the path of its URI, the standard library by the path the editor knows it under,
// and every file resolved first (the overload of a changeable analysis).
inline std::vector<Analysis::TokenPtr> referencesAt(Server& server, const std::string& uri, uint64_t line,
                                                    uint64_t column, bool everywhere, bool withDeclaration = false) {
    Analysis& analysis = *server.project().analysis();
    return analysis.findReferences(server.project().uriToPath(uri), line, column, everywhere, withDeclaration,
                                   server.project().documents().standardLibraryPath());
}

}  // namespace compiler
