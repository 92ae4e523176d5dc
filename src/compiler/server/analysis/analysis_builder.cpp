// compiler::AnalysisBuilder: a build's sequence, the parse of the project's files on pool threads
// and the object model made over them. A file's text comes from the editor's copy or from disk;
// the front-end passes run without a lock; the result is filed in the analysis and the files it
// includes get tasks of their own in the next round, each charged to the budget first.
#include "compiler/server/analysis/analysis_builder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <tao/pegtl/parse_error.hpp>

#include "compiler/ast_processor.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/outline_pairs.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/declaration_tables.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/include_links.h"
#include "compiler/server/analysis/include_names.h"
#include "compiler/server/analysis/parse_cache.h"
#include "compiler/server/analysis/parsed_file.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/server/analysis/unfiled_entries.h"
#include "compiler/timing_scope.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"
#include "support/parallel_steps.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kReparseFunction = "compiler::AnalysisBuilder::build";

TimingScope reparseTiming(const char* name, uint64_t line) {
    return TimingScope(core::String(name), core::Log::ENGINE, core::Log::INFO,
                       core::SourceInfo(kSource, line, kReparseFunction));
}
constexpr const char* kFunction = "compiler::AnalysisBuilder::parseOneFile";

core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, kFunction); }

// Whether a tree holds an `#include` directive anywhere.
bool holdsDirective(const TokenPtr& root) {
    std::vector<const Token*> pending{root.get()};
    while (!pending.empty()) {
        const Token* const token = pending.back();
        pending.pop_back();
        if (!token) continue;
        if (token->isKeyword(KeywordId::HashInclude)) return true;
        for (const TokenPtr& child : token->children) pending.push_back(child.get());
    }
    return false;
}

// The include links of the analysis before, for a model carried over the changed files `pairs`:
// when none of them holds a directive, before or after, every directive below `___main` is the
// one walked before and includes the same file (the carry checked each), so the links are the
// same but those to a changed file, which go to its new tree with a generator of their own; the
// others' generators forget the texts they wrote for the analysis before. False (the links left
// as they were) when they are to be walked.
bool keepIncludeLinks(std::vector<IncludeLink>& links, const ObjectModel::FileMap& oldFiles,
                      const ObjectModel::FileMap& newFiles, const std::vector<OutlinePairs>& pairs) {
    std::unordered_map<const Token*, TokenPtr> newTrees;
    for (const OutlinePairs& paired : pairs) {
        const auto old = oldFiles.find(paired.path);
        const auto now = newFiles.find(paired.path);
        if (old == oldFiles.end() || now == newFiles.end() || !old->second || !now->second ||
            holdsDirective(old->second) || holdsDirective(now->second))
            return false;
        newTrees.emplace(old->second.get(), now->second);
    }
    for (IncludeLink& link : links) {
        const auto changed = newTrees.find(link.includedFile().get());
        if (changed == newTrees.end()) {
            if (!link.generator->markdown.isEmpty()) link.generator->markdown = core::String();
            continue;
        }
        link.generator = std::make_shared<FilenameHoverGenerator>(link.fileName(), changed->second, link.generator->path);
    }
    return true;
}

// Why a source file could not be read: the system's reason, or that it is no regular file.
std::string unreadableReason(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    return "read error";
}

// The canonical form of the project root, so that a root reached through a link still contains
// the canonical names of its files; the text as it is when it cannot be resolved.
std::string canonicalFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    return error || folder.empty() ? folder : resolved.string();
}

// A file beyond the size the server analyses: a warning on its first line that gives its size and
// the limit.
void reportNotAnalysed(const std::string& path, size_t size) {
    code_model::report(4, core::String(), checker(__LINE__), core::SourceInfo(path, 1, 1, ""),
                       core::String("File not analysed: its %1 bytes exceed the %2 bytes that the server analyses in "
                                    "one file (an analysis takes a few hundred bytes of memory per byte of source)")
                           .arg(static_cast<uint64_t>(size))
                           .arg(static_cast<uint64_t>(AnalysisBuilder::kLargestAnalysedFile))
                           .toString());
}

// A file beyond the budget: a warning on its first line that names the budget and its option, and
// says whether the file alone exceeds it (its size as charged) or only beside the files analysed
// before it.
void reportOverBudget(const std::string& path, std::optional<uint64_t> sizeAlone,
                      const AnalysisBuilder::Settings::Budget& budget) {
    const core::String text = sizeAlone ? core::String("File not analysed: its %1 bytes exceed the %2 bytes of source "
                                                       "that the memory budget of %3 MiB allows (option memory-budget)")
                                              .arg(*sizeAlone)
                                              .arg(budget.sourceBytes)
                                              .arg(static_cast<uint64_t>(budget.memoryMiB))
                                              .toString()
                                        : core::String("File not analysed: with the files analysed before it, it would "
                                                       "exceed the %1 bytes of source that the memory budget of %2 MiB "
                                                       "allows (option memory-budget)")
                                              .arg(budget.sourceBytes)
                                              .arg(static_cast<uint64_t>(budget.memoryMiB))
                                              .toString();
    code_model::report(4, core::String(), checker(__LINE__), core::SourceInfo(path, 1, 1, ""), text);
}

// An open document that the project neither starts from nor includes, and that lies outside the
// project folder: it is parsed, but it is no part of the project's model, and a warning on its
// first line says so and names the folder (with no folder there is no project to be outside of).
// The canonical forms are compared too, for a document reached through a link.
void reportIfOutsideRoot(const std::string& path, const std::string& rootText, const std::string& canonicalRoot) {
    if (rootText.empty() || fs::IsPathInsideFolder(path, rootText)) return;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (!error && fs::IsPathInsideFolder(resolved.string(), canonicalRoot)) return;
    code_model::reportIfEnabled(
        &ProgramOptions::diagOutOfProjectFile, checker(__LINE__), core::SourceInfo(path, 1, 1, ""),
        core::String("File '%1' is outside of the project folder '%2'").arg(path).arg(rootText).toString());
}

// The size of a file on disk, as the budget charges it; 0 when it cannot be read (its parse
// reports why).
uint64_t diskSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

// The parts in which a round's sizes are looked up, and a file's includes when it has at least
// kIncludesLookedUpApart of them.
constexpr size_t kSizeParts = 16;
constexpr size_t kIncludeParts = 16;
constexpr size_t kIncludesLookedUpApart = 256;

// The parse's options in a build: a file being typed keeps its tree, so the project keeps its
// features; code compiled out has no findings.
constexpr bool kRecoverFromErrors = true;
constexpr bool kQuietInactiveBranches = true;

// These two are reported where they are raised; the trace says which file's parse they ended, so
// that a diagnostic that never reached the editor can be followed.
void logSwallowed(const char* kind, const std::string& path) {
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction, [&] {
        return core::String("Compiler %1 error ended the parse of \"%2\"").arg(kind).arg(path);
    });
}

