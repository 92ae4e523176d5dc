// The type library's registries and their lookups.
#include "compiler/type_library/type_library.h"

#include <atomic>
#include <mutex>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"

namespace type_library {
namespace {

std::atomic<TypeLibraryImpl*> g_library{nullptr};

template <class Map>
typename Map::mapped_type findIn(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : typename Map::mapped_type();
}

}  // namespace

TypeLibraryImpl* TypeLibraryImpl::instance() { return g_library.load(std::memory_order_acquire); }

TypeLibraryImpl* TypeLibraryImpl::setInstance(TypeLibraryImpl* library) {
    return g_library.exchange(library, std::memory_order_acq_rel);
}

object_model::TypePtr TypeLibraryImpl::findType(const std::string& name) const {
    std::shared_lock lock(m_lock);
    return findIn(m_typeNames, name);
}

object_model::TypePtr TypeLibraryImpl::findTypeById(uint64_t id) const { return findIn(m_typeIds, id); }

object_model::TypePtr TypeLibraryImpl::getBuiltinType(uint32_t kind) const {
    bool known = false;
    const uint64_t id = object_model::builtinTypeId(kind, &known);
    return known ? findTypeById(id) : object_model::TypePtr();
}

object_model::MethodPtr TypeLibraryImpl::findGlobalMethod(const std::string& signature) const {
    return findIn(m_globalMethods, signature);
}

object_model::MethodPtr TypeLibraryImpl::findGlobalEvent(const std::string& signature) const {
    return findIn(m_globalEvents, signature);
}

object_model::ConstantPtr TypeLibraryImpl::findConstant(const std::string& name) const {
    return findIn(m_constants, name);
}

object_model::MethodCandidates TypeLibraryImpl::findMethodCandidates(const std::string& name) const {
    object_model::MethodCandidates candidates;
    for (const object_model::MethodMultimap* source : {&m_globalFunctions, &m_staticIndex}) {
        const auto [first, last] = source->equal_range(name);
        for (auto entry = first; entry != last; ++entry) candidates.emplace(entry->second->getSignature(), entry->second);
    }
    return candidates;
}

void TypeLibraryImpl::indexStaticMethods() {
    object_model::MethodMultimap index;
    for (const auto& [name, type] : m_typeNames) {
        if (type && type->typeClass) type->typeClass->collectStaticMethods(index);
    }
    m_staticIndex = std::move(index);
}

void TypeLibraryImpl::forEachType(
    const std::function<void(const std::string&, const object_model::TypePtr&)>& visitor) const {
    std::shared_lock lock(m_lock);
    for (const auto& [name, type] : m_typeNames) visitor(name, type);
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
    // Numbers: the one the other widens into; else nothing in common.
    if (left->isNumeric && right->isNumeric) {
        if (object_model::Type<object_model::Compiler>::isNarrower(left->id, right->id)) return right;
        if (object_model::Type<object_model::Compiler>::isNarrower(right->id, left->id)) return left;
    } else if (left == right) {
        return left;
    }
    return getBuiltinType(object_model::TypeKind::Void);
}

void TypeLibraryImpl::addType(const object_model::TypePtr& type) {
    if (!type || !type->typeClass) return;
    std::unique_lock lock(m_lock);
    m_typeNames.emplace(type->typeClass->name, type);
    m_projectClasses.emplace(type->typeClass->name, type->typeClass);
}

void TypeLibraryImpl::addTypeName(const std::string& name, const object_model::TypePtr& type) {
    std::unique_lock lock(m_lock);
    m_typeNames.emplace(name, type);
}

void TypeLibraryImpl::setTypeId(const object_model::TypePtr& type, uint64_t id) {
    m_typeIds[id] = type;
    type->id = id;
}

std::pair<object_model::ConstantMap::iterator, bool> TypeLibraryImpl::addConstant(
    const std::string& name, const object_model::ConstantPtr& constant) {
    return m_constants.emplace(name, constant);
}

void TypeLibraryImpl::addGlobalMethod(const object_model::MethodPtr& method) {
    m_globalFunctions.emplace(method->name, method);
    m_globalMethods.emplace(method->getSignature(), method);
}

void TypeLibraryImpl::addGlobalEvent(const object_model::MethodPtr& event) {
    m_globalEvents.emplace(event->getSignature(), event);
}

}  // namespace type_library
