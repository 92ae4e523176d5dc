// Type ids of classes: the shape of the class tree under "baseobj", prefix ids that carry each
// class's path, the fall-back to consecutive numbers for a tree too deep for 63 bits, and the
// classes the numbering cannot reach.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/object_model/object_model.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;

// Puts the process-wide is-a rule back to prefix ids, whatever a test left behind.
struct PrefixRuleGuard {
    ~PrefixRuleGuard() { TypeT::setPrefixIds(true); }
};

uint64_t idOf(const ClassPtr& typeClass) { return typeClass->getType()->id; }

// Classes given as (name, base) in registration order; an empty base is the root.
std::map<std::string, ClassPtr> addClasses(FixtureLibrary& library,
                                           const std::vector<std::pair<std::string, std::string>>& classes) {
    std::map<std::string, ClassPtr> added;
    for (const auto& [name, base] : classes) {
        added[name] = library.addClass(name, base.empty() ? ClassPtr() : added.at(base));
    }
    return added;
}

// A chain of `length` classes below the root, each deriving from the one before.
std::vector<ClassPtr> addChain(FixtureLibrary& library, size_t length) {
    std::vector<ClassPtr> chain;
    for (size_t i = 0; i < length; ++i) {
        chain.push_back(library.addClass("C" + std::to_string(100 + i), chain.empty() ? ClassPtr() : chain.back()));
    }
    return chain;
}

// Whether `b` is `a` or one of its ancestors, by the superclass links.
bool derivesOrSame(const ClassPtr& a, const ClassPtr& b) {
    for (const ClassT* level : object_model::ClassChain<Compiler>::of(a.get())) {
        if (level == b.get()) return true;
    }
    return false;
}

TEST(TypeIds, OnlyTheRootGetsOne) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    library.setTypeId(library.root->getType(), 99);
    compiler::ObjectModel::generateTypeIds();
    EXPECT_EQ(idOf(library.root), 1u);
    EXPECT_EQ(library.findTypeById(1), library.root->getType());
    EXPECT_TRUE(TypeT::prefixIds());
    EXPECT_EQ(capture.count(), 0u);
}

// Each shape with the ids its classes receive; ids that only join two subtrees go to no type.
TEST(TypeIds, TreeShapes) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> classes;
        std::map<std::string, uint64_t> ids;
        std::vector<uint64_t> joinIds;
    };
    const Case cases[] = {
        {"two leaves, the first by name on the left", {{"B", ""}, {"A", ""}}, {{"A", 2}, {"B", 3}}, {}},
        {"a subclass below the left class", {{"A", ""}, {"B", ""}, {"C", "A"}}, {{"A", 2}, {"B", 3}, {"C", 4}}, {}},
        {"a third leaf joins the left one",
         {{"A", ""}, {"B", ""}, {"C", ""}},
         {{"A", 4}, {"C", 5}, {"B", 3}},
         {2}},
        {"a fourth leaf joins the right one",
         {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}},
         {{"A", 4}, {"C", 5}, {"B", 6}, {"D", 7}},
         {2, 3}},
        {"a fifth leaf goes down the left join",
         {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}},
         {{"A", 8}, {"E", 9}, {"C", 5}, {"B", 6}, {"D", 7}},
         {2, 3, 4}},
        {"the taller subtree goes first whatever its name",
         {{"A", ""}, {"Z", ""}, {"Z1", "Z"}},
         {{"Z", 2}, {"Z1", 4}, {"A", 3}},
         {}},
        {"subclasses stay inside their class's subtree",
         {{"A", ""}, {"B", ""}, {"A1", "A"}, {"A2", "A"}},
         {{"A", 2}, {"B", 3}, {"A1", 4}, {"A2", 5}},
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FixtureLibrary library;
        const auto classes = addClasses(library, row.classes);
        compiler::ObjectModel::generateTypeIds();
        EXPECT_TRUE(TypeT::prefixIds());
        EXPECT_EQ(idOf(library.root), 1u);
        for (const auto& [name, id] : row.ids) {
            EXPECT_EQ(idOf(classes.at(name)), id) << name;
            EXPECT_EQ(library.findTypeById(id), classes.at(name)->getType()) << name;
        }
        for (uint64_t id : row.joinIds) EXPECT_FALSE(library.findTypeById(id)) << id;
    }
}

