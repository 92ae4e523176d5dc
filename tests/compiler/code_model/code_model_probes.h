// Small concrete nodes for the tests of the code model's bases and factories: a statement and an
// assignable expression whose checks record what happened to them, and the fixture library with
// the special methods that conversions look up.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "compiler/code_model/expression_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/fold_test_support.h"

namespace cm_testing {

using G = compiler::code_model::NoCodeGenerator;
using NodeT = compiler::code_model::BaseCommon<G>;
using NodePtr = std::shared_ptr<NodeT>;
using ExpressionPtr = std::shared_ptr<compiler::code_model::Expression<G>>;
using compiler::TokenPtr;
using compiler::code_model::ResolutionContext;
using compiler::code_model::TypedValuePtr;

// The highlight kinds that checks report through the resolution contexts made here, in their
// order, and the kind a token shows once they follow its own (as the analysis files them).
struct ReportedHighlights {
    // A context with no enclosing node whose highlights land in `overrides`.
    ResolutionContext context() {
        auto scope = std::make_shared<compiler::code_model::EnclosingScope>();
        scope->highlights = compiler::code_model::appendTo(overrides);
        return scope;
    }
    uint16_t shownAs(const TokenPtr& token) const {
        uint16_t kind = token->highlightKind;
        for (const compiler::code_model::HighlightOverride& override : overrides)
            if (override.token == token) kind = override.over(kind);
        return kind;
    }
    compiler::code_model::HighlightOverrides overrides;
};

// The name of a type, or "<none>".
inline std::string typeName(const object_model::TypePtr& type) { return type ? type->getName() : "<none>"; }

// What a probe's check does: nothing, raise a line error, or abandon the body.
enum class Outcome { Pass, LineError, BodyError };

inline void act(Outcome outcome) {
    if (outcome == Outcome::LineError) throw compiler::CompilerLineError();
    if (outcome == Outcome::BodyError) throw compiler::CompilerError();
}

// A statement node; its check counts itself and acts as told.
class ProbeStatement : public compiler::code_model::Base<G> {
public:
    void doParse(const ResolutionContext& context) override {
        ++checks;
        seenContext = context;
        act(outcome);
    }
    void dump(std::ostream& out, const std::string& indent) const override { out << indent << "probe\n"; }

    int checks = 0;
    ResolutionContext seenContext;
    Outcome outcome = Outcome::Pass;
};

// A scope that answers the variable questions from its own list, in declaration order, and
// the global-scope and owner-class questions from its fields.
class VariableScope : public ProbeStatement {
public:
    bool isGlobalScope() const override { return global; }
    object_model::ClassPtr ownerClass() const override { return owner; }
    void addVariable(const TypedValuePtr& variable) override { variables.push_back(variable); }
    TypedValuePtr findVariable(const std::string& name) const override {
        for (const TypedValuePtr& variable : variables) {
            if (variable->name == name) return variable;
        }
        return TypedValuePtr();
    }
    void forEachVariable(const VariableCallback& callback) const override {
        for (const TypedValuePtr& variable : variables) callback(variable);
    }

    std::vector<TypedValuePtr> variables;
    bool global = false;
    object_model::ClassPtr owner;
};

// An assignable expression: its check gives it `typeOnCheck` and acts as told; its access check
// records each mode it saw.
class ProbeExpression : public compiler::code_model::LValue<G> {
public:
    ProbeExpression() = default;
    explicit ProbeExpression(const object_model::TypePtr& type) { ownType = type; }

    void doParse(const ResolutionContext&) override {
        ++checks;
        if (typeOnCheck) ownType = typeOnCheck;
        act(outcome);
    }
    void dump(std::ostream& out, const std::string& indent) const override {
        out << indent;
        dumpAccess(out);
        dumpType(out);
    }
    void applyAccess() override {
        accessModes += std::to_string(access) + " ";
        act(accessOutcome);
    }
    bool isTypedElementAccess() const override { return typedElement; }

    int checks = 0;
    object_model::TypePtr typeOnCheck;
    Outcome outcome = Outcome::Pass;
    Outcome accessOutcome = Outcome::Pass;
    std::string accessModes;
    bool typedElement = false;
};

}  // namespace cm_testing
