// compiler::Analysis: the files and position tables of one reparse, the lazy resolution of method
// bodies file by file, the editor links it leaves behind (definitions, hovers, completions,
// references) with every lookup the providers make in them, and the parallel free at the end.
#include "compiler/server/analysis/analysis.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "compiler/code_model/program_bodies.h"
#include "compiler/code_model/resolve_code_batch.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/structure_blocks.h"
#include "compiler/object_model/type.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/editor_link_tables.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/analysis/include_links.h"
#include "compiler/server/analysis/parallel_parts.h"
#include "compiler/server/analysis/parse_cache.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/server/analysis/token_files.h"
#include "compiler/server/analysis/unfiled_entries.h"
#include "compiler/timing_scope.h"
#include "compiler/stop_poll.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "core/log.h"
#include "core/log_source.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);
namespace Attribute = object_model::MethodAttribute;

// ---- helpers of the lookups ----

// The token just before `token` in the flat sequence (whitespace and comments included).
TokenPtr previousToken(const TokenPtr& token) {
    return token->findPrevious([](const TokenPtr&) { return true; });
}

uint64_t endColumn(const Token& token) { return uint64_t{token.position.column} + token.position.utf16Length; }

// What the free of an analysis leaves of one file for its last step; the parse's value, declared
// last, frees its position tables before the trees.
struct FileRemains {
    std::vector<TokenPtr> trees;
    // Last: each value frees its position tables before its tree.
    std::shared_ptr<const ParsedFile> parsed;
};

// Frees the items in parts at once; what else still holds an item's contents keeps them.
template <typename Item>
void freeInParallel(std::vector<Item>& items) {
    runInParts(items, kFreeingParts, [](std::vector<Item>&) {});
}

// The stretches of the keys that the walks for the passing files take apart.
constexpr size_t kPassingStretches = 4;

