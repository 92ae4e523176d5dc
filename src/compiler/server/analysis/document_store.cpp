// compiler::DocumentStore: one record per document, changed through `update`, and the conversions
// between document URIs and file paths (see document_store.h).
#include "compiler/server/analysis/document_store.h"

#include <algorithm>
#include <set>
#include <optional>
#include <unordered_set>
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

KESTRO_LOG_SOURCE(kSource);

}  // namespace

// The path is worked out once per URI and then served from the cache. The lock is exclusive
// because a miss inserts. The reference points into m_uriCache, which setRoot() empties when the
// root changes, so a caller that needs the path beyond that keeps a copy.
const std::string& DocumentStore::uriToPath(const std::string& uri) {
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    const auto found = m_uriCache.find(uri);
    if (found != m_uriCache.end()) return found->second;
    const core::String text(uri);
    std::string path;
    if (!LSP::DocumentUri::namesLocalFile(text)) {
        path = uri;  // another scheme names no file
    } else {
        // A relative path is made absolute against the root, or against the current directory
        // while no root is set, so the cached result depends on m_root.
        const core::String base = m_root.empty() ? fs::CurrentDirectory() : core::String(m_root);
        path = fs::FilenameAbsolute(LSP::DocumentUri::toLocalPath(text), base).toStdString();
    }
    return m_uriCache.emplace(uri, std::move(path)).first->second;
}

// Takes only absolute paths written with "/" whose elements are plain. For "/c:/x" the ":" at 2
// comes before the next "/" at 3, so it is refused as a drive; in "/a/b:c" the ":" at 4 comes
// after the "/" at 2, so that test lets it pass. With no second "/" any ":" refuses the text, and
// with no ":" the test never does.
bool DocumentStore::isOwnPath(std::string_view text) {
    if (text.size() < 2 || text.front() != '/' || !fs::ElementsArePlain(text.substr(1))) return false;
    // A ":" in the first element makes it a drive.
    if (text.find(':') < text.find('/', 1)) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e && c != '\\'; });
}

std::string DocumentStore::pathToUri(const std::string& path) {
    // The standard library goes by this bare name instead of a full path, so its URI is built from
    // the executable's directory, once, at the first call.
    if (path == "stdlib.k") {
        static const std::string standardLibraryUri =
            LSP::DocumentUri::fromLocalPath(core::String(ProgramOptions::executableDirectory() + "/stdlib.k"))
                .toStdString();
        return standardLibraryUri;
    }
    return LSP::DocumentUri::fromLocalPath(core::String(path)).toStdString();
}

void DocumentStore::setRoot(const std::string& rootText) {
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    // The cached paths were resolved against the former root and would be wrong under the new one.
    // Setting the same root again keeps the cache.
    if (rootText != m_root) m_uriCache.clear();
    m_root = rootText;
}

// ---- the changes ----

DocumentStore::Outcome DocumentStore::update(const std::string& path, DocumentChange change) {
    // apply() needs this lock held exclusively and does not take it itself. A method that already
    // holds it, such as forgetUnreadFiles() or forgetChanged(), calls apply() directly, since
    // m_mutex cannot be locked twice by one thread.
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    return std::visit([&](auto& kind) { return apply(path, kind); }, change);
}

// The one way a record changes: the matching take() edits it, then everything derived from it is
// brought in line. A take() therefore touches only its document, the outcome and the counters, and
// leaves m_openPaths, m_unreadPaths and m_checksToggled alone.
template <class Kind>
DocumentStore::Outcome DocumentStore::apply(const std::string& path, Kind& change) {
    // A path without a record gets an empty one, so each take() can work on a document. If the
    // change leaves it empty, it is erased again at the end.
    const auto record = m_documents.try_emplace(path).first;
    const bool checked = diskChecked(record->second);
    Outcome outcome;
    take(record->second, outcome, change);
    // Only a flip between checked and not checked is noted. A path that flips twice stays in the
    // set, so an entry means that the state must be asked for again, not that it differs from
    // before.
    if (m_tracksChecks && diskChecked(record->second) != checked) m_checksToggled.insert(path);
    // The lists of the open paths and of the files not read follow the record.
    const auto follow = [&path](std::set<std::string>& paths, bool member) {
        if (member) {
            paths.insert(path);
        } else {
            paths.erase(path);
        }
    };
    follow(m_openPaths, record->second.open());
    follow(m_unreadPaths, record->second.unread);
    // This comes last because the lines above still read the record.
    if (record->second.empty()) m_documents.erase(record);
    return outcome;
}

