// The node base (forwarding scope questions and their defaults) and the node factories: which
// node kind each token gives, how a node is attached, linked and checked, and the broken-tree
// reports.
#include "compiler/code_model/base_common.h"

#include <gtest/gtest.h>

#include <sstream>

#include "code_model_probes.h"
#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/scoped_setting.h"

namespace {

using namespace cm_testing;
using compiler::KeywordId;
using compiler::OperatorId;
using compiler::TokenKind;
using compiler::code_model::NodeKind;
using compiler::code_model::TypedValue;
using compiler::code_model::TypedValuePtr;
using fold_testing::bare;
using fold_testing::ident;
using fold_testing::inFile;
using fold_testing::keyword;
using fold_testing::lit;
using fold_testing::op;

// A scope at the top of a chain that answers every question itself.
class ProbeScope : public VariableScope {
public:
    bool isGlobalScope() const override { return true; }
    MethodT* enclosingMethod() const override { return method.get(); }
    object_model::ClassPtr ownerClass() const override { return owner; }
    bool isMethodBody() const override { return true; }
    object_model::ClassPtr scopeLookup() const override { return lookup; }
    void collectVisibleNames(const VariableCallback& callback) const override { forEachVariable(callback); }

    object_model::MethodPtr method;
    object_model::ClassPtr owner;
    object_model::ClassPtr lookup;
};

TEST(NodeBase, QuestionsWithoutABodyAboveAnswerTheDefaults) {
    ProbeStatement top;
    top.addVariable(std::make_shared<TypedValue>(TypedValue{"a", nullptr, nullptr, false}));
    EXPECT_FALSE(top.isGlobalScope());
    EXPECT_FALSE(top.findVariable("a"));
    EXPECT_FALSE(top.findVariable(""));
    int visited = 0;
    top.forEachVariable([&visited](const TypedValuePtr&) { ++visited; });
    top.collectVisibleNames([&visited](const TypedValuePtr&) { ++visited; });
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(top.enclosingMethod(), nullptr);
    EXPECT_FALSE(top.ownerClass());
    EXPECT_FALSE(top.isMethodBody());
    EXPECT_FALSE(top.scopeLookup());
    EXPECT_FALSE(top.memberScope());
    EXPECT_FALSE(top.isBody() || top.isExpression() || top.isDefaultValue() || top.isLiteral() || top.isLValue() ||
                 top.isTypedElementAccess());
}

TEST(NodeBase, QuestionsForwardToTheEnclosingScope) {
    om_testing::FixtureLibrary library;
    ProbeScope scope;
    scope.method = om_testing::makeMethod("run", {});
    scope.owner = library.addClass("Owner");
    ProbeStatement middle;
    middle.parent = &scope;
    ProbeStatement inner;
    inner.parent = &middle;

    inner.addVariable(std::make_shared<TypedValue>(TypedValue{"a", nullptr, library.type("int32"), true}));
    ASSERT_EQ(scope.variables.size(), 1u);
    EXPECT_EQ(inner.findVariable("a"), scope.variables.front());
    EXPECT_FALSE(inner.findVariable("b"));
    std::vector<std::string> names;
    inner.forEachVariable([&names](const TypedValuePtr& variable) { names.push_back(variable->name); });
    inner.collectVisibleNames([&names](const TypedValuePtr& variable) { names.push_back(variable->name + "!"); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a!"}));
    EXPECT_TRUE(inner.isGlobalScope());
    EXPECT_TRUE(inner.isMethodBody());
    EXPECT_EQ(inner.enclosingMethod(), scope.method.get());
    EXPECT_EQ(inner.ownerClass(), scope.owner);
    // The member scope is the instance block's class where there is one, else the owner class.
    EXPECT_EQ(inner.memberScope(), scope.owner);
    scope.lookup = library.addClass("Instance");
    EXPECT_EQ(inner.memberScope(), scope.lookup);
    EXPECT_EQ(inner.scopeLookup(), scope.lookup);
}

TEST(NodeBase, StatementChecksHaveNeutralDefaults) {
    ProbeStatement node;
    node.node = ident("x", 4);
    const TokenPtr file = inFile(node.node);
    bool flags[5] = {true, false, true, false, true};
    node.checkReachability(flags[0], flags[1], flags[2], flags[3], flags[4]);
    EXPECT_EQ(std::vector<bool>(flags, flags + 5), (std::vector<bool>{true, false, true, false, true}));

    compiler::RelatedList related;
    node.explainMissingReturn(related);
    const compiler::Diagnostic withRelated{0, {}, {}, {}, {}, related};
    EXPECT_EQ(om_testing::relatedLines(withRelated), std::vector<std::string>{"1:4 This path does not return"});
    EXPECT_EQ(std::string(related.front().first.file.c_str()), "f.k");

    compiler::code_model::ExecutionStack stack;
    compiler::code_model::DefinedNames defined;
    EXPECT_TRUE(node.checkForwardReferences(stack, defined));
    EXPECT_TRUE(stack.empty() && defined.empty());
}

// --- node kinds by token ---

NodeKind statementKind(const TokenPtr& token) { return NodeT::statementKind(token); }

TEST(NodeFactories, StatementKindsByToken) {
    struct Case {
        const char* name;
        TokenPtr token;
        NodeKind kind;
    };
    const std::vector<Case> cases = {
        {"=", op(OperatorId::Assign, {ident("a"), lit(1)}), NodeKind::Assign},
        {"+=", op(OperatorId::PlusAssign, {}), NodeKind::AssignOp},
        {"*=", op(OperatorId::MultiplyAssign, {}), NodeKind::AssignOp},
        {"&&=", op(OperatorId::LogicalAndAssign, {}), NodeKind::AssignOp},
        {"++", op(OperatorId::Increment, {}), NodeKind::IncDecrement},
        {"--", op(OperatorId::Decrement, {}), NodeKind::IncDecrement},
        {"call", op(OperatorId::Call, {}), NodeKind::DirectCall},
        {"==", op(OperatorId::Equal, {}), NodeKind::None},
        {"index", op(OperatorId::Index, {}), NodeKind::None},
        {"#include", keyword(KeywordId::HashInclude, {}), NodeKind::Include},
        {"exitloop", keyword(KeywordId::Exitloop, {}), NodeKind::Loopbreak},
        {"nextloop", keyword(KeywordId::Nextloop, {}), NodeKind::Loopbreak},
        {"if", keyword(KeywordId::If, {}), NodeKind::If},
        {"in", keyword(KeywordId::In, {}), NodeKind::DelayedCall},
        {"instance", keyword(KeywordId::Instance, {}), NodeKind::Instance},
        {"loop in", keyword(KeywordId::Loop, {keyword(KeywordId::In, {}), ident("c")}), NodeKind::ContainerLoop},
        {"loop", keyword(KeywordId::Loop, {ident("i"), ident("c")}), NodeKind::CStyleLoop},
        {"loop bare", keyword(KeywordId::Loop, {}), NodeKind::None},
        {"property body", keyword(KeywordId::Property, {ident("p"), bare(TokenKind::Body, {})}),
         NodeKind::PropertyWithoutValue},
        {"property value", keyword(KeywordId::Property, {ident("p"), lit(1)}), NodeKind::PropertyWithValue},
        {"property bare", keyword(KeywordId::Property, {}), NodeKind::None},
        {"raise", keyword(KeywordId::Raise, {}), NodeKind::Raise},
        {"return", keyword(KeywordId::Return, {}), NodeKind::Return},
        {"scope =", keyword(KeywordId::Scope, {op(OperatorId::Assign, {})}), NodeKind::Assign},
        {"scope ==", keyword(KeywordId::Scope, {op(OperatorId::Equal, {})}), NodeKind::None},
        {"scope bare", keyword(KeywordId::Scope, {}), NodeKind::None},
        {"switch", keyword(KeywordId::Switch, {}), NodeKind::Switch},
        {"tween", keyword(KeywordId::Tween, {}), NodeKind::Tween},
        {"method", keyword(KeywordId::Method, {}), NodeKind::None},
        {"else", keyword(KeywordId::Else, {}), NodeKind::None},
        {"file", bare(TokenKind::File, {}), NodeKind::Body},
        {"body", bare(TokenKind::Body, {}), NodeKind::Body},
        {"local", bare(TokenKind::Local, {}), NodeKind::Local},
        {"identifier", ident("x"), NodeKind::None},
        {"literal", lit(1), NodeKind::None},
        {"nothing", TokenPtr(), NodeKind::None},
    };
    for (const Case& row : cases) EXPECT_EQ(statementKind(row.token), row.kind) << row.name;
}

TEST(NodeFactories, AScopeStatementIsTheStatementOfItsChild) {
    const TokenPtr assign = op(OperatorId::Assign, {ident("a"), lit(1)});
    TokenPtr named;
    EXPECT_EQ(NodeT::statementKind(keyword(KeywordId::Scope, {assign}), &named), NodeKind::Assign);
    EXPECT_EQ(named, assign);
}

// A call `callee(arguments...)` as the packer builds it.
TokenPtr call(TokenPtr callee, std::initializer_list<TokenPtr> arguments) {
    return op(OperatorId::Call, {std::move(callee), op(OperatorId::Arguments, arguments)});
}

TEST(NodeFactories, ValueAndAssignableKindsByToken) {
    om_testing::FixtureLibrary library;
    struct Case {
        const char* name;
        TokenPtr token;
        NodeKind value;
        NodeKind assignable;
    };
    std::vector<Case> cases = {
        {"string", lit(core::Var(core::String("s"))), NodeKind::Literal, NodeKind::None},
        {"integral", lit(1), NodeKind::Literal, NodeKind::None},
        {"real", lit(2.5), NodeKind::Literal, NodeKind::None},
        {"bool", lit(true), NodeKind::Literal, NodeKind::None},
        {"null", fold_testing::nullLit(), NodeKind::Literal, NodeKind::None},
        {"constant", fold_testing::ctConstant("__LINE__"), NodeKind::None, NodeKind::None},
        {"[", op(OperatorId::LeftBracket, {}), NodeKind::Literal, NodeKind::None},
        {"{", op(OperatorId::LeftBrace, {}), NodeKind::Literal, NodeKind::None},
        {"::", op(OperatorId::ScopeResolution, {}), NodeKind::Dotless, NodeKind::None},
        {"?", op(OperatorId::Question, {}), NodeKind::Ternary, NodeKind::None},
        {"=", op(OperatorId::Assign, {}), NodeKind::None, NodeKind::None},
        {"identifier", ident("a"), NodeKind::None, NodeKind::Dotless},
        {".", op(OperatorId::Dot, {}), NodeKind::None, NodeKind::Dot},
        {"index", op(OperatorId::Index, {}), NodeKind::None, NodeKind::Index},
        {"int32(3.5)", call(ident("int32"), {lit(3.5)}), NodeKind::ExplicitCast, NodeKind::ExplicitCast},
        {"print(3.5)", call(ident("print"), {lit(3.5)}), NodeKind::Call, NodeKind::None},
        {"int32(1, 2)", call(ident("int32"), {lit(1), lit(2)}), NodeKind::Call, NodeKind::None},
        {"int32()", call(ident("int32"), {}), NodeKind::Call, NodeKind::None},
        {"o.int32(x)", call(op(OperatorId::Dot, {ident("o"), ident("int32")}), {ident("x")}), NodeKind::Call,
         NodeKind::None},
    };
    for (const auto& [id, kind] : std::vector<std::pair<uint32_t, NodeKind>>{
             {OperatorId::Not, NodeKind::Unary}, {OperatorId::BitNot, NodeKind::Unary},
             {OperatorId::LeftParen, NodeKind::Unary}, {OperatorId::UnaryPlus, NodeKind::Unary},
             {OperatorId::UnaryMinus, NodeKind::Unary}, {OperatorId::NullEqual, NodeKind::Binary},
             {OperatorId::NullApproxEqual, NodeKind::Binary}, {OperatorId::Semicolon, NodeKind::None},
             {OperatorId::Arguments, NodeKind::None}, {OperatorId::Increment, NodeKind::None}}) {
        cases.push_back({compiler::Token::operatorText(id).c_str(), op(id, {}), kind, NodeKind::None});
    }
    for (uint32_t id = OperatorId::ApproxEqual; id <= OperatorId::LogicalOr; ++id) {
        cases.push_back({compiler::Token::operatorText(id).c_str(), op(id, {}), NodeKind::Binary, NodeKind::None});
    }
    for (const Case& row : cases) {
        EXPECT_EQ(NodeT::valueKind(nullptr, row.token, nullptr), row.value) << row.name;
        EXPECT_EQ(NodeT::assignableKind(nullptr, row.token, nullptr), row.assignable) << row.name;
    }
}

// --- building nodes ---

// Installs makers for the life of the object and puts the former ones back.
class InstalledMakers {
public:
    using Makers = compiler::code_model::NodeMakers<G>;
    InstalledMakers() : m_saved(Makers::installed()) {}
    ~InstalledMakers() { Makers::installed() = m_saved; }
    InstalledMakers(const InstalledMakers&) = delete;
    InstalledMakers& operator=(const InstalledMakers&) = delete;

    void set(NodeKind kind, Makers::Maker maker) { Makers::installed().makers[static_cast<size_t>(kind)] = maker; }

private:
    Makers m_saved;
};

// What the probe makers made and what the context's link sink saw, per test.
struct Made {
    std::vector<std::shared_ptr<ProbeStatement>> statements;
    std::vector<std::shared_ptr<ProbeExpression>> expressions;
    std::vector<std::pair<TokenPtr, NodeT*>> links;
    Outcome outcome = Outcome::Pass;
    object_model::TypePtr typeOnCheck;
    bool typedElement = false;
};
Made g_made;

NodePtr makeStatement() {
    auto made = std::make_shared<ProbeStatement>();
    made->outcome = g_made.outcome;
    g_made.statements.push_back(made);
    return made;
}

NodePtr makeExpression() {
    auto made = std::make_shared<ProbeExpression>();
    made->outcome = g_made.outcome;
    made->typeOnCheck = g_made.typeOnCheck;
    made->typedElement = g_made.typedElement;
    g_made.expressions.push_back(made);
    return made;
}

void recordLink(const TokenPtr& token, const NodePtr& node) { g_made.links.emplace_back(token, node.get()); }

// A context whose link sink records every node reported to it.
ResolutionContext recordingContext() {
    auto scope = std::make_shared<compiler::code_model::EnclosingScope>();
    scope->links = &recordLink;
    return scope;
}

class Factories : public testing::Test {
protected:
    Factories() { g_made = Made(); }
    ~Factories() override { g_made = Made(); }

    const testing_support::DiagnosticLevels settings{ProgramOptions::LossyCast, 0};
    om_testing::FixtureLibrary library;
    InstalledMakers makers;
    testing_support::DiagnosticCapture capture;
    ProbeStatement holder;
    const ResolutionContext context = recordingContext();
};

class Permissive : public testing_support::ScopedSetting<bool> {
public:
    explicit Permissive(bool value) : ScopedSetting(&ProgramOptions::compilationPermissive, value) {}
};

TEST_F(Factories, AStatementIsAttachedLinkedAndChecked) {
    makers.set(NodeKind::Assign, &makeStatement);
    const TokenPtr assign = op(OperatorId::Assign, {ident("a"), lit(1)});
    const TokenPtr scope = keyword(KeywordId::Scope, {assign});
    const TokenPtr file = inFile(scope);
    const NodePtr made = NodeT::statement(context, scope, &holder);
    ASSERT_EQ(g_made.statements.size(), 1u);
    EXPECT_EQ(made, g_made.statements.front());
    EXPECT_EQ(made->node, assign);
    EXPECT_EQ(made->parent, &holder);
    EXPECT_EQ(g_made.statements.front()->checks, 1);
    EXPECT_EQ(g_made.statements.front()->seenContext, context);
    ASSERT_EQ(g_made.links.size(), 1u);
    EXPECT_EQ(g_made.links.front().first, assign);
    EXPECT_EQ(g_made.links.front().second, made.get());
    EXPECT_EQ(capture.count(), 0u);
}

TEST_F(Factories, AContextWithoutALinkSinkLinksNothing) {
    makers.set(NodeKind::Assign, &makeStatement);
    const TokenPtr assign = op(OperatorId::Assign, {ident("a"), lit(1)});
    const TokenPtr file = inFile(assign);
    const std::vector<ResolutionContext> contexts = {
        ResolutionContext(), std::make_shared<compiler::code_model::EnclosingScope>()};
    for (const ResolutionContext& quiet : contexts) {
        const NodePtr made = NodeT::statement(quiet, assign, &holder);
        EXPECT_EQ(made->node, assign);
        EXPECT_EQ(g_made.statements.back()->checks, 1);
        EXPECT_EQ(g_made.statements.back()->seenContext, quiet);
    }
    EXPECT_EQ(g_made.statements.size(), 2u);
    EXPECT_TRUE(g_made.links.empty());
}

TEST_F(Factories, AnAppendingSinkKeepsTheNodesWeaklyInTheOrderMade) {
    makers.set(NodeKind::Assign, &makeStatement);
    const TokenPtr first = op(OperatorId::Assign, {ident("a"), lit(1)});
    const TokenPtr second = op(OperatorId::Assign, {ident("b"), lit(2)});
    const TokenPtr firstFile = inFile(first);
    const TokenPtr secondFile = inFile(second);
    compiler::code_model::TokenLinks links;
    auto scope = std::make_shared<compiler::code_model::EnclosingScope>();
    scope->links = compiler::code_model::appendTo(links);
    const ResolutionContext appending = scope;
    NodePtr kept = NodeT::statement(appending, first, &holder);
    NodeT::statement(appending, second, &holder);
    NodeT::statement(appending, first, &holder);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].first, first);
    EXPECT_EQ(links[1].first, second);
    EXPECT_EQ(links[2].first, first);
    EXPECT_EQ(links[0].second.lock(), kept);
    EXPECT_EQ(links[2].second.lock(), g_made.statements.back());
    // Only the probe list and `kept` hold the nodes; the links do not.
    g_made.statements.clear();
    EXPECT_EQ(links[0].second.lock(), kept);
    EXPECT_TRUE(links[1].second.expired());
    EXPECT_TRUE(links[2].second.expired());
    kept.reset();
    EXPECT_TRUE(links[0].second.expired());
    EXPECT_TRUE(g_made.links.empty());
}

TEST_F(Factories, TokensWithoutANodeReportABrokenTree) {
    makers.set(NodeKind::Assign, &makeStatement);
    makers.set(NodeKind::Dotless, &makeExpression);
    makers.set(NodeKind::Literal, nullptr);
    makers.set(NodeKind::If, nullptr);
    makers.set(NodeKind::Body, nullptr);
    // Node kinds without a node class report the same as tokens that the tables do not take.
    struct Case {
        const char* name;
        std::function<void(const TokenPtr&)> build;
        TokenPtr token;
        const char* message;
    };
    const auto statement = [this](const TokenPtr& token) { NodeT::statement(context, token, &holder); };
    const auto expression = [this](const TokenPtr& token) { NodeT::expression(context, token, &holder); };
    const auto lvalue = [this](const TokenPtr& token) { NodeT::lvalue(context, token, &holder, 2); };
    const auto body = [this](const TokenPtr& token) { NodeT::body(context, token, &holder); };
    const std::vector<Case> cases = {
        {"bare ==", statement, op(OperatorId::Equal, {}, 5), "AST is broken (statement)"},
        {"if without its node", statement, keyword(KeywordId::If, {}, 5), "AST is broken (statement)"},
        {"scope ==", statement, keyword(KeywordId::Scope, {op(OperatorId::Equal, {})}, 5),
         "AST is broken (statement)"},
        {"assignment as value", expression, op(OperatorId::Assign, {}, 5), "AST is broken (expression)"},
        {"literal without its node", expression, lit(1, 5), "AST is broken (expression)"},
        {"::a = 1", lvalue, op(OperatorId::ScopeResolution, {ident("a")}, 5), "AST is broken (lvalue)"},
        {"literal written", lvalue, lit(1, 5), "AST is broken (lvalue)"},
        {"nested block of another kind", body, bare(TokenKind::Local, {}), "AST is broken (body)"},
        {"nested block without its node", body, bare(TokenKind::Body, {}), "AST is broken (body)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        capture.clear();
        row.token->position.setLine(1);
        row.token->position.column = 5;
        const TokenPtr file = inFile(row.token);
        EXPECT_THROW(row.build(row.token), compiler::CompilerError);
        EXPECT_EQ(testing_support::reportLines(capture.captured()), std::vector<std::string>{
                                                                        std::string("5 1:5 ") + row.message});
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_TRUE(capture.diagnostics().front().code.isEmpty());
    }
    EXPECT_TRUE(g_made.statements.empty());
    EXPECT_TRUE(g_made.expressions.empty());
}

TEST_F(Factories, LineErrorsStayInTheNodeOnlyWhilePermissive) {
    makers.set(NodeKind::Assign, &makeStatement);
    const TokenPtr assign = op(OperatorId::Assign, {});
    g_made.outcome = Outcome::LineError;
    {
        const Permissive permissive(true);
        const NodePtr made = NodeT::statement(context, assign, &holder);
        EXPECT_EQ(made->node, assign);
        EXPECT_EQ(made->parent, &holder);
    }
    {
        const Permissive permissive(false);
        EXPECT_THROW(NodeT::statement(context, assign, &holder), compiler::CompilerLineError);
    }
    g_made.outcome = Outcome::BodyError;
    for (const bool permissiveMode : {true, false}) {
        const Permissive permissive(permissiveMode);
        EXPECT_THROW(NodeT::statement(context, assign, &holder), compiler::CompilerError);
    }
    // Every attempt was linked before its check ran.
    EXPECT_EQ(g_made.links.size(), 4u);
    EXPECT_EQ(g_made.statements.size(), 4u);
}

// A statement whose check builds its first child as a value and then finishes.
class Enclosing : public ProbeStatement {
public:
    void doParse(const ResolutionContext& context) override {
        child = NodeT::expression(context, node->children.front(), this);
        finished = true;
    }
    ExpressionPtr child;
    bool finished = false;
};

TEST_F(Factories, APermissiveLineErrorKeepsTheEnclosingStatementGoing) {
    makers.set(NodeKind::Literal, &makeExpression);
    makers.set(NodeKind::Assign, [] { return NodePtr(std::make_shared<Enclosing>()); });
    g_made.outcome = Outcome::LineError;
    const TokenPtr assign = op(OperatorId::Assign, {lit(1)});
    {
        const Permissive permissive(true);
        const auto made = std::dynamic_pointer_cast<Enclosing>(NodeT::statement(context, assign, &holder));
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->finished);
        ASSERT_EQ(made->child, g_made.expressions.back());
        EXPECT_EQ(made->child->parent, made.get());
    }
    {
        // Meticulous mode drops the statement: the error passes every node up to the caller.
        const Permissive permissive(false);
        EXPECT_THROW(NodeT::statement(context, assign, &holder), compiler::CompilerLineError);
    }
    EXPECT_EQ(g_made.expressions.size(), 2u);
}

TEST_F(Factories, ExpressionsReadTypedAssignableNodes) {
    makers.set(NodeKind::Literal, &makeExpression);
    makers.set(NodeKind::Dotless, &makeExpression);
    makers.set(NodeKind::Dot, &makeExpression);
    struct Case {
        const char* name;
        TokenPtr token;
        bool typed;
        const char* accessChecks;
    };
    const std::vector<Case> cases = {
        {"a.b typed", op(OperatorId::Dot, {ident("a"), ident("b")}), true, "1 "},
        {"a.b untyped", op(OperatorId::Dot, {ident("a"), ident("b")}), false, ""},
        {"a", ident("a"), true, "1 "},
        {"::a is a value", op(OperatorId::ScopeResolution, {ident("a")}), true, ""},
        {"literal", lit(1), true, ""},
    };
    const Permissive permissive(true);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        g_made.typeOnCheck = row.typed ? library.type("int32") : object_model::TypePtr();
        const ExpressionPtr made = NodeT::expression(context, row.token, &holder);
        ASSERT_EQ(made, g_made.expressions.back());
        EXPECT_EQ(g_made.expressions.back()->checks, 1);
        EXPECT_EQ(g_made.expressions.back()->accessModes, row.accessChecks);
        EXPECT_EQ(made->node, row.token);
        EXPECT_EQ(made->parent, &holder);
    }
}

