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
    // The project lock that a change holds (the project's private state: the one place tests
    // reach it).
    static std::mutex& projectMutex(Server& server) { return server.m_project.projectMutex; }
    // The pool of the running server, as run() sets it: its timers and reader, and its project's work.
    static void pool(Server& server, support::ThreadPoolManager* threads) {
        server.pool = threads;
        server.m_project.tuning().pool = threads;
    }
    // The input read as run() reads it (the pool set before): the reader of the first message armed.
    static void readInput(Server& server) {
        server.readingInput = true;
        server.submitInput();
    }
    static bool readerHolds(Server& server) {
        std::lock_guard<std::mutex> lock(server.readerMutex);
        return server.readerHolds;
    }
    static EventQueue::Batch takeEvents(Server& server) { return server.m_events.take(); }
    // Takes the waiting events and runs them as the event loop does; false when none waited.
    static bool runEvents(Server& server) {
        const EventQueue::Batch batch = server.m_events.take();
        if (batch.empty()) return false;
        server.runBatch(batch);
        return true;
    }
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

// The file token of a document of the last parse by its URI (the complete tree, else the partial
// one of a failed parse), or empty: what the features look up by the path of the URI.
inline std::shared_ptr<Token> findFileOf(Server& server, const std::string& uri) {
    return server.project().analysis()->findFile(server.project().uriToPath(uri));
}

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
