// The call node over a small project: the callee forms, overload ranking (exact, widening, lossy,
// ambiguous, nearest class, numeric preference, variadic), the checks of the chosen method
// (removed, deprecated, static call syntax, access, abstract), procedure-style calls, the
// reports with their related entries, forward references into a method body and the dump.
#include "compiler/code_model/expressions/call_common.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/scoped_setting.h"
#include "compiler/fold_test_support.h"
#include "kestro_program_options.h"
#include "project_expressions.h"

namespace {

using namespace cm_testing;
using CallT = compiler::code_model::CallCommon<G>;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using fold_testing::ident;
using fold_testing::lit;
using fold_testing::op;
using om_testing::makeMethod;
using OperatorId = compiler::OperatorId;
namespace Attribute = object_model::MethodAttribute;
namespace Kind = object_model::TypeKind;

// Statement lines below are fixed: the expected reports name them.
constexpr const char* kOther = R"(method _far()
end
method __far()
end
)";

constexpr const char* kMain = R"(#include "other.k"
define baseobj Shape
    method area() abstract returns int32
    end
    method grow(int32 by)
    end
    method _shrink()
    end
    method __secret()
    end
    method same()
    end
    method fit(Shape v)
    end
    method own(Shape other)
        other.__secret()
        other._shrink()
        .Shape::area()
    end
end
define baseobj Circle
    method visit(Shape sh)
        sh._shrink()
        sh.__secret()
        .::same()
    end
end
method visit(Shape sh, Square sq)
    sh._shrink()
    _helper()
    __private()
    __far()
    sq.area()
end
method _helper()
end
method __private()
end
define Shape Square
    method area() override returns int32
        return 1
    end
    method same() override
    end
    method fit(baseobj v)
    end
    method scale(int32 f)
    end
    method scale(int64 f)
    end
    method pick(uint32 v)
    end
    method pick(int32 v)
    end
    method lossy(bool v)
    end
    method both(int32 a, real64 b)
    end
    method both(real64 a, int32 b)
    end
    method spin() returns int32
        return 1
    end
    method recur()
        .recur()
    end
    method inside(int8 a, uint8 b, int32 n, real64 r, Square sq, Shape sh, string s, Gadget g, list lst)
        sq.grow(n)
        sq.scale(a)
        sq.pick(b)
        sq.scale(r)
        sq.lossy(sq)
        sq.both(n, n)
        sq.fit(sq)
        sq.grow()
        sq.grwo(n)
        _helper()
        _far()
        sh.area()
        .::same()
        sq.::same()
        sq.Circle::same()
        sq.Nope::same()
        sq.prim::same()
        n.Shape::same()
        Gadget::make()
        Nope::make()
        prim::make()
        make()
        string()
        g.old()
        g.gone()
        g.tune(a)
        g.mix(r)
        g.old(n)
        g.many(n)
        g.many(n, n, n)
        g.none()
        g.none(n)
        g.solo(missing)
        g.___hush()
        shout(s)
        spin(sq)
        measure(s)
        grwo(n)
        x = g.count(n)
        lst[n].nothing()
        Gadgt(n)
        visitt(sq, sq)
    end
end
)";

constexpr size_t kInsideLine = 67;  // the line of `method inside`
constexpr const char* kInside = "inside(int8, uint8, int32, real64, Square, Shape, string, Gadget, list)";

std::string at(size_t statement) { return std::to_string(kInsideLine + 1 + statement); }

