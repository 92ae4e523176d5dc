// How the operators of core::Var report an operand pair they cannot combine.
#pragma once

#include <stdexcept>

#include "core/log.h"
#include "core/log_source.h"
#include "core/var.h"

namespace core::var_operator {

KESTRO_LOG_SOURCE(kSourceFile, "src/core/var");

// Fills the template with the dynamic type names of a and b (%1, %2) and the name of the
// common type (%3; empty for none), then throws it or logs it as a warning of `function`.
// Templates that name fewer operands simply ignore the surplus arguments.
inline void reportFailure(const char* messageTemplate, const char* function, const Var& a, const Var& b,
                          uint32_t commonType, bool throwOnError) {
    String left;
    String right;
    const string::Formatter message = String(messageTemplate)
                                          .arg(a.dynamicTypeName(left, false))
                                          .arg(b.dynamicTypeName(right, false))
                                          .arg(Var::typeName(commonType));
    if (throwOnError) throw std::runtime_error(message.toString().toStdString());
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, function, message);
}

}  // namespace core::var_operator
