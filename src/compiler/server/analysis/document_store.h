// compiler::DocumentStore: the documents as the server knows them, one record per path: the text
// the editor sent (or a parse read from disk, with the file's stamp then, so that a parse reads a
// file that changed again), whether it is open or unsaved, the URIs it is open under with the
// editor's versions, and whether a parse could not read it; beside them, the conversion of
// document URIs into file paths with its cache. Every change of a record goes through `update`,
// which takes a change as the server meets it (the editor opens, changes, saves or closes a
// document, a parse reads the file, the file changes on disk); the other calls only read.
//
// Thread rule: everything here is guarded by the store's one lock, taken inside each call (parse
// tasks read and add texts and convert URIs on pool threads). No call runs outside code under the
// lock, so a caller may hold any lock that comes before it (see docs/ARCHITECTURE.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <shared_mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "compiler/server/analysis/block_text.h"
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
    // Whether uriToPath gives `text` itself, which it may then skip: an absolute path of
    // printable ASCII without a backslash, a drive, an empty, "." or ".." element (as the build
    // makes the paths it parses; any other text may be false).
    static bool isOwnPath(std::string_view text);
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

    // ---- the changes of a document ----
    // The file on disk as one read found it: its text (none when it could not be read) and its
    // stamp before the read.
    struct DiskText {
        std::optional<std::string> text;
        server::FileStamp stamp;
    };
    // The editor opens the path's document under `uri` (before its text is taken), with its
    // version. Editors may open one file under two spellings of its URI (one percent-encoded, one
    // not): each is a document of theirs, so the path stays one open document that keeps every
    // spelling in opening order, and the one opened last names it in the answers. The same
    // spelling opened again counts once.
    struct Open {
        std::string uri;
        std::optional<int32_t> version = std::nullopt;
    };
    // The editor changes an open document under `uri` (before the change is taken), with its
    // version: that spelling names it in the answers from now on. A spelling it was not opened
    // under takes the place of the one that named it (the editor names its document anew), so
    // each close still matches one open. Each spelling is a document of the editor's with a text
    // of its own: the stored text is that of the last change under any of them, and when another
    // spelling named the document since this one's last change, this one's own text is given
    // back (`Outcome::text`), the text its changes apply to (the stored one keeps the other's
    // until it closes). Nothing changes for a document that is not open.
    struct Change {
        std::string uri;
        std::optional<int32_t> version = std::nullopt;
    };
    // The editor's text of a document, kept as it is until the editor changes or closes it
    // (`text`; none: the text stays), and whether it now differs from the file (`unsaved`; false
    // leaves the mark as it is).
    struct EditorText {
        std::optional<server::BlockText> text;
        bool unsaved = false;
    };
    // The editor saved the document.
    struct Save {};
    // The editor closed the spelling `uri` of the path's document (a spelling it was not opened
    // under stands for the one that names it). When it was the last (`Outcome::last`), the path is
    // closed, neither open nor unsaved, its spellings and versions forgotten. While the path stays
    // open under another spelling, the one of those last opened or changed under names it; when
    // the closed one named it, the text that this one had last is the document's (`Outcome::text`:
    // the caller takes it in as a change, the store only hands it over). `Outcome::uri` is the
    // spelling that went.
    struct Close {
        std::string uri;
    };
    // The document is closed: the file on disk replaces its text (no text stays when it cannot be
    // read). `Outcome::changed` when the text the analysis saw changes with it.
    struct Revert {
        DiskText disk;
    };
    // A parse (or a formatting of a file that is not open) read the file: its text is held from
    // now on, unless a text came meanwhile (an editor's wins). `Outcome::text` is the text held.
    struct DiskRead {
        DiskText disk;
    };
    // The file changed since its text was read with the stamp `checked`, and was read again:
    // only the text that was checked is replaced (`disk`; when it could not be read, the text
    // goes), not one that came meanwhile, nor the text of an open document. `Outcome::text` is
    // the text held, none when none is.
    struct DiskReadAgain {
        DiskText disk;
        server::FileStamp checked;
    };
    // The editor says that the file changed on disk (or came or went): the text read from it goes,
    // so that the next parse reads the file; an open document keeps the editor's text.
    // `Outcome::changed` when a text went, or when the file is one a parse could not read: the
    // next parse tries it again.
    struct DiskChange {};
    // A parse could not read the file (no such file, an include names one that is missing, no
    // regular file, no permission to read it): it has no text whose stamp could tell that it came
    // back. What tells it instead is kept until the next build starts (forgetUnreadFiles): the
    // file's stamp as readable then (`stamp`, none), which the disk checks compare, and the
    // editor's report of the file (DiskChange), of whatever kind. A text stored for it ends it.
    struct Unreadable {
        std::optional<server::FileStamp> stamp = std::nullopt;
    };
    using DocumentChange =
        std::variant<Open, Change, EditorText, Save, Close, Revert, DiskRead, DiskReadAgain, DiskChange, Unreadable>;
    // What a change gave back; each change above names the fields it sets.
    struct Outcome {
        bool changed = false;
        bool last = false;
        std::string uri;
        std::optional<std::string> text;
    };
    // The one way a document's record changes.
    Outcome update(const std::string& path, DocumentChange change);

    // ---- texts ----
    // The stored text of a path; false (and `text` untouched) when there is none. As blocks, a
    // copy that shares them with the store's: what an edit of the text starts from.
    bool storedText(const std::string& path, std::string& text) const;
    bool storedText(const std::string& path, server::BlockText& text) const;
    // The stored text of a path, or the empty text; never adds an entry.
    std::string fileText(const std::string& path) const;
    // The text held for a path: the stored text whenever there is one (an emptied document stays
    // empty), else the file read from disk, which is then held (DiskRead). False, and nothing
    // held, when there is no text and the file cannot be read. What the analysis was made of, so
    // that edits made from its tokens apply to it.
    bool sourceText(const std::string& path, std::string& text, bool keepCarriageReturns);
    // The text a parse takes: sourceText, but a text read from a file that is not open is checked
    // against the file (one stat) and read again when the file changed since (DiskReadAgain); when
    // the file can no longer be read, its text goes and the answer is false. A file that cannot
    // be read is marked so (Unreadable). `seen`: the file's stamp as the caller's own look just
    // found it, which the check takes instead of a look of its own.
    bool textToParse(const std::string& path, std::string& text, bool keepCarriageReturns,
                     const server::FileStamp* seen = nullptr);
    // The file on disk as a parse would read it (carriage returns removed unless kept), without
    // storing it. False when it cannot be read.
    static bool readDiskText(const std::string& path, std::string& text, bool keepCarriageReturns,
                             server::FileStamp* stamp = nullptr);
    // The same as a DiskText: what the changes of a read take.
    static DiskText readDisk(const std::string& path, bool keepCarriageReturns);

    // ---- files a parse could not read ----
    // Every mark of a file a parse could not read goes (a new build starts).
    void forgetUnreadFiles();
    bool isUnread(const std::string& path) const;

    // ---- names reached through links ----
    // An include named `written` (made absolute and normal), which a link made `resolved`, the
    // path the project holds the file by: the name is kept until the next build starts
    // (forgetLinkedNames), so that a link switched to another target is seen although the file
    // it named before did not change. Any thread.
    void noteLinkedName(const std::string& written, const std::string& resolved);
    // The name goes; true when it was kept (a report of it asks for a reparse).
    bool forgetLinkedName(const std::string& written);
    void forgetLinkedNames();

    // ---- the server's own checks of the disk, for a client that watches no files ----
    // Whether a file is no longer what the last parse had of it: a text read from disk for a file
    // that is not open whose stamp changed (or that is gone), a file a parse could not read that
    // reads otherwise now, or a name reached through a link that resolves otherwise now. One stat
    // per file (and the resolution of each linked name), outside the lock. Any thread.
    bool diskChanged() const;
    // The texts of those files go (and the files not read count as read no more, the names that
    // resolve otherwise are kept no more), as the editor's reports of them would have them go, so
    // that the next parse reads them: true when any did.
    bool forgetChangedFiles();
    // The paths those checks look at, sorted, each once: the files of the texts read from disk
    // that are not open, the files not read, and the names reached through links as written.
    std::vector<std::string> diskCheckPaths() const;
    // The paths that came among those or left them since the last take, sorted (a path may have
    // come and gone again), and whether the checks look at a path now: what a watch of those
    // paths follows between two builds. They are kept from the first take on (none before), until
    // a take that asks for no more (`track` false).
    std::vector<std::string> takeDiskCheckChanges(bool track = true);
    bool isDiskChecked(const std::string& path) const;
    // The same checks of some of those paths alone (a path the checks do not look at is none):
    // those of `paths` that changed, in their order; and their forgetting.
    std::vector<std::string> changedOnDisk(const std::vector<std::string>& paths) const;
    bool forgetChangedFiles(const std::vector<std::string>& paths);
    // Whether the store has a record of the path (a text, an open or unsaved document, a file not
    // read) or keeps it as a linked name.
    bool isKnown(const std::string& path) const;
    // How many texts have been read from disk so far, and, under the lock in path order, every
    // stored text read after the first `readsBefore` of them (those a parse read); `visit` may
    // take only locks that come after the store's.
    uint64_t diskReadCount() const;
    void forEachTextReadSince(uint64_t readsBefore,
                              const std::function<void(const std::string& path, const std::string& text)>& visit) const;

    // ---- open and unsaved documents ----
    bool isOpen(const std::string& path) const;
    bool isUnsaved(const std::string& path) const;
    size_t openCount() const;
    // The open documents, in path order.
    std::vector<std::string> openPaths() const;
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
    std::optional<int32_t> documentVersion(const std::string& path) const;

