// The object model's type resolution with "did you mean" suggestions, the searches for similar
// names, and the checks of class names, global method attributes and similar overloads.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "core/string_distance.h"
#include "kestro_program_options.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::ObjectModel;
using compiler::OperatorId;
using compiler::TokenPtr;
using fold_testing::ident;
using fold_testing::inFile;
using fold_testing::keyword;
using fold_testing::op;
namespace Kind = object_model::TypeKind;
namespace Attribute = object_model::MethodAttribute;

// Keeps the texts in list order and drops the location in `first`; a test that cares where an
// entry points reads `first.file` itself.
std::vector<std::string> texts(const compiler::RelatedList& related) {
    std::vector<std::string> lines;
    for (const auto& entry : related) lines.push_back(entry.second.toStdString());
    return lines;
}

// Sets one diagnostic's level code for the scope.
class DiagLevel {
public:
    // The level in force is read in the initialiser list, before the body overwrites it, and the
    // destructor writes that value back. Two objects for the same diagnostic therefore have to end
    // in the reverse order of their creation, or the one that ends last leaves the other's level
    // behind.
    DiagLevel(ProgramOptions::Diagnostic id, int32_t level)
        : m_id(id), m_saved(ProgramOptions::instance()->diagLevels[id]) {
        ProgramOptions::instance()->diagLevels[id] = level;
    }
    ~DiagLevel() { ProgramOptions::instance()->diagLevels[m_id] = m_saved; }

private:
    ProgramOptions::Diagnostic m_id;
    int32_t m_saved;
};

TokenPtr index(std::initializer_list<TokenPtr> children) { return op(OperatorId::Index, children); }

// The rows share one library and one model, so what a row registers stays for the rows after it.
// The private and the removed class get a report of their own and no suggestion.
TEST(ResolveType, NamesAndSuggestions) {
    FixtureLibrary library;
    library.addClass("Window");
    library.addClass("Widget");
    library.addClass("Secret")->isPrivate = true;
    library.addClass("Gone")->removalText = "in 3.0";
    const ObjectModel model;
    struct Row {
        const char* name;
        TokenPtr token;
        const char* result;  // display name, or empty
        std::vector<std::string> reports;
        std::vector<std::string> related;  // of the last report
    };
    // A candidate may be at most half the wanted name's length away, rounded down. `q` gives 0, so
    // nothing is offered; `Widgow` gives 3, and `Widget` and `Window` tie at 2. `list[Nothing]`
    // has 13 characters and allows 6, which is exactly how far `list[int32]` is; moving the row
    // that registers that type below this one would take the suggestion away.
    const Row rows[] = {
        {"built-in", ident("int32"), "int32", {}, {}},
        {"case differs", ident("Int32"), "", {"Cannot resolve type `Int32`"}, {"...  did you mean: `int32`?"}},
        {"one letter", ident("q"), "", {"Cannot resolve type `q`"}, {}},
        {"two candidates", ident("Widgow"), "", {"Cannot resolve type `Widgow`"},
         {"...  did you mean: `Widget` or", "...  `Window`?"}},
        {"private", ident("Secret"), "", {"Type `Secret` is private"}, {}},
        {"removed", ident("Gone"), "", {"Type `Gone` is removed in 3.0"}, {}},
        {"empty", ident(""), "", {"Incomplete type"}, {}},
        {"generic with its own elements", index({ident("list"), ident("var")}), "list", {}, {}},
        {"specialised", index({ident("map"), ident("string"), index({ident("list"), ident("int32")})}),
         "map[string, list[int32]]", {}, {}},
        {"void element", index({ident("list"), ident("void")}), "", {"Incomplete type"}, {}},
        // Permissive compilation leaves the unknown element out; the earlier row registered list[int32].
        {"unknown element", index({ident("list"), ident("Nothing")}), "",
         {"Cannot resolve type `Nothing`", "Cannot resolve type `list[Nothing]`"}, {"...  did you mean: `list[int32]`?"}},
        // Permissive compilation asks only for at least as many elements as the generic has.
        {"more elements than the generic", index({ident("int32"), ident("int32")}), "int32[int32]", {}, {}},
    };
    for (const Row& row : rows) {
        testing_support::DiagnosticCapture capture;
        const TypePtr type = model.resolveType(row.token);
        EXPECT_EQ(type ? type->getName() : std::string(), row.result) << row.name;
        EXPECT_EQ(capture.messages(), row.reports) << row.name;
        // Only the last report's related entries are compared; for an unknown element that is the
        // report about the whole written name, not the one about the element.
        if (capture.count()) {
            EXPECT_EQ(texts(capture.diagnostics().back().related), row.related) << row.name;
            EXPECT_STREQ(capture.diagnostics().back().checker.function.c_str(), "compiler::ObjectModel::resolveType");
        }
    }
    // A specialisation is registered under its written name and found again.
    const TypePtr first = model.resolveType(index({ident("list"), ident("int32")}));
    EXPECT_EQ(library.findType("list[int32]"), first);
    EXPECT_EQ(model.resolveType(index({ident("list"), ident("int32")})), first);
    // In strict compilation an unresolved child stops the whole written name.
    ProgramOptions::instance()->compilationPermissive = false;
    testing_support::DiagnosticCapture capture;
    // The declared form throws after it has reported, while `resolveType` below only returns null;
    // the reports of both are in the same capture.
    EXPECT_THROW(model.resolveDeclaredType(index({ident("list"), ident("Nothing")})), compiler::CompilerError);
    EXPECT_FALSE(model.resolveType(index({ident("real32"), ident("int32")})));
    // The option is shared by the whole process, so it has to be put back. The checks above are
    // EXPECT ones, which go on after a failure and so still reach this line.
    ProgramOptions::instance()->compilationPermissive = true;
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Cannot resolve type `Nothing`", "Cannot resolve type `list[Nothing]`",
                                        "Cannot resolve type `real32[int32]`"}));
}

