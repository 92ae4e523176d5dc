// The plain name: resolution through the scope chain, the global access rule by leading
// underscores, constants (bare, ::NAME and Type::NAME) with their "did you mean" lists, the write
// checks and the forward-reference test of global variables.
#include "compiler/code_model/expressions/dotless_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/member_context.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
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
// These names go into the SourceInfo of each diagnostic. Helpers report under the name of the
// entry that called them: resolveQualified uses the doParse name, and checkGlobalAccess and
// reportUnknownVariable use the resolveName one.
constexpr const char* kParseChecker =
    "compiler::code_model::DotlessCommon<struct compiler::code_model::NoCodeGenerator>::doParse";
constexpr const char* kResolveChecker =
    "compiler::code_model::DotlessCommon<struct compiler::code_model::NoCodeGenerator>::resolveName";
constexpr const char* kAccessChecker =
    "compiler::code_model::DotlessCommon<struct compiler::code_model::NoCodeGenerator>::applyAccess";
constexpr const char* kForwardChecker =
    "compiler::code_model::DotlessCommon<struct compiler::code_model::NoCodeGenerator>::checkForwardReferences";


// A null type gives an empty string, so messages can be built for a value whose type is unknown.
std::string displayName(const object_model::TypePtr& type) { return type ? type->getName() : std::string(); }

// Who may use a global variable from here, by the leading underscores of its name.
struct GlobalAccessRule {
    uint64_t visibility;
    bool allowedInMethod;        // code of a class method (an implicit object exists)
    bool allowedInOwnFile;       // global code in the variable's own file
    bool allowedInOtherFile;     // global code in another file
    bool allowedInOwnFileMethod; // a class method in the variable's own file
};

// One row per visibility, matched by equality in checkGlobalAccess; a visibility without a row
// would pass with no diagnostic. For example, a Private global may be used by global code of its
// own file, but not by a class method, even one in that same file. A Hidden global is refused in
// all four situations.
constexpr GlobalAccessRule kGlobalAccessRules[] = {
    {object_model::Visibility::Public, true, true, true, true},
    {object_model::Visibility::Protected, false, true, true, true},
    {object_model::Visibility::Private, false, true, false, false},
    {object_model::Visibility::Hidden, false, false, false, false},
};

// Being in a method is decided first, so the two global-code columns are read only when there is
// no implicit object.
bool allowed(const GlobalAccessRule& rule, bool inMethod, bool sameFile) {
    if (inMethod) return sameFile ? rule.allowedInOwnFileMethod : rule.allowedInMethod;
    return sameFile ? rule.allowedInOwnFile : rule.allowedInOtherFile;
}

// Members listed for a misspelt plain name: public and protected always, private only in the
// implicit object's own class.
bool listedMember(uint64_t visibility, bool ownClass) {
    // Hidden members fall through both tests and are not listed, even for the object's own class.
    if (visibility == object_model::Visibility::Public || visibility == object_model::Visibility::Protected) return true;
    return visibility == object_model::Visibility::Private && ownClass;
}

}  // namespace

template <class G>
DotlessCommon<G>::~DotlessCommon() {
    // Released in the reverse order of declaration, before the expression fields.
    constantValue.reset();
    constant.reset();
    variable.reset();
    name.clear();
}

template <class G>
Dotless<G>::~Dotless() = default;

// Takes one of two shapes: a token that is not the scope operator is a plain name and goes to
// resolveName; a scope operator must have two children and goes to resolveQualified.
template <class G>
void DotlessCommon<G>::doParse(const ResolutionContext& context) {
    const Token& token = *this->node;
    if (!token.isOperator(OperatorId::ScopeResolution)) {
        name = token.valueText();
        resolveName(context);
        return;
    }
    // A missing child becomes a null token instead of a read past the end of the list. Both
    // children are required even for ::NAME, where the left one is present but has empty text.
    auto child = token.children.begin();
    const TokenPtr left = child != token.children.end() ? *child++ : TokenPtr();
    const TokenPtr right = child != token.children.end() ? *child : TokenPtr();
    if (!left || !right) {
        reportError(5, core::SourceInfo(kSource, __LINE__, kParseChecker), this->location(),
                    core::String("AST is broken (expression)"));
        throw CompilerError();
    }
    // The joined text, such as Type::NAME or ::NAME, is what later messages and the dump show; the
    // lookups use the two parts separately.
    name = left->valueText() + Token::operatorText(OperatorId::ScopeResolution) + right->valueText();
    resolveQualified(context, left, right);
}

