// The type library's registries: construction from the engine's declarations, the snapshot and
// the reset to it, registration, the lookups and the rendering once.
#include "compiler/type_library/type_library.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "core/var.h"

namespace type_library {
namespace {

std::atomic<TypeLibraryImpl*> g_library{nullptr};

template <class Map>
typename Map::mapped_type findIn(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : typename Map::mapped_type();
}

// A generated global method of the runtime: hidden, returning nothing, without parameters.
object_model::MethodPtr makeRuntimeMethod(const char* name, const object_model::TypePtr& voidType) {
    namespace Attribute = object_model::MethodAttribute;
    return std::make_shared<object_model::Method<object_model::Compiler>>(
        name, "", voidType, std::vector<object_model::Argument>(), object_model::ClassPtr(),
        object_model::Visibility::Hidden, Attribute::Override | Attribute::Generated | Attribute::DoNotTrace, 0, "",
        "", false, 0);
}

}  // namespace

void TypeLibraryImpl::install() {
    m_owner.claim();
    TypeLibraryImpl* expected = nullptr;
    if (!g_library.compare_exchange_strong(expected, this)) {
        throw std::runtime_error("Multiple instances of a singleton created");
    }
}

TypeLibraryImpl::TypeLibraryImpl(Empty) {
    install();
    m_engineItems = engineItems();
}

TypeLibraryImpl::TypeLibraryImpl(const EngineDeclarations& declarations) : m_render(declarations.render) {
    install();
    try {
        takeEngineEntries(declarations.entries());
        declarations.declareTypes();
        // Hidden, so the standard library text, rendered from the snapshot, does not show them.
        const object_model::TypePtr voidType = getBuiltinType(object_model::TypeKind::Void);
        addGlobalMethod(makeRuntimeMethod("___init", voidType));
        addGlobalMethod(makeRuntimeMethod("___shutdown", voidType));
        m_snapshot = m_live;
        m_snapshotFiles = m_liveFiles;
        m_engineItems = engineItems();
    } catch (...) {
        g_library.store(nullptr);
        throw;
    }
}

TypeLibraryImpl::~TypeLibraryImpl() {
    // Not through releaseProjectBodies(): a static registry is destroyed on whichever thread ends
    // the process, and no other thread uses the registry any more.
    for (object_model::MethodPtr::element_type* method : projectMethods()) method->body.reset();
    TypeLibraryImpl* expected = this;
    g_library.compare_exchange_strong(expected, nullptr);
}

void TypeLibraryImpl::takeEngineEntries(EngineEntries entries) {
    m_live.types = std::move(entries.types);
    m_live.names = std::move(entries.names);
    for (const auto& [name, type] : m_live.names) indexTypeNameLocked(name, type);
    for (const auto& [type, id] : entries.ids) setTypeId(type, id);
    m_live.constants = std::move(entries.constants);
    m_live.functions = std::move(entries.functions);
}

void TypeLibraryImpl::renderStandardLibrary() const {
    std::call_once(m_renderOnce, [this] {
        if (!m_render) return;
        const auto rendering = std::chrono::steady_clock::now();
        // The snapshot is the engine state whenever this runs; the live maps may already hold a
        // project's items.
        Rendering document =
            m_render({m_snapshot.names, m_snapshot.types, m_snapshot.functions, m_snapshot.constants});
        m_stdLibText = std::move(document.text);
        m_stdLibToken = std::move(document.file);
        m_renderMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rendering).count();
    });
}

const std::string& TypeLibraryImpl::stdLibText() const {
    renderStandardLibrary();
    return m_stdLibText;
}

const std::shared_ptr<compiler::Token>& TypeLibraryImpl::stdLibToken() const {
    renderStandardLibrary();
    return m_stdLibToken;
}

double TypeLibraryImpl::renderMilliseconds() const {
    renderStandardLibrary();
    return m_renderMilliseconds;
}

TypeLibraryImpl* TypeLibraryImpl::instance() { return g_library.load(std::memory_order_acquire); }

void TypeLibraryImpl::assertOwnerThread() const {
    KESTRO_ASSERT_OWNER_THREAD(m_owner, "a build step or whole-map read of the type library");
}

// --- lookups ---