TEST(ResolveType, NearestNamesAndTheirWording) {
    FixtureLibrary library;
    library.addClass("int33");
    // Five characters allow a distance of 2, and `int8` is that far away, but the names found at 1
    // narrow the limit and drop everything farther.
    const object_model::TypeMap nearest = ObjectModel::forEachType("int34", false);
    EXPECT_EQ(nearest.size(), 3u);  // int32, int33, int64 at distance 1
    EXPECT_EQ(ObjectModel::forEachType("int34", true).size(), 1u);
    EXPECT_TRUE(ObjectModel::forEachType("zzzzzz", false).empty());
    compiler::RelatedList related;
    // With three candidates the lead-in goes on the first entry, and the entries end in a comma,
    // in "or" and in the question mark.
    ObjectModel::addDidYouMean(ObjectModel::listTypeCandidates(nearest), related);
    EXPECT_EQ(texts(related),
              (std::vector<std::string>{"...  did you mean: `int32`,", "...  `int33` or", "...  `int64`?"}));
    compiler::RelatedList none;
    ObjectModel::addDidYouMean({}, none);
    EXPECT_TRUE(none.empty());
}

TEST(SuggestionCollector, KeepsTheCandidatesAtTheBestDistance) {
    FixtureLibrary library;
    ObjectModel::SuggestionCollector collector("abcdefg");  // best distance starts at 3
    const core::SourceInfo nowhere;
    // Offered in turn: `abcdxxx` is 3 away and is taken, `abcdexx` at 2 throws it out and lowers
    // the limit, `abcdeyy` ties at 2 and is kept beside it, and `axxxxxg` at 5 is past the limit.
    for (const char* name : {"abcdxxx", "abcdexx", "abcdeyy", "axxxxxg"}) {
        ObjectModel::addRelatedInfo(collector, std::string(name), nowhere);
    }
    EXPECT_EQ(texts(collector.candidates), (std::vector<std::string>{"'abcdexx'", "'abcdeyy'"}));
    EXPECT_EQ(collector.bestDistance, 2u);

    const ClassPtr box = library.addClass("Box");
    const MethodPtr removed = makeMethod("draw", {library.builtin(Kind::Int32)}, box, Attribute::Removed);
    removed->removalText = "in 2.0";
    removed->deprecationText = "since 1.0";
    const MethodPtr deprecated = makeMethod("drew", {}, box);
    deprecated->deprecationText = "since 1.0";
    PropertyPtr property = makeProperty("drow", library.builtin(Kind::Int32));
    property->deprecationText = "soon";
    // The limit starts at 2. `draw` is 1 away and lowers it, so `drew` and `drow`, both 2 away,
    // come too late; `drawx` ties at 1. The dot in front of a member is added for display and is
    // not measured, or `.drawx` would be 2 away.
    ObjectModel::SuggestionCollector words("drawn");
    ObjectModel::addRelatedInfo(words, removed);
    ObjectModel::addRelatedInfo(words, makeMethod("Draw", {}, box));  // capitals: never offered
    ObjectModel::addRelatedInfo(words, deprecated);
    ObjectModel::addRelatedInfo(words, property, nowhere);
    ObjectModel::addRelatedInfoMember(words, "drawx", nowhere);
    ObjectModel::addRelatedInfo(words, library.builtin(Kind::Int32), nowhere);
    ObjectModel::addRelatedInfoCast(words, library.builtin(Kind::Int32), nowhere);
    EXPECT_EQ(texts(words.candidates), (std::vector<std::string>{"'Box::draw(int32)' (removed in 2.0)", "'.drawx'"}));
    // Three characters allow a distance of 1, which `int8` just meets. The cast and the plain type
    // are separate candidates with wordings of their own, so both stay, in the order they were
    // offered.
    ObjectModel::SuggestionCollector casts("int");
    ObjectModel::addRelatedInfoCast(casts, library.builtin(Kind::Int8), nowhere);
    ObjectModel::addRelatedInfo(casts, library.builtin(Kind::Int8), nowhere);
    ObjectModel::addRelatedInfo(casts, deprecated);
    ObjectModel::addRelatedInfo(casts, property, nowhere);
    EXPECT_EQ(texts(casts.candidates), (std::vector<std::string>{"explicit cast to type `int8`", "`int8`"}));
    // The exact match brings the limit to 0, so `drow`, 1 away, is refused although it is well
    // within the starting limit of 2.
    ObjectModel::SuggestionCollector members("drew");
    ObjectModel::addRelatedInfo(members, deprecated);
    ObjectModel::addRelatedInfo(members, property, nowhere);
    EXPECT_EQ(texts(members.candidates), (std::vector<std::string>{"'Box::drew()' (deprecated since 1.0)"}));
    ObjectModel::SuggestionCollector dotted("drow");
    ObjectModel::addRelatedInfo(dotted, property, nowhere);
    EXPECT_EQ(texts(dotted.candidates), (std::vector<std::string>{"'.drow' (deprecated soon)"}));
}

