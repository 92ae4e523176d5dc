// The format in which the built-in types and the global functions are declared: constant tables
// of plain texts and numbers, walked by one runner that builds the object-model items. A type is
// named by its type name (or alias) everywhere in a table; the runner finds its Type in the
// process-wide type slots.
//
// A type's rows are constant arrays (`constexpr MethodDecl kVec2Methods[] = {...}`) that its
// TypeDecl points at, so that rows generated from one description (an operator family over
// several types) join hand-written ones: joinRows makes one array of several. Rows name the
// fields they set (`{.name = "is_empty", .result = "bool", .attributes = kConstant}`); a field
// left out keeps its default. A method's arguments nest in its row as a braced list (an
// std::initializer_list, so declare every table `constexpr` at namespace scope, where the list
// lives as long as the program; a row written as a temporary would lose its list and does not
// compile).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "compiler/object_model/items.h"

namespace core {
class Var;
}

namespace type_library {

// One parameter: its type's name, its name (may be empty) and its documentation.
struct ArgumentDecl {
    const char* type;
    const char* name = "";
    const char* documentation = "";
};

// A method, an event or a global function.
struct MethodDecl {
    const char* name;
    const char* result;  // a type name; "void" when it returns nothing
    std::initializer_list<ArgumentDecl> arguments = {};
    const char* documentation = "";
    // The deprecation note, or the removal note when `attributes` holds Removed.
    const char* note = "";
    // Attribute bits beyond those the table adds to all of its rows.
    object_model::MethodAttributes attributes = 0;
    // The engine symbol; null: computed by engineSymbol (removed methods get none). A parameter
    // named "placement" is the pointer to the value a static maker builds.
    const char* symbol = nullptr;
    // -1: for a global function private when its name begins with three underscores, else
    // public; for a member from the name's leading underscores.
    int visibility = -1;
    // Whether control passes into script code through this method (for global functions the
    // table's marker byte).
    uint8_t entersScript = 0;
    // The method's slot in its class's virtual table (events and a few engine methods), else 0.
    uint64_t vTableOffset = 0;
};

// The attribute bits and the access value that the rows of the declaration tables spell out.
constexpr auto kConstant = object_model::MethodAttribute::Constant;
constexpr auto kOperator = object_model::MethodAttribute::OperatorMethod;
constexpr object_model::MethodAttributes kConstantOperator = kConstant | kOperator;
constexpr auto kRemoved = object_model::MethodAttribute::Removed;
constexpr auto kStatic = object_model::MethodAttribute::Static;
constexpr auto kVariadic = object_model::MethodAttribute::Variadic;
constexpr int kPublic = static_cast<int>(object_model::Visibility::Public);
constexpr int kPrivate = static_cast<int>(object_model::Visibility::Private);

// Flags of a property row.
namespace PropertyFlag {
// ConstantGetter: the engine's reader is a const member, so the getter's symbol is that of one.
enum : uint32_t { ReadOnly = 1, AccessorOnly = 2, Instance = 4, Getter = 8, Setter = 16, ConstantGetter = 32 };
}  // namespace PropertyFlag

// A property: its field offset in the engine object, and with Getter / Setter its accessor
// methods "___NAME___getter" / "___NAME___setter", built with symbols by the rule unless given.
struct PropertyDecl {
    const char* name;
    const char* type;
    uint64_t offset = 0;
    uint32_t flags = 0;
    const char* documentation = "";
    const char* deprecation = "";
    // Non-empty: a property removed from the engine (accessor-only, no accessors, public).
    const char* removal = "";
    int visibility = 0;
    const char* getterSymbol = nullptr;
    const char* setterSymbol = nullptr;
    // The field's name in the layout tree where the rule's is not the engine's ("use3DSegmentation").
    const char* fieldKey = nullptr;
    // An element of the engine's array field of this name: from the layout tree its offset is the
    // array's offset plus the row's, the element's distance from the array's start.
    const char* arrayField = nullptr;
};

// A constant value as a table can write it; the runner makes a core::Var of the constant's
// type from it.
struct ValueDecl {
    enum Form : uint8_t { Signed, Unsigned, Real, Boolean, Text };
    Form form = Signed;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double real = 0;
    const char* text = "";

