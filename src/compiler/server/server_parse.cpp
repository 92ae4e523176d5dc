// compiler::Server: the parse of one file on a pool thread. The text comes from the editor's
// copy or from disk; the front-end passes run without a server lock; the result and the files
// it includes are filed under the project-state lock, each included file with a task of its own.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <tao/pegtl/parse_error.hpp>

#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis.h"
#include "compiler/server/document_text.h"
#include "compiler/server/server.h"
#include "compiler/server/server_log.h"
#include "compiler/token.h"
#include "core/log_source.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kFunction = "compiler::Server::parseOneFile";

core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, kFunction); }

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

bool startsWithDotSlash(const std::string& name) { return name.size() >= 2 && name[0] == '.' && name[1] == '/'; }

// These two are reported where they are raised; the trace says which file's parse they ended, so
// that a diagnostic that never reached the editor can be followed.
void logSwallowed(const char* kind, const std::string& path) {
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, kFunction, [&] {
        return core::String("Compiler %1 error ended the parse of \"%2\"").arg(kind).arg(path);
    });
}

}  // namespace

struct Server::ParseContext {
    // The project root (native form and UTF-8 text; the same bytes here) and the canonical form of
    // its folder, against which included files are checked.
    std::string root;
    std::string rootText;
    std::string canonicalRoot;
    std::string startFileName;
    // The compile-time constants of the reparse; none outside one. It reads the two texts above.
    std::unique_ptr<AST_Processor::ConstantResolver> constantResolver;
    // The analysis the parsed trees are filed in. Not owned: the tasks run while the reparse (or
    // the caller outside one) waits with the analysis alive, and a finished task's context, which
    // the pool drops later, must not free an analysis on a pool thread.
    Analysis* target = nullptr;
};

std::shared_ptr<const Server::ParseContext> Server::makeParseContext(bool withConstantResolver) const {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::makeParseContext");
    auto context = std::make_shared<ParseContext>();
    context->root = m_projectRoot;
    context->rootText = m_projectRootText;
    context->canonicalRoot = canonicalFolder(m_projectRoot);
    context->startFileName = m_startFileName;
    context->target = m_analysis.get();
    if (withConstantResolver)
        context->constantResolver =
            std::make_unique<AST_Processor::MinimalConstantResolver>(&context->rootText, &context->startFileName);
    return context;
}

void Server::enqueueParseTasks(const std::vector<std::pair<std::string, bool>>& files,
                               const std::shared_ptr<const ParseContext>& context) {
    support::ThreadPoolManager* threads = support::ThreadPoolManager::instance();
    if (!threads) throw std::runtime_error("No thread pool to parse files on");
    for (const auto& [path, inProject] : files) {
        auto task = std::make_shared<support::ThreadPoolManager::SimpleTask>(
            [this, path = path, inProject = inProject, context] { parseOneFile(path, inProject, context); },
            [this] {
                std::lock_guard<std::mutex> lock(projectMutex);
                --pendingParseTasks;
                parseCondition.notify_one();
            },
            true);
        threads->enqueue(task);
    }
}

void Server::parseOneFile(const std::string& path, bool inProject) {
    std::shared_ptr<const ParseContext> context;
    {
        std::lock_guard<std::mutex> lock(projectMutex);
        context = parseContext;
    }
    parseOneFile(path, inProject, context ? context : makeParseContext(false));
}

void Server::parseOneFile(const std::string& path, bool inProject, const std::shared_ptr<const ParseContext>& context) {
    int stage = 0;
    std::string text;
    TokenPtr file;
    ParseOptions options;
    options.constantResolver = context->constantResolver.get();
    options.quietInactiveBranches = true;
    options.stage = &stage;
    try {
        if (!sourceText(path, text))
            throw std::runtime_error("Unable to read file '" + path + "': " + unreadableReason(path));
        file = parseFile(path, text, options);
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
    } catch (const CompilerError&) {
        file = nullptr;  // reported where it was raised
    } catch (const CompilerFileError&) {
        logSwallowed("file", path);
        file = nullptr;
    } catch (const CompilerLineError&) {
        logSwallowed("line", path);
        file = nullptr;
    } catch (...) {
        code_model::report(5, core::String(), checker(__LINE__), core::SourceInfo(path, 0, 0, ""),
                           core::String("Bad thing happened"));
        file = nullptr;
    }

    std::vector<std::string> includes;
    if (file && inProject) {
        const std::string& root = context->canonicalRoot;
        const std::filesystem::path directory = std::filesystem::path(path).parent_path();
        for (const TokenPtr& child : file->children) {
            if (!child || !child->isKeyword(KeywordId::HashInclude)) continue;
            const TokenPtr argument = child->children.empty() ? nullptr : child->children.front();
            const core::SourceInfo where = code_model::SourceLocation::fromNode(argument ? argument : child);
            if (!argument || argument->kind != TokenKind::StringLiteral) {
                code_model::report(5, core::String(), checker(__LINE__), where, core::String("Filename expected"));
                continue;
            }
            const std::string name = argument->valueText();
            try {
                const std::filesystem::path base =
                    startsWithDotSlash(name) ? directory : std::filesystem::path(context->root);
                const std::string included = std::filesystem::canonical(base / name).string();
                if (!fs::IsPathInsideFolder(included, root)) {
                    code_model::reportIfEnabled(&ProgramOptions::diagOutOfProjectFile, checker(__LINE__), where,
                                                core::String("File '%1' is outside of the project folder '%2'")
                                                    .arg(included)
                                                    .arg(context->rootText)
                                                    .toString());
                    const ProgramOptions* settings = ProgramOptions::instance();
                    // Only an error stops the include; a warning still shows what it brings in.
                    if (settings && settings->diagOutOfProjectFile().level == 5) continue;
                }
                child->value = core::Var(included);
                includes.push_back(included);
            } catch (const std::exception&) {
                code_model::reportIfEnabled(&ProgramOptions::diagNonExistentFile, checker(__LINE__), where,
                                            core::String("File '%1' does not exist").arg(name).toString());
            }
        }
    }

    std::vector<std::pair<std::string, bool>> tasks;
    {
        std::lock_guard<std::mutex> lock(projectMutex);
        parsedPaths.insert(path);
        if (file) {
            context->target->fileParsed(path, file);
        } else {
            // The path stays in parsedPaths, so the pass over open documents does not take a failed
            // project file for an outside one and parse it (and file its reports) a second time.
            // The first run filed the findings; the tree is remade quietly so that lookups in the
            // failed file still find its tokens.
            context->target->fileFailed(path, rebuildPartialTree(path, text, stage, options));
        }
        for (const std::string& included : includes) {
            // An entry means parsed, being parsed or waiting: one task per file, and cycles end.
            if (!parsedPaths.insert(included).second) continue;
            ++pendingParseTasks;
            tasks.emplace_back(included, true);
        }
    }
    enqueueParseTasks(tasks, context);
}

}  // namespace compiler
