// The registry of every type, global function, global constant and global event that the
// analysis knows. It is built once per process from the engine's declarations and renders them
// as the standard library text "stdlib.k" on first demand; every reparse adds the project's own
// classes, functions and constants and starts by returning to that engine state. Readers take the
// registry through instance().
//
// The registry knows nothing of the declarations: they sit above it and hand it their entries and
// their rendering through EngineDeclarations (the root declaration builds those, and with them
// the process's registry, processLibrary()).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/items.h"
#include "core/owner_thread.h"
#include "core/string_distance.h"

namespace compiler {
class Token;
}

namespace type_library {

// Threads. m_lock guards every live map (names, types, ids, functions, static methods,
// signatures, constants, events, project classes, the per-file maps); the snapshot and the engine
// items' state are written by the constructor only and read without it.
// - Lookups (the find... members, getBuiltinType, commonType, forEachType, nearestTypeNames) take
//   it shared, run on any thread at any time and hand out copies of shared pointers, never
//   references. nearestTypeNames keeps its answers under a lock of their own, which it takes
//   while it holds m_lock.
// - Every writer takes it unique. addTypeName runs on any thread: body resolution on the pool
//   registers the container instantiations it meets. The other writers (addType, setTypeId,
//   addConstant, addGlobalMethod, addGlobalMethodByName, registerGlobalEvents, the index...
//   members, reset, releaseProjectBodies) are build steps: the constructor, the reset that
//   starts a reparse, the object model's build phases. They run on the owner thread (the one
//   that made the registry: the server's main thread) while no resolution task runs.
// - The whole-map accessors ("the registries") are read after the lock is gone, so only while
//   nothing writes that map: on the owner thread while no resolution task runs. Resolution tasks
//   also read globalMethods() and globalConstants(): only build steps write those, and the owner
//   thread waits for its resolution tasks before its next step.
// - Builds with thread checks (debug and sanitizer builds) check the owner thread in the build
//   steps and the accessors (but those two).
// - No member holds the lock while it calls out (a visitor, a callback, a signature text, which
//   may look types up) or calls another member that locks: a second shared acquisition on one
//   thread deadlocks once a writer queues between the two. Shared work goes through private
//   ...Locked helpers, whose caller holds the lock.
class TypeLibraryImpl {
public:
    using ClassMap = std::map<std::string, object_model::ClassPtr>;
    using FileClassMap = std::multimap<std::string, object_model::ClassPtr>;
    using FileMethodMap = std::multimap<std::string, object_model::MethodPtr>;
    using FileConstantMap = std::multimap<std::string, object_model::ConstantPtr>;

    // The engine's own entries, as the declarations make them before any type is declared: every
    // built-in type under its own name (`types`) and under its names and aliases (`names`), the
    // type ids in binding order, the global constants and the global functions by name (neither
    // filed under a file; the functions are indexed by signature when an object model is built).
    struct EngineEntries {
        object_model::TypeMap names;
        object_model::TypeMap types;
        std::vector<std::pair<object_model::TypePtr, uint64_t>> ids;
        object_model::ConstantMap constants;
        object_model::MethodMultimap functions;
    };
    // What the standard library text is rendered from: the engine state's maps.
    struct EngineMaps {
        const object_model::TypeMap& names;
        const object_model::TypeMap& types;
        const object_model::MethodMultimap& functions;
        const object_model::ConstantMap& constants;
    };
    // The rendered text and its file token (one declaration token per written item).
    struct Rendering {
        std::string text;
        std::shared_ptr<compiler::Token> file;
    };
    // How the engine state is made and rendered; supplied from above the registry.
    struct EngineDeclarations {
        // The entries (called first, on the constructing thread).
        EngineEntries (*entries)();
        // Runs every type declaration on the process's class objects, once the entries are in:
        // the declarations look names up in the registry (installed by then) and register
        // global events with it.
        void (*declareTypes)();
        // Renders "stdlib.k" from the engine state (see renderStandardLibrary()).
        Rendering (*render)(const EngineMaps& engine);
    };

