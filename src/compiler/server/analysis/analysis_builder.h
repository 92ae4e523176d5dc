// compiler::AnalysisBuilder: the one way an analysis is made from its inputs. A build parses the
// project from the start file (each file on a pool task, its includes followed by tasks of their
// own in the next round) and the open documents outside it, as much of them as the memory budget
// takes, then builds the object model over the project's files,
// fills the position tables, makes `___init()`'s root scope and resolves what the editor shows;
// between the steps it calls the caller's observer, for what the caller does there (progress, the
// editor's file list, the record). The reparse, a parse of single files and the tests' analyses
// from text all build through `build`. The thread that drives a build (the server's main thread)
// waits while the tasks run; it alone calls the builder.
//
// Thread rule: the builder's lock guards the set of paths that got a task, the count of tasks
// still running, the includes found and the results not yet filed, which the parse tasks update
// from pool threads; the budget is charged on the driving thread alone;
// everything else is fixed before the first task starts, and only the driving thread files the
// results in the analysis.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/object_model/include_table.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/declared_names.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/parse_cache.h"
#include "compiler/server/analysis/source_budget.h"

namespace support {
class ThreadPoolManager;
}  // namespace support

namespace compiler {

class Token;
class Analysis;
class ParsedFile;
class ParseCache;
struct ParseSettings;
class DocumentStore;

class AnalysisBuilder {
public:
    using FileMap = std::map<std::string, std::shared_ptr<Token>>;
    // The entries of `parsed` that `outside` does not hold (both in path order).
    static FileMap projectFilesOf(const FileMap& parsed, const FileMap& outside);

    // The largest text, in bytes, that a build analyses as one file: an editor's document or a
    // file read from disk. The analysis holds some 300 bytes per byte of dense code (tokens,
    // position tables, checked bodies, editor links), so this keeps the server near 1.5 GB with
    // any one such file. A larger file is filed as an empty tree with one warning on its first
    // line, and the rest of the project is analysed as usual.
    static constexpr size_t kLargestAnalysedFile = 4 * 1024 * 1024;

    // The project root (native form and UTF-8 text; the same bytes here), the start file
    // (generic form, empty before the first "root" setting) and its name.
    struct ProjectRoot {
        std::string root;
        std::string rootText;
        std::string startFile;
        std::string startFileName;
    };
    // The settings a build reads, copied when it starts.
    struct Settings {
        ProjectRoot project;
        // Texts read from disk keep their carriage returns (only Visual Studio Code sends them).
        bool keepCarriageReturns = false;
        // The compile-time constants of a reparse; without them, a parse outside one.
        bool withConstantResolver = true;
        // The bound on the source the build analyses (SourceBudget), from the option
        // "memory-budget" of `memoryMiB` MiB; none: every file is analysed.
        struct Budget {
            uint64_t sourceBytes = 0;
            uint32_t memoryMiB = 0;
        };
        std::optional<Budget> budget;
        // The level of the option "diag-out-of-project-file": at an error (5) an include of a file
        // outside the project folder is not followed.
        int32_t outOfProjectFileLevel = 0;
    };

    // What one build reads: the settings (copied when it starts), the editor's texts and the paths
    // it has open, the analysis it fills (a new one, or one that a parse adds files to) and the
    // pool its tasks run on.
    struct Inputs {
        Settings settings;
        DocumentStore& documents;
        Analysis& target;
        support::ThreadPoolManager& pool;
        // The open documents: those the project does not reach are parsed as files outside it,
        // and the bodies of every one of them are resolved with `___main()`.
        std::vector<std::string> openPaths = {};
        // Only the parse: no object model, position tables or resolution.
        bool parseOnly = false;
        // The parses kept across builds (parse_cache.h): a file whose parse would read what a
        // kept value's did takes that value and is not parsed; every other parse is kept there.
        // Null: every file is parsed (tests, single parses).
        ParseCache* cache = nullptr;
        // The model of the analysis before, which the build carries over to its new parses when
        // they changed no declaration (ObjectModel::carryOver), and otherwise builds anew; what
        // it does not take stays there, for the caller to free. Null: the model is built anew.
        Analysis::ModelKeep* kept = nullptr;
        // Frees what it is given elsewhere (on the pool): the kept model, as soon as the build
        // knows that it builds a new one. Empty: what the build does not take stays in `kept`.
        std::function<void(std::shared_ptr<void>)> freeOnPool = {};
    };

