// The one runner of the declaration tables: it turns a type's row into the filled class object,
// and a global function's row into its record.
#include "compiler/type_library/declaration.h"

#include <boost/property_tree/ptree.hpp>
#include <cctype>
#include <limits>
#include <map>
#include <utility>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace type_library {
namespace {

using Compiler = object_model::Compiler;
using ClassT = object_model::Class<Compiler>;
using MethodT = object_model::Method<Compiler>;
using PropertyT = object_model::Property<Compiler>;
using ConstantT = object_model::Constant<Compiler>;
namespace Attribute = object_model::MethodAttribute;

// The layout numbers of one declaration: the row's, or with a tree the ones under their keys. No
// key is built unless a tree is read.
class LayoutNumbers {
public:
    // `tree` null: the row's numbers.
    LayoutNumbers(const boost::property_tree::ptree* tree, const TypeDecl& row, const ClassT& target, uint32_t kind)
        : m_tree(tree) {
        if (m_tree) m_name = layoutName(row, target.name, kind);
    }

    uint64_t of(uint64_t compiled, std::string_view suffix) const {
        if (!m_tree) return compiled;
        return read(m_name + std::string(suffix));
    }
    // A field's offset: an element of an array field lies at the array's offset plus its own.
    uint64_t field(const PropertyDecl& row) const {
        if (!m_tree) return row.offset;
        if (row.arrayField) return read(m_name + ".offset." + row.arrayField) + row.offset;
        return read(m_name + ".offset." + (row.fieldKey ? std::string(row.fieldKey) : memberName(row.name)));
    }
    uint64_t slot(uint64_t compiled, const char* method) const {
        if (!m_tree) return compiled;
        return read(m_name + "::VTable.offset." + memberName(method));
    }

private:
    uint64_t read(const std::string& key) const { return m_tree->get<uint64_t>(key); }

    static std::string layoutName(const TypeDecl& row, const std::string& name, uint32_t kind) {
        if (row.layoutName) return row.layoutName;
        if (kind != object_model::TypeKind::Object) return "core::" + camelCase(name, true);
        std::string layout = "object::";
        for (const char c : name) layout += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return layout;
    }
    static std::string memberName(std::string_view name) {
        return name.starts_with("___") ? std::string(name) : camelCase(name, false);
    }
    // The name without its underscores, the letter after each in upper case, and the first one too
    // when `firstUpper`.
    static std::string camelCase(std::string_view name, bool firstUpper) {
        std::string text;
        bool wordStart = firstUpper;
        for (const char c : name) {
            if (c != '_') text += static_cast<char>(wordStart ? std::toupper(static_cast<unsigned char>(c)) : c);
            wordStart = c == '_';
        }
        return text;
    }

