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
    m_unread.erase(path);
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
    m_unread.erase(path);
    text = stored->second;
    return true;
}

bool DocumentStore::textToParse(const std::string& path, std::string& text, bool keepCarriageReturns) {
    if (readToParse(path, text, keepCarriageReturns)) return true;
    markUnread(path);
    return false;
}

bool DocumentStore::readToParse(const std::string& path, std::string& text, bool keepCarriageReturns) {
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
    m_unread.erase(path);
    const bool changed = stored->second != disk;
    stored->second = std::move(disk);
    m_diskReads.insert_or_assign(path, DiskRead{stamp, ++m_readCount});
    return changed;
}

bool DocumentStore::forgetDiskText(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open.count(path) != 0) return false;
    m_diskReads.erase(path);
    const bool unread = m_unread.erase(path) != 0;
    return m_texts.erase(path) != 0 || unread;
}

void DocumentStore::markUnread(const std::string& path) {
    const std::optional<server::FileStamp> stamp = server::readableFileStamp(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A text that came meanwhile (the editor's) is what a parse takes.
    if (m_texts.count(path) == 0) m_unread.insert_or_assign(path, stamp);
}

void DocumentStore::forgetUnreadFiles() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unread.clear();
}

bool DocumentStore::isUnread(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unread.count(path) != 0;
}

std::vector<DocumentStore::DiskCheck> DocumentStore::diskChecks() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DiskCheck> checks;
    checks.reserve(m_diskReads.size() + m_unread.size());
    for (const auto& [path, read] : m_diskReads)
        if (m_open.count(path) == 0) checks.push_back(DiskCheck{path, false, read.stamp});
    for (const auto& [path, stamp] : m_unread) checks.push_back(DiskCheck{path, true, stamp});
    return checks;
}

bool DocumentStore::differs(const DiskCheck& check) {
    return (check.unread ? server::readableFileStamp(check.path) : server::regularFileStamp(check.path)) != check.stamp;
}

bool DocumentStore::diskChanged() const {
    const std::vector<DiskCheck> checks = diskChecks();
    return std::any_of(checks.begin(), checks.end(), &DocumentStore::differs);
}

bool DocumentStore::forgetChangedFiles() {
    std::vector<DiskCheck> changed = diskChecks();
    std::erase_if(changed, [](const DiskCheck& check) { return !differs(check); });
    if (changed.empty()) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    bool forgot = false;
    // Only what was checked goes: a text read again, or a file marked again, meanwhile stays.
    for (const DiskCheck& check : changed) {
        if (check.unread) {
            const auto unread = m_unread.find(check.path);
            if (unread == m_unread.end() || unread->second != check.stamp) continue;
            m_unread.erase(unread);
        } else {
            const auto read = m_diskReads.find(check.path);
            if (read == m_diskReads.end() || read->second.stamp != check.stamp || m_open.count(check.path) != 0)
                continue;
            m_diskReads.erase(read);
            m_texts.erase(check.path);
        }
        forgot = true;
    }
    return forgot;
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

std::optional<std::string> DocumentStore::nameBy(const std::string& path, Openings& openings, size_t spelling) {
    openings.spellings[spelling].taken = ++m_takes;
    if (openings.named == spelling) return std::nullopt;
    if (openings.named < openings.spellings.size()) {
        const auto stored = m_texts.find(path);
        if (stored != m_texts.end()) openings.spellings[openings.named].text = stored->second;
    }
    openings.named = spelling;
    return std::exchange(openings.spellings[spelling].text, std::nullopt);
}

void DocumentStore::markOpen(const std::string& path, const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.insert(path);
    Openings& openings = m_openings[path];
    std::vector<Spelling>& spellings = openings.spellings;
    const size_t opened = indexOf(spellings, uri);
    if (opened == spellings.size()) spellings.push_back(Spelling{uri, std::nullopt, 0, std::nullopt});
    // The opening's text is the whole text: what this spelling kept goes.
    nameBy(path, openings, opened);
}

DocumentStore::ClosedSpelling DocumentStore::markClosed(const std::string& path, const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ClosedSpelling closing;
    closing.uri = uri;
    const auto openings = m_openings.find(path);
    if (openings != m_openings.end() && !openings->second.spellings.empty()) {
        std::vector<Spelling>& spellings = openings->second.spellings;
        size_t& named = openings->second.named;
        size_t closed = indexOf(spellings, uri);
        if (closed == spellings.size()) closed = named;
        closing.uri = spellings[closed].uri;
        if (spellings.size() > 1) {
            spellings.erase(spellings.begin() + static_cast<std::ptrdiff_t>(closed));
            if (named == closed) {
                // The editor's other document that changed last is what the server answers from.
                const auto latest = std::max_element(spellings.begin(), spellings.end(),
                    [](const Spelling& a, const Spelling& b) { return a.taken < b.taken; });
                named = static_cast<size_t>(latest - spellings.begin());
                closing.text = std::exchange(latest->text, std::nullopt);
            } else if (named > closed) {
                --named;
            }
            return closing;
        }
    }
    closing.last = true;
    m_open.erase(path);
    m_openings.erase(path);
    m_unsaved.erase(path);
    return closing;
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

std::optional<std::string> DocumentStore::rememberUri(const std::string& path, const std::string& uri) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto openings = m_openings.find(path);
    if (openings == m_openings.end() || m_open.count(path) == 0) return std::nullopt;
    std::vector<Spelling>& spellings = openings->second.spellings;
    const size_t known = indexOf(spellings, uri);
    if (known != spellings.size()) return nameBy(path, openings->second, known);
    Spelling& named = spellings[openings->second.named];
    named.uri = uri;
    named.taken = ++m_takes;
    return std::nullopt;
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