    // What the caller does between the steps of a build, on the thread that drives it, in this
    // order; a call that is not overridden does nothing.
    class Observer {
    public:
        virtual ~Observer() = default;
        // Every text of the parse has been read (the parse's timing has not ended yet).
        virtual void filesRead() {}
        // Every file is parsed: the analysis holds them all (`parsed`), of which `outside` are the
        // open documents outside the project (projectFilesOf gives the project's own).
        virtual void filesParsed(const FileMap& /*parsed*/, const FileMap& /*outside*/) {}
        // How far the build of the model is: a message and a percentage for the editor's progress.
        virtual void progress(const char* /*message*/, uint32_t /*percentage*/) {}
    };

    // Builds `inputs.target`: parses the start file and everything it includes (nothing without a
    // start file) and lists the complete ones as the project's files, then the open documents that
    // got no task (with a budget, the files that do not fit in it are not analysed: the start
    // file is charged first, then the open documents, smallest first, then the project's closed
    // files in the order they are included, each file's includes after those of the files before
    // it; a file that does not fit is skipped and the later ones are still charged; the analysis
    // keeps the paths of the files left out and the names they may declare); builds the object
    // model over the project's own files, indexes their tokens, makes `___init()`'s root scope,
    // files the declaration links,
    // resolves `___main()` and the open documents, and indexes the tokens of the other parsed
    // files. A compiler error ends the model's part (it has been reported where it was raised);
    // the rest still runs. Returns when every task it started has ended; throws
    // std::runtime_error with the pool's first failure of the parse, which ends the build there,
    // and ParseStopped once the process pool's work is to stop (support::ThreadPoolManager::requestStop:
    // the parse tasks end at their next chunk of tokens, the build at its next step), leaving
    // `inputs.target` partly built.
    static void build(const Inputs& inputs, Observer& observer);

    // Waits for every task it started.
    ~AnalysisBuilder();
    AnalysisBuilder(const AnalysisBuilder&) = delete;
    AnalysisBuilder& operator=(const AnalysisBuilder&) = delete;

private:
    struct ParseContext;
    explicit AnalysisBuilder(const Inputs& inputs);