// The registry's file keys whose files pass, in key order: each map's keys are judged in walks
// of their own, over stretches of the keys that `bounds` (in key order) part, all side by side on
// the pool (reading 100,000 keys is the cost of the walk; a key in two maps is judged in each,
// alike), and the walks over the items of the files take each passing key's entries alone (an
// edit at 100,000 files resolves one or two of them). `passes` is called on several threads at
// once.
class PassingFiles {
public:
    PassingFiles(const type_library::TypeLibraryImpl& library, const std::function<bool(const std::string&)>& passes,
                 const std::vector<std::string>& bounds) {
        // The maps are the registry's owner thread's to hand out; the walks only read them.
        const auto& methods = library.fileMethods();
        const auto& classes = library.fileClasses();
        const auto& constants = library.fileConstants();
        const size_t stretches = bounds.size() + 1;
        std::vector<std::vector<const std::string*>> passed(3 * stretches);
        support::forEachInParts(passed.size(), passed.size(), [&](size_t part) {
            const size_t stretch = part % stretches;
            switch (part / stretches) {
                case 0: passed[part] = passingKeysOf(methods, bounds, stretch, passes); break;
                case 1: passed[part] = passingKeysOf(classes, bounds, stretch, passes); break;
                default: passed[part] = passingKeysOf(constants, bounds, stretch, passes); break;
            }
        });
        for (const std::vector<const std::string*>& keys : passed) m_keys.insert(m_keys.end(), keys.begin(), keys.end());
        std::sort(m_keys.begin(), m_keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        m_keys.erase(std::unique(m_keys.begin(), m_keys.end(),
                                 [](const std::string* a, const std::string* b) { return *a == *b; }),
                     m_keys.end());
    }
    // Up to `wanted` bounds that part `paths` (in order) in stretches of about the same size,
    // none for a few paths.
    static std::vector<std::string> boundsOf(const PathList& paths, size_t wanted) {
        std::vector<std::string> bounds;
        if (paths.size() < kPathsApart) return bounds;
        for (size_t stretch = 1; stretch <= wanted; ++stretch)
            bounds.emplace_back(paths.at(paths.size() * stretch / (wanted + 1)));
        // In the maps' order, whatever the list's.
        std::sort(bounds.begin(), bounds.end());
        return bounds;
    }
    // Calls `action(key, item)` for each entry of the passing keys in `map` (one of the three), in
    // the map's order: each key looked up when they are few, else the map walked beside them.
    template <class Map, class Action>
    void forEach(const Map& map, Action&& action) const {
        if (m_keys.size() * kLookUpsPerWalk < map.size()) {
            for (const std::string* key : m_keys) {
                const auto [from, to] = map.equal_range(*key);
                for (auto entry = from; entry != to; ++entry) action(entry->first, entry->second);
            }
            return;
        }
        auto key = m_keys.begin();
        for (const auto& [file, item] : map) {
            while (key != m_keys.end() && **key < file) ++key;
            if (key == m_keys.end()) return;
            if (**key == file) action(file, item);
        }
    }

private:
    // A look-up costs about as much as this many steps of a walk.
    static constexpr size_t kLookUpsPerWalk = 16;
    // The paths that a walk over every key takes in a single stretch.
    static constexpr size_t kPathsApart = 4096;
    // The distinct keys that pass of the map's stretch `stretch` (from the bound before it to its
    // own; the first from the start, the last to the end), in its order. Equal keys are never
    // parted.
    template <class Map>
    static std::vector<const std::string*> passingKeysOf(const Map& map, const std::vector<std::string>& bounds,
                                                         size_t stretch,
                                                         const std::function<bool(const std::string&)>& passes) {
        const auto from = stretch == 0 ? map.begin() : map.lower_bound(bounds[stretch - 1]);
        const auto to = stretch == bounds.size() ? map.end() : map.lower_bound(bounds[stretch]);
        std::vector<const std::string*> keys;
        const std::string* last = nullptr;
        for (auto entry = from; entry != to; ++entry) {
            if (last && *last == entry->first) continue;
            last = &entry->first;
            if (passes(entry->first)) keys.push_back(&entry->first);
        }
        return keys;
    }
    std::vector<const std::string*> m_keys;
};

// The items link their headers only; the nodes of a resolved body have walks of their own.
void collectBodyLinks(const object_model::MethodPtr& method, const code_model::LinkSink& sink,
                      const code_model::CompletionRegistrar& registrar) {
    if (!method || !method->body) return;
    if (const auto* walked = dynamic_cast<const code_model::Base<code_model::NoCodeGenerator>*>(method->body.get())) {
        walked->collectDefinitionLinks(sink);
        walked->collectCompletionLinks(registrar);
    }
}

// ---- the link collection ----

// A shutdown stops the collection as it stops the parse: the walks look for it before each walk,
// the filing every 4,096 links.
using LinkStopCheck = StopPoll<4096>;

// The links that one walk reports, in the order reported: the hover links (each with the
// definition link it makes) and the completion producers. A walk that fails keeps what it
// reported before.
struct CollectedLinks {
    // A hover link is kept as its two halves, one for each table task, which takes it over.
    struct Definition {
        TokenPtr use;
        TokenPtr declaration;
    };
    struct Hover {
        TokenPtr use;
        std::shared_ptr<HoverGenerator> generator;
    };
    struct Completion {
        TokenPtr token;
        CompletionProducer producer;
    };
    std::vector<Definition> definitions;
    std::vector<Hover> hovers;
    std::vector<Completion> completions;
    std::exception_ptr failure;
};

// One walk of the collection (the links of an item's header, of a method body, or links found
// beforehand) and what it collects. The walks only read the items, the nodes, the tokens and
// the type library; what they report goes to lists of their own.
struct LinkWalk {
    std::function<void(const code_model::LinkSink&, const code_model::CompletionRegistrar&)> walk;
    CollectedLinks links;
};

// The walks are thousands of small items, the tables four: a few parts keep every core busy.
constexpr size_t kLinkParts = 8;

// Runs the walks of a part in their order; the first that fails ends the part (the part's later
// walks come later in the order too, and nothing behind a failure is filed).
void runLinkWalks(const std::vector<LinkWalk*>& part) {
    for (LinkWalk* step : part) {
        CollectedLinks& links = step->links;
        const code_model::LinkSink sink = [&links](const TokenPtr& use, const TokenPtr& declaration,
                                                   const std::shared_ptr<HoverGenerator>& generator) {
            links.definitions.push_back({use, declaration});
            links.hovers.push_back({use, generator});
        };
        const code_model::CompletionRegistrar registrar = [&links](const TokenPtr& token,
                                                                   const CompletionProducer& producer) {
            links.completions.push_back({token, producer});
        };
        try {
            if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
            step->walk(sink, registrar);
        } catch (...) {
            links.failure = std::current_exception();
            return;
        }
    }
}

// Files the walks' lists in the order of the walks, so that every table ends as if one thread
// had filed each link through addHoverLink and addCompletionLink as it was reported. The
// definition tables, the hover generators and the completion producers take nothing from one
// another, so each is filed by a task of its own. Every walk up to the first that failed is filed
// (that one with what it reported before), and then its failure is raised.
void fileCollectedLinks(std::vector<LinkWalk>& walks, Analysis::LinkTables& tables) {
    // Nothing reads the tables of a reparse that stops.
    if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
    size_t filed = walks.size();
    size_t hovers = 0;
    size_t completions = 0;
    std::exception_ptr failure;
    for (size_t at = 0; at < walks.size(); ++at) {
        hovers += walks[at].links.hovers.size();
        completions += walks[at].links.completions.size();
        if (walks[at].links.failure) {
            failure = walks[at].links.failure;
            filed = at + 1;
            break;
        }
    }
    const auto eachFiled = [&walks, filed](const auto& action) {
        for (size_t at = 0; at < filed; ++at) action(walks[at].links);
    };
    // Each task takes over the entries it files (what a table keeps already stays in the list).
    struct Filling {
        std::function<void()> fill;
        std::exception_ptr fault;
    };
    std::vector<Filling> fillings = {
        {[&] {
            tables.declarationOfUse.reserve(tables.declarationOfUse.size() + hovers);
            LinkStopCheck stop;
            eachFiled([&tables, &stop](CollectedLinks& links) {
                for (CollectedLinks::Definition& link : links.definitions) {
                    stop.step();
                    tables.addDefinitionLink(std::move(link.use), std::move(link.declaration));
                }
            });
        }, nullptr},
        {[&] {
            tables.hoverLinks.reserve(tables.hoverLinks.size() + hovers);
            LinkStopCheck stop;
            eachFiled([&tables, &stop](CollectedLinks& links) {
                for (CollectedLinks::Hover& hover : links.hovers) {
                    stop.step();
                    tables.hoverLinks.insert_or_assign(std::move(hover.use), std::move(hover.generator));
                }
            });
        }, nullptr},
        {[&] {
            tables.completionLinks.reserve(tables.completionLinks.size() + completions);
            LinkStopCheck stop;
            eachFiled([&tables, &stop](CollectedLinks& links) {
                for (CollectedLinks::Completion& completion : links.completions) {
                    stop.step();
                    tables.completionLinks.insert_or_assign(std::move(completion.token),
                                                            std::move(completion.producer));
                }
            });
        }, nullptr},
    };
    std::vector<Filling*> jobs;
    for (Filling& filling : fillings) jobs.push_back(&filling);
    runInParts(jobs, jobs.size(), [](const std::vector<Filling*>& part) {
        for (Filling* filling : part) {
            try {
                filling->fill();
            } catch (...) {
                filling->fault = std::current_exception();
            }
        }
    });
    for (const Filling& filling : fillings) {
        if (filling.fault) std::rethrow_exception(filling.fault);
    }
    if (failure) std::rethrow_exception(failure);
}

// The resolutions that the editor's requests trigger end quietly: a compiler error has been
// reported where it happened, anything else only leaves a warning.
template <class Action>
void resolveQuietly(const char* function, Action&& action) {
    try {
        action();
    } catch (const CompilerError&) {
    } catch (const ParseStopped&) {
        // The server shuts down: nothing reads the links any more.
    } catch (const std::exception& exception) {
        KESTRO_SERVER_LOG_LAZY(core::Log::WARNING, kSource, function, [&] {
            return core::String("Standard exception caught: '%1'").arg(core::String(exception.what()));
        });
    }
}

template <class Table>
auto lockedEntry(const Table& table, const TokenPtr& token) -> decltype(table.begin()->second.lock()) {
    const auto found = table.find(token);
    return found != table.end() ? found->second.lock() : nullptr;
}

// The linked token at a position: the token there, or, with the cursor at that token's start,
// the token that ends right there (a name directly followed by "(" or ".").
template <class Table>
typename Table::const_iterator linkAt(const Table& table, const TokenPtr& token, uint64_t line, uint64_t column) {
    if (!token) return table.end();
    auto found = table.find(token);
    if (found != table.end() || column != token->position.column) return found;
    const TokenPtr previous = previousToken(token);
    if (previous && previous->position.line() == line && endColumn(*previous) == column) found = table.find(previous);
    return found;
}

}  // namespace

