// The override rules of a class's methods and the attribute fixes that come with them, on an
// engine class X with events and a script chain X <- A <- B.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "kestro_program_options.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using fold_testing::ident;
using fold_testing::keyword;
namespace Kind = object_model::TypeKind;
namespace Attribute = object_model::MethodAttribute;

// Sets the four levels of the method checks and the legacy mode for the scope.
class CheckSettings {
public:
    // Program options are process-wide, so the previous values are kept here: the legacy flag in
    // the initializer list, before the body overwrites it, and each level just before it is
    // replaced.
    CheckSettings(int32_t level, bool legacy) : m_savedLegacy(ProgramOptions::instance()->legacyMode) {
        for (const auto id : kIds) {
            m_saved.push_back(ProgramOptions::instance()->diagLevels[id]);
            ProgramOptions::instance()->diagLevels[id] = level;
        }
        ProgramOptions::instance()->legacyMode = legacy;
    }
    // Runs at the end of the scope, also when a failed ASSERT leaves the test early, so changed
    // levels do not leak into later tests. Saved levels are matched to ids by index.
    ~CheckSettings() {
        for (size_t i = 0; i < kIds.size(); ++i) ProgramOptions::instance()->diagLevels[kIds[i]] = m_saved[i];
        ProgramOptions::instance()->legacyMode = m_savedLegacy;
    }

private:
    // Both loops run over this array, so its order ties each id to its entry in m_saved. An id
    // added here is saved, set and restored without further changes, apart from the array size.
    static constexpr std::array<ProgramOptions::Diagnostic, 4> kIds = {
        ProgramOptions::NotAllowedAttributeOverride, ProgramOptions::PossibleEventHandler,
        ProgramOptions::MissingAttributeOverride, ProgramOptions::NotAllowedAttributeAbstract};
    std::vector<int32_t> m_saved;
    bool m_savedLegacy;
};

// A declaration as the parser makes it (built tokens count as synthetic otherwise).
compiler::TokenPtr declarationAt(uint32_t keywordId, std::initializer_list<compiler::TokenPtr> children, uint64_t line) {
    compiler::TokenPtr token = keyword(keywordId, children);
    token->position.setLine(line);
    // checkMethods() passes over methods whose token is synthetic, so a declaration left with the
    // flag set would produce no reports and get no attribute fixes.
    token->synthetic = false;
    return token;
}

// Engine class X: events on_click() and on_old() (deprecated), the removed event on_gone() and
// the ordinary method size(). Script classes A (line 10, helper() on line 11) and B (line 20).
struct Hierarchy {
    // The library must already be constructed, because makeMethod() asks the installed instance
    // for the default return type. X comes first as the owner of the events, then A below X and B
    // below A, since each class takes its base at creation.
    explicit Hierarchy(FixtureLibrary& library) {
        x = library.addClass("X");
        onClick = makeMethod("on_click", {}, x, Attribute::EventDeclaration);
        onOld = makeMethod("on_old", {}, x, Attribute::EventDeclaration);
        // The text alone makes the event deprecated; no attribute bit goes with it. It reappears
        // in the related entry "that is deprecated since 2.0".
        onOld->deprecationText = "since 2.0";
        // Unlike deprecation, removal is an attribute bit. The removal text only completes the
        // wording of the related entry, "that is removed in 3.0".
        onGone = makeMethod("on_gone", {}, x, Attribute::EventDeclaration | Attribute::Removed);
        onGone->removalText = "in 3.0";
        size = makeMethod("size", {}, x);
        x->addMethods({{"on_click", onClick}, {"on_old", onOld}, {"on_gone", onGone}, {"size", size}});
        a = script(library, "A", x, 10);
        b = script(library, "B", a, 20);
        helper = add(a, "helper", {}, 0, 11);
    }
    // Clearing the engine flag turns the class from addClass() into a script class. The line of
    // its token is where the "in class" entries of a report stand, such as 10:1 for A and 20:1 for
    // B.
    static ClassPtr script(FixtureLibrary& library, const std::string& name, const ClassPtr& base, uint64_t line) {
        const ClassPtr added = library.addClass(name, base);
        added->engine = false;
        added->syntaxNode = declarationAt(KeywordId::Define, {ident(base->name), ident(name)}, line);
        return added;
    }
    // The line given here is where reports about the method are placed. The returned pointer is
    // the same object the class holds, so a test can read the attributes that checkMethods() has
    // rewritten.
    static MethodPtr add(const ClassPtr& owner, const std::string& name, std::initializer_list<TypePtr> types,
                         object_model::MethodAttributes attributes, uint64_t line) {
        const MethodPtr method = makeMethod(name, types, owner, attributes);
        method->syntaxNode = declarationAt(KeywordId::Method, {ident(name)}, line);
        owner->addMethods({{name, method}});
        return method;
    }