object_model::TypePtr TypeLibraryImpl::findType(const std::string& name) const {
    std::shared_lock lock(m_lock);
    return findIn(m_live.names, name);
}

object_model::TypePtr TypeLibraryImpl::findTypeByIdLocked(uint64_t id) const { return findIn(m_live.ids, id); }

object_model::TypePtr TypeLibraryImpl::findTypeById(uint64_t id) const {
    std::shared_lock lock(m_lock);
    return findTypeByIdLocked(id);
}

object_model::TypePtr TypeLibraryImpl::getBuiltinType(uint32_t kind) const {
    bool known = false;
    const uint64_t id = object_model::builtinTypeId(kind, &known);
    return known ? findTypeById(id) : object_model::TypePtr();
}

object_model::MethodPtr TypeLibraryImpl::findGlobalMethod(const std::string& signature) const {
    std::shared_lock lock(m_lock);
    return findIn(m_live.signatures, signature);
}

object_model::MethodPtr TypeLibraryImpl::findGlobalEvent(const std::string& signature) const {
    std::shared_lock lock(m_lock);
    return findIn(m_liveFiles.events, signature);
}

object_model::ConstantPtr TypeLibraryImpl::findConstant(const std::string& name) const {
    std::shared_lock lock(m_lock);
    return findIn(m_live.constants, name);
}

object_model::MethodCandidates TypeLibraryImpl::findMethodCandidates(const std::string& name) const {
    // A signature text may be made on first use, and making it names types: the methods are
    // collected under the lock and keyed after it.
    std::vector<object_model::MethodPtr> found;
    {
        std::shared_lock lock(m_lock);
        for (const object_model::MethodMultimap* source : {&m_live.functions, &m_live.statics}) {
            const auto [first, last] = source->equal_range(name);
            for (auto entry = first; entry != last; ++entry) found.push_back(entry->second);
        }
    }
    object_model::MethodCandidates candidates;
    for (const object_model::MethodPtr& method : found) candidates.emplace(method->getSignature(), method);
    return candidates;
}

void TypeLibraryImpl::indexStaticMethods() {
    assertOwnerThread();
    std::vector<object_model::ClassPtr> classes;
    {
        std::shared_lock lock(m_lock);
        for (const auto& [name, type] : m_live.names) {
            if (type && type->typeClass) classes.push_back(type->typeClass);
        }
    }
    // The index holds, per type name and class of the chain, the class's static methods in its
    // name order. A method met again adds nothing: the lookup keeps the first method of each
    // signature, which an earlier entry of the same method already is. So a walk up a chain ends
    // at the first class met before, whose ancestors were all met with it (each walk goes on to the
    // end of its chain), and every class is indexed once, however many descendants it has. The
    // entries of a name are kept in the order they are met, and the names are then taken in
    // order, each appended at the end of the index, which is where inserting the entries one by
    // one in that order would have put them.
    using Entry = const std::pair<const std::string, object_model::MethodPtr>*;
    std::unordered_map<std::string_view, size_t> nameAt;
    std::vector<std::string_view> names;
    std::vector<std::vector<Entry>> byName;
    std::unordered_set<const object_model::Class<object_model::Compiler>*> indexed;
    for (const object_model::ClassPtr& typeClass : classes) {
        compiler::throwIfStopRequested();
        for (object_model::ClassChain<object_model::Compiler> walk(typeClass.get()); walk.current(); walk.next()) {
            if (!indexed.insert(walk.current()).second) break;
            for (const auto& entry : walk.current()->methodsByName) {
                if (!entry.second->has(object_model::MethodAttribute::Static)) continue;
                const auto [slot, isNew] = nameAt.try_emplace(entry.first, names.size());
                if (isNew) {
                    names.push_back(entry.first);
                    byName.emplace_back();
                }
                byName[slot->second].push_back(&entry);
            }
        }
    }
    std::vector<size_t> order(names.size());
    for (size_t at = 0; at < order.size(); ++at) order[at] = at;
    std::sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return names[a] < names[b]; });
    object_model::MethodMultimap index;
    for (const size_t slot : order) {
        for (const Entry entry : byName[slot]) index.emplace_hint(index.end(), entry->first, entry->second);
    }
    {
        std::unique_lock lock(m_lock);
        m_live.statics.swap(index);
    }
    // The previous index goes here, without the lock.
}