// Finds the constant either in the class of the named type or, when the left text is empty, among
// the global constants. Each failed lookup throws after its diagnostic, so the code after the
// branches can rely on a non-null constant. Without a type library, both branches end in the
// "Cannot find" report.
template <class G>
void DotlessCommon<G>::resolveQualified(const ResolutionContext& context, const TokenPtr& left,
                                        const TokenPtr& right) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const std::string leftText = left->valueText();
    const std::string rightText = right->valueText();
    RelatedList related;
    if (!leftText.empty()) {
        const object_model::TypePtr owner = library ? library->findType(leftText) : object_model::TypePtr();
        if (!owner) {
            ObjectModel::addDidYouMean(ObjectModel::listTypeCandidates(ObjectModel::forEachType(leftText, false)),
                                       related);
            ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(left),
                core::String("Cannot find type `%1`").arg(leftText).str(), std::move(related));
            throw CompilerLineError();
        }
        const object_model::ClassPtr ownerClass = owner->getClass();
        // A type without a class leaves the constant null and so ends in the same report as a
        // misspelt name, only with no suggestions.
        if (ownerClass) constant = ownerClass->findConstant(rightText);
        if (!constant) {
            related.emplace_back(SourceLocation::fromNode(left), core::String("...  of type `%1`").arg(leftText).str());
            ObjectModel::SuggestionCollector collector(rightText);
            // Only the type's own constants are offered, not those of its superclasses.
            if (ownerClass) {
                for (const auto& [constantName, candidate] : ownerClass->constants) {
                    if (candidate) ObjectModel::addRelatedInfo(collector, constantName, candidate->location());
                }
            }
            ObjectModel::addDidYouMean(collector.candidates, related);
            ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(right),
                core::String("Cannot find constant '%1'").arg(rightText).str(), std::move(related));
            throw CompilerLineError();
        }
    } else {
        constant = library ? library->findConstant(rightText) : object_model::ConstantPtr();
        if (!constant) {
            ObjectModel::SuggestionCollector collector(rightText);
            if (library) {
                for (const auto& [constantName, candidate] : library->globalConstants()) {
                    if (candidate) ObjectModel::addRelatedInfo(collector, constantName, candidate->location());
                }
            }
            ObjectModel::addDidYouMean(collector.candidates, related);
            ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(right),
                core::String("Cannot find global constant '::%1'").arg(rightText).str(), std::move(related));
            throw CompilerLineError();
        }
    }
    // Reached only with a resolved constant; the highlights come after it, so a failed name gets
    // none from here.
    takeConstant();
    highlight(context, left, HighlightKind::EntityName, false);
    highlight(context, right, HighlightKind::UserDefinedConstant, false);
}

// Needs a non-null constant, which it dereferences at once. The node takes the constant's type,
// and its value is kept as a literal built on this node's token.
template <class G>
void DotlessCommon<G>::takeConstant() {
    this->ownType = constant->getType();
    constantValue = Literal<G>::ofConstant(constant, this->node, this);
}