// Returns spellings.size() when no spelling has the URI; callers compare with that before they use
// the index.
size_t DocumentStore::indexOf(const std::vector<Spelling>& spellings, const std::string& uri) {
    const auto found = std::find_if(spellings.begin(), spellings.end(),
                                    [&uri](const Spelling& spelling) { return spelling.uri == uri; });
    return static_cast<size_t>(found - spellings.begin());
}

// Makes another spelling the one the document answers for. With A named and holding "a" while B
// kept "b", a call for B stores "a" under A and returns "b", leaving B without a kept text.
// document.text itself is not replaced here: Change and Close hand the returned text on in their
// outcome. Nothing is returned when the spelling is already named or kept no text.
std::optional<std::string> DocumentStore::nameBy(Document& document, size_t spelling) {
    std::vector<Spelling>& spellings = document.spellings;
    // A growing number that orders the spellings by last use; Close picks the highest when the
    // named spelling goes.
    spellings[spelling].taken = ++m_takes;
    if (document.named == spelling) return std::nullopt;
    if (document.named < spellings.size() && document.text) spellings[document.named].text = document.text->flat();
    document.named = spelling;
    return std::exchange(spellings[spelling].text, std::nullopt);
}

void DocumentStore::take(Document& document, Outcome&, Open& change) {
    std::vector<Spelling>& spellings = document.spellings;
    const size_t opened = indexOf(spellings, change.uri);
    if (opened == spellings.size()) spellings.push_back(Spelling{std::move(change.uri), std::nullopt, 0, std::nullopt});
    // The opening's text is the whole text: what this spelling kept goes.
    nameBy(document, opened);
    // An opening without a version leaves the one the spelling had.
    if (change.version) spellings[document.named].version = change.version;
}

// A known URI becomes the named spelling, and the text it kept goes out in the outcome. An unknown
// URI does not add a spelling: it renames the named one, whose text and place stay. A document
// that is not open is left alone, as there is no named spelling to change.
void DocumentStore::take(Document& document, Outcome& outcome, Change& change) {
    if (!document.open()) return;
    std::vector<Spelling>& spellings = document.spellings;
    const size_t known = indexOf(spellings, change.uri);
    if (known != spellings.size()) {
        outcome.text = nameBy(document, known);
    } else {
        Spelling& named = spellings[document.named];
        named.uri = std::move(change.uri);
        named.taken = ++m_takes;
    }
    if (change.version) spellings[document.named].version = change.version;
}

// A text from the editor is no longer a disk text, so the read stamp goes and the disk checks pass
// the document over. The unsaved mark is only ever set here; Save and the last Close clear it.
void DocumentStore::take(Document& document, Outcome&, EditorText& change) {
    if (change.text) {
        document.text = std::move(change.text);
        document.read.reset();
        document.unread = false;
    }
    if (change.unsaved) document.unsaved = true;
}

void DocumentStore::take(Document& document, Outcome&, Save&) { document.unsaved = false; }

// With several spellings only one goes and the document stays open. With the last one,
// outcome.last is set and the document's text stays in the record, where Revert can compare it
// with the disk's.
void DocumentStore::take(Document& document, Outcome& outcome, Close& change) {
    std::vector<Spelling>& spellings = document.spellings;
    outcome.uri = change.uri;
    if (spellings.size() > 1) {
        size_t& named = document.named;
        size_t closed = indexOf(spellings, change.uri);
        // A URI that matches no spelling closes the named one.
        if (closed == spellings.size()) closed = named;
        outcome.uri = spellings[closed].uri;
        spellings.erase(spellings.begin() + static_cast<std::ptrdiff_t>(closed));
        // After the erase, named is an index into the shorter list. If A was taken at 3, B at 7
        // and C at 5, closing the named B leaves A and C; C has the higher number, so named
        // becomes 1 and C's kept text goes out.
        if (named == closed) {
            // The editor's other document that changed last is what the server answers from.
            const auto latest = std::max_element(spellings.begin(), spellings.end(),
                [](const Spelling& a, const Spelling& b) { return a.taken < b.taken; });
            named = static_cast<size_t>(latest - spellings.begin());
            outcome.text = std::exchange(latest->text, std::nullopt);
        } else if (named > closed) {
            // The erase moved the later spellings down by one: with named 2 and closed 0, the same
            // spelling is now at 1.
            --named;
        }
        return;
    }
    if (!spellings.empty()) outcome.uri = spellings.front().uri;
    outcome.last = true;
    spellings.clear();
    // The next opening pushes its spelling at index 0, so nameBy() finds it already named and sets
    // no text aside.
    document.named = 0;
    document.unsaved = false;
}

