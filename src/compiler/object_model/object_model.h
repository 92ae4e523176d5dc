// The object model of a project as the checks and the constant passes use it: type resolution
// with its "did you mean" suggestions, the object model's reports, the searches for similar
// names, the project-wide checks of class names, global method attributes and similar
// overloads, and the resolver of compile-time constants that knows the current method.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/ast_processor.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/include_table.h"
#include "compiler/object_model/items.h"
#include "compiler/object_model/outline_pairs.h"
#include "compiler/placed_tokens.h"
#include "compiler/token.h"

namespace compiler {

class ObjectModel {
public:
    // The parsed project files: path to root token (empty when the file's parse failed).
    using FileMap = std::map<std::string, TokenPtr>;

    // An object model over the parsed files of one reparse and the files their `#include`s name;
    // the four are borrowed, not owned.
    ObjectModel(const FileMap& files, const IncludeTable& includes, const std::string& root,
                const std::string& startFile);
    // An object model without files, for checks on items made by hand.
    ObjectModel();

    // Builds the project's object model in the library's project scope: classes and `___main`,
    // the structures, type ids, then the constants' values. An error in a declaration is reported
    // and leaves that declaration out (or its class without the base it names), so every other
    // item is built as usual; complete() tells whether none was found. Throws
    // std::runtime_error when the start file is not among the files, and ParseStopped, the model
    // unfinished, once the pool's work is to stop (support::ThreadPoolManager::requestStop): the
    // build looks at the stop between its phases and at each class of the steps over classes.
    void build();
    // Whether the last build found no error that the declarations' reports stand for.
    bool complete() const { return m_complete; }

    // --- the model kept across parses ---
    // Whether the model may be carried over to new parses of its files: its last build (or carry)
    // ended, and nothing has moved its tokens since (see keepNoLonger).
    bool carriable() const { return m_carriable; }
    // From now on the model is not carried over.
    void keepNoLonger() { m_carriable = false; }
    // An edit taken in place respelled a name or a literal of `declaration` (respelledDeclaration),
    // which the model read as it was: the next carry takes it as changed.
    void respelledInPlace(const Token& declaration) { m_respelled.insert(&declaration); }
    const RespelledDeclarations& respelled() const { return m_respelled; }
    // Edits taken in place moved the places of the document `path` (its tokens, and the model's
    // tokens placed among them): the places of the model's record of its reports, and of their
    // notes, in that document move the same way (`place` gives a place's new line and column).
    using PlaceMove = std::function<std::pair<uint64_t, uint64_t>(uint64_t line, uint64_t column)>;
    void movePlaces(const std::string& path, const PlaceMove& place);
    // Takes the model to new parses of the project's files, as a build over them would make it,
    // when each file whose parse changed (`changed`: the pairs of its old and its new outline)
    // changed only inside method bodies that declare nothing (outline_pairs.h), and its library
    // (the type library's project scope, which the caller has given back its entries: see
    // type_library::TypeLibraryImpl::restore) is the one the model was built in; the files and
    // the includes are the new ones, borrowed as the constructor's. The model's items and tables
    // take the new parses' tokens where they held the old ones, the constant passes run again
    // over the changed bodies, and the build's reports are filed again in their order. False
    // when the model cannot be carried (not carriable, or a changed body's constant passes
    // report, before or after): then the model and the library's project scope are to be
    // dropped, and a build over the new parses made in their place.
    bool carryOver(const FileMap& files, const IncludeTable& includes, const std::vector<const OutlinePairs*>& changed);

    // The global constant of that name in the installed type library, or an empty pointer.
    static object_model::ConstantPtr findConstant(const std::string& name);

