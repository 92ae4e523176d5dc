// Which declared records a script's calls resolve to: the script goes through the whole front end
// against the real library (as the scripts test resolves it) while the resolution's link sink
// keeps every call node made, whose chosen method is read afterwards. Overloads that share a name
// can so be told apart by the very record each call chose, not by a report.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compiler/code_model/base_common.h"
#include "compiler/code_model/expressions/call_common.h"
#include "compiler/diagnostics.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/script_reports.h"

namespace resolved_calls {

using Node = compiler::code_model::BaseCommon<compiler::code_model::NoCodeGenerator>;
using CallNode = compiler::code_model::CallCommon<compiler::code_model::NoCodeGenerator>;

struct Resolution {
    std::vector<std::string> reports;
    // The method each call chose (empty when none), by the script line of the call.
    std::multimap<uint64_t, object_model::MethodPtr> calls;
};

namespace detail {

struct Kept {
    std::mutex lock;
    std::vector<std::shared_ptr<Node>> calls;
};

inline Kept& kept() {
    static Kept calls;
    return calls;
}

// The sink sees each node before it is checked; bodies may be checked on pool threads.
inline void keepCall(const compiler::TokenPtr&, const std::shared_ptr<Node>& node) {
    if (!node || !node->isCall()) return;
    std::lock_guard<std::mutex> guard(kept().lock);
    kept().calls.push_back(node);
}

}  // namespace detail

// Resolves `script` as the whole program and gives its reports and the method of each call.
inline Resolution resolve(const std::string& script) {
    Resolution resolution;
    resolution.reports = testing_support::resolveScript(script, {}, &detail::keepCall);
    std::vector<std::shared_ptr<Node>> calls;
    {
        std::lock_guard<std::mutex> guard(detail::kept().lock);
        calls.swap(detail::kept().calls);
    }
    for (const std::shared_ptr<Node>& node : calls) {
        const auto call = std::dynamic_pointer_cast<CallNode>(node);
        if (!call) continue;
        resolution.calls.emplace(node->location().line, call->method);
    }
    return resolution;
}

}  // namespace resolved_calls
