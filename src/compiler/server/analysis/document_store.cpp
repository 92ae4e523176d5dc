// compiler::DocumentStore: the document texts, the open and unsaved marks and the conversions
// between document URIs and file paths (see document_store.h).
#include "compiler/server/analysis/document_store.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/server_log.h"
#include "core/log_source.h"
#include "core/string.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"
#include "support/json/lsp_core.h"

namespace compiler {

namespace LSP = support::JSON::LSP;

namespace {

// The documents were the server's own unit before they had a store; their records keep its name.
KESTRO_LOG_SOURCE(kSource, "src/compiler/server/server_documents");

}  // namespace

const std::string& DocumentStore::uriToPath(const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_uriCache.find(uri);
    if (found != m_uriCache.end()) return found->second;
    const core::String text(uri);
    std::string path;
    if (!LSP::DocumentUri::namesLocalFile(text)) {
        path = uri;  // another scheme names no file
    } else {
        const core::String base = m_root.empty() ? fs::CurrentDirectory() : core::String(m_root);
        path = fs::FilenameAbsolute(LSP::DocumentUri::toLocalPath(text), base).toStdString();
    }
    return m_uriCache.emplace(uri, std::move(path)).first->second;
}

std::string DocumentStore::pathToUri(const std::string& path) {
    if (path == "stdlib.k") {
        static const std::string standardLibraryUri =
            LSP::DocumentUri::fromLocalPath(core::String(ProgramOptions::executableDirectory() + "/stdlib.k"))
                .toStdString();
        return standardLibraryUri;
    }
    return LSP::DocumentUri::fromLocalPath(core::String(path)).toStdString();
}

void DocumentStore::setRoot(const std::string& rootText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (rootText != m_root) m_uriCache.clear();
    m_root = rootText;
}

bool DocumentStore::storedText(const std::string& path, std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_texts.find(path);
    if (found == m_texts.end()) return false;
    text = found->second;
    return true;
}

std::string DocumentStore::fileText(const std::string& path) const {
    std::string text;
    storedText(path, text);
    return text;
}

void DocumentStore::storeText(const std::string& path, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts[path] = text;
    m_diskReads.erase(path);
}

bool DocumentStore::sourceText(const std::string& path, std::string& text, bool keepCarriageReturns) {
    constexpr const char* kFunction = "compiler::Server::sourceText";
    if (storedText(path, text)) {
        // An open document's text is what the editor sent, even when it is empty.
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction,
                               [&] { return core::String("Using cached content for \"%1\"").arg(path); });
        return true;
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction,
                           [&] { return core::String("Loading \"%1\" from disc").arg(path); });
    std::string read;
    server::FileStamp stamp;
    if (!readDiskText(path, read, keepCarriageReturns, &stamp)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // An editor text that arrived while the file was read wins.
    const auto [stored, added] = m_texts.emplace(path, std::move(read));
    if (added) m_diskReads.insert_or_assign(path, DiskRead{stamp, ++m_readCount});
    text = stored->second;
    return true;
}

bool DocumentStore::textToParse(const std::string& path, std::string& text, bool keepCarriageReturns) {
    std::optional<server::FileStamp> readWith;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto read = m_diskReads.find(path);
        // The editor's texts stay, and so does the disk's while the editor has the document open.
        if (read != m_diskReads.end() && m_open.count(path) == 0) readWith = read->second.stamp;
    }
    if (!readWith || server::regularFileStamp(path) == readWith) return sourceText(path, text, keepCarriageReturns);
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::Server::sourceText",
                           [&] { return core::String("Loading \"%1\" from disc again: it changed").arg(path); });
    std::string read;
    server::FileStamp stamp;
    const bool readable = readDiskText(path, read, keepCarriageReturns, &stamp);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the text that was checked is replaced: an editor's text that came meanwhile wins.
    const auto disk = m_diskReads.find(path);
    if (disk != m_diskReads.end() && disk->second.stamp == *readWith && m_open.count(path) == 0) {
        if (readable) {
            m_texts.insert_or_assign(path, std::move(read));
            disk->second = DiskRead{stamp, ++m_readCount};
        } else {
            m_texts.erase(path);
            m_diskReads.erase(disk);
        }
    }
    const auto stored = m_texts.find(path);
    if (stored == m_texts.end()) return false;
    text = stored->second;
    return true;
}

bool DocumentStore::readDiskText(const std::string& path, std::string& text, bool keepCarriageReturns,
                                 server::FileStamp* stamp) {
    if (!server::readSourceFile(path, text, stamp)) return false;
    // Only Visual Studio Code keeps carriage returns in the texts it sends; for the others the
    // disk text must look like theirs.
    if (!keepCarriageReturns) std::erase(text, '\r');
    return true;
}

