// compiler::Analysis: what one reparse made of the project, kept current in place until the next
// one. It holds the parsed and the failed file trees, the position tables, the object model with
// `___init()` and the root scope built for it, the editor links and the set of files whose bodies
// are resolved, and it answers every query the editor's requests make of them. It is no fixed
// value: a change of a document's blanks, or one inside a name or a literal, moves and edits its
// tokens and position tables in place (applyEdits, under the server's project lock), and a query
// that needs more links resolves more files into it. The server holds the current analysis by a
// shared pointer; a reparse builds a new one and drops its reference to the previous one, whose
// last owner frees it (in a few parts at once on the pool).
//
// Thread rule: main thread only (the thread that drives the server; the server's entry points
// assert it). Pool tasks work for it only while it waits: the parse tasks file their trees with
// the builder, which hands them over once they have ended; the tasks that fill the position
// tables write entries made for them beforehand; the resolution tasks report the nodes they
// make and the highlight kinds they give tokens to lists of their own, filed into the token links
// and the highlight table on this thread once the bodies are resolved (a resolution writes no
// token). The one exception is the preparation ahead of the open documents' tables for edits: its
// pool tasks read a document's tree and table beside this thread, which changes neither until the
// task has ended (an edit of the document waits for it, everything else that changes trees or
// tables stops it first). Only the last owner's destructor may run elsewhere (the free of a
// previous analysis on the pool).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/object_model/include_table.h"
#include "compiler/object_model/items.h"
#include "compiler/server/analysis/parsed_file.h"
#include "compiler/server/analysis/path_list.h"
#include "compiler/server/analysis/position_index.h"

namespace support {
class ThreadPoolManager;
}  // namespace support

namespace compiler {

class Token;
class InPlaceEdits;
class ObjectModel;
class HoverGenerator;
class CompletionList;
class LeftOutNames;
class ParseCache;
struct DeclarationTables;
struct IncludeLink;

class HighlightTable;

namespace code_model {
struct NoCodeGenerator;
struct HighlightOverride;
template <class G>
class BaseCommon;
struct TypedValue;
}  // namespace code_model

class Analysis {
public:
    using TokenPtr = std::shared_ptr<Token>;
    using Node = code_model::BaseCommon<code_model::NoCodeGenerator>;
    using FileMap = std::map<std::string, TokenPtr>;
    // Per path, the parse's value (parsed_file.h) whose tree and position tables the analysis uses.
    using ParsedFiles = std::map<std::string, std::shared_ptr<const ParsedFile>>;
    // The path of a document URI (or a path), as the document store converts it. Any thread; the
    // reference stays valid while the analysis lives.
    using PathOf = std::function<const std::string&(const std::string& uri)>;
    // Nodes of the code model by the token each was made from, in the order made (as
    // code_model::TokenLinks).
    using TokenLinks = std::vector<std::pair<TokenPtr, std::weak_ptr<Node>>>;
    struct LinkTables;