// Names for the searches compared with measuring every name: short ones over a few bytes, so that
// near names and ties are common, with capitals, "_", a two-byte character and the empty name.
class NameMaker {
public:
    // The whole sequence of names follows from the seed and the order of calls, so one more `pick`
    // anywhere shifts what comes after it. The standard leaves the distribution's algorithm open,
    // so another standard library can make other names from the same seed.
    explicit NameMaker(uint32_t seed) : m_random(seed) {}
    std::string fresh(bool lowerCase = false) {
        // The counts given to `pick` below are the sizes of these two tables and have to change
        // with them. A name has 0 to 8 pieces, the last of which takes two bytes.
        static const char* const kAny[] = {"a", "b", "c", "d", "_", "1", "A", "B", "\xC3\xA9"};
        static const char* const kLower[] = {"a", "b", "c", "d", "_", "1"};
        std::string made;
        for (size_t length = pick(9); length > 0; --length) made += lowerCase ? kLower[pick(6)] : kAny[pick(9)];
        return made;
    }
    // One or two edits away from `from`.
    std::string near(std::string from) {
        // The edits can cancel out, so the result may equal `from`. They work on bytes and can cut
        // the two-byte character in half, which leaves names that are not valid UTF-8.
        for (size_t edits = 1 + pick(2); edits > 0; --edits) {
            const size_t at = from.empty() ? 0 : pick(from.size());
            if (from.empty() || pick(3) == 0) {
                from.insert(at, 1, "abA"[pick(3)]);
            } else if (pick(2) == 0) {
                from.erase(at, 1);
            } else {
                from[at] = "bcB"[pick(3)];
            }
        }
        return from;
    }
    // Gives 0 to `count - 1`. `count` must be at least 1, as 0 would wrap around to the largest
    // `size_t`; `near` tests for an empty name first for that reason.
    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_random); }

private:
    std::mt19937 m_random;
};