class CallTest : public ProjectExpressions {
protected:
    void SetUp() override {
        om_testing::FixtureLibrary& library = project.library;
        library.addPrimitive("prim");
        // An engine class with the traits a script cannot declare.
        gadget = std::make_shared<om_testing::ClassT>("Gadget", library.root);
        const om_testing::TypePtr gadgetType = om_testing::TypeT::create(gadget, Kind::Object);
        library.addTypeName("Gadget", gadgetType);
        library.setTypeId(gadgetType, 40);
        const auto int32 = library.builtin(Kind::Int32);
        const auto int64 = library.builtin(Kind::Int64);
        const auto uint32 = library.builtin(Kind::UInt32);
        add(gadget, makeMethod("make", {}, gadget, Attribute::Static, gadgetType));
        add(gadget, makeMethod("old", {}, gadget))->deprecationText = "since 3";
        removed(add(gadget, makeMethod("gone", {}, gadget)), "in 4");
        removed(add(gadget, makeMethod("tune", {int32}, gadget)), "in 5");
        add(gadget, makeMethod("tune", {int64}, gadget));
        removed(add(gadget, makeMethod("mix", {int32}, gadget)), "in 6");
        add(gadget, makeMethod("mix", {uint32}, gadget));
        add(gadget, makeMethod("many", {int32, int32}, gadget, Attribute::Variadic));
        add(gadget, makeMethod("none", {}, gadget, Attribute::Variadic));
        add(gadget, makeMethod("solo", {}, gadget));
        add(gadget, makeMethod("___hush", {}, gadget));
        add(gadget, makeMethod("count", {int32}, gadget, Attribute::Constant, int32));
        // The string type as a built-in value type with its own methods.
        const om_testing::TypePtr string = library.builtin(Kind::String);
        string->isUtility = true;
        const om_testing::ClassPtr stringClass = string->getClass();
        add(stringClass, makeMethod("string", {}, stringClass, Attribute::Static, string));
        add(stringClass, makeMethod("shout", {}, stringClass));
        add(stringClass, makeMethod("measure", {}, stringClass, Attribute::Constant, int32));
        const om_testing::ClassPtr listClass = library.builtin(Kind::List)->getClass();
        add(listClass, makeMethod("[]", {int32}, listClass, Attribute::Constant, library.builtin(Kind::Var)));

        project.add("other.k", kOther);
        project.add("main.k", kMain);
        buildClean();
    }

    static om_testing::MethodPtr add(const om_testing::ClassPtr& owner, const om_testing::MethodPtr& method) {
        owner->addMethod(method);
        return method;
    }
    static void removed(const om_testing::MethodPtr& method, const std::string& text) {
        method->attributes |= Attribute::Removed;
        method->removalText = text;
    }

    std::shared_ptr<CallT> call(size_t statement, bool& raised, bool target = false) {
        return std::dynamic_pointer_cast<CallT>(check(statement, raised, target));
    }
    // The call of `statement` of the entered method: its chosen method's qualified signature (or
    // "-" without one, "raised" when a line error ended it) and its reports.
    std::string outcome(size_t statement) {
        project.capture.clear();
        bool raised = false;
        const std::shared_ptr<CallT> node = call(statement, raised);
        if (raised) return "raised";
        if (!node) return "no call node";
        return node->method ? node->method->signature() : std::string("-");
    }

    // One call statement: the outcome in permissive mode with its reports, and whether
    // meticulous mode ends it with a line error.
    struct Case {
        size_t statement;
        const char* outcome;
        bool raises;
        std::vector<std::string> reports;
    };
    void run(const std::vector<Case>& cases) {
        for (const Case& row : cases) {
            SCOPED_TRACE("statement " + std::to_string(row.statement));
            EXPECT_EQ(outcome(row.statement), row.outcome);
            EXPECT_EQ(reports(), row.reports);
            om_testing::projects::Compilation meticulous(false);
            bool raised = false;
            call(row.statement, raised);
            EXPECT_EQ(raised, row.raises);
        }
    }

    om_testing::ClassPtr gadget;
};