Analysis::Analysis(PathOf pathOf, IsOwnPath ownPath)
    : m_pathOf(std::move(pathOf)), m_ownPath(ownPath), m_links(std::make_unique<LinkTables>()) {}

Analysis::~Analysis() {
    try {
        stopPreparingAhead();
        // Each file's tree with its position indexes, which go just before it: they hold its
        // tokens in the order they were made, so the tree's free finds them in the cache. The
        // files go last and in parallel, once the model and the links have let go of their
        // tokens: the trees are then their tokens' last owners, and each file's arena's chunks
        // go to whatever parse waits for them as soon as its tree is freed.
        std::vector<FileRemains> files;
        std::unordered_map<std::string, size_t> fileAt;
        const auto remainsOf = [&](const std::string& path) -> FileRemains& {
            const auto [at, added] = fileAt.emplace(path, files.size());
            if (added) files.emplace_back();
            return files[at->second];
        };
        for (FileMap* map : {&m_projectFiles, &m_failedFiles}) {
            for (auto& [path, tree] : *map) remainsOf(path).trees.push_back(std::move(tree));
            map->clear();
        }
        for (auto& [path, parsed] : m_tables) remainsOf(path).parsed = std::move(parsed);
        m_tables.clear();
        m_initMethod.reset();
        m_initBody.reset();
        // The link tables, each freed as a part of its own (with every file resolved they hold
        // hundreds of thousands of entries, and the hover generators and completion producers
        // behind them), beside the model.
        std::vector<std::shared_ptr<void>> holders = m_links->takeTables();
        m_links.reset();
        holders.push_back(std::move(m_objectModel));
        freeInParallel(holders);
        freeInParallel(files);
    } catch (const std::exception& error) {
        // Freeing is housekeeping: a failure here must neither end the process nor count as a
        // failed parse of the reparse that is running.
        core::logMessage(core::Log::ENGINE, core::Log::ERROR,
                         core::SourceInfo(kSource, __LINE__, "compiler::Analysis::~Analysis"),
                         core::SourceInfo(), core::String(error.what()), false);
    } catch (...) {
        core::logMessage(core::Log::ENGINE, core::Log::ERROR,
                         core::SourceInfo(kSource, __LINE__, "compiler::Analysis::~Analysis"),
                         core::SourceInfo(), core::String("Unknown exception while freeing memory"), false);
    }
}

// ---- files ----

void Analysis::fileParsed(const std::string& path, const TokenPtr& file) {
    stopPreparingAhead();
    // Files filed in path order go in at the end.
    m_projectFiles.insert_or_assign(m_projectFiles.end(), path, file);
}

void Analysis::fileFailed(const std::string& path, const TokenPtr& partial) {
    stopPreparingAhead();
    m_projectFiles.erase(path);
    if (partial) m_failedFiles.emplace(path, partial);
}

Analysis::FileMaps Analysis::takeFileMaps() {
    stopPreparingAhead();
    FileMaps maps;
    maps.files.swap(m_projectFiles);
    maps.tables.swap(m_tables);
    maps.includes = m_includes;
    return maps;
}