// The nearest type names by measuring every name of the library, as the search always did.
object_model::TypeMap measureEveryType(const std::string& wanted, bool classesOnly) {
    object_model::TypeMap candidates;
    uint64_t best = wanted.size() / 2;
    type_library::TypeLibraryImpl::instance()->forEachType([&](const std::string& name, const TypePtr& type) {
        // Skipped before anything is measured, so that a private class near the wanted name does
        // not narrow the distance and hide farther ones that may be offered; the next line does
        // the same for types that are no class.
        if (!type || (type->typeClass && type->typeClass->isPrivate)) return;
        if (classesOnly && type->kind != Kind::Object) return;
        const uint64_t distance = core::string::levenshteinDistance(wanted, name);
        if (distance < best) {
            best = distance;
            candidates.clear();
        }
        if (distance == best) candidates.emplace(name, type);
    });
    return candidates;
}

TEST(SuggestionSearch, NearestTypeNamesAreThoseOfMeasuringEveryName) {
    FixtureLibrary library;
    NameMaker maker(5);
    std::vector<std::string> names;
    // Never emptied: 12 questions join in each round and all of them are asked again, 480 by the
    // last round. An answer kept from an earlier round would fail once a nearer name has been
    // added.
    std::vector<std::string> asked;
    for (int round = 0; round < 40; ++round) {
        // Rounds of a few names and of many, between the same questions asked again.
        for (size_t added = round % 5 == 4 ? 90 : maker.pick(12); added > 0; --added) {
            const std::string name = names.empty() || maker.pick(2) ? maker.fresh() : maker.near(names[maker.pick(names.size())]);
            names.push_back(name);
            switch (maker.pick(4)) {
            case 0: library.addPrimitive(name); break;
            case 1: library.addClass(name)->isPrivate = true; break;
            default: library.addClass(name); break;
            }
        }
        for (int question = 0; question < 12; ++question) {
            const size_t kind = maker.pick(4);
            asked.push_back(kind == 0 || names.empty() ? maker.fresh()
                            : kind == 1                ? asked[maker.pick(asked.size())]
                                                       : maker.near(names[maker.pick(names.size())]));
        }
        for (const std::string& wanted : asked) {
            for (const bool classesOnly : {false, true}) {
                const object_model::TypeMap found = ObjectModel::forEachType(wanted, classesOnly);
                ASSERT_EQ(found, measureEveryType(wanted, classesOnly)) << "'" << wanted << "' round " << round;
            }
        }
    }
}

// Two collectors with the same start get the same candidates, one through the search over all
// global methods and the other method by method. Their texts are compared in order, so the joint
// search also has to offer ties in the order in which `globalMethods()` lists them.
TEST(SuggestionSearch, GlobalMethodsOfferedTogetherAsOneByOne) {
    FixtureLibrary library;
    NameMaker maker(9);
    const TypePtr int32 = library.builtin(Kind::Int32);
    const core::SourceInfo nowhere;
    std::vector<std::string> names;
    for (int round = 0; round < 30; ++round) {
        // Methods added between the questions, some with capitals (never offered), overloads of
        // one name with one or two parameters.
        for (size_t added = maker.pick(20); added > 0; --added) {
            const std::string name =
                names.empty() || maker.pick(2) ? maker.fresh(maker.pick(3) != 0) : maker.near(names[maker.pick(names.size())]);
            names.push_back(name);
            library.addGlobalMethod(maker.pick(2) ? makeMethod(name, {int32}) : makeMethod(name, {int32, int32}));
        }
        for (int question = 0; question < 20; ++question) {
            const std::string wanted = names.empty() || question % 4 == 0 ? maker.fresh()
                                                                         : maker.near(names[maker.pick(names.size())]);
            const size_t parameters = 1 + maker.pick(2);
            // A method with the wrong number of parameters must not count at all: were it measured
            // first, a near one could narrow the distance and push out accepted methods farther
            // away.
            const auto accept = [parameters](const MethodPtr& method) { return method->arguments.size() == parameters; };
            ObjectModel::SuggestionCollector together(wanted);
            ObjectModel::SuggestionCollector oneByOne(wanted);
            // A candidate offered before, as the member methods are before the global ones.
            if (question % 2) {
                // This candidate can lower the distance before the search starts, down to 0 when
                // the edits cancel out, so the search has to go on from the collector's present
                // distance and not from half the length of the name.
                const std::string earlier = maker.near(wanted);
                ObjectModel::addRelatedInfo(together, earlier, nowhere);
                ObjectModel::addRelatedInfo(oneByOne, earlier, nowhere);
            }
            ObjectModel::offerGlobalMethods(together, accept);
            for (const auto& [signature, method] : library.globalMethods()) {
                if (accept(method)) ObjectModel::addRelatedInfo(oneByOne, method);
            }
            ASSERT_EQ(texts(together.candidates), texts(oneByOne.candidates)) << "'" << wanted << "' round " << round;
            ASSERT_EQ(together.bestDistance, oneByOne.bestDistance) << "'" << wanted << "'";
        }
    }
}