    // Parses the start file and everything it includes, and lists the complete ones as the
    // project's files; returns when every task has ended. Throws std::runtime_error with the
    // pool's first failure of the build. The files go in rounds, each parsed at once, so that the
    // budget charges them in the order they are included whichever parse ends first: the start
    // file, then the files it includes, then those that they include, and so on.
    void parseProject();
    // Parses each of the open documents that got no task yet as a file outside the project;
    // returns when every task has ended, and throws like parseProject.
    void parseOutsideFiles();
    using ParsedValues = std::map<std::string, std::shared_ptr<const ParsedFile>>;
    // The entries of a path in the maps of the analysis before (Analysis::adoptedFile and the
    // builder's values), which its parse task found.
    struct Adopted {
        Analysis::FileMap::iterator file;
        ParsedValues::iterator value;
        bool hasFile = false;
        bool hasValue = false;
    };
    // The parse of one file on this thread: its result for fileResults(), and for an in-project
    // file the files it includes for the next round, go to `parsed` for keepParsed. A file
    // beyond the budget is filed as one too large. Never throws for a problem of the file's text.
    struct Parsed;
    struct ParseTask;
    void parseOneFile(const ParseTask& file, Parsed& parsed);
    // A parse task's look-up of its path's entries in the maps of the analysis before (the maps
    // keep their shape while the tasks run); one that parses the path anew lets go of the tree
    // and value there (releaseAdopted), so that what it replaces goes beside the parse, as the free
    // of that analysis would have freed it.
    Adopted adoptedOf(const std::string& path);
    static void releaseAdopted(const Adopted& adopted);
    // Files what a task parsed, under the builder's lock once for all its files.
    void keepParsed(Parsed& parsed);
    // The path an include's name (made absolute) takes the file by: the canonical one (a name
    // reached through a link is noted with the store), else an open document's whose file is gone
    // from disk; `stamp` the file's when the look at the name found a regular file and no link.
    // Raises std::filesystem::filesystem_error for a name that names no file. The canonical forms
    // of the file's folders come from `folders`, made for all of its includes. Any thread.
    struct CanonicalFolders;
    std::string includedPath(const IncludeNames& names, size_t index, const CanonicalFolders& folders,
                             std::optional<server::FileStamp>& stamp);
    // A file an include names, with its stamp when the look at the name found a regular file and
    // no link.
    struct Included {
        std::string path;
        std::optional<server::FileStamp> stamp;
    };
    // The includes of an in-project file, in the text's order: each that is followed names its
    // file in `parsed.resolved`, by directive; what names none is reported. The names come from
    // the cache's entry of `value` when it has them, and are kept there otherwise.
    std::vector<Included> followIncludes(const std::shared_ptr<Token>& file, const std::string& path,
                                         const ParsedFile& value, Parsed& parsed);
    // Waits until every task started so far (and those of their includes) has ended.
    void waitForParseTasks();
    // Files the results kept so far in the analysis: with `whole`, they are every project file's,
    // each goes at the entry of the maps taken over that its task found, and the paths of the maps
    // that got none go; the results without an entry go in path order.
    void fileResults(bool whole);
    // The model and what stands on it (see build): over the project's own files, then the tokens
    // of the open documents outside the project (`outsideFiles`).
    void buildModel(const FileMap& parsed, const FileMap& outsideFiles, Observer& observer);
    // The kept model carried over to the parses of the project's files (those of `parsed` but
    // `outside`) when they changed only inside method bodies that declare nothing (the same
    // paths, start file, settings and includes, each file's tree the same or of the same
    // outline): the kept map of files takes the changed trees in place. Null, the kept model left
    // where it is, when they did not or the carry failed (the library is then back to its engine
    // state).
    std::shared_ptr<void> carriedModel(const FileMap& parsed, const FileMap& outside);
    std::shared_ptr<void> carryKeptModel(const FileMap& parsed, const FileMap& outside);
    // The values of the complete parses of `files`, each the one that made the path's tree, taken
    // out of the build's (so each path's once).
    ParsedValues takeParsedValues(const FileMap& files);
    // The same for the project's own files (`files`) when the rest of the values are those of
    // `rest` alone (the open documents outside the project, left for later): with every value
    // filed beside its file's tree (m_valuesPaired), the map goes whole but for those of `rest`.
    // `paired` tells which: the values taken whole are those of the trees the target holds.
    ParsedValues takeProjectValues(const FileMap& files, const FileMap& rest, bool& paired);
    // One file to parse: its path, whether it is the project's, and whether the budget took it.
    // A file that the budget refused and that alone exceeds it has its size as charged. The
    // file's stamp when the look at the include that named it found one: the budget charges its
    // size and the parse takes it for the file's (DocumentStore::textToParse), with no look of
    // their own.
    struct ParseTask {
        // An entry of parsedPaths.
        const std::string* path = nullptr;
        bool inProject = true;
        bool admitted = true;
        std::optional<uint64_t> sizeAlone = {};
        std::optional<server::FileStamp> stamp = {};
    };
    // The tasks of a round of files, each charged to the budget (when there is one) in the
    // round's order, as withinBudget does, with the stamps found of them (`stamps`, one a path).
    std::vector<ParseTask> chargedRound(const std::vector<const std::string*>& paths, bool inProject,
                                        const std::vector<std::optional<server::FileStamp>>& stamps);
    bool admitSized(const std::string& path, uint64_t size);
    void enqueueParseTasks(std::vector<ParseTask> files);
    // Charges the start file and then the open documents, smallest first, to the budget before
    // any other file: what the user edits keeps its analysis when closed files would pass the
    // budget, and one large document leaves room for the small ones.
    void chargeFirstFiles();
    // Whether the budget takes a file: the start file or an open document as charged before,
    // another file charged now with the size of the file on disk (a closed document's text is
    // the disk's).
    bool withinBudget(const std::string& path);
    void checkFailedParseTask();
    // The names that the files left out may declare (scanned as their parses read them), with
    // those of the files that only they include, found by the same scan of each, read from disk
    // (their includes are not followed otherwise): null when no file is left out.
    std::shared_ptr<const LeftOutNames> leftOutNames();

