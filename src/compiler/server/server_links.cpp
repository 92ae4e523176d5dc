// compiler::Server: the lazy resolution of method bodies, file by file, and the editor links it
// leaves behind (definitions, hovers, completions, references), with every lookup the providers
// make in them.
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "compiler/code_model/program_bodies.h"
#include "compiler/code_model/resolve_code_batch.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/server/document_text.h"
#include "compiler/server/editor_link_tables.h"
#include "compiler/server/include_links.h"
#include "compiler/server/server.h"
#include "compiler/server/server_log.h"
#include "compiler/timing_scope.h"
#include "compiler/type_library/type_library.h"
#include "core/log.h"
#include "core/log_source.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);
namespace Attribute = object_model::MethodAttribute;
using Node = code_model::BaseCommon<code_model::NoCodeGenerator>;

// The items link their headers only; the nodes of a resolved body have walks of their own.
void collectBodyLinks(const object_model::MethodPtr& method, const code_model::LinkSink& sink,
                      const code_model::CompletionRegistrar& registrar) {
    if (!method || !method->body) return;
    if (const auto* walked = dynamic_cast<const code_model::Base<code_model::NoCodeGenerator>*>(method->body.get())) {
        walked->collectDefinitionLinks(sink);
        walked->collectCompletionLinks(registrar);
    }
}

void collectMethodLinks(const object_model::MethodPtr& method, const code_model::LinkSink& sink,
                        const code_model::CompletionRegistrar& registrar) {
    method->addHoverLinks(sink);
    method->addCompletionItems(registrar);
    collectBodyLinks(method, sink, registrar);
}

// The server whose link lock this thread holds while it collects links or runs a completion
// producer. Walks and producers reach the code model, which may ask for the node of a token (or
// report a new one) through the token-link table: on this thread such a call reads the table under
// the lock already held instead of waiting for itself.
thread_local const Server* t_linksHeldFor = nullptr;

class LinksHeld {
public:
    explicit LinksHeld(const Server& server) : previous(t_linksHeldFor) { t_linksHeldFor = &server; }
    ~LinksHeld() { t_linksHeldFor = previous; }
    LinksHeld(const LinksHeld&) = delete;
    LinksHeld& operator=(const LinksHeld&) = delete;

private:
    const Server* const previous;
};

// The link lock for a token-link access: taken, unless this thread holds it already.
std::unique_lock<std::mutex> lockForTokenLinks(const Server& server, std::mutex& mutex) {
    if (t_linksHeldFor == &server) return std::unique_lock<std::mutex>();
    return std::unique_lock<std::mutex>(mutex);
}

// The token just before `token` in the flat sequence (whitespace and comments included).
TokenPtr previousToken(const TokenPtr& token) {
    return token->findPrevious([](const TokenPtr&) { return true; });
}

uint64_t endColumn(const Token& token) { return uint64_t{token.position.column} + token.position.utf16Length; }

// The path the editor knows the standard library under: the file beside the executable, the same
// one pathToUri names. Its tokens carry the bare name, which elsewhere would mean a file of the
// project root.
const std::string& standardLibraryPath(Server& server) {
    static const std::string path = server.uriToPath(Server::pathToUri("stdlib.k"));
    return path;
}

}  // namespace

