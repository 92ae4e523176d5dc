// Member access: the resolution order (old constant syntax, field alias, property, constant
// through an object), removal, deprecation and visibility of properties, the "did you mean" list
// of a missing member, the write checks and the walk through property accessors.
#include "compiler/code_model/expressions/dot_common.h"
#include "core/log_source.h"

#include <initializer_list>
#include <iterator>
#include <ostream>

#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/walk_points.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

using ClassT = object_model::Class<object_model::Compiler>;

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::DotCommon<struct compiler::code_model::NoCodeGenerator>::doParse";
constexpr const char* kAccessChecker =
    "compiler::code_model::DotCommon<struct compiler::code_model::NoCodeGenerator>::applyAccess";

core::SourceInfo parseChecker(uint64_t line) { return core::SourceInfo(kSource, line, kParseChecker); }
core::SourceInfo accessChecker(uint64_t line) { return core::SourceInfo(kSource, line, kAccessChecker); }

std::string displayName(const object_model::TypePtr& type) { return type ? type->getName() : std::string(); }
std::string nameOf(const object_model::ClassPtr& owner) { return owner ? owner->name : std::string(); }

}  // namespace

template <class G>
DotCommon<G>::~DotCommon() {
    // Released in the reverse order of declaration, before the expression fields.
    context = MemberContext();
    constantValue.reset();
    constant.reset();
    property_.reset();
    memberName.clear();
    objectClass.reset();
    objectType_.reset();
    object_.reset();
    memberToken.reset();
    objectToken.reset();
}

template <class G>
Dot<G>::~Dot() = default;

template <class G>
void DotCommon<G>::doParse(const ResolutionContext& resolution) {
    const Token& token = *this->node;
    auto child = token.children.begin();
    objectToken = child != token.children.end() ? *child++ : TokenPtr();
    memberToken = child != token.children.end() ? *child : TokenPtr();
    if (!objectToken || !memberToken) {
        reportError(5, parseChecker(__LINE__), this->location(), core::String("AST is broken (expression)"));
        throw CompilerError();
    }
    const TypedValuePtr implicit = this->findVariable(std::string());
    context.setImplicitObject(implicit);

    if (object_) {
        // Created by an alias rewrite: the object is checked already, the member name preset.
        objectGiven = true;
        objectType_ = object_->ownType;
        if (objectType_) objectClass = objectType_->getClass();
    } else {
        resolveObject(resolution);
    }

    if (implicitObject && implicit && implicit->type && memberName == "self") {
        isSelf = true;
        this->ownType = implicit->type;
        return;
    }
    resolveMember(resolution);
}

// The object side: a type name whose class has the member as a constant (old syntax, no object
// is built), else an expression; the empty name of the leading-dot forms becomes the implicit
// object.
template <class G>
void DotCommon<G>::resolveObject(const ResolutionContext& resolution) {
    memberName = memberToken->valueText();
    const std::string objectText = objectToken->valueText();
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const object_model::TypePtr named =
        library && !objectText.empty() ? library->findType(objectText) : object_model::TypePtr();
    if (named) {
        objectType_ = named;
        objectClass = named->getClass();
        if (objectClass) constant = objectClass->findConstant(memberName);
        if (constant) return;
    }
    object_ = BaseCommon<G>::expression(resolution, objectToken, this);
    objectType_ = object_ ? object_->ownType : object_model::TypePtr();
    // An untyped object keeps the class that the object side named, if any.
    if (!objectType_) return;
    objectClass = objectType_->getClass();
    implicitObject = objectToken->kind == TokenKind::Identifier && objectText.empty();
}

