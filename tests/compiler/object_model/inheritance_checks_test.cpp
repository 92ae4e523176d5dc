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

// A long cycle: every class still gets its report, each naming the first classes of the way back
// and then how many more lead to the class checked, so the reports of all the classes together
// grow as the cycle does. A cycle of nine classes is listed in full.
TEST(InheritanceCycles, LongCycleReportsAreBounded) {
    struct Row {
        size_t classes;
        size_t vias;       // "via class" entries after the message
        std::string rest;  // the entry that counts the others, when the list is cut
    };
    const std::vector<Row> rows = {
        {9, 8, ""},
        {10, 7, "2 ...  via 2 more classes down to class `C0001`"},
        {1000, 7, "2 ...  via 992 more classes down to class `C0001`"},
    };
    const auto nameOf = [](size_t index) {
        const std::string digits = std::to_string(index);
        return "C" + std::string(4 - digits.size(), '0') + digits;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.classes);
        FixtureLibrary library;
        CycleCutter cutter;
        // C0000 derives from C0001, ..., the last class from C0000; names sort in declaration order.
        for (size_t i = 0; i < row.classes; ++i) cutter.classes.push_back(scriptClass(library, nameOf(i), i + 1));
        for (size_t i = 0; i < row.classes; ++i) cutter.classes[i]->superclass = cutter.classes[(i + 1) % row.classes];
        testing_support::DiagnosticCapture capture;
        EXPECT_FALSE(compiler::ObjectModel::checkInheritanceCycles());
        const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
        ASSERT_EQ(reports.size(), row.classes);
        const size_t related = row.vias + (row.rest.empty() ? 0 : 1);
        size_t total = 0;
        for (const compiler::Diagnostic& report : reports) {
            EXPECT_EQ(report.related.size(), related);
            total += report.related.size();
        }
        EXPECT_EQ(total, row.classes * related);
        // The check of C0001 reports at C0000, which closes the cycle, and goes back from the last class.
        std::string expected = "1 Class `C0000` inherits itself";
        for (size_t k = 1; k <= row.vias; ++k) {
            expected +=
                " / " + std::to_string(row.classes - k + 1) + " ...  via class `" + nameOf(row.classes - k) + "`";
        }
        if (!row.rest.empty()) expected += " / " + row.rest;
        EXPECT_EQ(describe({reports[1]}), std::vector<std::string>{expected});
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
