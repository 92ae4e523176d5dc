// Checking of property statements with a value.
#include "compiler/code_model/statements/property_with_value_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Builds the initial value of a property and types it against the declared type. doParse resolves
// type and name, stores the value and its default flag, and looks up the member last; the
// reference walk and the dump then work from what it stored.
KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::PropertyWithValueCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

}  // namespace

template <class G>
PropertyWithValueCommon<G>::~PropertyWithValueCommon() = default;

template <class G>
PropertyWithValue<G>::~PropertyWithValue() = default;

template <class G>
bool PropertyWithValueCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    return value ? value->checkForwardReferences(stack, defined) : true;
}

template <class G>
void PropertyWithValueCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tProperty `" << typeText(this->type) << "` " << (this->name.empty() ? "<undef>" : this->name)
        << '\n';
    if (!value) return;
    // A default value is shown as a marker at its own position, in place of its expression tree.
    if (isDefault) {
        writeDumpPosition(out, value->node.get());
        out << indent << "\t\t=default\n";
    } else {
        value->dump(out, indent + '\t');
    }
}

template <class G>
void PropertyWithValueCommon<G>::doParse(const ResolutionContext& context) {
    this->resolveTypeAndName(core::SourceInfo(kSource, __LINE__, kParseChecker));
    value = BaseCommon<G>::expression(context, childAt(this->node, 2), this);
    // Both types must be the same object: a value of another type that would convert to the
    // default is not marked.
    isDefault = this->type && value->ownType == this->type && value->isDefaultValue();
    // In permissive mode the conversion is skipped when either type is unknown; otherwise it is
    // requested even then.
    if (!ProgramOptions::permissive() || (this->type && value->ownType)) {
        value->setTargetType(BaseCommon<G>::lookForAssignmentOperator(this->node, this->type, value), false);
    }
    this->findMember();
}

template class PropertyWithValueCommon<NoCodeGenerator>;
template class PropertyWithValue<NoCodeGenerator>;

}  // namespace compiler::code_model