template <class G>
void DotCommon<G>::resolveMember(const ResolutionContext& resolution) {
    if (constant) {
        takeConstant(resolution);
        return;
    }
    if (!objectClass) return;
    const auto [aliasProperty, aliasField] = objectClass->findAlias(memberName);
    if (!aliasProperty.empty()) {
        rewriteAlias(resolution, aliasProperty);
        if (!objectClass) return;
        memberName = aliasField;
    }
    property_ = objectClass->findProperty(memberName);
    if (property_) {
        checkProperty();
        return;
    }
    constant = objectClass->findConstant(memberName);
    if (constant) {
        takeConstant(resolution);
        return;
    }
    if (ProgramOptions::permissive() && memberName.empty()) {
        reportError(5, parseChecker(__LINE__), SourceLocation::fromNode(memberToken),
                    core::String("Incomplete property"));
        return;
    }
    reportMissingMember();
}

// obj.alias is checked as obj.property.field: a second member access for obj.property becomes
// the object, and the field is looked up in its type.
template <class G>
void DotCommon<G>::rewriteAlias(const ResolutionContext& resolution, const std::string& propertyName) {
    viaAlias = true;
    const auto inner = std::make_shared<Dot<G>>();
    inner->object_ = object_;
    inner->memberName = propertyName;
    object_ = inner;
    BaseCommon<G>::parse(inner, resolution, this->node, this);
    objectType_ = inner->ownType;
    objectClass = objectType_ ? objectType_->getClass() : object_model::ClassPtr();
}

template <class G>
void DotCommon<G>::checkProperty() {
    const bool removed = !property_->removalText.empty();
    const bool deprecated = !ProgramOptions::legacy() && !property_->deprecationText.empty();
    if (removed || deprecated) {
        RelatedList related;
        addContainerEntry(related);
        const core::SourceInfo place = SourceLocation::fromNode(memberToken);
        if (removed) {
            ObjectModel::reportDiagnostic(5, parseChecker(__LINE__), place,
                                          core::String("Property '%1::%2' is removed %3")
                                              .arg(nameOf(objectClass))
                                              .arg(memberName)
                                              .arg(property_->removalText)
                                              .str(),
                                          std::move(related));
            throw CompilerLineError();
        }
        ObjectModel::reportDiagnostic(4, parseChecker(__LINE__), place,
                                      core::String("Property '%1::%2' is deprecated %3")
                                          .arg(nameOf(objectClass))
                                          .arg(memberName)
                                          .arg(property_->deprecationText)
                                          .str(),
                                      std::move(related));
    }
    context.setObjectType(objectType_);
    checkVisibility();
    const object_model::ClassPtr owner = property_->getOwner();
    if (implicitObject && owner && owner->engine) implicitObject = false;
    this->ownType = property_->getType();
}

template <class G>
void DotCommon<G>::checkVisibility() {
    const object_model::ClassPtr owner = property_->getOwner();
    const uint64_t visibility = property_->visibility;
    const bool known = owner && objectType_ && context.currentClass;
    bool allowed = false;
    switch (visibility) {
    case object_model::Visibility::Public:
        allowed = true;
        break;
    case object_model::Visibility::Protected: {
        const ClassT* above = known ? context.currentClass->superclass.get() : nullptr;
        allowed = (known && (owner == context.currentClass ||
                             (above && (above == owner.get() || above->descendsFrom(owner.get()))))) ||
                  context.sameDefinition;
        break;
    }
    case object_model::Visibility::Private:
        allowed = (known && owner == context.currentClass) ||
                  (context.sameDefinition && owner && owner->syntaxNode == context.objectClassToken);
        break;
    default:
        break;
    }
    if (allowed) return;
    const RestrictedWording wording = restrictedWording(visibility);
    RelatedList related;
    related.emplace_back(property_->location(), core::String("...  '%1%2' is not allowed%3")
                                                    .arg(objectType_ ? displayName(objectType_) + "::" : std::string())
                                                    .arg(memberName)
                                                    .arg(wording.tail)
                                                    .str());
    reportIfEnabled(&ProgramOptions::diagRestrictedAccess, parseChecker(__LINE__), this->location(),
                    core::String("Accessing a %1 property").arg(wording.word).str(), std::move(related));
}