void Server::resolve(bool withMain, const std::function<bool(const std::string& path)>& accept) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::resolve");
    if (!objectModel) return;
    try {
        type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
        const object_model::MethodPtr main = library ? library->findGlobalMethod("___main()") : nullptr;
        if (!main) return;
        std::unordered_set<std::string> resolvedNow;
        bool everyBodyResolved = true;
        // The files resolved before this call; the resolution tasks add token links meanwhile, so
        // the tables are only read and written under linksMutex, and the verdicts below never
        // take it (the link collection calls them while it holds it).
        std::unordered_set<std::string> resolvedBefore;
        {
            std::lock_guard<std::mutex> lock(linksMutex);
            resolvedBefore = links->resolvedFiles;
        }
        // One verdict per file key: the same files pass for the resolution and for the links.
        std::unordered_map<std::string, bool> verdicts;
        const auto passes = [&](const std::string& key) {
            const auto known = verdicts.find(key);
            if (known != verdicts.end()) return known->second;
            const std::string& path = uriToPath(key);
            const bool passing = resolvedBefore.count(path) == 0 && accept(path);
            if (passing) resolvedNow.insert(path);
            verdicts.emplace(key, passing);
            return passing;
        };

        {
            const TimingScope timing(core::String("Code resolved"), core::Log::ENGINE, core::Log::INFO,
                                     core::SourceInfo(kSource, __LINE__, "compiler::Server::resolve"));
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::resolve", "Resolving code...");
            // Resolved here or by an earlier call; the loops below must not resolve it again.
            main->attributes |= Attribute::Generated;
            if (withMain) main->resolveBody(objectModel.get(), code_model::enclosingScopeContext(initBody), 1);
            // Every other body is resolved inside the body of `___main()` that the reparse made, so
            // a later resolution sees the scopes the reparse's own saw. Without that body (its
            // failure is reported where it happened, and it ended the reparse's resolution) no
            // body is resolved, now or later: resolved outside it, a method would miss every
            // global, and a document would show other diagnostics when opened after the analysis
            // than when open during it.
            if (!main->body) {
                KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::resolve",
                                  "Code not resolved: ___main() has no body");
                return;
            }
            const std::shared_ptr<void> scope = code_model::enclosingScopeContext(main->body);

            ResolveCodeBatch batch;
            for (const auto& [file, method] : library->fileMethods()) {
                if (method && !method->has(Attribute::Generated) && passes(file))
                    batch.add(objectModel.get(), method, scope);
            }
            for (const auto& [file, fileClass] : library->fileClasses()) {
                if (!fileClass || !passes(file)) continue;
                for (const auto& [name, method] : fileClass->methodsByName) {
                    if (method) batch.add(objectModel.get(), method, scope);
                }
            }
            everyBodyResolved = batch.submitAndWait();
        }

        // The included files are looked up before the link tables are locked (the project-state
        // lock comes first).
        const std::vector<IncludeLink> includeLinks =
            withMain ? findIncludeLinks(*this, main->bodyToken()) : std::vector<IncludeLink>();
        {
            const TimingScope timing(core::String("Links collected"), core::Log::ENGINE, core::Log::INFO,
                                     core::SourceInfo(kSource, __LINE__, "compiler::Server::resolve"));
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Server::resolve", "Collecting links...");
            std::lock_guard<std::mutex> lock(linksMutex);
            const LinksHeld held(*this);
            LinkTables& tables = *links;
            const code_model::LinkSink sink = [&tables](const TokenPtr& use, const TokenPtr& declaration,
                                                        const std::shared_ptr<HoverGenerator>& generator) {
                tables.addHoverLink(use, declaration, generator);
            };
            const code_model::CompletionRegistrar registrar = [&tables](const TokenPtr& token,
                                                                        const CompletionProducer& producer) {
                tables.addCompletionLink(token, producer);
            };
            if (withMain) collectMethodLinks(main, sink, registrar);
            for (const IncludeLink& include : includeLinks) sink(include.fileName, include.includedFile, include.generator);
            for (const auto& [file, constant] : library->fileConstants()) {
                if (!constant || !passes(file)) continue;
                constant->addHoverLinks(sink);
                constant->addCompletionLinks(registrar);
            }
            for (const auto& [file, method] : library->fileMethods()) {
                if (method && !method->has(Attribute::Generated) && passes(file))
                    collectMethodLinks(method, sink, registrar);
            }
            for (const auto& [file, fileClass] : library->fileClasses()) {
                if (!fileClass || !passes(file)) continue;
                fileClass->addHoverLinks(sink);
                fileClass->addCompletionLinks(registrar);
                for (const auto& [name, method] : fileClass->methodsByName) collectBodyLinks(method, sink, registrar);
            }
            // A body that failed has been reported where it failed, and its file counts as
            // resolved all the same: nothing it reads changes before the next reparse, so a second
            // attempt would only file the same reports and links again.
            tables.resolvedFiles.insert(resolvedNow.begin(), resolvedNow.end());
        }

        if (!everyBodyResolved)
            KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Server::resolve",
                              "There were errors during code resolving");
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Server::resolve", [&] {
            std::lock_guard<std::mutex> lock(linksMutex);
            return core::String("Resolved files: %1. Definition links: %2. Hover links: %3. Completion links: %4.")
                .arg(static_cast<uint64_t>(links->resolvedFiles.size()))
                .arg(static_cast<uint64_t>(links->declarationOfUse.size()))
                .arg(static_cast<uint64_t>(links->hoverLinks.size()))
                .arg(static_cast<uint64_t>(links->completionLinks.size()));
        });
    } catch (...) {
        // The body of `___main()` failed (reported where it failed) or the pool refused a task:
        // the links made so far stay, and the files are not marked, so a later call tries them
        // again (after a failed `___main()` it resolves nothing).
        KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Server::resolve",
                          "There were errors during code resolving");
    }
}

void Server::resolveOpenDocuments() {
    resolve(true, [this](const std::string& path) { return openDocuments.count(path) != 0; });
}

