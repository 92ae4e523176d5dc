// The hierarchy checks: classes that reach themselves through their superclasses, and classes
// derived from a type without its own static constructor or destructor.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using fold_testing::ident;
using fold_testing::keyword;
namespace Attribute = object_model::MethodAttribute;

// A project class declared on `line`; its superclass is linked afterwards by the test.
ClassPtr scriptClass(FixtureLibrary& library, const std::string& name, uint64_t line) {
    const ClassPtr added = library.addClass(name);
    added->engine = false;
    added->syntaxNode = keyword(KeywordId::Define, {ident("baseobj"), ident(name)});
    added->syntaxNode->position.setLine(line);
    return added;
}

// Superclass links form strong cycles in these tests; they are cut when the test ends.
struct CycleCutter {
    std::vector<ClassPtr> classes;
    ~CycleCutter() {
        for (const ClassPtr& linked : classes) linked->superclass.reset();
    }
};

// "LINE message / LINE related / ..." per diagnostic.
std::vector<std::string> describe(const std::vector<compiler::Diagnostic>& reports) {
    std::vector<std::string> lines;
    for (const compiler::Diagnostic& report : reports) {
        std::string line = std::to_string(report.location.line) + " " + report.message.toStdString();
        for (const auto& [place, text] : report.related) line += " / " + std::to_string(place.line) + " " + text.toStdString();
        lines.push_back(line);
    }
    return lines;
}

