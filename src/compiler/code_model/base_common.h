// The root of the code model: the node base that every checked statement and expression derives
// from (its scope questions forward to the enclosing node), the shared small records (scope
// variables, forward-reference stack points, cast kinds, access modes) and the node factories
// that turn AST tokens into checked nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/object_model/editor_links.h"
#include "compiler/object_model/items.h"
#include "compiler/token.h"

struct DiagnosticSetting;

namespace compiler {
class ObjectModel;
}  // namespace compiler

namespace compiler::code_model {

// The one code generator: nodes are only checked, nothing is generated.
struct NoCodeGenerator {};

// One variable of a scope: a declared variable, an argument, a loop variable, or the implicit
// object of a method or instance block (under the empty name). The type is empty in incomplete
// code.
struct TypedValue {
    std::string name;
    TokenPtr token;
    object_model::TypePtr type;
    bool global = false;
    bool readOnly = false;
};
using TypedValuePtr = std::shared_ptr<TypedValue>;

// One step of the forward-reference walk: where the walk went on and why.
struct ExecutionStackPoint {
    TokenPtr token;
    std::string text;
};
using ExecutionStack = std::vector<ExecutionStackPoint>;
// The global names already defined when the walk reaches a node.
using DefinedNames = std::set<std::string>;

// How a value of one type reaches another, from worst to best.
namespace CastKind {
enum : uint32_t {
    Incompatible = 0, Lossy = 1, ExtractAndDynamic = 2, Dynamic = 3, Extract = 4, Convert = 5, Construct = 6,
    Narrowing = 7, LosslessConstruct = 8, Widening = 9, Static = 10, Perfect = 11, Count = 12
};
}  // namespace CastKind

// The text a dump writes for a cast kind; empty outside 0 to 11.
const char* castKindText(uint32_t kind);
// The rank by which overload resolution compares cast kinds: 0 incompatible, 1 for kinds 1 to 6,
// 2 for 7 and 8, 3 for 9 and 10, 4 perfect (and anything above).
uint32_t castKindRank(uint32_t kind);

// How an expression's value is used; the checks look only at read and write, the cascade bit
// marks an access made through an enclosing expression that writes into this one.
namespace AccessMode {
enum : uint32_t { Read = 1, Write = 2, ReadWrite = 3, Cascade = 4 };
}  // namespace AccessMode

template <class G> class BaseCommon;

// Where the factories report each node they make, with its token, before the node is checked:
// the editor's token links. Called on the thread that resolves the body.
using TokenLinkSink =
    std::function<void(const TokenPtr& token, const std::shared_ptr<BaseCommon<NoCodeGenerator>>& node)>;
// The nodes a resolution made, by token, in the order made; kept weakly (a body owns its nodes).
using TokenLinks = std::vector<std::pair<TokenPtr, std::weak_ptr<BaseCommon<NoCodeGenerator>>>>;
// A sink that appends to `links`, which outlives every resolution given the sink.
TokenLinkSink appendTo(TokenLinks& links);

// A highlight kind that a resolution gives a token in the editor in place of the tokenizer's: a
// name it found to be a type, a constant, a global or member variable, or a method that calls
// dispatch to. With `keepsDisabled` a token of code that the conditions leave out keeps its
// disabled kind (the rule of Token::setHighlightKind); else the kind replaces any.
struct HighlightOverride {
    TokenPtr token;
    uint16_t kind = 0;
    bool keepsDisabled = false;
    // The kind the token shows once this override follows the ones before it, which left it
    // showing `shown`.
    uint16_t over(uint16_t shown) const {
        return keepsDisabled && shown == HighlightKind::Disabled ? shown : kind;
    }
};
// Where the checks report them, in the order they resolve the tokens (a token's last one holds).
// Called on the thread that resolves the body.
using HighlightSink = std::function<void(HighlightOverride override)>;
using HighlightOverrides = std::vector<HighlightOverride>;
// A sink that appends to `overrides`, which outlives every resolution given the sink.
HighlightSink appendTo(HighlightOverrides& overrides);

// What a resolution hands through Method::resolveBody and every factory and check: the node that
// encloses the body it builds (empty at the top), where the nodes it makes are reported and where
// the highlight kinds it gives tokens are (neither reported when empty), the object model whose
// build the bodies belong to (what it found of the declarations that it keeps apart from their
// tokens; set by Method::resolveBody) and the model's stand-ins for tokens of the parse
// (ObjectModel::rewriteOf), which the factories build from in place of those tokens (none when
// null). The checks pass it on, report the highlights through highlight() below, and but for the
// few that ask the model leave the model unread.
struct EnclosingScope {
    std::shared_ptr<BaseCommon<NoCodeGenerator>> node;
    TokenLinkSink links;
    HighlightSink highlights;
    const ObjectModel* model = nullptr;
    const std::unordered_map<const Token*, TokenPtr>* rewrites = nullptr;
};
using ResolutionContext = std::shared_ptr<const EnclosingScope>;

// Reports that the resolution shows `token` (when there is one) as `kind` to the context's
// highlights (when it has them); `keepsDisabled` as in HighlightOverride.
void highlight(const ResolutionContext& context, const TokenPtr& token, uint16_t kind, bool keepsDisabled);

// An optional report with two related entries, in the order given: nothing at level 0, else at
// the setting's level with the option's name as code.
void reportIfEnabledWithTwoRelated(const DiagnosticSetting& setting, const core::SourceInfo& checker,
                                   const core::SourceInfo& location, const core::String& message,
                                   core::SourceInfo firstLocation, core::string::Formatter first,
                                   core::SourceInfo secondLocation, core::string::Formatter second);

template <class G> class ExpressionCommon;
template <class G> class Expression;

// The node kinds that the factories tell apart by a token.
enum class NodeKind : uint32_t {
    None,
    // statements
    Assign, AssignOp, IncDecrement, DirectCall, Include, Loopbreak, If, DelayedCall, Instance, ContainerLoop,
    CStyleLoop, PropertyWithoutValue, PropertyWithValue, Raise, Return, Switch, Tween, Body, Local,
    // expressions
    Literal, Dotless, Ternary, Unary, Binary, ExplicitCast, Call, Dot, Index,
    Count
};
const char* nodeKindName(NodeKind kind);

// How the factories make the node of each kind. A kind without a maker has no node class, so its
// tokens are reported as a broken tree. Set once before any body is resolved.
template <class G>
struct NodeMakers {
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using ExpressionPtr = std::shared_ptr<Expression<G>>;
    // A node of the kind, not yet attached (the factory's `parse` attaches and checks it).
    using Maker = NodePtr (*)();
    // The top-level body of a method; declares the implicit object and arguments on the way.
    using MethodBodyMaker = NodePtr (*)(const ResolutionContext& context, const TokenPtr& token,
                                        BaseCommon<G>* parent, object_model::Method<object_model::Compiler>* method,
                                        bool globalScope);
    // The cast inserted around a typed element access; not parsed again.
    using CastWrapper = ExpressionPtr (*)(const ExpressionPtr& operand);

