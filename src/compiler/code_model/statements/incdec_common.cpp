// Checking of increment and decrement statements.
#include "compiler/code_model/statements/incdec_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Checks an increment or decrement statement and settles how its target will be stepped. The parse
// resolves the operand as an lvalue, casts a typed container element, then accepts a number or
// looks for an operator method on the target's class. The forward-reference walk and the dump read
// the target stored by that parse, so both allow for its absence.
KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::IncDecrementCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

}  // namespace

template <class G>
IncDecrementCommon<G>::~IncDecrementCommon() = default;

template <class G>
IncDecrement<G>::~IncDecrement() = default;

template <class G>
bool IncDecrementCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    return target ? target->checkForwardReferences(stack, defined) : true;
}

template <class G>
void IncDecrementCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << (increment ? "\tIncrement\n" : "\tDecrement\n");
    if (target) target->dump(out, indent + '\t');
}

template <class G>
void IncDecrementCommon<G>::doParse(const ResolutionContext& context) {
    increment = this->node->id == OperatorId::Increment;
    target = BaseCommon<G>::lvalue(context, childAt(this->node, 0), this, AccessMode::ReadWrite);
    // In permissive mode a target of unknown type is accepted here, with operatorMethod left
    // empty.
    if (!target->ownType && ProgramOptions::permissive()) return;
    if (target->isTypedElementAccess()) {
        if (const auto* element = dynamic_cast<const IndexCommon<G>*>(target.get())) {
            target->setTargetType(element->elementType(), false);
        }
        makeExplicitCast(target);
        // The target is now the cast, a different node from the lvalue built above, so the access
        // is set again.
        target->setAccess(AccessMode::ReadWrite);
    }
    // Read after the cast, so an element is judged by its element type.
    const object_model::TypePtr type = target->type();
    if (isIntegralType(type) || isRealType(type)) return;
    const object_model::ClassPtr typeClass = type ? type->getClass() : object_model::ClassPtr();
    const std::string signature = Token::operatorText(this->node->id) + "()";
    // A method in a derived class is found before one of the same signature in its base.
    if (typeClass) operatorMethod = typeClass->findMethod(signature, object_model::ChainMode::DerivedFirst);
    if (operatorMethod) {
        target->setAccess(AccessMode::ReadWrite | AccessMode::Cascade);
        return;
    }
    reportWithRelated(5, core::SourceInfo(kSource, __LINE__, kParseChecker), target->location(),
                      core::String("Cannot use type `%1`").arg(typeText(type)).str(), this->location(),
                      std::move(core::string::Formatter("...   in %1 statement")
                                    .arg(increment ? "increment" : "decrement")));
    throw CompilerLineError();
}

// The header declares these instantiations extern, so their code has to be emitted here.
template class IncDecrementCommon<NoCodeGenerator>;
template class IncDecrement<NoCodeGenerator>;

}  // namespace compiler::code_model