namespace {

// The resolutions that the editor's requests trigger end quietly: a compiler error has been
// reported where it happened, anything else only leaves a warning.
template <class Action>
void resolveQuietly(const char* function, Action&& action) {
    try {
        action();
    } catch (const CompilerError&) {
    } catch (const std::exception& exception) {
        KESTRO_SERVER_LOG_LAZY(core::Log::WARNING, kSource, function, [&] {
            return core::String("Standard exception caught: '%1'").arg(core::String(exception.what()));
        });
    }
}

}  // namespace

void Server::resolveOne(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(linksMutex);
        if (links->resolvedFiles.count(path) != 0) return;
    }
    resolveQuietly("compiler::Server::resolveOne",
                   [&] { resolve(false, [&path](const std::string& candidate) { return candidate == path; }); });
}

void Server::resolvePassive() {
    if (passiveResolved) return;
    passiveResolved = true;
    resolveQuietly("compiler::Server::resolvePassive", [&] {
        // resolve() itself leaves out the files resolved before.
        resolve(false, [](const std::string&) { return true; });
    });
}

// ---- token links ----

void Server::addTokenLink(const std::shared_ptr<Token>& token, const std::shared_ptr<Node>& node) {
    const auto lock = lockForTokenLinks(*this, linksMutex);
    links->tokenLinks.emplace(token, node);
}

std::shared_ptr<Node> Server::lookupTokenLink(const std::shared_ptr<Token>& token) {
    const auto lock = lockForTokenLinks(*this, linksMutex);
    const auto found = links->tokenLinks.find(token);
    return found != links->tokenLinks.end() ? found->second.lock() : nullptr;
}

namespace {

template <class Table>
auto lockedEntry(const Table& table, const TokenPtr& token) -> decltype(table.begin()->second.lock()) {
    const auto found = table.find(token);
    return found != table.end() ? found->second.lock() : nullptr;
}

}  // namespace

object_model::MethodPtr Server::lookupMethodDeclaration(const std::shared_ptr<Token>& token) const {
    const auto lock = lockForTokenLinks(*this, linksMutex);
    return lockedEntry(links->methodDeclarations, token);
}

object_model::ConstantPtr Server::lookupConstantDeclaration(const std::shared_ptr<Token>& token) const {
    const auto lock = lockForTokenLinks(*this, linksMutex);
    return lockedEntry(links->constantDeclarations, token);
}

std::shared_ptr<code_model::TypedValue> Server::lookupVariableDeclaration(const std::shared_ptr<Token>& token) const {
    const auto lock = lockForTokenLinks(*this, linksMutex);
    return lockedEntry(links->variableDeclarations, token);
}

// ---- lookups at a position ----

namespace {

// The linked token at a position: the token there, or, with the cursor at that token's start,
// the token that ends right there (a name directly followed by "(" or ".").
template <class Table>
typename Table::const_iterator linkAt(const Table& table, const TokenPtr& token, uint64_t line, uint64_t column) {
    if (!token) return table.end();
    auto found = table.find(token);
    if (found != table.end() || column != token->position.column) return found;
    const TokenPtr previous = previousToken(token);
    if (previous && previous->position.line == line && endColumn(*previous) == column) found = table.find(previous);
    return found;
}

}  // namespace

std::pair<std::shared_ptr<Token>, std::shared_ptr<Token>> Server::lookupDefinitionLink(const std::string& uri,
                                                                                       uint64_t line, uint64_t column) {
    const TokenPtr token = findTokenAt(uri, line, column, false);
    std::lock_guard<std::mutex> lock(linksMutex);
    const auto found = linkAt(links->declarationOfUse, token, line, column);
    if (found == links->declarationOfUse.end()) return {};
    return {found->first, found->second};
}

std::shared_ptr<HoverGenerator> Server::lookupHoverLink(const std::string& uri, uint64_t line, uint64_t column) {
    const TokenPtr token = findTokenAt(uri, line, column, false);
    std::lock_guard<std::mutex> lock(linksMutex);
    const auto found = linkAt(links->hoverLinks, token, line, column);
    return found != links->hoverLinks.end() ? found->second : nullptr;
}