template <class G>
void DotCommon<G>::takeConstant(const ResolutionContext& resolution) {
    reportIfEnabled(&ProgramOptions::diagConstantSyntax, parseChecker(__LINE__), this->location(),
                    core::String("Constant syntax has changed, use '%1::%2' form")
                        .arg(nameOf(objectClass))
                        .arg(memberName)
                        .str());
    this->ownType = constant->getType();
    constantValue = Literal<G>::ofConstant(constant, memberToken, this);
    highlight(resolution, objectToken, HighlightKind::EntityName, false);
    highlight(resolution, memberToken, HighlightKind::UserDefinedConstant, false);
}

template <class G>
void DotCommon<G>::addContainerEntry(RelatedList& related) const {
    if (!object_ || !object_->isIndex()) return;
    const auto* element = dynamic_cast<const IndexCommon<G>*>(object_.get());
    const ExpressionPtr container = element ? element->base : ExpressionPtr();
    if (!container) return;
    if (container->isDot()) {
        if (const object_model::PropertyPtr held = container->memberProperty()) {
            related.emplace_back(held->location(), core::String("...  in container `%1` '%2'")
                                                       .arg(displayName(held->getType()))
                                                       .arg(held->name)
                                                       .str());
        }
    } else if (container->isDotless()) {
        const auto* name = dynamic_cast<const DotlessCommon<G>*>(container.get());
        if (name && name->variable) {
            related.emplace_back(SourceLocation::fromNode(name->variable->token),
                                 core::String("...  in container `%1` '%2'")
                                     .arg(displayName(name->variable->type))
                                     .arg(name->variable->name)
                                     .str());
        }
    }
}

template <class G>
void DotCommon<G>::reportMissingMember() {
    RelatedList related;
    related.emplace_back(objectClass->location(), core::String("...  of type `%1`").arg(nameOf(objectClass)).str());
    addContainerEntry(related);

    // The listing rule sees the object type, but not yet the class-declaration context: that is
    // only worked out for a property that was found.
    context.hasObjectType = static_cast<bool>(objectType_);
    ObjectModel::SuggestionCollector collector(memberName);
    for (const ClassT* walked : object_model::ClassChain<object_model::Compiler>::of(objectClass.get())) {
        for (const auto& [propertyName, candidate] : walked->properties) {
            if (candidate && context.lists(candidate->visibility, walked)) {
                ObjectModel::addRelatedInfo(collector, candidate, candidate->location());
            }
        }
        for (const auto& [aliasName, aliased] : walked->propertyAliases()) {
            if (aliased && context.lists(aliased->visibility, walked)) {
                ObjectModel::addRelatedInfoMember(collector, aliasName, aliased->location());
            }
        }
        for (const auto& alias : walked->aliases()) {
            if (const TokenPtr declaration = walked->lookupMember(alias.first)) {
                ObjectModel::addRelatedInfoMember(collector, alias.first, SourceLocation::fromNode(declaration));
            }
        }
    }
    this->forEachVariable([&collector](const TypedValuePtr& candidate) {
        if (candidate) ObjectModel::addRelatedInfo(collector, candidate->name, SourceLocation::fromNode(candidate->token));
    });
    const object_model::MethodPtr method =
        objectClass->findMethod(memberName + "()", object_model::ChainMode::DerivedFirst);
    if (method && context.lists(method->visibility, method->getOwner().get())) {
        ObjectModel::addRelatedInfo(collector, method);
    }
    ObjectModel::addDidYouMean(collector.candidates, related);
    ObjectModel::reportDiagnostic(5, parseChecker(__LINE__), SourceLocation::fromNode(memberToken),
                                  core::String("Cannot find property '.%1'").arg(memberName).str(), std::move(related));
    throw CompilerLineError();
}

