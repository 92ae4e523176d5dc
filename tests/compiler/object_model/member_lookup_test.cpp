// Member lookup through the class chain in its three modes, property and field aliases, and the
// type library's lookups of call candidates, global methods, constants and built-in kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_fixture.h"

namespace {

using namespace om_testing;
using object_model::ChainMode;
namespace Kind = object_model::TypeKind;
namespace Attribute = object_model::MethodAttribute;

class MemberLookup : public testing::Test {
protected:
    MemberLookup() {
        a->addMethods({{"f", aF}, {"f", aStatic}});
        b->addMethods({{"f", bF}});
    }

    FixtureLibrary library;
    TypePtr int32 = library.builtin(Kind::Int32);
    ClassPtr a = library.addClass("A");
    ClassPtr b = library.addClass("B", a);
    MethodPtr aF = makeMethod("f", {int32}, a);
    MethodPtr aStatic = makeMethod("f", {int32, int32}, a, Attribute::Static);
    MethodPtr bF = makeMethod("f", {int32}, b);
};

TEST_F(MemberLookup, MethodBySignatureInEachMode) {
    struct Row {
        ClassPtr on;
        ChainMode mode;
        MethodPtr expected;
    };
    const Row rows[] = {
        {b, ChainMode::DerivedFirst, bF}, {b, ChainMode::BaseFirst, aF},      {b, ChainMode::OwnOnly, bF},
        {a, ChainMode::OwnOnly, aF},      {library.root, ChainMode::DerivedFirst, MethodPtr()},
        {b, static_cast<ChainMode>(7), bF},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.on->findMethod("f(int32)", row.mode), row.expected)
            << row.on->name << " mode " << static_cast<int>(row.mode);
    }
    const ClassPtr c = library.addClass("C", b);
    EXPECT_FALSE(c->findMethod("f(int32)", ChainMode::OwnOnly));
    EXPECT_EQ(c->findMethod("f(int32)", ChainMode::DerivedFirst), bF);
}

TEST_F(MemberLookup, CollectedMethodsGiveWayOnlyToRemovedOnes) {
    const auto collect = [this](ChainMode mode, bool isStatic) {
        object_model::MethodCandidates candidates;
        b->collectMethods(candidates, "f", isStatic, mode);
        return candidates;
    };
    EXPECT_EQ(collect(ChainMode::BaseFirst, false).at("f(int32)"), aF);
    EXPECT_EQ(collect(ChainMode::DerivedFirst, false).at("f(int32)"), bF);
    EXPECT_EQ(collect(ChainMode::OwnOnly, false).size(), 1u);
    const object_model::MethodCandidates statics = collect(ChainMode::DerivedFirst, true);
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(statics.begin()->second, aStatic);
    EXPECT_TRUE(collect(ChainMode::OwnOnly, true).empty());

    aF->attributes |= Attribute::Removed;
    EXPECT_EQ(collect(ChainMode::BaseFirst, false).at("f(int32)"), bF);
    aF->attributes &= ~Attribute::Removed;
    bF->attributes |= Attribute::Removed;
    EXPECT_EQ(collect(ChainMode::DerivedFirst, false).at("f(int32)"), aF);
}

TEST_F(MemberLookup, PropertiesAliasesAndFieldAliases) {
    const PropertyPtr position = makeProperty("position", library.builtin(Kind::Vec3));
    const PropertyPtr x = makeProperty("x", library.builtin(Kind::Real32));
    library.builtin(Kind::Vec3)->getClass()->addProperties({{"x", x}});
    a->addProperties({{"position", position}});
    a->setPropertyAliases({{"pos", position}});
    a->setAliases({{"px", {"position", "x"}}, {"ppx", {"px", "x"}}, {"nox", {"position", "nothing"}}});
    const PropertyPtr hiding = makeProperty("px", int32);
    b->addProperties({{"px", hiding}});

    using Lookup = ClassT::PropertyLookup;
    struct Row {
        ClassPtr on;
        std::string name;
        bool ownOnly;
        Lookup expected;
    };
    const Row rows[] = {
        {a, "position", false, {position, {}}},
        {a, "pos", false, {position, {}}},
        {a, "px", false, {position, x}},
        {a, "ppx", false, {}},   // a field alias of a field alias
        {a, "nox", false, {}},   // the field does not exist
        {b, "px", false, {hiding, {}}},  // the derived class's property hides the alias
        {b, "pos", false, {position, {}}},
        {b, "pos", true, {}},
        {a, "none", false, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.on->findPropertyOrAlias(row.name, row.ownOnly), row.expected) << row.on->name << "." << row.name;
    }
}

