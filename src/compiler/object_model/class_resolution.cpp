// Class resolution: the base class of a `define` or `instance` declaration, the refusal of an
// instance that would contain itself, member resolution and the final names of instance classes.
#include <cstdint>
#include <string>

#include "compiler/diagnostics.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace object_model {
namespace {

KESTRO_LOG_SOURCE(kSource, "src/compiler/object_model/class");
constexpr const char* kResolve = "object_model::Class<struct object_model::Compiler>::resolve";
// Compared with the first child's text of a Method token to tell the generated constructor from an
// ordinary method.
constexpr const char* kConstructorName = "___constructor";

using compiler::code_model::SourceLocation;

// The `define` declaration whose body holds `declaration`, directly, inside other instances'
// bodies or inside the generated constructor that collects the class body's statements. An
// ordinary method's body ends the search: an instance made there is built on demand.
compiler::TokenPtr enclosingDefine(const compiler::TokenPtr& declaration) {
    using compiler::KeywordId;
    // The walk starts at the declaration itself, so an instance passes the first test and the
    // climb goes on to its parent. For an instance in the body of method `foo` it stops at that
    // method, and the result is empty.
    compiler::TokenPtr token = declaration;
    while (token) {
        if (token->isKeyword(KeywordId::Define)) return token;
        const bool passes = token->isKeyword(KeywordId::Instance) || token->kind == compiler::TokenKind::Body ||
                            (token->isKeyword(KeywordId::Method) && childAt(token, 0) &&
                             childAt(token, 0)->valueText() == kConstructorName);
        if (!passes) return compiler::TokenPtr();
        // The parent link is weak: at the root, lock gives an empty pointer and the loop ends.
        token = token->parent.lock();
    }
    return compiler::TokenPtr();
}

// The file part of a path with every byte that is not a word character replaced by '_'.
std::string fileNamePart(const std::string& path) {
    // Both separators count, so `ui/main-view.kst` and `ui\main-view.kst` each give
    // `main_view_kst`. A path without a separator is used whole, and a character of several bytes
    // turns into one underscore per byte.
    const size_t slash = path.find_last_of("/\\");
    std::string part = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : part) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) c = '_';
    }
    return part;
}

}  // namespace