void TypeLibraryImpl::indexGlobalMethods(
    const std::function<void(const object_model::MethodPtr&, const object_model::MethodPtr&)>& onDuplicate) {
    assertOwnerThread();
    std::vector<std::pair<std::string, object_model::MethodPtr>> bySignature;
    {
        std::shared_lock lock(m_lock);
        bySignature.reserve(m_live.functions.size());
        for (const auto& [name, method] : m_live.functions) bySignature.emplace_back(std::string(), method);
    }
    for (auto& [signature, method] : bySignature) signature = method->getSignature();
    std::vector<std::pair<object_model::MethodPtr, object_model::MethodPtr>> duplicates;
    {
        std::unique_lock lock(m_lock);
        for (const auto& [signature, method] : bySignature) {
            const auto [existing, inserted] = m_live.signatures.emplace(signature, method);
            if (!inserted && existing->second != method) duplicates.emplace_back(method, existing->second);
        }
    }
    forgetMethodNames();
    if (!onDuplicate) return;
    for (const auto& [added, existing] : duplicates) onDuplicate(added, existing);
}

void TypeLibraryImpl::forEachType(
    const std::function<void(const std::string&, const object_model::TypePtr&)>& visitor) const {
    std::vector<std::pair<std::string, object_model::TypePtr>> entries;
    {
        std::shared_lock lock(m_lock);
        entries.assign(m_live.names.begin(), m_live.names.end());
    }
    for (const auto& [name, type] : entries) visitor(name, type);
}

object_model::TypeMap TypeLibraryImpl::nearestTypeNames(const std::string& wanted, uint64_t bound,
                                                        TypeFilter filter) const {
    // So many names added since the answer was kept that a search costs less than measuring them.
    constexpr size_t kMeasuredOneByOne = 64;
    std::shared_lock lock(m_lock);
    const core::string::NearNames& index = m_live.nameIndex;
    const auto accepted = [&](uint32_t entry) {
        const object_model::TypePtr& type = m_live.indexedTypes[entry];
        return type && filter(*type);
    };
    NearestKey key{wanted, bound, filter};
    NearestTypes known;
    bool kept = false;
    {
        std::lock_guard guard(m_nearestLock);
        if (const auto found = m_nearestTypes.find(key); found != m_nearestTypes.end()) {
            known = found->second;
            kept = true;
        }
    }
    if (!kept || known.measured > index.size() || index.size() - known.measured > kMeasuredOneByOne) {
        core::string::NearNames::Nearest found = index.nearest(wanted, bound, accepted);
        known.distance = found.entries.empty() ? bound : found.distance;
        known.entries = std::move(found.entries);
    } else {
        for (auto entry = static_cast<uint32_t>(known.measured); entry < index.size(); ++entry) {
            if (!accepted(entry)) continue;
            const uint64_t distance = core::string::levenshteinDistanceWithin(wanted, index.name(entry), known.distance);
            if (distance < known.distance) {
                known.distance = distance;
                known.entries.clear();
            }
            if (distance == known.distance) known.entries.push_back(entry);
        }
    }
    known.measured = index.size();
    object_model::TypeMap nearest;
    for (const uint32_t entry : known.entries) nearest.emplace(index.name(entry), m_live.indexedTypes[entry]);
    {
        std::lock_guard guard(m_nearestLock);
        NearestTypes& slot = m_nearestTypes[std::move(key)];
        if (slot.measured <= known.measured) slot = std::move(known);
    }
    return nearest;
}

std::shared_ptr<const TypeLibraryImpl::MethodNames> TypeLibraryImpl::globalMethodNames() const {
    std::lock_guard guard(m_methodNamesLock);
    if (!m_methodNames) {
        auto made = std::make_shared<MethodNames>();
        std::shared_lock lock(m_lock);
        for (const auto& entry : m_live.signatures) {
            if (!entry.second) continue;
            made->names.add(entry.second->name);
            made->methods.push_back(&entry.second);
        }
        m_methodNames = std::move(made);
    }
    return m_methodNames;
}

