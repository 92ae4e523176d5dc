// A block of statements, which is also a scope: it owns the variables declared in it, answers the
// scope questions of the nodes below it and, as the top-level body of a method, declares the
// method's implicit object and arguments and runs the method-wide checks (reachability, missing
// returns, the highlighting of virtual method names).
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

template <class G>
class BodyCommon : public Base<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using MethodT = typename BaseCommon<G>::MethodT;
    using VariableCallback = typename BaseCommon<G>::VariableCallback;

    BodyCommon() = default;
    ~BodyCommon() override;

    // --- scope questions ---
    // A file's body belongs to the including body; any other answers its own flag.
    bool isGlobalScope() const override;
    // Declares the variable here; a name that is already visible is reported and raises a line
    // error. A file's body hands the variable to the including body.
    void addVariable(const TypedValuePtr& variable) override;
    // The arguments, then the local variables, then the enclosing scopes.
    TypedValuePtr findVariable(const std::string& name) const override;
    void forEachVariable(const VariableCallback& callback) const override;
    MethodT* enclosingMethod() const override;
    object_model::ClassPtr ownerClass() const override;
    // Only a method's top-level body; a nested block answers false.
    bool isMethodBody() const override { return method != nullptr; }
    // The body's variables and a method's arguments, then the enclosing scopes' names
    // (visible_names.cpp).
    void completeVisibleNames(CompletionList& list, const std::string& prefix) const override;

    // --- statement checks ---
    // Walks the statements until one ends every path; the statement after it is unreachable.
    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    // The last statement's explanation; nothing for an empty body.
    void explainMissingReturn(RelatedList& related) const override;
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    bool isBody() const override { return true; }
    void doParse(const ResolutionContext& context) override;

    // Declares the implicit object (a non-static method of a class) and the method's arguments;
    // raises a line error after the last argument when one of them hid a visible name.
    void parseArguments();
    // Builds every child of `token` as a statement; a statement whose check raised a line error
    // is left out and the next one is built.
    void parseStatements(const ResolutionContext& context, const TokenPtr& token);

    std::vector<NodePtr> statements;
    std::map<std::string, TypedValuePtr> localVariables;
    std::map<std::string, TypedValuePtr> arguments;
    std::vector<TypedValuePtr> argumentList;
    MethodT* method = nullptr;
    bool globalScope = false;
    bool returnsSomewhere = false;
    bool breaksSomewhere = false;
    bool isConstructor = false;

private:
    bool isFileBody() const;
};

template <class G>
class Body : public BodyCommon<G> {
public:
    Body() = default;

    // Each statement's walk in order.
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

// The top-level body of `method`, not yet parsed: its method, its flag and its declared
// arguments (which may raise a line error). The maker of the method-body factory.
std::shared_ptr<BaseCommon<NoCodeGenerator>> makeMethodBody(const ResolutionContext& context, const TokenPtr& token,
                                                            BaseCommon<NoCodeGenerator>* parent,
                                                            object_model::Method<object_model::Compiler>* method,
                                                            bool globalScope);

extern template class BodyCommon<NoCodeGenerator>;
extern template class Body<NoCodeGenerator>;

}  // namespace compiler::code_model
