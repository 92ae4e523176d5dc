// compiler::ServerProject: the editor's document notifications, carried out with the document store
// and the current analysis, and the forwards of the URI conversions.
#include <memory>
#include <set>
#include <vector>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/project/change_analyzer.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/token.h"
#include "compiler/server/project/server_project.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/server/messaging.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"
#include "support/json/lsp_core.h"
#include "support/json/lsp_formatting.h"

namespace compiler {

namespace LSP = support::JSON::LSP;

namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

const std::string& ServerProject::uriToPath(const std::string& uri) { return m_documents.uriToPath(uri); }

std::string ServerProject::pathToUri(const std::string& path) { return DocumentStore::pathToUri(path); }

void ServerProject::openDocument(const std::string& uri, const std::string& text, std::optional<int32_t> version) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::openDocument");
    // The files on disk first, as the analysis knew them: the opening itself may ask for a reparse.
    m_diskChecks.checkNow();
    DocumentChange whole;
    whole.text = text;
    takeDocumentText(uri, {whole}, version, true);
    m_session.runDocumentWatches(uriToPath(uri));
}

void ServerProject::changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                                   std::optional<int32_t> version) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::changeDocument");
    takeDocumentText(uri, changes, version, false);
    m_session.runDocumentWatches(uriToPath(uri));
}

void ServerProject::takeDocumentText(const std::string& uri, const std::vector<DocumentChange>& changes,
                                     std::optional<int32_t> version, bool opening) {
    const std::string& path = uriToPath(uri);
    // Right after a reparse the previous analysis, which the pool is freeing, may still share the
    // document's parse: an edit in place waits for that free (short, and it waits for nothing of
    // this thread) rather than being declined for it.
    if (m_analysis->parsedFile(path)) waitForOldStateFree();
    // One analyser per notification, so that its changes end in at most one reparse request. The
    // project lock keeps parse tasks out while it edits the parsed tokens.
    bool reparseNeeded = true;
    bool waitLong = false;
    std::set<std::string> movedNotesOf;
    {
        std::lock_guard<std::mutex> project(projectMutex);
        // Everything the server sends about the document names it as the editor does, the
        // notifications below included.
        ChangeAnalizer analyser(m_documents, *m_analysis, reportStore, &m_parseCache, path);
        analyser.take(uri, version, opening);
        for (const DocumentChange& change : changes) {
            if (change.ranged)
                analyser.incremental(change.startLine, change.startCharacter, change.endLine, change.endCharacter,
                                     change.text);
            else
                analyser.full(change.text);
        }
        reparseNeeded = !analyser.finish(schedule.parsed, m_analysis->findFile(path) != nullptr);
        waitLong = analyser.waitsLong();
        movedNotesOf = analyser.notesMoved();
    }
    if (!reparseNeeded) {
        m_analysis->resolveOne(path);
        notifications().document(path, true);
        // A document opened with the text of its tree takes its edits in place from now on.
        if (opening) m_analysis->prepareForEditsAhead(m_tuning.pool, {path});
        for (const std::string& other : movedNotesOf)
            notifications().diagnostics(other, m_documents.isOpen(other) ? 1 : 5);
    } else {
        reparseProjectLater(waitLong ? 3 : 1);
    }
}

void ServerProject::closeDocument(const std::string& uri) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::closeDocument");
    const std::string& path = uriToPath(uri);
    const bool wasOpen = m_documents.isOpen(path);
    const DocumentStore::Outcome closing = m_documents.update(path, DocumentStore::Close{uri});
    // The editor's document of that spelling is gone, and so is what it showed there: a spelling
    // that stays open shows the file's diagnostics, and so does the file's own URI once the last
    // one closed.
    const std::string fileUri = pathToUri(path);
    if (wasOpen && (!closing.last || closing.uri != fileUri)) DocumentNotifications::none(closing.uri);
    if (!closing.last) {
        // While the editor has the file open under another spelling, that document of its keeps
        // the marks and the publications; the text is its own again when the closed one had
        // changed last, as a change of its own.
        if (closing.text && *closing.text != m_documents.fileText(path)) {
            DocumentChange whole;
            whole.text = *closing.text;
            takeDocumentText(m_documents.documentUri(path), {whole}, std::nullopt, false);
        }
    } else if (const bool keep = m_session.clientFacts().clientIsVisualStudioCode != 0;
               m_documents.update(path, DocumentStore::Revert{DocumentStore::readDisk(path, keep)}).changed) {
        // From now on the project sees the file on disk: it replaces the editor's text (which may
        // differ from it even without an edit: a restored unsaved buffer), and when the two differ
        // a reparse takes the editor's text out of the analysis. The document's tokens are the
        // editor's text's until then: no edit of the disk's text can be taken into them in place.
        m_analysis->markOutOfStep(path);
        reparseProjectLater(1);
    } else if (wasOpen) {
        // The same text, closed: what the analysis shows of a file that is not open, its errors
        // but none of its method bodies (no one resolves those of a closed file), and nothing of
        // a file outside the project.
        if (m_analysis->projectFileList().count(path) != 0)
            notifications().diagnostics(path, 5);
        else
            DocumentNotifications::none(fileUri);
    }
    m_diskChecks.checkNow();
    m_session.runDocumentWatches(path);
}

void ServerProject::documentSaved(const std::string& uri) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::documentSaved");
    m_documents.update(uriToPath(uri), DocumentStore::Save{});
    m_diskChecks.checkNow();
}


}  // namespace compiler