// Variables are tried before constants, so a variable hides a global constant of the same name. An
// empty name stands for the implicit object. Ends with a variable, a constant, a throw, or, for
// incomplete code in permissive mode, with neither set.
template <class G>
void DotlessCommon<G>::resolveName(const ResolutionContext& context) {
    const bool permissive = ProgramOptions::permissive();
    // In incomplete code an empty name is only the object side of a leading-dot access.
    const TokenPtr parentToken = this->node->parent.lock();
    const bool objectSide = parentToken && parentToken->isOperator(OperatorId::Dot);
    // The lookup is skipped only for an empty name in permissive mode that is not under a dot.
    // Without that, a gap in unfinished code inside a method would resolve to the implicit object.
    if (!(permissive && name.empty()) || objectSide) variable = this->findVariable(name);

    if (variable) {
        this->ownType = variable->type;
        // Locals and the implicit object stop here: the underscore rule, the highlight and the
        // inclusion chain concern globals only.
        if (!variable->global) return;
        // Kept for checkForwardReferences, which receives no resolution context but needs the
        // model to climb from the variable's token.
        m_model = context ? context->model : nullptr;
        highlight(context, this->node, HighlightKind::GlobalVariable, false);
        checkGlobalAccess();
        return;
    }

    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    // An empty name must not reach the constant lookup; it can only mean the implicit object.
    if (!name.empty() && library) constant = library->findConstant(name);
    if (constant) {
        // The bare form still resolves: the message depends on an option, and the constant is
        // taken either way.
        reportIfEnabled(&ProgramOptions::diagConstantSyntax, core::SourceInfo(kSource, __LINE__, kResolveChecker),
                        this->location(),
                        core::String("Constant syntax has changed, use '::%1' form").arg(name).str());
        takeConstant();
        highlight(context, this->node, HighlightKind::UserDefinedConstant, false);
        return;
    }

    // This call does not return, so below it the name is known to be empty and no implicit object
    // was taken.
    if (!name.empty()) reportUnknownVariable();
    if (!permissive) {
        reportError(5, core::SourceInfo(kSource, __LINE__, kResolveChecker), this->location(),
                    core::String("Cannot use .self: not in a class context"));
        throw CompilerLineError();
    }
    // No throw follows here, so the node may stay with neither variable nor constant. The later
    // passes accept that: applyAccess returns early, checkForwardReferences answers true and dump
    // prints <undef>.
    reportError(5, core::SourceInfo(kSource, __LINE__, kResolveChecker), this->location(),
                core::String("Incomplete variable"));
}

// Needs a resolved global variable. It only reports: the variable stays resolved even when the
// rule refuses it.
template <class G>
void DotlessCommon<G>::checkGlobalAccess() {
    // The implicit object is registered under the empty name, so finding it means the code belongs
    // to a class method.
    const bool inMethod = static_cast<bool>(this->findVariable(std::string()));
    const bool sameFile = MemberContext::inSameFile(this->node, variable->token);
    const uint64_t visibility = object_model::visibilityOfName(name);
    for (const GlobalAccessRule& rule : kGlobalAccessRules) {
        // Rows of other visibilities are skipped along with an allowing row. A method in another
        // file using a Protected global matches the second row, finds allowedInMethod false and
        // reports.
        if (rule.visibility != visibility || allowed(rule, inMethod, sameFile)) continue;
        const RestrictedWording wording = restrictedWording(rule.visibility);
        RelatedList related;
        related.emplace_back(SourceLocation::fromNode(variable->token),
                             core::String("...  '%1' is not allowed%2").arg(name).arg(wording.tail).str());
        reportIfEnabled(&ProgramOptions::diagRestrictedAccess, core::SourceInfo(kSource, __LINE__, kResolveChecker),
                        this->location(), core::String("Accessing a %1 global variable").arg(wording.word).str(),
                        std::move(related));
    }
}

// Always throws, which resolveName relies on. Suggestions come from the visible variables and,
// inside a method, also from the members of the implicit object's class chain.
template <class G>
void DotlessCommon<G>::reportUnknownVariable() {
    RelatedList related;
    ObjectModel::SuggestionCollector collector(name);
    this->forEachVariable([&collector](const TypedValuePtr& candidate) {
        if (candidate)
            ObjectModel::addRelatedInfo(collector, candidate->name, SourceLocation::fromNode(candidate->token));
    });
    const TypedValuePtr implicitObject = this->findVariable(std::string());
    const object_model::ClassPtr objectClass =
        implicitObject && implicitObject->type ? implicitObject->type->getClass() : object_model::ClassPtr();
    if (objectClass) {
        for (const ClassT* walked : object_model::ClassChain<object_model::Compiler>::of(objectClass.get())) {
            // True only for the implicit object's class itself, so private members of its
            // superclasses are left out of the list.
            const bool ownClass = walked == objectClass.get();
            for (const auto& [propertyName, property] : walked->properties) {
                if (property && listedMember(property->visibility, ownClass)) {
                    ObjectModel::addRelatedInfo(collector, property, property->location());
                }
            }
            // The alias is offered under its own name, but the visibility and location are those
            // of the property it stands for.
            for (const auto& [aliasName, property] : walked->propertyAliases()) {
                if (property && listedMember(property->visibility, ownClass)) {
                    ObjectModel::addRelatedInfoMember(collector, aliasName, property->location());
                }
            }
            for (const auto& alias : walked->aliases()) {
                // These aliases are not filtered by visibility; one is offered only if the class
                // can give a declaration token to point at.
                if (const TokenPtr declaration = walked->lookupMember(alias.first)) {
                    ObjectModel::addRelatedInfoMember(collector, alias.first, SourceLocation::fromNode(declaration));
                }
            }
        }
    }
    ObjectModel::addDidYouMean(collector.candidates, related);
    ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kResolveChecker), this->location(),
                                  core::String("Cannot find variable '%1'").arg(name).str(), std::move(related));
    throw CompilerLineError();
}

