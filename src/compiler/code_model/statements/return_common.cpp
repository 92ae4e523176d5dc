// The return statement's checks.
#include "compiler/code_model/statements/return_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace compiler::code_model {
namespace {

// Builds the returned expressions, then checks their number and type against the enclosing method.
// doParse fills values and expectedType; the reference walk and the dump go over values alone,
// while the reachability answer needs neither.
KESTRO_LOG_SOURCE(kSource);

}  // namespace

template <class G>
ReturnCommon<G>::~ReturnCommon() = default;

template <class G>
void ReturnCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    if (!token->children.empty()) {
        const TokenPtr& first = token->children.front();
        // `return a, b` has one comma node with two children and gives two values; `return a` has
        // the expression itself as the child and gives one.
        if (first->isOperator(OperatorId::Comma)) {
            for (const TokenPtr& value : first->children) values.push_back(BaseCommon<G>::expression(context, value, this));
        } else {
            values.push_back(BaseCommon<G>::expression(context, first, this));
        }
    }

    const typename BaseCommon<G>::MethodT* method = this->enclosingMethod();
    expectedType = method ? method->getReturnType() : object_model::TypePtr();
    const core::SourceInfo declaration = method ? SourceLocation::fromNode(method->syntaxNode) : core::SourceInfo();
    // No method or no return type: nothing is expected, as for void.
    if (!expectedType || expectedType->kind == object_model::TypeKind::Void) {
        // A bare `return` is right here; one value or more is an error that points to the method's
        // declaration as well.
        if (values.empty()) return;
        reportWithRelated(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                          core::String("Unexpected return value"), declaration,
                          core::string::Formatter("...  as method returns nothing"));
        throw CompilerLineError();
    }
    // With a type expected, exactly one value passes. No value at all and two or more both reach
    // the report below.
    if (values.size() == 1) {
        values.front()->setTargetType(expectedType, false);
        return;
    }
    reportWithTwoRelated(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                         core::String("Expected return value"), typeDeclaration(expectedType),
                         core::string::Formatter("...  of type `%1`").arg(expectedType->getName()), declaration,
                         core::string::Formatter("...  as declared"));
    throw CompilerLineError();
}

template <class G>
void ReturnCommon<G>::checkReachability(bool& returns, bool& mayReturn, bool&, bool&, bool&) {
    // Flags are set and not cleared, and the three loop flags stay as the caller passed them,
    // since a return says nothing about breaking or leaving a loop.
    returns = true;
    mayReturn = true;
}

template <class G>
bool ReturnCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    // Calling the walk before `&& result` makes every value get walked, even after one has failed.
    for (const ExpressionPtr& value : values) result = value->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void ReturnCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tReturn\n";
    const std::string inner = indent + '\t';
    for (const ExpressionPtr& value : values) value->dump(out, inner);
}

template class ReturnCommon<NoCodeGenerator>;
// The link walks of Return have their bodies in statement_links.cpp and are instantiated there.
template class Return<NoCodeGenerator>;

}  // namespace compiler::code_model