TEST(CheckType, ClassNamesMustBeNew) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const TokenPtr earlier = keyword(KeywordId::Define, {ident("baseobj"), ident("Box")});
    // `file` is not read again, but it has to live to the end of the test: a token points to its
    // parent only weakly, and the location compared at the end needs the file above `earlier`.
    const TokenPtr file = inFile(earlier, "a.k");
    library.addType(TypeT::create(std::make_shared<ClassT>(earlier), Kind::Object));
    EXPECT_TRUE(ObjectModel::checkType("Fresh", earlier));
    EXPECT_FALSE(ObjectModel::checkType("Box", keyword(KeywordId::Define, {ident("baseobj"), ident("Box")})));
    EXPECT_FALSE(ObjectModel::checkType("string", keyword(KeywordId::Define, {ident("baseobj"), ident("string")})));
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Class `Box` cannot redeclare", "Class `string` cannot redeclare type `string`"}));
    EXPECT_EQ(texts(capture.diagnostics()[0].related), std::vector<std::string>{"...  previous declaration"});
    EXPECT_STREQ(capture.diagnostics()[0].related[0].first.file.c_str(), "a.k");
}

TEST(CheckGlobalMethodsAttributes, OverridesMatchGlobalEvents) {
    FixtureLibrary library;
    const TypePtr int32 = library.builtin(Kind::Int32);
    const ClassPtr system = library.addClass("system");
    const MethodPtr onKey = makeMethod("on_key", {int32}, system, Attribute::EventDeclaration | Attribute::Static);
    const MethodPtr onQuit = makeMethod("on_quit", {}, system, Attribute::EventDeclaration | Attribute::Static |
                                                                     Attribute::Removed | Attribute::DoNotTrace);
    onQuit->removalText = "in 4.0";
    system->addMethods({{"on_key", onKey}, {"on_quit", onQuit}});
    library.registerGlobalEvents(onKey);
    library.registerGlobalEvents(onQuit);
    // Four global methods follow, one for each outcome: `on_key` matches an event but lacks
    // `override`, `on_kez` has it but matches none, `on_quit` overrides an event that is removed,
    // and `helper` is abstract.
    const MethodPtr missing = makeMethod("on_key", {int32});
    const MethodPtr stray = makeMethod("on_kez", {}, ClassPtr(), Attribute::Override);
    const MethodPtr quit = makeMethod("on_quit", {}, ClassPtr(), Attribute::Override);
    const MethodPtr abstract = makeMethod("helper", {}, ClassPtr(), Attribute::Abstract);
    for (const MethodPtr& method : {missing, stray, quit, abstract}) library.addGlobalMethod(method);

    const DiagLevel missingOverride(ProgramOptions::MissingAttributeOverride, 4);
    const DiagLevel notAllowedOverride(ProgramOptions::NotAllowedAttributeOverride, 4);
    const DiagLevel notAllowedAbstract(ProgramOptions::NotAllowedAttributeAbstract, 3);
    testing_support::DiagnosticCapture capture;
    ObjectModel::checkGlobalMethodsAttributes();
    // The order is that of the names, not that of adding: `helper` came last and is reported
    // first.
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{
                  "Global method 'helper()' cannot have attribute `abstract`",
                  "Method 'on_key(int32)' is missing attribute `override`",
                  "Method 'on_kez()' is not allowed to have attribute `override` as it is not a global event handler",
                  "Method 'on_quit()' cannot override a global event that is removed in 4.0"}));
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    EXPECT_EQ(reports[0].code.toStdString(), "diag-not-allowed-attribute-abstract");
    EXPECT_EQ(texts(reports[1].related),
              std::vector<std::string>{"...  as it is previously declared as a global event"});
    EXPECT_EQ(reports[1].code.toStdString(), "diag-missing-attribute-override");
    EXPECT_EQ(texts(reports[2].related), std::vector<std::string>{"...  did you mean: 'system::on_key(int32)'?"});
    EXPECT_EQ(reports[2].code.toStdString(), "diag-not-allowed-attribute-override");
    // Reported at 5 although the `override` diagnostics are set to 4 here: overriding a removed
    // event does not follow their levels.
    EXPECT_EQ(reports[3].level, 5u);
    // The check also changes the method: `quit` was made with `override` alone and takes
    // `DoNotTrace` over from the event, even though its override was reported.
    EXPECT_TRUE(quit->has(Attribute::DoNotTrace));
}