// Puts the disk's text in place of the editor's. Without a readable file the text is dropped,
// which counts as a change. An equal text is still stored again, because the record needs the new
// stamp for later disk checks, but outcome.changed is then false.
void DocumentStore::take(Document& document, Outcome& outcome, Revert& change) {
    if (!document.text) return;  // never had a text: nothing of the editor's is in the analysis
    outcome.changed = true;
    if (!change.disk.text) {
        document.text.reset();
        document.read.reset();
        return;
    }
    document.unread = false;
    // Compared before the next line moves the disk text away.
    outcome.changed = !document.text->equals(*change.disk.text);
    document.text.emplace(std::move(*change.disk.text));
    // A document with a read stamp also has a text: wherever read is set the text is set too, and
    // wherever the text is dropped read goes with it. The serial from m_readCount lets
    // forEachTextReadSince() find the later reads.
    document.read = Read{change.disk.stamp, ++m_readCount};
}

// The outcome carries the text that the store holds afterwards, whichever side won, so
// sourceText() returns the same text that later callers find.
void DocumentStore::take(Document& document, Outcome& outcome, DiskRead& change) {
    // An editor text that arrived while the file was read wins.
    if (!document.text && change.disk.text) {
        outcome.text = *change.disk.text;
        document.text.emplace(std::move(*change.disk.text));
        document.read = Read{change.disk.stamp, ++m_readCount};
    } else if (document.text) {
        outcome.text = document.text->flat();
    }
    document.unread = false;
}

// When the file can no longer be read, the old text goes and outcome.text stays without a value,
// which makes textToParse() record the file as unreadable.
void DocumentStore::take(Document& document, Outcome& outcome, DiskReadAgain& change) {
    // Only the text that was checked is replaced: an editor's text that came meanwhile wins.
    if (document.read && document.read->stamp == change.checked && !document.open()) {
        if (change.disk.text) {
            outcome.text = *change.disk.text;
            document.text.emplace(std::move(*change.disk.text));
            document.read = Read{change.disk.stamp, ++m_readCount};
            return;
        }
        document.text.reset();
        document.read.reset();
    }
    if (document.text) outcome.text = document.text->flat();
}

// For an open document the editor's text counts, so a change on disk is ignored. Otherwise all
// that came from the disk is dropped, and outcome.changed tells whether there was a text or a
// failed read to drop.
void DocumentStore::take(Document& document, Outcome& outcome, DiskChange&) {
    if (document.open()) return;
    outcome.changed = document.text.has_value() || document.unread;
    document.text.reset();
    document.read.reset();
    document.unread = false;
}

void DocumentStore::take(Document& document, Outcome&, Unreadable& change) {
    // A text that came meanwhile (the editor's) is what a parse takes.
    if (document.text) return;
    // The stamp is kept with the mark so that a later check can see that the file has changed
    // since the failed read.
    document.unread = true;
    document.unreadStamp = change.stamp;
}

// The check was made without the lock, so the record may have moved on. Its stamp must still be
// the one that was checked, or a newer read or failure would be thrown away on old evidence.
void DocumentStore::take(Document& document, Outcome& outcome, CheckedChange& change) {
    const DiskCheck& check = change.check;
    if (check.unread) {
        if (!document.unread || document.unreadStamp != check.stamp) return;
        document.unread = false;
    } else {
        if (!document.read || document.read->stamp != check.stamp || document.open()) return;
        document.read.reset();
        document.text.reset();
    }
    outcome.changed = true;
}

void DocumentStore::take(Document& document, Outcome&, UnreadForgotten&) { document.unread = false; }

// ---- texts ----