void TypeLibraryImpl::forgetMethodNames() {
    std::lock_guard guard(m_methodNamesLock);
    m_methodNames.reset();
}

object_model::TypePtr TypeLibraryImpl::commonType(const object_model::TypePtr& left,
                                                  const object_model::TypePtr& right) const {
    using object_model::TypeKind::Var;
    if (!left || !right) return getBuiltinType(object_model::TypeKind::Void);
    if (left->kind == Var) return left;
    if (right->kind == Var) return right;
    if (left->kind == object_model::TypeKind::Object && right->kind == object_model::TypeKind::Object) {
        // Without the lock: the common id of two classes may be found through their classes,
        // which looks their ids up.
        uint64_t id = object_model::Type<object_model::Compiler>::commonTypeOf(left->id, right->id);
        std::shared_lock lock(m_lock);
        for (; id; id >>= 1) {
            if (object_model::TypePtr type = findTypeByIdLocked(id)) return type;
        }
        return object_model::TypePtr();
    }
    // Value types: the type the variant brings both operands to (kinds past the variant's codes
    // count as none); no common type is void.
    const auto code = [](uint32_t kind) { return kind > object_model::TypeKind::Transform ? 0u : kind; };
    if (const uint32_t common = core::Var::commonType(code(left->kind), code(right->kind)); common != 0) {
        return getBuiltinType(common);
    }
    return getBuiltinType(object_model::TypeKind::Void);
}

std::string TypeLibraryImpl::declarationFile(const compiler::Token* node) {
    return node ? node->fileName() : std::string();
}

// --- registration ---

void TypeLibraryImpl::addType(const object_model::TypePtr& type) {
    assertOwnerThread();
    if (!type || !type->typeClass) return;
    const object_model::ClassPtr& typeClass = type->typeClass;
    const std::string file = declarationFile(typeClass->syntaxNode.get());
    std::unique_lock lock(m_lock);
    if (m_live.names.emplace(typeClass->name, type).second) indexTypeNameLocked(typeClass->name, type);
    m_live.types.emplace(typeClass->name, type);
    m_liveFiles.classes.emplace(typeClass->name, typeClass);
    m_liveFiles.fileClasses.emplace(file, typeClass);
}

void TypeLibraryImpl::addLeftOutType(const object_model::TypePtr& type) {
    assertOwnerThread();
    if (!type || !type->typeClass) return;
    const std::string file = declarationFile(type->typeClass->syntaxNode.get());
    std::unique_lock lock(m_lock);
    m_liveFiles.leftOut.push_back(type);
    m_liveFiles.fileClasses.emplace(file, type->typeClass);
}

void TypeLibraryImpl::addTypeName(const std::string& name, const object_model::TypePtr& type) {
    std::unique_lock lock(m_lock);
    if (m_live.names.emplace(name, type).second) indexTypeNameLocked(name, type);
    m_live.types.emplace(name, type);
}

void TypeLibraryImpl::indexTypeNameLocked(const std::string& name, const object_model::TypePtr& type) {
    m_live.nameIndex.add(name);
    m_live.indexedTypes.push_back(type);
}

void TypeLibraryImpl::setTypeId(const object_model::TypePtr& type, uint64_t id) {
    assertOwnerThread();
    object_model::TypePtr replaced = type;
    {
        std::unique_lock lock(m_lock);
        // Before the entry: whoever finds the type by its id reads the id after this lock.
        type->id = id;
        m_live.ids[id].swap(replaced);
    }
    // The type bound before goes here, without the lock.
}

std::pair<object_model::ConstantMap::iterator, bool> TypeLibraryImpl::addConstant(
    const std::string& name, const object_model::ConstantPtr& constant) {
    assertOwnerThread();
    const bool filed = constant->owner.expired();
    const std::string file = filed ? declarationFile(constant->syntaxNode.get()) : std::string();
    std::unique_lock lock(m_lock);
    if (filed) m_liveFiles.fileConstants.emplace(file, constant);
    return m_live.constants.emplace(name, constant);
}

void TypeLibraryImpl::addGlobalMethodByNameLocked(const object_model::MethodPtr& method, const std::string& file) {
    m_live.functions.emplace(method->name, method);
    if (method->owner.expired()) m_liveFiles.fileMethods.emplace(file, method);
}