CompletionList Server::completeAt(const std::string& uri, uint64_t line, uint64_t column) {
    std::lock_guard<std::mutex> lock(linksMutex);
    CompletionList list;
    const auto file = significantTokens.find(uriToPath(uri));
    if (file == significantTokens.end()) return list;
    const auto columns = file->second.find(line);
    if (columns == file->second.end()) return list;
    const auto after = columns->second.upper_bound(column);
    if (after == columns->second.begin()) return list;
    auto chosen = std::prev(after);
    // Behind a name and before a bracket or an operator, the name is what is being typed.
    if (chosen != columns->second.begin() && chosen->second->kind != TokenKind::Identifier) {
        const auto previous = std::prev(chosen);
        if (endColumn(*previous->second) == column) chosen = previous;
    }
    const TokenPtr& token = chosen->second;
    const bool identifier = token->kind == TokenKind::Identifier;
    std::string prefix;
    if (column > endColumn(*token)) {
        // Past a name (a space between) nothing is being completed; past anything else a new
        // word starts.
        if (identifier) return list;
    } else if (identifier) {
        const std::string text = token->text();
        prefix = text.substr(
            0, server::byteCountOfUtf16Units(text.data(), text.data() + text.size(), column - token->position.column));
    }
    const auto producer = links->completionLinks.find(token);
    if (producer != links->completionLinks.end() && producer->second) {
        // The producer runs under the link lock (the tables stay as they are while it reads the
        // code model behind them); its token-link lookups use the lock held here.
        const LinksHeld held(*this);
        producer->second(list, prefix);
    }
    return list;
}

std::vector<std::shared_ptr<Token>> Server::findReferences(const std::string& uri, uint64_t line, uint64_t column,
                                                           bool everywhere, bool withDeclaration) {
    resolvePassive();
    const std::string& stdlibPath = standardLibraryPath(*this);
    const std::string path = uriToPath(uri);
    const bool inStandardLibrary = path == stdlibPath;
    TokenPtr token = inStandardLibrary ? stdlibTokenAtLine(line) : findTokenAt(uri, line, column, false);
    if (!token) return {};
    std::lock_guard<std::mutex> lock(linksMutex);
    const auto isSymbol = [&](const TokenPtr& candidate) {
        const auto linked = links->declarationOfUse.find(candidate);
        return (linked != links->declarationOfUse.end() && linked->second) ||
               links->usesOfDeclaration.count(candidate) != 0;
    };
    // With the cursor right behind a name (before a bracket or at the line's end) the name is
    // meant, as definitions and hovers read it.
    if (!inStandardLibrary && !isSymbol(token) && column == token->position.column) {
        const TokenPtr previous = previousToken(token);
        if (previous && previous->position.line == line && endColumn(*previous) == column && isSymbol(previous))
            token = previous;
    }
    const auto linked = links->declarationOfUse.find(token);
    const bool isUse = linked != links->declarationOfUse.end() && linked->second;
    const TokenPtr declaration = isUse ? linked->second : token;
    const auto uses = links->usesOfDeclaration.equal_range(declaration);

    std::map<std::tuple<std::string, uint64_t, uint64_t>, TokenPtr> places;
    const auto add = [&](const TokenPtr& found) {
        // A synthetic token stands nowhere in a document; a token of no file cannot be shown.
        if (!found || found->synthetic) return;
        const std::string& name = found->fileName();
        if (name.empty()) return;
        // The standard library's tokens carry its bare name; the editor knows it beside the
        // executable.
        const std::string tokenPath = name == "stdlib.k" ? stdlibPath : uriToPath(name);
        if (!everywhere && tokenPath != path) return;
        places.emplace(std::make_tuple(tokenPath, uint64_t{found->position.line}, uint64_t{found->position.column}),
                       found);
    };
    // Highlights always show the declaration; references only when asked, and only for a name
    // that links or is linked to (a keyword or a literal has no declaration to list).
    if (!everywhere || (withDeclaration && (isUse || uses.first != uses.second))) add(declaration);
    for (auto use = uses.first; use != uses.second; ++use) add(use->second);

    std::vector<TokenPtr> result;
    result.reserve(places.size());
    for (const auto& [place, found] : places) result.push_back(found);
    return result;
}

std::shared_ptr<Token> Server::stdlibTokenAtLine(uint64_t line) {
    // The standard library text never changes while the process runs.
    static const std::unordered_map<uint64_t, TokenPtr> firstTokenOfLine = [] {
        std::unordered_map<uint64_t, TokenPtr> lines;
        const std::function<void(const TokenPtr&)> walk = [&](const TokenPtr& token) {
            if (!token) return;
            lines.emplace(token->position.line, token);
            for (const TokenPtr& child : token->children) walk(child);
        };
        walk(type_library::TypeLibraryImpl::processLibrary().stdLibToken());
        return lines;
    }();
    const auto found = firstTokenOfLine.find(line);
    return found != firstTokenOfLine.end() ? found->second : nullptr;
}

}  // namespace compiler
