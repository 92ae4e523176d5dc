// The type record by which the whole analysis names a type: built-in value types, engine and
// project classes, and containers specialised with element types; with the 64-bit type ids and
// the id-only questions of compatibility and common ancestry.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compiler/object_model/items.h"

namespace object_model {

template <class C>
class Type : public std::enable_shared_from_this<Type<C>> {
public:
    using Ptr = std::shared_ptr<Type<C>>;
    using ClassPtrT = std::shared_ptr<Class<C>>;

    // A type of `kind` for `typeClass` (which must exist), owned by a shared pointer; the class's
    // type link is pointed at it, replacing any earlier one.
    static Ptr create(const ClassPtrT& typeClass, uint32_t kind);
    // The type library's form: with default element types and without the class back-link.
    Type(const ClassPtrT& typeClass, uint32_t kind, std::vector<Ptr> elementTypes = {});
    // A specialisation of `generic` with the written element types; the class keeps its link to
    // the generic.
    Type(const Ptr& generic, const std::vector<Ptr>& elementTypes);

    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    void initTraits();

    ClassPtrT getClass() const { return typeClass; }
    const Ptr& getGeneric() const { return generic; }
    // The base name (the class name for kind 12, else the kind's name); the caller holds the name
    // lock.
    std::string kindName() const;
    // The base name under the name lock; no element types.
    std::string nameLocked() const;
    // The display name, such as map[string, int32]; computed once, safe from any thread.
    std::string getName() const;

    bool hasOwnElementTypes() const;
    // Throws std::out_of_range "Type element is out of bounds" past the end.
    const Ptr& elementType(size_t index) const;
    const std::vector<Ptr>& getElementTypes() const { return elementTypes; }
    bool containsVoid() const;

    // --- type ids ---
    // A value of type `a` may stand where `b` is expected without loss: the same type, a
    // widening number, or a class that is `b` or derives from it.
    static bool isNarrower(uint64_t a, uint64_t b);
    // The nearest common ancestor class of two class ids; 0 when none or for a built-in id.
    static uint64_t commonTypeOf(uint64_t a, uint64_t b);
    // Is-a on class ids whose bits carry the class's path below the root, and by walking chains.
    static bool inheritsByPrefix(uint64_t a, uint64_t b);
    static bool inheritsByChain(uint64_t a, uint64_t b);
    // Whether class ids currently carry their path (set by every build's id assignment).
    static bool prefixIds();
    static void setPrefixIds(bool prefix);

    Ptr generic;
    uint32_t kind = TypeKind::Void;
    uint64_t id = 0;
    ClassPtrT typeClass;
    std::vector<Ptr> elementTypes;

    bool isPrimitive = false;
    bool isNumeric = false;
    bool isIntegral = false;
    bool isFloatingPoint = false;
    bool isSigned = false;
    bool isUtility = false;
    bool isValue = false;

    // The class took another name (an instance class carried over to a line of its own, see
    // ObjectModel::carryOver): the names made of the old one go. The owner thread, while no
    // resolution task runs.
    void forgetName() const {
        std::lock_guard lock(m_nameLock);
        m_baseName.clear();
        m_displayName.clear();
        m_named.store(false, std::memory_order_release);
    }

private:
    mutable std::mutex m_nameLock;
    mutable std::string m_baseName;
    mutable std::string m_displayName;
    // Set once m_displayName holds a name, which then never changes: the name is read without
    // the lock, which the threads that resolve at once would otherwise all queue on.
    mutable std::atomic<bool> m_named{false};
};

extern template class Type<Compiler>;

// The built-in id of a kind (class kind 12: the root class, 1); `ok` false above the last kind.
uint64_t builtinTypeId(uint32_t kind, bool* ok = nullptr);

}  // namespace object_model