    // Whether the conversion gives a text itself (DocumentStore::isOwnPath), so that it need not
    // be asked: the walks over every file of a large project ask it for each.
    using IsOwnPath = bool (*)(std::string_view text);
    explicit Analysis(PathOf pathOf, IsOwnPath ownPath = nullptr);
    // The document store's conversion the analysis was made with.
    const std::string& pathOf(const std::string& uri) const { return m_pathOf(uri); }
    // The same for a text that outlives the use of the answer, which may be the text itself.
    const std::string& pathOfKept(const std::string& text) const {
        return m_ownPath && m_ownPath(text) ? text : m_pathOf(text);
    }
    // Frees the trees, the tables, the model and the links in a few parts at once on the pool
    // (what else still holds a part keeps it). Never throws: a failure is logged.
    ~Analysis();
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    // ---- files ----
    // A parse's result: a complete tree replaces the path's entry, a failed parse drops it and
    // keeps the partial tree (when there is one) beside the others for lookups.
    void fileParsed(const std::string& path, const TokenPtr& file);
    void fileFailed(const std::string& path, const TokenPtr& partial);
    // The maps of the files and their values, which the analysis of the next reparse takes over
    // (adoptFileMaps) once nothing reads this one: it files its results into them, so what did not
    // change is neither made again nor freed. This analysis keeps none.
    struct FileMaps {
        FileMap files;
        ParsedFiles tables;
        // The table of its includes, which the next build keeps when it finds the same.
        std::shared_ptr<const IncludeTable> includes;
    };
    FileMaps takeFileMaps();
    // A new analysis, before its build: the files of `maps` stand until its results are filed
    // (fileParsedAt, fileFailedAt, endFiling), the tables wait for the builder (takeAdoptedTables).
    void adoptFileMaps(FileMaps maps);
    ParsedFiles takeAdoptedTables() { return std::exchange(m_adoptedTables, {}); }
    std::shared_ptr<const IncludeTable> takeAdoptedIncludes() { return std::exchange(m_adoptedIncludes, nullptr); }
    // Whether the maps are the analysis's before (adoptFileMaps).
    bool adoptedFileMaps() const { return m_adopted; }
    // The adopted entry of a path, found by the parse task of the path, which lets go of its tree
    // when it parses the file anew (so that the tree goes beside the parse) and hands the entry
    // to the filing of its result. Any thread while the build's parse tasks run, each path's
    // entry by one task: the map keeps its shape until the results are filed.
    bool adoptedFile(const std::string& path, FileMap::iterator& at);
    // The results of the project's files filed at their adopted entries, in any order: a complete
    // tree replaces the entry's, a failed parse drops the entry (keeping the partial tree beside
    // the others). Then endFiling drops every entry no complete result was filed at (`filed`),
    // before the results of the paths without an entry are filed (fileParsed, fileFailed), and
    // gives back the trees that went or were replaced, for the caller to free on the pool.
    void fileParsedAt(FileMap::iterator at, const TokenPtr& file);
    void fileFailedAt(FileMap::iterator at, const TokenPtr& partial);
    std::vector<TokenPtr> endFiling(const std::vector<FileMap::iterator>& filed);
    // The complete trees (valid until the next parse's result is filed), and the number of
    // failed ones.
    const FileMap& parsedFiles() const;
    size_t failedFileCount() const;
    // The file token of a path: the complete tree, else the partial one of a failed parse, or empty.
    TokenPtr findFile(const std::string& path) const;
    // The files that the last build's `#include`s name, by directive (the trees keep the
    // directives as parsed); shared with the object model built over them.
    void setIncludes(std::shared_ptr<const IncludeTable> includes) { m_includes = std::move(includes); }
    const std::shared_ptr<const IncludeTable>& includes() const { return m_includes; }
    // The path of the file `directive` includes, or null.
    const std::string* includedPath(const Token& directive) const {
        return m_includes ? compiler::includedPath(*m_includes, directive) : nullptr;
    }

    // ---- position tables ----
    // Files a parse's value: a complete one replaces the path's entry and its position tables
    // (the value's), a failed one (the partial tree) is kept beside them for lookups.
    void storeParsedFile(const std::string& path, std::shared_ptr<const ParsedFile> parsed);
    // The same for a tree, its tables filled here (ParsedFile::make).
    void storeParsedFile(const std::string& path, const TokenPtr& fileToken, bool complete);
    // storeParsedFile(path, value) for every entry with a complete value; the map itself becomes
    // the tables' when there are none yet.
    void storeParsedFiles(ParsedFiles files);
    // The same for complete values whose trees the files' map holds already, each at its path:
    // the map becomes the tables' when there are none yet, with no walk.
    void adoptParsedFiles(ParsedFiles files);
    // The value whose tables the analysis answers from for a path, or null.
    std::shared_ptr<const ParsedFile> parsedFile(const std::string& path) const;
    // The token at a 1-based line and 1-based UTF-16 column of a parsed path, among all tokens or
    // only the significant ones, or empty. A position just behind a token still finds it when
    // whitespace or a comment follows the token.
    TokenPtr findTokenAt(const std::string& path, uint64_t line, uint64_t column, bool allTokens) const;
    // The position table of a parsed path (every lexeme, or the significant ones), or null.
    const PositionIndex* positionIndex(const std::string& path, bool allTokens) const;

