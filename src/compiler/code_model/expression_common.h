// The root of the expression nodes: own and target type, the conversion between them with the
// special methods that carry it out, and the access mode with which the context uses the value.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

// The installed library's built-in type of `kind`, or empty.
object_model::TypePtr builtinType(uint32_t kind);
// The method of that signature in the type's class or, nearest first, its superclasses.
object_model::MethodPtr typeMethod(const object_model::TypePtr& type, const std::string& signature);
// Where the type's class is declared; empty for a type without a declared class.
core::SourceInfo typeDeclaration(const object_model::TypePtr& type);

template <class G>
class ExpressionCommon : public Base<G> {
public:
    ExpressionCommon() = default;
    ExpressionCommon(const TokenPtr& token, BaseCommon<G>* parentNode) : Base<G>(token, parentNode) {}
    ~ExpressionCommon() override;

    bool isExpression() const override { return true; }

    // The effective type: the target type when one is set, else the own type.
    object_model::TypePtr type() const { return targetType ? targetType : ownType; }

    // The cast kind that a conversion to `target` would have, without reporting or changing
    // anything; incompatible without a target or without an own type.
    uint32_t castKindTo(const object_model::TypePtr& target);
    // Applies the conversion to `target` and stores its kind and the target; nothing when either
    // type is missing or the target is the own type record. A raised line error stores nothing.
    void setTargetType(const object_model::TypePtr& target, bool implicit);
    // Classifies (apply false: silently) or applies the conversion of the own type to `target`.
    virtual uint32_t applyTargetType(const object_model::TypePtr& target, bool implicit, bool apply);

    // Stores the access mode and checks it, unless the node is untyped in permissive mode.
    void setAccess(uint32_t mode);
    // Checks that the node allows its access mode and completes what the access needs.
    virtual void applyAccess() = 0;
    // Reports "Expression is not writeable" at the node, naming `checker`, and raises a line
    // error: the access check of the expressions that are never written to.
    [[noreturn]] void refuseWrite(const core::SourceInfo& checker) const;

    // The conversion between backquotes, as every expression's dump line shows it.
    void dumpType(std::ostream& out) const;
    // The access mode as words, each followed by a blank.
    void dumpAccess(std::ostream& out) const;

    object_model::TypePtr ownType;
    object_model::TypePtr targetType;
    uint32_t castKind = CastKind::Perfect;
    object_model::MethodPtr newMethod;
    object_model::MethodPtr constructorMethod;
    object_model::MethodPtr conversionMethod;
    uint32_t access = AccessMode::Read;
};

template <class G>
class Expression : public ExpressionCommon<G> {
public:
    Expression() = default;
    Expression(const TokenPtr& token, BaseCommon<G>* parentNode) : ExpressionCommon<G>(token, parentNode) {}
};

// The expressions that a value can be written to.
template <class G>
class LValue : public Expression<G> {
public:
    LValue() = default;
    LValue(const TokenPtr& token, BaseCommon<G>* parentNode) : Expression<G>(token, parentNode) {}

    bool isLValue() const override { return true; }
};

extern template class ExpressionCommon<NoCodeGenerator>;
extern template class Expression<NoCodeGenerator>;
extern template class LValue<NoCodeGenerator>;

}  // namespace compiler::code_model
