// Types: kinds, traits, names, element types and the id-only type questions.
#include "compiler/object_model/type.h"

#include <atomic>
#include <algorithm>
#include <bit>
#include <stdexcept>

#include "compiler/object_model/class.h"
#include "compiler/type_library/type_library.h"

namespace object_model {
namespace {

// Trait bits per kind, in the order of the flags.
enum Trait : uint8_t {
    // Each flag is a bit of its own, so a row can combine them with `|` and `initTraits` can test
    // them one by one.
    Primitive = 1, Numeric = 2, Integral = 4, FloatingPoint = 8, Signed = 16, Utility = 32, Value = 64
};
constexpr uint8_t kUnsignedInt = Primitive | Numeric | Integral | Value;
constexpr uint8_t kSignedInt = kUnsignedInt | Signed;
// Reals count as signed but not as integral.
constexpr uint8_t kReal = Primitive | Numeric | FloatingPoint | Signed | Value;
constexpr uint8_t kUtility = Utility | Value;

// The table is indexed by kind, so a row's position must equal its `TypeKind` value; a new kind
// needs its row at the same place.
struct KindRow {
    const char* name;  // null: the variant's type name, or the class name for kind 12
    uint8_t traits;
    // The top bit marks a built-in type and is clear for class ids. For numbers the top four bits
    // give the family (b unsigned, a signed, 9 real) and the low bits the size, which is what
    // `isNarrower` compares.
    uint64_t id;
};

// One row per kind.
constexpr KindRow kKinds[TypeKind::Count] = {
    {"void", 0, 0},
    {nullptr, Primitive | Value, 0x8000000000000001},
    {nullptr, kUnsignedInt, 0xb000000000000001},
    {nullptr, kSignedInt, 0xa000000000000001},
    {nullptr, kUnsignedInt, 0xb000000000000002},
    {nullptr, kSignedInt, 0xa000000000000002},
    {nullptr, kUnsignedInt, 0xb000000000000004},
    {nullptr, kSignedInt, 0xa000000000000004},
    {nullptr, kUnsignedInt, 0xb000000000000008},
    {nullptr, kSignedInt, 0xa000000000000008},
    {nullptr, kReal, 0x9000000000000004},
    {nullptr, kReal, 0x9000000000000008},
    {nullptr, Value, 1},
    {nullptr, kUtility, 0xc00000000000000d},
    {nullptr, kUtility, 0xc00000000000000e},
    {nullptr, kUtility, 0xc00000000000000f},
    {nullptr, kUtility, 0xc000000000000010},
    {nullptr, kUtility, 0xc000000000000011},
    {nullptr, kUtility, 0xc000000000000012},
    {nullptr, kUtility, 0xc000000000000013},
    {nullptr, kUtility, 0xc000000000000014},
    {nullptr, kUtility, 0xc000000000000015},
    {nullptr, kUtility, 0xc000000000000016},
    {nullptr, kUtility, 0xc000000000000017},
    {nullptr, kUtility, 0xc000000000000018},
    {nullptr, kUtility, 0xc000000000000019},
    {nullptr, kUtility, 0xc00000000000001a},
    {nullptr, kUtility, 0xc00000000000001b},
    {"var", kUtility, 0xc00000000000001c},
    {"__delayed_call", Utility, 0xc00000000000001d},
    {"__call_stack_point", Utility, 0xc00000000000001e},
    {"__charptr", 0, 0x800000000000001f},
    {"__voidptr", 0, 0x8000000000000020},
    {"__vtableptr", 0, 0x8000000000000021},
};

// One switch for the whole process: whether class ancestry is read from the bits of the ids or
// from the class chain.
std::atomic<bool> g_prefixIds{true};

// Position of the highest set bit; 0 for 0 and 1.
uint32_t highestBit(uint64_t id) { return id ? 63u - static_cast<uint32_t>(std::countl_zero(id)) : 0u; }

// Null without a library, without a type for the id, or when the type has no class. The result is
// a bare pointer and does not keep the class alive.
const Class<Compiler>* classOfId(uint64_t id) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const TypePtr type = library ? library->findTypeById(id) : TypePtr();
    return type ? type->typeClass.get() : nullptr;
}

}  // namespace

