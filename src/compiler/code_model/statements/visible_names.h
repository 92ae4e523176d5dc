// The names that completion offers at a place inside a body: what the innermost body declares,
// then the enclosing bodies outwards (a method's body adds its arguments), up to the root scope
// with the engine's global instances, and last the global methods and type names.
#pragma once

#include <string>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

template <class G> class BodyCommon;

// What one body adds before its enclosing scopes: its variables in name order, leaving out the
// generated ones (names that begin with "___"), then, for a method's body, the arguments in name
// order. The implicit object of a method has no name and so no item.
template <class G>
void completeBodyNames(const BodyCommon<G>& body, CompletionList& list, const std::string& prefix);

}  // namespace compiler::code_model