// The names that a class's properties find in its ancestors, found for many classes in one walk
// down the hierarchy: the nearest ancestor that has the name answers as the walk up the chain from
// the superclass does; a class on a cycle is left to that walk.
TEST_F(MemberLookup, InheritedNamesAnswerAsTheWalkUp) {
    using Names = object_model::InheritedNames<Compiler>;
    const PropertyPtr position = makeProperty("position", library.builtin(Kind::Vec3));
    library.builtin(Kind::Vec3)->getClass()->addProperties({{"x", makeProperty("x", library.builtin(Kind::Real32))}});
    a->addProperties({{"position", position}});
    a->setPropertyAliases({{"pos", position}});
    a->setAliases({{"px", {"position", "x"}}});
    b->addProperties({{"size", makeProperty("size", int32)}});
    const ClassPtr c = library.addClass("C", b);
    const ClassPtr d = library.addClass("D", a);
    const ClassPtr e = library.addClass("E");
    const ClassPtr f = library.addClass("F", e);
    e->superclass = f;  // E and F inherit each other
    for (const ClassPtr& declaring : {c, d}) {
        for (const char* name : {"position", "pos", "px", "size", "own"}) {
            declaring->addProperties({{name, makeProperty(name, int32)}});
        }
    }
    e->addProperties({{"size", makeProperty("size", int32)}});
    f->addProperties({{"size", makeProperty("size", int32)}});

    struct Row {
        ClassPtr on;
        const char* name;
        bool reached;
        ClassPtr nearest;
    };
    const Row rows[] = {
        {c, "position", true, a}, {c, "pos", true, a}, {c, "px", true, a}, {c, "size", true, b}, {c, "own", true, {}},
        {d, "position", true, a}, {d, "size", true, {}},  // B is D's sibling, not its ancestor
        {b, "size", true, {}},    {e, "size", false, {}},
    };
    const Names inherited({a, b, c, d, e, f}, Names::Names::Properties);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.on->name + "." + row.name);
        Names::Found found;
        ASSERT_EQ(inherited.find(row.on.get(), row.name, found), row.reached);
        if (!row.reached) continue;
        EXPECT_EQ(found.nearest, row.nearest.get());
        EXPECT_EQ(found.nearest ? found.nearest->findPropertyOrAlias(row.name, true) : ClassT::PropertyLookup(),
                  row.on->superclass->findPropertyOrAlias(row.name, false));
    }
    e->superclass.reset();
}

// By signatures: the nearest and the root-most ancestor that declare a method's signature, the
// ends of the chain that collectSameSignature walks, and the nearest engine class above.
TEST_F(MemberLookup, InheritedSignaturesAreTheEndsOfTheOverrideChain) {
    using Names = object_model::InheritedNames<Compiler>;
    const ClassPtr c = library.addClass("C", b);
    const ClassPtr d = library.addClass("D", c);
    const ClassPtr e = library.addClass("E");
    for (const ClassPtr& level : {a, b, c, d, e}) level->indexMethods();
    c->engine = false;
    d->engine = false;
    d->addMethods({{"f", makeMethod("f", {int32}, d)}, {"g", makeMethod("g", {}, d)}});
    d->indexMethods();
    e->addMethods({{"f", makeMethod("f", {int32}, e)}});
    e->indexMethods();
    const Names inherited({d, e}, Names::Names::Signatures);
    struct Row {
        ClassPtr on;
        const char* signature;
        ClassPtr nearest;
        ClassPtr root;
        ClassPtr engine;
    };
    const Row rows[] = {
        {d, "f(int32)", b, a, b},
        {d, "g()", {}, {}, b},
        {e, "f(int32)", {}, {}, library.root},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.on->name + "." + row.signature);
        Names::Found found;
        ASSERT_TRUE(inherited.find(row.on.get(), row.signature, found));
        EXPECT_EQ(found.nearest, row.nearest.get());
        EXPECT_EQ(found.root, row.root.get());
        EXPECT_EQ(found.engine, row.engine.get());
        std::vector<MethodPtr> chain;
        row.on->collectSameSignature(chain, row.signature, true);
        ASSERT_EQ(chain.empty(), !row.nearest);
        if (chain.empty()) continue;
        EXPECT_EQ(chain.front()->getOwner(), row.nearest);
        EXPECT_EQ(chain.back()->getOwner(), row.root);
    }
}

