// The editor's workspace settings ("kestro" section): which compiler and platform the project is
// analysed for, and which file starts it; and the project root that follows from them.
#include "compiler/compile_profiles.h"
#include "compiler/server/messaging.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/project/server_project.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "core/log_source.h"
#include "core/map.h"
#include "support/file_utils.h"
#include "support/json/lsp_core.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

// The text of a setting's value; a value of another type is converted (and the conversion logs
// when it cannot), so only exact texts select a named profile.
std::string settingText(const core::Var& value) { return value.toString().toStdString(); }

// Select the compiler / platform row of the compile-time constants and log the name; true when
// the selection changed.
bool setCompiler(const std::string& name) {
    const bool changed = selectCompiler(name);
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::applySettings",
                           [&] { return core::String("Compiler set to \"%1\"").arg(core::String(name)); });
    return changed;
}

bool setPlatform(const std::string& name) {
    const bool changed = selectPlatform(name);
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::applySettings",
                           [&] { return core::String("Platform set to \"%1\"").arg(core::String(name)); });
    return changed;
}

}  // namespace

void ServerProject::applySettings(const core::Var& settings) {
    if (!settings.isMap()) return;
    const core::Map map = core::cast::to<core::Map>(settings, false);
    bool changed = false;
    if (map.hasKey("simulate")) {
        // A "simulate" value that is no map reads as an empty one.
        const core::Map simulate = core::cast::to<core::Map>(map.get("simulate"), false);
        if (simulate.hasKey("compiler")) changed = setCompiler(settingText(simulate.get("compiler")));
        // Every present key is applied: a change of an earlier one must not skip a later one.
        if (simulate.hasKey("platform")) changed = setPlatform(settingText(simulate.get("platform"))) || changed;
    }
    if (map.hasKey("root")) changed = setRoot(settingText(map.get("root"))) || changed;
    if (!changed) return;
    // Nobody waits for the editor's answer to the refresh; a client that did not declare it asks
    // for the tokens again on its own.
    if (m_session.clientFacts().clientRefreshesSemanticTokens)
        messages::send(messages::semanticTokensRefresh(nullptr, ReplyExpected::None));
    reparseProjectLater(1);
}

bool ServerProject::setRoot(const std::string& text) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::setRoot");
    const std::string previous = project.startFile;
    // A relative name is one of the workspace, whichever start file came before: it resolves
    // against the workspace folder (else the working directory), never against the project root
    // that the previous start file made, which the document store reads relative URIs against.
    const core::String base = workspaceFolder.empty() ? fs::CurrentDirectory() : core::String(workspaceFolder);
    // The absolute form comes with "/" separators, which is the generic form of the start file.
    const core::String path =
        fs::FilenameAbsolute(support::JSON::LSP::DocumentUri::toLocalPath(core::String(text)), base);
    // On this system a path's native form is its UTF-8 text.
    changeProjectRoot(fs::FilenameDir(path).toStdString());
    project.startFile = path.toStdString();
    project.startFileName = fs::FilenameBase(path).toStdString();
    const bool changed = project.startFile != previous;
    // A new start file's files are known only once its reparse has run. The same start file keeps
    // the project as it is: nothing reparses it, and the commands walk its files.
    if (changed) m_analysis->projectFileList().clear();
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::ServerProject::setRoot",
                           [&] { return core::String("Root set to \"%1\"").arg(core::String(project.startFile)); });
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::ServerProject::setRoot", [&] {
        return core::String("Project root: \"%1\", start file: \"%2\"")
            .arg(core::String(project.rootText))
            .arg(core::String(project.startFileName));
    });
    return changed;
}

void ServerProject::setWorkspaceRoot(const core::String& root) {
    // On this system a path's native form is its UTF-8 text; an empty text clears the root.
    workspaceFolder = root.toStdString();
    changeProjectRoot(workspaceFolder);
}

void ServerProject::changeProjectRoot(std::string root) {
    // uriToPath reads the root from any thread: the document store keeps its own copy, and forgets
    // every conversion when it changes.
    m_documents.setRoot(root);
    project.root = std::move(root);
    project.rootText = project.root;
}

}  // namespace compiler
