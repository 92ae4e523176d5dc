// Classes: the part that engine and script classes share (member containers, the superclass,
// the type link and the lookups through the chain of superclasses) and the data of a class.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/object_model/named_item.h"

namespace compiler {
class ObjectModel;
}

namespace object_model {

// Synthetic tokens of generated declarations, positioned like `model` (line, column and line
// pieces), marked synthetic and not built-in.
compiler::TokenPtr makeKeywordToken(uint32_t keywordId, const compiler::TokenPtr& model);
compiler::TokenPtr makeIdentifierToken(const std::string& text, const compiler::TokenPtr& model);

// A class and its ancestors, nearest first. The walk ends at the root or at the first class that
// already came (a project may declare an inheritance cycle; that class is treated as the root),
// so every walk up a chain ends.
// A step costs the same at any depth and the walk keeps nothing of the classes it passed: a
// second pointer runs up the chain at twice the pace, and only when it meets the walk (the chain
// turns back on itself) is the place where the chain starts to repeat worked out, once.
template <class C>
class ClassChain {
public:
    explicit ClassChain(const Class<C>* start) : m_start(start), m_current(start), m_ahead(start) {}
    const Class<C>* current() const { return m_current; }
    // Steps to the superclass; false (and no current class) at the end of the chain.
    bool next();
    // Every class of the chain, nearest first.
    static std::vector<const Class<C>*> of(const Class<C>* start);

private:
    // The index of the chain's last class that did not come before, once the walk ahead has met
    // this walk at `meeting` (a class of the loop).
    size_t lastDistinct(const Class<C>* meeting) const;

    const Class<C>* m_start;
    const Class<C>* m_current;
    const Class<C>* m_ahead;  // the class at twice the current index; null once the chain ended there
    size_t m_index = 0;
    size_t m_last = SIZE_MAX;  // the last index to visit, once known
};

// Whether classes have a non-static abstract method of their own, looked for once per class: for
// the abstract checks of many classes while no class's methods change.
template <class C>
class OwnAbstractMethods {
public:
    bool of(const Class<C>& level);
    // Whether a class of the chain from `start` has one. The classes that a walk passes learn
    // their answer with it, so the classes of one deep chain walk it once between them.
    bool inChain(const Class<C>* start);

private:
    std::unordered_map<const Class<C>*, bool> m_known;
    std::unordered_map<const Class<C>*, bool> m_chainKnown;
};

// For the own properties (or methods) of many classes, the ancestors that give a property's name
// to a property, a property alias or a field alias (or that declare a method's signature): found
// in one walk down the hierarchy from its roots that keeps, per name, the classes of the current
// path that have it, so a deep chain is not walked up again for every member of every class.
template <class C>
class InheritedNames {
public:
    enum class Names : uint8_t { Properties, Signatures };
    // Of one class and one of its own names.
    struct Found {
        const Class<C>* nearest = nullptr;  // the nearest ancestor that has the name, or null
        const Class<C>* root = nullptr;     // the root-most one, or null
        const Class<C>* engine = nullptr;   // the nearest engine class among the ancestors, or null
    };

    InheritedNames(const std::vector<std::shared_ptr<Class<C>>>& classes, Names names);
    // Whether the walk reached `of` (not a class on a declared cycle); then `found` holds what
    // it found for `name`, one of the class's own.
    bool find(const Class<C>* of, const std::string& name, Found& found) const;

private:
    std::unordered_map<const Class<C>*, const Class<C>*> m_engine;  // every class reached
    // By class, by each of its own names (a view of the class's own key).
    std::unordered_map<const Class<C>*, std::unordered_map<std::string_view, Found>> m_found;
};

template <class C>
class ClassCommon : public NamedItem<C> {
public:
    using ClassPtrT = std::shared_ptr<Class<C>>;
    using MethodPtrT = std::shared_ptr<Method<C>>;
    using PropertyPtrT = std::shared_ptr<Property<C>>;
    using ConstantPtrT = std::shared_ptr<Constant<C>>;
    using MethodsByName = std::multimap<std::string, MethodPtrT>;
    using MethodsBySignature = std::map<std::string, MethodPtrT>;
    using Properties = std::map<std::string, PropertyPtrT>;
    using Constants = std::map<std::string, ConstantPtrT>;
    using FieldAlias = std::pair<std::string, std::string>;  // property name, field name
    using FieldAliases = std::map<std::string, FieldAlias>;
    using PropertyLookup = std::pair<PropertyPtrT, PropertyPtrT>;  // property (or holder), field
    using DuplicateCallback = std::function<void(const MethodPtrT& added, const MethodPtrT& existing)>;