TEST(InheritanceCycles, EveryClassOnACycleIsReportedOnce) {
    struct Row {
        const char* label;
        std::vector<std::pair<const char*, const char*>> links;  // class, superclass ("" the root)
        std::vector<std::string> expected;
    };
    // Classes are declared on lines 1, 2, ... in the order the row lists them.
    const std::vector<Row> rows = {
        {"no cycle", {{"A", ""}, {"B", "A"}, {"C", "B"}}, {}},
        {"own base", {{"A", "A"}}, {"1 Class `A` inherits itself"}},
        {"two classes",
         {{"A", "B"}, {"B", "A"}},
         {"2 Class `B` inherits itself / 1 ...  via class `A`", "1 Class `A` inherits itself / 2 ...  via class `B`"}},
        {"three classes",
         {{"A", "B"}, {"B", "C"}, {"C", "A"}},
         {"3 Class `C` inherits itself / 2 ...  via class `B` / 1 ...  via class `A`",
          "1 Class `A` inherits itself / 3 ...  via class `C` / 2 ...  via class `B`",
          "2 Class `B` inherits itself / 1 ...  via class `A` / 3 ...  via class `C`"}},
        // D only leads into the cycle: its walk ends without a report of its own.
        {"into a cycle",
         {{"A", "B"}, {"B", "A"}, {"D", "A"}},
         {"2 Class `B` inherits itself / 1 ...  via class `A`", "1 Class `A` inherits itself / 2 ...  via class `B`"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FixtureLibrary library;
        CycleCutter cutter;
        for (size_t i = 0; i < row.links.size(); ++i) cutter.classes.push_back(scriptClass(library, row.links[i].first, i + 1));
        for (const auto& [name, base] : row.links) {
            const ClassPtr linked = library.type(name)->getClass();
            if (*base) linked->superclass = library.type(base)->getClass();
        }
        testing_support::DiagnosticCapture capture;
        EXPECT_EQ(compiler::ObjectModel::checkInheritanceCycles(), row.expected.empty());
        EXPECT_EQ(describe(capture.diagnostics()), row.expected);
        for (const compiler::Diagnostic& report : capture.diagnostics()) {
            EXPECT_EQ(report.level, 5u);
            EXPECT_TRUE(report.code.isEmpty());
            EXPECT_STREQ(report.checker.function.c_str(), "compiler::ObjectModel::buildStructures");
            EXPECT_STREQ(report.checker.file.c_str(), "src/compiler/object_model/object_model");
        }
    }
}

TEST(InheritanceCycles, CheckFromAClassOfTheAncestry) {
    FixtureLibrary library;
    CycleCutter cutter;
    const ClassPtr a = scriptClass(library, "A", 1);
    const ClassPtr b = scriptClass(library, "B", 2);
    const ClassPtr c = scriptClass(library, "C", 3);
    cutter.classes = {a, b, c};
    compiler::RelatedList related;
    // Acyclic: the walk reaches the root and the list stays as it was.
    b->superclass = a;
    EXPECT_TRUE(b->checkInheritanceCycle(b, related));
    EXPECT_TRUE(library.root->checkInheritanceCycle(library.root, related));
    EXPECT_TRUE(related.empty());

    a->superclass = b;  // A and B now form a cycle that C is not on
    c->superclass = a;
    EXPECT_TRUE(c->checkInheritanceCycle(c, related));
    EXPECT_TRUE(related.empty());
    // Started on B for target A: B's superclass closes the cycle at once; existing entries stay.
    related.emplace_back(core::SourceInfo(), core::String("kept"));
    EXPECT_FALSE(b->checkInheritanceCycle(a, related));
    ASSERT_EQ(related.size(), 2u);
    EXPECT_EQ(related[1].second.toStdString(), "Class `B` inherits itself");
    EXPECT_EQ(related[1].first.line, 2u);
}

TEST(SealedSuper, OwnStaticConstructorAndDestructorAreRequired) {
    using Members = std::vector<std::pair<const char*, object_model::MethodAttributes>>;
    struct Row {
        const char* label;
        Members own;        // methods of the base itself
        Members inherited;  // methods of the base's own superclass
        bool open;
    };
    const std::vector<Row> rows = {
        {"both own", {{"___bconstructor", Attribute::Static}, {"___destructor", 0}}, {}, true},
        {"no constructor", {{"___destructor", 0}}, {}, false},
        {"no destructor", {{"___bconstructor", Attribute::Static}}, {}, false},
        {"constructor not static", {{"___bconstructor", 0}, {"___destructor", 0}}, {}, false},
        {"destructor static",
         {{"___bconstructor", Attribute::Static}, {"___destructor", Attribute::Static}},
         {},
         false},
        {"inherited copies only", {}, {{"___bconstructor", Attribute::Static}, {"___destructor", 0}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FixtureLibrary library;
        const ClassPtr grand = library.addClass("Grand");
        const ClassPtr base = library.addClass("Base", grand);
        const ClassPtr derived = scriptClass(library, "Derived", 7);
        derived->superclass = base;
        for (const auto& [name, attributes] : row.own) base->addMethods({{name, makeMethod(name, {}, base, attributes)}});
        for (const auto& [name, attributes] : row.inherited) {
            grand->addMethods({{name, makeMethod(name, {}, grand, attributes)}});
        }
        testing_support::DiagnosticCapture capture;
        EXPECT_EQ(derived->detectSealedSuper(), row.open);
        if (row.open) {
            EXPECT_EQ(capture.count(), 0u);
            continue;
        }
        ASSERT_EQ(capture.count(), 1u);
        const compiler::Diagnostic report = capture.diagnostics().front();
        EXPECT_EQ(report.message.toStdString(), "Class `Derived` cannot be subclassed from a sealed type `Base`");
        EXPECT_EQ(report.level, 5u);
        EXPECT_EQ(report.location.line, 7u);
        EXPECT_TRUE(report.related.empty());
        EXPECT_STREQ(report.checker.function.c_str(),
                     "object_model::Class<struct object_model::Compiler>::detectSealedSuper");
        EXPECT_STREQ(report.checker.file.c_str(), "src/compiler/object_model/class");
    }
}

TEST(SealedSuper, RootClassPasses) {
    testing_support::DiagnosticCapture capture;
    const auto lone = std::make_shared<ClassT>("Lone", ClassPtr());
    EXPECT_TRUE(lone->detectSealedSuper());
    EXPECT_EQ(capture.count(), 0u);
}

}  // namespace
