// Properties: construction and the resolution of the type and the accessors.
#include "compiler/object_model/property.h"
#include "core/log_source.h"

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace object_model {
namespace {

// Builds properties from parsed declarations or from type library data, then ties each parsed one
// to its type and to the methods that serve as its accessors. The constructor only takes the name
// and the visibility; `resolve` does the lookups, so the owner must be set and its `methodsByName`
// filled before it runs. It leaves behind the accessor signatures and the name tokens, and
// `addHoverLinks` turns those into links. An accessor that failed leaves its token unset and so
// gets no link.
KESTRO_LOG_SOURCE(kSource);
constexpr const char* kResolve = "object_model::Property<struct object_model::Compiler>::resolve";

using compiler::code_model::SourceLocation;

// The texts of the two accessor kinds.
struct AccessorTexts {
    // Has no `%1`: it is reported where the accessor has no name. The other two texts take the
    // accessor's name.
    const char* incomplete;
    const char* unresolved;
    const char* unsuitable;
};
constexpr AccessorTexts kGetterTexts{"Incomplete getter", "Cannot resolve getter '%1'",
                                     "No suitable method found as a getter '%1'"};
constexpr AccessorTexts kSetterTexts{"Incomplete setter", "Cannot resolve setter '%1'",
                                     "No suitable method found as a setter '%1'"};

}  // namespace

// Reads only the name from the tokens; the type in the first child waits for `resolve`. With a
// null declaration, another keyword or fewer than two children the name is not set here.
template <class C>
Property<C>::Property(const compiler::TokenPtr& declaration) {
    this->syntaxNode = declaration;
    if (declaration && (declaration->isKeyword(compiler::KeywordId::Property) ||
                        declaration->isKeyword(compiler::KeywordId::Instance))) {
        // The first child is the type and the second the name, so both must be present before the
        // second is read.
        if (declaration->children.size() >= 2) this->name = (*std::next(declaration->children.begin()))->valueText();
    }
    this->visibility = visibilityOfName(this->name);
    // Generated declarations may use hidden names, hence the test for `synthetic`. For written
    // ones the throw ends construction, so no property object with a reserved name comes into
    // being.
    if (this->visibility == Visibility::Hidden && declaration && !declaration->synthetic) {
        compiler::ObjectModel::reportDiagnostic(
            5, core::SourceInfo(kSource, __LINE__, "object_model::Property<struct object_model::Compiler>::Property"),
            SourceLocation::fromNode(declaration), core::String("Reserved identifier"));
        throw compiler::CompilerError();
    }
}

// Sets no syntax node and no accessor tokens: the signatures arrive ready-made from the caller.
// `resolve` has nothing to look up for such a property, and `addHoverLinks` skips both accessors.
template <class C>
Property<C>::Property(const std::string& propertyName, const std::shared_ptr<Type<C>>& propertyType,
                      uint64_t propertyIndex, bool isReadOnly, bool isAccessorOnly, const std::string& setter,
                      const std::string& getter, uint64_t itemVisibility, const std::string& documentationText,
                      const std::string& deprecation, bool instanceMember)
    : PropertyCommon<C>(propertyName, itemVisibility), index(propertyIndex), deprecationText(deprecation),
      isInstance(instanceMember) {
    // Held weakly, so something else must keep the type alive; `getType` returns null once it has
    // gone.
    this->type = propertyType;
    this->readOnly = isReadOnly;
    this->accessorOnly = isAccessorOnly;
    this->setterSignature = setter;
    this->getterSignature = getter;
    this->documentation = documentationText;
}

template <class C>
bool Property<C>::resolve(const compiler::ObjectModel& model) {
    using compiler::KeywordId;
    const compiler::TokenPtr& declaration = this->syntaxNode;
    // Without a declaration, or with a built-in one, there is nothing to look up, and that counts
    // as success.
    if (!declaration || declaration->builtIn) return true;
    const std::shared_ptr<Type<C>> type =
        declaration->children.empty() ? std::shared_ptr<Type<C>>() : model.resolveType(declaration->children.front());
    // Stored even when null, so a type from an earlier run does not survive a failed lookup. The
    // local shared pointer keeps the type alive for the comparisons below.
    this->type = type;
    // An instance member has no accessors to resolve, so its type alone decides the result. Past
    // this line `type` is not null.
    if (declaration->isKeyword(KeywordId::Instance) || !type) return static_cast<bool>(type);

    // Use of a deprecated type is reported but does not change the result. The related entry
    // points at the type's class, while the report itself stands at the property.
    if (!ProgramOptions::legacy() && type->typeClass && !type->typeClass->deprecationText.empty()) {
        compiler::RelatedList related;
        related.emplace_back(type->typeClass->location(), core::String("...  type `%1` that is deprecated %2")
                                                              .arg(type->getName())
                                                              .arg(type->typeClass->deprecationText)
                                                              .str());
        compiler::ObjectModel::reportDiagnostic(4, core::SourceInfo(kSource, __LINE__, kResolve), this->location(),
                                                core::String("Property '%1' should not use").arg(this->name).str(),
                                                std::move(related));
    }

    // Every accessor must resolve: once one has failed the result stays false.
    bool result = true;
    // A resolved type implies at least one child, so `back()` is valid here. Without an accessor
    // block the last child is not a body, and the property is done.
    const compiler::TokenPtr& block = declaration->children.back();
    if (!block || block->kind != compiler::TokenKind::Body) return result;
    const bool permissive = ProgramOptions::permissive();
    const std::shared_ptr<Class<C>> ownerClass = this->getOwner();
    // Asked of the installed library each time: the library (and its void type) may be replaced.
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const std::shared_ptr<Type<C>> voidType =
        library ? library->getBuiltinType(TypeKind::Void) : std::shared_ptr<Type<C>>();
    for (const compiler::TokenPtr& accessor : block->children) {
        if (!accessor) continue;
        const bool isGetter = accessor->isKeyword(KeywordId::Getter);
        if (!isGetter && !accessor->isKeyword(KeywordId::Setter)) continue;
        const AccessorTexts& texts = isGetter ? kGetterTexts : kSetterTexts;
        // An accessor without children stands in for its own name, so that a report still has a
        // token to point at.
        const compiler::TokenPtr nameToken = accessor->children.empty() ? accessor : accessor->children.front();
        // A setter given as `No` declares the property read-only: no method is looked up, and it
        // is not an error.
        if (!isGetter && nameToken->isKeyword(KeywordId::No)) {
            this->readOnly = true;
            continue;
        }
        const std::string accessorName = nameToken->valueText();
        // Only in permissive mode is a nameless accessor reported and passed over without failing
        // the property. Otherwise the empty name goes through the lookup below like any other.
        if (permissive && accessorName.empty()) {
            compiler::ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kResolve),
                                                    SourceLocation::fromNode(nameToken),
                                                    core::String(texts.incomplete));
            continue;
        }
        // Methods may be overloaded, so this takes the whole range for the name. Without an owner
        // both iterators are value-initialised and compare equal, which leads into the branch for
        // an unresolved name.
        const auto [first, last] = ownerClass ? ownerClass->methodsByName.equal_range(accessorName)
                                              : std::make_pair(typename Class<C>::MethodsByName::const_iterator(),
                                                               typename Class<C>::MethodsByName::const_iterator());
        if (first == last) {
            compiler::RelatedList related;
            related.emplace_back(this->location(),
                                 core::String("...  for property `%1` '%2'").arg(type->getName()).arg(this->name).str());
            compiler::ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kResolve), SourceLocation::fromNode(nameToken),
                core::String(texts.unresolved).arg(accessorName).str(), std::move(related));
            result = false;
            continue;
        }
        // The first overload that fits wins and ends the loop. Types are compared by pointer, so
        // they must be the same object and no widening applies: a getter takes no arguments and
        // returns the property's type, a setter takes one argument of that type and returns void.
        std::shared_ptr<Method<C>> chosen;
        for (auto entry = first; entry != last && !chosen; ++entry) {
            const std::shared_ptr<Method<C>>& method = entry->second;
            const bool suitable =
                isGetter ? method->arguments.empty() && method->getReturnType() == type
                         : method->arguments.size() == 1 && method->arguments.front().type.lock() == type &&
                               method->getReturnType() == voidType;
            if (suitable) chosen = method;
        }
        // Signature and token are set together because `addHoverLinks` needs both: the token as
        // the place of the link, the signature as the key to the method. If a block names two
        // fitting getters, the later one overwrites the earlier.
        if (chosen) {
            (isGetter ? this->getterSignature : this->setterSignature) = chosen->getSignature();
            (isGetter ? getterToken : setterToken) = nameToken;
            continue;
        }
        compiler::RelatedList related;
        related.emplace_back(
            this->location(),
            core::String("...  for property `%1` '%2', candidates:").arg(type->getName()).arg(this->name).str());
        // The candidates' qualified signatures. A project class's methods are linked to it only
        // once every class has resolved (and a method keeps the first text it makes), so the
        // class they were found in qualifies them.
        const std::shared_ptr<Type<C>> ownerType = ownerClass ? ownerClass->getType() : std::shared_ptr<Type<C>>();
        const auto qualified = [&ownerType](const std::shared_ptr<Method<C>>& method) {
            return ownerType ? ownerType->getName() + "::" + method->getSignature() : method->signature();
        };
        // Lists every overload of the name, so the reader can see why none fitted. The return type
        // is left out when it is void or missing.
        for (auto entry = first; entry != last; ++entry) {
            const std::shared_ptr<Method<C>>& method = entry->second;
            const std::shared_ptr<Type<C>> returns = method->getReturnType();
            related.emplace_back(method->location(),
                                 returns && returns->kind != TypeKind::Void
                                     ? core::String("...  '%1 returns %2'").arg(qualified(method)).arg(returns->getName()).str()
                                     : core::String("...  '%1'").arg(qualified(method)).str());
        }
        compiler::ObjectModel::reportDiagnostic(
            5, core::SourceInfo(kSource, __LINE__, kResolve), SourceLocation::fromNode(nameToken),
            core::String(texts.unsuitable).arg(accessorName).str(), std::move(related));
        // The loop goes on, so one run reports the faults of both accessors.
        result = false;
    }
    return result;
}