    ClassPtr x, a, b;
    MethodPtr onClick, onOld, onGone, size, helper;
};

// "LEVEL CODE MESSAGE" per diagnostic.
std::vector<std::string> summary(const std::vector<compiler::Diagnostic>& reports) {
    std::vector<std::string> lines;
    for (const compiler::Diagnostic& report : reports) {
        lines.push_back(std::to_string(report.level) + " " + report.code.toStdString() + " " +
                        report.message.toStdString());
    }
    return lines;
}

// Each row declares one method in A or B, checks that class alone and compares three things: the
// return value, the reports and the attributes left on the method.
TEST(CheckMethods, RulesAndAttributeFixes) {
    constexpr auto O = Attribute::Override;
    constexpr auto Ab = Attribute::Abstract;
    struct Row {
        const char* label;
        bool onB;  // the method is declared in B, else in A
        const char* name;
        bool intArgument;
        object_model::MethodAttributes attributes;
        // Zero silences the optional reports but not the fixes: on_click() without override still
        // ends with the attribute, and fresh() still loses the one it may not have.
        int32_t level;  // of the four optional diagnostics
        bool legacy;
        // False just in the rows that expect a level 5 report. Optional findings and the use of a
        // deprecated event leave the result true, even at level 4.
        bool result;
        std::vector<std::string> reports;
        object_model::MethodAttributes after;
    };
    const std::string missing = "diag-missing-attribute-override";
    // The deprecated rows use level 3 to tell the two sources apart: "should not be used" comes at
    // a fixed level 4 and replaces the missing-override report, while legacy mode drops it and
    // gives the missing-override report at the configured 3. The last row shows two fixes in one
    // pass: abstract is taken away and override added, so Ab becomes O.
    const std::vector<Row> rows = {
        {"event handled with override", false, "on_click", false, O, 4, false, true, {}, O},
        {"event handled without override", false, "on_click", false, 0, 4, false, true,
         {"4 " + missing + " Event handler method 'on_click()' is missing attribute `override`"}, O},
        {"same, setting off", false, "on_click", false, 0, 0, false, true, {}, O},
        {"deprecated event", false, "on_old", false, 0, 3, false, true, {"4  Event 'on_old()' should not be used"}, O},
        {"deprecated event with override", false, "on_old", false, O, 3, false, true,
         {"4  Event 'on_old()' should not be used"}, O},
        {"deprecated event in legacy mode", false, "on_old", false, 0, 3, true, true,
         {"3 " + missing + " Event handler method 'on_old()' is missing attribute `override`"}, O},
        {"removed event", false, "on_gone", false, O, 4, false, false, {"5  Method 'on_gone()' cannot be declared"}, O},
        {"ordinary engine method", false, "size", false, 0, 4, false, false,
         {"5  Method 'size()' cannot be declared"}, 0},
        {"override of nothing", false, "fresh", false, O, 4, false, true,
         {"4 diag-not-allowed-attribute-override Method 'fresh()' cannot have attribute `override`"}, 0},
        {"same, setting off", false, "fresh", false, O, 0, false, true, {}, 0},
        {"event name, other signature", false, "on_click", true, 0, 3, false, true,
         {"3 diag-possible-event-handler Method 'on_click(int32)' might be an event handler"}, 0},
        {"same, setting off", false, "on_click", true, 0, 0, false, true, {}, 0},
        {"script override without override", true, "helper", false, 0, 4, false, true,
         {"4 " + missing + " Method 'helper()' is missing attribute `override`"}, O},
        {"abstract override", true, "helper", false, O | Ab, 3, false, true,
         {"3 diag-not-allowed-attribute-abstract Method 'helper()' cannot have attribute `abstract`"}, O},
        {"abstract override, nothing else wrong, setting off", true, "helper", false, O | Ab, 0, false, true, {}, O},
        {"abstract without override target", false, "fresh", false, Ab, 4, false, true, {}, Ab},
        {"missing override and abstract", true, "helper", false, Ab, 4, false, true,
         {"4 " + missing + " Method 'helper()' is missing attribute `override`",
          "4 diag-not-allowed-attribute-abstract Method 'helper()' cannot have attribute `abstract`"},
         O},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Built anew for each row, because checkMethods() changes attributes on the method and on
        // the declarations it overrides, which would carry over into the next row.
        FixtureLibrary library;
        Hierarchy classes(library);
        // The object needs a name: a temporary would be destroyed at the end of the statement and
        // put the old settings back before checkMethods() runs.
        const CheckSettings settings(row.level, row.legacy);
        const ClassPtr owner = row.onB ? classes.b : classes.a;
        // A braced argument list cannot be picked by a conditional expression, so the whole call
        // is chosen instead. With the int32 argument the signature is on_click(int32), which
        // shares only its name with X's event.
        const MethodPtr method =
            row.intArgument ? Hierarchy::add(owner, row.name, {library.builtin(Kind::Int32)}, row.attributes, 30)
                            : Hierarchy::add(owner, row.name, {}, row.attributes, 30);
        testing_support::DiagnosticCapture capture;
        EXPECT_EQ(owner->checkMethods(), row.result);
        EXPECT_EQ(summary(capture.diagnostics()), row.reports);
        EXPECT_EQ(method->attributes, row.after);
        for (const compiler::Diagnostic& report : capture.diagnostics()) {
            EXPECT_EQ(report.location.line, 30u);
            EXPECT_STREQ(report.checker.function.c_str(),
                         "object_model::Class<struct object_model::Compiler>::checkMethods");
            EXPECT_STREQ(report.checker.file.c_str(), "src/compiler/object_model/class");
        }
    }
}