TEST_F(CallTest, OverloadsRankByConversionThenClassThenNumericCloseness) {
    enter("Square", kInside);
    run({
        // Exact match inherited from the superclass.
        {0, "Shape::grow(int32)", false, {}},
        // int8 fits int32 and int64 equally: the same family's narrower type wins.
        {1, "Square::scale(int32)", false, {}},
        // uint8 fits uint32 and int32 equally: the argument's family wins.
        {2, "Square::pick(uint32)", false, {}},
        // Both lossy: ambiguous, every match listed.
        {3, "-", true,
         {"5 " + at(3) + ":12 Ambiguous method call 'Square::scale(real64)' / 47 ...  candidates are: "
                         "'Square::scale(int32)' / 49 ...  'Square::scale(int64)'"}},
        // The only viable candidate loses data (an object tested as a flag).
        {4, "Square::lossy(bool)", false,
         {"4 " + at(4) + ":17 Method call 'Square::lossy(Square)' could lose data / 55 ...  as it is resolved to "
                         "'Square::lossy(bool)'"}},
        // Numeric preference stops at its first removal: the first pair drops both(int32, real64).
        {5, "Square::both(real64, int32)", false, {}},
        // Equal ranks in two classes: the object's own class wins over the closer superclass.
        {6, "Square::fit(baseobj)", false, {}},
        // No candidate takes no argument: every candidate is listed.
        {7, "-", true,
         {"5 " + at(7) + ":12 Unresolved method call 'Square::grow()' / 5 ...  candidates are: "
                         "'Shape::grow(int32)'"}},
        // Engine traits: a removed method chosen by numeric preference is not reported; an
        // ambiguous removed match and unresolved deprecated or variadic candidates say so.
        {25, "Gadget::tune(int32)", false, {}},
        {26, "-", true,
         {"5 " + at(26) + ":11 Ambiguous method call 'Gadget::mix(real64)' / 0 ...  candidates are: "
                          "'Gadget::mix(int32)' ( removed in 6) / 0 ...  'Gadget::mix(uint32)'"}},
        {27, "-", true,
         {"5 " + at(27) + ":11 Unresolved method call 'Gadget::old(int32)' / 0 ...  candidates are: "
                          "'Gadget::old()' (deprecated since 3)"}},
        // Variadic: at least the declared parameters; one without parameters takes no argument.
        {28, "-", true,
         {"5 " + at(28) + ":11 Unresolved method call 'Gadget::many(int32)' / 0 ...  candidates are: "
                          "'Gadget::many(int32, int32 ... )'"}},
        {29, "Gadget::many(int32, int32 ... )", false, {}},
        {30, "Gadget::none( ... )", false, {}},
        {31, "-", true,
         {"5 " + at(31) + ":11 Unresolved method call 'Gadget::none(int32)' / 0 ...  candidates are: "
                          "'Gadget::none( ... )'"}},
    });
}

TEST_F(CallTest, ChosenMethodChecks) {
    enter("Square", kInside);
    run({
        {23, "Gadget::old()", false, {"4 " + at(23) + ":11 Method 'old()' is deprecated since 3"}},
        {24, "-", true, {"5 " + at(24) + ":11 Method 'gone()' is removed in 4"}},
        {21, "Gadget::make()", false,
         {"4 " + at(21) + ":13 Static call syntax has changed, use 'Gadget::make()' form"}},
        {18, "Gadget::make()", false, {}},
        // A value type's own default constructor is no old-style static call.
        {22, "string::string()", false, {}},
        // Abstract through a virtual call: no report.
        {11, "Shape::area()", false, {}},
        // Hidden engine method.
        {33, "Gadget::___hush()", false,
         {"4 " + at(33) + ":18 Calling a hidden method / 0 ...  'Gadget::___hush()' is not allowed"}},
    });
    // Deprecation is silent in legacy mode; the optional reports follow their levels.
    testing_support::ScopedSetting<bool> legacy(&ProgramOptions::legacyMode, true);
    testing_support::DiagnosticLevels silent(0, {});
    run({
        {23, "Gadget::old()", false, {}},
        {21, "Gadget::make()", false, {}},
        {4, "Square::lossy(bool)", false, {}},
        {33, "Gadget::___hush()", false, {}},
        {34, "string::shout()", false, {}},
    });
}

TEST_F(CallTest, AbstractMethodCalledWithoutDispatchIsAnError) {
    enter("Shape", "own(Shape)");
    run({
        {0, "Shape::__secret()", false, {}},
        {1, "Shape::_shrink()", false, {}},
        {2, "Shape::area()", false, {"5 18:17 Cannot call an abstract method 'Shape::area()'"}},
    });
}

