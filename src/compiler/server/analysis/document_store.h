// compiler::DocumentStore: the documents as the server knows them. The texts the editor sent (or
// a parse read from disk, with the file's stamp then, so that a parse reads a file that changed
// again), which documents are open or unsaved, the URIs each open document was opened under, and
// the conversion of document URIs into file paths with its cache.
//
// Thread rule: everything here is guarded by the store's one lock, taken inside each call (parse
// tasks read and add texts and convert URIs on pool threads). No call runs outside code under the
// lock, so a caller may hold any lock that comes before it (see docs/ARCHITECTURE.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/server/analysis/document_text.h"

namespace compiler {

class DocumentStore {
public:
    // ---- URIs and paths ----
    // The path of a document URI, cached until the root changes (the reference stays valid until
    // then). "file:" URIs lose scheme and authority and are percent-decoded; a text without a
    // scheme is a path, only made absolute; a text of another scheme names no file and is kept as
    // it is. Relative names are made absolute against the root, else the working directory.
    const std::string& uriToPath(const std::string& uri);
    // The canonical "file:" URI of a path by the record layer's rules: percent-encoded as Visual
    // Studio Code writes file URIs, so uriToPath gives the path back. "stdlib.k" is the standard
    // library text beside the executable. Answers name paths by documentUri.
    static std::string pathToUri(const std::string& path);
    // The path of the standard library text beside the executable: the file that pathToUri names
    // for "stdlib.k" (the reference is uriToPath's). The one way the library document is known.
    const std::string& standardLibraryPath() { return uriToPath(pathToUri("stdlib.k")); }
    bool isStandardLibrary(const std::string& path) { return path == standardLibraryPath(); }
    // The base of relative names (UTF-8 text; empty: the working directory). A different root
    // forgets every conversion, since names without a scheme were made absolute against the old one.
    void setRoot(const std::string& rootText);

    // ---- texts ----
    // The stored text of a path; false (and `text` untouched) when there is none.
    bool storedText(const std::string& path, std::string& text) const;
    // The stored text of a path, or the empty text; never adds an entry.
    std::string fileText(const std::string& path) const;
    // The editor's text of a document: kept as it is until the editor changes or closes it.
    void storeText(const std::string& path, const std::string& text);
    // The text held for a path: the stored text whenever there is an entry (an emptied document
    // stays empty), else the file read from disk, which is then stored. False, and nothing
    // stored, when there is no entry and the file cannot be read. What the analysis was made of,
    // so that edits made from its tokens apply to it.
    bool sourceText(const std::string& path, std::string& text, bool keepCarriageReturns);
    // The text a parse takes: sourceText, but a text read from a file that is not open is checked
    // against the file (one stat) and read again when the file changed since; when the file can
    // no longer be read, its entry goes and the answer is false.
    bool textToParse(const std::string& path, std::string& text, bool keepCarriageReturns);
    // The file on disk as a parse would read it (carriage returns removed unless kept), without
    // storing it. False when it cannot be read.
    static bool readDiskText(const std::string& path, std::string& text, bool keepCarriageReturns,
                             server::FileStamp* stamp = nullptr);
    // The document is closed: the file on disk replaces its text (no entry stays when it cannot
    // be read). True when the text the analysis saw changes with it.
    bool replaceWithDisk(const std::string& path, bool keepCarriageReturns);
    // The editor says that the file changed on disk (or came or went): the text read from it
    // goes, so that the next parse reads the file; an open document keeps the editor's text.
    // True when a text went, or when the file is one a parse could not read (markUnread): the
    // next parse tries it again.
    bool forgetDiskText(const std::string& path);

    // ---- files a parse could not read ----
    // A parse could not read the file (no such file, an include names one that is missing, no
    // regular file, no permission to read it): it has no text whose stamp could tell that it came
    // back. What tells it instead is kept until the next build starts (forgetUnreadFiles): the
    // file's stamp as readable then (none), which the disk checks compare, and the editor's
    // report of the file (forgetDiskText), of whatever kind. A text stored for it ends it.
    void markUnread(const std::string& path);
    void forgetUnreadFiles();
    bool isUnread(const std::string& path) const;

    // ---- the server's own checks of the disk, for a client that watches no files ----
    // Whether a file is no longer what the last parse had of it: a text read from disk for a file
    // that is not open whose stamp changed (or that is gone), or a file a parse could not read
    // that reads otherwise now. One stat per file, outside the lock. Any thread.
    bool diskChanged() const;
    // The texts of those files go (and the files not read count as read no more), as the editor's
    // reports of them would have them go, so that the next parse reads them: true when any did.
    bool forgetChangedFiles();
    // How many texts have been read from disk so far, and, under the lock in path order, every
    // stored text read after the first `readsBefore` of them (those a parse read); `visit` may
    // take only locks that come after the store's.
    uint64_t diskReadCount() const;
    void forEachTextReadSince(uint64_t readsBefore,
                              const std::function<void(const std::string& path, const std::string& text)>& visit) const;