void TypeLibraryImpl::addGlobalMethod(const object_model::MethodPtr& method) {
    assertOwnerThread();
    const std::string signature = method->getSignature();
    const std::string file = declarationFile(method->syntaxNode.get());
    {
        std::unique_lock lock(m_lock);
        addGlobalMethodByNameLocked(method, file);
        m_live.signatures.emplace(signature, method);
    }
    forgetMethodNames();
}

void TypeLibraryImpl::addGlobalMethodByName(const object_model::MethodPtr& method) {
    assertOwnerThread();
    const std::string file = declarationFile(method->syntaxNode.get());
    std::unique_lock lock(m_lock);
    addGlobalMethodByNameLocked(method, file);
}

namespace {

// Whether `method`, a global method of the name map, comes before a project method declared at
// `file` and `at` in build order: the engine's methods come first, the project's by their files'
// paths, then by their places in the file (the structure walk meets a file's declarations in the
// order of its text, and `___main`'s, which the model makes, after the start file's own).
bool filedBefore(const object_model::MethodPtr& method, const std::string& file, const compiler::TokenPosition& at) {
    const compiler::Token* declaration = method->syntaxNode.get();
    if (!declaration || declaration->builtIn || method->has(object_model::MethodAttribute::GlobalEngineMethod))
        return true;
    const std::string path = declaration->fileName();
    if (path != file) return path < file;
    if (declaration->synthetic) return false;
    return declaration->position.before(at);
}

}  // namespace

bool TypeLibraryImpl::replaceGlobalMethod(const object_model::MethodPtr& old, const object_model::MethodPtr& now) {
    assertOwnerThread();
    if ((!old && !now) || (old && !old->owner.expired()) || (now && (!now->syntaxNode || !now->owner.expired())))
        return false;
    // The signatures name types, which takes the lock: they are made first.
    const std::string oldSignature = old ? old->getSignature() : std::string();
    const std::string signature = now ? now->getSignature() : std::string();
    const std::string file = now ? declarationFile(now->syntaxNode.get()) : std::string();
    {
        std::unique_lock lock(m_lock);
        const auto findIn = [](object_model::MethodMultimap& map, const std::string& key,
                               const object_model::MethodPtr& method) {
            const auto [first, last] = map.equal_range(key);
            for (auto entry = first; entry != last; ++entry) {
                if (entry->second == method) return entry;
            }
            return map.end();
        };
        auto byName = m_live.functions.end();
        auto byFile = m_liveFiles.fileMethods.end();
        auto bySignature = m_live.signatures.end();
        if (old) {
            byName = findIn(m_live.functions, old->name, old);
            byFile = findIn(m_liveFiles.fileMethods, declarationFile(old->syntaxNode.get()), old);
            bySignature = m_live.signatures.find(oldSignature);
            if (byName == m_live.functions.end() || byFile == m_liveFiles.fileMethods.end() ||
                bySignature == m_live.signatures.end() || bySignature->second != old)
                return false;
        }
        if (now) {
            if (const auto taken = m_live.signatures.find(signature);
                taken != m_live.signatures.end() && taken->second != old)
                return false;
        }
        // In its file's list where the old one stood, else after the methods declared before it.
        auto inFile = old ? m_liveFiles.fileMethods.erase(byFile) : m_liveFiles.fileMethods.end();
        if (now && !old) {
            const auto [first, last] = m_liveFiles.fileMethods.equal_range(file);
            inFile = first;
            while (inFile != last && filedBefore(inFile->second, file, now->syntaxNode->position)) ++inFile;
        }
        if (now) m_liveFiles.fileMethods.emplace_hint(inFile, file, now);
        if (old) m_live.signatures.erase(bySignature);
        if (now) m_live.signatures.emplace(signature, now);
        auto place = old ? m_live.functions.erase(byName) : m_live.functions.end();
        if (now && (!old || now->name != old->name)) {
            const auto [first, last] = m_live.functions.equal_range(now->name);
            place = first;
            while (place != last && filedBefore(place->second, file, now->syntaxNode->position)) ++place;
        }
        if (now) m_live.functions.emplace_hint(place, now->name, now);
    }
    forgetMethodNames();
    return true;
}