// Looks the methods up again by signature, since the property stores no pointer to them. It
// therefore needs the owner's `methodsBySignature` to hold the signatures that `resolve` recorded.
template <class C>
void Property<C>::addHoverLinks(const compiler::code_model::LinkSink& sink) const {
    const std::shared_ptr<Class<C>> ownerClass = this->getOwner();
    if (!ownerClass) return;
    // Pairs of pointers, so neither tokens nor strings are copied.
    const std::pair<const compiler::TokenPtr*, const std::string*> accessors[] = {
        {&getterToken, &this->getterSignature}, {&setterToken, &this->setterSignature}};
    for (const auto& [token, signature] : accessors) {
        // Empty when the accessor is absent, failed to resolve, or belongs to a library property.
        if (!*token) continue;
        const auto found = ownerClass->methodsBySignature.find(*signature);
        if (found == ownerClass->methodsBySignature.end() || !found->second) continue;
        const std::shared_ptr<Method<C>>& method = found->second;
        sink(*token, method->syntaxNode,
             std::make_shared<compiler::MethodHoverGenerator>(*token, method->syntaxNode, method.get()));
    }
}

// The member bodies stand in this file, so the instantiations that the header declares `extern`
// must be made here for other units to link.
template class PropertyCommon<Compiler>;
template class Property<Compiler>;

}  // namespace object_model
