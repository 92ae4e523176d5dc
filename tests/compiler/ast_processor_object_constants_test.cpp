// The constant passes of the object-model phase: the values of declared constants (their order,
// references between them and the reports of what cannot be resolved), the qualification of
// tween constants, and the full-mode resolver of compile-time constants.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/scoped_setting.h"
#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/object_model.h"
#include "fold_test_support.h"
#include "kestro_program_options.h"

namespace {

using namespace fold_testing;
using compiler::AST_Processor;
using compiler::KeywordId;
using compiler::OperatorId;

const std::string kRoot = "/p";
const std::string kStart = "main.k";

// The value is kept as uint64_t, and folding keeps that type, so expectations compare with
// uint64_t: 2 * 3 must equal core::Var(uint64_t(6)).
TokenPtr number(uint64_t value, uint64_t column = 1) { return lit(core::Var(value), column); }

// An empty type name makes a reference to a global constant: reference("", "G") stands for ::G.
TokenPtr reference(const std::string& type, const std::string& name) {
    return op(OperatorId::ScopeResolution, {ident(type), ident(name)});
}

// Sets compilationPermissive for the scope.
class Permissive : public testing_support::ScopedSetting<bool> {
public:
    explicit Permissive(bool value) : ScopedSetting(&ProgramOptions::compilationPermissive, value) {}
};

// Each test fills the library with constants and then calls run, which folds those that have no
// value yet. The tests look at the constants themselves afterwards, since the pass writes its
// results into them.
class ResolveConstants : public testing::Test {
protected:
    // Runs the pass with a full-mode processor; the diagnostics go to `lines`. False when it threw
    // CompilerError.
    bool run(std::vector<std::string>& lines) {
        testing_support::DiagnosticCapture capture;
        // The resolver is made anew for each run and finds the constants through the installed
        // library, so a test can run the pass twice over the same constants.
        compiler::ObjectModel::FullConstantResolver resolver(&kRoot, &kStart);
        bool finished = true;
        try {
            AST_Processor(&resolver, true).resolveConstants();
        } catch (const compiler::CompilerError&) {
            // Only CompilerError counts as a stopped pass; another exception would escape and fail
            // the test.
            finished = false;
        }
        // Filled after the catch, so the reports made before a throw are available too.
        lines = testing_support::reportLines(capture.captured());
        return finished;
    }