    // Takes the declarations' entries, runs their type declarations, adds the generated `___init`
    // and `___shutdown` and keeps a snapshot of that state; "stdlib.k" is rendered later, by
    // renderStandardLibrary(), because it costs more than the declarations themselves. Throws
    // std::runtime_error "Multiple instances of a singleton created" while another registry
    // exists; a failure leaves no registry installed.
    explicit TypeLibraryImpl(const EngineDeclarations& declarations);
    virtual ~TypeLibraryImpl();
    TypeLibraryImpl(const TypeLibraryImpl&) = delete;
    TypeLibraryImpl& operator=(const TypeLibraryImpl&) = delete;

    // The installed registry, or null while none exists. It is installed when its construction
    // starts: no other thread may use it through here before the constructor has returned.
    static TypeLibraryImpl* instance();
    // The process's registry, built on the first call from the engine's declarations, whose
    // thread owns it. The engine's class objects are shared by the whole process and a
    // declaration fills them once, so every server of the process uses this one registry (reset
    // at each reparse) instead of declaring again. Defined with the root declaration, which
    // knows the declarations; the registry's own code never calls it.
    static TypeLibraryImpl& processLibrary();

    // --- lookups, any thread; a miss is an empty pointer ---
    // The type of a name or alias.
    object_model::TypePtr findType(const std::string& name) const;
    object_model::TypePtr findTypeById(uint64_t id) const;
    // The built-in type of a kind (class kind 12: the root class); empty above the last kind.
    object_model::TypePtr getBuiltinType(uint32_t kind) const;
    // A global method by signature text ("___approx_equal(real32, real32)").
    object_model::MethodPtr findGlobalMethod(const std::string& signature) const;
    object_model::MethodPtr findGlobalEvent(const std::string& signature) const;
    object_model::ConstantPtr findConstant(const std::string& name) const;
    // The global functions and static methods of a name, one per signature; a global function
    // hides a static method of the same signature.
    object_model::MethodCandidates findMethodCandidates(const std::string& name) const;
    // Rebuilds the static-method index from every type's class chain. A build step: throws
    // compiler::ParseStopped, the index unfinished, once the pool's work is to stop.
    void indexStaticMethods();
    // Indexes every global method by its signature text (the first of a signature stays; the
    // callback, when given, hears of each later one, after the indexing). A build step.
    void indexGlobalMethods(const std::function<void(const object_model::MethodPtr& added,
                                                     const object_model::MethodPtr& existing)>& onDuplicate = {});
    // Calls `visitor` with every (name, type) entry of the name map, aliases included, in name
    // order: the entries as they were at the call (the visitor runs without the lock and may use
    // the registry).
    void forEachType(const std::function<void(const std::string&, const object_model::TypePtr&)>& visitor) const;
    // Whether a type of the name map may be suggested. It is asked under the lock: it may read
    // the type, never the registry.
    using TypeFilter = bool (*)(const object_model::Type<object_model::Compiler>& type);
    // The entries of the name map (aliases included) that `filter` takes and whose names are at
    // the smallest edit distance (core::string::levenshteinDistance) from `wanted`, when that
    // distance is at most `bound`: what measuring every name would give, found through an index
    // of the names kept with the map. The answer for one wanted name, bound and filter is kept
    // until the next reset; the names added after it are measured when it is asked again.
    object_model::TypeMap nearestTypeNames(const std::string& wanted, uint64_t bound, TypeFilter filter) const;
    // The global methods by signature (the map of globalMethods()), the names of those that are
    // set filed for the nearest-name search: entry i is methods[i], in signature order.
    struct MethodNames {
        core::string::NearNames names;
        std::vector<const object_model::MethodPtr*> methods;
    };
    // Made on the first call after the map changed; read as globalMethods() is (the build steps
    // that write the map drop it).
    std::shared_ptr<const MethodNames> globalMethodNames() const;
    // The result type of a binary or conditional expression: a var operand's type, the common
    // class of two classes, else the common value type of the two kinds; void when there is none.
    object_model::TypePtr commonType(const object_model::TypePtr& left, const object_model::TypePtr& right) const;
    // The file that declares an item (its declaration token's file), or empty.
    static std::string declarationFile(const compiler::Token* node);