    Maker makers[static_cast<size_t>(NodeKind::Count)] = {};
    MethodBodyMaker methodBody = nullptr;
    CastWrapper insertedCast = nullptr;

    static NodeMakers& installed();
};

// The body node first: a node and the object model's hold of it share one address.
template <class G>
class BaseCommon : public object_model::BodyNode, public std::enable_shared_from_this<BaseCommon<G>> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using ExpressionPtr = std::shared_ptr<Expression<G>>;
    using MethodT = object_model::Method<object_model::Compiler>;
    using VariableCallback = std::function<void(const TypedValuePtr&)>;

    BaseCommon() = default;
    BaseCommon(const TokenPtr& token, BaseCommon* parentNode) : node(token), parent(parentNode) {}
    BaseCommon(const BaseCommon&) = delete;
    BaseCommon& operator=(const BaseCommon&) = delete;
    virtual ~BaseCommon();

    // --- scope questions: each asks the parent, with the stated answer at the top ---
    virtual bool isGlobalScope() const;                           // false
    virtual void addVariable(const TypedValuePtr& variable);      // nothing
    virtual TypedValuePtr findVariable(const std::string& name) const;  // empty
    virtual void forEachVariable(const VariableCallback& callback) const;  // nothing
    virtual MethodT* enclosingMethod() const;                     // null
    virtual object_model::ClassPtr ownerClass() const;            // empty
    virtual bool isMethodBody() const;                            // false
    // The node's own scopeLookup, else its own ownerClass.
    virtual object_model::ClassPtr memberScope() const;