    // Declared before box, because members are initialized in this order and box is created by the
    // library.
    MapTypeLibrary library;
    object_model::ClassPtr box = library.addClass("Box");
};

TEST_F(ResolveConstants, NothingPendingRunsNoPass) {
    // A constant that has a value is not folded again.
    auto done = valued("DONE", core::Var(int32_t(1)));
    // The expression 1 + 1 deliberately disagrees with the stored value 1. If the pass folded it,
    // the value would become 2 and the operator node would be gone, so both checks below would
    // notice.
    done->syntaxNode =
        keyword(KeywordId::Constant, {ident("int"), ident("DONE"), op(OperatorId::Plus, {number(1), number(1)})});
    box->constants["DONE"] = done;
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(done->syntaxNode->children.back()->kind, TokenKind::Operator);
    EXPECT_EQ(done->value, core::Var(int32_t(1)));
}

// The value expression is the last child of the declaration. Folding leaves the result in that
// place and keeps the tree it came from under the role "original", so the source form can still be
// read after the value is known.
TEST_F(ResolveConstants, AValueExpressionBecomesTheConstantsValue) {
    const auto a = declared("A", op(OperatorId::Multiply, {number(2), number(3)}));
    box->constants["A"] = a;
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(a->hasValue());
    EXPECT_EQ(a->value, core::Var(uint64_t(6)));
    const TokenPtr expression = a->syntaxNode->children.back();
    EXPECT_EQ(dump(expression), "(integral 6)");
    // An assertion, because the next line would otherwise dump a missing node.
    ASSERT_TRUE(expression->findRole("original"));
    EXPECT_EQ(dump(expression->findRole("original")), "(operator \"*\" (integral 2) (integral 3))");
}

TEST_F(ResolveConstants, UnresolvableConstantsAreReportedAndThePhaseGoesOn) {
    const auto a = declared("A", number(1));
    const auto b = declared("B", lit(core::Var("b")));
    const auto c = declared("C", ident("somewhere"), 4);
    box->constants["A"] = a;
    box->constants["B"] = b;
    box->constants["C"] = c;
    // Needed for the expected true: in strict mode the same kind of report makes the pass throw
    // once all constants have been handled.
    Permissive permissive(true);
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    EXPECT_EQ(lines, std::vector<std::string>{"5 1:4 Cannot resolve value for constant 'C'"});
    EXPECT_EQ(a->value, core::Var(uint64_t(1)));
    EXPECT_EQ(b->value, core::Var("b"));
    EXPECT_FALSE(c->hasValue());
}

// The columns 1, 3, 2 in the reports show that the order comes from the keys and not from the
// positions in the source. The constant with the empty name comes before A within Box.
TEST_F(ResolveConstants, ReportsFollowTheKeyOrderAndStrictModeThrowsAfterThem) {
    // "::Z" sorts before "Box::...", whatever the names.
    box->constants["A"] = declared("A", ident("x"), 2);
    box->constants[""] = declared("", ident("y"), 3);
    library.addConstant("Z", declared("Z", ident("z"), 1));
    {
        // The block ends the setting's lifetime before the second run chooses the other mode.
        Permissive permissive(true);
        std::vector<std::string> lines;
        EXPECT_TRUE(run(lines));
        EXPECT_EQ(lines, (std::vector<std::string>{"5 1:1 Cannot resolve value for constant 'Z'",
                                                   "5 1:3 Incomplete constant",
                                                   "5 1:2 Cannot resolve value for constant 'A'"}));
    }
    {
        // The first run gave none of the three a value, so they are pending again. Strict mode
        // still reports all of them before it throws, and it words the unnamed constant
        // differently: permissive mode calls it incomplete.
        Permissive permissive(false);
        std::vector<std::string> lines;
        EXPECT_FALSE(run(lines));
        EXPECT_EQ(lines, (std::vector<std::string>{"5 1:1 Cannot resolve value for constant 'Z'",
                                                   "5 1:3 Cannot resolve value for constant ''",
                                                   "5 1:2 Cannot resolve value for constant 'A'"}));
    }
}

// The keys sort as "::G", "Box::A", "Box::B", "Box::C", so each operand has its value when it is
// needed: G = 3, A = 1, B = 1 + 1 = 2, C = 3 * 2 = 6. The order of the insertions below does not
// matter.
TEST_F(ResolveConstants, AConstantCanUseOneWhoseKeyComesEarlier) {
    // Box::A = 1, Box::B = Box::A + 1, Box::C = ::G * 2 with the global G = 3 pending as well.
    const auto a = declared("A", number(1));
    const auto b = declared("B", op(OperatorId::Plus, {reference("Box", "A"), number(1)}));
    const auto c = declared("C", op(OperatorId::Multiply, {reference("", "G"), number(2)}));
    const auto g = declared("G", number(3));
    box->constants["A"] = a;
    box->constants["B"] = b;
    box->constants["C"] = c;
    library.addConstant("G", g);
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(b->value, core::Var(uint64_t(2)));
    EXPECT_EQ(c->value, core::Var(uint64_t(6)));
}

// Constants are folded once, in key order, with no second round for those that came too early. The
// mode is left at its default here; in meticulous mode this kind of report would end in a throw,
// as the table of fold errors below shows.
TEST_F(ResolveConstants, AReferenceToALaterConstantLeavesOnlyThatConstantWithoutValue) {
    // Box::A = Box::B + 1 and Box::B = 1: A is folded first and meets B without a value.
    const auto a = declared("A", op(OperatorId::Plus, {reference("Box", "B"), number(1)}));
    const auto b = declared("B", number(1));
    box->constants["A"] = a;
    box->constants["B"] = b;
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    // The report names the constant that was referred to, Box::B, not Box::A, which is the one
    // left without a value.
    EXPECT_EQ(lines, std::vector<std::string>{"5 1:1 The value of constant `Box::B` cannot be calculated"});
    EXPECT_FALSE(a->hasValue());
    EXPECT_EQ(b->value, core::Var(uint64_t(1)));
}

// A fold that reports an error leaves its constant without a value, reported once, and the
// constants before and after it in the key order get theirs; meticulous compilation throws once
// they all have been folded.
TEST_F(ResolveConstants, AFoldErrorLeavesOnlyItsConstantWithoutValue) {
    // Gives the row "a type without a class" a type that is known but has no class to look in.
    library.addPrimitive("int");
    // Each expression becomes the value of Box::LIMIT. MAX_W must not match the longer MAX_WAVES,
    // M_LATER is declared but sorts after LIMIT, and the division is faulty only after folding has
    // replaced the reference: 8 / 0.
    struct Row {
        std::string name;
        TokenPtr expression;
        std::string report;
    };
    // Both modes must give the same report and the same values; they differ only in whether the
    // pass throws at the end.
    for (const bool permissive : {true, false}) {
        // Made for each run: a fold changes its expression.
        const Row rows[] = {
            {"a missing global constant", op(OperatorId::Multiply, {reference("", "MISSING"), number(2)}),
             "5 1:1 Constant `::MISSING` not found"},
            {"a partial name", reference("", "MAX_W"), "5 1:1 Constant `::MAX_W` not found"},
            {"a missing member of a class", reference("Box", "NOPE"), "5 1:1 Constant `Box::NOPE` not found"},
            {"a type without a class", reference("int", "B"), "5 1:1 Invalid type `int`"},
            {"a constant without its value yet", reference("Box", "M_LATER"),
             "5 1:1 The value of constant `Box::M_LATER` cannot be calculated"},
            {"a division by zero once the reference is known",
             op(OperatorId::Divide, {reference("", "MAX_WAVES"), number(0)}), "5 1:1 Division by zero"},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name + (permissive ? ", permissive" : ", meticulous"));
            // "::MAX_WAVES" < "Box::A" < "Box::LIMIT" (the faulty one) < "Box::M_LATER" < "Box::Z".
            const auto waves = declared("MAX_WAVES", number(8));
            const auto a = declared("A", op(OperatorId::Plus, {reference("", "MAX_WAVES"), number(1)}));
            const auto limit = declared("LIMIT", row.expression);
            const auto later = declared("M_LATER", number(3));
            const auto z = declared("Z", op(OperatorId::Multiply, {reference("Box", "A"), number(2)}));
            // The library outlives the rows, so from the second row on the name is already there.
            // Assigning through the returned entry puts this row's constant in place either way;
            // without it a later row could work with the one already folded.
            library.addConstant("MAX_WAVES", waves).first->second = waves;
            box->constants = {{"A", a}, {"LIMIT", limit}, {"M_LATER", later}, {"Z", z}};
            // Lives for one row, so the earlier setting is back before the next row starts.
            Permissive mode(permissive);
            std::vector<std::string> lines;
            // The pass finishes exactly when the mode is permissive.
            EXPECT_EQ(run(lines), permissive);
            EXPECT_EQ(lines, std::vector<std::string>{row.report});
            EXPECT_FALSE(limit->hasValue());
            EXPECT_EQ(waves->value, core::Var(uint64_t(8)));
            // A is folded before the faulty LIMIT and Z after it: A = 8 + 1 = 9 and Z = 9 * 2 =
            // 18. Z being right in meticulous mode too shows that the throw waits for the whole
            // list.
            EXPECT_EQ(a->value, core::Var(uint64_t(9)));
            EXPECT_EQ(later->value, core::Var(uint64_t(3)));
            EXPECT_EQ(z->value, core::Var(uint64_t(18)));
        }
    }
}