bool DocumentStore::replaceWithDisk(const std::string& path, bool keepCarriageReturns) {
    std::string disk;
    server::FileStamp stamp;
    const bool readable = readDiskText(path, disk, keepCarriageReturns, &stamp);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto stored = m_texts.find(path);
    if (stored == m_texts.end()) return false;  // never had a text: nothing of the editor's is in the analysis
    if (!readable) {
        m_texts.erase(stored);
        m_diskReads.erase(path);
        return true;
    }
    const bool changed = stored->second != disk;
    stored->second = std::move(disk);
    m_diskReads.insert_or_assign(path, DiskRead{stamp, ++m_readCount});
    return changed;
}

bool DocumentStore::forgetDiskText(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open.count(path) != 0) return false;
    m_diskReads.erase(path);
    return m_texts.erase(path) != 0;
}

uint64_t DocumentStore::diskReadCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readCount;
}

void DocumentStore::forEachTextReadSince(
    uint64_t readsBefore, const std::function<void(const std::string& path, const std::string& text)>& visit) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [path, text] : m_texts) {
        const auto read = m_diskReads.find(path);
        if (read != m_diskReads.end() && read->second.serial > readsBefore) visit(path, text);
    }
}

size_t DocumentStore::indexOf(const std::vector<Spelling>& spellings, const std::string& uri) {
    const auto found = std::find_if(spellings.begin(), spellings.end(),
                                    [&uri](const Spelling& spelling) { return spelling.uri == uri; });
    return static_cast<size_t>(found - spellings.begin());
}

void DocumentStore::markOpen(const std::string& path, const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.insert(path);
    Openings& openings = m_openings[path];
    std::vector<Spelling>& spellings = openings.spellings;
    openings.named = indexOf(spellings, uri);
    if (openings.named == spellings.size()) spellings.push_back(Spelling{uri, std::nullopt});
}

bool DocumentStore::markClosed(const std::string& path, const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto openings = m_openings.find(path);
    if (openings != m_openings.end() && openings->second.spellings.size() > 1) {
        std::vector<Spelling>& spellings = openings->second.spellings;
        size_t closed = indexOf(spellings, uri);
        if (closed == spellings.size()) closed = openings->second.named;
        spellings.erase(spellings.begin() + static_cast<std::ptrdiff_t>(closed));
        if (openings->second.named == closed)
            openings->second.named = spellings.size() - 1;
        else if (openings->second.named > closed)
            --openings->second.named;
        return false;
    }
    m_open.erase(path);
    m_openings.erase(path);
    m_unsaved.erase(path);
    return true;
}

void DocumentStore::markUnsaved(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unsaved.insert(path);
}

void DocumentStore::markSaved(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unsaved.erase(path);
}

bool DocumentStore::isOpen(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open.count(path) != 0;
}

bool DocumentStore::isUnsaved(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unsaved.count(path) != 0;
}

size_t DocumentStore::openCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open.size();
}

std::vector<std::string> DocumentStore::openPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<std::string>(m_open.begin(), m_open.end());
}

void DocumentStore::rememberUri(const std::string& path, const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto openings = m_openings.find(path);
    if (openings == m_openings.end() || m_open.count(path) == 0) return;
    std::vector<Spelling>& spellings = openings->second.spellings;
    const size_t known = indexOf(spellings, uri);
    if (known != spellings.size())
        openings->second.named = known;
    else
        spellings[openings->second.named].uri = uri;
}

void DocumentStore::rememberVersion(const std::string& path, int32_t version) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto openings = m_openings.find(path);
    if (openings != m_openings.end() && m_open.count(path) != 0)
        openings->second.spellings[openings->second.named].version = version;
}

std::optional<int32_t> DocumentStore::documentVersion(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto openings = m_openings.find(path);
    if (openings == m_openings.end()) return std::nullopt;
    return openings->second.spellings[openings->second.named].version;
}

std::string DocumentStore::documentUri(const std::string& path) const {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto openings = m_openings.find(path);
        if (openings != m_openings.end()) return openings->second.spellings[openings->second.named].uri;
    }
    return pathToUri(path);
}

std::vector<std::string> DocumentStore::documentUris(const std::string& path) const {
    std::vector<std::string> uris;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto openings = m_openings.find(path);
        if (openings != m_openings.end())
            for (const Spelling& spelling : openings->second.spellings) uris.push_back(spelling.uri);
    }
    if (uris.empty()) uris.push_back(pathToUri(path));
    return uris;
}

}  // namespace compiler
