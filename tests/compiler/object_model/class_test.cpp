// Classes: construction from declarations, bulk and single filling with their clash reports,
// the chain lookups, and chains that turn back on themselves.
#include <gtest/gtest.h>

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
using fold_testing::inFile;
using fold_testing::keyword;
namespace Kind = object_model::TypeKind;

// Changes the given token itself and hands it back, so the call can wrap a token that is still
// being built. Only the line of this one token is set; its children keep theirs.
TokenPtr onLine(TokenPtr token, uint64_t line) {
    token->position.setLine(line);
    return token;
}

// Puts the base type first and the name second, the order the class constructor reads them in:
// `Window` and `main` give an instance named `main`. There is no body child, so tests built on
// this add members by hand.
TokenPtr declaration(uint32_t keywordId, const std::string& base, const std::string& name, uint64_t line = 1) {
    return onLine(keyword(keywordId, {ident(base), ident(name)}), line);
}

TEST(Class, FromDeclarations) {
    testing_support::DiagnosticCapture capture;
    const auto define = std::make_shared<ClassT>(declaration(KeywordId::Define, "baseobj", "__Shape"));
    EXPECT_EQ(define->name, "__Shape");
    EXPECT_FALSE(define->isInstance);
    EXPECT_FALSE(define->engine);
    // Leading underscores do not hide a class that comes from a declaration: `__Shape` stays at 0,
    // while the name constructor further down gives `__hidden` a 2.
    EXPECT_EQ(define->visibility, 0u);
    const auto instance = std::make_shared<ClassT>(declaration(KeywordId::Instance, "Window", "main"));
    EXPECT_EQ(instance->name, "main");
    EXPECT_TRUE(instance->isInstance);
    TokenPtr builtIn = declaration(KeywordId::Define, "baseobj", "Engine");
    // The flag has to be set before the class is constructed, because the constructor reads it. A
    // built-in declaration then leaves the name empty, and without a report, even though the token
    // carries `Engine`.
    builtIn->builtIn = true;
    EXPECT_EQ(std::make_shared<ClassT>(builtIn)->name, "");
    EXPECT_EQ(capture.count(), 0u);

    const TokenPtr incomplete = declaration(KeywordId::Define, "baseobj", "", 3);
    // A token refers to its parent weakly, so the file token is kept in a local. The report takes
    // `a.k` from it while the class is being constructed.
    const TokenPtr file = inFile(incomplete, "a.k");
    EXPECT_EQ(std::make_shared<ClassT>(incomplete)->name, "");
    ASSERT_EQ(capture.count(), 1u);
    const compiler::Diagnostic report = capture.diagnostics().front();
    EXPECT_EQ(report.message.toStdString(), "Incomplete class declaration");
    EXPECT_STREQ(report.location.file.c_str(), "a.k");
    EXPECT_EQ(report.location.line, 3u);
    EXPECT_STREQ(report.checker.function.c_str(), "object_model::Class<struct object_model::Compiler>::Class");

    // Engine classes take their visibility from the name.
    EXPECT_EQ(std::make_shared<ClassT>("__hidden", ClassPtr())->visibility, 2u);
    // The constructor that takes a name and a superclass marks the class as an engine class; the
    // one that takes a declaration token leaves the mark off.
    EXPECT_TRUE(std::make_shared<ClassT>("x", ClassPtr())->engine);
}