// The object model reads the files, the includes, the root and the start file it was made over
// for as long as it lives, so it owns its copies of them (the includes shared with the analysis):
// handed out through the aliasing constructor, the model keeps the holder alive.
struct ModelHolder {
    ModelHolder(ObjectModel::FileMap filesIn, std::shared_ptr<const IncludeTable> includesIn, std::string rootIn,
                std::string startIn)
        : files(std::move(filesIn)),
          includes(includesIn ? std::move(includesIn) : std::make_shared<const IncludeTable>()),
          root(std::move(rootIn)), start(std::move(startIn)), model(files, *includes, root, start) {}
    ObjectModel::FileMap files;
    std::shared_ptr<const IncludeTable> includes;
    std::string root;
    std::string start;
    ObjectModel model;
};

}  // namespace

struct AnalysisBuilder::ParseContext {
    // The canonical form of the root's folder, against which included files are checked.
    std::string canonicalRoot;
    // The compile-time constants of the reparse; none outside one. It reads the root text and the
    // start file's name of the settings.
    std::unique_ptr<AST_Processor::ConstantResolver> constantResolver;
};

AnalysisBuilder::AnalysisBuilder(const Inputs& inputs)
    : m_settings(inputs.settings), m_documents(inputs.documents), m_target(inputs.target), m_pool(inputs.pool),
      m_openPaths(inputs.openPaths), m_cache(inputs.cache), m_kept(inputs.kept), m_freeOnPool(inputs.freeOnPool) {
    auto context = std::make_shared<ParseContext>();
    context->canonicalRoot = canonicalFolder(m_settings.project.root);
    if (m_settings.withConstantResolver)
        context->constantResolver = std::make_unique<AST_Processor::MinimalConstantResolver>(
            &m_settings.project.rootText, &m_settings.project.startFileName);
    m_context = std::move(context);
    // The values of the analysis before, which this build's results replace where they differ.
    m_parsedValues = m_target.takeAdoptedTables();
    m_previousIncludes = m_target.takeAdoptedIncludes();
    if (m_cache) {
        auto parseSettings = std::make_shared<ParseSettings>(ParseSettings::current());
        parseSettings->root = m_settings.project.root;
        parseSettings->rootText = m_settings.project.rootText;
        parseSettings->startFile = m_settings.project.startFile;
        parseSettings->startFileName = m_settings.project.startFileName;
        parseSettings->withConstantResolver = m_settings.withConstantResolver;
        parseSettings->keepCarriageReturns = m_settings.keepCarriageReturns;
        parseSettings->recoverFromErrors = kRecoverFromErrors;
        parseSettings->quietInactiveBranches = kQuietInactiveBranches;
        m_parseSettings = std::move(parseSettings);
    }
    if (m_settings.budget) {
        m_budget.emplace(m_settings.budget->sourceBytes);
        chargeFirstFiles();
    }
}

void AnalysisBuilder::chargeFirstFiles() {
    // The size of a text as it would be parsed: the stored one (an open document's is the
    // editor's), else the file on disk.
    const auto sizeOf = [this](const std::string& path) {
        std::string text;
        return m_documents.storedText(path, text) ? static_cast<uint64_t>(text.size()) : diskSize(path);
    };
    std::vector<std::pair<uint64_t, std::string>> open;
    for (const std::string& path : m_openPaths)
        if (path != m_settings.project.startFile) open.emplace_back(sizeOf(path), path);
    std::sort(open.begin(), open.end());
    open.erase(std::unique(open.begin(), open.end()), open.end());
    if (!m_settings.project.startFile.empty())
        open.insert(open.begin(), {sizeOf(m_settings.project.startFile), m_settings.project.startFile});
    for (const auto& [size, path] : open) {
        // A text too large for one file is not analysed whatever the budget, and takes none of it.
        const bool admitted = size > kLargestAnalysedFile || m_budget->admit(size);
        m_chargedFirst[path] = admitted;
        if (!admitted) refuse(path, size);
    }
}

void AnalysisBuilder::refuse(const std::string& path, uint64_t size) {
    m_beyondBudget.push_back(path);
    if (size > m_budget->limit()) m_aloneBeyondBudget.emplace(path, size);
}

std::optional<uint64_t> AnalysisBuilder::sizeAlone(const std::string& path) const {
    const auto found = m_aloneBeyondBudget.find(path);
    if (found == m_aloneBeyondBudget.end()) return std::nullopt;
    return found->second;
}

bool AnalysisBuilder::withinBudget(const std::string& path) {
    if (!m_budget) return true;
    const auto charged = m_chargedFirst.find(path);
    if (charged != m_chargedFirst.end()) return charged->second;
    return admitSized(path, diskSize(path));
}

bool AnalysisBuilder::admitSized(const std::string& path, uint64_t size) {
    const bool admitted = size > kLargestAnalysedFile || m_budget->admit(size);
    if (!admitted) refuse(path, size);
    return admitted;
}

std::vector<AnalysisBuilder::ParseTask> AnalysisBuilder::chargedRound(
    const std::vector<const std::string*>& paths, bool inProject,
    const std::vector<std::optional<server::FileStamp>>& stamps) {
    std::vector<ParseTask> tasks;
    tasks.reserve(paths.size());
    for (size_t index = 0; index < paths.size(); ++index)
        tasks.push_back(ParseTask{paths[index], inProject, true, std::nullopt, stamps[index]});
    if (!m_budget) return tasks;
    // The sizes are looked up side by side (a round may hold every file of the project), but for
    // the files whose stamps the looks at the includes found; the budget then takes them in the
    // round's order.
    std::vector<uint64_t> sizes(paths.size(), 0);
    support::forEachInParts(&m_pool, paths.size(), kSizeParts, [&](size_t index) {
        if (m_chargedFirst.count(*paths[index])) return;
        sizes[index] = tasks[index].stamp ? tasks[index].stamp->size : diskSize(*paths[index]);
    });
    for (size_t index = 0; index < tasks.size(); ++index) {
        const auto charged = m_chargedFirst.find(*paths[index]);
        tasks[index].admitted =
            charged != m_chargedFirst.end() ? charged->second : admitSized(*paths[index], sizes[index]);
        if (!tasks[index].admitted) tasks[index].sizeAlone = sizeAlone(*paths[index]);
    }
    return tasks;
}

AnalysisBuilder::~AnalysisBuilder() { waitForParseTasks(); }

