// The names of the object model's items without their definitions: the instantiation tag, the
// item templates, their shared-pointer and map aliases, the base of a method's checked body, and
// the small value types (type kinds, visibility, method attributes, chain modes) that code outside
// the object model passes around.
// Include this where an item is only named; include the item's own header where it is used.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace object_model {

// The one instantiation of every item template.
struct Compiler {};

template <class C> class Type;
template <class C> class NamedItemCommon;
template <class C> class NamedItem;
template <class C> class ClassCommon;
template <class C> class Class;
template <class C> class MethodCommon;
template <class C> class Method;
template <class C> class PropertyCommon;
template <class C> class Property;
template <class C> class ConstantCommon;
template <class C> class Constant;

using TypePtr = std::shared_ptr<Type<Compiler>>;
using TypeWeak = std::weak_ptr<Type<Compiler>>;
using ClassPtr = std::shared_ptr<Class<Compiler>>;
using ClassWeak = std::weak_ptr<Class<Compiler>>;
using MethodPtr = std::shared_ptr<Method<Compiler>>;
using PropertyPtr = std::shared_ptr<Property<Compiler>>;
using ConstantPtr = std::shared_ptr<Constant<Compiler>>;

using TypeMap = std::map<std::string, TypePtr>;
using ConstantMap = std::map<std::string, ConstantPtr>;
using PropertyMap = std::map<std::string, PropertyPtr>;
using MethodMap = std::map<std::string, MethodPtr>;
using MethodMultimap = std::multimap<std::string, MethodPtr>;
// Overload candidates: one method per signature text, in byte order of the signatures.
using MethodCandidates = std::map<std::string, MethodPtr>;

// A method's checked body as the object model holds it (Method::body): the top node that the
// code model makes for it, of whatever kind. Every code-model node derives from it and only they
// do, so the code model turns a body back into its node with a static cast (code_model::bodyNode).
class BodyNode {
public:
    virtual ~BodyNode() = default;
};

// Kind numbers of types: 1 to 27 are the variant's value-type codes, every class has kind 12.
namespace TypeKind {
enum : uint32_t {
    Void = 0, Bool = 1, UInt8 = 2, Int8 = 3, UInt16 = 4, Int16 = 5, UInt32 = 6, Int32 = 7, UInt64 = 8,
    Int64 = 9, Real32 = 10, Real64 = 11, Object = 12, String = 13, List = 14, Map = 15, Color = 16, Data = 17,
    DateTime = 18, Mat4 = 19, Quat = 20, Uuid = 21, Vec2 = 22, Vec3 = 23, Vec4 = 24, Vertex = 25, XmlNode = 26,
    Transform = 27, Var = 28, DelayedCall = 29, CallStackPoint = 30, CharPtr = 31, VoidPtr = 32, VTablePtr = 33,
    Count = 34
};
// Bool and the numbers.
constexpr bool isArithmetic(uint32_t kind) { return kind >= Bool && kind <= Real64; }
// The integers and reals.
constexpr bool isNumber(uint32_t kind) { return kind >= UInt8 && kind <= Real64; }
// The value types: string to the call stack point, built by their own lifecycle methods.
constexpr bool isValueType(uint32_t kind) { return kind >= String && kind <= CallStackPoint; }
}  // namespace TypeKind

// Who may name an item, from the leading underscores of its name.
namespace Visibility {
enum : uint64_t { Public = 0, Protected = 1, Private = 2, Hidden = 3 };
}  // namespace Visibility

// The visibility that a name's leading underscores give: none public, one protected, two
// private, three or more hidden.
inline uint64_t visibilityOfName(const std::string& name) {
    uint64_t count = 0;
    while (count < 3 && count < name.size() && name[count] == '_') ++count;
    return count;
}

// The twelve attribute bits of a method.
namespace MethodAttribute {
enum : uint32_t {
    EventDeclaration = 1u << 0, Virtual = 1u << 1, Abstract = 1u << 2, Override = 1u << 3, Constant = 1u << 4,
    Static = 1u << 5, Variadic = 1u << 6, Removed = 1u << 7, Generated = 1u << 8, DoNotTrace = 1u << 9,
    GlobalEngineMethod = 1u << 10, OperatorMethod = 1u << 11  // printed as no word
};
}  // namespace MethodAttribute
using MethodAttributes = uint32_t;
// The attribute set of a list of bit indices; an index of 12 or more throws std::out_of_range
// "invalid bitset position".
MethodAttributes attributesFromBits(std::initializer_list<unsigned> indices);

// A layout number compiled into a declaration as a signed 32-bit constant, widened with its sign.
constexpr uint64_t layoutValue(int32_t value) { return static_cast<uint64_t>(static_cast<int64_t>(value)); }

// How a member lookup walks the superclass chain: the root-most declaration wins, the nearest
// one wins, or the class alone is searched (any other value as well).
enum class ChainMode : uint32_t { BaseFirst = 0, DerivedFirst = 1, OwnOnly = 2 };

}  // namespace object_model
