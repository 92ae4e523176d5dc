// Checking of raise statements: only `object.method(...)` is a generic object method; the other
// callee forms are rejected, a name still being typed is tolerated in permissive mode.
#include "compiler/code_model/statements/raise_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/object_model.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Takes the call below a raise statement apart into object, method name and arguments. doParse
// tests the callee form by form, each test narrowing what the later lines may assume, and fills
// the three fields as it goes. An early return or a throw therefore leaves the later fields empty,
// which the reference walk and the dump allow for.
KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::RaiseCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

// The line comes in as a parameter because `__LINE__` written here would give this line for every
// report.
core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, kParseChecker); }

bool isIdentifier(const TokenPtr& token) { return token && token->kind == TokenKind::Identifier; }

}  // namespace

template <class G>
RaiseCommon<G>::~RaiseCommon() = default;

template <class G>
Raise<G>::~Raise() = default;

template <class G>
bool RaiseCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = object ? object->checkForwardReferences(stack, defined) : true;
    for (const ExpressionPtr& argument : arguments) {
        // The walk stands left of `&&` so that it runs even when result is already false; the
        // other way round, one failure would skip the arguments after it.
        if (argument) result = argument->checkForwardReferences(stack, defined) && result;
    }
    return result;
}

template <class G>
void RaiseCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tRaise " << (methodName.empty() ? std::string("<undef>") : methodName) << '\n';
    if (object) object->dump(out, indent + '\t');
    for (const ExpressionPtr& argument : arguments) {
        if (argument) argument->dump(out, indent + '\t');
    }
}

template <class G>
void RaiseCommon<G>::doParse(const ResolutionContext& context) {
    // For `raise a.b(1, 2)` the callee is the dot operator, with `a` as its first child and `b` as
    // its last, and the argument list has two children.
    const TokenPtr call = childAt(this->node, 0);
    const TokenPtr callee = childAt(call, 0);
    const TokenPtr argumentList = childAt(call, 1);
    const core::String notGeneric("Can only raise a generic object method");
    // A bare name, as in `raise foo(1)`. In permissive mode `foo` still becomes the object so that
    // the editor walks reach it; methodName and arguments stay empty, and the dump shows
    // `<undef>`.
    if (isIdentifier(callee)) {
        reportError(5, checker(__LINE__), this->location(), notGeneric);
        if (!ProgramOptions::permissive()) throw CompilerLineError();
        object = BaseCommon<G>::expression(context, callee, this);
        return;
    }
    // Unlike the bare name, a scoped callee such as `A::b` ends the check in permissive mode too.
    if (callee && callee->isOperator(OperatorId::ScopeResolution)) {
        reportError(5, checker(__LINE__), this->location(), notGeneric);
        throw CompilerLineError();
    }
    // Past this test callee is a non-null operator token, which the reads of its id and children
    // rely on.
    if (!callee || callee->kind != TokenKind::Operator) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(callee), core::String("AST is broken (call: root token)"));
        throw CompilerError();
    }
    if (callee->id != OperatorId::Dot) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(callee),
                    core::String("AST is broken (call: operator token)"));
        throw CompilerError();
    }
    object = BaseCommon<G>::expression(context, childAt(callee, 0), this);
    object->setTargetType(builtinType(object_model::TypeKind::Object), true);
    const TokenPtr nameToken = callee->children.empty() ? TokenPtr() : callee->children.back();
    // Catches a scope operator after the dot, as in `a.B::c`. It has to come before the general
    // operator test, which would report it as a broken tree.
    if (nameToken && nameToken->isOperator(OperatorId::ScopeResolution)) {
        reportError(5, checker(__LINE__), this->location(), notGeneric);
        throw CompilerLineError();
    }
    if (nameToken && nameToken->kind == TokenKind::Operator) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(callee),
                    core::String("AST is broken (raise: double-colon operator token)"));
        throw CompilerError();
    }
    if (!isIdentifier(nameToken)) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(callee),
                    core::String("AST is broken (raise: dot operator token)"));
        throw CompilerError();
    }
    methodName = nameToken->valueText();
    // No throw follows the report: the arguments are still built, with methodName left empty.
    if (ProgramOptions::permissive() && methodName.empty()) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(nameToken), core::String("Incomplete raise"));
    }
    if (!argumentList) return;
    arguments.reserve(argumentList->children.size());
    for (const TokenPtr& token : argumentList->children) {
        const ExpressionPtr argument = BaseCommon<G>::expression(context, token, this);
        argument->setTargetType(builtinType(object_model::TypeKind::Var), true);
        arguments.push_back(argument);
    }
}

template class RaiseCommon<NoCodeGenerator>;
template class Raise<NoCodeGenerator>;

}  // namespace compiler::code_model