void AnalysisBuilder::build(const Inputs& inputs, Observer& observer) {
    AnalysisBuilder builder(inputs);
    {
        auto scope = reparseTiming("Files parsed", __LINE__);
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Parsing files...");
        const std::string& startFile = builder.m_settings.project.startFile;
        if (!startFile.empty()) {
            KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kReparseFunction,
                                   [&] { return core::String("Start file: %1").arg(startFile); });
            builder.parseProject();
        } else {
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "No start file specified");
            // The files of the analysis before go all the same.
            builder.fileResults(true);
        }
        throwIfStopRequested();
        builder.parseOutsideFiles();
        throwIfStopRequested();
        // The warnings of closed files do not reach the editor's list: the log says it for them, at
        // INFO, which an editor keeps in its log (a warning would come up at every reparse).
        if (!builder.m_beyondBudget.empty())
            KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kReparseFunction, [&] {
                return core::String("Memory budget of %1 MiB reached: %2 files not analysed (option memory-budget)")
                    .arg(static_cast<uint64_t>(builder.m_settings.budget->memoryMiB))
                    .arg(static_cast<uint64_t>(builder.m_beyondBudget.size()));
            });
        inputs.target.setIncludes(builder.resolvedIncludes());
        inputs.target.setLeftOutNames(builder.leftOutNames());
        inputs.target.setLeftOutByBudget(builder.m_beyondBudget);
        // Every file has had its task: the set of their paths (one a file) goes on the pool.
        if (builder.m_freeOnPool)
            builder.m_freeOnPool(std::make_shared<std::unordered_set<std::string>>(std::exchange(builder.m_parsedPaths, {})));
        observer.filesRead();
    }
    // The open documents outside the project, which the model does not read: the analysis holds
    // them beside the project's files.
    const FileMap& parsed = inputs.target.parsedFiles();
    FileMap outside;
    std::sort(builder.m_outsidePaths.begin(), builder.m_outsidePaths.end());
    for (const std::string& path : builder.m_outsidePaths) {
        const auto file = parsed.find(path);
        if (file != parsed.end()) outside.emplace_hint(outside.end(), *file);
    }
    observer.filesParsed(parsed, outside);
    if (inputs.parseOnly) return;
    observer.progress("Building object model", 55);
    builder.buildModel(parsed, outside, observer);
}

AnalysisBuilder::FileMap AnalysisBuilder::projectFilesOf(const FileMap& parsed, const FileMap& outside) {
    if (outside.empty()) return parsed;
    FileMap own;
    auto skipped = outside.begin();
    for (const auto& entry : parsed) {
        while (skipped != outside.end() && skipped->first < entry.first) ++skipped;
        if (skipped == outside.end() || skipped->first != entry.first) own.emplace_hint(own.end(), entry);
    }
    return own;
}

void AnalysisBuilder::waitForParseTasks() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_tasksEnded.wait(lock, [this] { return m_pendingParseTasks == 0; });
}

void AnalysisBuilder::checkFailedParseTask() {
    core::String failure;
    if (!m_pool.getFirstFailure(failure)) return;
    KESTRO_SERVER_LOG(core::Log::WARNING, kSource, kReparseFunction, "Parsing errored with a failed thread");
    throw std::runtime_error(failure.toStdString());
}

struct AnalysisBuilder::Parsed {
    std::vector<Result> results;
    // The files that each in-project file includes, by its path, and each directive's file.
    std::vector<std::pair<std::string, std::vector<Included>>> includes;
    IncludeTable resolved;
    // The followed directives whose entries the table before holds alike.
    std::vector<const Token*> same;
    // The scans of the files left out by the budget, by path.
    std::vector<std::pair<std::string, Scanned>> scanned;
};

void AnalysisBuilder::enqueueParseTasks(std::vector<ParseTask> files) {
    if (files.empty()) return;
    // A few tasks take the files in turn, so that a round of many small files costs the pool a
    // task per thread rather than one per file, and no thread idles while files are left.
    struct Round {
        std::vector<ParseTask> files;
        std::atomic<size_t> next{0};
    };
    const size_t wanted = std::max<size_t>(1, std::thread::hardware_concurrency());
    const size_t count = std::min(files.size(), support::ThreadPoolManager::parallelParts(wanted));
    auto round = std::make_shared<Round>();
    round->files = std::move(files);
    for (size_t index = 0; index < count; ++index) {
        // Counted one by one: a task the pool refuses has ended (its onFinished ran) when enqueue throws.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_pendingParseTasks;
        }
        auto task = std::make_shared<support::ThreadPoolManager::SimpleTask>(
            [this, round] {
                Parsed parsed;
                for (size_t taken = round->next++; taken < round->files.size(); taken = round->next++) {
                    if (support::ThreadPoolManager::stopRequested()) break;
                    const ParseTask& file = round->files[taken];
                    parseOneFile(file, parsed);
                }
                keepParsed(parsed);
            },
            [this] {
                std::lock_guard<std::mutex> lock(m_mutex);
                --m_pendingParseTasks;
                m_tasksEnded.notify_one();
            },
            true);
        m_pool.enqueue(task);
    }
}

AnalysisBuilder::ParsedValues AnalysisBuilder::takeParsedValues(const FileMap& files) {
    ParsedValues values;
    // Both maps are in path order: walked side by side, each value's entry moved to the end; a
    // few files (the open documents outside the project) are looked up instead.
    const bool walked = files.size() * 16 >= m_parsedValues.size();
    auto found = m_parsedValues.begin();
    for (const auto& [path, file] : files) {
        if (!file) continue;
        if (!walked) found = m_parsedValues.lower_bound(path);
        while (found != m_parsedValues.end() && found->first < path) ++found;
        if (found != m_parsedValues.end() && found->first == path && found->second->tree() == file) {
            const auto next = std::next(found);
            values.insert(values.end(), m_parsedValues.extract(found));
            found = next;
            continue;
        }
        // A tree filed by other means than a parse task of this build gets its tables now.
        values.emplace_hint(values.end(), path, ParsedFile::make(file, true, ReportEvents()));
    }
    return values;
}

AnalysisBuilder::ParsedValues AnalysisBuilder::takeProjectValues(const FileMap& files, const FileMap& rest,
                                                                 bool& paired) {
    paired = m_valuesPaired && files.size() + rest.size() == m_parsedValues.size();
    if (!paired) return takeParsedValues(files);
    ParsedValues left;
    for (const auto& entry : rest) {
        auto node = m_parsedValues.extract(entry.first);
        if (!node.empty()) left.insert(left.end(), std::move(node));
    }
    return std::exchange(m_parsedValues, std::move(left));
}

