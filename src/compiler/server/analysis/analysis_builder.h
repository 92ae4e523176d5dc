// compiler::AnalysisBuilder: what a reparse does to fill a new analysis. It parses the project
// from the start file (each file on a pool task, its includes followed by tasks of their own) and
// the open documents outside it, then builds the object model over the project's files, fills
// the position tables and makes `___init()`'s root scope. The thread that drives it (the server's
// main thread) waits while the tasks run; it alone calls the builder.
//
// Thread rule: the builder's lock guards the set of paths that got a task, the count of tasks
// still running and the results not yet filed, which the parse tasks update from pool threads;
// everything else is fixed before the first task starts, and only the driving thread files the
// results in the analysis.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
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

    // Fills `target`, which outlives the builder; the texts come from `documents`.
    AnalysisBuilder(Settings settings, DocumentStore& documents, Analysis& target);
    // Waits for every task it started.
    ~AnalysisBuilder();
    AnalysisBuilder(const AnalysisBuilder&) = delete;
    AnalysisBuilder& operator=(const AnalysisBuilder&) = delete;

    // Parses the start file and everything it includes, and lists the complete ones as the
    // project's files; returns when every task has ended. Throws std::runtime_error with the
    // pool's first failure of the reparse.
    void parseProject();
    // Parses each of `paths` that got no task yet as a file outside the project (`notify` runs
    // for each before its task starts); returns when every task has ended, and throws like
    // parseProject.
    void parseOutsideFiles(const std::vector<std::string>& paths,
                           const std::function<void(const std::string& path)>& notify);
    // Parses one file on this thread and keeps the result for fileResults(); an in-project file
    // follows its includes with parse tasks. Never throws for a problem of the file's text.
    void parseOneFile(const std::string& path, bool inProject);
    // Waits until every task started so far (and those of their includes) has ended.
    void waitForParseTasks();
    // Files the results kept so far in the analysis, in the order the parses ended (the thread
    // that drives the builder; parseProject and parseOutsideFiles do it themselves).
    void fileResults();

    // How far the build is: a message and a percentage for the progress the editor shows.
    using Progress = std::function<void(const char* message, uint32_t percentage)>;
    // Builds the object model over the project's own files (the start file's), indexes their
    // tokens, makes `___init()`'s root scope, files the declaration links, resolves `___main()`
    // and the open documents, then indexes the tokens of the other parsed files (`parsedFiles`,
    // the open documents outside the project). A compiler error ends the model's part (it has
    // been reported where it was raised); the rest still runs.
    void buildModel(FileMap projectFiles, const FileMap& parsedFiles, const Progress& progress);

private:
    struct ParseContext;
    void enqueueParseTasks(const std::vector<std::pair<std::string, bool>>& files);
    void checkFailedParseTask();

    const Settings m_settings;
    DocumentStore& m_documents;
    Analysis& m_target;
    std::shared_ptr<const ParseContext> m_context;
    std::mutex m_mutex;
    std::condition_variable m_tasksEnded;
    uint64_t m_pendingParseTasks = 0;
    // Every path that got a parse task, failed or not: a file is parsed once per build.
    std::unordered_set<std::string> m_parsedPaths;
    // One parse's tree: complete, or the partial tree of a failed parse (possibly empty).
    struct Result {
        std::string path;
        std::shared_ptr<Token> file;
        bool complete = false;
    };
    std::vector<Result> m_results;
};

}  // namespace compiler
