// Temporary: replaced by the comparisons.
// Minimal stand-ins so that the value layer links before those land.
#include <cstdint>

#include "core/var.h"

namespace core {

bool Var::approxEqual(const Var& b) const { return *this == b; }

bool Var::notApproxEqual(const Var& b) const { return *this != b; }

}  // namespace core