TEST_F(MemberLookup, LibraryLookups) {
    const MethodPtr global = makeMethod("f", {int32, int32});
    const MethodPtr other = makeMethod("f", {library.builtin(Kind::String)});
    library.addGlobalMethod(global);
    library.addGlobalMethod(other);
    library.indexStaticMethods();
    const object_model::MethodCandidates candidates = library.findMethodCandidates("f");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates.at("f(int32, int32)"), global);  // hides the static method of that signature
    EXPECT_EQ(candidates.at("f(string)"), other);
    EXPECT_TRUE(library.findMethodCandidates("g").empty());
    EXPECT_EQ(library.findGlobalMethod("f(string)"), other);
    EXPECT_FALSE(library.findGlobalMethod("___main()"));

    const ConstantPtr limit = std::make_shared<ConstantT>("LIMIT", int32, core::Var(int32_t(9)), "");
    EXPECT_TRUE(library.addConstant("LIMIT", limit).second);
    EXPECT_FALSE(library.addConstant("LIMIT", limit).second);
    EXPECT_EQ(library.findConstant("LIMIT"), limit);
    EXPECT_FALSE(library.findConstant("limit"));

    EXPECT_EQ(library.getBuiltinType(Kind::Object), library.root->getType());
    EXPECT_FALSE(library.getBuiltinType(34));
    EXPECT_EQ(library.findType("A"), a->getType());
    EXPECT_EQ(library.projectClasses().at("B"), b);
}

TEST_F(MemberLookup, StaticIndexOnlyKnowsStaticMethods) {
    library.indexStaticMethods();
    const object_model::MethodCandidates candidates = library.findMethodCandidates("f");
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.begin()->second, aStatic);
}

// The static index keeps, for a name, the classes in type-name order and each class's chain
// nearest first; among static methods of one signature the first of that order is the candidate.
TEST_F(MemberLookup, StaticIndexKeepsTheOrderOfTypesAndChains) {
    const ClassPtr z = library.addClass("Z", a);
    const ClassPtr m = library.addClass("M");
    const MethodPtr zStatic = makeMethod("f", {int32, int32}, z, Attribute::Static);
    const MethodPtr mStatic = makeMethod("f", {int32, int32}, m, Attribute::Static);
    const MethodPtr zOther = makeMethod("g", {}, z, Attribute::Static);
    z->addMethods({{"f", zStatic}, {"g", zOther}});
    m->addMethods({{"f", mStatic}});
    // Entries for "f": A's, B's chain (A's again), M's, then Z's chain (Z's, A's).
    library.indexStaticMethods();
    EXPECT_EQ(library.findMethodCandidates("f").at("f(int32, int32)"), aStatic);
    EXPECT_EQ(library.findMethodCandidates("g").at("g()"), zOther);

    // Without A's, M's comes before Z's.
    a->methodsByName.clear();
    a->methodsBySignature.clear();
    library.indexStaticMethods();
    EXPECT_EQ(library.findMethodCandidates("f").at("f(int32, int32)"), mStatic);
    // The index is made anew each time: nothing of the earlier one is left.
    z->methodsByName.clear();
    m->methodsByName.clear();
    library.indexStaticMethods();
    EXPECT_TRUE(library.findMethodCandidates("f").empty());
    EXPECT_EQ(library.findMethodCandidates("g").size(), 0u);
}

}  // namespace
