// The document store of the server: the texts the editor sent, which documents are open or
// unsaved, and the conversions between document URIs and file paths.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "compiler/server/change_analyzer.h"
#include "compiler/server/document_text.h"
#include "compiler/server/parallel_parts.h"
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

namespace {

// Files every token of a file's flat chain under its line and column; `step` gives the next one.
// The chain runs in source order, so a token mostly lands on the line of the one before it, after
// every column filed there: the line is looked up once per line and the column inserted at the
// end, and a column filed again still replaces the earlier token.
template <typename Step>
void indexTokens(const TokenPtr& fileToken, Step step,
                 std::unordered_map<uint64_t, std::map<uint64_t, TokenPtr>>& lines) {
    lines.clear();
    std::map<uint64_t, TokenPtr>* columns = nullptr;
    uint64_t line = 0;
    for (TokenPtr token = fileToken; token; token = step(token)) {
        if (!columns || token->position.line != line) {
            line = token->position.line;
            columns = &lines[line];
        }
        columns->insert_or_assign(columns->end(), token->position.column, token);
    }
}

constexpr size_t kIndexingParts = 8;

void indexBothTables(const TokenPtr& fileToken, std::unordered_map<uint64_t, std::map<uint64_t, TokenPtr>>& significant,
                     std::unordered_map<uint64_t, std::map<uint64_t, TokenPtr>>& all) {
    indexTokens(fileToken, [](const TokenPtr& token) { return token->nextSignificant(); }, significant);
    indexTokens(fileToken, [](const TokenPtr& token) { return token->next().lock(); }, all);
}

}  // namespace

void Server::storeParsedFile(const std::string& path, const std::shared_ptr<Token>& fileToken, bool complete) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::storeParsedFile");
    {
        std::lock_guard<std::mutex> lock(projectMutex);
        if (complete) {
            failedFiles.erase(path);
            projectFiles[path] = fileToken;
        } else {
            projectFiles.erase(path);
            failedFiles[path] = fileToken;
        }
    }
    if (!complete) {
        significantTokens.erase(path);
        allTokens.erase(path);
        return;
    }
    indexBothTables(fileToken, significantTokens[path], allTokens[path]);
}

void Server::storeParsedFiles(const std::map<std::string, std::shared_ptr<Token>>& files) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::storeParsedFiles");
    {
        std::lock_guard<std::mutex> lock(projectMutex);
        for (const auto& [path, file] : files) {
            if (!file) continue;
            failedFiles.erase(path);
            projectFiles[path] = file;
        }
    }
    // The tables stay this thread's: every file's entries are made here first, so that the tasks
    // only fill maps of their own while this thread waits and nothing else reads the tables. The
    // tokens are only read; no task of the analysis changes them meanwhile.
    using Lines = std::unordered_map<uint64_t, std::map<uint64_t, TokenPtr>>;
    struct Job {
        TokenPtr file;
        Lines* significant;
        Lines* all;
    };
    std::vector<Job> jobs;
    for (const auto& [path, file] : files) {
        if (file) jobs.push_back({file, &significantTokens[path], &allTokens[path]});
    }
    runInParts(jobs, kIndexingParts, [](const std::vector<Job>& part) {
        for (const Job& job : part) indexBothTables(job.file, *job.significant, *job.all);
    });
}

std::shared_ptr<Token> Server::findFile(const std::string& uri) {
    const std::string& path = uriToPath(uri);
    std::lock_guard<std::mutex> lock(projectMutex);
    auto found = projectFiles.find(path);
    if (found != projectFiles.end()) return found->second;
    found = failedFiles.find(path);
    return found != failedFiles.end() ? found->second : nullptr;
}

std::shared_ptr<Token> Server::findTokenAt(const std::string& uri, uint64_t line, uint64_t column, bool all) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::findTokenAt");
    const PositionTable& table = all ? allTokens : significantTokens;
    const auto file = table.find(uriToPath(uri));
    if (file == table.end()) return nullptr;
    const auto columns = file->second.find(line);
    if (columns == file->second.end()) return nullptr;
    auto after = columns->second.upper_bound(column);
    if (after == columns->second.begin()) return nullptr;
    const TokenPtr& token = std::prev(after)->second;
    const TokenPtr next = token->next().lock();
    const uint64_t extra = next && next != token->nextSignificant() ? 1 : 0;
    if (column < uint64_t{token->position.column} + token->position.utf16Length + extra) return token;
    return nullptr;
}

}  // namespace compiler
