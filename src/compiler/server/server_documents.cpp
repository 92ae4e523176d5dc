// The document store of the server: the texts the editor sent, which documents are open or
// unsaved, and the conversions between document URIs and file paths.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "compiler/server/analysis.h"
#include "compiler/server/change_analyzer.h"
#include "compiler/server/document_text.h"
#include "compiler/token.h"
#include "compiler/server/server.h"
#include "compiler/server/server_log.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"
#include "support/json/lsp_core.h"

namespace compiler {

namespace LSP = support::JSON::LSP;

namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

const std::string& Server::uriToPath(const std::string& uri) {
    std::lock_guard<std::mutex> lock(uriCacheMutex);
    const auto found = uriCache.find(uri);
    if (found != uriCache.end()) return found->second;
    const core::String text(uri);
    std::string path;
    if (!LSP::DocumentUri::namesLocalFile(text)) {
        path = uri;  // another scheme names no file
    } else {
        const core::String base =
            m_projectRootText.empty() ? fs::CurrentDirectory() : core::String(m_projectRootText);
        path = fs::FilenameAbsolute(LSP::DocumentUri::toLocalPath(text), base).toStdString();
    }
    return uriCache.emplace(uri, std::move(path)).first->second;
}

std::string Server::pathToUri(const std::string& path) {
    if (path == "stdlib.k") {
        static const std::string standardLibraryUri =
            LSP::DocumentUri::fromLocalPath(core::String(ProgramOptions::executableDirectory() + "/stdlib.k"))
                .toStdString();
        return standardLibraryUri;
    }
    return LSP::DocumentUri::fromLocalPath(core::String(path)).toStdString();
}

void Server::openOrChangeDocument(const std::string& uri, const std::vector<DocumentChange>& changes) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::openOrChangeDocument");
    // One analyser per notification, so that its changes end in at most one reparse request.
    ChangeAnalizer analyser(*this, uri);
    for (const DocumentChange& change : changes) {
        if (change.ranged)
            analyser.incremental(change.startLine, change.startCharacter, change.endLine, change.endCharacter,
                                 change.text);
        else
            analyser.full(change.text);
    }
    analyser.finish();
    // Edits the server sends for the document must name it as the editor does (its URI may spell
    // the path differently, percent-encoded blanks for one).
    const std::string& path = uriToPath(uri);
    if (openDocuments.count(path) != 0) openedUris.insert_or_assign(path, uri);
}

void Server::closeDocument(const std::string& uri) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::closeDocument");
    const std::string& path = uriToPath(uri);
    openDocuments.erase(path);
    openedUris.erase(path);
    unsavedDocuments.erase(path);
    // From now on the project sees the file on disk: it replaces the editor's text (which may
    // differ from it even without an edit: a restored unsaved buffer), and when the two differ a
    // reparse takes the editor's text out of the analysis.
    std::string disk;
    const bool readable = readDiskText(path, disk);
    bool changed = true;
    {
        std::lock_guard<std::mutex> lock(documentMutex);
        const auto stored = documentTexts.find(path);
        if (stored == documentTexts.end()) {
            changed = false;  // never had a text: nothing of the editor's is in the analysis
        } else if (!readable) {
            documentTexts.erase(stored);
        } else {
            changed = stored->second != disk;
            stored->second = std::move(disk);
        }
    }
    if (changed) reparseProjectLater(1);
}

std::string Server::documentUri(const std::string& path) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::documentUri");
    const auto opened = openedUris.find(path);
    return opened != openedUris.end() ? opened->second : pathToUri(path);
}

void Server::documentSaved(const std::string& uri) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::documentSaved");
    unsavedDocuments.erase(uriToPath(uri));
}

std::string Server::fileText(const std::string& path) const {
    std::lock_guard<std::mutex> lock(documentMutex);
    const auto found = documentTexts.find(path);
    return found == documentTexts.end() ? std::string() : found->second;
}

bool Server::sourceText(const std::string& path, std::string& text) {
    constexpr const char* kFunction = "compiler::Server::sourceText";
    {
        std::lock_guard<std::mutex> lock(documentMutex);
        const auto found = documentTexts.find(path);
        if (found != documentTexts.end()) {
            // An open document's text is what the editor sent, even when it is empty.
            KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction,
                                   [&] { return core::String("Using cached content for \"%1\"").arg(path); });
            text = found->second;
            return true;
        }
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction,
                           [&] { return core::String("Loading \"%1\" from disc").arg(path); });
    std::string read;
    if (!readDiskText(path, read)) return false;
    std::lock_guard<std::mutex> lock(documentMutex);
    // An editor text that arrived while the file was read wins.
    text = documentTexts.emplace(path, std::move(read)).first->second;
    return true;
}

bool Server::readDiskText(const std::string& path, std::string& text) const {
    if (!server::readSourceFile(path, text)) return false;
    // Only Visual Studio Code keeps carriage returns in the texts it sends; for the others the
    // disk text must look like theirs.
    if (clientIsVisualStudioCode == 0) std::erase(text, '\r');
    return true;
}

size_t Server::fileCount(bool openOnly) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::fileCount");
    return openOnly ? openDocuments.size() : projectFileList.size();
}

void Server::forEachFile(bool openOnly, const std::function<void(const std::string& path)>& function) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::forEachFile");
    if (!function) throw std::bad_function_call();
    if (openOnly)
        for (const std::string& path : openDocuments) function(path);
    else
        for (const std::string& path : projectFileList) function(path);
}

void Server::storeParsedFile(const std::string& path, const std::shared_ptr<Token>& fileToken, bool complete) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::storeParsedFile");
    m_analysis->storeParsedFile(path, fileToken, complete);
}

void Server::storeParsedFiles(const std::map<std::string, std::shared_ptr<Token>>& files) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::storeParsedFiles");
    m_analysis->storeParsedFiles(files);
}

std::shared_ptr<Token> Server::findFile(const std::string& uri) { return m_analysis->findFile(uriToPath(uri)); }

std::shared_ptr<Token> Server::findTokenAt(const std::string& uri, uint64_t line, uint64_t column, bool all) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::findTokenAt");
    return m_analysis->findTokenAt(uriToPath(uri), line, column, all);
}

}  // namespace compiler