void AnalysisBuilder::fileResults(bool whole) {
    // A target that took no maps over has none to walk (a test may build into one analysis again
    // and again: its files stay).
    whole = whole && m_target.adoptedFileMaps();
    // Every filing below leaves a path's file and value together; the values of the maps taken
    // over that got no result go with their files.
    if (whole) m_valuesPaired = true;
    std::vector<Result> results;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        results.swap(m_results);
    }
    // The whole project's results go into the maps of the analysis before, at the entries their
    // tasks found, in any order: an entry that got the same value stays as it is, the others are
    // replaced, and those of the paths that got none go; what left the maps is freed on the pool.
    // Other results (the open documents outside the project, a target that took no maps over)
    // are filed by path.
    std::vector<Analysis::FileMap::iterator> filedFiles;
    std::vector<ParsedValues::iterator> filedValues;
    std::vector<std::shared_ptr<const ParsedFile>> unfiled;
    // The complete results of the paths without an entry (of each map) go in once the entries
    // that got none are gone: in path order, so that each goes in at the end of the maps when they
    // are the build's own (a round of 100,000 files filed as the tasks ended would look each place
    // up among them all); each path comes once.
    struct New {
        Result* result;
        bool file;
        bool value;
    };
    std::vector<New> added;
    if (whole) {
        filedFiles.reserve(results.size());
        filedValues.reserve(results.size());
    }
    for (Result& result : results) {
        // No edit of the text can be taken into a tree that holds none of it.
        if (!result.analysed) m_target.markOutOfStep(*result.path);
        const bool complete = result.parsed->complete();
        const Adopted& adopted = result.adopted;
        const bool file = whole && adopted.hasFile;
        const bool value = whole && adopted.hasValue;
        if (!complete) {
            if (file) {
                m_target.fileFailedAt(adopted.file, result.parsed->tree());
            } else {
                m_target.fileFailed(*result.path, result.parsed->tree());
            }
            if (value) {
                if (adopted.value->second) unfiled.push_back(std::move(adopted.value->second));
                m_parsedValues.erase(adopted.value);
            } else if (!whole) {
                m_parsedValues.erase(*result.path);
            }
            continue;
        }
        if (file) {
            m_target.fileParsedAt(adopted.file, result.parsed->tree());
            filedFiles.push_back(adopted.file);
        }
        if (value) {
            if (adopted.value->second != result.parsed) {
                // A value its task let go of has nothing to free.
                if (auto replaced = std::exchange(adopted.value->second, result.parsed)) unfiled.push_back(std::move(replaced));
            }
            filedValues.push_back(adopted.value);
        }
        if (!file || !value) added.push_back({&result, !file, !value});
    }
    std::vector<TokenPtr> trees;
    if (whole) {
        trees = m_target.endFiling(filedFiles);
        eraseUnfiled(m_parsedValues, filedValues, unfiled);
    }
    std::sort(added.begin(), added.end(), [](const New& a, const New& b) { return *a.result->path < *b.result->path; });
    for (const New& each : added) {
        if (each.file) m_target.fileParsed(*each.result->path, each.result->parsed->tree());
        if (each.value) m_parsedValues.insert_or_assign(m_parsedValues.end(), *each.result->path, each.result->parsed);
    }
    if ((trees.empty() && unfiled.empty()) || !m_freeOnPool) return;
    m_freeOnPool(std::make_shared<std::pair<std::vector<TokenPtr>, std::vector<std::shared_ptr<const ParsedFile>>>>(
        std::move(trees), std::move(unfiled)));
}

void AnalysisBuilder::parseProject() {
    // The rounds' paths are the entries of parsedPaths, which stay where they are.
    std::vector<const std::string*> round;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // About as many files as the cache holds (those of the build before): the sets are made
        // to size once, not grown through the rounds.
        const size_t expected = m_cache ? m_cache->size() : 0;
        m_parsedPaths.reserve(expected);
        m_results.reserve(expected);
        round.push_back(&*m_parsedPaths.insert(m_settings.project.startFile).first);
    }
    // The stamps that the looks at this round's files found, one a file (none for the start file).
    std::vector<std::optional<server::FileStamp>> stamps{std::nullopt};
    while (!round.empty()) {
        // The budget is charged here, on this thread, in the round's order.
        enqueueParseTasks(chargedRound(round, true, stamps));
        waitForParseTasks();
        // A parse that stopped left no includes; the build ends at its next step.
        if (support::ThreadPoolManager::stopRequested()) break;
        // The next round: what this one includes, file by file in the round's order, each file once
        // (an entry means parsed, being parsed or waiting; so cycles end).
        std::vector<const std::string*> next;
        std::vector<std::optional<server::FileStamp>> nextStamps;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Made to size (a start file may include every file of the project): no block left
            // behind by a growth.
            std::vector<std::vector<Included>*> lists;
            size_t most = 0;
            for (const std::string* path : round) {
                const auto found = m_includes.find(*path);
                if (found == m_includes.end()) continue;
                lists.push_back(&found->second);
                most += found->second.size();
            }
            next.reserve(most);
            nextStamps.reserve(most);
            for (std::vector<Included>* list : lists) {
                for (Included& included : *list) {
                    const auto [entry, added] = m_parsedPaths.insert(std::move(included.path));
                    if (!added) continue;
                    next.push_back(&*entry);
                    nextStamps.push_back(included.stamp);
                }
            }
            m_includes.clear();
        }
        round.swap(next);
        stamps.swap(nextStamps);
    }
    fileResults(true);
    checkFailedParseTask();
    // In path order: each filed at the end, the list made to size.
    PathList& fileList = m_target.projectFileList();
    fileList.clear();
    size_t bytes = 0;
    for (const auto& [path, file] : m_target.parsedFiles()) bytes += path.size();
    fileList.reserve(m_target.parsedFiles().size(), bytes);
    for (const auto& [path, file] : m_target.parsedFiles()) fileList.pushBack(path);
}

void AnalysisBuilder::parseOutsideFiles() {
    std::vector<ParseTask> outside;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& path : m_openPaths) {
            // A project file that failed to parse has no entry, but it is no outside file.
            const auto [entry, added] = m_parsedPaths.insert(path);
            if (!added) continue;
            KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, kReparseFunction,
                                   [&] { return core::String("Out-of-project file: %1").arg(path); });
            m_outsidePaths.push_back(path);
            const bool admitted = withinBudget(path);
            outside.push_back({&*entry, false, admitted, admitted ? std::nullopt : sizeAlone(path)});
        }
    }
    enqueueParseTasks(std::move(outside));
    waitForParseTasks();
    fileResults(false);
    checkFailedParseTask();
}

void AnalysisBuilder::dropKeptModel() {
    if (!m_kept || !m_freeOnPool) return;
    auto dropped = std::make_shared<Analysis::ModelKeep>(std::move(*m_kept));
    *m_kept = Analysis::ModelKeep();
    m_freeOnPool(std::move(dropped));
}

std::shared_ptr<void> AnalysisBuilder::carriedModel(const FileMap& parsed, const FileMap& outside) {
    std::shared_ptr<void> carried = carryKeptModel(parsed, outside);
    if (!carried) dropKeptModel();
    return carried;
}