const DocumentStore::Document* DocumentStore::find(const std::string& path) const {
    // The caller holds m_mutex, and uses the pointer only while it does: a change may erase the
    // record.
    const auto found = m_documents.find(path);
    return found == m_documents.end() ? nullptr : &found->second;
}

bool DocumentStore::storedText(const std::string& path, std::string& text) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    if (!document || !document->text) return false;
    text = document->text->flat();
    return true;
}

bool DocumentStore::storedText(const std::string& path, server::BlockText& text) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    if (!document || !document->text) return false;
    text = *document->text;
    return true;
}

// An empty result means either an empty text or none held; storedText() tells the two apart.
std::string DocumentStore::fileText(const std::string& path) const {
    std::string text;
    storedText(path, text);
    return text;
}

bool DocumentStore::sourceText(const std::string& path, std::string& text, bool keepCarriageReturns) {
    constexpr const char* kFunction = "compiler::DocumentStore::sourceText";
    if (storedText(path, text)) {
        // An open document's text is what the editor sent, even when it is empty.
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction,
                               [&] { return core::String("Using cached content for \"%1\"").arg(path); });
        return true;
    }
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction,
                           [&] { return core::String("Loading \"%1\" from disc").arg(path); });
    // The file is read without the lock, so an editor text may arrive in between; DiskRead settles
    // that under the lock. It leaves a text in the outcome whenever the read gave one, so
    // held.text can be dereferenced below.
    DiskText disk = readDisk(path, keepCarriageReturns);
    if (!disk.text) return false;
    Outcome held = update(path, DiskRead{std::move(disk)});
    text = std::move(*held.text);
    return true;
}

// Like sourceText(), but a text read from disk is first checked against the file's present stamp,
// and a failure is recorded. A caller that already has the stamp passes it as seen and spares a
// look at the file; with null the look is made here.
bool DocumentStore::textToParse(const std::string& path, std::string& text, bool keepCarriageReturns,
                                const server::FileStamp* seen) {
    std::optional<server::FileStamp> readWith;
    bool taken = false;
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        const Document* document = find(path);
        // The editor's texts stay, and so does the disk's while the editor has the document open.
        if (document && document->read && !document->open()) readWith = document->read->stamp;
        // A text that needs no look, or whose look the caller made: taken at once, as sourceText
        // takes it.
        if (document && document->text && (!readWith || (seen && *seen == *readWith))) {
            text = document->text->flat();
            taken = true;
        }
    }
    if (taken) {
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::DocumentStore::sourceText",
                               [&] { return core::String("Using cached content for \"%1\"").arg(path); });
        return true;
    }
    bool held = false;
    // Without a readWith there is nothing to compare, and the file is not looked at. If the text
    // was read at stamp S1 and the file still has S1, sourceText() serves it; at S2 the file is
    // read again, and S1 goes along so that only that text is replaced.
    if (!readWith || (seen ? std::optional<server::FileStamp>(*seen) : server::regularFileStamp(path)) == readWith) {
        held = sourceText(path, text, keepCarriageReturns);
    } else {
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::DocumentStore::sourceText",
                               [&] { return core::String("Loading \"%1\" from disc again: it changed").arg(path); });
        Outcome again = update(path, DiskReadAgain{readDisk(path, keepCarriageReturns), *readWith});
        if (again.text) {
            text = std::move(*again.text);
            held = true;
        }
    }
    // Stamped by the same function that differs() uses for unread files, so the two can be
    // compared.
    if (!held) update(path, Unreadable{server::readableFileStamp(path)});
    return held;
}

bool DocumentStore::readDiskText(const std::string& path, std::string& text, bool keepCarriageReturns,
                                 server::FileStamp* stamp) {
    if (!server::readSourceFile(path, text, stamp)) return false;
    // Only Visual Studio Code keeps carriage returns in the texts it sends; for the others the
    // disk text must look like theirs.
    if (!keepCarriageReturns) std::erase(text, '\r');
    return true;
}

DocumentStore::DiskText DocumentStore::readDisk(const std::string& path, bool keepCarriageReturns) {
    DiskText disk;
    std::string text;
    // disk.text stays without a value when the read fails, so an empty file is not taken for a
    // failure.
    if (readDiskText(path, text, keepCarriageReturns, &disk.stamp)) disk.text = std::move(text);
    return disk;
}

// ---- files a parse could not read ----