// An unknown kind gives 0, which is also the id of void, so a caller that must tell them apart has
// to pass `ok`.
uint64_t builtinTypeId(uint32_t kind, bool* ok) {
    if (ok) *ok = kind < TypeKind::Count;
    return kind < TypeKind::Count ? kKinds[kind].id : 0;
}

// Leaves `generic` empty, so `getName` shows such a type without brackets even when it has
// elements.
template <class C>
Type<C>::Type(const ClassPtrT& ofClass, uint32_t typeKind, std::vector<Ptr> elements)
    : kind(typeKind), typeClass(ofClass), elementTypes(std::move(elements)) {
    initTraits();
}

// Kind and class come from the generic type; a null one gives a void type without a class. The
// class is not told of the new type, unlike in `create`.
template <class C>
Type<C>::Type(const Ptr& genericType, const std::vector<Ptr>& elements)
    : generic(genericType),
      kind(genericType ? genericType->kind : TypeKind::Void),
      typeClass(genericType ? genericType->typeClass : ClassPtrT()),
      elementTypes(elements) {
    initTraits();
}

// The class is linked after construction because `setType` needs the shared pointer, which does
// not exist yet inside the constructor.
template <class C>
typename Type<C>::Ptr Type<C>::create(const ClassPtrT& ofClass, uint32_t typeKind) {
    Ptr type = std::make_shared<Type<C>>(ofClass, typeKind);
    if (ofClass) ofClass->setType(type);
    return type;
}

template <class C>
void Type<C>::initTraits() {
    // A kind beyond the table gets no traits at all.
    const uint8_t traits = kind < TypeKind::Count ? kKinds[kind].traits : 0;
    isPrimitive = traits & Primitive;
    isNumeric = traits & Numeric;
    isIntegral = traits & Integral;
    isFloatingPoint = traits & FloatingPoint;
    isSigned = traits & Signed;
    isUtility = traits & Utility;
    isValue = traits & Value;
}

// Fills `m_baseName` on first use, so the caller must hold `m_nameLock`. An object type without a
// class stays nameless, and the next call tries again.
template <class C>
std::string Type<C>::kindName() const {
    if (m_baseName.empty()) {
        if (kind == TypeKind::Object) {
            if (typeClass) m_baseName = typeClass->name;
        } else if (kind < TypeKind::Count && kKinds[kind].name) {
            m_baseName = kKinds[kind].name;
        } else {
            m_baseName = core::Var::typeName(kind).toStdString();
        }
    }
    return m_baseName;
}

template <class C>
std::string Type<C>::nameLocked() const {
    std::lock_guard lock(m_nameLock);
    return kindName();
}

// Once the name is built, later calls read it without the lock. A base name `list` with own
// elements `a` and `b` gives `list[a, b]`.
template <class C>
std::string Type<C>::getName() const {
    if (m_named.load(std::memory_order_acquire)) return m_displayName;
    std::lock_guard lock(m_nameLock);
    // Another thread may have built the name while this one waited for the lock.
    if (!m_displayName.empty()) return m_displayName;
    std::string name = kindName();
    if (hasOwnElementTypes()) {
        name += '[';
        // Each element takes its own name lock while this one is held, so an element must never
        // lead back to this type.
        for (size_t i = 0; i < elementTypes.size(); ++i) {
            if (i) name += ", ";
            name += elementTypes[i] ? elementTypes[i]->getName() : std::string();
        }
        name += ']';
    }
    m_displayName = name;
    // The flag is set after the text is stored: release here and acquire above ensure that a
    // reader who sees the flag sees the whole string. An empty name is not flagged, so it can
    // still be filled in later.
    if (!name.empty()) m_named.store(true, std::memory_order_release);
    return name;
}

// Elements equal to those of the generic type add nothing to the name, so they do not count as
// own.
template <class C>
bool Type<C>::hasOwnElementTypes() const {
    if (elementTypes.empty() || !generic) return false;
    return elementTypes != generic->elementTypes;
}

template <class C>
const typename Type<C>::Ptr& Type<C>::elementType(size_t index) const {
    if (index >= elementTypes.size()) throw std::out_of_range("Type element is out of bounds");
    return elementTypes[index];
}

