// Abstract checks: a class is abstract when an abstract non-static method survives overriding;
// an abstract instance and a sealed abstract class are errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::TokenPtr;
using fold_testing::ident;
using fold_testing::keyword;
namespace Attribute = object_model::MethodAttribute;

constexpr uint32_t kAbstract = Attribute::Abstract;
constexpr uint32_t kStatic = Attribute::Static;
constexpr uint32_t kOverride = Attribute::Override;

TokenPtr onLine(TokenPtr token, uint64_t line) {
    token->position.setLine(line);
    return token;
}

// A method without arguments declared on `line`.
struct MethodSpec {
    std::string name;
    uint32_t attributes;
    uint64_t line;
};

// Indexes the methods in `target`; `owner` is their owner link (empty: none yet).
void addMethods(const ClassPtr& target, const std::vector<MethodSpec>& methods, const ClassPtr& owner) {
    for (const MethodSpec& spec : methods) {
        const MethodPtr method = makeMethod(spec.name, {}, owner, spec.attributes);
        method->syntaxNode = onLine(ident(spec.name), spec.line);
        target->methodsBySignature.emplace(method->getSignature(), method);
    }
}

// The engine class "Window" (its methods on lines below 10) and below it either `define Window
// Shape` or `instance Window main`, declared on line 20.
struct Case {
    const char* name;
    std::vector<MethodSpec> baseMethods;
    std::vector<MethodSpec> ownMethods;
    bool instance;
    bool ownMethodsOwned;  // the own methods' owner link already points at the class
    bool sealed;
    bool result;
    bool abstract;
    std::vector<std::string> reports;  // "LEVEL LINE:COLUMN MESSAGE"
    std::vector<std::vector<std::string>> related;
};

const Case kCases[] = {
    {"every abstract method overridden",
     {{"f", kAbstract, 2}, {"g", kAbstract, 3}},
     {{"f", kOverride, 21}, {"g", 0, 22}},
     false, false, false, true, false, {}, {}},
    {"a define with an abstract method is only marked", {{"f", kAbstract, 2}}, {}, false, false, false, true, true,
     {}, {}},
    {"an own abstract method marks a define", {}, {{"f", kAbstract, 21}}, false, false, false, true, true, {}, {}},
    {"an instance that misses an override",
     {{"f", kAbstract, 2}, {"g", 0, 3}},
     {},
     true, false, false, false, true,
     {"5 20:1 Instance `Window` 'main' is abstract"},
     {{"2:1 ...  because it has abstract method 'f()'"}}},
    {"an instance that overrides the abstract method",
     {{"f", kAbstract, 2}},
     {{"f", kOverride, 21}},
     true, false, false, true, false, {}, {}},
    {"one report per abstract method, in signature order",
     {{"b", kAbstract, 4}, {"a", kAbstract, 5}},
     {},
     true, false, false, false, true,
     {"5 20:1 Instance `Window` 'main' is abstract", "5 20:1 Instance `Window` 'main' is abstract"},
     {{"5:1 ...  because it has abstract method 'a()'"}, {"4:1 ...  because it has abstract method 'b()'"}}},
    {"an abstract method of the instance's block, not yet owned",
     {},
     {{"h", kAbstract, 21}},
     true, false, false, false, true,
     {"5 20:1 Instance `Window` 'main' is abstract"},
     {{"21:1 ...  because it has abstract method 'h()'"}}},
    {"an abstract method owned by the instance",
     {},
     {{"h", kAbstract, 21}},
     true, true, false, false, true,
     {"5 20:1 Method 'h()' cannot have attribute `abstract`"},
     {{"21:1 ...  because it is declared in instance `Window` 'main'"}}},
    {"static abstract methods are ignored",
     {{"s", kAbstract | kStatic, 2}},
     {{"t", kAbstract | kStatic, 21}},
     true, false, true, true, false, {}, {}},
    {"sealed and abstract",
     {{"f", kAbstract, 2}},
     {},
     false, false, true, false, true,
     {"5 20:1 Class `Shape` cannot be `sealed` and `abstract` at the same time"},
     {{}}},
    {"sealed without abstract methods", {{"f", 0, 2}}, {}, false, false, true, true, false, {}, {}},
    {"a sealed abstract instance reports both",
     {{"f", kAbstract, 2}},
     {},
     true, false, true, false, true,
     {"5 20:1 Instance `Window` 'main' is abstract",
      "5 20:1 Class `main` cannot be `sealed` and `abstract` at the same time"},
     {{"2:1 ...  because it has abstract method 'f()'"}, {}}},
};

TEST(AbstractChecks, Cases) {
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.name);
        FixtureLibrary library;
        testing_support::DiagnosticCapture capture;
        const ClassPtr window = library.addClass("Window");
        addMethods(window, row.baseMethods, window);
        const TokenPtr declaration =
            onLine(keyword(row.instance ? KeywordId::Instance : KeywordId::Define,
                           {ident("Window"), ident(row.instance ? "main" : "Shape")}),
                   20);
        const auto checked = std::make_shared<ClassT>(declaration);
        checked->superclass = window;
        if (row.instance) checked->instanceName = "main";
        if (row.sealed) checked->setSealed();
        addMethods(checked, row.ownMethods, row.ownMethodsOwned ? checked : ClassPtr());

        EXPECT_EQ(checked->checkAbstract(), row.result);
        EXPECT_EQ(checked->abstract, row.abstract);
        EXPECT_FALSE(window->abstract);  // only the checked class is marked
        EXPECT_EQ(testing_support::reportLines(capture.captured()), row.reports);
        const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
        for (size_t i = 0; i < reports.size() && i < row.related.size(); ++i) {
            EXPECT_EQ(relatedLines(reports[i]), row.related[i]) << i;
            EXPECT_STREQ(reports[i].checker.function.c_str(),
                         "object_model::Class<struct object_model::Compiler>::checkAbstract");
            EXPECT_STREQ(reports[i].checker.file.c_str(), "src/compiler/object_model/class");
            EXPECT_TRUE(reports[i].code.isEmpty());
        }
    }
}

