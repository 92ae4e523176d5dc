// The node factories: a token classified into a node kind by small tables (statement operators
// and keywords, value and assignable operators), the node made through the installed NodeMakers
// and parsed in its resolution context. A kind whose node class is missing reports a broken tree.
#include "compiler/code_model/base_common.h"
#include "core/log_source.h"

#include <type_traits>

#include "compiler/code_model/expression_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/method.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Turns tokens into code-model nodes. Each factory classifies its token, makes an empty node
// through NodeMakers and hands it to parse, which attaches the token and parent before the node
// parses itself. An expression is tried as a value first and as an assignable second, while an
// lvalue is tried only as an assignable. An unknown kind and a kind without a maker both end as a
// null node, which the factories pass to brokenTree to report and throw. The classification tables
// rely on the numeric order of the operator and token ids.
KESTRO_LOG_SOURCE(kSource);

// Operator tokens by id range: what a statement or a value of that operator is.
struct OperatorRow {
    // Both ends belong to the range, so a row for a single operator repeats its id. An id added
    // between the two ends takes the row's kind without any change here.
    uint32_t first;
    uint32_t last;
    NodeKind kind;
};

// A call in statement position is a DirectCall whatever its callee names; isCastCall is asked only
// for values and assignables.
constexpr OperatorRow kStatementOperators[] = {
    {OperatorId::Assign, OperatorId::Assign, NodeKind::Assign},
    {OperatorId::PlusAssign, OperatorId::LogicalAndAssign, NodeKind::AssignOp},
    {OperatorId::Increment, OperatorId::Decrement, NodeKind::IncDecrement},
    {OperatorId::Call, OperatorId::Call, NodeKind::DirectCall},
};

// A call operator is a cast or a call by isCastCall; the factory decides that row itself.
constexpr OperatorRow kValueOperators[] = {
    {OperatorId::LeftBracket, OperatorId::LeftBracket, NodeKind::Literal},
    {OperatorId::LeftBrace, OperatorId::LeftBrace, NodeKind::Literal},
    {OperatorId::ScopeResolution, OperatorId::ScopeResolution, NodeKind::Dotless},
    {OperatorId::Question, OperatorId::Question, NodeKind::Ternary},
    {OperatorId::Not, OperatorId::BitNot, NodeKind::Unary},
    {OperatorId::LeftParen, OperatorId::LeftParen, NodeKind::Unary},
    {OperatorId::UnaryPlus, OperatorId::UnaryMinus, NodeKind::Unary},
    {OperatorId::ApproxEqual, OperatorId::LogicalOr, NodeKind::Binary},
    {OperatorId::NullEqual, OperatorId::NullApproxEqual, NodeKind::Binary},
};

// Dot and Index have no row of their own among the value operators. That sends them through the
// second attempt of expression, where read access is set after the parse.
constexpr OperatorRow kAssignableOperators[] = {
    {OperatorId::Dot, OperatorId::Dot, NodeKind::Dot},
    {OperatorId::Index, OperatorId::Index, NodeKind::Index},
};

// The first row that contains the id wins, so the order of rows matters if ranges ever overlap. An
// id in no row gives None.
NodeKind findOperator(const OperatorRow* begin, const OperatorRow* end, uint32_t id) {
    for (const OperatorRow* row = begin; row != end; ++row) {
        if (id >= row->first && id <= row->last) return row->kind;
    }
    return NodeKind::None;
}

// The array length is deduced, so a row can be added to a table without keeping a count in step.
template <size_t N>
NodeKind findOperator(const OperatorRow (&rows)[N], uint32_t id) {
    return findOperator(rows, rows + N, id);
}

// Statement keywords: the kind, or, where a child decides, the kind when the test holds and
// the kind otherwise. A keyword whose deciding child is missing yields no node.
enum class ChildTest { None, FirstIsIn, LastIsBody };

// The last field is read only when the test is not None; rows without a test fill it with
// NodeKind::None.
struct KeywordRow {
    uint32_t keyword;
    NodeKind kind;
    ChildTest test;
    NodeKind otherwise;
};