TEST(TypeIds, PrefixIdsAnswerIsAFromTheBits) {
    FixtureLibrary library;
    const auto classes = addClasses(library, {{"A", ""}, {"B", ""}, {"C", "A"}});
    compiler::ObjectModel::generateTypeIds();
    const uint64_t a = idOf(classes.at("A")), b = idOf(classes.at("B")), c = idOf(classes.at("C"));
    EXPECT_TRUE(TypeT::inheritsByPrefix(c, a));
    EXPECT_TRUE(TypeT::inheritsByPrefix(c, 1));
    EXPECT_TRUE(TypeT::inheritsByPrefix(c, c));
    EXPECT_FALSE(TypeT::inheritsByPrefix(c, b));
    EXPECT_FALSE(TypeT::inheritsByPrefix(a, c));
    EXPECT_TRUE(TypeT::isNarrower(c, a));
    EXPECT_FALSE(TypeT::isNarrower(c, b));
}

// A pseudo-random hierarchy: every pair of classes answers is-a by its ids exactly as the
// superclass links do, every id is distinct, and bit 63 stays clear.
TEST(TypeIds, PrefixIsAAgreesWithTheChainsOnAGeneratedHierarchy) {
    FixtureLibrary library;
    std::vector<ClassPtr> classes;
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Mostly shallow and wide, with now and then a deeper branch.
        const size_t pick = classes.empty() ? 0 : (seed >> 8) % (classes.size() + 4);
        const ClassPtr base = pick < classes.size() ? classes[pick] : ClassPtr();
        classes.push_back(library.addClass("K" + std::to_string(1000 + i), base));
    }
    compiler::ObjectModel::generateTypeIds();
    ASSERT_TRUE(TypeT::prefixIds());
    std::map<uint64_t, std::string> seen;
    for (const ClassPtr& typeClass : classes) {
        const uint64_t id = idOf(typeClass);
        EXPECT_GT(id, 1u);
        EXPECT_EQ(id >> 63, 0u);
        EXPECT_TRUE(seen.emplace(id, typeClass->name).second) << typeClass->name << " shares " << id;
    }
    for (const ClassPtr& a : classes) {
        for (const ClassPtr& b : classes) {
            ASSERT_EQ(TypeT::inheritsByPrefix(idOf(a), idOf(b)), derivesOrSame(a, b)) << a->name << " is-a " << b->name;
        }
    }
}

// Many subclasses of one class cost about log2 of their number in depth, not one level each.
TEST(TypeIds, WideHierarchiesStayLow) {
    for (const size_t count : {2u, 7u, 64u, 1000u}) {
        FixtureLibrary library;
        std::vector<ClassPtr> classes;
        for (size_t i = 0; i < count; ++i) classes.push_back(library.addClass("W" + std::to_string(10000 + i)));
        compiler::ObjectModel::generateTypeIds();
        const int depthBound = std::bit_width(count - 1);  // ceil(log2(count))
        for (const ClassPtr& typeClass : classes) {
            const int depth = std::bit_width(idOf(typeClass)) - 1;
            EXPECT_LE(depth, depthBound) << count << " subclasses, " << typeClass->name;
        }
    }
}

TEST(TypeIds, TheDeepestPrefixTreeStillFits) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const std::vector<ClassPtr> chain = addChain(library, 62);
    compiler::ObjectModel::generateTypeIds();
    EXPECT_TRUE(TypeT::prefixIds());
    EXPECT_EQ(capture.count(), 0u);
    // Every class is the left child of the one before: its id is the root's 1 shifted by its depth.
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(idOf(chain[i]), uint64_t(1) << (i + 1)) << i;
    EXPECT_EQ(idOf(chain.back()), uint64_t(1) << 62);
}