std::shared_ptr<void> AnalysisBuilder::carryKeptModel(const FileMap& parsed, const FileMap& outside) {
    if (!m_kept || !m_kept->holder || !m_kept->model || !m_parseSettings || !m_kept->settings) return nullptr;
    auto& holder = *std::static_pointer_cast<ModelHolder>(m_kept->holder);
    // What the model read besides the files: the same settings, root and start file.
    if (!(*m_kept->settings == *m_parseSettings) || holder.root != m_settings.project.rootText ||
        holder.start != m_settings.project.startFile || holder.files.size() + outside.size() != parsed.size())
        return nullptr;
    // The same files, each the same tree or one of the same outline: the kept map and the
    // project's entries of the analysis's, side by side.
    std::vector<OutlinePairs> pairs;
    // The changed entries of the kept map, and their new trees.
    std::vector<std::pair<ObjectModel::FileMap::iterator, TokenPtr>> changedEntries;
    size_t changedLines = 0;
    auto skipped = outside.begin();
    auto old = holder.files.begin();
    for (auto now = parsed.begin(); now != parsed.end(); ++now) {
        while (skipped != outside.end() && skipped->first < now->first) ++skipped;
        if (skipped != outside.end() && skipped->first == now->first) continue;
        if (old == holder.files.end() || old->first != now->first) return nullptr;
        const auto entry = old++;
        if (entry->second == now->second) continue;
        changedLines += textLines(entry->second);
        std::optional<OutlinePairs> paired = pairOutlines(entry->second, now->second, &m_kept->model->respelled());
        if (!paired) return nullptr;
        pairs.push_back(std::move(*paired));
        changedEntries.emplace_back(entry, now->second);
    }
    const auto projectLines = [&holder] {
        size_t lines = 0;
        for (const auto& [path, root] : holder.files) lines += textLines(root);
        return lines;
    };
    if (!carriesChangeOf(changedLines, projectLines)) return nullptr;
    // The same includes followed, directive by directive.
    const IncludeTable& oldIncludes = *holder.includes;
    const std::shared_ptr<const IncludeTable>& newIncludes = m_target.includes();
    if (!newIncludes || newIncludes->size() != oldIncludes.size()) return nullptr;
    // A build that found every directive's file as the one before kept its table.
    static const IncludeTable kNone;
    for (const auto& [directive, path] : newIncludes.get() == &oldIncludes ? kNone : oldIncludes) {
        // A directive of an unchanged file is its own counterpart; only those of the changed
        // files are looked up in their pairs.
        const std::string* included = compiler::includedPath(*newIncludes, *directive);
        for (auto paired = pairs.begin(); !included && paired != pairs.end(); ++paired) {
            if (const TokenPtr counterpart = paired->counterpart(directive))
                included = compiler::includedPath(*newIncludes, *counterpart);
        }
        if (!included || *included != path) return nullptr;
    }

    // The library takes the project's entries back, the holder the new files, and the model
    // their tokens; a carry that fails leaves the library as a reset does, and the kept model
    // to be dropped (carriedModel).
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    type_library::TypeLibraryImpl::ProjectRemains remains;
    remains.maps = std::move(m_kept->libraryMaps);
    remains.engineState = std::move(m_kept->libraryEngineState);
    remains.builtNames = m_kept->libraryBuiltNames;
    if (!library.restore(remains)) return nullptr;
    std::vector<const OutlinePairs*> changed;
    std::vector<std::string> changedPaths;
    for (const OutlinePairs& paired : pairs) {
        changed.push_back(&paired);
        changedPaths.push_back(paired.path);
    }
    // The declarations of the changed files' items leave the kept tables while the registry
    // holds the old items, and those of the items after the carry come in below.
    bool declarationsKept = m_kept->declarations &&
                            m_kept->declarations->remove(DeclarationTables::itemsOf(library, changedPaths));
    // The kept map takes the new trees in place (the model holds it); `oldFiles` the old ones.
    ObjectModel::FileMap oldFiles;
    for (auto& [entry, tree] : changedEntries) {
        oldFiles.emplace_hint(oldFiles.end(), entry->first, entry->second);
        std::swap(entry->second, tree);
    }
    std::shared_ptr<const IncludeTable> oldTable = std::exchange(holder.includes, newIncludes);
    bool carried = false;
    try {
        carried = m_kept->model->carryOver(holder.files, *holder.includes, changed);
    } catch (const std::exception&) {
        // Whatever went wrong, a build over the new parses makes the model.
    }
    // The engine state that the reset had put in the library, which the restore took out.
    m_kept->leftOver.push_back(std::move(remains.maps));
    if (!carried) {
        for (auto& [entry, tree] : changedEntries) std::swap(entry->second, tree);
        holder.includes = std::move(oldTable);
        type_library::TypeLibraryImpl::ProjectRemains project;
        library.reset(&project);
        m_kept->libraryMaps = std::move(project.maps);
        m_kept->libraryEngineState = std::move(project.engineState);
        m_kept->libraryBuiltNames = project.builtNames;
        return nullptr;
    }
    declarationsKept = declarationsKept && m_kept->declarations->add(DeclarationTables::itemsOf(library, changedPaths));
    // A partial tree of a failed file is no value the carry follows: its links are walked again.
    // Links not kept hold the old trees of the changed files: they go with those.
    if (m_kept->includeLinks && m_target.failedFileCount() == 0 &&
        keepIncludeLinks(*m_kept->includeLinks, oldFiles, holder.files, pairs)) {
        m_target.setIncludeLinks(std::exchange(m_kept->includeLinks, nullptr));
    } else {
        m_kept->leftOver.push_back(std::exchange(m_kept->includeLinks, nullptr));
    }
    if (declarationsKept) {
        m_carriedDeclarations = std::move(m_kept->declarations);
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Declarations carried over");
    } else {
        m_kept->leftOver.push_back(std::exchange(m_kept->declarations, nullptr));
    }
    // The old trees of the changed files, which nothing of the model holds any more, go at once
    // (m_freeOnPool), so that what the build makes after the model meets the memory they free;
    // without a pool, with the kept entry, beside the rest the caller frees.
    m_kept->leftOver.push_back(std::make_shared<std::pair<ObjectModel::FileMap, std::shared_ptr<const IncludeTable>>>(
        std::move(oldFiles), std::move(oldTable)));
    if (m_freeOnPool)
        m_freeOnPool(std::make_shared<std::vector<std::shared_ptr<void>>>(std::exchange(m_kept->leftOver, {})));
    m_kept->model.reset();
    m_kept->settings.reset();
    return std::exchange(m_kept->holder, nullptr);
}