bool TypeLibraryImpl::replaceConstant(const object_model::ConstantPtr& old, const object_model::ConstantPtr& now) {
    assertOwnerThread();
    if ((!old && !now) || (old && !old->owner.expired()) || (now && (!now->syntaxNode || !now->owner.expired())))
        return false;
    const std::string file = now ? declarationFile(now->syntaxNode.get()) : std::string();
    std::unique_lock lock(m_lock);
    auto byName = m_live.constants.end();
    auto byFile = m_liveFiles.fileConstants.end();
    if (old) {
        byName = m_live.constants.find(old->name);
        if (byName == m_live.constants.end() || byName->second != old) return false;
        const auto [first, last] = m_liveFiles.fileConstants.equal_range(declarationFile(old->syntaxNode.get()));
        byFile = first;
        while (byFile != last && byFile->second != old) ++byFile;
        if (byFile == last) return false;
    }
    if (now && (!old || now->name != old->name) && m_live.constants.count(now->name)) return false;
    // In its file's list where the old one stood, else after the constants declared before it.
    auto inFile = old ? m_liveFiles.fileConstants.erase(byFile) : m_liveFiles.fileConstants.end();
    if (now && !old) {
        const auto [first, last] = m_liveFiles.fileConstants.equal_range(file);
        inFile = first;
        while (inFile != last && inFile->second->syntaxNode &&
               inFile->second->syntaxNode->position.before(now->syntaxNode->position))
            ++inFile;
    }
    if (now) m_liveFiles.fileConstants.emplace_hint(inFile, file, now);
    if (old) m_live.constants.erase(byName);
    if (now) m_live.constants.emplace(now->name, now);
    return true;
}

void TypeLibraryImpl::registerGlobalEvents(const object_model::MethodPtr& event) {
    assertOwnerThread();
    const std::string signature = event->getSignature();
    std::unique_lock lock(m_lock);
    m_liveFiles.events.emplace(signature, event);
}

// --- the registries ---

const object_model::ConstantMap& TypeLibraryImpl::globalConstants() const { return m_live.constants; }

const object_model::TypeMap& TypeLibraryImpl::types() const {
    assertOwnerThread();
    return m_live.names;
}

const object_model::TypeMap& TypeLibraryImpl::typeMap() const {
    assertOwnerThread();
    return m_live.types;
}

const std::map<uint64_t, object_model::TypePtr>& TypeLibraryImpl::typeIds() const {
    assertOwnerThread();
    return m_live.ids;
}

const TypeLibraryImpl::ClassMap& TypeLibraryImpl::projectClasses() const {
    assertOwnerThread();
    return m_liveFiles.classes;
}

const object_model::MethodMultimap& TypeLibraryImpl::globalFunctions() const {
    assertOwnerThread();
    return m_live.functions;
}

const object_model::MethodMap& TypeLibraryImpl::globalMethods() const { return m_live.signatures; }

const object_model::MethodMap& TypeLibraryImpl::globalEvents() const {
    assertOwnerThread();
    return m_liveFiles.events;
}

const TypeLibraryImpl::FileClassMap& TypeLibraryImpl::fileClasses() const {
    assertOwnerThread();
    return m_liveFiles.fileClasses;
}

const std::vector<object_model::TypePtr>& TypeLibraryImpl::leftOutTypes() const {
    assertOwnerThread();
    return m_liveFiles.leftOut;
}

const TypeLibraryImpl::FileMethodMap& TypeLibraryImpl::fileMethods() const {
    assertOwnerThread();
    return m_liveFiles.fileMethods;
}

const TypeLibraryImpl::FileConstantMap& TypeLibraryImpl::fileConstants() const {
    assertOwnerThread();
    return m_liveFiles.fileConstants;
}

// --- reset ---