    // A class read from a declaration: nothing set.
    ClassCommon() = default;
    // An engine class.
    ClassCommon(const std::string& className, const ClassPtrT& superclassOf);
    // Frees a chain of superclasses that only their subclasses hold one after another, not each
    // inside its subclass's destructor: a chain is as deep as the project declares it.
    ~ClassCommon() override;

    void clearDocumentation() override;

    // --- filling ---
    void setType(std::weak_ptr<Type<C>> typeLink) { type = std::move(typeLink); }
    void setPropertyAliases(Properties&& aliasMap);
    void setAliases(FieldAliases&& aliasMap);
    void setVTableGetter(const MethodPtrT& getter) { vTableGetter = getter; }
    void setSealed() { sealed = true; }

    // --- plain queries ---
    std::weak_ptr<Type<C>> getTypeWeak() const { return type; }
    std::shared_ptr<Type<C>> getType() const { return type.lock(); }
    ClassPtrT getSuperclass() const { return superclass; }
    const Properties& propertyAliases() const { return m_propertyAliases; }
    const FieldAliases& aliases() const { return m_aliases; }

    // --- lookups through the chain; a miss is empty, nothing is reported ---
    PropertyPtrT findProperty(const std::string& propertyName) const;
    FieldAlias findAlias(const std::string& aliasName) const;
    // The class's own constant of that name, else the nearest ancestor's.
    ConstantPtrT findConstant(const std::string& constantName) const;
    // `other` is an ancestor (an empty `other` matches the end of every chain).
    bool inheritsFrom(const ClassPtrT& other) const { return descendsFrom(other.get()); }
    bool descendsFrom(const Class<C>* other) const;
    MethodPtrT findMethod(const std::string& signature, ChainMode mode) const;
    void collectMethods(std::map<std::string, MethodPtrT>& candidates, const std::string& methodName,
                        bool isStatic, ChainMode mode) const;
    PropertyLookup findPropertyOrAlias(const std::string& propertyName, bool ownOnly) const;
    // Every method whose static attribute equals `isStatic`, one per signature by `mode`.
    void collectAllMethods(std::map<std::string, MethodPtrT>& candidates, bool isStatic, ChainMode mode) const;
    // The same methods regrouped by name, in signature order within a name.
    MethodsByName groupMethodsByName(bool isStatic, ChainMode mode) const;
    void collectMethodsBySignature(MethodsBySignature& into, bool isStatic) const;
    void collectStaticMethods(MethodsByName& into) const;
    // The method stored under `signature` in this class (unless `skipSelf`) and then in each
    // ancestor, nearest first, appended to `into`: the methods that a redeclaration overrides.
    void collectSameSignature(std::vector<MethodPtrT>& into, const std::string& signature, bool skipSelf) const;

    // Indexes every method of `byName` under its signature; false when a signature came twice
    // (the callback, when given, hears of each repeat).
    static bool indexMethodsBySignature(const MethodsByName& byName, MethodsBySignature& bySignature,
                                        const DuplicateCallback& onDuplicate);

    std::weak_ptr<Type<C>> type;
    MethodsByName methodsByName;
    MethodsBySignature methodsBySignature;
    MethodPtrT vTableGetter;
    ClassPtrT superclass;
    Properties properties;
    Constants constants;
    bool engine = false;
    bool isPrivate = false;
    bool sealed = false;
    bool abstract = false;
    bool hasOwnMembers = false;

protected:
    const Class<C>* self() const { return static_cast<const Class<C>*>(this); }
    // The collection of collectMethods (one name) and collectAllMethods (`methodName` null).
    void collect(std::map<std::string, MethodPtrT>& candidates, const std::string* methodName, bool isStatic,
                 ChainMode mode) const;

