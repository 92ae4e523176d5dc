// The explanation points that the steps of the forward-reference walk push while they walk into
// another body, and the guard that keeps the walk finite.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

// Pushes points (the last given is the innermost) and pops them when the step returns, also when
// it is left by an exception.
class PushedPoints {
public:
    PushedPoints(ExecutionStack& stack, std::initializer_list<ExecutionStackPoint> points)
        : m_stack(stack), m_count(points.size()) {
        m_stack.insert(m_stack.end(), points);
    }
    ~PushedPoints() { m_stack.resize(m_stack.size() - m_count); }
    PushedPoints(const PushedPoints&) = delete;
    PushedPoints& operator=(const PushedPoints&) = delete;

private:
    ExecutionStack& m_stack;
    size_t m_count;
};

// Whether a point at `token` is already on the stack: the body it leads to is being walked, and
// entering it again would not end. An empty token never matches.
inline bool alreadyWalked(const ExecutionStack& stack, const TokenPtr& token) {
    return token && std::any_of(stack.begin(), stack.end(),
                                [&token](const ExecutionStackPoint& point) { return point.token == token; });
}

}  // namespace compiler::code_model
