// The property statement whose value is a block: the block is not read here.
#pragma once

#include <iosfwd>
#include <string>

#include "compiler/code_model/statements/any_property_common.h"

namespace compiler::code_model {

template <class G>
class PropertyWithoutValueCommon : public AnyProperty<G> {
public:
    PropertyWithoutValueCommon() = default;
    ~PropertyWithoutValueCommon() override;

    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
};

// The node the factory makes; the editor-link walks come here.
template <class G>
class PropertyWithoutValue : public PropertyWithoutValueCommon<G> {
public:
    ~PropertyWithoutValue() override;
};

extern template class PropertyWithoutValueCommon<NoCodeGenerator>;
extern template class PropertyWithoutValue<NoCodeGenerator>;

}  // namespace compiler::code_model
