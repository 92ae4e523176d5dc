// Constants: construction and the check of the declared type.
#include "compiler/object_model/constant.h"

#include "compiler/object_model/class.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace {
KESTRO_LOG_SOURCE(kSource);
}  // namespace

namespace object_model {

// A declaration's children begin with the type and the name. With fewer than two children the name
// is left as it was, and a null declaration is accepted.
template <class C>
Constant<C>::Constant(const compiler::TokenPtr& declaration) {
    this->syntaxNode = declaration;
    if (declaration && declaration->children.size() >= 2) {
        this->name = (*std::next(declaration->children.begin()))->valueText();
    }
}

// No declaration is stored, so resolve succeeds at once and the link methods do nothing. The type
// is held weakly: its owner must keep it alive.
template <class C>
Constant<C>::Constant(const std::string& constantName, const std::shared_ptr<Type<C>>& constantType,
                      const core::Var& constantValue, const std::string& documentationText)
    : ConstantCommon<C>(constantName, Visibility::Public) {
    this->type = constantType;
    this->value = constantValue;
    this->documentation = documentationText;
}

// Stores the declared type and the value's token; the value itself is not computed here.
template <class C>
bool Constant<C>::resolve(const compiler::ObjectModel& model) {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    if (!declaration || declaration->builtIn) return true;
    bool result = true;
    // The local shared pointer keeps the type alive during the checks, since the field holds it
    // weakly. A declaration without children counts as an unresolved type.
    const std::shared_ptr<Type<C>> resolved =
        declaration->children.empty() ? std::shared_ptr<Type<C>>() : model.resolveType(declaration->children.front());
    this->type = resolved;
    if (!resolved) {
        // An unresolved type is tolerated in permissive mode, whereas a resolved type of the wrong
        // kind fails in either mode.
        result = ProgramOptions::permissive();
    } else if (!resolved->isPrimitive && resolved->kind != TypeKind::String) {
        compiler::ObjectModel::reportDiagnostic(
            5,
            core::SourceInfo(kSource, __LINE__,
                             "object_model::Constant<struct object_model::Compiler>::resolve"),
            this->location(), core::String("Only primitive types or strings can be used as constants"));
        result = false;
    }
    // Runs after a failed check too, so the token is recorded regardless of the result.
    if (!declaration->children.empty()) valueToken = declaration->children.back();
    return result;
}

// The first child is the type expression; the name and the value get no type completion from here.
template <class C>
void Constant<C>::addCompletionLinks(const compiler::code_model::CompletionRegistrar& registrar) const {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    if (declaration && !declaration->children.empty()) {
        compiler::collectTypeCompletionLinks(declaration->children.front(), registrar);
    }
}

template <class C>
void Constant<C>::addHoverLinks(const compiler::code_model::LinkSink& sink) const {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    if (declaration && !declaration->children.empty()) {
        compiler::TypeHoverGenerator::collectLinks(declaration->children.front(), sink);
    }
}

// Matches the `extern template` declarations in the header, which keep other files from
// instantiating these classes themselves.
template class ConstantCommon<Compiler>;
template class Constant<Compiler>;

}  // namespace object_model