// Since each constant is folded once and a reference never starts the folding of its target, a
// cycle cannot recurse. It shows up as two ordinary references to constants without a value.
TEST_F(ResolveConstants, ConstantsThatNameEachOtherAreBothReportedAndTheOthersResolve) {
    // ::CA = ::CB and ::CB = ::CA: CA meets CB without a value, then CB meets CA, left without one.
    const auto ca = declared("CA", reference("", "CB"));
    const auto cb = declared("CB", reference("", "CA"));
    const auto other = declared("OTHER", number(5));
    library.addConstant("CA", ca);
    library.addConstant("CB", cb);
    box->constants["OTHER"] = other;
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    // Each report names the other constant: the first comes from folding CA, the second from
    // folding CB.
    EXPECT_EQ(lines, (std::vector<std::string>{"5 1:1 The value of constant `::CB` cannot be calculated",
                                               "5 1:1 The value of constant `::CA` cannot be calculated"}));
    EXPECT_FALSE(ca->hasValue());
    EXPECT_FALSE(cb->hasValue());
    EXPECT_EQ(other->value, core::Var(uint64_t(5)));
}

TEST_F(ResolveConstants, ConstantsOfBaseClassesAndTypesWithoutClassesAreHandled) {
    // Derived finds BASE in Box; the primitive type holds no constants to resolve.
    library.addPrimitive("int");
    box->constants["BASE"] = valued("BASE", core::Var(int32_t(10)));
    const object_model::ClassPtr derived = library.addClass("Derived", box);
    // The reference names Derived although BASE is declared in Box. Both operands are int32_t, and
    // so is the result: 10 - 4 = 6.
    const auto d = declared("D", op(OperatorId::Minus, {reference("Derived", "BASE"), lit(core::Var(int32_t(4)))}));
    derived->constants["D"] = d;
    std::vector<std::string> lines;
    EXPECT_TRUE(run(lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(d->value, core::Var(int32_t(6)));
}

// --- tween constants ---

class TweenConstants : public testing::Test {
protected:
    // One easing is declared in tween itself and one only in its base class, so the tests cover
    // names found directly and names found by inheritance.
    TweenConstants() {
        const object_model::ClassPtr base = library->addClass("tween_base");
        base->constants["bounce"] = valued("bounce", core::Var(int32_t(2)));
        tween = library->addClass("tween", base);
        tween->constants["linear"] = valued("linear", core::Var(int32_t(1)));
    }

    // a = 1 in 2.0 EASING: the tween node with the easing as its fourth child.
    static TokenPtr tweenStatement(const TokenPtr& easing) {
        // The easing has to be the fourth child, as that is the place the pass looks at.
        return keyword(KeywordId::Tween, {ident("a"), number(1), lit(core::Var(2.0)), easing});
    }

    void qualify(const TokenPtr& root, bool full = true) {
        compiler::ObjectModel::FullConstantResolver resolver(&kRoot, &kStart);
        AST_Processor(&resolver, full).qualifyTweenConstants(root);
    }

    // One registry exists at a time; a test may replace this one.
    std::optional<MapTypeLibrary> library{std::in_place};
    object_model::ClassPtr tween;
};

// The dump of an easing name after its qualification, as a reference to tween::linear.
const std::string kQualified = "(operator \"::\" (identifier \"tween\") (identifier \"linear\"))";

// The name's own node is turned into the operator, so pointers to it and its place in the
// statement stay valid. The two new children take over its column, 17, which keeps later reports
// about the reference at the name in the source.
TEST_F(TweenConstants, AnEasingNameBecomesAReferenceToTheTweenConstant) {
    const TokenPtr easing = ident("linear", 17);
    const TokenPtr statement = tweenStatement(easing);
    const TokenPtr body = bare(TokenKind::Body, {statement});  // found anywhere below the start
    qualify(body);
    EXPECT_EQ(statement->children.back(), easing);  // the same object, now the `::` node
    EXPECT_EQ(dump(easing), kQualified);
    for (const TokenPtr& part : easing->children) {
        EXPECT_EQ(part->position.column, 17u);
        EXPECT_EQ(part->parent.lock(), easing);
    }
    EXPECT_EQ(easing->position.column, 17u);
}

TEST_F(TweenConstants, ListsAreQualifiedItemByItem) {
    // The item "other" is no tween constant and stays as it is without stopping the rest of the
    // list. The item "bounce" is qualified with tween, not with tween_base, where it is declared.
    const TokenPtr list = op(OperatorId::LeftBracket, {ident("linear"), ident("other"), ident("bounce")});
    qualify(tweenStatement(list));
    EXPECT_EQ(dump(list), "(operator \"[\" " + kQualified +
                              " (identifier \"other\")"
                              " (operator \"::\" (identifier \"tween\") (identifier \"bounce\")))");
}

TEST_F(TweenConstants, ADeclaredConstantWithoutItsValueIsQualifiedToo) {
    // Being declared is enough for the qualification; the value is not asked for, so the order of
    // this pass and the folding of the constant does not affect it.
    tween->constants["later"] = declared("later", ident("x"));
    const TokenPtr easing = ident("later");
    qualify(tweenStatement(easing));
    EXPECT_EQ(dump(easing), "(operator \"::\" (identifier \"tween\") (identifier \"later\"))");
}

// Each row misses one condition and must come out unchanged: the name has to be known to tween, be
// an identifier and stand as the fourth child of a tween node, and the processor has to be in full
// mode.
TEST_F(TweenConstants, OtherShapesAndModesAreLeftAlone) {
    struct Row {
        std::string name;
        TokenPtr root;
        bool full;
    };
    // The name is a tween constant, but here it is the third child, so it is not taken for an
    // easing.
    const TokenPtr shortStatement = keyword(KeywordId::Tween, {ident("a"), number(1), ident("linear")});
    const Row rows[] = {
        {"not a tween constant", tweenStatement(ident("other")), true},
        {"not an identifier", tweenStatement(lit(core::Var("linear"))), true},
        {"fewer than four children", shortStatement, true},
        {"per-file mode", tweenStatement(ident("linear")), false},
        {"not a tween node", keyword(KeywordId::If, {ident("a"), number(1), number(2), ident("linear")}), true},
    };
    for (const Row& row : rows) {
        // Taken before the call because the pass changes trees in place.
        const std::string before = dump(row.root);
        qualify(row.root, row.full);
        EXPECT_EQ(dump(row.root), before) << row.name;
    }
}

TEST_F(TweenConstants, NothingHappensWithoutATweenType) {
    // The old registry has to be gone before the next one is created, since only one can exist at
    // a time.
    library.reset();
    MapTypeLibrary empty;  // a registry without the tween type
    const TokenPtr statement = tweenStatement(ident("linear"));
    const std::string before = dump(statement);
    qualify(statement);
    EXPECT_EQ(dump(statement), before);
}

// --- the full-mode resolver ---

TEST(FullConstantResolver, NamesTheCurrentMethodAndTheEnclosingType) {
    MapTypeLibrary library;
    const object_model::ClassPtr box = library.addClass("Box");
    compiler::ObjectModel::FullConstantResolver resolver(&kRoot, &kStart);
    EXPECT_EQ(resolver.projectRoot(), "/p");
    EXPECT_EQ(resolver.startFile(), "main.k");
    // Before a current method is set the name is empty, and asking for it is allowed.
    EXPECT_EQ(resolver.methodName(), "");

    // The signature names the owner's type and the argument types.
    const object_model::MethodPtr method =
        om_testing::makeMethod("draw", {library.builtin(object_model::TypeKind::Int32)}, box);
    resolver.setCurrentMethod(method);
    EXPECT_EQ(resolver.methodName(), "draw");
    EXPECT_EQ(resolver.methodSignature(), "Box::draw(int32)");

    struct Row {
        std::string name;
        TokenPtr root;  // the token whose type is asked for is the root's deepest first descendant
        std::string type;
    };
    // The type comes from a different place in each row: the second child of a define, the left
    // side of an instance's colon, or, for a method, the owner of the current method, as the node
    // itself names no class. With none of the three above the token the answer is empty.
    const Row rows[] = {
        {"define", keyword(KeywordId::Define, {ident("x"), ident("Point"), bare(TokenKind::Body, {ident("y")})}),
         "Point"},
        {"instance", keyword(KeywordId::Instance, {op(OperatorId::Colon, {ident("Window"), ident("main")})}), "Window"},
        {"method", keyword(KeywordId::Method, {bare(TokenKind::Body, {ident("y")})}), "Box"},
        {"none", bare(TokenKind::Body, {ident("y")}), ""},
    };
    for (const Row& row : rows) {
        // Going down by first children reaches a token inside the construct, from which typeOf has
        // to find its way up again. The rows own the roots, which keeps the ancestors alive.
        TokenPtr token = row.root;
        while (!token->children.empty()) token = token->children.front();
        EXPECT_EQ(resolver.typeOf(token), row.type) << row.name;
    }
    // The nearest of the three decides: a method inside a define names the method's class.
    const TokenPtr inner = ident("y");
    // The variable is needed although it is not read: parent links are weak, so without an owner
    // the nodes above inner would be destroyed before typeOf could climb them.
    const TokenPtr nested = keyword(
        KeywordId::Define, {ident("x"), ident("Point"), keyword(KeywordId::Method, {bare(TokenKind::Body, {inner})})});
    EXPECT_EQ(resolver.typeOf(inner), "Box");

    // The resolver shares this method object, so it sees the missing owner without another
    // setCurrentMethod. A method node then gives an empty type.
    method->owner.reset();
    const TokenPtr inMethod = ident("y");
    const TokenPtr global = keyword(KeywordId::Method, {bare(TokenKind::Body, {inMethod})});
    EXPECT_EQ(resolver.typeOf(inMethod), "");
}

// What a reference finds, looked up in the library installed at the time of the question.
TEST(FullConstantResolver, FindsConstantsInTheInstalledLibrary) {
    using Lookup = AST_Processor::ConstantResolver::ConstantLookup;
    // The outcome separates a name that is not declared from a type that has no class, and both
    // from a constant that is declared but has no value. In those three cases the value stays an
    // empty Var.
    struct Row {
        std::string type, name;
        Lookup::Outcome outcome;
        core::Var value;
    };
    const Row rows[] = {
        {"Box", "SIZE", Lookup::Found, core::Var(int32_t(3))},
        {"Box", "SIDES", Lookup::Found, core::Var(int32_t(4))},  // declared in the base class
        {"Box", "LATER", Lookup::NoValue, core::Var()},
        {"Box", "WIDTH", Lookup::NotDeclared, core::Var()},
        {"Shape", "SIZE", Lookup::NotDeclared, core::Var()},  // never in a derived class
        {"int", "SIZE", Lookup::NoClass, core::Var()},       // a type without a class
        {"Nothing", "SIZE", Lookup::NoClass, core::Var()},
        {"", "LIMIT", Lookup::Found, core::Var("max")},
        {"", "SIZE", Lookup::NotDeclared, core::Var()},
    };
    // Made before the library and used after its end: the resolver must not keep a library from
    // its construction, but ask for the installed one at each lookup.
    compiler::ObjectModel::FullConstantResolver resolver(&kRoot, &kStart);
    {
        MapTypeLibrary library;
        const object_model::ClassPtr shape = library.addClass("Shape");
        shape->constants["SIDES"] = valued("SIDES", core::Var(int32_t(4)));
        const object_model::ClassPtr box = library.addClass("Box", shape);
        box->constants["SIZE"] = valued("SIZE", core::Var(int32_t(3)));
        box->constants["LATER"] = declared("LATER", ident("x"));
        library.addPrimitive("int");
        library.addConstant("LIMIT", valued("LIMIT", core::Var("max")));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.type + "::" + row.name);
            const Lookup found = resolver.findConstant(row.type, row.name);
            EXPECT_EQ(found.outcome, row.outcome);
            EXPECT_EQ(found.value, row.value);
        }
    }
    // Without a library there are no classes and no constants.
    EXPECT_EQ(resolver.findConstant("Box", "SIZE").outcome, Lookup::NoClass);
    // Global constants belong to no class, so their absence is NotDeclared even when there is no
    // library, whereas a named type gives NoClass.
    EXPECT_EQ(resolver.findConstant("", "LIMIT").outcome, Lookup::NotDeclared);
    EXPECT_TRUE(resolver.pendingConstants().empty());
}

