// compiler::AnalysisBuilder: the one way an analysis is made from its inputs. A build parses the
// project from the start file (each file on a pool task, its includes followed by tasks of their
// own) and the open documents outside it, then builds the object model over the project's files,
// fills the position tables, makes `___init()`'s root scope and resolves what the editor shows;
// between the steps it calls the caller's observer, for what the caller does there (progress, the
// editor's file list, the record). The reparse, a parse of single files and the tests' analyses
// from text all build through `build`. The thread that drives a build (the server's main thread)
// waits while the tasks run; it alone calls the builder.
//
// Thread rule: the builder's lock guards the set of paths that got a task, the count of tasks
// still running and the results not yet filed, which the parse tasks update from pool threads;
// everything else is fixed before the first task starts, and only the driving thread files the
// results in the analysis.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace compiler {

class Token;
class Analysis;
class DocumentStore;

class AnalysisBuilder {
public:
    using FileMap = std::map<std::string, std::shared_ptr<Token>>;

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
    };

    // What one build reads: the settings (copied when it starts), the editor's texts and the paths
    // it has open, and the analysis it fills (a new one, or one that a parse adds files to).
    struct Inputs {
        Settings settings;
        DocumentStore& documents;
        Analysis& target;
        // The open documents: those the project does not reach are parsed as files outside it,
        // and the bodies of every one of them are resolved with `___main()`.
        std::vector<std::string> openPaths = {};
        // Only the parse: no object model, position tables or resolution.
        bool parseOnly = false;
    };

    // What the caller does between the steps of a build, on the thread that drives it, in this
    // order; a call that is not overridden does nothing.
    class Observer {
    public:
        virtual ~Observer() = default;
        // Every text of the parse has been read (the parse's timing has not ended yet).
        virtual void filesRead() {}
        // Every file is parsed: the analysis holds them all, `projectFiles` are the project's own.
        virtual void filesParsed(const FileMap& /*projectFiles*/) {}
        // How far the build of the model is: a message and a percentage for the editor's progress.
        virtual void progress(const char* /*message*/, uint32_t /*percentage*/) {}
    };

    // Builds `inputs.target`: parses the start file and everything it includes (nothing without a
    // start file) and lists the complete ones as the project's files, then the open documents that
    // got no task; builds the object model over the project's own files, indexes their tokens,
    // makes `___init()`'s root scope, files the declaration links, resolves `___main()` and the
    // open documents, and indexes the tokens of the other parsed files. A compiler error ends the
    // model's part (it has been reported where it was raised); the rest still runs. Returns when
    // every task it started has ended; throws std::runtime_error with the pool's first failure of
    // the parse, which ends the build there, and ParseStopped once the pool's work is to stop
    // (support::ThreadPoolManager::requestStop: the parse tasks end at their next chunk of
    // tokens, the build at its next step), leaving `inputs.target` partly built.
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
    // pool's first failure of the build.
    void parseProject();
    // Parses each of the open documents that got no task yet as a file outside the project;
    // returns when every task has ended, and throws like parseProject.
    void parseOutsideFiles();
    // The parse task of one file: parses it on this thread and keeps the result for
    // fileResults(); an in-project file follows its includes with parse tasks. Never throws for a
    // problem of the file's text.
    void parseOneFile(const std::string& path, bool inProject);
    // Waits until every task started so far (and those of their includes) has ended.
    void waitForParseTasks();
    // Files the results kept so far in the analysis, in the order the parses ended.
    void fileResults();
    // The model and what stands on it (see build): over the project's own files, then the tokens
    // of the other parsed files (`parsedFiles`, the open documents outside the project).
    void buildModel(FileMap projectFiles, const FileMap& parsedFiles, Observer& observer);
    void enqueueParseTasks(const std::vector<std::pair<std::string, bool>>& files);
    void checkFailedParseTask();

    const Settings m_settings;
    DocumentStore& m_documents;
    Analysis& m_target;
    const std::vector<std::string> m_openPaths;
    std::shared_ptr<const ParseContext> m_context;
    std::mutex m_mutex;
    std::condition_variable m_tasksEnded;
    uint64_t m_pendingParseTasks = 0;
    // Every path that got a parse task, failed or not: a file is parsed once per build.
    std::unordered_set<std::string> m_parsedPaths;
    // One parse's tree: complete, or the partial tree of a failed parse (possibly empty); the
    // empty tree of a file too large to analyse follows no text.
    struct Result {
        std::string path;
        std::shared_ptr<Token> file;
        bool complete = false;
        bool analysed = true;
    };
    std::vector<Result> m_results;
};

}  // namespace compiler