// Acts only when the access includes the Write bit. Plain reads, writable variables and unresolved
// names pass without a message.
template <class G>
void DotlessCommon<G>::applyAccess() {
    if (!(this->access & AccessMode::Write)) return;
    // Null for a writable variable, so the next test lets it through. Past that test, a null
    // constant guarantees that readOnlyVariable is set, which the location below depends on.
    const TypedValuePtr readOnlyVariable = variable && variable->readOnly ? variable : TypedValuePtr();
    if (!constant && !readOnlyVariable) return;
    RelatedList related;
    related.emplace_back(constant ? constant->location() : SourceLocation::fromNode(readOnlyVariable->token),
                         core::String("...  `%1` '%2'").arg(displayName(this->type())).arg(name).str());
    ObjectModel::reportDiagnostic(
        5, core::SourceInfo(kSource, __LINE__, kAccessChecker), this->location(),
        core::String(constant ? "Cannot modify constant" : "Cannot modify read-only variable"), std::move(related));
    throw CompilerLineError();
}

// True means there is nothing to object to: the name is a local, a constant or unresolved, or the
// global's name is already in the defined set. Otherwise the diagnostic lists the execution chain,
// the variable and the inclusions leading to it.
template <class G>
bool DotlessCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    if (!variable || !variable->global) return true;
    if (defined.count(variable->name) > 0) return true;
    RelatedList related;
    // The innermost point (the last pushed) first: the chain reads from the use outwards.
    for (auto point = stack.rbegin(); point != stack.rend(); ++point) {
        related.emplace_back(SourceLocation::fromNode(point->token), core::String("...  %1").arg(point->text).str());
    }
    related.emplace_back(SourceLocation::fromNode(variable->token), core::String("...  to global `%1` '%2'")
                                                  .arg(displayName(variable->type))
                                                  .arg(variable->name)
                                                  .str());
    // Each directive on the way stands above the file token of the file it includes (the model
    // links that token up to it), which names the file. A statement outside methods climbs to the
    // model's file token that lists it, not to its file's root.
    TokenPtr below;
    // The update sets below before it moves step, so below is the token just left, and null on the
    // first round. If file a includes file b, which declares the variable, the climb passes b's
    // file token, then the directive above it, and adds "via inclusion of" with b's name. Without
    // a model, the token's own parent link is followed.
    for (TokenPtr step = variable->token; step;
         below = step, step = m_model ? m_model->parentOf(*step) : step->parent.lock()) {
        if (step->isKeyword(KeywordId::HashInclude) && below && below->kind == TokenKind::File) {
            related.emplace_back(SourceLocation::fromNode(step),
                                 core::String("...  via inclusion of '%1'").arg(below->valueText()).str());
        }
    }
    ObjectModel::reportDiagnostic(&ProgramOptions::diagForwardReference,
                                  core::SourceInfo(kSource, __LINE__, kForwardChecker), this->location(),
                                  core::String("Forward reference"), std::move(related));
    // Returned whether or not the option lets the message out, so the caller's result does not
    // depend on diagnostic settings.
    return false;
}

// A constant prints as its name and a summary of its value. An empty name prints <undef> even when
// it resolved to the implicit object.
template <class G>
void DotlessCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tDotless ";
    this->dumpAccess(out);
    this->dumpType(out);
    out << ' ';
    if (constant) {
        out << name << " = " << constant->value.toSummaryString(true).toStdString();
    } else {
        out << (name.empty() ? std::string("<undef>") : name);
    }
    out << '\n';
}

// The template bodies live in this source file, so use with another generator type needs its own
// instantiation here.
template class DotlessCommon<NoCodeGenerator>;
template class Dotless<NoCodeGenerator>;

}  // namespace compiler::code_model