TEST(CheckSimilarOverloads, NumericTwinsAcrossFilesAndClasses) {
    FixtureLibrary library;
    const TypePtr int32 = library.builtin(Kind::Int32);
    const TypePtr real64 = library.builtin(Kind::Real64);
    const TypePtr real32 = library.builtin(Kind::Real32);
    const TypePtr string = library.builtin(Kind::String);
    const TypePtr var = library.builtin(Kind::Var);
    // Global functions: f(int32) in a.k, f(real64) in b.k; g(...) both in one file; h differs in
    // a non-numeric type.
    std::vector<TokenPtr> files;
    // `files` keeps the token returned for each file alive until the checks are done, as a token's
    // link to its parent is weak and the check has to tell which methods share a file.
    const auto global = [&](const std::string& name, std::initializer_list<TypePtr> types, const std::string& file) {
        const MethodPtr method = makeMethod(name, types);
        method->syntaxNode = keyword(KeywordId::Method, {ident(name)});
        files.push_back(inFile(method->syntaxNode, file));
        library.addGlobalMethod(method);
        return method;
    };
    global("f", {int32}, "a.k");
    global("f", {real64}, "b.k");
    // The pairs of `f` and `g` both differ only in int32 against real64. `f` is reported since its
    // two methods are in different files, `g` is not since both are in `a.k`; `h` and `k` lie in
    // two files but have no numeric difference.
    global("g", {int32, string}, "a.k");
    global("g", {real64, string}, "a.k");
    global("h", {string}, "a.k");
    global("h", {var}, "b.k");
    global("k", {}, "a.k");
    global("k", {}, "b.k");
    // Classes: Base f(int32); Derived adds f(real32) and overrides f(int32); Leaf sees both.
    const ClassPtr base = library.addClass("Base");
    const ClassPtr derived = library.addClass("Derived", base);
    const ClassPtr leaf = library.addClass("Leaf", derived);
    const ClassPtr lone = library.addClass("Lone");
    for (const ClassPtr& project : {base, derived, leaf, lone}) project->engine = false;
    base->addMethods({{"f", makeMethod("f", {int32}, base)}});
    derived->addMethods({{"f", makeMethod("f", {real32}, derived)}, {"f", makeMethod("f", {int32}, derived)}});
    // The same numeric pair within one class gives no report, just as `g` within one file gives
    // none; Derived's `f(real32)` is reported because its twin comes from Base.
    lone->addMethods({{"f", makeMethod("f", {int32}, lone)}, {"f", makeMethod("f", {real32}, lone)}});

    std::optional<DiagLevel> level(std::in_place, ProgramOptions::SimilarOverloads, 4);
    testing_support::DiagnosticCapture capture;
    ObjectModel::checkSimilarOverloads();
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Method 'f(real64)' is similar to its overload",
                                                            "Method 'Derived::f(real32)' is similar to its overload",
                                                            "Method 'Derived::f(real32)' is similar to its overload"}));
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_STREQ(reports[0].location.file.c_str(), "b.k");
    EXPECT_EQ(texts(reports[0].related), std::vector<std::string>{"...  'f(int32)'"});
    EXPECT_EQ(texts(reports[1].related), std::vector<std::string>{"...  'Base::f(int32)'"});
    EXPECT_EQ(reports[1].code.toStdString(), "diag-similar-overloads");

    EXPECT_EQ(reports[1].level, 4u);
    // Ended before `off` begins. If it ended later, its destructor would write the saved level
    // over the 0 that `off` has set.
    level.reset();
    const DiagLevel off(ProgramOptions::SimilarOverloads, 0);
    capture.clear();
    ObjectModel::checkSimilarOverloads();
    EXPECT_EQ(capture.count(), 0u);
}

}  // namespace
