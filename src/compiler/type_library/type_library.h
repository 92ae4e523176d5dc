// The registry of types that the object model reads and fills: type names (aliases included),
// type ids, the project's classes, global functions and methods, global constants and events,
// and the index of static methods; with the lookups by name, id, kind and signature. One
// library is installed for the process; readers take it through instance().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <shared_mutex>
#include <string>
#include <utility>

#include "compiler/object_model/items.h"

namespace type_library {

class TypeLibraryImpl {
public:
    TypeLibraryImpl() = default;
    TypeLibraryImpl(const TypeLibraryImpl&) = delete;
    TypeLibraryImpl& operator=(const TypeLibraryImpl&) = delete;

    // The installed library, or null before one is installed.
    static TypeLibraryImpl* instance();
    // Installs `library` (null removes it) and returns the one installed before.
    static TypeLibraryImpl* setInstance(TypeLibraryImpl* library);

    // --- lookups; a miss is an empty pointer ---
    // The type of a name or alias, under the shared lock.
    object_model::TypePtr findType(const std::string& name) const;
    object_model::TypePtr findTypeById(uint64_t id) const;
    // The built-in type of a kind (class kind 12: the root class); empty above the last kind.
    object_model::TypePtr getBuiltinType(uint32_t kind) const;
    object_model::MethodPtr findGlobalMethod(const std::string& signature) const;
    object_model::MethodPtr findGlobalEvent(const std::string& signature) const;
    object_model::ConstantPtr findConstant(const std::string& name) const;
    // The global functions and static methods of a name, one per signature; a global function
    // hides a static method of the same signature.
    object_model::MethodCandidates findMethodCandidates(const std::string& name) const;
    // Rebuilds the static-method index from every type's class chain.
    void indexStaticMethods();
    // Calls `visitor` with every (name, type) entry, under the shared lock.
    void forEachType(const std::function<void(const std::string&, const object_model::TypePtr&)>& visitor) const;
    // The result type of an operation on both: a var operand's type, the common class of two
    // classes, else the wider built-in number; void when there is none.
    object_model::TypePtr commonType(const object_model::TypePtr& left, const object_model::TypePtr& right) const;

    // --- registration ---
    // A class type under its class's name, and the class among the project classes.
    void addType(const object_model::TypePtr& type);
    // A type under `name`; an existing entry of that name is kept.
    void addTypeName(const std::string& name, const object_model::TypePtr& type);
    // Binds `id` to `type` (replacing the type bound before) and stores the id in the type.
    void setTypeId(const object_model::TypePtr& type, uint64_t id);
    // Inserts unless the name is taken; the entry of that name and whether it was inserted.
    std::pair<object_model::ConstantMap::iterator, bool> addConstant(const std::string& name,
                                                                     const object_model::ConstantPtr& constant);
    // A global method under its name and its signature (the first of a signature stays).
    void addGlobalMethod(const object_model::MethodPtr& method);
    void addGlobalEvent(const object_model::MethodPtr& event);

    const object_model::ConstantMap& globalConstants() const { return m_constants; }
    // Every type name and alias with its type, in name order.
    const object_model::TypeMap& types() const { return m_typeNames; }
    const std::map<std::string, object_model::ClassPtr>& projectClasses() const { return m_projectClasses; }
    const object_model::MethodMultimap& globalFunctions() const { return m_globalFunctions; }
    const object_model::MethodMap& globalMethods() const { return m_globalMethods; }

private:
    mutable std::shared_mutex m_lock;
    object_model::TypeMap m_typeNames;
    std::map<uint64_t, object_model::TypePtr> m_typeIds;
    std::map<std::string, object_model::ClassPtr> m_projectClasses;
    object_model::MethodMultimap m_globalFunctions;
    object_model::MethodMap m_globalMethods;
    object_model::ConstantMap m_constants;
    object_model::MethodMap m_globalEvents;
    object_model::MethodMultimap m_staticIndex;
};

}  // namespace type_library