    // --- registration: build steps (owner thread, no resolution task running), addTypeName
    // excepted ---
    // A class type under its class's name in the name, type and class maps (an existing entry
    // stays) and the class under its declaration file, always.
    void addType(const object_model::TypePtr& type);
    // The type of a class that a declaration of the same name, earlier in build order, left out:
    // under no name, only its class under its declaration file, so that its members and method
    // bodies are analysed where it is declared.
    void addLeftOutType(const object_model::TypePtr& type);
    // A type under `name` in the name and type maps, each only if absent; any thread.
    void addTypeName(const std::string& name, const object_model::TypePtr& type);
    // Binds `id` to `type` (replacing the type bound before) and stores the id in the type.
    void setTypeId(const object_model::TypePtr& type, uint64_t id);
    // A global constant (also filed under its declaration file when it has no owner); the entry
    // of that name and whether it was new. The entry of a std::map stays where it is until reset
    // erases it, and only build steps write the constants, so the owner thread may read it.
    std::pair<object_model::ConstantMap::iterator, bool> addConstant(const std::string& name,
                                                                     const object_model::ConstantPtr& constant);
    // A global method under its name (overloads share it) and its signature (the first of a
    // signature stays); one without owner also under its declaration file.
    void addGlobalMethod(const object_model::MethodPtr& method);
    // A project's global method under its name only (and its declaration file): its signature is
    // known once its argument types are resolved, and indexGlobalMethods files it then.
    void addGlobalMethodByName(const object_model::MethodPtr& method);
    // An engine class's event, under its signature unless that is taken.
    void registerGlobalEvents(const object_model::MethodPtr& event);
    // A project's global method declared anew, added or gone (compiler::ObjectModel::carryOver):
    // `now`, its arguments resolved, takes the place of `old` (either may be null) where a build
    // files it: in its file's methods where `old` stood, or after those declared before it; among
    // the methods of its name after the engine's and those declared before it in build order (by
    // file path, then place in the file); under its signature. False, changing nothing, when
    // `old` is not filed under its name, its file and its signature, or another method has the new
    // signature. A build step.
    bool replaceGlobalMethod(const object_model::MethodPtr& old, const object_model::MethodPtr& now);
    // A project's global constant declared anew, added or gone (compiler::ObjectModel::carryOver):
    // `now` takes the place of `old` (either may be null) in its file's constants, or goes after
    // those declared before it, and goes under its own name. False, changing nothing, when `old` is
    // not filed under its name and its file, or another constant has the new name. A build step.
    bool replaceConstant(const object_model::ConstantPtr& old, const object_model::ConstantPtr& now);

