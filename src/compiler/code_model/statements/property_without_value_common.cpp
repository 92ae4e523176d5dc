// Checking of property statements without a value.
#include "compiler/code_model/statements/property_without_value_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/statement_support.h"

namespace compiler::code_model {
namespace {

// Resolves a property's type and name and then looks up its member, the same steps as for a
// property with a value but with no expression to build between them.
KESTRO_LOG_SOURCE(kSource);
// A plain literal: renaming the class or the method does not change it.
constexpr const char* kParseChecker =
    "compiler::code_model::PropertyWithoutValueCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

}  // namespace

template <class G>
PropertyWithoutValueCommon<G>::~PropertyWithoutValueCommon() = default;

template <class G>
PropertyWithoutValue<G>::~PropertyWithoutValue() = default;

template <class G>
void PropertyWithoutValueCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    // The same header line as for a property with a value; an empty name prints as `<undef>`.
    out << indent << "\tProperty `" << typeText(this->type) << "` " << (this->name.empty() ? "<undef>" : this->name)
        << '\n';
}

template <class G>
void PropertyWithoutValueCommon<G>::doParse(const ResolutionContext&) {
    this->resolveTypeAndName(core::SourceInfo(kSource, __LINE__, kParseChecker));
    this->findMember();
}

template class PropertyWithoutValueCommon<NoCodeGenerator>;
template class PropertyWithoutValue<NoCodeGenerator>;

}  // namespace compiler::code_model
