// Checking of explicit casts: the conversion of the operand, the redundant-cast warning and the
// way back from the cast type when the cast is written to.
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "core/log_source.h"

#include <iterator>
#include <map>
#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::ExplicitCastCommon<struct compiler::code_model::NoCodeGenerator>::doParse";
constexpr const char* kAccessChecker =
    "compiler::code_model::ExplicitCastCommon<struct compiler::code_model::NoCodeGenerator>::applyAccess";

}  // namespace

template <class G>
ExplicitCastCommon<G>::ExplicitCastCommon(const ExpressionPtr& wrapped) : operand(wrapped) {
    this->node = wrapped->node;
    this->parent = wrapped->parent;
    wrapped->parent = this;
    this->ownType = wrapped->type();
}

template <class G>
ExplicitCastCommon<G>::~ExplicitCastCommon() = default;

template <class G>
bool ExplicitCastCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    return operand ? operand->checkForwardReferences(stack, defined) : true;
}

template <class G>
void ExplicitCastCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tExplicit cast ";
    this->dumpAccess(out);
    this->dumpType(out);
    out << '\n';
    if (operand) operand->dump(out, indent + "\t");
}

template <class G>
void ExplicitCastCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    if (token->children.size() < 2) return;
    typeToken = token->children.front();
    const TokenPtr& arguments = *std::next(token->children.begin());
    if (arguments->children.empty()) return;
    operand = BaseCommon<G>::expression(context, arguments->children.front(), this);

    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const object_model::TypePtr castType = library ? library->findType(typeToken->valueText()) : object_model::TypePtr();
    const uint32_t kind = operand->castKindTo(castType);
    // A numeric literal is written in the type it is cast to on purpose, to give it that type.
    const bool numericLiteral = operand->isLiteral() && operand->ownType && operand->ownType->isNumeric;
    if (kind == CastKind::Perfect && !numericLiteral) {
        reportIfEnabled(&ProgramOptions::diagRedundantExplicitCast,
                        core::SourceInfo(kSource, __LINE__, kParseChecker), this->location(),
                        core::string::Formatter("Redundant explicit cast to type `%1` is ignored")
                            .arg(castType->getName())
                            .toString());
    }
    this->ownType = castType;
    operand->setTargetType(castType, false);
    highlight(context, typeToken, HighlightKind::EntityName, true);
}

template <class G>
void ExplicitCastCommon<G>::applyAccess() {
    if (!(this->access & AccessMode::Write) || !operand) return;
    // The written value flows on into the operand.
    operand->setAccess(this->access | AccessMode::Cascade);
    const object_model::TypePtr source = operand->ownType;
    const object_model::TypePtr cast = operand->type();
    if (!source || !cast) return;

    assignMethod = typeMethod(source, "=(" + cast->nameLocked() + ")");
    if (assignMethod) return;
    if (const object_model::ClassPtr castClass = cast->getClass()) {
        std::map<std::string, object_model::MethodPtr> converters;
        castClass->collectMethods(converters, "___convert", false, object_model::ChainMode::BaseFirst);
        for (const auto& [signature, method] : converters) {
            if (method->getReturnType() != source) continue;
            convertBackMethod = method;
            return;
        }
    }
    core::string::Formatter from("...  from type `%1`");
    from.arg(cast->nameLocked());
    core::string::Formatter to("...  to type `%1`");
    to.arg(source->nameLocked());
    reportWithTwoRelated(5, core::SourceInfo(kSource, __LINE__, kAccessChecker), this->location(),
                         "Expression cannot be assigned or converted back", typeDeclaration(cast), std::move(from),
                         typeDeclaration(source), std::move(to));
    throw CompilerLineError();
}

template <class G>
void makeExplicitCast(std::shared_ptr<Expression<G>>& reference) {
    if (!reference) return;
    std::shared_ptr<Expression<G>> cast = std::make_shared<ExplicitCast<G>>(reference);
    reference.swap(cast);
}

template class ExplicitCastCommon<NoCodeGenerator>;
template class ExplicitCast<NoCodeGenerator>;
template void makeExplicitCast<NoCodeGenerator>(std::shared_ptr<Expression<NoCodeGenerator>>& reference);

}  // namespace compiler::code_model