void DocumentStore::forgetUnreadFiles() {
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    // A copy, because apply() erases from m_unreadPaths as it clears each mark.
    const std::vector<std::string> unread(m_unreadPaths.begin(), m_unreadPaths.end());
    UnreadForgotten forgotten;
    for (const std::string& path : unread) apply(path, forgotten);
}

bool DocumentStore::isUnread(const std::string& path) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    return document && document->unread;
}

// ---- names reached through links ----

void DocumentStore::noteLinkedName(const std::string& written, const std::string& resolved) {
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    // Only a name that is new here starts being checked. One that resolves to another path now was
    // checked already, so nothing has toggled.
    if (m_linkedNames.insert_or_assign(written, resolved).second && m_tracksChecks) m_checksToggled.insert(written);
}

bool DocumentStore::forgetLinkedName(const std::string& written) {
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    if (m_linkedNames.erase(written) == 0) return false;
    if (m_tracksChecks) m_checksToggled.insert(written);
    return true;
}

void DocumentStore::forgetLinkedNames() {
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    if (m_tracksChecks)
        for (const auto& name : m_linkedNames) m_checksToggled.insert(name.first);
    m_linkedNames.clear();
}

std::vector<std::pair<std::string, std::string>> DocumentStore::relinkedNames(
    const std::vector<std::string>* paths) const {
    std::vector<std::pair<std::string, std::string>> names;
    {
        std::lock_guard<std::shared_mutex> lock(m_mutex);
        if (paths == nullptr) {
            names.assign(m_linkedNames.begin(), m_linkedNames.end());
        } else {
            for (const std::string& path : *paths)
                if (const auto kept = m_linkedNames.find(path); kept != m_linkedNames.end()) names.push_back(*kept);
        }
    }
    // Resolved after the lock is released. The map may change meanwhile, so forgetChanged()
    // compares each pair again before it erases.
    std::erase_if(names, [](const auto& name) { return server::resolvedPath(name.first) == name.second; });
    return names;
}

// ---- the disk checks ----

std::vector<DocumentStore::DiskCheck> DocumentStore::diskChecks(const std::vector<std::string>* paths) const {
    // Copies the stamps out under the lock, so that callers can look at the files without holding
    // it.
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    std::vector<DiskCheck> checks;
    const auto add = [&checks](const std::string& path, const Document& document) {
        if (document.read && !document.open()) checks.push_back(DiskCheck{path, false, document.read->stamp});
        if (document.unread) checks.push_back(DiskCheck{path, true, document.unreadStamp});
    };
    if (paths == nullptr) {
        for (const auto& [path, document] : m_documents) add(path, document);
    } else {
        for (const std::string& path : *paths)
            if (const Document* document = find(path)) add(path, *document);
    }
    return checks;
}

bool DocumentStore::differs(const DiskCheck& check) {
    return (check.unread ? server::readableFileStamp(check.path) : server::regularFileStamp(check.path)) != check.stamp;
}

bool DocumentStore::diskChanged() const {
    const std::vector<DiskCheck> checks = diskChecks();
    // The linked names are resolved only when no file differs.
    return std::any_of(checks.begin(), checks.end(), &DocumentStore::differs) || !relinkedNames().empty();
}

bool DocumentStore::forgetChangedFiles() {
    std::vector<DiskCheck> changed = diskChecks();
    std::erase_if(changed, [](const DiskCheck& check) { return !differs(check); });
    return forgetChanged(std::move(changed), relinkedNames());
}

std::vector<std::string> DocumentStore::diskCheckPaths() const {
    std::vector<std::string> paths;
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        for (const auto& [path, document] : m_documents)
            if ((document.read && !document.open()) || document.unread) paths.push_back(path);
        for (const auto& name : m_linkedNames) paths.push_back(name.first);
    }
    std::sort(paths.begin(), paths.end());
    // A path may be both a document and a linked name; the sort puts the two side by side, which
    // std::unique needs.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::vector<std::string> DocumentStore::takeDiskCheckChanges(bool track) {
    std::unordered_set<std::string> toggled;
    {
        // The set is taken and the tracking switched under one lock, so no toggle falls between
        // them. The set starts empty again, and with track false nothing more is gathered.
        std::lock_guard<std::shared_mutex> lock(m_mutex);
        toggled.swap(m_checksToggled);
        m_tracksChecks = track;
    }
    std::vector<std::string> paths(toggled.begin(), toggled.end());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool DocumentStore::isDiskChecked(const std::string& path) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    return (document && diskChecked(*document)) || m_linkedNames.count(path) != 0;
}