TEST(TypeIds, TooDeepFallsBackToSequentialIdsAndBack) {
    FixtureLibrary library;
    PrefixRuleGuard guard;
    testing_support::DiagnosticCapture capture;
    const std::vector<ClassPtr> chain = addChain(library, 63);
    const ClassPtr leaf = library.addClass("A");
    compiler::ObjectModel::generateTypeIds();

    EXPECT_FALSE(TypeT::prefixIds());
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].level, 4u);
    EXPECT_EQ(reports[0].message.toStdString(),
              "Class hierarchy is too deep, switching to the classic `is-a` algorithm");
    EXPECT_STREQ(reports[0].location.file.c_str(), "");
    EXPECT_EQ(reports[0].location.line, 0u);
    EXPECT_STREQ(reports[0].checker.function.c_str(), "compiler::ObjectModel::generateTypeIds");
    EXPECT_TRUE(reports[0].related.empty());

    // Pre-order: the root, the whole chain on the left, then the leaf on the right.
    EXPECT_EQ(idOf(library.root), 1u);
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(idOf(chain[i]), i + 2) << i;
    EXPECT_EQ(idOf(leaf), 65u);
    // The is-a test now walks the chains.
    EXPECT_TRUE(TypeT::isNarrower(idOf(chain.back()), idOf(chain.front())));
    EXPECT_TRUE(TypeT::isNarrower(idOf(chain.back()), 1));
    EXPECT_TRUE(TypeT::isNarrower(idOf(chain[5]), idOf(chain[5])));
    EXPECT_FALSE(TypeT::isNarrower(idOf(chain.front()), idOf(chain.back())));
    EXPECT_FALSE(TypeT::isNarrower(idOf(leaf), idOf(chain.front())));

    // A later build of a lower tree goes back to prefix ids, and is-a follows it.
    chain[31]->superclass = library.root;
    capture.clear();
    compiler::ObjectModel::generateTypeIds();
    EXPECT_TRUE(TypeT::prefixIds());
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_TRUE(TypeT::isNarrower(idOf(chain[30]), idOf(chain[0])));
    EXPECT_FALSE(TypeT::isNarrower(idOf(chain[32]), idOf(chain[0])));
    EXPECT_TRUE(TypeT::isNarrower(idOf(chain[62]), idOf(chain[31])));
}

// A project class without a base, such as the class of an instance whose type did not resolve, is
// numbered below the root: no class of the project keeps the id of void.
TEST(TypeIds, ProjectClassesWithoutABaseAreNumberedBelowTheRoot) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const ClassPtr reached = library.addClass("Reached");
    auto rootless = std::make_shared<ClassT>("___1", ClassPtr());
    library.addType(TypeT::create(rootless, object_model::TypeKind::Object));
    library.setTypeId(rootless->getType(), 77);
    ASSERT_TRUE(library.projectClasses().count("___1"));

    compiler::ObjectModel::generateTypeIds();
    EXPECT_NE(idOf(rootless), 0u);
    EXPECT_NE(idOf(rootless), 77u);
    EXPECT_NE(idOf(rootless), idOf(reached));
    EXPECT_TRUE(TypeT::isNarrower(idOf(rootless), idOf(library.type("baseobj")->getClass())));
    EXPECT_FALSE(rootless->superclass);
    EXPECT_EQ(capture.count(), 0u);
}

// Classes whose chain does not end at the root keep the ids they had: a declared cycle ends the
// numbering.
TEST(TypeIds, UnreachableClassesKeepTheirIds) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const ClassPtr reached = library.addClass("Reached");
    const ClassPtr first = library.addClass("CycleA");
    const ClassPtr second = library.addClass("CycleB", first);
    first->superclass = second;

    compiler::ObjectModel::generateTypeIds();
    EXPECT_EQ(idOf(reached), 2u);
    EXPECT_EQ(idOf(first), 0u);
    EXPECT_EQ(idOf(second), 0u);
    EXPECT_TRUE(TypeT::prefixIds());
    EXPECT_EQ(capture.count(), 0u);
    first->superclass.reset();  // the two classes would otherwise keep each other alive
}

}  // namespace
