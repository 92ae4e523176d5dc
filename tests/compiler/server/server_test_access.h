// Tests reach the server's collaborators through this one adapter: they set up a parsed project
// by hand (files, object model, root scope) or read what an operation left behind.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/editor_link_tables.h"
#include "compiler/server/server.h"

namespace compiler {

struct ServerTestAccess {
    static std::string& projectRoot(Server& server) { return server.projectRoot().root; }
    static std::string& projectRootText(Server& server) { return server.projectRoot().rootText; }
    static std::string& startFile(Server& server) { return server.projectRoot().startFile; }
    static std::string& startFileName(Server& server) { return server.projectRoot().startFileName; }
    static bool& parsed(Server& server) { return server.reparseSchedule().parsed; }
    static Analysis::FileMap& projectFiles(Server& server) { return server.analysis()->projectFiles(); }
    static Analysis::FileMap& failedFiles(Server& server) { return server.analysis()->failedFiles(); }
    static std::set<std::string>& projectFileList(Server& server) { return server.analysis()->projectFileList(); }
    static std::map<std::string, std::string>& documentTexts(Server& server) { return server.documents().texts(); }
    static bool& reparseRequestPending(Server& server) { return server.reparseSchedule().reparseRequestPending; }
    static ProgressToken& reparseToken(Server& server) { return server.reparseSchedule().reparseToken; }
    static double& reparseDue(Server& server) { return server.reparseSchedule().reparseDue; }
    static double& reparseTokenWaitEnds(Server& server) { return server.reparseSchedule().reparseTokenWaitEnds; }
    static uint64_t& reparsingCooldown(Server& server) { return server.reparseSchedule().reparsingCooldown; }
    static void pool(Server& server, support::ThreadPoolManager* threads) { server.usePool(threads); }
    static void reparseEvent(Server& server) { server.reparseEvent(); }
    static std::mutex& projectMutex(Server& server) { return server.projectLock(); }
    static EventQueue::Batch takeEvents(Server& server) { return server.events().take(); }
    static std::unordered_set<std::string>& openDocuments(Server& server) { return server.documents().open(); }
    static std::function<void()>& oldStateFreed(Server& server) { return server.oldStateFreedHook(); }
    static uint64_t& memoryReleaseDelay(Server& server) { return server.reparseSchedule().memoryReleaseDelay; }
    static std::function<void()>& memoryReleased(Server& server) { return server.reparseSchedule().memoryReleased; }
    static uint64_t reparsesEnded(Server& server) { return server.reparseSchedule().reparsesEnded; }
    // What a reparse's build would read of the settings now.
    static AnalysisBuilder::Settings buildSettings(Server& server) { return server.buildSettings(); }
    static void activateProgress(Server& server, const ProgressToken& token) {
        server.progress().activate(token, nullptr);
    }
};

}  // namespace compiler