    static constexpr ValueDecl ofSigned(int64_t value) { return {Signed, value, 0, 0, ""}; }
    static constexpr ValueDecl ofUnsigned(uint64_t value) { return {Unsigned, 0, value, 0, ""}; }
    static constexpr ValueDecl ofReal(double value) { return {Real, 0, 0, value, ""}; }
    static constexpr ValueDecl ofBool(bool value) { return {Boolean, value ? 1 : 0, 0, 0, ""}; }
    static constexpr ValueDecl ofText(const char* value) { return {Text, 0, 0, 0, value}; }
};

struct ConstantDecl {
    const char* name;
    const char* type;
    ValueDecl value;
    const char* documentation = "";
};

// Constant rows of the engine's integer constants, which long tables of names and codes write
// one call each (a unit may give the maker a short name of its own: `constexpr auto code =
// int32Constant;`).
struct Uint32ConstantMaker {
    constexpr ConstantDecl operator()(const char* name, uint64_t value, const char* documentation = "") const {
        return {name, "uint32", ValueDecl::ofUnsigned(value), documentation};
    }
};
struct Int32ConstantMaker {
    constexpr ConstantDecl operator()(const char* name, int64_t value, const char* documentation = "") const {
        return {name, "int32", ValueDecl::ofSigned(value), documentation};
    }
};
inline constexpr Uint32ConstantMaker uint32Constant;
inline constexpr Int32ConstantMaker int32Constant;

// A further name of a member: a property alias names a property of the class; a member alias
// names a field (`component`) of a property (`member`), such as "x" for "position"."x".
struct AliasDecl {
    const char* alias;
    const char* member;
    const char* component = "";
};

// Class flags.
//
// Engine object classes (baseobj and below) follow the engine's rules, which the runner applies
// so that rows carry only their class's departures:
// - GlobalEvents: the events are raised in the global script space: static, their symbols name
//   no class, and each is registered as a global event (a removed one too).
// - VTableGetter: the hidden, ownerless "___get_CLASS_vTable".
// - Lifecycle: the objects are made by scripts, so the runner adds the generated constructors and
//   destructor after the table's methods, in the form that the class's place in the tree asks
//   for: for the root class `___aconstructor()`, `___bconstructor(uint64 size, uint64 alignment,
//   __vtableptr vtable)` and the events `___destructor` and `___cleanup`; for stobj and the
//   classes below it `___aconstructor(stobj parent, string name)`, `___bconstructor(uint64 size,
//   uint64 alignment, stobj parent, __vtableptr vtable, string name)` and the overriding
//   `___destructor`; for another class below the root, outside the scene tree, the root's
//   constructors (`___aconstructor()` returning baseobj) and the overriding `___destructor`.
// - Property accessors of an engine class name the property in their symbols; the getter is a
//   const member and the setter takes its value by value.
// - An event enters script code and sits in its virtual-table slot; a removed event does neither
//   and has no symbol.
namespace ClassFlag {
enum : uint32_t { Private = 1, Sealed = 2, GlobalEvents = 4, VTableGetter = 8, Abstract = 16, Lifecycle = 32 };
}  // namespace ClassFlag

// The declaration of one type. The layout numbers are those of the engine's structure (a number
// the row leaves at kUnset is not set).
//
// The layout tree. Every number can instead be read from a tree of the engine's layout, under a
// key made of the type's layout name and a suffix: ".size", ".align", ".tail", "::VTable.tail",
// ".offset." and a field's name, "::VTable.offset." and a slot's method name (both in lower camel
// case: "on_accelerometer_enabling" is "onAccelerometerEnabling"; a name that begins with three
// underscores stays as it is). The layout name is "object::" and the upper-case class name for an
// engine class ("object::TEXT_EDIT"), "core::" and the type name in upper camel case for the
// others ("core::Vec2"), unless the row gives the engine's own (`layoutName`); a field row gives its
// key's name where the engine spells it otherwise (`fieldKey`), or the array it is an element of
// (`arrayField`). A property without a field and a removed event read no key, nor do the scalar
// types.
struct TypeDecl {
    static constexpr uint64_t kUnset = ~uint64_t(0);