TEST_F(Factories, LvaluesApplyTheirAccessMode) {
    makers.set(NodeKind::Dotless, &makeExpression);
    struct Case {
        bool typed;
        bool permissive;
        const char* accessChecks;
    };
    for (const Case& row : std::vector<Case>{{true, true, "3 "}, {false, true, ""}, {false, false, "3 "}}) {
        SCOPED_TRACE(std::to_string(row.typed) + " " + std::to_string(row.permissive));
        const Permissive permissive(row.permissive);
        g_made.typeOnCheck = row.typed ? library.type("int32") : object_model::TypePtr();
        const ExpressionPtr made = NodeT::lvalue(context, ident("a"), &holder, 3);
        EXPECT_EQ(made->access, 3u);
        EXPECT_EQ(g_made.expressions.back()->accessModes, row.accessChecks);
    }
}

TEST_F(Factories, TypedElementAccessIsWrappedInACast) {
    makers.set(NodeKind::Dotless, &makeExpression);
    g_made.typedElement = true;
    g_made.typeOnCheck = library.type("int32");
    const TokenPtr token = ident("a", 3);
    const TokenPtr file = inFile(token);
    // Without the inserted cast the element cannot be read.
    compiler::code_model::NodeMakers<G>::installed().insertedCast = nullptr;
    EXPECT_THROW(NodeT::expression(context, token, &holder), compiler::CompilerError);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"AST is broken (expression)"});

    static std::vector<ExpressionPtr> wrapped;
    wrapped.clear();
    compiler::code_model::NodeMakers<G>::installed().insertedCast = [](const ExpressionPtr& operand) {
        wrapped.push_back(operand);
        return ExpressionPtr(std::make_shared<ProbeExpression>());
    };
    const ExpressionPtr made = NodeT::expression(context, token, &holder);
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(wrapped.front(), g_made.expressions.back());
    EXPECT_NE(made, wrapped.front());
    EXPECT_EQ(std::static_pointer_cast<ProbeExpression>(made)->checks, 0);  // the wrapper is not checked
}