std::vector<object_model::MethodPtr::element_type*> TypeLibraryImpl::projectMethods() const {
    std::vector<object_model::MethodPtr::element_type*> methods;
    std::shared_lock lock(m_lock);
    const auto addMethods = [&methods](const object_model::ClassPtr& projectClass) {
        if (!projectClass) return;
        for (const auto& [methodName, method] : projectClass->methodsByName) {
            if (method) methods.push_back(method.get());
        }
    };
    for (const auto& [name, projectClass] : m_liveFiles.classes) addMethods(projectClass);
    for (const object_model::TypePtr& type : m_liveFiles.leftOut) addMethods(type->typeClass);
    for (const auto& [name, function] : m_live.functions) {
        if (function) methods.push_back(function.get());
    }
    return methods;
}

void TypeLibraryImpl::noteResolvedBody(object_model::MethodPtr::element_type* method) {
    if (!method) return;
    std::weak_ptr<const void> hold = method->weak_from_this();
    // A method no shared pointer owns is in no map: nothing to release it from.
    if (hold.expired()) return;
    std::lock_guard<std::mutex> lock(m_bodiesLock);
    m_withBodies.emplace_back(std::move(hold), method);
}

void TypeLibraryImpl::releaseProjectBodies(std::vector<std::shared_ptr<void>>* into) {
    assertOwnerThread();
    std::vector<std::pair<std::weak_ptr<const void>, object_model::MethodPtr::element_type*>> withBodies;
    {
        std::lock_guard<std::mutex> lock(m_bodiesLock);
        withBodies.swap(m_withBodies);
    }
    // A body freed here may free types and classes: never under a lock. A method that held its
    // body's last share is held until its body is out.
    for (const auto& [hold, method] : withBodies) {
        const std::shared_ptr<const void> alive = hold.lock();
        if (!alive) continue;
        if (into && method->body) into->push_back(std::move(method->body));
        method->body.reset();
    }
}

TypeLibraryImpl::EngineItems TypeLibraryImpl::engineItems() const {
    EngineItems items;
    items.prefixIds = object_model::Type<object_model::Compiler>::prefixIds();
    std::set<const void*> seen;
    const auto addMethod = [&](const object_model::MethodPtr& method) {
        if (method && seen.insert(method.get()).second) items.attributes.emplace_back(method, method->attributes);
    };
    std::shared_lock lock(m_lock);
    for (const auto& [name, type] : m_live.names) {
        if (!type || !seen.insert(type.get()).second) continue;
        items.typeIds.emplace_back(type, type->id);
        const object_model::ClassPtr& typeClass = type->typeClass;
        if (!typeClass || !seen.insert(typeClass.get()).second) continue;
        items.nameCounters.emplace_back(typeClass, typeClass->generatedNameCounter);
        for (const auto& [methodName, method] : typeClass->methodsByName) addMethod(method);
        addMethod(typeClass->vTableGetter);
    }
    for (const auto& [name, function] : m_live.functions) addMethod(function);
    for (const auto& [signature, event] : m_liveFiles.events) addMethod(event);
    return items;
}

void TypeLibraryImpl::reset(ProjectRemains* remains) {
    assertOwnerThread();
    releaseProjectBodies(remains ? &remains->bodies : nullptr);
    if (remains) {
        // The engine items' fields as the project's build left them, which restore() puts back.
        auto written = std::make_shared<EngineItems>();
        written->prefixIds = object_model::Type<object_model::Compiler>::prefixIds();
        written->attributes.reserve(m_engineItems.attributes.size());
        for (const auto& [method, attributes] : m_engineItems.attributes)
            written->attributes.emplace_back(method, method->attributes);
        for (const auto& [typeClass, counter] : m_engineItems.nameCounters)
            written->nameCounters.emplace_back(typeClass, typeClass->generatedNameCounter);
        for (const auto& [type, id] : m_engineItems.typeIds) written->typeIds.emplace_back(type, type->id);
        remains->engineState = std::move(written);
        std::shared_lock lock(m_lock);
        remains->builtNames = m_builtNames;
    }
    forgetMethodNames();
    // The snapshot is only read after the construction: it is copied without the lock, and the
    // project's maps are swapped out under it and freed after it (by the caller, when it takes
    // them: a large project's hold tens of thousands of entries).
    Registries live = m_snapshot;
    FileRegistries files = m_snapshotFiles;
    {
        std::unique_lock lock(m_lock);
        std::swap(m_live, live);
        std::swap(m_liveFiles, files);
        m_builtNames = m_live.nameIndex.size();
        std::lock_guard guard(m_nearestLock);
        m_nearestTypes.clear();
        // Ids are read with the id map (see setTypeId).
        for (const auto& [type, id] : m_engineItems.typeIds) type->id = id;
    }
    // A reparse may follow a project that overrode an engine event or derived instances from an
    // engine class: the next analysis sees the engine as declared, as the first one did.
    writeEngineItems(m_engineItems);
    if (!remains) return;
    remains->maps = std::make_shared<std::pair<Registries, FileRegistries>>(std::move(live), std::move(files));
}

