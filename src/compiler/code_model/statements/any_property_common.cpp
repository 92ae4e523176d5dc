// The steps that every property-like statement begins with.
#include "compiler/code_model/statements/any_property_common.h"

#include "compiler/object_model/class.h"
#include "compiler/object_model/object_model.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {

template <class G>
AnyPropertyCommon<G>::~AnyPropertyCommon() = default;

template <class G>
AnyProperty<G>::~AnyProperty() = default;

template <class G>
void AnyPropertyCommon<G>::resolveTypeAndName(const core::SourceInfo& checker) {
    type = ObjectModel().resolveDeclaredType(childAt(this->node, 0));
    const TokenPtr nameToken = childAt(this->node, 1);
    name = nameToken ? nameToken->valueText() : std::string();
    // A missing name token counts as an empty name. Outside permissive mode it passes this point
    // without a report.
    if (name.empty() && ProgramOptions::permissive()) {
        reportError(5, checker, this->location(), core::String("Incomplete property"));
    }
}

// Looks up `name`, so resolveTypeAndName must have run first. Without an owner class `member`
// keeps the value it had.
template <class G>
void AnyPropertyCommon<G>::findMember() {
    if (const object_model::ClassPtr owner = this->ownerClass()) member = owner->findProperty(name);
}

// The header declares these instantiations extern, so the units that include it rely on the ones
// made here.
template class AnyPropertyCommon<NoCodeGenerator>;
template class AnyProperty<NoCodeGenerator>;

}  // namespace compiler::code_model
