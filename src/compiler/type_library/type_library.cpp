// The type library's registries: construction with the engine state, the snapshot and the reset
// to it, registration and the lookups.
#include "compiler/type_library/type_library.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_slots.h"
#include "core/color_text.h"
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

// The colour type's constants for reading colour texts ("color::red"): the values are the
// declared constants' own.
core::ColorConstants colorConstants() {
    core::ColorConstants table;
    for (const auto& [name, constant] : slotClass("color")->constants) {
        table.emplace(name, std::shared_ptr<const core::Var>(constant, &constant->value));
    }
    return table;
}

}  // namespace

void TypeLibraryImpl::install() {
    TypeLibraryImpl* expected = nullptr;
    if (!g_library.compare_exchange_strong(expected, this)) {
        throw std::runtime_error("Multiple instances of a singleton created");
    }
}

TypeLibraryImpl::TypeLibraryImpl(Empty) { install(); }

TypeLibraryImpl::TypeLibraryImpl() {
    install();
    try {
        declareTypes();
        core::setColorConstantProvider(&colorConstants);
        // Hidden, so the standard library text, rendered from the snapshot, does not show them.
        const object_model::TypePtr voidType = getBuiltinType(object_model::TypeKind::Void);
        addGlobalMethod(makeRuntimeMethod("___init", voidType));
        addGlobalMethod(makeRuntimeMethod("___shutdown", voidType));
        m_snapshot = m_live;
        m_snapshotFiles = m_liveFiles;
    } catch (...) {
        g_library.store(nullptr);
        throw;
    }
}

TypeLibraryImpl::~TypeLibraryImpl() {
    releaseProjectBodies();
    TypeLibraryImpl* expected = this;
    g_library.compare_exchange_strong(expected, nullptr);
}

void TypeLibraryImpl::renderStandardLibrary() const {
    std::call_once(m_renderOnce, [this] {
        const auto rendering = std::chrono::steady_clock::now();
        buildStdLibK();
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

TypeLibraryImpl& TypeLibraryImpl::processLibrary() {
    static TypeLibraryImpl library;
    return library;
}

// --- lookups ---

object_model::TypePtr TypeLibraryImpl::findType(const std::string& name) const {
    std::shared_lock lock(m_lock);
    return findIn(m_live.names, name);
}

object_model::TypePtr TypeLibraryImpl::findTypeById(uint64_t id) const { return findIn(m_live.ids, id); }

object_model::TypePtr TypeLibraryImpl::getBuiltinType(uint32_t kind) const {
    bool known = false;
    const uint64_t id = object_model::builtinTypeId(kind, &known);
    return known ? findTypeById(id) : object_model::TypePtr();
}

object_model::MethodPtr TypeLibraryImpl::findGlobalMethod(const std::string& signature) const {
    return findIn(m_live.signatures, signature);
}

object_model::MethodPtr TypeLibraryImpl::findGlobalEvent(const std::string& signature) const {
    return findIn(m_liveFiles.events, signature);
}

object_model::ConstantPtr TypeLibraryImpl::findConstant(const std::string& name) const {
    return findIn(m_live.constants, name);
}

object_model::MethodCandidates TypeLibraryImpl::findMethodCandidates(const std::string& name) const {
    object_model::MethodCandidates candidates;
    for (const object_model::MethodMultimap* source : {&m_live.functions, &m_live.statics}) {
        const auto [first, last] = source->equal_range(name);
        for (auto entry = first; entry != last; ++entry) candidates.emplace(entry->second->getSignature(), entry->second);
    }
    return candidates;
}

void TypeLibraryImpl::indexStaticMethods() {
    object_model::MethodMultimap index;
    for (const auto& [name, type] : m_live.names) {
        if (type && type->typeClass) type->typeClass->collectStaticMethods(index);
    }
    m_live.statics = std::move(index);
}

void TypeLibraryImpl::indexGlobalMethods(
    const std::function<void(const object_model::MethodPtr&, const object_model::MethodPtr&)>& onDuplicate) {
    for (const auto& [name, method] : m_live.functions) {
        const auto [existing, inserted] = m_live.signatures.emplace(method->getSignature(), method);
        if (!inserted && existing->second != method && onDuplicate) onDuplicate(method, existing->second);
    }
}

void TypeLibraryImpl::forEachType(
    const std::function<void(const std::string&, const object_model::TypePtr&)>& visitor) const {
    std::shared_lock lock(m_lock);
    for (const auto& [name, type] : m_live.names) visitor(name, type);
}

object_model::TypePtr TypeLibraryImpl::commonType(const object_model::TypePtr& left,
                                                  const object_model::TypePtr& right) const {
    using object_model::TypeKind::Var;
    if (!left || !right) return getBuiltinType(object_model::TypeKind::Void);
    if (left->kind == Var) return left;
    if (right->kind == Var) return right;
    if (left->kind == object_model::TypeKind::Object && right->kind == object_model::TypeKind::Object) {
        uint64_t id = object_model::Type<object_model::Compiler>::commonTypeOf(left->id, right->id);
        for (; id; id >>= 1) {
            if (object_model::TypePtr type = findTypeById(id)) return type;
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
    if (!type || !type->typeClass) return;
    const object_model::ClassPtr& typeClass = type->typeClass;
    {
        std::unique_lock lock(m_lock);
        m_live.names.emplace(typeClass->name, type);
        m_live.types.emplace(typeClass->name, type);
    }
    m_liveFiles.classes.emplace(typeClass->name, typeClass);
    m_liveFiles.fileClasses.emplace(declarationFile(typeClass->syntaxNode.get()), typeClass);
}

void TypeLibraryImpl::addTypeName(const std::string& name, const object_model::TypePtr& type) {
    std::unique_lock lock(m_lock);
    m_live.names.emplace(name, type);
    m_live.types.emplace(name, type);
}

void TypeLibraryImpl::setTypeId(const object_model::TypePtr& type, uint64_t id) {
    m_live.ids[id] = type;
    type->id = id;
}

std::pair<object_model::ConstantMap::iterator, bool> TypeLibraryImpl::addConstant(
    const std::string& name, const object_model::ConstantPtr& constant) {
    if (constant->owner.expired()) {
        m_liveFiles.fileConstants.emplace(declarationFile(constant->syntaxNode.get()), constant);
    }
    return m_live.constants.emplace(name, constant);
}

void TypeLibraryImpl::addGlobalMethod(const object_model::MethodPtr& method) {
    addGlobalMethodByName(method);
    m_live.signatures.emplace(method->getSignature(), method);
}

void TypeLibraryImpl::addGlobalMethodByName(const object_model::MethodPtr& method) {
    m_live.functions.emplace(method->name, method);
    if (method->owner.expired()) {
        m_liveFiles.fileMethods.emplace(declarationFile(method->syntaxNode.get()), method);
    }
}

void TypeLibraryImpl::registerGlobalEvents(const object_model::MethodPtr& event) {
    m_liveFiles.events.emplace(event->getSignature(), event);
}

// --- reset ---

void TypeLibraryImpl::releaseProjectBodies() {
    for (const auto& [name, projectClass] : m_liveFiles.classes) {
        if (!projectClass) continue;
        for (const auto& [methodName, method] : projectClass->methodsByName) {
            if (method) method->body.reset();
        }
    }
    for (const auto& [name, function] : m_live.functions) {
        if (function) function->body.reset();
    }
}

void TypeLibraryImpl::reset() {
    releaseProjectBodies();
    {
        std::unique_lock lock(m_lock);
        m_live = m_snapshot;
    }
    m_liveFiles = m_snapshotFiles;
}

}  // namespace type_library