    // What a reset lets go of, for a caller that frees it elsewhere: the project's method bodies
    // (see releaseProjectBodies) and the maps that held the project's entries.
    struct ProjectRemains {
        std::vector<std::shared_ptr<void>> bodies;
        std::shared_ptr<void> maps;
        // What the project's build had written on the engine's own items (see EngineItems), so
        // that restore() can give the project back as it was.
        std::shared_ptr<void> engineState;
        // The type names the build had registered (markProjectBuilt); those that the method
        // bodies' resolution added after it (container instantiations) do not come back.
        size_t builtNames = 0;
    };
    // Back to the engine state of construction: every map restored from the snapshot, and the
    // engine's own items given back what a project's build wrote on them (see EngineItems). The
    // project's method bodies are released first; they and the project's maps go into `remains`
    // when it is given, else they are freed here.
    void reset(ProjectRemains* remains = nullptr);
    // Undoes the reset that filled `remains`, when nothing was registered since (the maps and
    // the engine items' written fields as the reset found them; the bodies stay released): a
    // reparse that keeps the project's object model takes its entries back. The maps leave
    // `remains`, which keeps the bodies. False, changing nothing, when `remains` holds no maps.
    bool restore(ProjectRemains& remains);
    // Classes that took other names (instance classes carried over to other lines, see
    // compiler::ObjectModel::carryOver), old name and new: their entries in the name, type and
    // class maps go under the new names, and the name index is filed again in its order with
    // them. A build step.
    void renameTypes(const std::vector<std::pair<std::string, std::string>>& renames);
    // The project's build is over: the type names registered so far are its own, the later ones
    // the method bodies' (see restore).
    void markProjectBuilt();
    // A checked method body holds the types of its variables and so, through their classes, its
    // own method: the project's classes and methods would keep each other alive after the
    // project is dropped. Releases the bodies of every project class's methods and of every
    // global function; the nodes that a caller still holds stay valid. With `into`, the bodies
    // move there, for the caller to free (a large project's take long to free, and the caller
    // may free them on other threads, once nothing reads the library).
    void releaseProjectBodies(std::vector<std::shared_ptr<void>>* into = nullptr);
    // A method's body was resolved (object_model::Method::resolveBody), where it had none: the
    // next release takes it without a walk over every method of the project (only the bodies of
    // the files an editor shows are resolved, of a project of many thousands of methods). Any
    // thread: the resolution tasks of the pool note theirs side by side.
    void noteResolvedBody(object_model::MethodPtr::element_type* method);

    // --- the registries: the owner thread, while no resolution task runs ---
    // Also read by resolution tasks (see the rule above the class).
    const object_model::ConstantMap& globalConstants() const;
    // Every type name and alias with its type, in name order.
    const object_model::TypeMap& types() const;
    // Every type name without the aliases.
    const object_model::TypeMap& typeMap() const;
    const std::map<uint64_t, object_model::TypePtr>& typeIds() const;
    const ClassMap& projectClasses() const;
    const object_model::MethodMultimap& globalFunctions() const;
    // Also read by resolution tasks (see the rule above the class).
    const object_model::MethodMap& globalMethods() const;
    const object_model::MethodMap& globalEvents() const;
    const FileClassMap& fileClasses() const;
    // The types of addLeftOutType, in the order they came.
    const std::vector<object_model::TypePtr>& leftOutTypes() const;
    const FileMethodMap& fileMethods() const;
    const FileConstantMap& fileConstants() const;

    // Renders "stdlib.k" from the engine state (the snapshot) once per registry, through the
    // declarations' renderer; any thread may call it, and a caller that comes while another
    // thread renders waits for that rendering. The rendering also points every written engine
    // item at its line and turns its deprecation and removal notes into plain text, so the
    // analysis (which reads both) must run only after it: the server calls this before it
    // handles any message after initialize, and an object model calls it when it is made. A
    // registry without declarations renders nothing (its text stays empty).
    void renderStandardLibrary() const;
    // The standard library text and its file token (one declaration token per written item),
    // rendered first when not yet.
    const std::string& stdLibText() const;
    const std::shared_ptr<compiler::Token>& stdLibToken() const;
    // How long rendering the standard library text took, rendered first when not yet.
    double renderMilliseconds() const;

protected:
    struct Empty {};
    // A registry without declarations, for fixtures that register only what they test; it is
    // installed like the real one and refuses to coexist with another.
    explicit TypeLibraryImpl(Empty);

private:
    // The maps that a reparse fills and the reset restores.
    struct Registries {
        object_model::TypeMap names;
        object_model::TypeMap types;
        std::map<uint64_t, object_model::TypePtr> ids;
        object_model::MethodMultimap functions;
        object_model::MethodMultimap statics;
        object_model::MethodMap signatures;
        object_model::ConstantMap constants;
        // The names of `names` in the order they came, filed for the nearest-name search, and
        // their types.
        core::string::NearNames nameIndex;
        std::vector<object_model::TypePtr> indexedTypes;
    };
    struct FileRegistries {
        ClassMap classes;
        object_model::MethodMap events;
        FileClassMap fileClasses;
        std::vector<object_model::TypePtr> leftOut;
        FileMethodMap fileMethods;
        FileConstantMap fileConstants;
    };
    // The fields of the engine's own items that a project's build writes, as construction left
    // them: the attributes of every method (the override check marks an overridden engine method
    // `virtual`), each class's count of the generated names of instance classes derived from it,
    // every type's id (each build numbers every class) and whether class ids carry their path.
    struct EngineItems {
        std::vector<std::pair<object_model::MethodPtr, object_model::MethodAttributes>> attributes;
        std::vector<std::pair<object_model::ClassPtr, uint64_t>> nameCounters;
        std::vector<std::pair<object_model::TypePtr, uint64_t>> typeIds;
        bool prefixIds = true;
    };