TEST_F(CallTest, AccessDependsOnWhereTheCallStands) {
    // Inside a subclass: protected members of the superclass and protected globals of the same
    // file are fine; a protected global of another file and a private member of the superclass
    // are not.
    enter("Square", kInside);
    run({
        {9, "_helper()", false, {}},
        {10, "_far()", false,
         {"4 " + at(10) + ":13 Calling a protected method / 1 ...  '_far()' is not allowed in the current context"}},
    });
    // A sibling class.
    enter("Circle", "visit(Shape)");
    run({
        {0, "Shape::_shrink()", false,
         {"4 23:19 Calling a protected method / 7 ...  'Shape::_shrink()' is not allowed in the current context"}},
        {1, "Shape::__secret()", false,
         {"4 24:20 Calling a private method / 9 ...  'Shape::__secret()' is not allowed in the current context"}},
    });
    // Global code: members are restricted, globals of the same file are not.
    enter("", "visit(Shape, Square)");
    run({
        {0, "Shape::_shrink()", false,
         {"4 29:15 Calling a protected method / 7 ...  'Shape::_shrink()' is not allowed in the current context"}},
        {1, "_helper()", false, {}},
        {2, "__private()", false, {}},
        {3, "__far()", false,
         {"4 32:10 Calling a private method / 3 ...  '__far()' is not allowed in the current context"}},
    });
}

TEST_F(CallTest, CalleeFormsAndTheirErrors) {
    enter("Square", kInside);
    run({
        // The previous implementation on the implicit object; a named object needs a type name.
        {12, "Shape::same()", false, {}},
        {13, "-", true, {"5 " + at(13) + ":12 Typename expected"}},
        {14, "-", true,
         {"5 " + at(14) + ":12 Invalid fully-qualified call / 21 ...  to a method in class `Circle` / 39 ...  "
                          "unrelated to class `Square`"}},
        {15, "-", true,
         {"5 " + at(15) + ":22 `Nope` is not a type",
          "5 " + at(15) + ":18 Cannot find method 'same'"}},
        {16, "-", true,
         // The class-less type names itself by its kind.
         {"5 " + at(16) + ":22 `prim` is not a class / 0 ...  did you mean: `int32`?",
          "5 " + at(16) + ":18 Cannot find method 'same' / 0 ...  of type `int32`"}},
        {17, "-", true, {"5 " + at(17) + ":9 Cannot use fully quailified call on type `int32`"}},
        {19, "-", true, {"5 " + at(19) + ":19 Cannot find type `Nope`"}},
        {20, "-", true, {"5 " + at(20) + ":9 `prim` is not a class"}},
        {38, "Gadget::count(int32)", false, {}},
    });
    // Outside permissive mode an unknown qualifier ends the call at once.
    {
        om_testing::projects::Compilation meticulous(false);
        project.capture.clear();
        bool raised = false;
        EXPECT_FALSE(call(15, raised));
        EXPECT_TRUE(raised);
        EXPECT_EQ(reports(), std::vector<std::string>{"5 " + at(15) + ":22 `Nope` is not a type"});
    }
    // Without a superclass there is no previous implementation.
    enter("Circle", "visit(Shape)");
    scope.variables.front()->type = project.library.type("baseobj");
    run({{2, "-", true, {"5 25:12 Cannot find previous implementation of method 'same'"}}});
}

TEST_F(CallTest, MissingMethodsListWhatComesClose) {
    enter("Square", kInside);
    run({
        {8, "-", true,
         {"5 " + at(8) + ":12 Cannot find method 'grwo' / 39 ...  of type `Square` / 5 ...  did you mean: "
                         "'Shape::grow(int32)'?"}},
        {37, "-", true, {"5 " + at(37) + ":9 Cannot find method 'grwo'"}},
        // An argument without a type and a single parameterless candidate: a hint, no line error.
        {32, "-", true,
         {"5 " + at(32) + ":16 Cannot find variable 'missing'",
          "5 " + at(32) + ":11 Unresolved method call 'Gadget::solo(<undef>)' / 0 ...  did you mean to call "
                          "'Gadget::solo()'"}},
    });
    // One argument: type names come close too; procedure-style: globals taking the object first.
    run({
        {40, "-", true, {"5 " + at(40) + ":9 Cannot find method 'Gadgt' / 0 ...  did you mean: `Gadget`?"}},
        {41, "-", true,
         {"5 " + at(41) + ":9 Cannot find method 'visitt' / 39 ...  of type `Square` / 28 ...  did you mean: "
                          "'visit(Shape, Square)'?"}},
    });
    // An element of a named container names the container too.
    run({{39, "-", true,
          {"5 " + at(39) + ":16 Cannot find method 'nothing' / 0 ...  of type `var` / 67 ...  in container "
                           "`list` 'lst'"}}});
    enter("Circle", "visit(Shape)");
    run({{2, "-", true, {"5 25:12 Cannot find method 'same' / 0 ...  of type `baseobj`"}}});
}