// The constants without a value, by key, each with the setter of its own constant.
TEST(FullConstantResolver, ListsThePendingConstantsByKey) {
    MapTypeLibrary library;
    const object_model::ClassPtr box = library.addClass("Box");
    const auto a = declared("A", number(1), 2);
    box->constants["A"] = a;
    box->constants["DONE"] = valued("DONE", core::Var(int32_t(1)));
    const auto g = declared("G", number(3), 3);
    library.addConstant("G", g);
    library.addConstant("H", valued("H", core::Var(int32_t(2))));
    library.addPrimitive("int");
    compiler::ObjectModel::FullConstantResolver resolver(&kRoot, &kStart);

    // DONE and H have values and are left out, and the primitive type adds nothing. What remains
    // is keyed by qualified name, with "::G" before "Box::A".
    auto pending = resolver.pendingConstants();
    std::vector<std::string> keys;
    for (const auto& [key, constant] : pending) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"::G", "Box::A"}));
    // The name is the bare one; only the key carries the type.
    EXPECT_EQ(pending.at("::G").name, "G");
    EXPECT_EQ(pending.at("::G").declaration, g->syntaxNode);
    EXPECT_EQ(pending.at("Box::A").declaration, a->syntaxNode);
    // The setter writes into the constant it was listed for, so A gets 7 and G stays pending.
    pending.at("Box::A").setValue(core::Var(int32_t(7)));
    EXPECT_EQ(a->value, core::Var(int32_t(7)));
    EXPECT_FALSE(g->hasValue());
    // A constant that has its value is pending no more.
    keys.clear();
    // Asked for again because the earlier result is a list of its own and still contains Box::A.
    for (const auto& [key, constant] : resolver.pendingConstants()) keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::string>{"::G"});
}

TEST(FullConstantResolver, LateConstantsResolveInAFullModeRunInsideAMethodBody) {
    MapTypeLibrary library;
    compiler::ObjectModel::FullConstantResolver resolver(&kRoot, &kStart);
    resolver.setCurrentMethod(om_testing::makeMethod("draw", {}));
    const TokenPtr constant = ctConstant("#method_name");
    const TokenPtr body = bare(TokenKind::Body, {constant});
    const TokenPtr declaration = keyword(KeywordId::Method, {ident("draw"), body});
    const TokenPtr file = inFile(declaration);

    // The mode decides, not the resolver's knowledge: the current method is already set, yet a run
    // that is not in full mode leaves the constant as it is for a later run.
    AST_Processor(&resolver, false).resolveCTConstants(body);
    EXPECT_EQ(constant->kind, TokenKind::CompileTimeConstant);
    // The same tree is processed again, starting at the body and not at the file. The constant's
    // node is changed in place, so the pointer taken at the start now shows the string.
    AST_Processor(&resolver, true).resolveCTConstants(body);
    EXPECT_EQ(dump(constant), "(string \"draw\")");
}

}  // namespace