    void install();
    // Fills the maps with the declarations' entries; called once by the constructor, before any
    // other thread may use the registry (see instance()), so it writes the maps without the lock.
    void takeEngineEntries(EngineEntries entries);
    // Debug builds: stops when the calling thread is not the owner thread.
    void assertOwnerThread() const;
    // The caller holds m_lock (either mode).
    object_model::TypePtr findTypeByIdLocked(uint64_t id) const;
    // The caller holds m_lock unique.
    void addGlobalMethodByNameLocked(const object_model::MethodPtr& method, const std::string& file);
    // The caller holds m_lock unique; `name` is a new key of the name map.
    void indexTypeNameLocked(const std::string& name, const object_model::TypePtr& type);
    // After the global methods by signature changed.
    void forgetMethodNames();
    // Every method of the project's maps, collected under the shared lock; the maps hold them, so
    // the pointers stay valid until the maps change (no reference counts touched on the tens of
    // thousands of methods of a large project).
    std::vector<object_model::MethodPtr::element_type*> projectMethods() const;
    // The engine items of the live maps (called by the constructors at their end).
    EngineItems engineItems() const;
    // Gives the engine's items these fields but the type ids (written under the lock with the id
    // map): the state after construction, or what a project's build wrote (restore).
    static void writeEngineItems(const EngineItems& items);

    // The thread that made the registry.
    core::OwnerThread m_owner;
    mutable std::shared_mutex m_lock;
    Registries m_live;
    // The entries of the name index when the project's build ended (markProjectBuilt).
    size_t m_builtNames = 0;
    // The answers of nearestTypeNames, until the next reset: the entries of the name index at the
    // best distance (the bound while there are none) among the first `measured` entries. Taken
    // while m_lock is held, shared or unique.
    struct NearestTypes {
        uint64_t distance = 0;
        std::vector<uint32_t> entries;
        size_t measured = 0;
    };
    mutable std::mutex m_nearestLock;
    struct NearestKey {
        std::string wanted;
        uint64_t bound;
        TypeFilter filter;
        bool operator<(const NearestKey& other) const {
            if (wanted != other.wanted) return wanted < other.wanted;
            if (bound != other.bound) return bound < other.bound;
            return std::less<TypeFilter>()(filter, other.filter);
        }
    };
    mutable std::map<NearestKey, NearestTypes> m_nearestTypes;
    mutable std::mutex m_methodNamesLock;
    mutable std::shared_ptr<const MethodNames> m_methodNames;
    FileRegistries m_liveFiles;
    // The methods given a body since the last release (noteResolvedBody): a method with a body is
    // among them. Each is held weakly (a method that went with its body needs no release), its
    // pointer beside its hold. Under a lock of its own, a leaf.
    std::mutex m_bodiesLock;
    std::vector<std::pair<std::weak_ptr<const void>, object_model::MethodPtr::element_type*>> m_withBodies;
    Registries m_snapshot;
    FileRegistries m_snapshotFiles;
    EngineItems m_engineItems;
    // The declarations' renderer; null for a registry without declarations.
    Rendering (*m_render)(const EngineMaps& engine) = nullptr;
    // The rendering is filled once under m_renderOnce and only read after it.
    mutable std::once_flag m_renderOnce;
    mutable std::shared_ptr<compiler::Token> m_stdLibToken;
    mutable std::string m_stdLibText;
    mutable double m_renderMilliseconds = 0;
};

}  // namespace type_library