TEST_F(CallTest, ProcedureStyleCallsTakeTheFirstArgumentAsObject) {
    enter("Square", kInside);
    run({
        {34, "string::shout()", false,
         {"4 " + at(34) + ":14 Unresolved method call 'shout(string)', trying to resolve as a procedure-style call"}},
        {35, "Square::spin()", false,
         {"4 " + at(35) + ":13 Unresolved method call 'spin(Square)', trying to resolve as a procedure-style call"}},
    });
    // A modifying method on a value writes the value back; a constant one only reads it.
    bool raised = false;
    const auto modifying = call(34, raised);
    const auto reading = call(36, raised);
    ASSERT_TRUE(modifying && modifying->object && reading && reading->object);
    EXPECT_EQ(modifying->object->access, compiler::code_model::AccessMode::ReadWrite |
                                             compiler::code_model::AccessMode::Cascade);
    EXPECT_EQ(reading->object->access, compiler::code_model::AccessMode::Read);
    EXPECT_TRUE(modifying->arguments.empty());
    EXPECT_EQ(typeName(modifying->objectType), "string");
    EXPECT_EQ(typeName(reading->type()), "int32");
}

TEST_F(CallTest, VirtualCallsHighlightDispatchedMethods) {
    struct Row {
        const char* className;
        const char* method;
        size_t statement;
        bool virtualName;
    };
    const Row rows[] = {
        {"Square", kInside, 11, true},        // abstract
        {"Square", kInside, 0, false},        // plain method
        {"Square", kInside, 12, false},       // previous implementation: no dispatch
        {"", "visit(Shape, Square)", 4, true}, // override
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        enter(row.className, row.method);
        bool raised = false;
        const auto node = call(row.statement, raised);
        ASSERT_TRUE(node && node->method);
        EXPECT_EQ(highlights.shownAs(node->nameToken) == compiler::HighlightKind::VirtualFunctionName, row.virtualName);
        EXPECT_EQ(node->virtualCall, row.statement != 12);
    }
}

TEST_F(CallTest, ZeroValueIsAValueTypesOwnDefaultConstructor) {
    enter("Square", kInside);
    const std::pair<size_t, bool> rows[] = {{22, true}, {18, false}, {38, false}, {7, false}};
    for (const auto& [statement, zero] : rows) {
        bool raised = false;
        const auto node = call(statement, raised);
        ASSERT_TRUE(node) << statement;
        EXPECT_EQ(node->isDefaultValue(), zero) << statement;
        EXPECT_TRUE(node->isCall());
        EXPECT_FALSE(node->isMemberAccessContext());
    }
}

// A method body that, like the body of a recursive method, holds the call again.
class RecursiveBody : public ProbeStatement {
public:
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override {
        ++entries;
        for (const auto& point : stack) seen.push_back(point.text);
        const bool inner = again ? again->checkForwardReferences(stack, defined) : true;
        return inner && answer;
    }
    CallT* again = nullptr;
    int entries = 0;
    bool answer = true;
    std::vector<std::string> seen;
};