void Analysis::adoptFileMaps(FileMaps maps) {
    m_projectFiles = std::move(maps.files);
    m_adoptedTables = std::move(maps.tables);
    m_adoptedIncludes = std::move(maps.includes);
    m_adopted = true;
}

bool Analysis::adoptedFile(const std::string& path, FileMap::iterator& at) {
    if (!m_adopted) return false;
    at = m_projectFiles.find(path);
    return at != m_projectFiles.end();
}

void Analysis::fileParsedAt(FileMap::iterator at, const TokenPtr& file) {
    stopPreparingAhead();
    // An entry whose tree its task let go of has nothing to free.
    if (at->second != file) {
        if (TokenPtr replaced = std::exchange(at->second, file)) m_unfiled.push_back(std::move(replaced));
    }
}

void Analysis::fileFailedAt(FileMap::iterator at, const TokenPtr& partial) {
    stopPreparingAhead();
    if (partial) m_failedFiles.emplace(at->first, partial);
    if (at->second) m_unfiled.push_back(std::move(at->second));
    m_projectFiles.erase(at);
}

std::vector<TokenPtr> Analysis::endFiling(const std::vector<FileMap::iterator>& filed) {
    eraseUnfiled(m_projectFiles, filed, m_unfiled);
    return std::exchange(m_unfiled, {});
}

const Analysis::FileMap& Analysis::parsedFiles() const {
    return m_projectFiles;
}

size_t Analysis::failedFileCount() const {
    return m_failedFiles.size();
}

TokenPtr Analysis::findFile(const std::string& path) const {
    auto found = m_projectFiles.find(path);
    if (found != m_projectFiles.end()) return found->second;
    found = m_failedFiles.find(path);
    return found != m_failedFiles.end() ? found->second : nullptr;
}

// ---- position tables ----

void Analysis::storeParsedFile(const std::string& path, std::shared_ptr<const ParsedFile> parsed) {
    stopPreparingAhead();
    if (!parsed) return;
    if (parsed->complete()) {
        m_failedFiles.erase(path);
        m_projectFiles[path] = parsed->tree();
        m_tables[path] = std::move(parsed);
    } else {
        m_projectFiles.erase(path);
        m_failedFiles[path] = parsed->tree();
        m_tables.erase(path);
    }
}

void Analysis::storeParsedFile(const std::string& path, const TokenPtr& fileToken, bool complete) {
    storeParsedFile(path, ParsedFile::make(fileToken, complete, ReportEvents()));
}

void Analysis::storeParsedFiles(ParsedFiles files) {
    stopPreparingAhead();
    // The maps and the files are in path order: walked side by side, each entry found or made
    // where the walk stands. Without tables yet (a reparse's), the files' map becomes them.
    const bool asTables = m_tables.empty();
    auto tree = m_projectFiles.begin();
    auto table = m_tables.begin();
    for (auto file = files.begin(); file != files.end();) {
        const auto& [path, parsed] = *file;
        if (!parsed || !parsed->complete() || !parsed->tree()) {
            file = asTables ? files.erase(file) : std::next(file);
            continue;
        }
        if (!m_failedFiles.empty()) m_failedFiles.erase(path);
        while (tree != m_projectFiles.end() && tree->first < path) ++tree;
        if (tree == m_projectFiles.end() || tree->first != path) tree = m_projectFiles.emplace_hint(tree, path, nullptr);
        if (tree->second != parsed->tree()) tree->second = parsed->tree();
        if (!asTables) {
            while (table != m_tables.end() && table->first < path) ++table;
            if (table == m_tables.end() || table->first != path) table = m_tables.emplace_hint(table, path, nullptr);
            table->second = parsed;
        }
        ++file;
    }
    if (asTables) m_tables = std::move(files);
}

void Analysis::adoptParsedFiles(ParsedFiles files) {
    if (!m_tables.empty()) return storeParsedFiles(std::move(files));
    stopPreparingAhead();
    m_tables = std::move(files);
}

std::shared_ptr<const ParsedFile> Analysis::parsedFile(const std::string& path) const {
    const auto found = m_tables.find(path);
    return found != m_tables.end() ? found->second : nullptr;
}

PositionIndex* Analysis::editedTable(const std::string& path, bool all) {
    const auto found = m_tables.find(path);
    return found != m_tables.end() ? &found->second->editedTable(all) : nullptr;
}

TokenPtr Analysis::findTokenAt(const std::string& path, uint64_t line, uint64_t column, bool all) const {
    const PositionIndex* const index = positionIndex(path, all);
    return index ? index->tokenAt(line, column) : nullptr;
}

const PositionIndex* Analysis::positionIndex(const std::string& path, bool all) const {
    const auto found = m_tables.find(path);
    return found != m_tables.end() ? &found->second->table(all) : nullptr;
}

// ---- edits in place ----