    const boost::property_tree::ptree* m_tree;
    std::string m_name;
};

uint64_t defaultVisibility(const char* name, int given) {
    if (given >= 0) return static_cast<uint64_t>(given);
    return std::string_view(name).starts_with("___") ? object_model::Visibility::Private
                                                     : object_model::Visibility::Public;
}

// The parameter types as the engine symbol codes them: the placement of a static maker is a
// pointer to the value being made.
std::vector<std::string> symbolParameterTypes(const MethodDecl& row) {
    std::vector<std::string> types;
    types.reserve(row.arguments.size());
    for (const ArgumentDecl& argument : row.arguments) {
        const bool placement = std::string_view(argument.name) == "placement";
        types.push_back(placement ? "*" + std::string(argument.type) : std::string(argument.type));
    }
    return types;
}

// A method record from its row; `className` qualifies the computed engine symbol (empty: a
// function of the engine's namespace), `result` stands in for a row without result type.
object_model::MethodPtr makeMethod(const MethodDecl& row, std::string_view className,
                                   const object_model::ClassPtr& owner, object_model::MethodAttributes extra,
                                   uint64_t vTableOffset, const object_model::TypePtr& result = {}) {
    std::vector<object_model::Argument> arguments;
    arguments.reserve(row.arguments.size());
    for (const ArgumentDecl& argument : row.arguments) {
        arguments.push_back({slotType(argument.type), argument.name, argument.documentation});
    }
    const object_model::MethodAttributes attributes = row.attributes | extra;
    const bool removed = (attributes & Attribute::Removed) != 0;
    const std::string symbol = engineSymbolOf(row, className, extra);
    return std::make_shared<MethodT>(row.name, symbol, row.result ? slotType(row.result) : result, std::move(arguments), owner,
                                     defaultVisibility(row.name, row.visibility), attributes, row.entersScript,
                                     row.documentation, row.note, removed, vTableOffset);
}

object_model::MethodPtr makeAccessor(const std::string& name, const std::string& symbol,
                                     const object_model::TypePtr& result, std::vector<object_model::Argument> arguments,
                                     const object_model::ClassPtr& owner) {
    return std::make_shared<MethodT>(name, symbol, result, std::move(arguments), owner,
                                     object_model::Visibility::Private, 0, 0, "", "", false, 0);
}

// The generated constructors and destructor of an engine class whose objects scripts make. A row
// without result type returns the class itself.
constexpr auto kMade = Attribute::Static | Attribute::Generated;
constexpr MethodDecl kRootLifecycle[] = {
    {.name = "___aconstructor", .result = nullptr, .attributes = kMade, .entersScript = 1},
    {.name = "___bconstructor",
     .result = nullptr,
     .arguments = {{"uint64", "size"}, {"uint64", "alignment"}, {"__vtableptr", "vtable"}},
     .attributes = kMade},
};
// The root's destructor and its base-part cleanup are events in the first two virtual-table slots.
constexpr MethodDecl kRootLifecycleEvents[] = {
    {.name = "___destructor", .result = "void", .attributes = Attribute::Generated, .vTableOffset = 8},
    {.name = "___cleanup", .result = "void", .vTableOffset = 16},
};
constexpr MethodDecl kSceneLifecycle[] = {
    {.name = "___aconstructor",
     .result = "stobj",
     .arguments = {{"stobj", "parent"}, {"string", "name"}},
     .attributes = kMade,
     .entersScript = 1},
    {.name = "___bconstructor",
     .result = nullptr,
     .arguments = {{"uint64", "size"}, {"uint64", "alignment"}, {"stobj", "parent"}, {"__vtableptr", "vtable"},
                   {"string", "name"}},
     .attributes = kMade},
    {.name = "___destructor", .result = "void", .attributes = Attribute::Override | Attribute::Generated},
};
// A class below the root outside the scene tree has no parent and no name: its objects are made
// as baseobj's are, and its destructor overrides the root's.
constexpr MethodDecl kObjectLifecycle[] = {
    {.name = "___aconstructor", .result = "baseobj", .attributes = kMade, .entersScript = 1},
    {.name = "___bconstructor",
     .result = nullptr,
     .arguments = {{"uint64", "size"}, {"uint64", "alignment"}, {"__vtableptr", "vtable"}},
     .attributes = kMade},
    {.name = "___destructor", .result = "void", .attributes = Attribute::Override | Attribute::Generated},
};

// The generated members of a class whose objects scripts make, by where the class stands: the
// root, a scene-tree class (stobj and below), or another class below the root.
std::span<const MethodDecl> lifecycleOf(const ClassT& target) {
    if (!target.superclass) return kRootLifecycle;
    for (object_model::ClassChain<Compiler> walk(&target); walk.current(); walk.next()) {
        if (walk.current()->name == "stobj") return kSceneLifecycle;
    }
    return kObjectLifecycle;
}

template <class Item>
void addUnique(std::map<std::string, std::shared_ptr<Item>>& map, const char* name, std::shared_ptr<Item> item) {
    map.emplace(name, std::move(item));  // the first of a name stays
}

}  // namespace