TEST(Class, BulkFillingKeepsTheFirstOfAName) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const ClassPtr box = library.addClass("Box");
    const PropertyPtr first = makeProperty("size", library.builtin(Kind::Int32));
    // The type differs from the first one on purpose: a clash is decided by the name alone, and
    // the earlier entry stays in the map.
    const PropertyPtr second = makeProperty("size", library.builtin(Kind::Real32));
    box->addProperties({{"size", first}, {"size", second}});
    EXPECT_EQ(box->properties.at("size"), first);
    EXPECT_EQ(first->getOwner(), box);
    // The property that lost its place is still linked to the class. `addProperty` behaves
    // differently: one it refuses gets no owner.
    EXPECT_EQ(second->getOwner(), box);

    const TypePtr int32 = library.builtin(Kind::Int32);
    const MethodPtr f1 = makeMethod("f", {int32}, box);
    // Same name and same parameter types as `f1`, so both have the signature `f(int32)`. A
    // different parameter list would make it an overload and no clash.
    const MethodPtr f2 = makeMethod("f", {int32}, box);
    const MethodPtr g = makeMethod("g", {}, box);
    box->addMethods({{"f", f1}, {"g", g}, {"f", f2}});
    EXPECT_EQ(box->methodsBySignature.at("f(int32)"), f1);
    // The two indexes treat the duplicate differently. By signature there are two entries,
    // `f(int32)` and `g()`, with `f1` kept; by name both `f1` and `f2` remain under `f`.
    EXPECT_EQ(box->methodsBySignature.size(), 2u);
    EXPECT_EQ(box->methodsByName.count("f"), 2u);
    EXPECT_EQ(box->methodsByName.find("f")->second, f1);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Method 'f(int32)' cannot redeclare"});
    // Indexing again meets each method's own entry: only the true duplicate is reported again.
    box->indexMethods();
    // The list now holds two messages, one from `addMethods` and one from `indexMethods`. If a
    // method were taken for a clash with itself, `f1` and `g` would add more.
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Method 'f(int32)' cannot redeclare",
                                                            "Method 'f(int32)' cannot redeclare"}));

    ClassT::Constants constants{{"A", std::make_shared<ConstantT>("A", int32, core::Var(int32_t(1)), "")}};
    box->setConstants(std::move(constants));
    // The constant is created without an owner and gets it when the map is handed over. The link
    // is weak, so class and constant do not keep each other alive.
    EXPECT_EQ(box->constants.at("A")->owner.lock(), box);
    EXPECT_EQ(box->findConstant("A")->value, core::Var(int32_t(1)));

    ClassT::Properties aliases{{"sz", first}};
    box->setPropertyAliases(std::move(aliases));
    // Passes the class its own map as the source of the move. A plain move of a standard container
    // onto itself leaves its content unspecified, so the setter has to cope with this case for the
    // one alias to survive.
    ClassT::Properties& own = const_cast<ClassT::Properties&>(box->propertyAliases());
    box->setPropertyAliases(std::move(own));
    EXPECT_EQ(box->propertyAliases().size(), 1u);

    // An object on the stack has no shared pointer that owns it, so the class cannot hand out the
    // owner link its members need, and filling it throws. Classes must be created with
    // `make_shared` before they are filled.
    ClassT unowned;
    EXPECT_THROW(unowned.addProperties({{"x", first}}), std::bad_weak_ptr);
}

TEST(Class, AddConstantReportsRedeclarations) {
    testing_support::DiagnosticCapture capture;
    const auto box = std::make_shared<ClassT>(declaration(KeywordId::Define, "baseobj", "Box"));
    // Builds type, name and value in the order of a constant declaration. The line is a parameter
    // so that each report can be traced to the constant that caused it.
    const auto constant = [](const std::string& name, uint64_t line) {
        return std::make_shared<ConstantT>(
            onLine(keyword(KeywordId::Constant, {ident("int32"), ident(name), ident("x")}), line));
    };
    const ConstantPtr first = constant("A", 2);
    EXPECT_TRUE(box->addConstant(first));
    EXPECT_FALSE(box->addConstant(constant("A", 5)));
    EXPECT_EQ(box->constants.at("A"), first);
    // Nameless constants while the user types: the first is kept, a second one is reported.
    EXPECT_TRUE(box->addConstant(constant("", 6)));
    // Returns true although it is reported, unlike the clash of `A` above. The result of
    // `addConstant` therefore does not tell whether a diagnostic was written.
    EXPECT_TRUE(box->addConstant(constant("", 7)));
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message.toStdString(), "Constant 'A' cannot redeclare");
    EXPECT_EQ(reports[0].location.line, 5u);
    EXPECT_EQ(relatedLines(reports[0]), std::vector<std::string>{"2:1 ...  previous declaration"});
    EXPECT_EQ(reports[1].message.toStdString(), "Incomplete constant");
    EXPECT_EQ(reports[1].location.line, 7u);
}