    // --- types written in the source ---
    // The type a type token names (a name or generic[element, ...]); empty, with an error
    // reported, when it names no usable type. `classesOnly` restricts the suggestions.
    object_model::TypePtr resolveType(const TokenPtr& token, bool classesOnly = false) const;
    // The same; throws CompilerError on failure unless compilation is permissive.
    object_model::TypePtr resolveDeclaredType(const TokenPtr& token, bool classesOnly = false) const;
    // The library's types whose names are nearest to `wanted` (at most half its length away).
    static object_model::TypeMap forEachType(const std::string& wanted, bool classesOnly);
    // One entry "`NAME`" per candidate at its class's declaration, in name order.
    static RelatedList listTypeCandidates(const object_model::TypeMap& candidates);
    // Appends "...  did you mean: A," ... " or" ... "?" entries for `entries` to `related`.
    static void addDidYouMean(const RelatedList& entries, RelatedList& related);

    // --- reports ---
    static void reportDiagnostic(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                                 const core::String& message, RelatedList related = {});
    static void reportDiagnostic(DiagnosticSetting (ProgramOptions::*setting)() const,
                                 const core::SourceInfo& checker, const core::SourceInfo& location,
                                 const core::String& message, RelatedList related = {});

    // One search for names similar to a wanted name: candidates at the best distance so far.
    struct SuggestionCollector {
        explicit SuggestionCollector(std::string wantedName)
            : wanted(std::move(wantedName)), bestDistance(wanted.size() / 2) {}
        std::string wanted;
        uint64_t bestDistance;
        RelatedList candidates;
    };
    // Offers one candidate each; its entry is built only when it is at the best distance.
    static void addRelatedInfo(SuggestionCollector& collector, const object_model::MethodPtr& method);
    // Offers, in signature order, every global method of the library that `accept` takes: the
    // same as the method's addRelatedInfo for each, without measuring every name. `accept` is
    // asked only about methods near enough.
    static void offerGlobalMethods(SuggestionCollector& collector,
                                   const std::function<bool(const object_model::MethodPtr&)>& accept);
    static void addRelatedInfo(SuggestionCollector& collector, const std::string& name,
                               const core::SourceInfo& location);
    static void addRelatedInfoMember(SuggestionCollector& collector, const std::string& member,
                                     const core::SourceInfo& location);
    static void addRelatedInfo(SuggestionCollector& collector, const object_model::PropertyPtr& property,
                               const core::SourceInfo& location);
    static void addRelatedInfo(SuggestionCollector& collector, const object_model::TypePtr& type,
                               const core::SourceInfo& location);
    static void addRelatedInfoCast(SuggestionCollector& collector, const object_model::TypePtr& target,
                                   const core::SourceInfo& location);

    // --- project-wide checks ---
    // A class may not take the name of an existing type: reports, and false, when it does.
    static bool checkType(const std::string& className, const TokenPtr& declaration);
    // The `override` and `abstract` attributes of global methods against the global events.
    static void checkGlobalMethodsAttributes();
    // The same for one global method, filed under `signature`.
    static void checkGlobalMethodAttributes(const std::string& signature, const object_model::MethodPtr& method);
    // Overloads that differ only in numeric argument types, per file order and class chain.
    static void checkSimilarOverloads();
    // The same for the global methods of one name.
    static void checkSimilarGlobalOverloads(const std::string& name);
    // The same for the visible instance methods of one name of a project class.
    static void checkSimilarClassOverloads(const object_model::Class<object_model::Compiler>& projectClass,
                                           const std::string& name);
    // Every project class, in name order, that reaches itself through its superclasses is reported;
    // false when one was.
    static bool checkInheritanceCycles();
    // Cuts the superclass link of the first class, in name order, of every reported cycle (that
    // class derives from the default base instead), so that the classes can be freed and later
    // walks meet a root.
    static void breakInheritanceCycles();

    // The class that a declared class derives from when the base it names cannot be one: the
    // root of the engine's objects, "baseobj" (empty without a library that declares it).
    static object_model::ClassPtr defaultBase();

    // --- type ids ---
    // Numbers every class below the root "baseobj" so that an ancestor's id is a binary prefix of
    // its descendants' ids; a hierarchy too deep for 63 bits gets consecutive numbers instead.
    static void generateTypeIds();
    class TypeIdNode;

    class FullConstantResolver;

    // One `instance` declaration's class and, when the instance is a class member, the property
    // that stands for it.
    struct InstanceClass {
        object_model::ClassPtr instanceClass;
        object_model::PropertyPtr property;
    };
    const std::vector<InstanceClass>& instanceClasses() const { return m_instances; }