    // ---- edits in place ----
    // Has a document's edits (in_place_edits.h), planned on its position table of all tokens,
    // carried out on its complete tree and both its position tables (InPlaceEdits::apply); kept
    // hover texts are written again when next asked for.
    void applyEdits(const InPlaceEdits& edits);
    // Before the first edit of a path's value taken in place: the value leaves `cache` (when it
    // is that path's entry there), and when this analysis then holds it alone it is marked edited
    // (no cache takes it again; the next build parses the path afresh) and true is returned. False
    // while another analysis (one being freed on the pool, say) or anyone else still shares it:
    // the edit is then declined and waits for the reparse. A value marked edited stays this
    // analysis's; a path without a value has nothing to share.
    bool takePrivate(const std::string& path, ParseCache* cache);
    // A change of the path was not taken in place: its trees and tables no longer follow its text
    // and take no edit until the next reparse replaces them.
    void markOutOfStep(const std::string& path) { m_outOfStep.insert(path); }
    bool followsText(const std::string& path) const { return m_outOfStep.count(path) == 0; }
    // The files that the memory budget left out of this analysis, in the order they were charged.
    void setLeftOutByBudget(std::vector<std::string> paths) { m_leftOutByBudget = std::move(paths); }
    const std::vector<std::string>& leftOutByBudget() const { return m_leftOutByBudget; }
    // The names that those files (or the files only they include) may declare, by their index
    // in leftOutByBudget; null when none is left out.
    void setLeftOutNames(std::shared_ptr<const LeftOutNames> names) { m_leftOutNames = std::move(names); }
    const std::shared_ptr<const LeftOutNames>& leftOutNames() const { return m_leftOutNames; }
    // Counts the edits taken in place; a hover text written before the last one may name places
    // that moved.
    uint64_t placesMoved() const { return m_placesMoved; }

    // ---- the tables prepared for edits ahead ----
    // Prepares the position tables of every lexeme of `paths` (the open documents, once the
    // analysis is published) for edits taken in place, one task on `pool` per path that reads the
    // path's tree and table while this thread goes on, so that the first edit finds them ready
    // and adopts the preparation in one step (applyEdits); an edit that comes while the task runs
    // waits for it, one that comes before it started prepares the table itself. A path that is
    // prepared, or has a preparation on its way, is left as it is. The analysis keeps the pool for
    // the preparations that an edit stops and starts again; without one (null) nothing is
    // prepared ahead.
    void prepareForEditsAhead(support::ThreadPoolManager* pool, const std::vector<std::string>& paths);
    // Stops the preparations ahead (but that of `except`) and drops what they made: one that did
    // not start never runs, a running one ends at its next check (every 4,096 tokens); returns
    // the paths stopped once none of them runs. Whatever changes a tree or a table of the
    // analysis calls it first: a reparse, a tree filed again, the destructor, and an edit taken
    // in place, which starts the others again once it is over (a document's tree may hold tokens
    // placed in another one's text).
    std::vector<std::string> stopPreparingAhead(const std::string& except = std::string());
    // Waits until every preparation ahead has ended (tests and benchmarks: an edit waits itself).
    void awaitPreparationsAhead();
    // For tests: called by each preparation ahead on the pool once its walks are over, before it
    // hands its result over, with a function that blocks until an edit of its path waits for it
    // (true) or the preparation is to stop (false).
    using PreparationHold = std::function<void(const std::function<bool()>& untilAwaited)>;
    void setPreparationHold(PreparationHold hold) { m_preparationHold = std::move(hold); }
    // For tests: called by each preparation ahead on the pool before it starts (while an edit of
    // its path still finds it queued).
    using PreparationStartHold = std::function<void()>;
    void setPreparationStartHold(PreparationStartHold hold) { m_preparationStartHold = std::move(hold); }