// For example, a Loop whose first child is the keyword In becomes a ContainerLoop and any other
// first child makes it a CStyleLoop. A Property that ends in a Body token is a
// PropertyWithoutValue, otherwise a PropertyWithValue.
constexpr KeywordRow kStatementKeywords[] = {
    {KeywordId::HashInclude, NodeKind::Include, ChildTest::None, NodeKind::None},
    {KeywordId::Exitloop, NodeKind::Loopbreak, ChildTest::None, NodeKind::None},
    {KeywordId::Nextloop, NodeKind::Loopbreak, ChildTest::None, NodeKind::None},
    {KeywordId::If, NodeKind::If, ChildTest::None, NodeKind::None},
    {KeywordId::In, NodeKind::DelayedCall, ChildTest::None, NodeKind::None},
    {KeywordId::Instance, NodeKind::Instance, ChildTest::None, NodeKind::None},
    {KeywordId::Loop, NodeKind::ContainerLoop, ChildTest::FirstIsIn, NodeKind::CStyleLoop},
    {KeywordId::Property, NodeKind::PropertyWithoutValue, ChildTest::LastIsBody, NodeKind::PropertyWithValue},
    {KeywordId::Raise, NodeKind::Raise, ChildTest::None, NodeKind::None},
    {KeywordId::Return, NodeKind::Return, ChildTest::None, NodeKind::None},
    {KeywordId::Switch, NodeKind::Switch, ChildTest::None, NodeKind::None},
    {KeywordId::Tween, NodeKind::Tween, ChildTest::None, NodeKind::None},
};

NodeKind keywordKind(const Token& token) {
    for (const KeywordRow& row : kStatementKeywords) {
        // Only the id is compared, so the caller must already know that the token is a keyword, as
        // statementKind does by its switch.
        if (row.keyword != token.id) continue;
        switch (row.test) {
        case ChildTest::None:
            return row.kind;
        case ChildTest::FirstIsIn:
            if (token.children.empty()) return NodeKind::None;
            return token.children.front()->isKeyword(KeywordId::In) ? row.kind : row.otherwise;
        case ChildTest::LastIsBody:
            if (token.children.empty()) return NodeKind::None;
            return token.children.back()->kind == TokenKind::Body ? row.kind : row.otherwise;
        }
    }
    return NodeKind::None;
}

// Reports a token tree that the packer never produces and abandons the whole body.
[[noreturn]] void brokenTree(const TokenPtr& token, const core::String& message, uint64_t line,
                             const char* function) {
    // The line and function come from the calling factory, so the report points to the factory
    // that gave up rather than to this helper.
    reportError(5, core::SourceInfo(kSource, line, function), SourceLocation::fromNode(token), message);
    throw CompilerError();
}

}  // namespace

template <class G>
void BaseCommon<G>::parse(const NodePtr& created, const ResolutionContext& context, const TokenPtr& token,
                          BaseCommon* parent) {
    // doParse receives only the context, so the node finds its token and parent through these two
    // fields. They must be set before it runs.
    created->node = token;
    created->parent = parent;
    // The hook runs before doParse, so a node is announced ahead of the nodes made during its own
    // parse, and even when that parse then fails. Other generators compile this branch out.
    if constexpr (std::is_same_v<G, NoCodeGenerator>) {
        if (context && context->links) context->links(token, created);
    }
    try {
        created->doParse(context);
    } catch (const CompilerLineError&) {
        // Permissive mode keeps the half-checked node, so the enclosing checks go on.
        if (!ProgramOptions::permissive()) throw;
    }
}

template <class G>
NodeKind BaseCommon<G>::statementKind(const TokenPtr& token, TokenPtr* statementToken) {
    TokenPtr current = token;
    // A `scope` statement is the statement of its first child; the keyword gets no node.
    while (current && current->isKeyword(KeywordId::Scope)) {
        // Nested scopes unwrap one by one: scope, scope, Assign ends at the Assign token. A scope
        // without children leaves a null token, which stops the loop and yields None.
        current = current->children.empty() ? TokenPtr() : current->children.front();
    }
    // Stored before the null check, so a caller that asks for the token also learns that a scope
    // was empty.
    if (statementToken) *statementToken = current;
    if (!current) return NodeKind::None;
    switch (current->kind) {
    case TokenKind::Operator:
        return findOperator(kStatementOperators, current->id);
    case TokenKind::Keyword:
        return keywordKind(*current);
    case TokenKind::File:
    // The root of a file is handled as a body, so both token kinds share one node class.
    case TokenKind::Body:
        return NodeKind::Body;
    case TokenKind::Local:
        return NodeKind::Local;
    default:
        return NodeKind::None;
    }
}