TEST(Class, AddPropertyNamesTheEarlierDeclaration) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const auto box = std::make_shared<ClassT>(declaration(KeywordId::Instance, "Window", "box", 1));
    const auto property = [](const std::string& name, uint64_t line) {
        return std::make_shared<PropertyT>(onLine(keyword(KeywordId::Property, {ident("int32"), ident(name)}), line));
    };
    const PropertyPtr a = property("a", 2);
    const PropertyPtr b = property("b", 3);
    const PropertyPtr c = property("c", 4);
    for (const PropertyPtr& added : {a, b, c}) EXPECT_TRUE(box->addProperty(added));
    // The index is the number of properties added before: `a` gets 0, `b` 1 and `c` 2. It follows
    // the order of the calls, not the names.
    EXPECT_EQ(a->index, 0u);
    EXPECT_EQ(c->index, 2u);
    EXPECT_EQ(c->getOwner(), box);
    EXPECT_TRUE(box->addProperty(property("", 5)));  // incomplete: dropped silently
    EXPECT_EQ(box->properties.size(), 3u);

    const PropertyPtr again = property("b", 6);
    EXPECT_FALSE(box->addProperty(again));
    // The clash is found before the owner is set, so a refused property is left untouched.
    EXPECT_FALSE(again->getOwner());

    // Aliases that only the type library declares give the other two reasons.
    const ClassPtr vertex = library.addClass("vertexish");
    const PropertyPtr texcoord = makeProperty("texcoord0", library.builtin(Kind::Vec2));
    const PropertyPtr x = makeProperty("x", library.builtin(Kind::Real32));
    library.builtin(Kind::Vec2)->getClass()->addProperties({{"x", x}});
    vertex->addProperties({{"texcoord0", texcoord}});
    // `uv0` stands for a whole property, while `u` on the next line stands for a field inside one.
    // They live in separate tables, and `addProperty` must look in both, since each leads to its
    // own reason in the report.
    vertex->setPropertyAliases({{"uv0", texcoord}});
    vertex->setAliases({{"u", {"texcoord0", "x"}}});
    EXPECT_FALSE(vertex->addProperty(property("uv0", 7)));
    EXPECT_FALSE(vertex->addProperty(property("u", 8)));
    // A name only the superclass declares is no clash.
    const ClassPtr derived = library.addClass("derived", vertex);
    EXPECT_TRUE(derived->addProperty(property("texcoord0", 9)));

    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    // One report each for `b`, `uv0` and `u`. The nameless property and the redeclared `texcoord0`
    // in the derived class must not add to them.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].message.toStdString(), "Cannot declare property 'b'");
    EXPECT_EQ(reports[0].location.line, 6u);
    EXPECT_STREQ(reports[0].checker.function.c_str(), "object_model::Class<struct object_model::Compiler>::addProperty");
    EXPECT_EQ(relatedLines(reports[0]), (std::vector<std::string>{"1:1 ...  in instance `box`",
                                                                  "3:1 ...  because property was declared earlier"}));
    EXPECT_EQ(reports[1].related.at(0).second.toStdString(), "...  in class `vertexish`");
    EXPECT_EQ(reports[1].related.at(1).second.toStdString(),
              "...  because an alias to property 'texcoord0' was declared earlier");
    EXPECT_EQ(reports[2].related.at(1).second.toStdString(),
              "...  because an alias to field 'x' of property 'texcoord0' was declared earlier");
}