    // ---- open and unsaved documents ----
    // The editor opens the path's document under `uri` (before its text is taken). Editors may
    // open one file under two spellings of its URI (one percent-encoded, one not): each is a
    // document of theirs, so the path stays one open document that keeps every spelling in opening
    // order, and the one opened last names it in the answers. The same spelling opened again
    // counts once.
    void markOpen(const std::string& path, const std::string& uri);
    // The editor closed the spelling `uri` of the path's document (a spelling it was not opened
    // under stands for the one that names it, see rememberUri). When it was the last, the path is
    // closed, neither open nor unsaved, its spellings and versions forgotten. While the path stays
    // open under another spelling, the one of those last opened or changed under names it; when
    // the closed one named it, the text that this one had last is the document's (`text`: the
    // caller takes it in as a change, the store only hands it over).
    struct ClosedSpelling {
        bool last = false;
        std::string uri;                  // the spelling that went
        std::optional<std::string> text;  // the text of the spelling that names the document now
    };
    ClosedSpelling markClosed(const std::string& path, const std::string& uri);
    void markUnsaved(const std::string& path);
    void markSaved(const std::string& path);
    bool isOpen(const std::string& path) const;
    bool isUnsaved(const std::string& path) const;
    size_t openCount() const;
    // The open documents, in the order of the set that holds them.
    std::vector<std::string> openPaths() const;
    // The editor changes an open document under `uri` (before the change is taken): that spelling
    // names it in the answers from now on. A spelling it was not opened under takes the place of
    // the one that named it (the editor names its document anew), so each close still matches one
    // open. Each spelling is a document of the editor's with a text of its own: the stored text is
    // that of the last change under any of them, and when another spelling named the document
    // since this one's last change, this one's own text is given back, the text its changes apply
    // to (the stored one keeps the other's until it closes).
    std::optional<std::string> rememberUri(const std::string& path, const std::string& uri);
    // The one URI that every answer and edit names a path by: for an open document the spelling
    // the editor last opened or changed it under (editors spell a path differently:
    // percent-encoded parentheses, blanks or letters outside ASCII, or not), else the canonical
    // pathToUri.
    std::string documentUri(const std::string& path) const;
    // Every URI the path's diagnostics and highlighting go out under: each spelling an open
    // document is open under, in opening order, else the canonical pathToUri alone.
    std::vector<std::string> documentUris(const std::string& path) const;
    // The version the editor gave an open document with its last open or change under the
    // spelling that names it (editors number their own changes, each document of theirs apart);
    // none for a document that is not open. An edit the server sends names it, so that the
    // editor applies the edit only to the text it was made from.
    void rememberVersion(const std::string& path, int32_t version);
    std::optional<int32_t> documentVersion(const std::string& path) const;

    // ---- direct access, for tests that set up documents by hand (no other thread running) ----
    std::map<std::string, std::string>& texts() { return m_texts; }
    std::unordered_set<std::string>& open() { return m_open; }

private:
    mutable std::mutex m_mutex;
    std::string m_root;
    std::unordered_map<std::string, std::string> m_uriCache;
    std::map<std::string, std::string> m_texts;
    // The texts that are the disk's as read: the file's stamp then, and the number of the read.
    // An editor's text has none.
    struct DiskRead {
        server::FileStamp stamp;
        uint64_t serial = 0;
    };
    std::unordered_map<std::string, DiskRead> m_diskReads;
    uint64_t m_readCount = 0;
    // The files a parse could not read, each with its stamp as readable then (see markUnread).
    std::unordered_map<std::string, std::optional<server::FileStamp>> m_unread;
    // What the disk checks compare: a file's path, whether it is one not read, and what the store
    // had of it (the stamp of its text, or the one it was not read with).
    struct DiskCheck {
        std::string path;
        bool unread = false;
        std::optional<server::FileStamp> stamp;
    };
    std::vector<DiskCheck> diskChecks() const;
    static bool differs(const DiskCheck& check);
    // textToParse but for the mark of a file it could not read.
    bool readToParse(const std::string& path, std::string& text, bool keepCarriageReturns);
    std::unordered_set<std::string> m_unsaved;
    std::unordered_set<std::string> m_open;
    // The spellings an open document is open under, in opening order, each with the version the
    // editor gave it last, when it was last opened or changed under (a count of the store's), and
    // its own text while another spelling names the document (the stored text is the named one's);
    // `named` is the one that names the document.
    struct Spelling {
        std::string uri;
        std::optional<int32_t> version;
        uint64_t taken = 0;
        std::optional<std::string> text;
    };
    struct Openings {
        std::vector<Spelling> spellings;
        size_t named = 0;
    };
    uint64_t m_takes = 0;
    // Under the lock: `spelling` names the document of `path` from now on; the one that named it
    // before keeps the stored text as its own. Gives back the text `spelling` kept.
    std::optional<std::string> nameBy(const std::string& path, Openings& openings, size_t spelling);
    std::unordered_map<std::string, Openings> m_openings;
    // The index of `uri` among the spellings, or their count when it is none of them.
    static size_t indexOf(const std::vector<Spelling>& spellings, const std::string& uri);
};

}  // namespace compiler