std::vector<std::string> DocumentStore::changedOnDisk(const std::vector<std::string>& paths) const {
    std::vector<DiskCheck> checks = diskChecks(&paths);
    std::unordered_set<std::string> found;
    for (const DiskCheck& check : checks)
        if (differs(check)) found.insert(check.path);
    for (const auto& name : relinkedNames(&paths)) found.insert(name.first);
    std::vector<std::string> changed;
    // Erasing as it goes keeps the order of paths and reports a repeated one once: for a, b, a
    // with only a changed, the result is a.
    for (const std::string& path : paths)
        if (found.erase(path) != 0) changed.push_back(path);
    return changed;
}

bool DocumentStore::forgetChangedFiles(const std::vector<std::string>& paths) {
    std::vector<DiskCheck> changed = diskChecks(&paths);
    std::erase_if(changed, [](const DiskCheck& check) { return !differs(check); });
    return forgetChanged(std::move(changed), relinkedNames(&paths));
}

bool DocumentStore::forgetChanged(std::vector<DiskCheck> changed,
                                  const std::vector<std::pair<std::string, std::string>>& relinked) {
    // With nothing to forget, the exclusive lock is not taken.
    if (changed.empty() && relinked.empty()) return false;
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    bool forgot = false;
    for (DiskCheck& check : changed) {
        // The check moves into the change, so its path is read from there. Only a record that
        // take() really changed counts as forgotten.
        CheckedChange gone{std::move(check)};
        if (apply(gone.check.path, gone).changed) forgot = true;
    }
    // Only a name still kept as checked goes: the next build resolves it again.
    for (const auto& [written, resolved] : relinked) {
        const auto kept = m_linkedNames.find(written);
        if (kept == m_linkedNames.end() || kept->second != resolved) continue;
        m_linkedNames.erase(kept);
        forgot = true;
    }
    return forgot;
}

bool DocumentStore::isKnown(const std::string& path) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return find(path) != nullptr || m_linkedNames.count(path) != 0;
}

uint64_t DocumentStore::diskReadCount() const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_readCount;
}

void DocumentStore::forEachTextReadSince(
    uint64_t readsBefore, const std::function<void(const std::string& path, const std::string& text)>& visit) const {
    // Held while visit runs, so visit must not call a method of this store that locks m_mutex.
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    std::vector<const std::pair<const std::string, Document>*> read;
    for (const auto& entry : m_documents)
        if (entry.second.read && entry.second.read->serial > readsBefore) read.push_back(&entry);
    // Sorted by path, so the visits do not depend on the order of the map.
    std::sort(read.begin(), read.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : read) visit(entry->first, entry->second.text->flat());
}

// ---- open and unsaved documents ----

bool DocumentStore::isOpen(const std::string& path) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    return document && document->open();
}

bool DocumentStore::isUnsaved(const std::string& path) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    return document && document->unsaved;
}

size_t DocumentStore::openCount() const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_openPaths.size();
}

std::vector<std::string> DocumentStore::openPaths() const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return std::vector<std::string>(m_openPaths.begin(), m_openPaths.end());
}

std::optional<int32_t> DocumentStore::documentVersion(const std::string& path) const {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    const Document* document = find(path);
    // No value also comes back for an open document whose editor never sent a version.
    if (!document || !document->open()) return std::nullopt;
    return document->spellings[document->named].version;
}

std::string DocumentStore::documentUri(const std::string& path) const {
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        const Document* document = find(path);
        // The URI goes back as the editor wrote it, which may differ from the one pathToUri()
        // would build for the same file.
        if (document && document->open()) return document->spellings[document->named].uri;
    }
    return pathToUri(path);
}

std::vector<std::string> DocumentStore::documentUris(const std::string& path) const {
    std::vector<std::string> uris;
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        if (const Document* document = find(path))
            for (const Spelling& spelling : document->spellings) uris.push_back(spelling.uri);
    }
    // The result is never empty: a document that is not open gets the URI built from its path.
    if (uris.empty()) uris.push_back(pathToUri(path));
    return uris;
}

}  // namespace compiler