void Analysis::applyEdits(const InPlaceEdits& edits) {
    const std::string& path = edits.path();
    const auto parsed = m_projectFiles.find(path);
    PositionIndex* const all = editedTable(path, true);
    if (edits.empty() || parsed == m_projectFiles.end() || !parsed->second || !all) return;
    // The table prepared ahead, when it is (or once it is): the edit then prepares nothing itself.
    takePreparationAhead(path, *all);
    const std::vector<std::string> others = stopPreparingAhead(path);
    ++m_placesMoved;
    // A changed name or literal may be a declaration's, which the model read as it was: the next
    // carry takes the declaration that holds it as changed (a child of a file's root, or a member
    // of a class's block), and a name or literal outside every one leaves the model to a build.
    // One in a method body that declares nothing needs neither: the comparison of the next parse
    // with this tree passes over the body's contents (it takes the body as changed). Blanks move
    // places alone, and the model's record of its reports moves as the store's reports do
    // (ReportStore::movePlaces).
    if (m_objectModel && !edits.blanksOnly()) {
        for (const InPlaceEdits::Edit& edit : edits.edits()) {
            if (edit.action != InPlaceEdits::Action::Respell || (edit.token && withinInertBody(*edit.token))) continue;
            const Token* declaration = edit.token ? respelledDeclaration(*edit.token) : nullptr;
            if (declaration) {
                m_objectModel->respelledInPlace(*declaration);
            } else {
                m_objectModel->keepNoLonger();
            }
        }
    }
    if (m_objectModel) {
        m_objectModel->movePlaces(path, [&edits](uint64_t line, uint64_t column) {
            const InPlaceEdits::Place moved = edits.place(line, column);
            return std::pair<uint64_t, uint64_t>(moved.line, moved.column);
        });
    }
    edits.apply(parsed->second, editedTable(path, false), *all, m_objectModel ? m_objectModel->placedTokens() : PlacedTokens());
    prepareForEditsAhead(m_preparationPool, others);
}

std::optional<Analysis::ModelKeep> Analysis::takeModelKeep() {
    if (!m_modelHolder || !m_objectModel || !m_objectModel->carriable()) return std::nullopt;
    // The documents edited in place are parsed anew: when they are more of the project than a
    // carry takes, the model goes with this analysis, whose free runs beside the parse, and the
    // build makes a new one.
    size_t edited = 0;
    for (const auto& [path, value] : m_tables) {
        if (value && value->edited()) edited += textLines(value->tree());
    }
    const auto lines = [this] {
        size_t all = 0;
        for (const auto& [path, value] : m_tables) all += value ? textLines(value->tree()) : 0;
        return all;
    };
    if (!carriesChangeOf(edited, lines)) return std::nullopt;
    ModelKeep keep;
    keep.holder = std::move(m_modelHolder);
    keep.model = std::move(m_objectModel);
    keep.settings = std::move(m_modelSettings);
    keep.declarations = std::make_shared<DeclarationTables>(std::move(m_links->declarations));
    keep.includeLinks = std::move(m_includeLinks);
    m_modelHolder.reset();
    m_objectModel.reset();
    m_modelSettings.reset();
    return keep;
}

bool Analysis::takePrivate(const std::string& path, ParseCache* cache) {
    const auto found = m_tables.find(path);
    // No value: no edit reaches one.
    if (found == m_tables.end() || !found->second) return true;
    const std::shared_ptr<const ParsedFile>& value = found->second;
    if (value->edited()) return true;
    if (cache) cache->drop(path, value.get());
    // Held here alone: nobody else can take a share of it any more. A share let go of on another
    // thread meanwhile only declines this edit.
    if (value.use_count() != 1) return false;
    value->markEdited();
    return true;
}

// ---- the model ----

void Analysis::fileDeclarationLinks(std::shared_ptr<DeclarationTables> carried) {
    if (carried) {
        m_links->declarations = std::move(*carried);
        return;
    }
    if (const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance())
        m_links->declarations.fileAll(*library);
}

void Analysis::fileMainVariables() {
    type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return;
    const object_model::MethodPtr main = library->findGlobalMethod("___main()");
    if (!main || !main->body) return;
    std::map<std::string, code_model::TypedValuePtr> variables;
    code_model::bodyNode(main->body)->forEachVariable([&](const code_model::TypedValuePtr& variable) {
        if (variable) variables.emplace(variable->name, variable);
    });
    for (const auto& [name, variable] : variables) {
        const TokenPtr parent = variable->token ? variable->token->parent.lock() : nullptr;
        if (parent && parent->kind == TokenKind::Local) m_links->variableDeclarations.emplace(variable->token, variable);
    }
}

// ---- code resolution ----