    const char* name;
    // The layout name where the rule's is not the engine's ("core::DateTime"); null: the rule's.
    const char* layoutName = nullptr;
    uint64_t size = kUnset;
    uint64_t alignment = kUnset;
    uint64_t tail = kUnset;  // the tail offset is size minus this
    uint64_t vTableTail = kUnset;
    uint32_t flags = 0;
    std::span<const PropertyDecl> properties = {};
    std::span<const AliasDecl> propertyAliases = {};
    std::span<const AliasDecl> memberAliases = {};
    std::span<const ConstantDecl> constants = {};
    // Every method (constructors, ordinary methods, accessors) in the order they are added.
    std::span<const MethodDecl> methods = {};
    // Events: methods with the event_declaration attribute, entering script code.
    std::span<const MethodDecl> events = {};
    const char* documentation = "";
    const char* deprecation = "";
    const char* removal = "";
    // A global instance of the class ("program"), and the expression it stands for.
    const char* instanceName = "";
    const char* instanceValue = "";
};

// The engine's link name of a function in the engine's namespace (inside `className` when
// given): "__ZN" ("__ZNK" for a `constant` method), "6engine", each name as its length and
// itself (an operator or special member by its code, a conversion by "cv" and the code of
// `resultType`), "E", then one code per parameter ("v" for none); a variadic method's last
// parameter is coded as a count and a pointer.
std::string engineSymbol(std::string_view className, std::string_view name,
                         const std::vector<std::string_view>& parameterTypes, bool variadic, bool constant = false,
                         std::string_view resultType = {});
// The engine symbol a row gets: none when removed, the row's own when given, else the rule's
// (with `extra` attribute bits the table adds, such as variadic).
std::string engineSymbolOf(const MethodDecl& row, std::string_view className = {},
                           object_model::MethodAttributes extra = 0);
// The code of one parameter type in an engine symbol ("i", "RK4vec2", "PKv"); an engine object
// class is passed by pointer ("P7baseobj"), and so is a name written with a leading '*'
// ("P6string"). A row whose engine function takes an object by constant reference gives its
// symbol.
std::string engineTypeCode(std::string_view typeName);

// The code of a parameter the engine takes by value: a value type by its name alone ("6string",
// "5color"), an object by pointer, a scalar plainly. Engine property setters take their values so.
std::string engineValueCode(std::string_view typeName);

// Runs one type declaration on the class of its type slot: layout numbers, properties with their
// accessors and the property check, the type link and the virtual-table getter, aliases,
// constants, methods and events (registered as global events with ClassFlag::GlobalEvents), and
// the documentation, in that order. With `useLayoutTree` every layout number is read from
// `layoutTree` under its key (see TypeDecl); a missing key or a value that is not a number throws
// the tree's error (boost::property_tree::ptree_bad_path "No such node (KEY)", ptree_bad_data).
// Without it the row's numbers are used and the tree is not read.
void declareType(const TypeDecl& declaration, bool useLayoutTree, const boost::property_tree::ptree& layoutTree);
// The same on a given class (tests declare into classes of their own).
void declareTypeInto(const object_model::ClassPtr& typeClass, const TypeDecl& declaration, bool useLayoutTree,
                     const boost::property_tree::ptree& layoutTree);

// One global function record from its row: no owner, the attribute global_engine_method added.
object_model::MethodPtr makeGlobalFunction(const MethodDecl& row);

// A constant's value as a variant of the kind of `typeKind`.
core::Var makeConstantValue(const ValueDecl& value, uint32_t typeKind);

// A type name as a template argument (`kEquality<"vec2">`), so that a family of rows generated
// for a type can point at the name: the argument object lives as long as the program.
template <size_t N>
struct TypeName {
    char text[N];
    constexpr TypeName(const char (&name)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = name[i];
    }
};

// Texts joined at compile time, for rows generated from one description: `kJoined<kParts>` is
// the parts as one terminated text that lives as long as the program.
template <size_t N>
constexpr size_t joinedLength(const std::array<std::string_view, N>& parts) {
    size_t length = 0;
    for (const std::string_view part : parts) length += part.size();
    return length;
}

template <const auto& Parts>
inline constexpr auto kJoined = [] {
    std::array<char, joinedLength(Parts) + 1> text{};
    size_t at = 0;
    for (const std::string_view part : Parts) {
        for (const char c : part) text[at++] = c;
    }
    return text;
}();

// The number of rows of a run: a constant array or a joined one.
template <class Run>
constexpr size_t kRowCount = std::tuple_size_v<Run>;
template <class Row, size_t N>
constexpr size_t kRowCount<Row[N]> = N;

// One array of the rows of several runs, in order: `joinRows(kVec2Own, kEquality<"vec2">)`. The
// rows are copied, their argument lists shared.
template <class First, class... Runs>
constexpr auto joinRows(const First& first, const Runs&... runs) {
    using Row = std::remove_cvref_t<decltype(first[0])>;
    std::array<Row, (kRowCount<First> + ... + kRowCount<Runs>)> joined{};
    size_t at = 0;
    const auto append = [&](const auto& run) {
        for (const Row& row : run) joined[at++] = row;
    };
    append(first);
    (append(runs), ...);
    return joined;
}

}  // namespace type_library
