// The global functions of the language as constant tables, in declaration order: the root
// declaration registers the runs one after the other, positions 1 to 353.
#pragma once

#include <span>

#include "compiler/type_library/declaration.h"

namespace type_library {

// Positions 1 to 168: scalar math, byte and word extraction, random numbers and time; generic
// arithmetic; platform services, delayed calls, call stack and introspection; output, hit areas,
// source location, profiling and object recording.
std::span<const MethodDecl> publicGlobalFunctions();
// Positions 169 to 300: the private runtime hooks (traps, tween helpers, approximate comparisons,
// debugger hooks).
std::span<const MethodDecl> runtimeHookFunctions();
// Positions 301 to 353: test assertions, output recording, clock control and input simulation.
std::span<const MethodDecl> testSupportFunctions();

}  // namespace type_library