// Checking a derived class also writes to methods of its bases: A's check marks X's events and
// methods, B's check marks A's helper(). The mark is set even on size(), whose override is
// rejected, while on_old(), which nobody overrides, stays unmarked.
TEST(CheckMethods, OverriddenRootDeclarationsBecomeVirtual) {
    FixtureLibrary library;
    Hierarchy classes(library);
    const CheckSettings settings(4, false);
    Hierarchy::add(classes.a, "on_click", {}, Attribute::Override, 12);
    Hierarchy::add(classes.a, "size", {}, 0, 13);
    Hierarchy::add(classes.b, "helper", {}, Attribute::Override, 21);
    testing_support::DiagnosticCapture capture;
    EXPECT_FALSE(classes.a->checkMethods());  // size() overrides an ordinary engine method
    EXPECT_TRUE(classes.b->checkMethods());
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Method 'size()' cannot be declared"});
    EXPECT_TRUE(classes.onClick->has(Attribute::Virtual));
    EXPECT_TRUE(classes.size->has(Attribute::Virtual));
    EXPECT_TRUE(classes.helper->has(Attribute::Virtual));
    EXPECT_FALSE(classes.onOld->has(Attribute::Virtual));
}

TEST(CheckMethods, OverrideChainExplainsEveryStep) {
    FixtureLibrary library;
    Hierarchy classes(library);
    const CheckSettings settings(4, false);
    Hierarchy::add(classes.a, "on_click", {}, Attribute::Override, 12);
    Hierarchy::add(classes.b, "on_click", {}, 0, 22);
    Hierarchy::add(classes.a, "on_gone", {}, Attribute::Override, 13);
    testing_support::DiagnosticCapture capture;
    // B is checked first, so its missing override is reports[0] and A's removed event is
    // reports[1]. A's own on_click() has the attribute and adds nothing.
    EXPECT_TRUE(classes.b->checkMethods());
    EXPECT_FALSE(classes.a->checkMethods());
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    // Ends the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message.toStdString(), "Event handler method 'on_click()' is missing attribute `override`");
    // The fixture's engine items have no declaration token: their entries are unplaced (0:0).
    EXPECT_EQ(relatedLines(reports[0]), (std::vector<std::string>{"20:1 ...  in class `B`, because it overrides",
                                                                  "12:1 ...  method 'on_click()'",
                                                                  "10:1 ...  in class `A`, which overrides",
                                                                  "0:0 ...  method 'on_click()'",
                                                                  "0:0 ...  in engine class `X`"}));
    // Removal is appended to the entry of the engine class, whereas deprecation gets an entry of
    // its own after the chain.
    EXPECT_EQ(relatedLines(reports[1]), (std::vector<std::string>{"10:1 ...  in class `A`, because it overrides",
                                                                  "0:0 ...  method 'on_gone()'",
                                                                  "0:0 ...  in engine class `X`, that is removed in 3.0"}));
}