TEST_F(Factories, MethodBodiesNeedABodyToken) {
    const object_model::MethodPtr method = om_testing::makeMethod("run", {library.type("int32")});
    const TokenPtr local = bare(TokenKind::Local, {});
    local->position.setLine(2);
    const TokenPtr file = inFile(local);
    EXPECT_THROW(NodeT::body(context, local, &holder, method.get(), false), compiler::CompilerError);
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{"AST is broken (body of " + method->getDescription() + ")"});
    EXPECT_NE(method->getDescription().find("run("), std::string::npos);

    static std::vector<std::pair<void*, bool>> seen;
    seen.clear();
    compiler::code_model::NodeMakers<G>::installed().methodBody =
        [](const ResolutionContext&, const TokenPtr&, NodeT*, NodeT::MethodT* owner, bool globalScope) {
            seen.emplace_back(owner, globalScope);
            return makeStatement();
        };
    const TokenPtr bodyToken = bare(TokenKind::Body, {});
    const NodePtr made = NodeT::body(context, bodyToken, nullptr, method.get(), true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), std::make_pair(static_cast<void*>(method.get()), true));
    EXPECT_EQ(made->node, bodyToken);
    EXPECT_EQ(made->parent, nullptr);
    EXPECT_EQ(g_made.statements.back()->checks, 1);
}

TEST_F(Factories, NestedBlocksAreBuiltFromBodyTokens) {
    makers.set(NodeKind::Body, &makeStatement);
    const TokenPtr block = bare(TokenKind::Body, {});
    const NodePtr made = NodeT::body(context, block, &holder);
    EXPECT_EQ(made->node, block);
    EXPECT_EQ(made->parent, &holder);
    EXPECT_EQ(g_made.statements.back()->checks, 1);
    // A file or a body is a nested block as a statement, too.
    for (const uint32_t kind : {TokenKind::File, TokenKind::Body}) {
        const NodePtr statement = NodeT::statement(context, bare(kind, {}), &holder);
        EXPECT_EQ(statement, g_made.statements.back());
    }
}

}  // namespace