void AnalysisBuilder::buildModel(const FileMap& parsed, const FileMap& outsideFiles, Observer& observer) {
    std::shared_ptr<ModelHolder> holder;
    bool carried = false;
    {
        auto scope = reparseTiming("Object model carried over", __LINE__);
        scope.setSilent(true);
        if (std::shared_ptr<void> kept = carriedModel(parsed, outsideFiles)) {
            holder = std::static_pointer_cast<ModelHolder>(kept);
            carried = true;
            scope.setSilent(false);
        }
    }
    if (!holder)
        holder = std::make_shared<ModelHolder>(projectFilesOf(parsed, outsideFiles), m_target.includes(), m_settings.project.rootText,
                                               m_settings.project.startFile);
    const std::shared_ptr<ObjectModel> model(holder, &holder->model);
    // From here on the project's own files are the model's copy.
    const ObjectModel::FileMap& projectOwnFiles = holder->files;
    m_target.setStartFile(m_settings.project.startFile);
    try {
        {
            auto scope = reparseTiming("Object model built", __LINE__);
            // A model carried over is timed as such.
            scope.setSilent(carried);
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Building object model...");
            // An error in a declaration leaves that declaration out, and the rest of the project
            // is analysed as usual; only a build without a start file ends here.
            const auto reportErrors = [] {
                KESTRO_SERVER_LOG(core::Log::WARNING, kSource, kReparseFunction, "There were errors during object model building");
            };
            try {
                if (!carried) model->build();
            } catch (const ParseStopped&) {
                // The work is to stop: no error, nothing more to time.
                scope.setSilent(true);
                throw;
            } catch (...) {
                scope.setSilent(true);
                reportErrors();
                throw;
            }
            if (!model->complete()) reportErrors();
        }
        throwIfStopRequested();
        observer.progress("Collecting tokens", 65);
        {
            auto scope = reparseTiming("Tokens collected", __LINE__);
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Collecting tokens...");
            bool paired = false;
            ParsedValues values = takeProjectValues(projectOwnFiles, outsideFiles, paired);
            if (paired) {
                m_target.adoptParsedFiles(std::move(values));
            } else {
                m_target.storeParsedFiles(std::move(values));
            }
        }
        // A fill that a shutdown stopped left its tables empty: nothing after it is needed.
        throwIfStopRequested();
        {
            auto scope = reparseTiming("Boilerplate code generated", __LINE__);
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Generating boilerplate code...");
            type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
            m_target.setInitMethod(library ? library->findGlobalMethod("___init()") : nullptr);
            bool rootBuilt = true;
            Analysis::TokenLinks rootLinks;
            m_target.setInitBody(code_model::makeRootScope(model.get(), rootBuilt, code_model::appendTo(rootLinks)));
            m_target.fileTokenLinks(rootLinks);
        }
        m_target.setObjectModel(model);
        // The next reparse may carry the model over.
        if (model->carriable() && m_parseSettings) m_target.setModelKeep(holder, m_parseSettings);
        m_target.fileDeclarationLinks(std::exchange(m_carriedDeclarations, nullptr));
        throwIfStopRequested();
        observer.progress("Resolving code", 75);
        const std::unordered_set<std::string> open(m_openPaths.begin(), m_openPaths.end());
        m_target.resolve(true, [&open](const std::string& path) { return open.count(path) != 0; });
        throwIfStopRequested();
        m_target.fileMainVariables();
    } catch (const CompilerError&) {
        // Reported where it was raised; the editor gets what the parse and the model found.
    } catch (const CompilerFileError&) {
        // Also reported where raised, but they should not reach this far: the trace names the
        // project, so that a diagnostic that never arrived can be followed.
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kReparseFunction, [&] {
            return core::String("Compiler file error ended the analysis of \"%1\"").arg(m_settings.project.startFile);
        });
    } catch (const CompilerLineError&) {
        KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kReparseFunction, [&] {
            return core::String("Compiler line error ended the analysis of \"%1\"").arg(m_settings.project.startFile);
        });
    } catch (const std::exception& error) {
        KESTRO_SERVER_LOG_LAZY(core::Log::WARNING, kSource, kReparseFunction, [&] {
            return core::String("Standard exception caught: '%1'").arg(std::string(error.what()));
        });
    }
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Object model built");

    {
        auto scope = reparseTiming("Tokens from out-of-project files collected", __LINE__);
        KESTRO_SERVER_LOG(core::Log::INFO, kSource, kReparseFunction, "Collecting tokens from out-of-project files...");
        for (auto& [path, parsed] : takeParsedValues(outsideFiles)) m_target.storeParsedFile(path, std::move(parsed));
    }
}


// The folders of one file's includes (a start file may include every file of the project): each
// is made canonical once, and a name in it that is no link needs only a look at itself.
struct AnalysisBuilder::CanonicalFolders {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view folder) const { return std::hash<std::string_view>()(folder); }
    };
    // Empty where the folder has no canonical form.
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> forms;

    // Looks up the folder unless it was; before any lookup of a name in it.
    void prepare(std::string_view folder) {
        if (forms.find(folder) != forms.end()) return;
        std::string& form = forms[std::string(folder)];
        std::error_code error;
        const std::filesystem::path made = std::filesystem::canonical(std::filesystem::path(folder), error);
        if (!error) form = made.string();
    }

    // Any thread, once the folders are prepared. `stamp` is the file's when the name is a regular
    // file and no link (its look tells it).
    std::string canonical(const IncludeNames::Directive& directive, std::string_view named, std::error_code& error,
                          std::optional<server::FileStamp>& stamp) const {
        struct stat status {};
        // The name is followed by a zero byte (IncludeNames::named).
        const bool looked = directive.joinable && ::lstat(named.data(), &status) == 0;
        if (!looked || S_ISLNK(status.st_mode))
            return std::filesystem::canonical(std::filesystem::path(named), error).string();
        const auto form = forms.find(IncludeNames::folder(directive, named));
        if (form == forms.end() || form->second.empty())
            return std::filesystem::canonical(std::filesystem::path(named), error).string();
        error.clear();
        if (S_ISREG(status.st_mode))
            stamp = server::FileStamp{int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec),
                                      uint64_t(status.st_size)};
        // As the path's own join makes it: one separator between the two.
        const std::string_view leaf = IncludeNames::leaf(directive, named);
        std::string joined;
        joined.reserve(form->second.size() + 1 + leaf.size());
        joined = form->second;
        if (joined.empty() || joined.back() != '/') joined += '/';
        joined += leaf;
        return joined;
    }
};

std::string AnalysisBuilder::includedPath(const IncludeNames& names, size_t index, const CanonicalFolders& folders,
                                          std::optional<server::FileStamp>& stamp) {
    // The name is made in a text of the thread's own, which outlives the call: one block for all
    // the names a start file's look-ups make on the thread.
    thread_local std::string buffer;
    const std::string_view named = names.named(names.directives[index], buffer);
    std::error_code error;
    std::string resolved = folders.canonical(names.directives[index], named, error, stamp);
    const std::string_view written = names.normal(index, named);
    if (!error) {
        // Reached through a link: what the name names is checked as well as the file it named.
        if (resolved != written) m_documents.noteLinkedName(std::string(written), resolved);
        return resolved;
    }
    stamp.reset();
    // A document the editor has open keeps its text when its file goes from disk: it is included
    // as long as it is open, by the name the editor opened it under.
    const std::string normal(written);
    const std::string kept = server::resolvedPath(normal);
    for (const std::string& open : {normal, kept})
        if (m_documents.isOpen(open)) return open;
    throw std::filesystem::filesystem_error("no such file", std::filesystem::path(named), error);
}