// Searches nested elements too, so a list of lists of void is found.
template <class C>
bool Type<C>::containsVoid() const {
    if (kind == TypeKind::Void) return true;
    for (const Ptr& element : elementTypes) {
        if (element && element->containsVoid()) return true;
    }
    return false;
}

template <class C>
bool Type<C>::prefixIds() {
    return g_prefixIds.load(std::memory_order_acquire);
}

template <class C>
void Type<C>::setPrefixIds(bool prefix) {
    g_prefixIds.store(prefix, std::memory_order_release);
}

// Whether a value of type `a` can be used as `b` without loss of range or ancestry. Unsigned size
// 4 fits signed size 8 (family b > a, 4 < 8) but not signed size 4, and signed never fits
// unsigned.
template <class C>
bool Type<C>::isNarrower(uint64_t a, uint64_t b) {
    if (a == b) return true;
    const bool builtinA = a >> 63;
    if (builtinA != static_cast<bool>(b >> 63)) return false;
    if (!builtinA) return prefixIds() ? inheritsByPrefix(a, b) : inheritsByChain(a, b);
    // Leaves families 8 to b; the utility types, whose ids begin with c, match only themselves.
    if ((a >> 62) != 0b10 || (b >> 62) != 0b10) return false;
    const uint64_t familyA = a >> 60;
    const uint64_t familyB = b >> 60;
    if (familyA == 0x8 || familyB == 0x8) return false;
    constexpr uint64_t kSizeMask = (uint64_t(1) << 60) - 1;
    const uint64_t sizeA = a & kSizeMask;
    const uint64_t sizeB = b & kSizeMask;
    if (familyA == familyB) return sizeA <= sizeB;
    // Unsigned widens to signed or real, signed to real, only into a strictly larger size.
    return familyA > familyB && sizeA < sizeB;
}

// A descendant's id begins with the bits of its ancestor's. For a = 1101 and b = 11 in binary the
// shift is 3 - 1 = 2, and 1101 >> 2 is 11, so `a` descends from `b`. The mask keeps the shift
// below 64 when `b` is the longer id.
template <class C>
bool Type<C>::inheritsByPrefix(uint64_t a, uint64_t b) {
    const uint32_t shift = (highestBit(a) - highestBit(b)) & 63u;
    return b == (a >> shift) && highestBit(a) >= highestBit(b);
}

template <class C>
bool Type<C>::inheritsByChain(uint64_t a, uint64_t b) {
    const Class<Compiler>* classA = classOfId(a);
    const Class<Compiler>* classB = classOfId(b);
    return classA && classB && classA->descendsFrom(classB);
}

template <class C>
uint64_t Type<C>::commonTypeOf(uint64_t a, uint64_t b) {
    if ((a >> 63) || (b >> 63)) return 0;
    if (a == b) return a;
    if (prefixIds()) {
        const uint32_t hA = highestBit(a);
        const uint32_t hB = highestBit(b);
        const uint32_t shortest = std::min(hA, hB);
        // Counts equal bits below the leading one of each id. 1101 and 1110 share one such bit, so
        // the result is 1101 >> 2 = 11.
        uint32_t common = 0;
        while (common < shortest && ((a >> (hA - 1 - common)) & 1) == ((b >> (hB - 1 - common)) & 1)) ++common;
        return a >> (hA - common);
    }
    const Class<Compiler>* classA = classOfId(a);
    const Class<Compiler>* classB = classOfId(b);
    // The walk starts at the class of `b`, so the first hit is the shared class met soonest from
    // there.
    const std::vector<const Class<Compiler>*> chainA = ClassChain<Compiler>::of(classA);
    for (ClassChain<Compiler> walk(classB); walk.current(); walk.next()) {
        for (const Class<Compiler>* candidate : chainA) {
            if (candidate != walk.current()) continue;
            // Goes back to the outermost generic type, so the id returned is not that of one
            // particular set of elements.
            TypePtr type = candidate->getType();
            while (type && type->generic) type = type->generic;
            return type ? type->id : 0;
        }
    }
    return 0;
}

template class Type<Compiler>;

}  // namespace object_model