std::string engineSymbolOf(const MethodDecl& row, std::string_view className, object_model::MethodAttributes extra) {
    const object_model::MethodAttributes attributes = row.attributes | extra;
    if (attributes & Attribute::Removed) return {};
    if (row.symbol) return row.symbol;
    const std::vector<std::string> owned = symbolParameterTypes(row);
    const std::vector<std::string_view> types(owned.begin(), owned.end());
    return engineSymbol(className, row.name, types, (attributes & Attribute::Variadic) != 0,
                        (attributes & Attribute::Constant) != 0, row.result ? row.result : "");
}

core::Var makeConstantValue(const ValueDecl& value, uint32_t typeKind) {
    namespace Kind = object_model::TypeKind;
    const auto integer = [&value]() -> int64_t {
        return value.form == ValueDecl::Unsigned ? static_cast<int64_t>(value.unsignedInteger) : value.integer;
    };
    const auto unsignedInteger = [&value]() -> uint64_t {
        return value.form == ValueDecl::Unsigned ? value.unsignedInteger : static_cast<uint64_t>(value.integer);
    };
    const auto real = [&]() -> double {
        if (value.form == ValueDecl::Real) return value.real;
        return value.form == ValueDecl::Unsigned ? static_cast<double>(value.unsignedInteger)
                                                 : static_cast<double>(value.integer);
    };
    switch (typeKind) {
        case Kind::Bool: return core::Var(integer() != 0);
        case Kind::Int8: return core::Var(static_cast<int8_t>(integer()));
        case Kind::UInt8: return core::Var(static_cast<uint8_t>(unsignedInteger()));
        case Kind::Int16: return core::Var(static_cast<int16_t>(integer()));
        case Kind::UInt16: return core::Var(static_cast<uint16_t>(unsignedInteger()));
        case Kind::Int32: return core::Var(static_cast<int32_t>(integer()));
        case Kind::UInt32: return core::Var(static_cast<uint32_t>(unsignedInteger()));
        case Kind::Int64: return core::Var(static_cast<long long>(integer()));
        case Kind::UInt64: return core::Var(static_cast<unsigned long long>(unsignedInteger()));
        case Kind::Real32: return core::Var(static_cast<float>(real()));
        case Kind::Real64: return core::Var(real());
        default: break;
    }
    switch (value.form) {
        case ValueDecl::Signed: return core::Var(static_cast<long long>(value.integer));
        case ValueDecl::Unsigned:
            // Colours and other packed values are held as 32-bit numbers where they fit.
            if (value.unsignedInteger <= std::numeric_limits<uint32_t>::max()) {
                return core::Var(static_cast<uint32_t>(value.unsignedInteger));
            }
            return core::Var(static_cast<unsigned long long>(value.unsignedInteger));
        case ValueDecl::Real: return core::Var(value.real);
        case ValueDecl::Boolean: return core::Var(value.integer != 0);
        case ValueDecl::Text: return core::Var(value.text);
    }
    return core::Var();
}

object_model::MethodPtr makeGlobalFunction(const MethodDecl& row) {
    return makeMethod(row, {}, object_model::ClassPtr(), Attribute::GlobalEngineMethod, 0);
}

void declareType(const TypeDecl& declaration, bool useLayoutTree, const boost::property_tree::ptree& layoutTree) {
    declareTypeInto(slotClass(declaration.name), declaration, useLayoutTree, layoutTree);
}

