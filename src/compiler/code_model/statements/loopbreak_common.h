// `exitloop` and `nextloop`: statements without operands whose part in the checks is their
// answer to the reachability walk (they end their path; `exitloop` is a way out of the loop).
#pragma once

#include <iosfwd>
#include <string>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

template <class G>
class LoopbreakCommon : public Base<G> {
public:
    LoopbreakCommon() = default;
    ~LoopbreakCommon() override;

    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    bool isExit = false;
};

template <class G>
class Loopbreak : public LoopbreakCommon<G> {
public:
    Loopbreak() = default;
};

extern template class LoopbreakCommon<NoCodeGenerator>;
extern template class Loopbreak<NoCodeGenerator>;

}  // namespace compiler::code_model
