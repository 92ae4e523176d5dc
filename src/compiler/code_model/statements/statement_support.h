// Small texts and type questions that several statement checks share.
#pragma once

#include <string>

#include "compiler/object_model/items.h"
#include "compiler/object_model/type.h"

namespace compiler::code_model {

// The display name of a type, or "<undef>" for a type that is missing in incomplete code.
inline std::string typeText(const object_model::TypePtr& type) { return type ? type->getName() : "<undef>"; }

// Type families by kind; a missing type belongs to none.
inline bool isArithmeticType(const object_model::TypePtr& type) {
    return type && object_model::TypeKind::isArithmetic(type->kind);
}
inline bool isIntegralType(const object_model::TypePtr& type) {
    return type && type->kind >= object_model::TypeKind::UInt8 && type->kind <= object_model::TypeKind::Int64;
}
inline bool isRealType(const object_model::TypePtr& type) {
    return type && (type->kind == object_model::TypeKind::Real32 || type->kind == object_model::TypeKind::Real64);
}
inline bool isValueKindType(const object_model::TypePtr& type) {
    return type && object_model::TypeKind::isValueType(type->kind);
}

// How a dump names a method: its class and "::" when known, the signature, the attributes, the
// return type unless void, and the removal text of a removed method.
// "<undef>()" without a method.
std::string methodPrintForm(const object_model::Method<object_model::Compiler>* method);

}  // namespace compiler::code_model