// The check runs on the class alone: its base keeps its own flag until it is checked itself.
TEST(AbstractChecks, OnlyTheCheckedClassIsMarked) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const ClassPtr base = library.addClass("Base");
    const ClassPtr derived = library.addClass("Derived", base);
    addMethods(base, {{"f", kAbstract, 2}}, base);
    EXPECT_TRUE(derived->checkAbstract());
    EXPECT_TRUE(derived->abstract);
    EXPECT_FALSE(base->abstract);
    EXPECT_TRUE(base->checkAbstract());
    EXPECT_TRUE(base->abstract);
    EXPECT_EQ(capture.count(), 0u);
}

// A declared inheritance cycle: the collection of inherited methods still ends, and a method
// overridden somewhere on the cycle counts from the nearest class.
TEST(AbstractChecks, InheritanceCycleEnds) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const ClassPtr first = library.addClass("A");
    const ClassPtr second = library.addClass("B", first);
    first->superclass = second;
    addMethods(first, {{"f", kOverride, 2}}, first);
    addMethods(second, {{"f", kAbstract, 3}}, second);
    EXPECT_TRUE(first->checkAbstract());
    EXPECT_FALSE(first->abstract);  // its own f() hides B's
    EXPECT_TRUE(second->checkAbstract());
    EXPECT_TRUE(second->abstract);  // the walk from A meets B again and stops there
    EXPECT_EQ(capture.count(), 0u);
    first->superclass.reset();  // the two classes would otherwise keep each other alive
}

// The classes of a build are checked with one record of which classes have an abstract method of
// their own: a class met on one chain is looked at once, and the verdicts are those of the
// checks without it.
TEST(AbstractChecks, ARecordOfOwnAbstractMethodsGivesTheSameVerdicts) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const ClassPtr base = library.addClass("Base");
    const ClassPtr middle = library.addClass("Middle", base);
    const ClassPtr leaf = library.addClass("Leaf", middle);
    const ClassPtr other = library.addClass("Other");
    const ClassPtr open = library.addClass("Open", base);
    addMethods(base, {{"f", kAbstract, 2}}, base);
    addMethods(middle, {{"f", kOverride, 3}}, middle);
    object_model::OwnAbstractMethods<object_model::Compiler> known;
    for (const ClassPtr& checked : {leaf, middle, base, other, open}) EXPECT_TRUE(checked->checkAbstract(&known));
    EXPECT_FALSE(leaf->abstract);  // Middle's f() hides Base's
    EXPECT_FALSE(middle->abstract);
    EXPECT_TRUE(base->abstract);
    EXPECT_FALSE(other->abstract);
    EXPECT_TRUE(open->abstract);  // Base's f() reaches it
    EXPECT_TRUE(known.of(*base));
    EXPECT_FALSE(known.of(*middle));
    EXPECT_FALSE(known.of(*leaf));
    EXPECT_EQ(capture.count(), 0u);
}

// Whether a chain has an abstract method, kept for every class a walk passes: the answers are those
// of a walk from each class, in any order of asking, on chains that end at a root, that run into a
// loop and that are one.
TEST(AbstractChecks, ChainAnswersAreKeptForTheClassesPassed) {
    FixtureLibrary library;
    // T0 -> T1 -> L0 -> L1 -> L2 -> L0 (a loop below a lead), R0 -> R1 -> the root.
    std::vector<ClassPtr> classes;
    for (const char* name : {"T0", "T1", "L0", "L1", "L2", "R0", "R1"}) classes.push_back(library.addClass(name));
    const auto link = [&](size_t from, size_t to) { classes[from]->superclass = classes[to]; };
    link(0, 1);
    link(1, 2);
    link(2, 3);
    link(3, 4);
    link(4, 2);
    link(5, 6);
    const auto plainWalk = [](const ClassT* start) {
        for (object_model::ClassChain<object_model::Compiler> walk(start); walk.current(); walk.next()) {
            for (const auto& entry : walk.current()->methodsBySignature) {
                if (entry.second->has(Attribute::Abstract) && !entry.second->has(Attribute::Static)) return true;
            }
        }
        return false;
    };
    // Where the abstract method is (none, on the lead, on the loop, on the other chain's base), and
    // which class is asked first.
    for (const size_t holder : {SIZE_MAX, size_t(1), size_t(3), size_t(6)}) {
        for (const size_t first : {size_t(0), size_t(2), size_t(4), size_t(5)}) {
            SCOPED_TRACE(std::to_string(holder) + " first " + std::to_string(first));
            for (const ClassPtr& each : classes) {
                each->methodsByName.clear();
                each->methodsBySignature.clear();
            }
            if (holder != SIZE_MAX) addMethods(classes[holder], {{"f", kAbstract, 2}}, classes[holder]);
            object_model::OwnAbstractMethods<object_model::Compiler> known;
            EXPECT_EQ(known.inChain(classes[first].get()), plainWalk(classes[first].get()));
            for (const ClassPtr& each : classes) {
                EXPECT_EQ(known.inChain(each.get()), plainWalk(each.get())) << each->name;
            }
        }
    }
    classes[4]->superclass.reset();
}

}  // namespace
