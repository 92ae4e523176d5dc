// Interim: the global function tables are being written; until they land the runs are empty.
#include "compiler/type_library/global_functions.h"

namespace type_library {

std::span<const MethodDecl> publicGlobalFunctions() { return {}; }
std::span<const MethodDecl> runtimeHookFunctions() { return {}; }
std::span<const MethodDecl> testSupportFunctions() { return {}; }

}  // namespace type_library