    Properties m_propertyAliases;
    FieldAliases m_aliases;
};

template <class C>
class Class : public ClassCommon<C> {
public:
    using typename ClassCommon<C>::MethodPtrT;
    using typename ClassCommon<C>::PropertyPtrT;
    using typename ClassCommon<C>::ConstantPtrT;
    using typename ClassCommon<C>::Constants;
    template <class Item>
    using NamedList = std::vector<std::pair<std::string, std::shared_ptr<Item>>>;

    // A class read from a `define` or `instance` declaration (or none).
    explicit Class(const compiler::TokenPtr& declaration = compiler::TokenPtr());
    // An engine class of the type library.
    Class(const std::string& className, const std::shared_ptr<Class<C>>& superclassOf);

    void clearDocumentation() override;

    // A new strong reference to this class; throws std::bad_weak_ptr when no shared pointer owns it.
    std::shared_ptr<Class<C>> sharedFromThis() const {
        return std::static_pointer_cast<Class<C>>(
            std::const_pointer_cast<NamedItemCommon<C>>(this->shared_from_this()));
    }
    // The declaration token of an engine field alias in the standard library text, or empty.
    compiler::TokenPtr lookupMember(const std::string& aliasName) const;
    // Whether this class is the engine class `stobj` or derives from it; computed once.
    bool derivesFromStobj();
    void setConstructorBody(const compiler::TokenPtr& body) { constructorBody = body; }

    // The editor links of the class and its members: completion of the constants' types and the
    // method headers, then type names at the base type of a `define`.
    void addCompletionLinks(const compiler::code_model::CompletionRegistrar& registrar) const;
    // The base type's hovers (not for an `instance`), then those of constants, properties and
    // methods.
    void addHoverLinks(const compiler::code_model::LinkSink& sink) const;

    // Bulk filling by the type library; properties and constants get this class as owner.
    void addProperties(const NamedList<Property<C>>& list);
    void addMethods(const NamedList<Method<C>>& list);
    void addMethod(const MethodPtrT& method);
    void indexMethods();
    void setConstants(Constants&& constantMap);

    // Adds the properties, then runs the property check (a declaration's closing step).
    void finishDeclaration(const NamedList<Property<C>>& list);
    // Reports every own property whose name an ancestor already gives to a property, a property
    // alias or a field alias; true when nothing was reported. `inherited`, when given, names the
    // ancestors that the walks up the chain would find.
    bool checkProperties(const InheritedNames<C>* inherited = nullptr) const;
    // The same for one own property, filed under `propertyName`.
    bool checkProperty(const std::string& propertyName, const PropertyPtrT& property,
                       const InheritedNames<C>* inherited = nullptr) const;
    // Marks the class abstract when an abstract non-static method survives overriding; reports an
    // abstract instance and a sealed abstract class. False when something was reported. `known`,
    // when given, keeps what it found of the chain's classes for the next checks.
    bool checkAbstract(OwnAbstractMethods<C>* known = nullptr);
    // Appends the classes from `start` up to `target` as related entries, the target first and
    // every class but `start` marked " inherited via"; nothing for an empty start.
    static void addInheritancePath(const std::shared_ptr<Class<C>>& target, const std::shared_ptr<Class<C>>& start,
                                   bool via, compiler::RelatedList& related);
    // Whether the walk up from this class ends at a root without meeting `target`; otherwise the
    // classes that close the cycle are appended to `related`, innermost first.
    bool checkInheritanceCycle(const std::shared_ptr<Class<C>>& target, compiler::RelatedList& related) const;
    // False, after reporting, when the superclass lacks its own static constructor or destructor.
    bool detectSealedSuper() const;
    // The override and attribute rules for every own method; fixes the attributes it reports on.
    // False only when an engine method that is no event was overridden. `inherited`, when given
    // (by signatures), names the ancestors that the walks up the chain would find.
    bool checkMethods(const InheritedNames<C>* inherited = nullptr) const;
    // The same for one own method, filed under `signature`.
    bool checkMethod(const std::string& signature, const MethodPtrT& method,
                     const InheritedNames<C>* inherited = nullptr) const;
    // Two entries per method of an override chain: the method, then the class that declares it.
    static void addOverrideChain(const std::vector<MethodPtrT>& chain, compiler::RelatedList& related);
    // One member at a time, for classes read from source; false on a reported name clash.
    bool addConstant(const ConstantPtrT& constant);
    bool addProperty(const PropertyPtrT& property);