    // What the build found of one `instance` declaration, kept here and not in its tokens: whether
    // it is a class member, the name of the class the instance finally has (when its type names
    // one: the generated name of an instance with members of its own, else the type's), and the
    // member declarations that its block holds (the methods its class took, in their order). The
    // block runs as the instance's set-up, where a member declaration is no statement: the
    // members stay in the block as parsed, and the walks of the set-up pass over them.
    struct InstanceFacts {
        bool member = false;
        bool named = false;
        std::string className;
        std::vector<const Token*> members;
    };
    // The facts of the declaration whose `instance` token this is; null for one the build did
    // not reach.
    const InstanceFacts* instanceFacts(const Token& declaration) const {
        const auto found = m_instanceFacts.find(&declaration);
        return found == m_instanceFacts.end() ? nullptr : &found->second;
    }

    // --- what the constant passes made of the parse's tokens ---
    // The parses are left as they were parsed, so that they can be kept and shared; where a
    // constant pass would change one, it makes a stand-in that the model keeps here, keyed by the
    // token it stands in for:
    // * a late compile-time constant in a method body (`#method_name`, `#method_signature`,
    //   `#method`, `#type_of`): the literal of its value, with the constant's token as its role
    //   "original";
    // * a tween name that the tween class declares: the `tween::NAME` node, a synthetic `tween`
    //   and the name's token as its two children;
    // * a declared constant's value expression: a copy of it, folded as far as it folds (the
    //   constant's value is read from it).
    // A stand-in holds the parse's tokens without adopting them, and names the replaced token's
    // parent as its own, so that it belongs to the same file and declaration. The copies keep the
    // places of the tokens they copy; none is a lexeme of the flat chain, whose tokens (and so the
    // position tables and the links filed under them) stay the parse's. The code model builds its
    // nodes from the stand-ins where it meets the tokens they stand in for.
    TokenPtr rewriteOf(const Token& token) const {
        const auto found = m_rewrites.find(&token);
        return found == m_rewrites.end() ? TokenPtr() : found->second;
    }
    const TokenRewrites& rewrites() const { return m_rewrites; }

    // --- what the model hangs below the classes' declarations ---
    // The declaration tokens of the generated methods of the class declared by `declaration` (a
    // `define` or an `instance`), in the order the class added them: `___constructor` (which holds
    // the statements of the class body) first when there is one, then the special methods. Each
    // names the class's declaration as its parent; the declaration does not list them among its
    // children. Null when the model generated none there.
    const std::vector<TokenPtr>* generatedDeclarationsOf(const Token& declaration) const {
        const auto found = m_generated.find(&declaration);
        return found == m_generated.end() ? nullptr : found->second.get();
    }
    // The parent that the model gives `token`: the constructor body for a statement of a class
    // body (which the body lists without adopting it: the statement stays in the class's block,
    // as parsed), the model's file token for a statement outside methods or an `#include` of a
    // file that the start file reaches (which that token lists without adopting it: it stays in
    // its file's root, as parsed), and otherwise the token's own parent.
    TokenPtr parentOf(const Token& token) const;
    // The tokens the model holds beside the parse's trees that the in-place edits are to move with
    // the parse's tokens: the stand-ins of the rewrites, the generated declarations and `___main`'s
    // declaration: a view of the model's own tables, valid while the model is.
    PlacedTokens placedTokens() const { return PlacedTokens(m_rewrites, m_generated, m_mainDeclaration); }

    // --- what the model hangs below the start file ---
    // The declaration token of `___main`, the model's own: the keyword, its name, the argument
    // list and `override` on line 1, then the body, which holds the start file's model token. It
    // names the start file's token as its parent without being among its children. Null before a
    // build reached the start file.
    const TokenPtr& mainDeclaration() const { return m_mainDeclaration; }