void Analysis::resolve(bool withMain, const std::function<bool(const std::string& path)>& accept) {
    if (!m_objectModel) return;
    // The nodes each body below makes and the highlight kinds it gives tokens, in lists of the
    // body's own (a pool task touches nothing else of the analysis), filed into the token links
    // and the highlight table once the bodies are resolved (while the pool collects their links),
    // or when the resolution fails, the ones made so far. The bodies' lists are filed in the order
    // the bodies were handed out, `___main()` first.
    struct Made {
        TokenLinks links;
        code_model::HighlightOverrides highlights;
    };
    std::deque<Made> made;
    const ObjectModel* const model = m_objectModel.get();
    const auto contextIn = [&made, model](const std::shared_ptr<Node>& enclosing) {
        Made& lists = made.emplace_back();
        return code_model::enclosingScopeContext(enclosing, code_model::appendTo(lists.links),
                                                 code_model::appendTo(lists.highlights), model);
    };
    const auto fileMade = [&] {
        size_t count = m_links->tokenLinks.size();
        for (const Made& lists : made) count += lists.links.size();
        m_links->tokenLinks.reserve(count);
        for (Made& lists : made) {
            // One list per body: a look per list.
            if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
            fileTokenLinks(std::move(lists.links));
            fileHighlights(lists.highlights);
        }
        made.clear();
    };
    try {
        type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
        const object_model::MethodPtr main = library ? library->findGlobalMethod("___main()") : nullptr;
        if (!main) return;
        std::unordered_set<std::string> resolvedNow;
        bool everyBodyResolved = true;
        // The files resolved before this call: the links below add to the set.
        const std::unordered_set<std::string> resolvedBefore = m_links->resolvedFiles;
        // One verdict per file key: the same files pass for the resolution and for the links. A
        // passing file counts as resolved once an item of it is walked.
        const PassingFiles passing(
            *library,
            [&](const std::string& key) {
                const std::string& path = pathOfKept(key);
                return resolvedBefore.count(path) == 0 && accept(path);
            },
            PassingFiles::boundsOf(m_projectFileList, kPassingStretches - 1));
        const auto walked = [&](const std::string& key) { resolvedNow.insert(pathOfKept(key)); };

        {
            const TimingScope timing(core::String("Code resolved"), core::Log::ENGINE, core::Log::INFO,
                                     core::SourceInfo(kSource, __LINE__, "compiler::Analysis::resolve"));
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Analysis::resolve", "Resolving code...");
            // Resolved here or by an earlier call; the loops below must not resolve it again.
            main->attributes |= Attribute::Generated;
            if (withMain) main->resolveBody(m_objectModel.get(), contextIn(m_initBody), 1);
            // Every other body is resolved inside the body of `___main()` that the reparse made, so
            // a later resolution sees the scopes the reparse's own saw. Without that body (its
            // failure is reported where it happened, and it ended the reparse's resolution) no
            // body is resolved, now or later: resolved outside it, a method would miss every
            // global, and a document would show other diagnostics when opened after the analysis
            // than when open during it.
            if (!main->body) {
                fileMade();
                KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Analysis::resolve",
                                  "Code not resolved: ___main() has no body");
                return;
            }
            const std::shared_ptr<Node> mainBody = code_model::sharedBodyNode(main->body);
            ResolveCodeBatch batch;
            passing.forEach(library->fileMethods(), [&](const std::string& file, const object_model::MethodPtr& method) {
                if (!method || method->has(Attribute::Generated)) return;
                walked(file);
                batch.add(m_objectModel.get(), method, contextIn(mainBody));
            });
            passing.forEach(library->fileClasses(), [&](const std::string& file, const object_model::ClassPtr& fileClass) {
                if (!fileClass) return;
                walked(file);
                for (const auto& [name, method] : fileClass->methodsByName) {
                    if (method) batch.add(m_objectModel.get(), method, contextIn(mainBody));
                }
            });
            everyBodyResolved = batch.submitAndWait();
            // A batch that a stop cut short resolved only some of the bodies: nothing reads them.
            if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
        }

        if (withMain && !m_includeLinks)
            m_includeLinks = std::make_shared<std::vector<IncludeLink>>(findIncludeLinks(*this, main->bodyToken()));
        static const std::vector<IncludeLink> kNoLinks;
        const std::vector<IncludeLink>& includeLinks = withMain ? *m_includeLinks : kNoLinks;
        {
            const TimingScope timing(core::String("Links collected"), core::Log::ENGINE, core::Log::INFO,
                                     core::SourceInfo(kSource, __LINE__, "compiler::Analysis::resolve"));
            KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::Analysis::resolve", "Collecting links...");
            // The walks in the order of the one-thread collection: `___main()` and its includes,
            // then the constants, the global methods and the classes of the passing files. The
            // file maps are this thread's, so the list is made here.
            std::vector<LinkWalk> walks;
            const auto walk = [&walks](auto action) { walks.push_back(LinkWalk{std::move(action), {}}); };
            const auto walkMethod = [&walk](const object_model::MethodPtr& method) {
                walk([method](const code_model::LinkSink& sink, const code_model::CompletionRegistrar& registrar) {
                    method->addHoverLinks(sink);
                    method->addCompletionItems(registrar);
                });
            };
            const auto walkBody = [&walk](const object_model::MethodPtr& method) {
                walk([method](const code_model::LinkSink& sink, const code_model::CompletionRegistrar& registrar) {
                    collectBodyLinks(method, sink, registrar);
                });
            };
            if (withMain) {
                walkMethod(main);
                walkBody(main);
                walk([&includeLinks](const code_model::LinkSink& sink, const code_model::CompletionRegistrar&) {
                    for (const IncludeLink& include : includeLinks)
                        sink(include.fileName(), include.includedFile(), include.generator);
                });
            }
            passing.forEach(library->fileConstants(), [&](const std::string& file, const object_model::ConstantPtr& constant) {
                if (!constant) return;
                walked(file);
                walk([constant](const code_model::LinkSink& sink, const code_model::CompletionRegistrar& registrar) {
                    constant->addHoverLinks(sink);
                    constant->addCompletionLinks(registrar);
                });
            });
            passing.forEach(library->fileMethods(), [&](const std::string&, const object_model::MethodPtr& method) {
                if (!method || method->has(Attribute::Generated)) return;
                walkMethod(method);
                walkBody(method);
            });
            passing.forEach(library->fileClasses(), [&](const std::string&, const object_model::ClassPtr& fileClass) {
                if (!fileClass) return;
                walk([fileClass](const code_model::LinkSink& sink, const code_model::CompletionRegistrar& registrar) {
                    fileClass->addHoverLinks(sink);
                    fileClass->addCompletionLinks(registrar);
                });
                for (const auto& [name, method] : fileClass->methodsByName) walkBody(method);
            });
            // The walks run in parts on the pool while this thread files the nodes the bodies
            // made (the walks read nodes, never the token links); then the tables take the walks'
            // lists in the order above.
            std::vector<LinkWalk*> pending;
            pending.reserve(walks.size());
            for (LinkWalk& each : walks) pending.push_back(&each);
            runInParts(pending, kLinkParts, runLinkWalks, fileMade);
            fileCollectedLinks(walks, *m_links);
            // A body that failed has been reported where it failed, and its file counts as
            // resolved all the same: nothing it reads changes before the next reparse, so a second
            // attempt would only file the same reports and links again.
            m_links->resolvedFiles.insert(resolvedNow.begin(), resolvedNow.end());
        }

        if (!everyBodyResolved)
            KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Analysis::resolve",
                              "There were errors during code resolving");
        KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, "compiler::Analysis::resolve", [&] {
            return core::String("Resolved files: %1. Definition links: %2. Hover links: %3. Completion links: %4.")
                .arg(static_cast<uint64_t>(m_links->resolvedFiles.size()))
                .arg(static_cast<uint64_t>(m_links->declarationOfUse.size()))
                .arg(static_cast<uint64_t>(m_links->hoverLinks.size()))
                .arg(static_cast<uint64_t>(m_links->completionLinks.size()));
        });
    } catch (const ParseStopped&) {
        // A shutdown stopped the collection: the reparse that ran it ends without an analysis.
        throw;
    } catch (...) {
        // The body of `___main()` failed (reported where it failed) or the pool refused a task:
        // the links made so far stay, and the files are not marked, so a later call tries them
        // again (after a failed `___main()` it resolves nothing).
        fileMade();
        KESTRO_SERVER_LOG(core::Log::WARNING, kSource, "compiler::Analysis::resolve",
                          "There were errors during code resolving");
    }
}