    // Links the declared base class and fixes the name; for an instance inside a class body,
    // refuses a type that is or derives from that class. False when an error was reported.
    bool resolve(const compiler::ObjectModel& model);
    // Resolves every constant, method and property, all of them even after a failure.
    bool resolveMembers(const compiler::ObjectModel& model);
    // The final name of an instance class: generated (and hidden) when it has members of its own,
    // else its type's name. True when it has members of its own. `rootlessNames` counts the names
    // given in this build to such classes without a base, so a name does not depend on earlier
    // builds.
    bool nameInstanceClass(uint64_t& rootlessNames);
    // Adds the generated constructors, cleanup method and destructor. Their declaration tokens
    // are the class's own (generatedDeclarations): each names the class's declaration as its
    // parent, which does not list it among its children.
    void synthesizeSpecialMethods();

    std::string deprecationText;
    std::string removalText;
    // The base as written when the class could not take it (it does not resolve, is no class or
    // is sealed, or the class was cut from an inheritance cycle): `superclass` is then the
    // default base, which stands in for it. Empty as written while being typed.
    std::optional<std::string> refusedBase;
    bool isInstance = false;
    uint64_t vTableTail = 0;
    uint64_t generatedNameCounter = 0;
    uint64_t size = 0;
    uint64_t alignment = 0;
    uint64_t tailOffset = 0;
    std::string singletonName;
    std::string singletonPath;
    compiler::TokenPtr singletonToken;
    std::unordered_map<std::string, compiler::TokenPtr> aliasTokens;
    std::weak_ptr<Class<C>> enclosingClass;
    std::string instanceName;
    compiler::TokenPtr constructorBody;
    // The declaration tokens of the generated methods, in the order they were added.
    std::vector<compiler::TokenPtr> generatedDeclarations;
    std::mutex stobjMutex;
    bool stobjChecked = false;
    bool isStobj = false;
};

// What Class::resolve and Class::resolveMembers change of a class and its members, taken before
// a resolution that may be given up (see compiler::TentativeScope) and put back when it is.
template <class C>
class ClassResolutionState {
public:
    explicit ClassResolutionState(const Class<C>& resolved);
    void restore(Class<C>& resolved) const;

private:
    // The class holds its members, and the state lives no longer than the resolution: plain
    // pointers, so that taking it touches no count of an object that other threads share.
    struct MethodState {
        Method<C>* method;
        size_t arguments;
        size_t argumentTokens;
        MethodAttributes attributes;
        std::weak_ptr<Type<C>> returnType;
    };
    struct PropertyState {
        Property<C>* property;
        std::weak_ptr<Type<C>> type;
        bool readOnly;
        std::string getterSignature;
        std::string setterSignature;
        compiler::TokenPtr getterToken;
        compiler::TokenPtr setterToken;
    };
    struct ConstantState {
        Constant<C>* constant;
        std::weak_ptr<Type<C>> type;
        compiler::TokenPtr valueToken;
    };

    Class<C>* m_superclass;
    std::string m_name;
    std::string m_instanceName;
    std::vector<MethodState> m_methods;
    std::vector<PropertyState> m_properties;
    std::vector<ConstantState> m_constants;
};

extern template class ClassChain<Compiler>;
extern template class ClassCommon<Compiler>;
extern template class Class<Compiler>;
extern template class ClassResolutionState<Compiler>;
extern template class OwnAbstractMethods<Compiler>;
extern template class InheritedNames<Compiler>;

}  // namespace object_model