template <class G>
NodeKind BaseCommon<G>::valueKind(const ResolutionContext& context, const TokenPtr& token, BaseCommon* parent) {
    if (!token) return NodeKind::None;
    // This depends on the order of TokenKind: whatever stands up to and including NullLiteral
    // counts as a literal. A kind inserted before it would silently become one.
    if (token->kind <= TokenKind::NullLiteral) return NodeKind::Literal;
    if (token->kind != TokenKind::Operator) return NodeKind::None;
    if (token->id == OperatorId::Call) {
        // Calls are settled before the table is searched, because the token alone does not tell a
        // cast from a call.
        return isCastCall(context, token, parent) ? NodeKind::ExplicitCast : NodeKind::Call;
    }
    return findOperator(kValueOperators, token->id);
}

template <class G>
NodeKind BaseCommon<G>::assignableKind(const ResolutionContext& context, const TokenPtr& token,
                                       BaseCommon* parent) {
    if (!token) return NodeKind::None;
    // Plain names are classified here and not in valueKind, so a name that is read also goes
    // through the second attempt of expression.
    if (token->kind == TokenKind::Identifier) return NodeKind::Dotless;
    if (token->kind != TokenKind::Operator) return NodeKind::None;
    if (token->id == OperatorId::Call) {
        // A cast can stand where something is assigned to, but an ordinary call cannot; None makes
        // lvalue report it.
        return isCastCall(context, token, parent) ? NodeKind::ExplicitCast : NodeKind::None;
    }
    return findOperator(kAssignableOperators, token->id);
}

// A call counts as a cast when its callee is a plain identifier that names a library type and it
// has exactly one argument. With a library type T, T(x) is a cast, while T() and T(x, y) are
// calls. The context and the parent play no part in the decision.
template <class G>
bool BaseCommon<G>::isCastCall(const ResolutionContext&, const TokenPtr& token, BaseCommon*) {
    // The size check must come first, since the first two children are dereferenced below.
    if (!token || token->children.size() < 2) return false;
    auto child = token->children.begin();
    const TokenPtr& callee = *child;
    const TokenPtr& arguments = *++child;
    if (callee->kind != TokenKind::Identifier || arguments->children.size() != 1) return false;
    // Without a type library no name can be recognised as a type, so the call stays a call.
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return library && library->findType(callee->valueText());
}

namespace {

// The node of a kind, when its class exists.
template <class G>
std::shared_ptr<BaseCommon<G>> make(NodeKind kind) {
    // None is a result of the classifiers and not a node class, so it must not reach the maker
    // table.
    if (kind == NodeKind::None) return nullptr;
    const auto maker = NodeMakers<G>::installed().makers[static_cast<size_t>(kind)];
    // An empty slot gives the same null as None, which leaves the factories a single failure to
    // test for.
    return maker ? maker() : nullptr;
}

// The cast gives null both for a missing node and for a node that is no Expression, so a statement
// class listed under an expression kind would be reported as a broken tree.
template <class G>
std::shared_ptr<Expression<G>> makeExpression(NodeKind kind) {
    return std::dynamic_pointer_cast<Expression<G>>(make<G>(kind));
}

// The token that an expression is built from: the model's stand-in for `token`, or `token`.
const TokenPtr& standIn(const ResolutionContext& context, const TokenPtr& token) {
    // The result is a reference, either to the caller's token or into the rewrites map, so that
    // entry must not be erased while the expression is being built.
    if (!context || !context->rewrites || context->rewrites->empty() || !token) return token;
    // The key is the address of the token, not its content. The replacement is not looked up
    // again, so rewrites do not chain.
    const auto found = context->rewrites->find(token.get());
    return found == context->rewrites->end() ? token : found->second;
}

}  // namespace

template <class G>
typename BaseCommon<G>::NodePtr BaseCommon<G>::statement(const ResolutionContext& context, const TokenPtr& token,
                                                         BaseCommon* parent) {
    TokenPtr statementToken;
    const NodeKind kind = statementKind(token, &statementToken);
    const NodePtr created = make<G>(kind);
    // The report uses the token as passed in, because the unwrapped one is null when a scope has
    // no children.
    if (!created) brokenTree(token, "AST is broken (statement)", __LINE__, "statement");
    // The node is attached to the unwrapped token, so a statement inside a scope looks the same as
    // one written without it.
    parse(created, context, statementToken, parent);
    return created;
}