void TypeLibraryImpl::writeEngineItems(const EngineItems& items) {
    object_model::Type<object_model::Compiler>::setPrefixIds(items.prefixIds);
    for (const auto& [method, attributes] : items.attributes) method->setAttributes(attributes);
    for (const auto& [typeClass, counter] : items.nameCounters) typeClass->generatedNameCounter = counter;
}

void TypeLibraryImpl::renameTypes(const std::vector<std::pair<std::string, std::string>>& renames) {
    assertOwnerThread();
    if (renames.empty()) return;
    std::unordered_map<std::string_view, std::string_view> newNames;
    for (const auto& [from, to] : renames) newNames.emplace(from, to);
    {
        std::unique_lock lock(m_lock);
        // Every old entry out before the new ones go in: a new name may be one that goes.
        const auto move = [&renames](auto& map) {
            std::vector<typename std::remove_reference_t<decltype(map)>::node_type> nodes;
            for (const auto& [from, to] : renames) {
                auto node = map.extract(from);
                if (node.empty()) continue;
                node.key() = to;
                nodes.push_back(std::move(node));
            }
            for (auto& node : nodes) map.insert(std::move(node));
        };
        move(m_live.names);
        move(m_live.types);
        move(m_liveFiles.classes);
        core::string::NearNames index;
        for (size_t entry = 0; entry < m_live.nameIndex.size(); ++entry) {
            const std::string& name = m_live.nameIndex.name(static_cast<uint32_t>(entry));
            const auto renamed = newNames.find(name);
            index.add(renamed == newNames.end() ? std::string_view(name) : renamed->second);
        }
        m_live.nameIndex = std::move(index);
        std::lock_guard guard(m_nearestLock);
        m_nearestTypes.clear();
    }
    forgetMethodNames();
}

void TypeLibraryImpl::markProjectBuilt() {
    assertOwnerThread();
    std::unique_lock lock(m_lock);
    m_builtNames = m_live.nameIndex.size();
}

bool TypeLibraryImpl::restore(ProjectRemains& remains) {
    assertOwnerThread();
    if (!remains.maps || !remains.engineState) return false;
    auto& maps = *std::static_pointer_cast<std::pair<Registries, FileRegistries>>(remains.maps);
    const auto& written = *std::static_pointer_cast<EngineItems>(remains.engineState);
    forgetMethodNames();
    {
        std::unique_lock lock(m_lock);
        std::swap(m_live, maps.first);
        std::swap(m_liveFiles, maps.second);
        // The names that the bodies' resolution registered after the build go: a build over the
        // same parses has not met them yet. The name index is filed again without them, in its
        // order.
        const size_t built = std::min(remains.builtNames, m_live.nameIndex.size());
        if (built < m_live.nameIndex.size()) {
            core::string::NearNames kept;
            for (size_t entry = 0; entry < m_live.nameIndex.size(); ++entry) {
                const std::string& name = m_live.nameIndex.name(static_cast<uint32_t>(entry));
                if (entry < built) {
                    kept.add(name);
                } else {
                    m_live.names.erase(name);
                    m_live.types.erase(name);
                }
            }
            m_live.nameIndex = std::move(kept);
            m_live.indexedTypes.resize(built);
        }
        m_builtNames = built;
        std::lock_guard guard(m_nearestLock);
        m_nearestTypes.clear();
        for (const auto& [type, id] : written.typeIds) type->id = id;
    }
    writeEngineItems(written);
    // What the swap took out is the engine state that the reset had put in: it goes with the maps.
    remains.engineState.reset();
    return true;
}

}  // namespace type_library
