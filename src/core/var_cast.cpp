// core::cast::to: reading a Var as one definite type through the conversion tables, with the
// report of a missing conversion, and the Var conveniences built on it.
#include <stdexcept>
#include <string>

#include "core/impl/var_payload.h"
#include "core/log.h"
#include "core/log_source.h"
#include "core/var.h"

namespace core {
namespace cast {
namespace {

// Each cast picks a converter from the target type's table by the source's type code and runs it
// on the payload bytes. A null entry means the pair has no conversion: the cast then throws or, if
// errors are not wanted, logs a warning and returns a value-initialized T. canConvertTo reads the
// same tables without converting, so its answer agrees with what a cast would find.
KESTRO_LOG_SOURCE(kSourceFile, "src/core/var");

string::Formatter failureMessage(uint32_t sourceCode, uint32_t targetCode) {
    return String("Cannot convert var(%1) to %2").arg(Var::typeName(sourceCode)).arg(Var::typeName(targetCode));
}

}  // namespace

// Has the same steps as asClass; they differ in the function name they log, and to() picks between
// them by target type.
template <typename T>
T asPrimitive(Converter<T> converter, const unsigned char* payload, uint32_t sourceCode, uint32_t targetCode,
              bool throwOnError) {
    if (converter != nullptr) return converter(payload);
    const string::Formatter message = failureMessage(sourceCode, targetCode);
    if (throwOnError) throw std::runtime_error(message.toString().toStdString());
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::cast::asPrimitive", message);
    return T();
}

template <typename T>
T asClass(Converter<T> converter, const unsigned char* payload, uint32_t sourceCode, uint32_t targetCode,
          bool throwOnError) {
    if (converter != nullptr) return converter(payload);
    const string::Formatter message = failureMessage(sourceCode, targetCode);
    if (throwOnError) throw std::runtime_error(message.toString().toStdString());
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::cast::asClass", message);
    return T();
}

template <typename T>
T to(const Var& value, bool throwOnError) {
    const uint32_t code = value.type();
    // The code indexes the table below, so this check must come first. It throws even when
    // throwOnError is false.
    if (code >= Var::kTypeCount) {
        // No Var is ever built with such a code; reaching this is memory corruption.
        throw std::out_of_range("Var type code " + std::to_string(code) + " is out of range");
    }
    const Converter<T> converter = conversionTable<T>()[code];
    // Relies on the order of the type codes: a target numbered up to and including Real64 counts
    // as primitive. The choice is made at compile time.
    if constexpr (targetCode<T>() <= Var::Real64) {
        return asPrimitive<T>(converter, value.payload(), code, targetCode<T>(), throwOnError);
    } else {
        return asClass<T>(converter, value.payload(), code, targetCode<T>(), throwOnError);
    }
}

// The template bodies live in this source file, so a target type has to be in the list for other
// files to link against its cast.
#define KESTRO_INSTANTIATE_CAST(T)                                                           \
    template T to<T>(const Var&, bool);                                                      \
    template T asPrimitive<T>(Converter<T>, const unsigned char*, uint32_t, uint32_t, bool); \
    template T asClass<T>(Converter<T>, const unsigned char*, uint32_t, uint32_t, bool);
KESTRO_VAR_TARGET_TYPES(KESTRO_INSTANTIATE_CAST)
#undef KESTRO_INSTANTIATE_CAST

}  // namespace cast

bool Var::canConvertTo(uint32_t target) const {
    // Out-of-range codes give false here, where to() would throw; the m_type test also guards the
    // table index below.
    if (target == Null || target >= kTypeCount || m_type >= kTypeCount) return false;
    return var_payload::dispatch(target, [&](auto tag) -> bool {
        constexpr uint32_t C = decltype(tag)::value;
        if constexpr (C == Null) {
            return false;
        } else {
            return cast::conversionTable<var_payload::ValueOf<C>>()[m_type] != nullptr;
        }
    });
}

int32_t Var::toInt32() const { return cast::to<int32_t>(*this, false); }
uint32_t Var::toUInt32() const { return cast::to<uint32_t>(*this, false); }
String Var::toString() const { return cast::to<String>(*this, false); }
bool Var::toBool() const { return cast::to<bool>(*this, false); }

}  // namespace core