TEST(Class, ChainQueries) {
    FixtureLibrary library;
    const ClassPtr base = library.addClass("Base");
    const ClassPtr derived = library.addClass("Derived", base);
    const PropertyPtr baseSize = makeProperty("size", library.builtin(Kind::Int32));
    const PropertyPtr ownSize = makeProperty("size", library.builtin(Kind::Int32));
    const PropertyPtr width = makeProperty("width", library.builtin(Kind::Int32));
    base->addProperties({{"size", baseSize}, {"width", width}});
    // The alias `size` points at `width` although a real `size` exists. If aliases were searched
    // first, the lookup on `base` below would return `width`.
    base->setPropertyAliases({{"w", width}, {"size", width}});
    base->setAliases({{"sx", {"size", "x"}}});
    derived->addProperties({{"size", ownSize}});

    EXPECT_EQ(derived->findProperty("size"), ownSize);  // the class before its superclass
    EXPECT_EQ(base->findProperty("size"), baseSize);    // a property before an alias
    EXPECT_EQ(derived->findProperty("w"), width);       // an alias gives the aliased property
    EXPECT_FALSE(derived->findProperty("nothing"));
    EXPECT_EQ(derived->findAlias("sx"), (ClassT::FieldAlias{"size", "x"}));
    // A failed search gives a default-constructed pair and no error, so a caller has to compare
    // with that to learn that nothing was found.
    EXPECT_EQ(library.root->findAlias("sx"), ClassT::FieldAlias());

    EXPECT_TRUE(derived->inheritsFrom(base));
    EXPECT_TRUE(derived->inheritsFrom(library.root));
    // The relation is strict: a class does not inherit from itself. Code that wants "same or
    // derived" has to test for equality as well.
    EXPECT_FALSE(derived->inheritsFrom(derived));
    EXPECT_FALSE(base->inheritsFrom(derived));
    // An empty base pointer counts as inherited from, so a caller that must tell a missing base
    // apart has to check for it first.
    EXPECT_TRUE(derived->inheritsFrom(ClassPtr()));

    const TypePtr int32 = library.builtin(Kind::Int32);
    const MethodPtr baseF = makeMethod("f", {int32}, base);
    const MethodPtr baseMake = makeMethod("make", {}, base, object_model::MethodAttribute::Static);
    const MethodPtr ownF = makeMethod("f", {int32}, derived);
    base->addMethods({{"f", baseF}, {"make", baseMake}});
    derived->addMethods({{"f", ownF}});
    ClassT::MethodsBySignature instanceMethods;
    // With false, static methods are left out, so `make()` is missing. `f(int32)` exists in both
    // classes under one signature, and the derived one takes the place.
    derived->collectMethodsBySignature(instanceMethods, false);
    EXPECT_EQ(instanceMethods.at("f(int32)"), ownF);
    EXPECT_EQ(instanceMethods.count("make()"), 0u);
    ClassT::MethodsByName statics;
    // `Derived` has no static method of its own; the single entry comes from `Base`, which shows
    // that the walk goes up the chain.
    derived->collectStaticMethods(statics);
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(statics.begin()->second, baseMake);
}

// A project that declares A below B and B below A: every walk up the chain ends.
TEST(Class, ChainsThatTurnBackOnThemselvesEnd) {
    FixtureLibrary library;
    const ClassPtr a = library.addClass("A");
    const ClassPtr b = library.addClass("B", a);
    // The loop can only be closed after both classes exist. It also replaces the link from `A` to
    // the root, which is why `A` no longer inherits from the root below.
    a->superclass = b;
    const TypePtr int32 = library.builtin(Kind::Int32);
    // All members hang on `B` while the queries start at `A`. A hit therefore takes one step up,
    // and a miss has to go round to `A` again and stop there.
    b->addProperties({{"p", makeProperty("p", int32)}});
    b->setConstants({{"K", std::make_shared<ConstantT>("K", int32, core::Var(int32_t(3)), "")}});
    const MethodPtr f = makeMethod("f", {}, b);
    b->addMethods({{"f", f}});

    EXPECT_FALSE(a->inheritsFrom(library.root));
    EXPECT_TRUE(a->inheritsFrom(b));
    EXPECT_FALSE(a->findProperty("q"));
    EXPECT_TRUE(a->findProperty("p"));
    EXPECT_EQ(a->findAlias("q"), ClassT::FieldAlias());
    EXPECT_EQ(a->findConstant("K")->value, core::Var(int32_t(3)));
    EXPECT_FALSE(a->findConstant("L"));
    for (const auto mode : {object_model::ChainMode::BaseFirst, object_model::ChainMode::DerivedFirst}) {
        EXPECT_EQ(a->findMethod("f()", mode), f);
        EXPECT_FALSE(a->findMethod("g()", mode));
        object_model::MethodCandidates candidates;
        a->collectMethods(candidates, "f", false, mode);
        // `f` must be collected once: a walk that entered `B` a second time would add it again.
        EXPECT_EQ(candidates.size(), 1u);
    }
    EXPECT_FALSE(a->findPropertyOrAlias("q", false).first);
    ClassT::MethodsBySignature all;
    a->collectMethodsBySignature(all, false);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(object_model::ClassChain<Compiler>::of(a.get()).size(), 2u);
    library.indexStaticMethods();
    // `f` was made without the static attribute, so the index of static methods has no candidate
    // for it, and building that index must also end on the loop.
    EXPECT_TRUE(library.findMethodCandidates("f").empty());
    // The id routines on classes without prefix ids walk the same chains.
    library.setTypeId(a->getType(), 7);
    library.setTypeId(b->getType(), 8);
    // This switch is shared by all types, not held per library, so it has to be turned on again
    // before the test ends or later tests would run in the other mode.
    TypeT::setPrefixIds(false);
    EXPECT_TRUE(TypeT::isNarrower(7, 8));
    EXPECT_FALSE(TypeT::isNarrower(7, 1));
    // `A` (7) is below `B` (8), so the common type is 8. When the walk meets no common type, as on
    // the next line, the answer is 0.
    EXPECT_EQ(TypeT::commonTypeOf(7, 8), 8u);
    EXPECT_EQ(TypeT::commonTypeOf(7, 1), 0u);
    TypeT::setPrefixIds(true);
    a->superclass.reset();  // the two classes would otherwise keep each other alive
}

