// The conditional expression: the common type of the two values from the type library, the
// condition converted to bool and both values to the common type.
#include "compiler/code_model/expressions/ternary_common.h"
#include "core/log_source.h"

#include <iterator>
#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace compiler::code_model {
namespace {

namespace Kind = object_model::TypeKind;

KESTRO_LOG_SOURCE(kSource);

}  // namespace

template <class G>
TernaryCommon<G>::~TernaryCommon() = default;

template <class G>
Ternary<G>::~Ternary() = default;

template <class G>
void TernaryCommon<G>::doParse(const ResolutionContext& context) {
    // A missing child is an empty token, which the factory reports as a broken tree.
    const TokenPtr& token = this->node;
    condition = BaseCommon<G>::expression(context, childAt(token, 0), this);
    trueValue = BaseCommon<G>::expression(context, childAt(token, 1), this);
    falseValue = BaseCommon<G>::expression(context, childAt(token, 2), this);
    // A value's own check has reported why it has no type.
    if (!trueValue->ownType || !falseValue->ownType) return;

    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (library) this->ownType = library->commonType(trueValue->ownType, falseValue->ownType);
    if (!this->ownType || this->ownType->kind == Kind::Void) {
        reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                    core::string::Formatter("Cannot find common type for types `%1` and `%2`")
                        .arg(trueValue->ownType->getName())
                        .arg(falseValue->ownType->getName())
                        .toString());
        throw CompilerLineError();
    }
    condition->setTargetType(builtinType(Kind::Bool), true);
    trueValue->setTargetType(this->ownType, true);
    falseValue->setTargetType(this->ownType, true);
}

template <class G>
void TernaryCommon<G>::applyAccess() {
    if (!(this->access & AccessMode::Write)) return;
    this->refuseWrite(core::SourceInfo(kSource, __LINE__, "applyAccess"));
}

template <class G>
bool TernaryCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    // All three walks run, so every forward reference is reported.
    bool result = true;
    for (const ExpressionPtr& operand : {condition, trueValue, falseValue}) {
        if (operand && !operand->checkForwardReferences(stack, defined)) result = false;
    }
    return result;
}

template <class G>
void TernaryCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tTernary ";
    this->dumpType(out);
    out << '\n';
    for (const ExpressionPtr& operand : {condition, trueValue, falseValue}) {
        if (operand) operand->dump(out, indent + '\t');
    }
}

template class TernaryCommon<NoCodeGenerator>;
template class Ternary<NoCodeGenerator>;

}  // namespace compiler::code_model