TEST(CheckMethods, EngineEntriesStandWhereTheLibraryTextDeclaresThem) {
    // Rendered into the library text, the engine class and its event have declaration tokens:
    // the entries of both stand there, in an override chain as in a possible event handler.
    FixtureLibrary library;
    Hierarchy classes(library);
    const CheckSettings settings(4, false);
    classes.x->syntaxNode = declarationAt(KeywordId::Define, {ident("stobj"), ident("X")}, 5);
    classes.onClick->syntaxNode = declarationAt(KeywordId::Method, {ident("on_click")}, 7);
    Hierarchy::add(classes.a, "on_click", {}, 0, 12);
    Hierarchy::add(classes.b, "on_click", {library.builtin(Kind::Int32)}, 0, 22);
    testing_support::DiagnosticCapture capture;
    classes.a->checkMethods();
    classes.b->checkMethods();
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message.toStdString(), "Event handler method 'on_click()' is missing attribute `override`");
    EXPECT_EQ(relatedLines(reports[0]), (std::vector<std::string>{"10:1 ...  in class `A`, because it overrides",
                                                                  "7:1 ...  method 'on_click()'",
                                                                  "5:1 ...  in engine class `X`"}));
    EXPECT_EQ(reports[1].message.toStdString(), "Method 'on_click(int32)' might be an event handler");
    // A declares on_click() between B and X, yet the entries go straight from B to the engine
    // event: a possible handler is explained by the event of that name, not by an override chain.
    EXPECT_EQ(relatedLines(reports[1]), (std::vector<std::string>{"20:1 ...  in class `B`, because it might override",
                                                                  "7:1 ...  method 'on_click()'",
                                                                  "5:1 ...  in engine class `X`"}));
}

TEST(CheckMethods, RelatedEntriesOfTheOtherFindings) {
    FixtureLibrary library;
    Hierarchy classes(library);
    const CheckSettings settings(4, false);
    Hierarchy::add(classes.b, "helpr", {}, Attribute::Override, 22);
    Hierarchy::add(classes.b, "on_click", {library.builtin(Kind::Int32)}, 0, 23);
    Hierarchy::add(classes.a, "on_old", {}, Attribute::Abstract, 12);
    testing_support::DiagnosticCapture capture;
    classes.b->checkMethods();
    classes.a->checkMethods();
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    // Two reports from B and two from A. The on_old() method also lacks override, but outside
    // legacy mode the deprecation report stands in for that finding.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].message.toStdString(), "Method 'helpr()' cannot have attribute `override`");
    EXPECT_EQ(relatedLines(reports[0]),
              (std::vector<std::string>{"20:1 ...  in class `B`", "11:1 ...  did you mean: 'A::helper()'?"}));
    EXPECT_EQ(reports[1].message.toStdString(), "Method 'on_click(int32)' might be an event handler");
    EXPECT_EQ(relatedLines(reports[1]), (std::vector<std::string>{"20:1 ...  in class `B`, because it might override",
                                                                  "0:0 ...  method 'on_click()'",
                                                                  "0:0 ...  in engine class `X`"}));
    // The deprecation entry comes last, after the chain, in both reports of the method.
    const std::vector<std::string> deprecated = {"10:1 ...  in class `A`, because it overrides",
                                                 "0:0 ...  method 'on_old()'", "0:0 ...  in engine class `X`",
                                                 "0:0 ...  that is deprecated since 2.0"};
    EXPECT_EQ(reports[2].message.toStdString(), "Event 'on_old()' should not be used");
    EXPECT_EQ(relatedLines(reports[2]), deprecated);
    EXPECT_EQ(reports[3].message.toStdString(), "Method 'on_old()' cannot have attribute `abstract`");
    EXPECT_EQ(relatedLines(reports[3]), deprecated);
}