template <class G>
typename BaseCommon<G>::ExpressionPtr BaseCommon<G>::expression(const ResolutionContext& context,
                                                                const TokenPtr& written, BaseCommon* parent) {
    const TokenPtr& token = standIn(context, written);
    ExpressionPtr created = makeExpression<G>(valueKind(context, token, parent));
    if (created) {
        parse(created, context, token, parent);
    } else {
        created = makeExpression<G>(assignableKind(context, token, parent));
        if (!created) brokenTree(token, "AST is broken (expression)", __LINE__, "expression");
        parse(created, context, token, parent);
        // Access can be set only after the parse, which supplies the type. In permissive mode
        // parse returns even after a line error, so the type may still be unset here.
        if (created->ownType) created->setAccess(AccessMode::Read);
    }
    // Asked only now, since the parse has to resolve the node first.
    if (!created->isTypedElementAccess()) return created;
    // An element of a typed container is read through a cast to the element type.
    const auto wrap = NodeMakers<G>::installed().insertedCast;
    if (!wrap) brokenTree(token, "AST is broken (expression)", __LINE__, "expression");
    // The element is already parsed. The cast is built around it and returned in its place,
    // without going through parse itself.
    return wrap(created);
}

// Unlike expression, this accepts no value kinds, so a literal or a binary operator is a broken
// tree. It also returns a typed element as it is, without the inserted cast that would hide the
// place to write to.
template <class G>
typename BaseCommon<G>::ExpressionPtr BaseCommon<G>::lvalue(const ResolutionContext& context, const TokenPtr& written,
                                                            BaseCommon* parent, uint32_t access) {
    const TokenPtr& token = standIn(context, written);
    const ExpressionPtr created = makeExpression<G>(assignableKind(context, token, parent));
    if (!created) brokenTree(token, "AST is broken (lvalue)", __LINE__, "lvalue");
    parse(created, context, token, parent);
    // The caller's access replaces the read access that expression would set, and it too has to
    // wait until the parse is done.
    created->setAccess(access);
    return created;
}

template <class G>
typename BaseCommon<G>::NodePtr BaseCommon<G>::body(const ResolutionContext& context, const TokenPtr& token,
                                                    BaseCommon* parent) {
    // Only a Body token is accepted here, while statement also takes a File token or a scope
    // around a body.
    const NodePtr created = token && token->kind == TokenKind::Body ? make<G>(NodeKind::Body) : nullptr;
    if (!created) brokenTree(token, "AST is broken (body)", __LINE__, "body");
    parse(created, context, token, parent);
    return created;
}

template <class G>
typename BaseCommon<G>::NodePtr BaseCommon<G>::body(const ResolutionContext& context, const TokenPtr& token,
                                                    BaseCommon* parent, MethodT* method, bool globalScope) {
    const auto maker = NodeMakers<G>::installed().methodBody;
    // The method and the scope flag must reach the node when it is made, because parse has no
    // parameters for them. That is why this overload uses its own maker instead of the table.
    const NodePtr created =
        token && token->kind == TokenKind::Body && maker ? maker(context, token, parent, method, globalScope) : nullptr;
    if (!created) {
        // The method may be null; the message then reads "body of " with nothing after it.
        const std::string description = method ? method->getDescription() : std::string();
        brokenTree(token, core::string::Formatter("AST is broken (body of %1)").arg(description).toString(),
                   __LINE__, "body");
    }
    parse(created, context, token, parent);
    return created;
}

using Generated = BaseCommon<NoCodeGenerator>;
// The template bodies live in this source file, so other files can link only against what is
// instantiated here. A new factory, or an overload with another signature, needs its own line.
template void Generated::parse(const NodePtr&, const ResolutionContext&, const TokenPtr&, BaseCommon*);
template NodeKind Generated::statementKind(const TokenPtr&, TokenPtr*);
template NodeKind Generated::valueKind(const ResolutionContext&, const TokenPtr&, BaseCommon*);
template NodeKind Generated::assignableKind(const ResolutionContext&, const TokenPtr&, BaseCommon*);
template bool Generated::isCastCall(const ResolutionContext&, const TokenPtr&, BaseCommon*);
template Generated::NodePtr Generated::statement(const ResolutionContext&, const TokenPtr&, BaseCommon*);
template Generated::ExpressionPtr Generated::expression(const ResolutionContext&, const TokenPtr&, BaseCommon*);
template Generated::ExpressionPtr Generated::lvalue(const ResolutionContext&, const TokenPtr&, BaseCommon*,
                                                    uint32_t);
template Generated::NodePtr Generated::body(const ResolutionContext&, const TokenPtr&, BaseCommon*);
template Generated::NodePtr Generated::body(const ResolutionContext&, const TokenPtr&, BaseCommon*, MethodT*, bool);

}  // namespace compiler::code_model