private:
    // A spelling an open document is open under, with the version the editor gave it last, when
    // it was last opened or changed under (a count of the store's), and its own text while another
    // spelling names the document (the stored text is the named one's).
    struct Spelling {
        std::string uri;
        std::optional<int32_t> version;
        uint64_t taken = 0;
        std::optional<std::string> text;
    };
    // When a text is the disk's as read: the file's stamp then, and the number of the read. An
    // editor's text has none.
    struct Read {
        server::FileStamp stamp;
        uint64_t serial = 0;
    };
    // Everything the store knows of one path. It is open while it has spellings (in opening
    // order; `named` is the one that names the document); `unread` marks a file a parse could not
    // read, with its stamp as readable then. A record that holds nothing goes.
    struct Document {
        std::optional<server::BlockText> text;
        std::optional<Read> read;
        bool unsaved = false;
        bool unread = false;
        std::optional<server::FileStamp> unreadStamp;
        std::vector<Spelling> spellings;
        size_t named = 0;

        bool open() const { return !spellings.empty(); }
        bool empty() const { return !text && !unsaved && !unread && spellings.empty(); }
    };
    // Whether the disk checks look at the record's file (diskCheckPaths).
    static bool diskChecked(const Document& document) { return (document.read && !document.open()) || document.unread; }
    // What the disk checks compare: a file's path, whether it is one not read, and what the store
    // had of it (the stamp of its text, or the one it was not read with).
    struct DiskCheck {
        std::string path;
        bool unread = false;
        std::optional<server::FileStamp> stamp;
    };
    // The disk check found the file changed: what was checked goes (not a text read again, nor a
    // file marked again, meanwhile, nor the text of a document opened since).
    struct CheckedChange {
        DiskCheck check;
    };
    // A new build starts: the mark of a file not read goes.
    struct UnreadForgotten {};
    // Under the lock: one change of one record (the body of update, and of the changes that the
    // store makes of many records at once); a record that holds nothing afterwards goes.
    template <class Kind>
    Outcome apply(const std::string& path, Kind& change);
    // Under the lock: the changes, each on the record it takes.
    void take(Document& document, Outcome& outcome, Open& change);
    void take(Document& document, Outcome& outcome, Change& change);
    void take(Document& document, Outcome& outcome, EditorText& change);
    void take(Document& document, Outcome& outcome, Save& change);
    void take(Document& document, Outcome& outcome, Close& change);
    void take(Document& document, Outcome& outcome, Revert& change);
    void take(Document& document, Outcome& outcome, DiskRead& change);
    void take(Document& document, Outcome& outcome, DiskReadAgain& change);
    void take(Document& document, Outcome& outcome, DiskChange& change);
    void take(Document& document, Outcome& outcome, Unreadable& change);
    void take(Document& document, Outcome& outcome, CheckedChange& change);
    void take(Document& document, Outcome& outcome, UnreadForgotten& change);
    // Under the lock: `spelling` names the document from now on; the one that named it before
    // keeps the stored text as its own. Gives back the text `spelling` kept.
    std::optional<std::string> nameBy(Document& document, size_t spelling);
    // The index of `uri` among the spellings, or their count when it is none of them.
    static size_t indexOf(const std::vector<Spelling>& spellings, const std::string& uri);
    // What the checks compare, of every path or of `paths` alone.
    std::vector<DiskCheck> diskChecks(const std::vector<std::string>* paths = nullptr) const;
    static bool differs(const DiskCheck& check);
    // The linked names that resolve otherwise now (written name, the path it resolved to), of
    // every name or of `paths` alone.
    std::vector<std::pair<std::string, std::string>> relinkedNames(const std::vector<std::string>* paths = nullptr) const;
    // The forgetting of what was found changed: only what is still as it was checked goes.
    bool forgetChanged(std::vector<DiskCheck> changed, const std::vector<std::pair<std::string, std::string>>& relinked);
    // Under the lock: the record of a path, or null.
    const Document* find(const std::string& path) const;

    mutable std::shared_mutex m_mutex;
    std::string m_root;
    std::unordered_map<std::string, std::string> m_uriCache;
    std::unordered_map<std::string, Document> m_documents;
    // The paths of the open records and of those of files not read, sorted (apply keeps them), so
    // that what asks for them walks them alone, not every record.
    std::set<std::string> m_openPaths;
    std::set<std::string> m_unreadPaths;
    // The paths that came among those the disk checks look at or left them since the last take.
    std::unordered_set<std::string> m_checksToggled;
    bool m_tracksChecks = false;
    // The names reached through links by the last build: written name to the path it resolved to.
    std::unordered_map<std::string, std::string> m_linkedNames;
    uint64_t m_readCount = 0;
    uint64_t m_takes = 0;
};

}  // namespace compiler