// A chain walk visits every class once, nearest first, and ends at the root or before the first
// class that would come again, whatever the lengths of the lead into a loop and of the loop.
TEST(Class, ChainWalksVisitEveryClassOnce) {
    struct Row {
        size_t lead;  // classes before the loop
        size_t loop;  // classes of the loop (0: the chain ends at a root)
    };
    // `{3, 0}` is a plain chain of four classes, `{0, 1}` a class that is its own superclass, and
    // `{1, 2}` one class that leads into a loop of two.
    const std::vector<Row> rows = {{0, 0}, {3, 0}, {0, 1}, {0, 2}, {1, 1},  {1, 2},
                                   {2, 1}, {4, 3}, {3, 7}, {9, 2}, {0, 64}, {50, 13}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.lead) + " + " + std::to_string(row.loop));
        std::vector<std::shared_ptr<ClassT>> classes;
        // The extra class is the root when there is no loop. With a loop it drops out: for `{1,
        // 2}` there are C0 to C3, `distinct` is 3, and C2 is turned from C3 back to C1, so C0, C1,
        // C2 are expected.
        for (size_t i = 0; i < row.lead + row.loop + 1; ++i) {
            classes.push_back(std::make_shared<ClassT>("C" + std::to_string(i), ClassPtr()));
        }
        // C0 -> C1 -> ...; the last class of the loop turns back to its first, or the chain ends at
        // the last class.
        for (size_t i = 0; i + 1 < classes.size(); ++i) classes[i]->superclass = classes[i + 1];
        const size_t distinct = row.loop ? row.lead + row.loop : classes.size();
        if (row.loop) classes[distinct - 1]->superclass = classes[row.lead];
        std::vector<const ClassT*> expected;
        for (size_t i = 0; i < distinct; ++i) expected.push_back(classes[i].get());
        EXPECT_EQ(object_model::ClassChain<Compiler>::of(classes.front().get()), expected);
        // Superclass links own their target, so a loop would keep its classes alive after the
        // vector is gone. Cutting the links comes after the comparison, which needs them.
        for (const auto& linked : classes) linked->superclass.reset();
    }
}

// A long chain held only by its classes' superclass links goes at once when its last class does,
// without a destructor inside the next for every class of the chain.
TEST(Class, ALongChainIsFreedWithoutRecursion) {
    std::shared_ptr<ClassT> last = std::make_shared<ClassT>("C0", ClassPtr());
    // Watches the far end of the chain without owning it. It expires only when the release has
    // passed through all the classes in between.
    const std::weak_ptr<ClassT> first = last;
    // Assigning the new class to `last` drops the local's hold on the previous one, so each class
    // is then owned by its successor alone. Destroying such a chain link by link would nest 200000
    // destructors and could exhaust the stack.
    for (size_t i = 1; i < 200000; ++i) last = std::make_shared<ClassT>("C" + std::to_string(i), last);
    last.reset();
    EXPECT_TRUE(first.expired());
}

TEST(Class, ClearDocumentationReachesMembers) {
    FixtureLibrary library;
    const ClassPtr box = library.addClass("Box");
    const MethodPtr f = makeMethod("f", {library.builtin(Kind::Int32)}, box);
    f->documentation = "does f";
    f->arguments.front().documentation = "the number";
    const PropertyPtr p = makeProperty("p", library.builtin(Kind::Int32));
    p->documentation = "a property";
    box->documentation = "a box";
    box->addMethods({{"f", f}});
    box->addProperties({{"p", p}});
    box->clearDocumentation();
    // The joined text is empty only if all four parts are. The argument's text is included because
    // it sits one level deeper, inside the method.
    EXPECT_EQ(box->documentation + f->documentation + f->arguments.front().documentation + p->documentation, "");
}