// Settles superclass and name from the declaration's first two children, the base type and the
// name. A refused base makes the result false but does not stop the work: the name is still taken,
// and an instance is still checked for containing itself. Declarations that are absent or built in
// succeed untouched.
template <class C>
bool Class<C>::resolve(const compiler::ObjectModel& model) {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    if (!declaration || declaration->builtIn) return true;

    bool result = true;
    const compiler::TokenPtr baseToken = childAt(declaration, 0);
    const std::shared_ptr<Type<C>> baseType = model.resolveType(baseToken, true);
    std::shared_ptr<Class<C>> base;
    if (!baseType) {
        result = false;
    } else if (baseType->kind == TypeKind::Object && baseType->typeClass) {
        base = baseType->typeClass;
    } else {
        result = false;
        bool voidInside = baseType->kind == TypeKind::Void;
        // Void counts when it is the type itself or sits at some depth in one of its element
        // types, as in an array of void; then no second message is reported.
        for (const auto& element : baseType->elementTypes) voidInside = voidInside || (element && element->containsVoid());
        // A type with void inside was refused by the type resolver already.
        if (!voidInside) {
            compiler::code_model::reportError(
                5, core::SourceInfo(kSource, __LINE__, kResolve), SourceLocation::fromNode(baseToken),
                core::String("Type `%1` is not a class").arg(baseToken->valueText()).str());
        }
    }

    // A sealed base is reported and never stored as superclass, so a `define` falls through to the
    // default base below. A deprecated base is merely reported, at level 4 instead of 5, and is
    // still inherited from; legacy mode drops that report.
    if (base && base->sealed) {
        compiler::code_model::reportWithRelated(
            5, core::SourceInfo(kSource, __LINE__, kResolve), this->location(),
            core::String("Class `%1` cannot inherit").arg(this->name).str(), base->location(),
            core::String("...  from a sealed class `%1`").arg(base->name));
        result = false;
    } else if (base) {
        if (!ProgramOptions::legacy() && !base->deprecationText.empty()) {
            compiler::code_model::reportWithRelated(
                4, core::SourceInfo(kSource, __LINE__, kResolve), this->location(),
                core::String("Class `%1` should not inherit").arg(this->name).str(), base->location(),
                core::String("...  from a class `%1` that is deprecated %2").arg(base->name).arg(base->deprecationText));
        }
        this->superclass = base;
    }
    // A declared class whose base cannot be one stands on the default base, so that its members,
    // its type id and every use of it are made as for any other class.
    refusedBase.reset();
    // Instances are left without a superclass here; nameInstanceClass has its own branch for that
    // case. For a `define`, refusedBase keeps the base as it was written, since superclass no
    // longer tells.
    if (!this->superclass && !isInstance) {
        this->superclass = compiler::ObjectModel::defaultBase();
        refusedBase = baseToken ? baseToken->valueText() : std::string();
    }

    if (const compiler::TokenPtr nameToken = childAt(declaration, 1)) this->name = nameToken->valueText();
    if (!isInstance) return result;
    // Keeps the declared name, because nameInstanceClass later overwrites `name` with a generated
    // name or the base type's text.
    instanceName = this->name;

    const compiler::TokenPtr define = enclosingDefine(declaration);
    if (!define) return result;
    const std::shared_ptr<Type<C>> enclosingType = model.resolveType(childAt(define, 1), true);
    const std::shared_ptr<Class<C>> enclosing = enclosingType ? enclosingType->typeClass : std::shared_ptr<Class<C>>();
    if (!enclosing) return result;

    bool containsItself = false;
    // Building the enclosing class would build this instance, which would build the class again
    // without end. With `define Item Row` and an instance of `Row` in its body, the first step
    // already matches. An instance of a class derived from `Row` matches further up the chain.
    // Classes are compared by address, not by name.
    for (ClassChain<C> walk(this->superclass.get()); walk.current() && !containsItself; walk.next()) {
        containsItself = walk.current() == enclosing.get();
    }
    if (!containsItself) return result;
    compiler::RelatedList related;
    related.emplace_back(
        SourceLocation::fromNode(define),
        core::String("...  inside of class `%1` because it is inherited from").arg(enclosing->name).str());
    addInheritancePath(enclosing, this->superclass, false, related);
    compiler::ObjectModel::reportDiagnostic(
        5, core::SourceInfo(kSource, __LINE__, kResolve), this->location(),
        core::String("Instance `%1` '%2' cannot be constructed").arg(this->superclass->name).arg(instanceName).str(),
        std::move(related));
    return false;
}

// The call stands before `&& result` so that it runs even after a failure: if the first constant
// fails, the remaining members are still resolved and can report their own errors.
template <class C>
bool Class<C>::resolveMembers(const compiler::ObjectModel& model) {
    bool result = true;
    for (const auto& entry : this->constants) result = entry.second->resolve(model) && result;
    for (const auto& entry : this->methodsByName) result = entry.second->resolve(model) && result;
    for (const auto& entry : this->properties) result = entry.second->resolve(model) && result;
    return result;
}

// Returns true when a name was generated. An instance with members of its own is a class of its
// own and needs a distinct, hidden name; one without members goes by the type text it was declared
// with. Run it after resolve, which supplies the superclass and saves the declared name.
template <class C>
bool Class<C>::nameInstanceClass(uint64_t& rootlessNames) {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    const compiler::TokenPtr typeToken = childAt(declaration, 0);
    bool ownName = false;
    if (this->hasOwnMembers) {
        if (const std::shared_ptr<Class<C>> base = this->superclass) {
            const std::string file = declaration ? declaration->fileName() : std::string();
            const uint64_t line = declaration ? declaration->position.line() : 0;
            this->name = "___" + base->name + "___" + fileNamePart(file) + "_" + std::to_string(line) + "___" +
                         std::to_string(base->generatedNameCounter++);
        } else {
            // The caller's counter is raised before use: from 0 the name is `___1`. Passing the
            // same counter for each class keeps these names apart.
            this->name = "___" + std::to_string(++rootlessNames);
        }
        this->visibility = Visibility::Hidden;
        ownName = true;
    } else if (typeToken) {
        this->name = typeToken->valueText();
    }
    return ownName;
}