    // The file name token that an `#include` directive names its file by (its last child, as
    // parsed), or null for one that names none.
    static TokenPtr fileNameOf(const Token& directive) {
        return directive.children.empty() ? TokenPtr() : directive.children.back();
    }
    // The model's file token of the file that the `#include` directive whose token this is
    // brought in, null for one that brought in none (its file was brought in before, is not
    // there, or the directive names none). The file token stands after its directive in the
    // including file's token (the directive keeps its children as parsed), its parent link up to
    // the directive.
    TokenPtr includedFileOf(const Token& directive) const {
        const auto found = m_includedFiles.find(&directive);
        return found == m_includedFiles.end() ? TokenPtr() : found->second.lock();
    }

private:
    using VisitedFiles = std::unordered_set<std::string>;
    class CarryOver;
    struct MemberCarry;

    // Whether a report of the last build is placed in the lines of a declaration of `path`, or
    // points there.
    bool reportedIn(const std::string& path, const Token& declaration) const;
    // The members of classes' blocks that changed, went or came (OutlinePairs::members), the new
    // ones made (and a method resolved), tentatively; false when a carry cannot take one of them.
    bool prepareMembers(const std::vector<const OutlinePairs*>& changed, std::vector<MemberCarry>& members);
    // The properties among them that went or changed taken out of their constructors' lists.
    void unlistMembers(const std::vector<MemberCarry>& members);
    // Those members filed in their classes where a build files them (a property listed by its
    // class's constructor, which `visits` gets to run the constant passes over it), and checked
    // as it checks them; false when one would report.
    bool redeclareMembers(const std::vector<MemberCarry>& members,
                          std::vector<std::pair<object_model::MethodPtr, TokenPtr>>& visits);

    // The phases of build(), whose reports it keeps.
    void buildPhases();

    // The build's phases.
    void buildClasses(bool& result);
    void buildStructures(bool& result);
    void buildStructures(const TokenPtr& parent, const TokenPtr& collectingBody,
                         const object_model::ClassPtr& enclosingClass, bool& result);
    // Resolves the declared classes' members, then the instances' bases and members; false when
    // one of them reported an error.
    bool resolveClasses(const std::vector<object_model::ClassPtr>& declared);
    void resolveConstants();
    // The methods whose bodies the constant passes visit after `___main`'s, in their order: the
    // project's global methods, then the project classes' own methods.
    void forEachConstantPassMethod(const std::function<void(const object_model::MethodPtr&)>& visit) const;
    // The values of the project's constants folded again, as the build folds them (a carry over a
    // changed constant): their values and the stand-ins of their expressions go, and the pass runs
    // again; false when it reports.
    bool refoldConstants(AST_Processor& processor, FullConstantResolver& resolver);
    // The start file walk: the model's file token of each file lists the file's top-level
    // statements that are not declarations, without adopting them (they stay in the file's root,
    // as parsed), each first `#include` of a file (as the include table names it) followed there
    // by the included file's own token, which lists its statements.
    TokenPtr includeFile(VisitedFiles& visited, const TokenPtr& fileRoot, bool& result);
    void scanFile(VisitedFiles& visited, const TokenPtr& fileToken, const TokenPtr& fileRoot, bool& result);
    // A class whose declaration a class of the same name, earlier in build order, left out: it is
    // reported where that class is declared too, and registered under no name (only under its
    // file), so that it keeps its members, their editor links and its bodies' reports.
    void leaveOut(const object_model::ClassPtr& declared, const TokenPtr& declaration);
    // The classes of `classes` in their order, then the left-out ones in the order they came.
    std::vector<object_model::ClassPtr> withLeftOut(const std::map<std::string, object_model::ClassPtr>& classes) const;
    object_model::ClassPtr leftOutClassOf(const TokenPtr& declaration) const;