void declareTypeInto(const object_model::ClassPtr& typeClass, const TypeDecl& d, bool useLayoutTree,
                     const boost::property_tree::ptree& layoutTree) {
    ClassT& target = *typeClass;
    const std::string className = target.name;
    const object_model::TypePtr ownType = target.getType();
    const uint32_t kind = ownType ? ownType->kind : object_model::TypeKind::Void;
    // Engine object classes (baseobj and below) follow the engine's rules.
    const bool engineClass = kind == object_model::TypeKind::Object;
    // A scalar's size is a fixed number: it has no key.
    const LayoutNumbers layout(useLayoutTree && !object_model::TypeKind::isArithmetic(kind) ? &layoutTree : nullptr, d,
                               target, kind);

    // Layout numbers.
    if (d.size != TypeDecl::kUnset) target.size = layout.of(d.size, ".size");
    if (d.alignment != TypeDecl::kUnset) target.alignment = layout.of(d.alignment, ".align");
    if (d.tail != TypeDecl::kUnset) target.tailOffset = target.size - layout.of(d.tail, ".tail");
    if (d.vTableTail != TypeDecl::kUnset) target.vTableTail = layout.of(d.vTableTail, "::VTable.tail");

    // Properties, with the accessor methods they name.
    ClassT::NamedList<PropertyT> properties;
    ClassT::NamedList<MethodT> accessors;
    for (const PropertyDecl& row : d.properties) {
        const object_model::TypePtr type = slotType(row.type);
        std::shared_ptr<PropertyT> property;
        if (row.removal[0] != '\0') {
            property = std::make_shared<PropertyT>(row.name, type, 0, false, true, "", "", 0, "", "", false);
            property->removalText = row.removal;
        } else {
            const std::string name = row.name;
            std::string getter;
            std::string setter;
            if (row.flags & PropertyFlag::Getter) {
                getter = "___" + name + "___getter";
                // The engine's readers are const members.
                const bool constant = engineClass || (row.flags & PropertyFlag::ConstantGetter) != 0;
                const std::string symbol =
                    row.getterSymbol ? row.getterSymbol : engineSymbol(className, name, {}, false, constant);
                accessors.emplace_back(getter, makeAccessor(getter, symbol, type, {}, typeClass));
                getter += "()";
            }
            if (row.flags & PropertyFlag::Setter) {
                setter = "___" + name + "___setter";
                std::string symbol;
                if (row.setterSymbol) {
                    symbol = row.setterSymbol;
                } else if (engineClass) {
                    // The engine's writers take the value by value: the rule's symbol without
                    // parameters, its "v" replaced by the value's code.
                    symbol = engineSymbol(className, name, {}, false);
                    symbol.pop_back();
                    symbol += engineValueCode(row.type);
                } else {
                    symbol = engineSymbol(className, name, {row.type}, false);
                }
                accessors.emplace_back(setter, makeAccessor(setter, symbol, slotType("void"), {{type, "value", ""}},
                                                            typeClass));
                setter += "(" + type->getName() + ")";
            }
            // Every field has its key, the first one's 0 included; a property without a field has none.
            const uint64_t offset = (row.flags & PropertyFlag::AccessorOnly) ? row.offset : layout.field(row);
            property = std::make_shared<PropertyT>(row.name, type, offset, (row.flags & PropertyFlag::ReadOnly) != 0,
                                                   (row.flags & PropertyFlag::AccessorOnly) != 0, setter, getter,
                                                   static_cast<uint64_t>(row.visibility), row.documentation,
                                                   row.deprecation, (row.flags & PropertyFlag::Instance) != 0);
        }
        properties.emplace_back(row.name, std::move(property));
    }
    if (!properties.empty()) target.finishDeclaration(properties);

    // The virtual-table getter (the class is linked to its type since its slot was made).
    if (d.flags & ClassFlag::VTableGetter) {
        const std::string getter = "___get_" + className + "_vTable";
        // Made apart from the class's methods: it has no owner and is never looked up by name.
        target.setVTableGetter(std::make_shared<MethodT>(
            getter, engineSymbol(className, getter, {}, false), slotType("__vtableptr"),
            std::vector<object_model::Argument>(), object_model::ClassPtr(), object_model::Visibility::Hidden,
            Attribute::Generated | Attribute::DoNotTrace, 0, "", "", false, 0));
    }
    if (d.flags & ClassFlag::Private) target.isPrivate = true;
    if (d.flags & ClassFlag::Sealed) target.setSealed();
    if (d.flags & ClassFlag::Abstract) target.abstract = true;

    // Aliases: a further name of a property, and a name of a field of a property.
    if (!d.propertyAliases.empty()) {
        ClassT::Properties aliases;
        for (const AliasDecl& row : d.propertyAliases) {
            const auto found = target.properties.find(row.member);
            if (found != target.properties.end()) addUnique(aliases, row.alias, found->second);
        }
        target.setPropertyAliases(std::move(aliases));
    }
    if (!d.memberAliases.empty()) {
        ClassT::FieldAliases aliases;
        for (const AliasDecl& row : d.memberAliases) aliases.emplace(row.alias, ClassT::FieldAlias(row.member, row.component));
        target.setAliases(std::move(aliases));
    }

    // Constants.
    if (!d.constants.empty()) {
        ClassT::Constants constants;
        for (const ConstantDecl& row : d.constants) {
            const object_model::TypePtr& type = slotType(row.type);
            addUnique(constants, row.name,
                      std::make_shared<ConstantT>(row.name, type, makeConstantValue(row.value, type->kind),
                                                  row.documentation));
        }
        target.setConstants(std::move(constants));
    }

    // Methods: the table's own, the generated lifecycle members, the accessors, then the events.
    ClassT::NamedList<MethodT> methods;
    for (const MethodDecl& row : d.methods) {
        const uint64_t slot = row.vTableOffset ? layout.slot(row.vTableOffset, row.name) : 0;
        methods.emplace_back(row.name, makeMethod(row, className, typeClass, 0, slot, ownType));
    }
    const bool root = !target.superclass;
    if (d.flags & ClassFlag::Lifecycle) {
        for (const MethodDecl& row : lifecycleOf(target)) {
            methods.emplace_back(row.name, makeMethod(row, className, typeClass, 0, 0, ownType));
        }
    }
    for (auto& accessor : accessors) methods.push_back(std::move(accessor));
    std::vector<object_model::MethodPtr> events;
    const bool global = (d.flags & ClassFlag::GlobalEvents) != 0;
    const auto addEvent = [&](const MethodDecl& row) {
        // A removed event no longer enters script code and has no slot; a global one is a static
        // function of the engine's namespace.
        const bool removed = (row.attributes & Attribute::Removed) != 0;
        MethodDecl entering = row;
        entering.entersScript = removed ? 0 : 1;
        const object_model::MethodAttributes extra =
            Attribute::EventDeclaration | (global ? object_model::MethodAttributes(Attribute::Static) : 0);
        object_model::MethodPtr event = makeMethod(entering, global ? std::string_view() : std::string_view(className),
                                                   typeClass, extra, removed ? 0 : layout.slot(row.vTableOffset, row.name),
                                                   ownType);
        events.push_back(event);
        methods.emplace_back(row.name, std::move(event));
    };
    if ((d.flags & ClassFlag::Lifecycle) && root) {
        for (const MethodDecl& row : kRootLifecycleEvents) addEvent(row);
    }
    for (const MethodDecl& row : d.events) addEvent(row);
    if (!methods.empty()) target.addMethods(methods);
    if (global && TypeLibraryImpl::instance()) {
        for (const object_model::MethodPtr& event : events) TypeLibraryImpl::instance()->registerGlobalEvents(event);
    }

    // Notes, the global instance and the documentation, last.
    if (d.deprecation[0] != '\0') target.deprecationText = d.deprecation;
    if (d.removal[0] != '\0') target.removalText = d.removal;
    if (d.instanceName[0] != '\0') {
        target.singletonName = d.instanceName;
        target.singletonPath = d.instanceValue;
    }
    target.documentation = d.documentation;
}

}  // namespace type_library
