// The visible names of bodies for completion.
#include "compiler/code_model/statements/visible_names.h"

#include "compiler/code_model/statements/body_common.h"

namespace compiler::code_model {

template <class G>
void completeBodyNames(const BodyCommon<G>& body, CompletionList& list, const std::string& prefix) {
    for (const auto& [name, variable] : body.localVariables) {
        // Generated helpers (loop counters, temporaries) are no names the user wrote.
        if (name.empty() || name.rfind("___", 0) == 0) continue;
        CompletionList::add(list, prefix, name, CompletionKind::Variable, SortGroup::Variable);
    }
    // Only a method's body declares arguments; the implicit object is filed under the empty name.
    for (const auto& [name, argument] : body.arguments) {
        if (!name.empty()) CompletionList::add(list, prefix, name, CompletionKind::Variable, SortGroup::Variable);
    }
}

template <class G>
void BodyCommon<G>::completeVisibleNames(CompletionList& list, const std::string& prefix) const {
    completeBodyNames(*this, list, prefix);
    Base<G>::completeVisibleNames(list, prefix);
}

template void completeBodyNames(const BodyCommon<NoCodeGenerator>&, CompletionList&, const std::string&);
template void BodyCommon<NoCodeGenerator>::completeVisibleNames(CompletionList&, const std::string&) const;

}  // namespace compiler::code_model