void Analysis::resolveOne(const std::string& path) {
    {
        if (m_links->resolvedFiles.count(path) != 0) return;
    }
    resolveQuietly("compiler::Analysis::resolveOne",
                   [&] { resolve(false, [&path](const std::string& candidate) { return candidate == path; }); });
}

void Analysis::resolvePassive() {
    if (m_passiveResolved) return;
    m_passiveResolved = true;
    resolveQuietly("compiler::Analysis::resolvePassive", [&] {
        // resolve() itself leaves out the files resolved before.
        resolve(false, [](const std::string&) { return true; });
    });
}

// ---- token links ----

void Analysis::fileTokenLinks(const TokenLinks& links) {
    for (const auto& [token, node] : links) m_links->tokenLinks.emplace(token, node);
}

void Analysis::fileTokenLinks(TokenLinks&& links) {
    for (auto& [token, node] : links) m_links->tokenLinks.try_emplace(std::move(token), std::move(node));
}

std::shared_ptr<Analysis::Node> Analysis::lookupTokenLink(const TokenPtr& token) const {
    const auto found = m_links->tokenLinks.find(token);
    return found != m_links->tokenLinks.end() ? found->second.lock() : nullptr;
}

// ---- highlights ----

void Analysis::fileHighlights(const code_model::HighlightOverrides& overrides) {
    HighlightTable& table = m_links->highlights;
    for (const code_model::HighlightOverride& override : overrides) {
        if (override.token) table.set(override.token, override.over(table.kindOf(*override.token)));
    }
}

uint16_t Analysis::highlightOf(const Token& token) const {
    return m_links->highlights.kindOf(token);
}

const HighlightTable& Analysis::highlights() const {
    return m_links->highlights;
}

object_model::MethodPtr Analysis::lookupMethodDeclaration(const TokenPtr& token) const {
    return lockedEntry(m_links->declarations.methods, token);
}

object_model::ConstantPtr Analysis::lookupConstantDeclaration(const TokenPtr& token) const {
    return lockedEntry(m_links->declarations.constants, token);
}

std::shared_ptr<code_model::TypedValue> Analysis::lookupVariableDeclaration(const TokenPtr& token) const {
    return lockedEntry(m_links->variableDeclarations, token);
}

// ---- lookups at a position ----

std::pair<TokenPtr, TokenPtr> Analysis::lookupDefinitionLink(const std::string& path, uint64_t line,
                                                             uint64_t column) const {
    const TokenPtr token = findTokenAt(path, line, column, false);
    const auto found = linkAt(m_links->declarationOfUse, token, line, column);
    if (found == m_links->declarationOfUse.end()) return {};
    return {found->first, found->second};
}

std::shared_ptr<HoverGenerator> Analysis::lookupHoverLink(const std::string& path, uint64_t line,
                                                          uint64_t column) const {
    const TokenPtr token = findTokenAt(path, line, column, false);
    const auto found = linkAt(m_links->hoverLinks, token, line, column);
    return found != m_links->hoverLinks.end() ? found->second : nullptr;
}

CompletionList Analysis::completeAt(const std::string& path, uint64_t line, uint64_t column) const {
    CompletionList list;
    const PositionIndex* const significant = positionIndex(path, false);
    if (!significant) return list;
    const PositionIndex& index = *significant;
    const PositionIndex::Entry* chosen = index.at(line, column);
    if (!chosen) return list;
    // Behind a name and before a bracket or an operator, the name is what is being typed.
    if (chosen->token->kind != TokenKind::Identifier) {
        const PositionIndex::Entry* previous = index.previousOnLine(chosen);
        if (previous && endColumn(*previous->token) == column) chosen = previous;
    }
    const TokenPtr& token = chosen->token;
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
    // A copy of the producer runs: one that files links of its own may change the table.
    const auto found = m_links->completionLinks.find(token);
    const CompletionProducer producer = found != m_links->completionLinks.end() ? found->second : nullptr;
    if (producer) producer(list, prefix);
    return list;
}