TEST(CheckMethods, GeneratedAndSyntheticMethodsAreLeftAlone) {
    FixtureLibrary library;
    Hierarchy classes(library);
    const CheckSettings settings(4, false);
    // Without the Generated bit this method would be reported for its missing override and would
    // make X's event virtual; neither happens.
    const MethodPtr generated = Hierarchy::add(classes.a, "on_click", {}, Attribute::Generated, 12);
    const MethodPtr synthetic = Hierarchy::add(classes.a, "fresh", {}, Attribute::Override | Attribute::Abstract, 13);
    // Set after add(), because declarationAt() clears the flag. An ordinary fresh() with override
    // would be reported and lose that attribute.
    synthetic->syntaxNode->synthetic = true;
    testing_support::DiagnosticCapture capture;
    EXPECT_TRUE(classes.a->checkMethods());
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(generated->attributes, Attribute::Generated);
    EXPECT_EQ(synthetic->attributes, Attribute::Override | Attribute::Abstract);
    EXPECT_FALSE(classes.onClick->has(Attribute::Virtual));
}

TEST(CheckMethods, CyclicChainsEnd) {
    FixtureLibrary library;
    Hierarchy classes(library);
    const CheckSettings settings(4, false);
    // This replaces the link to X, so the engine class is no longer in either chain and the walk
    // has no root to stop at.
    classes.a->superclass = classes.b;  // A and B derive from each other
    const MethodPtr inB = Hierarchy::add(classes.b, "helper", {}, 0, 21);
    testing_support::DiagnosticCapture capture;
    classes.a->checkMethods();
    classes.b->checkMethods();
    // Each sees the other's helper() once and never its own.
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Method 'helper()' is missing attribute `override`",
                                                            "Method 'helper()' is missing attribute `override`"}));
    std::vector<MethodPtr> chain;
    // Starting at A, the walk skips A's own helper(), takes B's and ends on coming back to A, so
    // the chain holds one method.
    classes.a->collectSameSignature(chain, "helper()", true);
    EXPECT_EQ(chain, std::vector<MethodPtr>{inB});
    // The superclass links own their targets, so A and B would keep each other alive if one link
    // were not cut.
    classes.a->superclass.reset();
}

TEST(CollectSameSignature, NearestFirstWithOrWithoutTheStart) {
    FixtureLibrary library;
    Hierarchy classes(library);
    const MethodPtr inB = Hierarchy::add(classes.b, "on_click", {}, 0, 21);
    const MethodPtr inA = Hierarchy::add(classes.a, "on_click", {}, 0, 12);
    std::vector<MethodPtr> chain;
    classes.b->collectSameSignature(chain, "on_click()", false);
    EXPECT_EQ(chain, (std::vector<MethodPtr>{inB, inA, classes.onClick}));
    // The walk appends to the vector it is given, so the earlier result has to be cleared first.
    chain.clear();
    classes.b->collectSameSignature(chain, "on_click()", true);
    EXPECT_EQ(chain, (std::vector<MethodPtr>{inA, classes.onClick}));
    // A signature that no class declares adds nothing and leaves the two earlier entries in place.
    classes.b->collectSameSignature(chain, "nothing()", false);
    EXPECT_EQ(chain.size(), 2u);
}

TEST(RemoveAttribute, ClearsOneBitAndChecksTheRange) {
    // Looks unused, but makeMethod() needs an installed library to find the default return type.
    FixtureLibrary library;
    const MethodPtr method = makeMethod("f", {}, ClassPtr(), Attribute::Override | Attribute::Abstract);
    // The argument is a bit position, not a mask: position 3 is the override bit, so abstract
    // remains. Repeating the call changes nothing, which shows that the bit is cleared rather than
    // toggled.
    method->removeAttribute(3);
    EXPECT_EQ(method->attributes, Attribute::Abstract);
    method->removeAttribute(3);
    EXPECT_EQ(method->attributes, Attribute::Abstract);
    try {
        // Position 12 is out of range and must throw before anything is changed; the last check
        // confirms that the attributes are as they were.
        method->removeAttribute(12);
        // Reached only when the call above returns normally, so a missing exception fails the
        // test.
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid bitset position");
    }
    EXPECT_EQ(method->attributes, Attribute::Abstract);
}

}  // namespace