    const FileMap* m_files;
    const IncludeTable* m_includes;
    const std::string* m_root;
    const std::string* m_startFile;
    std::vector<InstanceClass> m_instances;
    // By the `instance` token of each declaration the structure walk reached.
    std::unordered_map<const Token*, InstanceFacts> m_instanceFacts;
    // By each `#include` token that brought in a file, that file's model token (held by the
    // including file's, so that the trees stay their tokens' last owners).
    std::unordered_map<const Token*, std::weak_ptr<Token>> m_includedFiles;
    // The left-out classes in the order they came, and by their declaration tokens.
    std::vector<object_model::ClassPtr> m_leftOut;
    std::unordered_map<const Token*, object_model::ClassPtr> m_leftOutByDeclaration;
    bool m_complete = true;
    // The names given so far to instance classes that have members of their own and no base.
    uint64_t m_rootlessInstanceNames = 0;
    // While the structure walk runs: the method bodies in which it would find no declaration,
    // which it passes over.
    std::unordered_set<const Token*> m_inertBodies;
    // While the classes' bases are resolved (one at a time, registering no type but a specialised
    // one, which empties it): the suggestions for each name that did not resolve, so that many
    // classes on one missing base search the types once.
    std::unordered_map<std::string, RelatedList>* m_baseSuggestions = nullptr;
    TokenRewrites m_rewrites;
    // By a class's declaration, the class's own list of its generated declarations (which the
    // entry keeps alive with its class).
    PlacedTokens::Generated m_generated;
    // By each statement of a class body, the constructor body that lists it (held by its class).
    std::unordered_map<const Token*, std::weak_ptr<Token>> m_heldStatements;
    TokenPtr m_mainDeclaration;
    // By the root of each file that the start-file walk reached, the model's token of that file,
    // which lists the root's statements but its declarations (one entry a file, not one a
    // statement).
    std::unordered_map<const Token*, std::weak_ptr<Token>> m_fileTokensByRoot;
    // What the last build reported, in its order (a carry files it again), and the method bodies
    // whose constant passes reported (a carry over a change of one of them is refused).
    ReportEvents m_reports;
    std::unordered_set<const Token*> m_reportingBodies;
    // Whether the pass that folds the declared constants' values reported (a carry over a changed
    // constant, which runs it again, is refused then).
    bool m_constantsReported = false;
    bool m_carriable = false;
    // The declarations of the current trees that edits taken in place respelled since the build.
    RespelledDeclarations m_respelled;
};

// The resolver of the object-model phase: it adds the current method (set before each method body
// and not cleared afterwards) to what the per-file resolver knows.
class ObjectModel::FullConstantResolver : public AST_Processor::MinimalConstantResolver {
public:
    FullConstantResolver(const std::string* projectRootText, const std::string* startFileText)
        : MinimalConstantResolver(projectRootText, startFileText) {}

    void setCurrentMethod(const object_model::MethodPtr& method) { m_method = method; }
    const object_model::MethodPtr& currentMethod() const { return m_method; }

    std::string methodName() const override;
    std::string methodSignature() const override;
    // The nearest enclosing declaration of `token`: the declared name of a `define`, the type of
    // an `instance`, the class of the current method inside a `method`; empty outside all three.
    std::string typeOf(const TokenPtr& token) const override;
    // Looked up in the installed type library when asked (it is rebuilt with the project, so
    // nothing of it is kept); without a library there are no classes and no constants.
    ConstantLookup findConstant(const std::string& typeName, const std::string& name) const override;
    // The installed library's global constants and the constants of its types' classes that
    // have no value yet; none without a library.
    std::map<std::string, PendingConstant> pendingConstants() const override;

private:
    object_model::MethodPtr m_method;
};

}  // namespace compiler

namespace object_model {

// One diagnostic with an empty code and exactly one related entry.
void reportDiagnostic(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                      const core::String& message, const core::SourceInfo& relatedLocation, const char* relatedText);

// An optional diagnostic with three related entries in argument order: nothing at level 0,
// otherwise at the option's level with its name as code.
void reportIfEnabledWithThreeRelated(DiagnosticSetting (ProgramOptions::*setting)() const,
                                     const core::SourceInfo& checker, const core::SourceInfo& location,
                                     const core::String& message, const core::SourceInfo& firstLocation,
                                     const core::string::Formatter& first, const core::SourceInfo& secondLocation,
                                     const core::string::Formatter& second, const core::SourceInfo& thirdLocation,
                                     const core::string::Formatter& third);

}  // namespace object_model