std::vector<TokenPtr> Analysis::findReferences(const std::string& path, uint64_t line, uint64_t column,
                                               bool everywhere, bool withDeclaration, const std::string& stdlibPath,
                                               std::vector<const Token*>* files) {
    resolvePassive();
    return std::as_const(*this).findReferences(path, line, column, everywhere, withDeclaration, stdlibPath, files);
}

std::vector<TokenPtr> Analysis::findReferences(const std::string& path, uint64_t line, uint64_t column,
                                               bool everywhere, bool withDeclaration, const std::string& stdlibPath,
                                               std::vector<const Token*>* files) const {
    if (files) files->clear();
    const bool inStandardLibrary = path == stdlibPath;
    TokenPtr token = inStandardLibrary ? stdlibTokenAtLine(line) : findTokenAt(path, line, column, false);
    if (!token) return {};
    const LinkTables& links = *m_links;
    const auto isSymbol = [&](const TokenPtr& candidate) {
        const auto linked = links.declarationOfUse.find(candidate);
        return (linked != links.declarationOfUse.end() && linked->second) || links.usesOfDeclaration.count(candidate) != 0;
    };
    // With the cursor right behind a name (before a bracket or at the line's end) the name is
    // meant, as definitions and hovers read it.
    if (!inStandardLibrary && !isSymbol(token) && column == token->position.column) {
        const TokenPtr previous = previousToken(token);
        if (previous && previous->position.line() == line && endColumn(*previous) == column && isSymbol(previous))
            token = previous;
    }
    const auto linked = links.declarationOfUse.find(token);
    const bool isUse = linked != links.declarationOfUse.end() && linked->second;
    const TokenPtr declaration = isUse ? linked->second : token;
    const auto uses = links.usesOfDeclaration.equal_range(declaration);

    // The tokens found with the path of each one's file (looked up once per file), in the order
    // found; listed by path, line and column, and of the tokens at one place only the first found.
    struct Place {
        const std::string* path;
        uint64_t line;
        uint64_t column;
        TokenPtr token;
        const Token* file;
    };
    std::vector<Place> places;
    TokenFiles fileTokens;
    // Per file token, its path, or null when its tokens are not listed.
    std::unordered_map<const Token*, const std::string*> pathOfFile;
    const auto add = [&](const TokenPtr& found) {
        // A synthetic token stands nowhere in a document; a token of no file cannot be shown.
        if (!found || found->synthetic) return;
        const Token* file = fileTokens.fileOf(*found);
        if (!file) return;
        const auto [entry, added] = pathOfFile.try_emplace(file, nullptr);
        if (added) {
            const std::string& name = file->fileName();
            // The standard library's tokens carry its bare name; the editor knows it beside the
            // executable.
            const std::string* tokenPath = name.empty()           ? nullptr
                                           : name == "stdlib.k" ? &stdlibPath
                                                                : &m_pathOf(name);
            if (tokenPath && (everywhere || *tokenPath == path)) entry->second = tokenPath;
        }
        if (!entry->second) return;
        places.push_back(
            {entry->second, uint64_t{found->position.line()}, uint64_t{found->position.column}, found, file});
    };
    // Highlights always show the declaration; references only when asked, and only for a name
    // that links or is linked to (a keyword or a literal has no declaration to list).
    if (!everywhere || (withDeclaration && (isUse || uses.first != uses.second))) add(declaration);
    for (auto use = uses.first; use != uses.second; ++use) add(use->second);

    // A stable sort keeps the tokens of one place in the order found.
    std::stable_sort(places.begin(), places.end(), [](const Place& left, const Place& right) {
        if (left.path != right.path) {
            if (const int order = left.path->compare(*right.path); order != 0) return order < 0;
        }
        return left.line != right.line ? left.line < right.line : left.column < right.column;
    });
    std::vector<TokenPtr> result;
    result.reserve(places.size());
    if (files) files->reserve(places.size());
    const Place* previous = nullptr;
    for (Place& place : places) {
        if (previous && previous->line == place.line && previous->column == place.column &&
            (previous->path == place.path || *previous->path == *place.path)) {
            continue;
        }
        result.push_back(std::move(place.token));
        if (files) files->push_back(place.file);
        previous = &place;
    }
    return result;
}

TokenPtr Analysis::stdlibTokenAtLine(uint64_t line) {
    // The standard library text never changes while the process runs.
    static const std::unordered_map<uint64_t, TokenPtr> firstTokenOfLine = [] {
        std::unordered_map<uint64_t, TokenPtr> lines;
        const std::function<void(const TokenPtr&)> walk = [&](const TokenPtr& token) {
            if (!token) return;
            lines.emplace(token->position.line(), token);
            for (const TokenPtr& child : token->children) walk(child);
        };
        walk(type_library::TypeLibraryImpl::processLibrary().stdLibToken());
        return lines;
    }();
    const auto found = firstTokenOfLine.find(line);
    return found != firstTokenOfLine.end() ? found->second : nullptr;
}

}  // namespace compiler