std::vector<AnalysisBuilder::Included> AnalysisBuilder::followIncludes(const TokenPtr& file, const std::string& path,
                                                         const ParsedFile& value, Parsed& parsed) {
    const std::string& root = m_context->canonicalRoot;
    // What the directives name follows from the tree alone: worked out once per kept value.
    std::shared_ptr<const IncludeNames> names = m_cache ? m_cache->includesOf(path, &value) : nullptr;
    if (!names) {
        names = IncludeNames::of(file, path, m_settings.project.root);
        if (m_cache) m_cache->keepIncludes(path, &value, names);
    }
    // Most files include nothing: their trees are not walked again.
    if (names->directives.empty()) return {};
    // The directives in the text's order, each with what it names.
    // The tokens are the tree's, which `file` holds.
    struct Directive {
        const TokenPtr* token = nullptr;
        const TokenPtr* argument = nullptr;
        const IncludeNames::Directive* name = nullptr;
        std::optional<std::string> included;
        std::optional<server::FileStamp> stamp;
        bool inside = true;
    };
    std::vector<Directive> directives;
    directives.reserve(names->directives.size());
    CanonicalFolders folders;
    std::string named;
    // The folder prepared last (most directives in a row name files of one folder).
    std::string lastFolder;
    for (const TokenPtr& child : file->children) {
        if (!child || !child->isKeyword(KeywordId::HashInclude)) continue;
        Directive& directive = directives.emplace_back();
        directive.token = &child;
        directive.argument = child->children.empty() ? nullptr : &child->children.front();
        directive.name = &names->directives.at(directives.size() - 1);
        if (!directive.name->namesFile || !directive.name->joinable) continue;
        const std::string_view folder = IncludeNames::folder(*directive.name, names->named(*directive.name, named));
        if (!lastFolder.empty() && folder == lastFolder) continue;
        folders.prepare(folder);
        lastFolder.assign(folder);
    }
    // The names are looked up side by side where a file includes many (a start file may include
    // every file of the project); what is reported of them goes in the text's order below.
    const size_t parts = directives.size() >= kIncludesLookedUpApart ? kIncludeParts : 1;
    support::forEachInParts(&m_pool, directives.size(), parts, [&](size_t index) {
        Directive& directive = directives[index];
        if (!directive.name->namesFile) return;
        try {
            directive.included = includedPath(*names, index, folders, directive.stamp);
            directive.inside = fs::IsPathInsideFolder(*directive.included, root);
        } catch (const std::exception&) {
            // No such file: reported below.
            directive.included.reset();
            directive.stamp.reset();
        }
    });

    std::vector<Included> includes;
    includes.reserve(directives.size());
    parsed.resolved.reserve(parsed.resolved.size() + directives.size());
    for (Directive& directive : directives) {
        const auto where = [&directive] {
            return code_model::SourceLocation::fromNode(directive.argument && *directive.argument ? *directive.argument
                                                                                                 : *directive.token);
        };
        if (!directive.argument || !*directive.argument || (*directive.argument)->kind != TokenKind::StringLiteral) {
            code_model::report(5, core::String(), checker(__LINE__), where(), core::String("Filename expected"));
            continue;
        }
        if (!directive.name->namesFile) continue;
        if (directive.included) {
            std::string& included = *directive.included;
            if (!directive.inside) {
                code_model::reportIfEnabled(&ProgramOptions::diagOutOfProjectFile, checker(__LINE__), where(),
                                            core::String("File '%1' is outside of the project folder '%2'")
                                                .arg(included)
                                                .arg(m_settings.project.rootText)
                                                .toString());
                // Only an error stops the include; a warning still shows what it brings in.
                if (m_settings.outOfProjectFileLevel == 5) continue;
            }
            const Token* const token = directive.token->get();
            const auto before = m_previousIncludes ? m_previousIncludes->find(token) : IncludeTable::const_iterator();
            if (m_previousIncludes && before != m_previousIncludes->end() && before->second == included) {
                parsed.same.push_back(token);
            } else {
                parsed.resolved.emplace(token, included);
            }
            includes.push_back({std::move(included), directive.stamp});
        } else {
            // The file may come: the report of its creation, or a check of the disk, reads it.
            std::error_code error;
            const std::filesystem::path whole(names->named(*directive.name, named));
            const std::filesystem::path resolved = std::filesystem::weakly_canonical(whole, error);
            const std::string missing = (error ? whole.lexically_normal() : resolved).string();
            m_documents.update(missing, DocumentStore::Unreadable{server::readableFileStamp(missing)});
            code_model::reportIfEnabled(
                &ProgramOptions::diagNonExistentFile, checker(__LINE__), where(),
                core::String("File '%1' does not exist").arg((*directive.argument)->valueText()).toString());
        }
    }
    return includes;
}

std::shared_ptr<const IncludeTable> AnalysisBuilder::resolvedIncludes() {
    // Each directive is followed once (a file is parsed once), so the table before holds no
    // entry beyond those listed when they are as many: the tables are the same.
    if (m_previousIncludes && m_resolvedIncludes.empty() && m_sameIncludes.size() == m_previousIncludes->size())
        return m_previousIncludes;
    if (m_previousIncludes) {
        m_resolvedIncludes.reserve(m_resolvedIncludes.size() + m_sameIncludes.size());
        for (const Token* directive : m_sameIncludes) m_resolvedIncludes.emplace(directive, m_previousIncludes->at(directive));
    }
    return std::make_shared<const IncludeTable>(std::move(m_resolvedIncludes));
}

void AnalysisBuilder::keepParsed(Parsed& parsed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each path is in parsedPaths since its task was made, so the pass over open documents does
    // not take a failed project file for an outside one and parse it (and file its reports) a
    // second time.
    for (Result& result : parsed.results) m_results.push_back(std::move(result));
    for (auto& [path, includes] : parsed.includes) m_includes[path] = std::move(includes);
    // The first file's (a start file may include every file of the project) goes in whole.
    if (m_resolvedIncludes.empty()) {
        m_resolvedIncludes.swap(parsed.resolved);
    } else {
        m_resolvedIncludes.merge(parsed.resolved);
    }
    if (m_sameIncludes.empty()) {
        m_sameIncludes.swap(parsed.same);
    } else {
        m_sameIncludes.insert(m_sameIncludes.end(), parsed.same.begin(), parsed.same.end());
    }
    for (auto& [path, scan] : parsed.scanned) m_scanned[path] = std::move(scan);
}

AnalysisBuilder::Scanned AnalysisBuilder::scanned(const std::string& text, const std::string& path,
                                                  const std::string& root) {
    const NamesScan scan = scanDeclaredNames(text);
    Scanned result;
    result.names.reserve(scan.names.size());
    for (const std::string_view name : scan.names) result.names.push_back(LeftOutNames::hashOf(name));
    // Named as followIncludes names them: "./" from the file's folder, else from the root.
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    for (const std::string_view include : scan.includes) {
        const std::string name(include);
        const std::filesystem::path named =
            (IncludeNames::fromFolder(name) ? directory : std::filesystem::path(root)) / name;
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(named, error);
        result.includes.push_back((error ? named.lexically_normal() : resolved).string());
    }
    return result;
}

std::shared_ptr<const LeftOutNames> AnalysisBuilder::leftOutNames() {
    if (m_beyondBudget.empty()) return nullptr;
    auto names = std::make_shared<LeftOutNames>();
    // The files that only files left out include got no parse: each is scanned once, under the
    // index of the file left out that reached it first, round by round as the parse goes.
    std::unordered_set<std::string> reached;
    std::vector<std::pair<uint32_t, std::string>> round;
    const auto file = [&](uint32_t index, const Scanned& scan) {
        for (const uint64_t hash : scan.names) names->addHash(index, hash);
        for (const std::string& included : scan.includes)
            if (!m_parsedPaths.count(included) && reached.insert(included).second) round.emplace_back(index, included);
    };
    for (uint32_t index = 0; index < m_beyondBudget.size(); ++index) {
        const auto found = m_scanned.find(m_beyondBudget[index]);
        if (found != m_scanned.end()) file(index, found->second);
    }
    while (!round.empty()) {
        throwIfStopRequested();
        const std::vector<std::pair<uint32_t, std::string>> taken = std::move(round);
        round.clear();
        std::vector<Scanned> scans(taken.size());
        support::forEachInParts(&m_pool, taken.size(), kSizeParts, [&](size_t at) {
            const std::string& path = taken[at].second;
            std::string text;
            if (m_documents.storedText(path, text) ||
                DocumentStore::readDiskText(path, text, m_settings.keepCarriageReturns))
                scans[at] = scanned(text, path, m_settings.project.root);
        });
        for (size_t at = 0; at < taken.size(); ++at) file(taken[at].first, scans[at]);
    }
    m_scanned.clear();
    names->seal();
    return names;
}