TEST_F(CallTest, ForwardReferencesEnterTheBodyOnce) {
    enter("Square", "recur()");
    bool raised = false;
    const auto node = call(0, raised);
    ASSERT_TRUE(node && node->method);
    for (const bool answer : {true, false}) {
        const auto body = std::make_shared<RecursiveBody>();
        body->again = node.get();
        body->answer = answer;
        node->method->body = body;
        ExecutionStack stack;
        DefinedNames defined;
        EXPECT_EQ(node->checkForwardReferences(stack, defined), answer);
        EXPECT_EQ(body->entries, 1);
        EXPECT_EQ(body->seen, (std::vector<std::string>{"from call", "from method 'Square::recur()'"}));
        EXPECT_TRUE(stack.empty());
        node->method->body.reset();
    }
    // Without a body only the object and arguments are walked.
    ExecutionStack stack;
    DefinedNames defined;
    EXPECT_TRUE(node->checkForwardReferences(stack, defined));
}

TEST_F(CallTest, HandBuiltTrees) {
    enter("Square", kInside);
    using compiler::OperatorId;
    const auto build = [this](const TokenPtr& root, bool& broken) {
        broken = false;
        project.capture.clear();
        const TokenPtr token = op(OperatorId::Call, {root, op(OperatorId::Arguments, {}, 9)}, 2);
        fold_testing::inFile(token, "f.k");
        try {
            return std::dynamic_pointer_cast<CallT>(NodeT::expression(ResolutionContext(), token, &scope));
        } catch (const compiler::CompilerError&) {
            broken = true;
        }
        return std::shared_ptr<CallT>();
    };
    struct Row {
        TokenPtr root;
        const char* message;
    };
    const Row rows[] = {
        {lit(core::Var(int32_t(1)), 3), "5 1:3 AST is broken (call: root token)"},
        {op(OperatorId::Plus, {ident("a", 4), ident("b", 6)}, 5), "5 1:5 AST is broken (call: operator token)"},
        {op(OperatorId::Dot, {ident("sq", 3), lit(core::Var(int32_t(1)), 6)}, 5),
         "5 1:5 AST is broken (call: dot operator token)"},
        {op(OperatorId::Dot, {ident("sq", 3), op(OperatorId::Plus, {ident("a", 6), ident("b", 8)}, 7)}, 5),
         "5 1:5 AST is broken (call: double-colon operator token)"},
    };
    for (const Row& row : rows) {
        bool broken = false;
        build(row.root, broken);
        EXPECT_TRUE(broken) << row.message;
        EXPECT_EQ(reports(), std::vector<std::string>{row.message});
    }
    // An empty name is still being typed: reported, no line error, no method.
    bool broken = false;
    const auto incomplete = build(ident("", 3), broken);
    ASSERT_TRUE(incomplete);
    EXPECT_FALSE(incomplete->method);
    EXPECT_FALSE(incomplete->type());
    EXPECT_EQ(reports(), std::vector<std::string>{"5 1:3 Incomplete method call"});
    const compiler::Diagnostic diagnostic = project.capture.diagnostics().front();
    EXPECT_STREQ(diagnostic.checker.file.c_str(), "src/compiler/code_model/expressions/call_common");
    EXPECT_STREQ(diagnostic.checker.function.c_str(),
                 "compiler::code_model::CallCommon<struct compiler::code_model::NoCodeGenerator>::doParse");
}

TEST_F(CallTest, DumpAndSynthesisedCalls) {
    enter("Square", kInside);
    bool raised = false;
    const auto node = call(0, raised);
    ASSERT_TRUE(node);
    std::ostringstream out;
    node->dump(out, "");
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "main.k:" + at(0) + ":16(0)\tCall Square::grow(int32)");
    EXPECT_NE(lines[1].find("\t\tDotless "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\t\tDotless "), std::string::npos) << lines[2];

    // A synthesised call keeps what it is given and takes the method's return type.
    const auto counted = call(38, raised);
    ASSERT_TRUE(counted && counted->object);
    CallT made(counted->object, counted->method, counted->arguments, counted->node, &scope);
    EXPECT_EQ(made.method, counted->method);
    EXPECT_EQ(made.objectType, counted->object->type());
    EXPECT_EQ(typeName(made.type()), "int32");
    EXPECT_EQ(made.arguments.size(), 1u);
    EXPECT_EQ(made.parent, &scope);
}

}  // namespace