TEST(Class, SmallQueries) {
    FixtureLibrary library;
    const ClassPtr stobj = library.addClass("stobj");
    const ClassPtr middle = library.addClass("Middle", stobj);
    const ClassPtr leaf = library.addClass("Leaf", middle);
    const ClassPtr other = library.addClass("Other");
    EXPECT_TRUE(stobj->derivesFromStobj());
    EXPECT_TRUE(leaf->derivesFromStobj());
    // Asking here fixes the answer for `Other` before its superclass changes on the next line. A
    // superclass must therefore be set before this question is first asked.
    EXPECT_FALSE(other->derivesFromStobj());
    other->superclass = stobj;
    EXPECT_FALSE(other->derivesFromStobj());  // the first answer is kept
    // A chain that turns back on itself ends the walk.
    const ClassPtr a = library.addClass("A");
    const ClassPtr b = library.addClass("B", a);
    a->superclass = b;
    EXPECT_FALSE(a->derivesFromStobj());
    a->superclass.reset();

    const TokenPtr aliasLine = ident("uv0");
    other->aliasTokens.emplace("uv0", aliasLine);
    EXPECT_EQ(other->lookupMember("uv0"), aliasLine);
    // Names are compared with their case, so `UV0` does not find `uv0`, and a miss gives an empty
    // token.
    EXPECT_FALSE(other->lookupMember("UV0"));
    EXPECT_FALSE(leaf->lookupMember("uv0"));
    EXPECT_EQ(leaf->sharedFromThis(), leaf);
    EXPECT_THROW(ClassT().sharedFromThis(), std::bad_weak_ptr);

    const TypePtr int32 = library.builtin(Kind::Int32);
    const MethodPtr baseF = makeMethod("f", {int32}, middle);
    const MethodPtr baseG = makeMethod("g", {}, middle);
    const MethodPtr leafF = makeMethod("f", {int32}, leaf);
    const MethodPtr leafF2 = makeMethod("f", {}, leaf);
    middle->addMethods({{"f", baseF}, {"g", baseG}});
    leaf->addMethods({{"f", leafF}, {"f", leafF2}});
    // The signature starts with the owner's name, so the lines show which class's method won and
    // not just that one was found.
    const auto names = [](const ClassT::MethodsByName& grouped) {
        std::vector<std::string> lines;
        for (const auto& [name, method] : grouped) lines.push_back(method->signature());
        return lines;
    };
    // `f(int32)` exists in both classes, and the mode decides who keeps it: `Middle` with the base
    // first, `Leaf` with the derived class first. `f()` and `g()` have no rival and appear either
    // way. `Leaf::f()` comes first although it was added after `f(int32)`, so the order within a
    // name is not that of adding.
    EXPECT_EQ(names(leaf->groupMethodsByName(false, object_model::ChainMode::BaseFirst)),
              (std::vector<std::string>{"Leaf::f()", "Middle::f(int32)", "Middle::g()"}));
    EXPECT_EQ(names(leaf->groupMethodsByName(false, object_model::ChainMode::DerivedFirst)),
              (std::vector<std::string>{"Leaf::f()", "Leaf::f(int32)", "Middle::g()"}));
    // A removed method does not hold its signature: even with the base first, `f(int32)` now goes
    // to `Leaf`. The attribute is set after the methods were added, so grouping has to read it at
    // the time of the call.
    baseF->attributes |= object_model::MethodAttribute::Removed;
    EXPECT_EQ(names(leaf->groupMethodsByName(false, object_model::ChainMode::BaseFirst)),
              (std::vector<std::string>{"Leaf::f()", "Leaf::f(int32)", "Middle::g()"}));
    // With true, static methods are asked for, and none of the methods here is static.
    EXPECT_TRUE(leaf->groupMethodsByName(true, object_model::ChainMode::BaseFirst).empty());

    const TokenPtr body = ident("body");
    leaf->setConstructorBody(body);
    EXPECT_EQ(leaf->constructorBody, body);
}

}  // namespace