    // ---- the model ----
    // The object model built from the files, `___init()` and the root scope made for it.
    void setObjectModel(std::shared_ptr<ObjectModel> model) { m_objectModel = std::move(model); }
    void setInitMethod(object_model::MethodPtr init) { m_initMethod = std::move(init); }
    void setInitBody(std::shared_ptr<Node> initScope) { m_initBody = std::move(initScope); }
    const std::shared_ptr<ObjectModel>& objectModel() const { return m_objectModel; }
    // What a reparse may carry over of this analysis's model (ObjectModel::carryOver): the
    // builder's holder of the model (the files, includes, root and start file it borrows, and the
    // model) and the settings of the parses it was built over; once a reparse's reset took them,
    // the type library's project entries too (type_library::TypeLibraryImpl::restore).
    struct ModelKeep {
        std::shared_ptr<void> holder;
        std::shared_ptr<ObjectModel> model;
        std::shared_ptr<const ParseSettings> settings;
        // The declarations filed with the model, which a carry changes for the files it changed.
        std::shared_ptr<DeclarationTables> declarations;
        // The links of the directives below `___main`, which a carry may keep (setIncludeLinks).
        std::shared_ptr<std::vector<IncludeLink>> includeLinks;
        std::shared_ptr<void> libraryMaps;
        std::shared_ptr<void> libraryEngineState;
        size_t libraryBuiltNames = 0;
        // What a build that carried the model over let go of (the old trees of the changed files,
        // the engine state that the reset had put in the library), for the caller to free.
        std::vector<std::shared_ptr<void>> leftOver;
    };
    void setModelKeep(std::shared_ptr<void> holder, std::shared_ptr<const ParseSettings> settings) {
        m_modelHolder = std::move(holder);
        m_modelSettings = std::move(settings);
    }
    // The model and what it was built over, taken out of the analysis (which has no model from
    // then on), when the model can be carried over; else nothing, and the analysis keeps it.
    std::optional<ModelKeep> takeModelKeep();
    const object_model::MethodPtr& initMethod() const { return m_initMethod; }
    const std::shared_ptr<Node>& initBody() const { return m_initBody; }
    // The start file the model was built from: its generated `___main()` holds the top-level
    // statements of every project file, each under a file token of its own path (empty before a
    // model build).
    void setStartFile(std::string path) { m_startFile = std::move(path); }
    const std::string& startFile() const { return m_startFile; }
    // Files the declarations of the registry's project classes, global methods and constants (or
    // takes those a carry of the model kept), and the local variables of `___main()`, by their
    // name tokens.
    void fileDeclarationLinks(std::shared_ptr<DeclarationTables> carried = nullptr);
    void fileMainVariables();

    // The links of the directives below `___main` that a carry of the model kept, which the
    // resolution with `___main` takes instead of walking them; it keeps the ones it made.
    void setIncludeLinks(std::shared_ptr<std::vector<IncludeLink>> links) { m_includeLinks = std::move(links); }

    // ---- code resolution ----
    // Resolves the method bodies of the files not yet resolved for which `accept` holds (and
    // `___main()` first when `withMain`), then collects their editor links.
    void resolve(bool withMain, const std::function<bool(const std::string& path)>& accept);
    // Resolves one path unless it is resolved; every file once (references and highlights need
    // every link). Both end quietly.
    void resolveOne(const std::string& path);
    void resolvePassive();
    bool isPassiveResolved() const { return m_passiveResolved; }
    void setPassiveResolved(bool resolved) { m_passiveResolved = resolved; }

    // ---- editor links ----
    // Files the nodes a resolution made, in their order: a token keeps the first node filed for it.
    void fileTokenLinks(const TokenLinks& links);
    // The same, taking the entries out of `links` (those filed before stay in it).
    void fileTokenLinks(TokenLinks&& links);
    std::shared_ptr<Node> lookupTokenLink(const TokenPtr& token) const;
    // Files the highlight kinds a resolution gave tokens, in their order: each follows the ones
    // filed before it (code_model::HighlightOverride::over), so a token's last one holds.
    void fileHighlights(const std::vector<code_model::HighlightOverride>& overrides);
    // The kind the editor shows for a token: the one the resolutions so far gave it, else its own.
    uint16_t highlightOf(const Token& token) const;
    const HighlightTable& highlights() const;
    object_model::MethodPtr lookupMethodDeclaration(const TokenPtr& token) const;
    object_model::ConstantPtr lookupConstantDeclaration(const TokenPtr& token) const;
    std::shared_ptr<code_model::TypedValue> lookupVariableDeclaration(const TokenPtr& token) const;