    const Settings m_settings;
    DocumentStore& m_documents;
    Analysis& m_target;
    support::ThreadPoolManager& m_pool;
    const std::vector<std::string> m_openPaths;
    ParseCache* const m_cache;
    std::shared_ptr<const ParseContext> m_context;
    // What every parse of the build reads besides its file's own facts, for the keys of the cache.
    std::shared_ptr<const ParseSettings> m_parseSettings;
    Analysis::ModelKeep* const m_kept;
    // The kept declarations, changed for the files a carry changed, for the new analysis.
    std::shared_ptr<DeclarationTables> m_carriedDeclarations;
    const std::function<void(std::shared_ptr<void>)> m_freeOnPool;
    // A carry refused: the kept model goes at once (m_freeOnPool), so that the build that makes a
    // new one meets the memory it freed.
    void dropKeptModel();
    std::mutex m_mutex;
    std::condition_variable m_tasksEnded;
    uint64_t m_pendingParseTasks = 0;
    // Every path that got a parse task, failed or not: a file is parsed once per build. The tasks
    // and their results name their paths by these entries, which stay where they are.
    std::unordered_set<std::string> m_parsedPaths;
    // The open documents outside the project that got a parse task.
    std::vector<std::string> m_outsidePaths;
    // The files each in-project file of the current round includes, in the order written, with
    // the stamps their looks found.
    std::unordered_map<std::string, std::vector<Included>> m_includes;
    // The file of each followed directive of every in-project file, for the analysis: those that
    // the table of the build before holds alike (`m_previousIncludes`, the analysis's before)
    // are only listed (`m_sameIncludes`), and when they are all, that table is this build's too.
    IncludeTable m_resolvedIncludes;
    std::shared_ptr<const IncludeTable> m_previousIncludes;
    std::vector<const Token*> m_sameIncludes;
    // The table of the followed directives, made of the above.
    std::shared_ptr<const IncludeTable> resolvedIncludes();
    // The budget (none: unbounded), and the start file and open documents it took or refused.
    std::optional<SourceBudget> m_budget;
    std::unordered_map<std::string, bool> m_chargedFirst;
    // The files the budget refused, in the order they were charged, and the sizes of those that
    // alone exceed it.
    std::vector<std::string> m_beyondBudget;
    std::unordered_map<std::string, uint64_t> m_aloneBeyondBudget;
    // Files a refusal of the budget.
    void refuse(const std::string& path, uint64_t size);
    std::optional<uint64_t> sizeAlone(const std::string& path) const;
    // What the scan of a file's text found, for leftOutNames: the hashes of the names it may
    // declare (LeftOutNames::hashOf) and the files it includes, by the paths they name.
    struct Scanned {
        std::vector<uint64_t> names;
        std::vector<std::string> includes;
    };
    static Scanned scanned(const std::string& text, const std::string& path, const std::string& root);
    // The scans of the files left out, by path.
    std::unordered_map<std::string, Scanned> m_scanned;
    // One parse's tree: complete, or the partial tree of a failed parse (possibly empty); the
    // empty tree of a file too large to analyse follows no text.
    struct Result {
        // Its task's path.
        const std::string* path = nullptr;
        std::shared_ptr<const ParsedFile> parsed;  // its tree, tables and reports
        bool analysed = true;
        Adopted adopted;
    };
    std::vector<Result> m_results;
    // The values of the complete parses filed so far, by path: the analysis takes their tables
    // once the model is built over their trees. They start as the analysis before's (whose
    // entries the parse tasks let go of, each its path's, while the rounds run: the map's shape
    // changes only on this thread, between them).
    ParsedValues m_parsedValues;
    // Whether the results went into maps taken over (fileResults), each complete value filed
    // with its tree and each failure leaving both: the values' paths are then the files', each
    // with the value of the file's tree.
    bool m_valuesPaired = false;
};

}  // namespace compiler