AnalysisBuilder::Adopted AnalysisBuilder::adoptedOf(const std::string& path) {
    Adopted adopted;
    if (!m_target.adoptedFileMaps()) return adopted;
    adopted.hasFile = m_target.adoptedFile(path, adopted.file);
    adopted.value = m_parsedValues.find(path);
    adopted.hasValue = adopted.value != m_parsedValues.end();
    return adopted;
}

void AnalysisBuilder::releaseAdopted(const Adopted& adopted) {
    // Freed here, on the task's thread, when nothing else holds them (a kept model may).
    const std::shared_ptr<const ParsedFile> value = adopted.hasValue ? std::move(adopted.value->second) : nullptr;
    const TokenPtr tree = adopted.hasFile ? std::move(adopted.file->second) : nullptr;
}

void AnalysisBuilder::parseOneFile(const ParseTask& task, Parsed& parsed) {
    const std::string& path = *task.path;
    const bool inProject = task.inProject;
    const std::shared_ptr<const ParseContext>& context = m_context;
    int stage = 0;
    std::string text;
    TokenPtr file;
    bool analysed = true;
    ParseOptions options;
    options.constantResolver = context->constantResolver.get();
    options.quietInactiveBranches = kQuietInactiveBranches;
    options.recoverFromErrors = kRecoverFromErrors;
    options.stage = &stage;
    const bool startFile = inProject && path == m_settings.project.startFile;
    // With a cache: what the parse reads (the text moves into it once read), the value kept for
    // the same, and whether this parse's value may be kept (it ended as any parse of the same
    // would: not by a failure of the process, nor with a record of its own outside its reports).
    std::optional<ParseKey> key;
    std::shared_ptr<const ParsedFile> kept;
    bool keepable = true;
    // What the parse reports (its grammar errors and the failures below among them) is kept apart
    // and filed once the parse is over, in its order: the parse's findings are its own.
    std::optional<CaptureReportsScope> parseReports;
    const Adopted adopted = adoptedOf(path);
    try {
        if (!inProject) reportIfOutsideRoot(path, m_settings.project.rootText, context->canonicalRoot);
        if (!m_documents.textToParse(path, text, m_settings.keepCarriageReturns, task.stamp ? &*task.stamp : nullptr))
            throw std::runtime_error("Unable to read file '" + path + "': " + unreadableReason(path));
        analysed = text.size() <= kLargestAnalysedFile;
        if (!analysed) {
            reportNotAnalysed(path, text.size());
        } else if (!task.admitted) {
            analysed = false;
            reportOverBudget(path, task.sizeAlone, *m_settings.budget);
            // What the file may declare is known by a scan of its text alone.
            parsed.scanned.emplace_back(path, scanned(text, path, m_settings.project.root));
        }
        if (!analysed) {
            // The file token names the path and holds nothing: the project's includes, the
            // requests on the document and the formatter find an empty file.
            std::string().swap(text);
        }
        if (m_cache) {
            key.emplace();
            key->path = path;
            key->setText(text);
            key->inProject = inProject;
            key->startFile = startFile;
            key->analysed = analysed;
            // The build's settings, which outlive the look-up, named without a share: every parse
            // task of a round looks a file up at once, and a share each would be a count they all
            // wrote. The key takes its own share when it goes with a value (below).
            key->settings = std::shared_ptr<const ParseSettings>(std::shared_ptr<const ParseSettings>(), m_parseSettings.get());
            kept = m_cache->find(*key);
        }
        if (!kept) {
            releaseAdopted(adopted);
            parseReports.emplace();
            file = parseFile(path, text, options);
        }
    } catch (const ParseStopped&) {
        // Nobody will read the file: it leaves no result, no report and no includes.
        return;
    } catch (const tao::pegtl::parse_error& error) {
        const auto& positions = error.positions();
        const core::SourceInfo where = positions.empty()
                                           ? core::SourceInfo()
                                           : core::SourceInfo(positions.front().source, positions.front().line,
                                                              positions.front().column, "");
        code_model::report(5, core::String(), checker(__LINE__), where, core::String(std::string(error.message())));
        file = nullptr;
    } catch (const std::exception& error) {
        code_model::report(5, core::String(), checker(__LINE__), core::SourceInfo(path, 0, 0, ""),
                           core::String(error.what()));
        file = nullptr;
        keepable = false;
    } catch (const CompilerError&) {
        file = nullptr;  // reported where it was raised
    } catch (const CompilerFileError&) {
        logSwallowed("file", path);
        file = nullptr;
        keepable = false;
    } catch (const CompilerLineError&) {
        logSwallowed("line", path);
        file = nullptr;
        keepable = false;
    } catch (...) {
        code_model::report(5, core::String(), checker(__LINE__), core::SourceInfo(path, 0, 0, ""),
                           core::String("Bad thing happened"));
        file = nullptr;
        keepable = false;
    }

    std::shared_ptr<const ParsedFile> value;
    bool complete = false;
    if (kept) {
        // The parse this one would be: its reports go where its own would, and its value is taken.
        kept->checkUnchanged("as a build took it from the cache");
        kept->reports().replay();
        value = std::move(kept);
        complete = value->complete();
        file = value->tree();
    } else {
        ReportEvents reported;
        if (parseReports) {
            reported = std::move(parseReports->captured());
            parseReports.reset();
            reported.replay();
        }
        // The parse's value, its tables filled here on the pool. The first run filed the findings
        // of a failed parse; its tree is remade quietly so that lookups in the failed file still
        // find its tokens.
        complete = file != nullptr;
        if (!complete) file = rebuildPartialTree(path, text, stage, options);
        const auto fileTokenLine =
            startFile ? ParsedFile::FileTokenLine::StartFile : ParsedFile::FileTokenLine::AsParsed;
        // A parse that could end otherwise another time, like one whose text was never read, gives
        // a value with no key, which no cache keeps.
        if (!keepable) key.reset();
        if (key) key->settings = m_parseSettings;
        value = ParsedFile::make(file, complete, std::move(reported), fileTokenLine, std::move(key));
        // A fill that a shutdown stopped left the tables empty: such a value is no parse's to keep.
        if (m_cache && value->key() && !support::ThreadPoolManager::stopRequested()) m_cache->keep(value);
    }

    std::vector<Included> includes;
    if (complete && inProject) includes = followIncludes(file, path, *value, parsed);
    parsed.results.push_back({&path, std::move(value), complete ? analysed : true, adopted});
    if (!includes.empty()) parsed.includes.emplace_back(path, std::move(includes));
}

}  // namespace compiler
