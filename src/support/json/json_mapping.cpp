#include "support/json/json_mapping.h"

#include "core/memory_management.h"

namespace support::JSON {

// Each type name is made once and shared afterwards.
#define KESTRO_JSON_NAME(function, text)      \
    const core::String& function() {          \
        static const core::String name(text); \
        return name;                          \
    }

void ProblematicKey::prependKey(const core::String& key) { keyPath.prepend(key); }

InvalidValue::InvalidValue(const core::String& expectedType, const core::Var& offending)
    : ProblematicKey(expectedType), value(offending) {}

core::String errorText(const InvalidValue& error) {
    core::String encountered;
    error.value.dynamicTypeName(encountered, false);
    return core::String("Invalid value at %1, expected type `%2`, encountered `%3` %4")
        .arg(error.keyPath)
        .arg(error.expected)
        .arg(encountered)
        .arg(error.value.toString())
        .toString();
}

core::String errorText(const ValueNotFound& error) {
    return core::String("Value not found at %1, expected type `%2`").arg(error.keyPath).arg(error.expected).toString();
}

namespace details {

core::String wrapKey(const core::String& text, const core::String& prefix, const core::String& suffix) {
    return prefix + text + suffix;
}

core::String readableName(const std::type_info& type) { return core::String(core::demangle(type.name())); }

KESTRO_JSON_NAME(integerName, "signed integer")
KESTRO_JSON_NAME(uintegerName, "unsigned integer")
KESTRO_JSON_NAME(boolName, "bool")
KESTRO_JSON_NAME(stringName, "string")
KESTRO_JSON_NAME(nullName, "null")
KESTRO_JSON_NAME(emptyName, "empty")
KESTRO_JSON_NAME(anyName, "any")

#undef KESTRO_JSON_NAME

namespace {

// int8, int16 and int32: the types that the parser gives every integral number within the
// signed 32-bit range. int64 is refused even when its value would fit.
bool isSmallSigned(const core::Var& value) {
    const uint32_t type = value.type();
    return type == core::Var::Int8 || type == core::Var::Int16 || type == core::Var::Int32;
}

bool isSmallUnsigned(const core::Var& value) {
    const uint32_t type = value.type();
    return type == core::Var::UInt8 || type == core::Var::UInt16 || type == core::Var::UInt32;
}

}  // namespace

void readInteger(int32_t& out, const core::Var& value) {
    if (!isSmallSigned(value)) throw InvalidValue(integerName(), value);
    out = value.toInt32();
}

void readUInteger(uint32_t& out, const core::Var& value) {
    uint32_t number = 0;
    if (isSmallUnsigned(value)) {
        number = value.toUInt32();
    } else if (isSmallSigned(value)) {
        const int32_t signedNumber = value.toInt32();
        if (signedNumber < 0) throw InvalidValue(uintegerName(), value);
        number = uint32_t(signedNumber);
    } else {
        throw InvalidValue(uintegerName(), value);
    }
    // The protocol's uinteger ends at 2^31 - 1.
    if (number >= 0x80000000u) throw InvalidValue(uintegerName(), value);
    out = number;
}

void readBool(bool& out, const core::Var& value) {
    if (!value.isBool()) throw InvalidValue(boolName(), value);
    out = value.toBool();
}

void readString(core::String& out, const core::Var& value) {
    if (!value.isString()) throw InvalidValue(stringName(), value);
    out = value.toString();
}

void readNull(const core::Var& value) {
    if (!value.isObject() || core::cast::to<core::Var::ObjectRef>(value, false)) throw InvalidValue(nullName(), value);
}

void readEmpty(const core::Var& value) {
    if (!value.isMap()) throw InvalidValue(emptyName(), value);
}

core::Var nullValue() { return core::Var(core::Var::ObjectRef()); }

core::List listOf(const core::Var& value) { return core::cast::to<core::List>(value, false); }
core::Map mapOf(const core::Var& value) { return core::cast::to<core::Map>(value, false); }

core::String arrayName(const core::String& element) { return core::String("array of ") + element; }

core::String eitherName(std::initializer_list<const core::String*> alternatives) {
    core::String text("either ");
    bool first = true;
    for (const core::String* name : alternatives) {
        if (!first) text += core::String(" or ");
        text += *name;
        first = false;
    }
    return text;
}

}  // namespace details
}  // namespace support::JSON