// Records what resolution changes so that restore can undo it and resolution can run again. The
// superclass and the members are held as plain pointers, so they must stay alive until restore has
// run.
template <class C>
ClassResolutionState<C>::ClassResolutionState(const Class<C>& resolved)
    : m_superclass(resolved.superclass.get()), m_name(resolved.name), m_instanceName(resolved.instanceName) {
    // Before its resolution a member's types and tokens are mostly empty, which copies cheaply.
    m_methods.reserve(resolved.methodsByName.size());
    // For the two argument lists the lengths are enough, as resolution adds at their ends.
    for (const auto& [name, method] : resolved.methodsByName) {
        m_methods.push_back({method.get(), method->arguments.size(), method->argumentTokens.size(),
                             method->attributes, method->returnType});
    }
    m_properties.reserve(resolved.properties.size());
    for (const auto& [name, property] : resolved.properties) {
        m_properties.push_back({property.get(), property->type, property->readOnly, property->getterSignature,
                                property->setterSignature, property->getterToken, property->setterToken});
    }
    m_constants.reserve(resolved.constants.size());
    for (const auto& [name, constant] : resolved.constants) {
        m_constants.push_back({constant.get(), constant->type, constant->valueToken});
    }
}

// Puts the recorded values back into the class and its members; nothing in the record is used up,
// as the method is const.
template <class C>
void ClassResolutionState<C>::restore(Class<C>& resolved) const {
    // An empty superclass must come back empty, because resolve assigns the default base only when
    // none is set. Otherwise shared ownership is regained from the plain pointer.
    if (resolved.superclass.get() != m_superclass) {
        resolved.superclass = m_superclass ? m_superclass->sharedFromThis() : std::shared_ptr<Class<C>>();
    }
    resolved.name = m_name;
    resolved.instanceName = m_instanceName;
    // Resolution appends arguments and sets the rest; the texts that a method keeps of itself
    // (its signature) are made from what it ends with, which the resolution done again repeats.
    for (const MethodState& state : m_methods) {
        Method<C>& method = *state.method;
        // Cuts the list back to its recorded length: with 0 recorded and 3 appended, all 3 go. The
        // list must not have become shorter than the record, or the start of the range would lie
        // past its end.
        method.arguments.erase(method.arguments.begin() + static_cast<std::ptrdiff_t>(state.arguments),
                               method.arguments.end());
        method.argumentTokens.erase(method.argumentTokens.begin() + static_cast<std::ptrdiff_t>(state.argumentTokens),
                                    method.argumentTokens.end());
        method.attributes = state.attributes;
        method.returnType = state.returnType;
    }
    for (const PropertyState& state : m_properties) {
        Property<C>& property = *state.property;
        property.type = state.type;
        property.readOnly = state.readOnly;
        property.getterSignature = state.getterSignature;
        property.setterSignature = state.setterSignature;
        property.getterToken = state.getterToken;
        property.setterToken = state.setterToken;
    }
    // These are the two fields that Constant's resolve writes.
    for (const ConstantState& state : m_constants) {
        state.constant->type = state.type;
        state.constant->valueToken = state.valueToken;
    }
}

// The template bodies live in this source file, so they are instantiated here for other files to
// link against.
template class ClassResolutionState<Compiler>;
template bool Class<Compiler>::resolve(const compiler::ObjectModel&);
template bool Class<Compiler>::resolveMembers(const compiler::ObjectModel&);
template bool Class<Compiler>::nameInstanceClass(uint64_t&);

}  // namespace object_model