    // ---- lookups at a position ----
    // Links at a 1-based line and UTF-16 column of a path: (use, declaration), both empty when
    // there is none; the hover generator there, or empty.
    std::pair<TokenPtr, TokenPtr> lookupDefinitionLink(const std::string& path, uint64_t line, uint64_t column) const;
    std::shared_ptr<HoverGenerator> lookupHoverLink(const std::string& path, uint64_t line, uint64_t column) const;
    // The items that the producer of the token at the position adds for the text typed so far:
    // the part of a name before the cursor, empty at other tokens; nothing past a name with a
    // blank between.
    CompletionList completeAt(const std::string& path, uint64_t line, uint64_t column) const;
    // The declaration at the position and its uses, among the files resolved so far (every use is
    // listed only once resolvePassive() has run): from all files (`everywhere`), with the
    // declaration itself only when `withDeclaration` and the position names a linked symbol; or
    // only the places in this path, the declaration among them. Sorted by path, line and column,
    // each place once; synthetic tokens and tokens of no file are left out. A position right
    // behind a name that is followed by another token names that name. `stdlibPath` is the path
    // the editor knows the standard library under (its tokens carry the bare name "stdlib.k"):
    // at that path the position is the first token of its line, and its tokens are listed under
    // that path. `files`, when given, receives the file token of each token listed (the one
    // Token::fileName reads), in the same order.
    std::vector<TokenPtr> findReferences(const std::string& path, uint64_t line, uint64_t column, bool everywhere,
                                         bool withDeclaration, const std::string& stdlibPath,
                                         std::vector<const Token*>* files = nullptr) const;
    // The same after resolvePassive(), for a caller that holds the analysis to change.
    std::vector<TokenPtr> findReferences(const std::string& path, uint64_t line, uint64_t column, bool everywhere,
                                         bool withDeclaration, const std::string& stdlibPath,
                                         std::vector<const Token*>* files = nullptr);
    // The first token of the standard library text on a line (1-based), or empty.
    static TokenPtr stdlibTokenAtLine(uint64_t line);

    // ---- the project file list ----
    // The complete files the start file reached (open documents outside the project are not in
    // it), sorted; what a workspace command walks and the client is told.
    PathList& projectFileList() { return m_projectFileList; }
    const PathList& projectFileList() const { return m_projectFileList; }

    // ---- direct access, for the builder of the analysis and for tests ----
    FileMap& projectFiles() { return m_projectFiles; }
    FileMap& failedFiles() { return m_failedFiles; }
    LinkTables& links() { return *m_links; }
    // The table of every lexeme of a path, which edits change in place, or null.
    PositionIndex* editedTable(const std::string& path, bool allTokens);

private:
    const PathOf m_pathOf;
    const IsOwnPath m_ownPath;
    FileMap m_projectFiles;
    // The trees that left the adopted maps while results were filed (endFiling hands them over).
    std::vector<TokenPtr> m_unfiled;
    FileMap m_failedFiles;
    PathList m_projectFileList;
    std::shared_ptr<const IncludeTable> m_includes;
    // The values of the complete files whose position tables the analysis answers from.
    ParsedFiles m_tables;
    // The tables of the analysis before, until the builder takes them.
    ParsedFiles m_adoptedTables;
    std::shared_ptr<const IncludeTable> m_adoptedIncludes;
    bool m_adopted = false;
    std::shared_ptr<ObjectModel> m_objectModel;
    std::shared_ptr<void> m_modelHolder;
    std::shared_ptr<const ParseSettings> m_modelSettings;
    object_model::MethodPtr m_initMethod;
    std::shared_ptr<Node> m_initBody;
    std::string m_startFile;
    std::unique_ptr<LinkTables> m_links;
    std::shared_ptr<std::vector<IncludeLink>> m_includeLinks;
    bool m_passiveResolved = false;
    std::set<std::string> m_outOfStep;
    std::vector<std::string> m_leftOutByBudget;
    std::shared_ptr<const LeftOutNames> m_leftOutNames;
    uint64_t m_placesMoved = 0;
    // A preparation ahead of one path, shared with its pool task (analysis_edits_ahead.cpp).
    struct PreparationAhead;
    // Adopts the preparation ahead of `path` into `all` (waiting for it while it runs) or drops
    // the one that did not start.
    void takePreparationAhead(const std::string& path, PositionIndex& all);
    std::unordered_map<std::string, std::shared_ptr<PreparationAhead>> m_preparationsAhead;
    PreparationHold m_preparationHold;
    PreparationStartHold m_preparationStartHold;
    // The pool of the last preparations ahead, which an edit starts again on.
    support::ThreadPoolManager* m_preparationPool = nullptr;
};

}  // namespace compiler