    // --- statement checks ---
    virtual void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit);
    // Appends "This path does not return" at the node's token.
    virtual void explainMissingReturn(RelatedList& related) const;
    virtual bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined);
    virtual void dump(std::ostream& out, const std::string& indent) const = 0;
    virtual bool isBody() const { return false; }
    virtual bool isExpression() const { return false; }
    virtual bool isDefaultValue() const { return false; }
    virtual void doParse(const ResolutionContext& context) = 0;
    virtual object_model::ClassPtr scopeLookup() const;          // parent; empty

    // --- kinds of expressions ---
    virtual bool isLiteral() const { return false; }
    virtual bool isLValue() const { return false; }
    virtual bool isDot() const { return false; }
    virtual bool isDotless() const { return false; }
    virtual bool isIndex() const { return false; }
    virtual bool isCall() const { return false; }
    virtual bool isMemberAccessContext() const { return false; }
    virtual bool isTypedElementAccess() const { return false; }
    // The property a member access resolved to; empty for every other node.
    virtual object_model::PropertyPtr memberProperty() const { return {}; }

    // The place of the node's token in its own document; empty for a synthesised node.
    core::SourceInfo location() const;

    // --- factories ---
    // A nested block.
    static NodePtr body(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent);
    // The top-level body of `method`.
    static NodePtr body(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent, MethodT* method,
                        bool globalScope);
    static NodePtr statement(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent);
    static ExpressionPtr expression(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent);
    static ExpressionPtr lvalue(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent,
                                uint32_t access);
    // Attaches a new node to its token and parent, reports it to the context's link sink and
    // checks it; in permissive mode a line error of the check leaves the half-checked node in place.
    static void parse(const NodePtr& created, const ResolutionContext& context, const TokenPtr& token,
                      BaseCommon* parent);
    // Whether a call token is a cast: one argument and a callee that names a type.
    static bool isCastCall(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent);

    // The node kinds the factories choose for a token (None when the tree is broken). A `scope`
    // statement yields the kind of its first child, which `statementToken` then names.
    static NodeKind statementKind(const TokenPtr& token, TokenPtr* statementToken = nullptr);
    static NodeKind valueKind(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent);
    static NodeKind assignableKind(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent);

    // --- operator methods (a type's methods named like an operator) ---
    // The best candidates among `owner`'s non-static methods `name` with `parameterCount`
    // parameters for `operand` as the first argument, keyed by signature: ranked by the cast
    // kind the operand needs (or, with `firstParameter`, by that exact first parameter type),
    // ties of widening or better split by numeric closeness. Empty when the operand has no type.
    // With `report`, an unresolved, failed or ambiguous call is reported at `token` and raises a
    // line error; a lossy one is reported as an optional warning.
    static object_model::MethodCandidates lookForMethodForOperator(const TokenPtr& token,
                                                                   const object_model::TypePtr& owner,
                                                                   const ExpressionPtr& operand,
                                                                   const std::string& name, size_t parameterCount,
                                                                   const object_model::TypePtr& firstParameter,
                                                                   bool report);
    // The reports of that lookup with `report` for its single winner `found`, made without
    // `report` and no `firstParameter` from the same arguments: so a caller that has the
    // candidates already need not look again. A failed call raises a line error.
    static void reportOperatorMethod(const TokenPtr& token, const object_model::TypePtr& owner,
                                     const ExpressionPtr& operand, const std::string& name,
                                     const object_model::MethodCandidates& found);
    // The single winner of that lookup, else empty.
    static object_model::MethodPtr findOperatorMethod(const TokenPtr& token, const object_model::TypePtr& owner,
                                                      const ExpressionPtr& operand, const std::string& name,
                                                      size_t parameterCount,
                                                      const object_model::TypePtr& firstParameter, bool report);
    // The type to which `value` converts when assigned to a `target` variable: the target type,
    // or the parameter type of the value type's "=" method when the value cannot convert.
    static object_model::TypePtr lookForAssignmentOperator(const TokenPtr& token, const object_model::TypePtr& target,
                                                           const ExpressionPtr& value);
    // Whether `q` is the closer numeric parameter type than `p` for an `operand` number: of the
    // operand's family where `p` is not, or of one family and smaller.
    static bool isNumericallyCloser(const object_model::TypePtr& operand, const object_model::TypePtr& p,
                                    const object_model::TypePtr& q);

    // The newline token that ends the line of the node's own token.
    TokenPtr lineEnd() const { return Token::lineEnd(node); }

    TokenPtr node;
    BaseCommon* parent = nullptr;
};

// Adds the walks of the editor features.
template <class G>
class Base : public BaseCommon<G> {
public:
    using BaseCommon<G>::BaseCommon;

    // The definition and hover links, and the completion producers, of the node and its
    // children; nothing by default. The node classes' walks are listed in docs/ARCHITECTURE.md.
    virtual void collectDefinitionLinks(const LinkSink& sink) const;
    virtual void collectCompletionLinks(const CompletionRegistrar& registrar) const;
    // The variables visible at the node: the parent's by default, nothing at the top.
    virtual void collectVisibleNames(const typename BaseCommon<G>::VariableCallback& callback) const;
    // The names that completion offers at the node: the parent's, or at the top (no parent)
    // the global methods and type names. Bodies add their variables and arguments first.
    virtual void completeVisibleNames(CompletionList& list, const std::string& prefix) const;
};

extern template class BaseCommon<NoCodeGenerator>;
extern template class Base<NoCodeGenerator>;
extern template struct NodeMakers<NoCodeGenerator>;

// The node of a method's checked body (object_model::Method::body), null for none. Only the
// nodes derive from the object model's BodyNode, so the cast is exact.
inline BaseCommon<NoCodeGenerator>* bodyNode(const std::shared_ptr<object_model::BodyNode>& body) {
    return static_cast<BaseCommon<NoCodeGenerator>*>(body.get());
}
// The same, shared with the method.
inline std::shared_ptr<BaseCommon<NoCodeGenerator>> sharedBodyNode(
    const std::shared_ptr<object_model::BodyNode>& body) {
    return std::static_pointer_cast<BaseCommon<NoCodeGenerator>>(body);
}

}  // namespace compiler::code_model
