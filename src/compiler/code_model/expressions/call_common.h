// The method call: name(...), Type::name(...), object.name(...), object.Type::name(...) and the
// previous implementation .::name(...). The node works out the object and the candidate methods,
// ranks the candidates by the conversions their parameters need, checks the chosen method
// (removed, deprecated, lossy, access, abstract) and takes its return type.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

struct MemberContext;

template <class G>
class CallCommon : public Expression<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    CallCommon() = default;
    // A call made up by a rewrite, not parsed: the method is already chosen, the call has its
    // return type and the object type is the object's type.
    CallCommon(const ExpressionPtr& objectExpression, const object_model::MethodPtr& calledMethod,
               std::vector<ExpressionPtr> argumentList, const TokenPtr& token, BaseCommon<G>* parentNode);
    ~CallCommon() override;

    // The object's and the arguments' walks, then the chosen method's body once per stack.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
    // A value type's own default constructor called without arguments.
    bool isDefaultValue() const override;
    bool isCall() const override { return true; }
    // Only while the object expression is being checked.
    bool isMemberAccessContext() const override { return parsingObject; }
    // A call's result is a fresh value: any access is fine.
    void applyAccess() override {}

    TokenPtr rootToken;
    TokenPtr qualifierToken;
    TokenPtr nameToken;
    ExpressionPtr object;
    object_model::TypePtr objectType;
    bool virtualCall = false;
    std::vector<ExpressionPtr> arguments;
    object_model::MethodPtr method;
    bool parsingObject = false;
    bool implicitObject = false;
    object_model::ClassPtr currentClass;
    TokenPtr objectClassToken;
    bool sameDefinition = false;

private:
    struct Work;

    void takeApart(const ResolutionContext& context, Work& work);
    void takeMemberCall(const ResolutionContext& context, Work& work);
    void takeQualifiedMember(Work& work);
    void takeContext(MemberContext& context);
    void tryProcedureStyle(Work& work);
    void reportNoCandidate(const Work& work, const MemberContext& context);
    void choose(const ResolutionContext& context, Work& work);
    // Removed is checked by the caller; deprecated, static call syntax and lossy here.
    void runSingleChecks(const Work& work, const object_model::MethodPtr& chosen, uint32_t best);
    void checkAccess(const object_model::MethodPtr& chosen);
    void complete(const ResolutionContext& context, const object_model::MethodPtr& chosen);
    [[noreturn]] void brokenTree(const char* message) const;
};

// The call node the factories make; the editor-link walkers belong here.
template <class G>
class Call : public CallCommon<G> {
public:
    using CallCommon<G>::CallCommon;
    Call() = default;
    ~Call() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;

    // The producers registered at the method name or qualifier.
    // Accessible instance methods of the object's class chain (of the named class alone after a
    // qualifier), each name once.
    void completeMethods(CompletionList& list, const std::string& prefix) const;
    // Static methods of the named class's chain, each name once.
    void completeStaticMethods(CompletionList& list, const std::string& prefix) const;
    // The names of the object's class and its superclasses (at the qualifier of obj.Class::name).
    void completeClassChain(CompletionList& list, const std::string& prefix) const;
    // The method that go-to-definition and hover show: the resolved one, or for a virtual call
    // through an object the implementation nearest to the object's class. Empty when unresolved.
    object_model::MethodPtr linkedMethod() const;
    // The type that the class qualifier names; the object's type when no type has that name.
    object_model::TypePtr qualifierType() const;
};

extern template class CallCommon<NoCodeGenerator>;
extern template class Call<NoCodeGenerator>;

}  // namespace compiler::code_model