template <class G>
void DotCommon<G>::applyAccess() {
    if (!(this->access & AccessMode::Write) || !objectType_) return;
    const object_model::ClassPtr typeClass = objectType_->getClass();
    const core::SourceInfo place = SourceLocation::fromNode(memberToken);
    if (constant) {
        RelatedList related;
        related.emplace_back(constant->location(),
                             core::String("...  declared in type `%1`").arg(nameOf(typeClass)).str());
        ObjectModel::reportDiagnostic(5, accessChecker(__LINE__), place,
                                      core::String("Cannot modify constant '%1'").arg(memberName).str(),
                                      std::move(related));
        throw CompilerLineError();
    }
    if (isSelf) {
        ObjectModel::reportDiagnostic(5, accessChecker(__LINE__), place, core::String("Cannot modify `.self`"));
        throw CompilerLineError();
    }
    if (!property_) return;
    if (property_->readOnly && !implicitObject) {
        RelatedList related;
        related.emplace_back(property_->location(),
                             core::String("...  declared in type `%1`").arg(nameOf(typeClass)).str());
        ObjectModel::reportDiagnostic(5, accessChecker(__LINE__), place,
                                      core::String("Cannot modify read-only property `%1` '%2'")
                                          .arg(displayName(this->ownType))
                                          .arg(memberName)
                                          .str(),
                                      std::move(related));
        throw CompilerLineError();
    }
    // Writing a member of a value held in a variable or member writes the value back.
    const object_model::TypePtr held = object_ ? object_->type() : object_model::TypePtr();
    if (held && held->isUtility) {
        object_->setAccess(AccessMode::ReadWrite | AccessMode::Cascade);
    }
}

template <class G>
bool DotCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = object_ ? object_->checkForwardReferences(stack, defined) : true;
    if (isSelf || !objectType_ || !property_) return result;
    if (this->access & AccessMode::Read) {
        result = accessorDefined(property_->getterSignature, "getter", stack, defined) && result;
    }
    if (this->access & AccessMode::Write) {
        result = accessorDefined(property_->setterSignature, "setter", stack, defined) && result;
    }
    return result;
}

// A class that reads or writes its own property through .member does not go through the
// accessor. An accessor already being walked is not entered again, so getters that reach each
// other end the walk instead of recursing without end.
template <class G>
bool DotCommon<G>::accessorDefined(const std::string& signature, const char* word, ExecutionStack& stack,
                                   DefinedNames& defined) {
    if (signature.empty() || implicitObject) return true;
    const object_model::ClassPtr typeClass = objectType_->getClass();
    const object_model::MethodPtr accessor =
        typeClass ? typeClass->findMethod(signature, object_model::ChainMode::BaseFirst) : object_model::MethodPtr();
    if (!accessor || !accessor->body) return true;
    if (alreadyWalked(stack, accessor->syntaxNode)) return true;
    const std::string ofProperty =
        core::String("of property `%1` '%2'").arg(displayName(this->ownType)).arg(memberName).str().toStdString();
    const std::string usedAs = core::String("that is used as %1").arg(word).str().toStdString();
    const std::string fromMethod = core::String("from method '%1'").arg(accessor->signature()).str().toStdString();
    const PushedPoints pushed(stack, {{this->node, ofProperty},
                                     {property_->syntaxNode, usedAs},
                                     {accessor->syntaxNode, fromMethod}});
    return bodyNode(accessor->body)->checkForwardReferences(stack, defined);
}

template <class G>
void DotCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tDot ";
    this->dumpAccess(out);
    this->dumpType(out);
    out << ' ';
    if (isSelf) {
        out << ".self\n";
        return;
    }
    if (constant) {
        out << memberName << " = " << constant->value.toSummaryString(true).toStdString() << '\n';
        return;
    }
    out << (memberName.empty() ? std::string("<undef>") : memberName) << '\n';
    if (object_) object_->dump(out, indent + "\t");
}

template class DotCommon<NoCodeGenerator>;
template class Dot<NoCodeGenerator>;

}  // namespace compiler::code_model
