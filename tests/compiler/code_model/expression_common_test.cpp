// The expression base: its fresh state, the implicit conversion to a target type by type pairs
// with every cast kind, its reports with their related entries and option gates, the access
// modes and the dumps.
#include "compiler/code_model/expression_common.h"

#include <gtest/gtest.h>

#include <sstream>

#include "class_tree_fixture.h"
#include "code_model_probes.h"
#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/scoped_setting.h"
#include "compiler/object_model/object_model.h"

namespace {

using namespace cm_testing;
using compiler::code_model::castKindRank;
using compiler::code_model::castKindText;
namespace CastKind = compiler::code_model::CastKind;
namespace Kind = object_model::TypeKind;
using om_testing::ClassPtr;
using om_testing::makeMethod;
using om_testing::TypePtr;

// Every cast warning at level 4, and the settings singleton in place for the scoped settings.
class CastWarnings : public testing_support::DiagnosticLevels {
public:
    // One level is given to all four cast options at once. The default of 4 keeps warnings apart
    // from the errors in the tables below, which report level 5, and a test passes 0 to silence
    // the warnings. Build it before a Permissive, since the scoped settings need the singleton in
    // place.
    explicit CastWarnings(int32_t level = 4)
        : DiagnosticLevels({{ProgramOptions::LossyCast, level},
                            {ProgramOptions::SignChangingCast, level},
                            {ProgramOptions::FpChangingCast, level},
                            {ProgramOptions::NarrowingNumericCast, level}}) {}
};

// The fixture library with three project classes (Base, Derived below it, Sibling below the
// root) and the special methods of string, var and color: color lacks "___delete()".
class Conversions : public ClassTreeFixture {
protected:
    // The base fixture has already added its classes and numbered the types, so this only gives
    // methods to library types. Which signatures are present or absent here decides the expected
    // outcomes in the tables below; adding an overload can turn a raising row into a converting
    // one.
    Conversions() {
        const TypePtr int32 = type("int32");
        // The two "___convert" overloads differ only in what they return, so the target type picks
        // between them. With none returning real32, string to real32 raises, and with int32 as the
        // sole constructor argument, real64 to string raises too.
        addMethods("string", {{"___new", {}, nullptr}, {"___constructor", {int32}, nullptr},
                              {"___destructor", {}, nullptr}, {"___delete", {}, nullptr},
                              {"___convert", {}, int32}, {"___convert", {}, type("bool")}});
        // The baseobj constructor takes class sources such as Derived, and the single conversion
        // to baseobj serves both var to baseobj and var to Derived.
        addMethods("var", {{"___new", {}, nullptr}, {"___constructor", {type("baseobj")}, nullptr},
                           {"___constructor", {int32}, nullptr}, {"___destructor", {}, nullptr},
                           {"___delete", {}, nullptr}, {"___convert", {}, type("baseobj")}});
        // Having the int32 constructor is not enough: because "___delete" is left out, int32 to
        // color must raise even when the cast is explicit.
        addMethods("color", {{"___new", {}, nullptr}, {"___constructor", {int32}, nullptr},
                             {"___destructor", {}, nullptr}});
    }

    // An initializer_list does not own its elements, so a spec is for use within the addMethods
    // call whose braces built it and must not be stored. An empty `returns` stands for a method
    // without a return type.
    struct MethodSpec {
        std::string name;
        std::initializer_list<TypePtr> arguments;
        TypePtr returns;
    };
    void addMethods(const std::string& typeName, std::initializer_list<MethodSpec> methods) {
        const ClassPtr owner = type(typeName)->getClass();
        for (const MethodSpec& spec : methods) {
            owner->addMethod(makeMethod(spec.name, spec.arguments, owner, 0, spec.returns));
        }
        // Indexing comes after the loop so that it covers every method just added.
        owner->indexMethods();
    }

};

// Reports as "LEVEL CODE: MESSAGE" (the code empty for errors).
std::vector<std::string> reportTexts(const testing_support::DiagnosticCapture& capture) {
    std::vector<std::string> texts;
    for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
        // An empty code leaves a space before the colon: level 5 with no code gives "5 : Implicit
        // downcast", while a warning gives "4 diag-lossy-cast: Implicit lossy cast".
        texts.push_back(std::to_string(diagnostic.level) + " " + diagnostic.code.toStdString() + ": " +
                        diagnostic.message.toStdString());
    }
    return texts;
}

// The value must stay outside the range below CastKind::Count. It also marks an unset `classified`
// field, so a real kind with this number would be mistaken for either.
constexpr uint32_t kRaised = 99;  // the conversion raised a line error

// Each row goes through applyTargetType twice on one expression: first applied, which may report
// and raise, then merely classified. The kinds returned by the applied calls are collected to
// prove that the table covers every cast kind.
TEST_F(Conversions, AppliedConversionsByTypePairs) {
    const CastWarnings warnings;
    // The list to int32 row depends on permissive mode: there the error is reported and
    // Incompatible returned, whereas meticulous mode would raise.
    const Permissive permissive(true);
    struct Case {
        const char* source;
        const char* target;
        bool implicit;
        uint32_t kind;  // or kRaised
        std::vector<std::string> reports;
        // Set this only where classifying differs from the applied result, as for the implicit
        // downcasts: applying Base to Derived implicitly raises, yet it classifies as Dynamic.
        uint32_t classified = kRaised;  // when only classifying: the kind, incompatible where it raised
    };
    // Some kinds rest on a single row, so removing it breaks the coverage check at the end: list
    // to int32 is the one applied case that returns Incompatible, and int32 to string the one that
    // gives Construct. Among numbers, int32 to uint32 is sign-changing and int32 to real32
    // fp-changing, but int8 to uint16 counts as narrowing although the target is wider, since -1
    // has no uint16 value. The same pairs cast explicitly keep their kind and drop the warning.
    const std::vector<Case> cases = {
        // perfect
        {"int32", "int32", true, CastKind::Perfect, {}},
        {"list", "list", true, CastKind::Perfect, {}},
        {"map", "map", false, CastKind::Perfect, {}},
        // value-type targets through their lifecycle methods
        {"int32", "string", true, CastKind::Construct, {}},
        {"int32", "var", true, CastKind::LosslessConstruct, {}},
        {"Derived", "var", true, CastKind::LosslessConstruct, {}},
        {"real64", "string", true, kRaised, {"5 : Implicit unrelated cast"}},
        {"int32", "color", false, kRaised, {"5 : Explicit unrelated cast"}},
        // class targets
        {"var", "baseobj", true, CastKind::Extract, {}},
        {"var", "Derived", false, CastKind::ExtractAndDynamic, {}},
        {"var", "Derived", true, kRaised, {"5 : Implicit downcast"}, CastKind::ExtractAndDynamic},
        {"Derived", "Base", true, CastKind::Static, {}},
        {"Derived", "baseobj", true, CastKind::Static, {}},
        {"Base", "Derived", false, CastKind::Dynamic, {}},
        {"Base", "Derived", true, kRaised, {"5 : Implicit downcast"}, CastKind::Dynamic},
        {"Sibling", "Derived", true, kRaised, {"5 : Implicit sidecast"}},
        {"Sibling", "Base", false, kRaised, {"5 : Explicit sidecast"}},
        {"int32", "Base", false, kRaised, {"5 : Explicit unrelated cast"}},
        // targets that are not arithmetic
        {"int32", "void", true, kRaised, {"5 : Cannot implicitly cast"}},
        {"Base", "__voidptr", false, kRaised, {"5 : Cannot explicitly cast"}},
        // objects to arithmetic types
        {"Base", "bool", true, CastKind::Lossy, {}},
        {"Base", "int32", true, kRaised, {"5 : Implicit unrelated cast"}},
        // value types to arithmetic types through their conversion methods
        {"string", "int32", true, CastKind::Convert, {"4 diag-lossy-cast: Implicit lossy cast"}},
        {"string", "int32", false, CastKind::Convert, {}},
        {"string", "bool", true, CastKind::Convert, {"4 diag-lossy-cast: Implicit lossy cast"}},
        {"string", "real32", true, kRaised, {"5 : Implicit unrelated cast"}},
        {"list", "int32", false, CastKind::Incompatible, {"5 : Explicit unrelated cast"}},
        // other sources
        {"int32", "bool", true, CastKind::Lossy, {"4 diag-lossy-cast: Implicit lossy cast"}},
        {"void", "bool", false, CastKind::Lossy, {}},
        {"bool", "int32", true, kRaised, {"5 : Implicit disallowed cast"}},
        {"bool", "real64", false, kRaised, {"5 : Explicit disallowed cast"}},
        {"void", "int32", true, kRaised, {"5 : Cannot implicitly cast"}},
        {"__charptr", "int64", false, kRaised, {"5 : Cannot explicitly cast"}},
        // numbers
        {"int32", "int64", true, CastKind::Widening, {}},
        {"uint8", "int16", true, CastKind::Widening, {}},
        {"uint32", "real64", true, CastKind::Widening, {}},
        {"int16", "real32", true, CastKind::Widening, {}},
        {"int32", "real32", true, CastKind::Narrowing, {"4 diag-fp-changing-cast: Implicit fp-changing cast"}},
        {"int64", "real64", true, CastKind::Narrowing, {"4 diag-fp-changing-cast: Implicit fp-changing cast"}},
        {"uint32", "int32", true, CastKind::Narrowing, {"4 diag-sign-changing-cast: Implicit sign-changing cast"}},
        {"int32", "uint32", true, CastKind::Narrowing, {"4 diag-sign-changing-cast: Implicit sign-changing cast"}},
        {"int8", "uint16", true, CastKind::Narrowing, {"4 diag-narrowing-numeric-cast: Implicit narrowing cast"}},
        {"int64", "real32", true, CastKind::Narrowing, {"4 diag-narrowing-numeric-cast: Implicit narrowing cast"}},
        {"real64", "int8", true, CastKind::Narrowing, {"4 diag-narrowing-numeric-cast: Implicit narrowing cast"}},
        {"uint32", "int32", false, CastKind::Narrowing, {}},
        {"int8", "uint16", false, CastKind::Narrowing, {}},
    };
    std::set<uint32_t> kindsSeen;
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.source) + " -> " + row.target + (row.implicit ? " implicit" : " explicit"));
        const auto expression = probe(row.source);
        const testing_support::DiagnosticCapture capture;
        // When the call throws, the assignment never happens and the marker survives, so a raise
        // can be compared with the row like any other kind.
        uint32_t kind = kRaised;
        try {
            kind = expression->applyTargetType(type(row.target), row.implicit, true);
        } catch (const compiler::CompilerLineError&) {
        }
        EXPECT_EQ(kind, row.kind);
        EXPECT_EQ(reportTexts(capture), row.reports);
        kindsSeen.insert(kind);
        // Only classifying never reports and never raises; a downcast is classified even where
        // applying it implicitly is an error.
        const testing_support::DiagnosticCapture silent;
        const uint32_t classified = expression->applyTargetType(type(row.target), row.implicit, false);
        // An explicit `classified` wins, then a raise becomes Incompatible, then the applied kind
        // stands. So implicit var to Derived expects ExtractAndDynamic, int32 to Base expects
        // Incompatible, and int32 to int64 expects Widening.
        const uint32_t expected = row.classified != kRaised ? row.classified
                                  : row.kind == kRaised     ? uint32_t(CastKind::Incompatible)
                                                            : row.kind;
        EXPECT_EQ(classified, expected);
        EXPECT_EQ(silent.count(), 0u);
    }
    // A cast kind added to the enumeration without a row that yields it fails here. The raise
    // marker also lands in the set but lies beyond this loop.
    for (uint32_t kind = CastKind::Incompatible; kind < CastKind::Count; ++kind) {
        EXPECT_TRUE(kindsSeen.count(kind)) << "no case yields cast kind " << kind;
    }
}

// Every report is placed at the expression and names the source, then the target, at their
// classes' declarations (empty for built-in types).
TEST_F(Conversions, ReportsCarryTheSourceThenTheTargetType) {
    // The int32 to real32 row reports nothing but a warning, so the levels must be above 0 for it
    // to have a diagnostic to inspect.
    const CastWarnings warnings;
    // The columns 3 and 12 come back in the related lines as "1:3" and "1:12". Using a file other
    // than the expression's "f.k" keeps the declarations' places distinct from the place of the
    // report itself.
    sibling->syntaxNode = fold_testing::ident("Sibling", 3);
    derived->syntaxNode = fold_testing::ident("Derived", 12);
    files.push_back(fold_testing::inFile(sibling->syntaxNode, "classes.k"));
    files.push_back(fold_testing::inFile(derived->syntaxNode, "classes.k"));
    struct Case {
        const char* source;
        const char* target;
        std::vector<std::string> related;
    };
    // The rows cover a raised error, a warning, and the list case, whose raise depends on the
    // compilation mode. The built-in types have no declaration token, hence "0:0".
    const std::vector<Case> cases = {
        {"Sibling", "Derived", {"1:3 ...  from type `Sibling`", "1:12 ...  to type `Derived`"}},
        {"int32", "real32", {"0:0 ...  from type `int32`", "0:0 ...  to type `real32`"}},
        {"list", "int32", {"0:0 ...  from type `list`", "0:0 ...  to type `int32`"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.source) + " -> " + row.target);
        const testing_support::DiagnosticCapture capture;
        const auto expression = probe(row.source);
        // Both outcomes are accepted, because the test is about the report, which must have been
        // made before any raise.
        try {
            expression->applyTargetType(type(row.target), true, true);
        } catch (const compiler::CompilerLineError&) {
        }
        // This has to be an assertion that stops the test, as front() on an empty list is
        // undefined.
        ASSERT_EQ(capture.count(), 1u);
        const compiler::Diagnostic diagnostic = capture.diagnostics().front();
        EXPECT_EQ(std::string(diagnostic.location.file.c_str()), "f.k");
        EXPECT_EQ(diagnostic.location.line, 1u);
        EXPECT_EQ(diagnostic.location.column, 7u);
        EXPECT_EQ(std::string(diagnostic.checker.function.c_str()), "applyTargetType");
        EXPECT_EQ(om_testing::relatedLines(diagnostic), row.related);
    }
}

// The option's level becomes the level of the diagnostic, and 0 suppresses it. At 5 the warning
// has the same level as an error, but it keeps its code and the conversion still returns its kind.
TEST_F(Conversions, WarningsFollowTheirOptionLevels) {
    struct Case {
        int32_t level;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {3, {"3 diag-fp-changing-cast: Implicit fp-changing cast"}},
        {5, {"5 diag-fp-changing-cast: Implicit fp-changing cast"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.level);
        const CastWarnings warnings(row.level);
        const testing_support::DiagnosticCapture capture;
        // A warning never raises, whatever its level.
        EXPECT_EQ(probe("int32")->applyTargetType(type("real32"), true, true), CastKind::Narrowing);
        EXPECT_EQ(reportTexts(capture), row.reports);
    }
}

// Both modes give the same message; they differ in what follows it. Permissive mode returns
// Incompatible to the caller, and meticulous mode raises after reporting.
TEST_F(Conversions, AListUsedAsANumberRaisesOnlyInMeticulousMode) {
    const CastWarnings warnings;
    for (const bool permissiveMode : {true, false}) {
        SCOPED_TRACE(permissiveMode);
        const Permissive permissive(permissiveMode);
        const testing_support::DiagnosticCapture capture;
        const auto expression = probe("list");
        if (permissiveMode) {
            EXPECT_EQ(expression->applyTargetType(type("int32"), true, true), CastKind::Incompatible);
        } else {
            EXPECT_THROW(expression->applyTargetType(type("int32"), true, true), compiler::CompilerLineError);
        }
        EXPECT_EQ(capture.messages(), std::vector<std::string>{"Implicit unrelated cast"});
    }
}

TEST_F(Conversions, AppliedConversionsRecordTheirMethods) {
    const CastWarnings warnings(0);
    struct Case {
        const char* source;
        const char* target;
        const char* newMethod;
        const char* constructorMethod;
        const char* conversionMethod;
    };
    // A conversion records either the pair of "___new" and constructor, or a conversion method, or
    // nothing, as for int32 to int64. Derived to var takes the baseobj constructor. Both var rows
    // record the same method, so the downcast to Derived shows in the cast kind and not here.
    const std::vector<Case> cases = {
        {"int32", "string", "string::___new()", "string::___constructor(int32)", ""},
        {"Derived", "var", "var::___new()", "var::___constructor(baseobj)", ""},
        {"string", "int32", "", "", "string::___convert int32()"},
        {"var", "Derived", "", "", "var::___convert baseobj()"},
        {"var", "baseobj", "", "", "var::___convert baseobj()"},
        {"int32", "int64", "", "", ""},
    };
    // An absent method becomes the empty string, which is how the rows write "none expected".
    const auto text = [](const object_model::MethodPtr& method) { return method ? method->signature() : ""; };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.source) + " -> " + row.target);
        const auto expression = probe(row.source);
        // Classifying has to come first on the fresh expression: once setTargetType has filled the
        // method fields, the check that castKindTo leaves them empty would mean nothing.
        expression->castKindTo(type(row.target));
        EXPECT_FALSE(expression->newMethod || expression->constructorMethod || expression->conversionMethod);
        expression->setTargetType(type(row.target), false);
        EXPECT_EQ(text(expression->newMethod), row.newMethod);
        EXPECT_EQ(text(expression->constructorMethod), row.constructorMethod);
        EXPECT_EQ(text(expression->conversionMethod), row.conversionMethod);
    }
}

TEST_F(Conversions, SetTargetTypeStoresTheKindAndTheTarget) {
    const CastWarnings warnings;
    const auto expression = probe("int32");
    // After this call type() answers with the target, while ownType still holds the source type.
    expression->setTargetType(type("int64"), true);
    EXPECT_EQ(expression->castKind, CastKind::Widening);
    EXPECT_EQ(expression->targetType, type("int64"));
    EXPECT_EQ(expression->type(), type("int64"));
    EXPECT_EQ(expression->ownType, type("int32"));
    // A later request overwrites both.
    expression->setTargetType(type("real32"), false);
    EXPECT_EQ(expression->castKind, CastKind::Narrowing);
    EXPECT_EQ(expression->type(), type("real32"));
}

TEST_F(Conversions, SetTargetTypeLeavesTheNodeWhenNothingConverts) {
    const testing_support::DiagnosticCapture capture;
    struct Case {
        const char* name;
        const char* source;
        const char* target;  // empty: no target
    };
    // Perfect is also the kind of a fresh expression, so the empty targetType is what shows that
    // nothing was stored.
    for (const Case& row : std::vector<Case>{{"same record", "int32", "int32"},
                                             {"no target", "int32", ""},
                                             {"no own type", "", "int64"}}) {
        SCOPED_TRACE(row.name);
        const auto expression = probe(row.source);
        // The empty name is turned into a null type here because the fixture's type() would record
        // a failure for a name it cannot find; probe() handles an empty source itself.
        expression->setTargetType(*row.target ? type(row.target) : TypePtr(), true);
        EXPECT_EQ(expression->castKind, CastKind::Perfect);
        EXPECT_FALSE(expression->targetType);
    }
    EXPECT_EQ(capture.count(), 0u);
}

// bool to int32 is refused even as an explicit cast. The raise must come before anything is
// stored, so that type() still falls back to the expression's own type.
TEST_F(Conversions, ARaisedConversionStoresNothing) {
    const testing_support::DiagnosticCapture capture;
    const auto expression = probe("bool");
    EXPECT_THROW(expression->setTargetType(type("int32"), false), compiler::CompilerLineError);
    EXPECT_EQ(expression->castKind, CastKind::Perfect);
    EXPECT_FALSE(expression->targetType);
    EXPECT_EQ(expression->type(), type("bool"));
}

TEST_F(Conversions, TwoRecordsOfOneClassAreStillConverted) {
    const TypePtr own = base->getType();
    // This second record describes the same class but is a separate object, made after the fixture
    // numbered the types, so it needs the id copied. With class and id equal, only the identity of
    // the record is left to tell the two apart, and that is enough for a Static cast to be stored.
    const auto other = std::make_shared<om_testing::TypeT>(base, Kind::Object);
    other->id = own->id;
    auto expression = std::make_shared<ProbeExpression>(own);
    expression->setTargetType(other, true);
    EXPECT_EQ(expression->castKind, CastKind::Static);
    EXPECT_EQ(expression->targetType, other);
}

TEST_F(Conversions, ContainersOfOneKindConvertWhateverTheirElements) {
    // Each call makes a new record, so the shortcut for identical records does not apply.
    const auto listOf = [this](const char* element) {
        return std::make_shared<om_testing::TypeT>(type("list"), std::vector<TypePtr>{type(element)});
    };
    auto expression = std::make_shared<ProbeExpression>(listOf("int32"));
    expression->setTargetType(listOf("string"), true);
    // Perfect does not imply that no target was stored: the kind says no cast is needed, yet the
    // expression now has the type list[string] in place of list[int32].
    EXPECT_EQ(expression->castKind, CastKind::Perfect);
    EXPECT_EQ(expression->type()->getName(), "list[string]");
}

TEST_F(Conversions, CastKindToNeedsBothTypes) {
    const testing_support::DiagnosticCapture capture;
    EXPECT_EQ(probe("")->castKindTo(type("int32")), CastKind::Incompatible);
    EXPECT_EQ(probe("int32")->castKindTo(TypePtr()), CastKind::Incompatible);
    // Classification is implicit, yet reports nothing and keeps the node.
    const auto expression = probe("Base");
    // Derived lies below Base, so this is a downcast and classifies as Dynamic although applying
    // it implicitly raises. Sibling is neither above nor below Base, which leaves Incompatible.
    EXPECT_EQ(expression->castKindTo(type("Derived")), CastKind::Dynamic);
    EXPECT_EQ(expression->castKindTo(type("Sibling")), CastKind::Incompatible);
    EXPECT_EQ(expression->castKind, CastKind::Perfect);
    EXPECT_FALSE(expression->targetType);
    EXPECT_EQ(capture.count(), 0u);
}

// The starting kind is Perfect, so an expression that was never given a target reads as needing no
// cast. isLValue() holds because the probe derives from LValue; the more specific node questions
// are all answered with no.
TEST(ExpressionBase, AFreshExpressionIsPerfectAndReadOnly) {
    const ProbeExpression expression;
    EXPECT_FALSE(expression.type());
    EXPECT_FALSE(expression.node);
    EXPECT_EQ(expression.parent, nullptr);
    EXPECT_EQ(expression.castKind, CastKind::Perfect);
    EXPECT_EQ(expression.access, compiler::code_model::AccessMode::Read);
    EXPECT_FALSE(expression.newMethod || expression.constructorMethod || expression.conversionMethod);
    EXPECT_TRUE(expression.isExpression());
    EXPECT_TRUE(expression.isLValue());
    EXPECT_FALSE(expression.isDot() || expression.isDotless() || expression.isIndex() || expression.isCall() ||
                 expression.isLiteral() || expression.isMemberAccessContext());
}

TEST(ExpressionBase, SetAccessChecksUnlessUntypedWhilePermissive) {
    // No fixture is used here, so this object is what puts the settings singleton in place for the
    // Permissive objects below.
    const CastWarnings warnings;
    om_testing::FixtureLibrary library;
    struct Case {
        bool typed;
        bool permissive;
        const char* checks;
    };
    // The probe's applyAccess appends its mode and a space, so "3 " means one check and "" means
    // none. Of the four combinations, just the untyped expression in permissive mode skips the
    // check.
    for (const Case& row : std::vector<Case>{{true, true, "3 "}, {true, false, "3 "}, {false, true, ""},
                                             {false, false, "3 "}}) {
        SCOPED_TRACE(std::to_string(row.typed) + " " + std::to_string(row.permissive));
        const Permissive permissive(row.permissive);
        ProbeExpression expression(row.typed ? library.type("int32") : TypePtr());
        expression.setAccess(3);
        // The mode is stored even when the check is skipped.
        EXPECT_EQ(expression.access, 3u);
        EXPECT_EQ(expression.accessModes, row.checks);
    }
    // Each call stores its mode and checks again.
    ProbeExpression expression(library.type("int32"));
    // The expression is typed, so the checks run whichever compilation mode is in force after the
    // loop.
    expression.setAccess(2);
    expression.setAccess(7);
    EXPECT_EQ(expression.accessModes, "2 7 ");
}

TEST(ExpressionBase, DumpAccessWritesTheModeWords) {
    // The modes combine bits: 1 reads, 2 writes and 4 cascades. So 3 is 1 + 2, "read-modify-write
    // ", and 7 is 4 + 3, the same words behind "cascade-". With 4 alone the prefix stands without
    // a trailing space.
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, ""},           {1, "read-only "}, {2, "write-only "}, {3, "read-modify-write "},
        {4, "cascade-"}, {5, "cascade-read-only "}, {7, "cascade-read-modify-write "},
    };
    for (const auto& [mode, text] : cases) {
        ProbeExpression expression;
        // Assigning the field directly avoids setAccess, whose check has no part in what the dump
        // writes.
        expression.access = mode;
        std::ostringstream out;
        expression.dumpAccess(out);
        EXPECT_EQ(out.str(), text) << mode;
    }
}

TEST_F(Conversions, DumpTypeShowsTheConversion) {
    const CastWarnings warnings(0);
    struct Case {
        const char* source;
        const char* target;  // empty: none set
        // Count serves as "no override" because it is one past the last real kind; 0 would not do,
        // being a kind itself.
        uint32_t forcedKind;  // overrides the stored kind when not Count
        const char* text;
    };
    // The text chains own type, cast words and target, with the method's signature after the words
    // for construct and convert casts. The unknown kind 42 has empty words, which leaves two
    // spaces between the arrows.
    const std::vector<Case> cases = {
        {"", "", CastKind::Count, "`<undef>`"},
        {"int32", "", CastKind::Count, "`int32`"},
        {"Derived", "Base", CastKind::Count, "`Derived -> static cast -> Base`"},
        {"int32", "int64", CastKind::Count, "`int32 -> widening cast -> int64`"},
        {"int32", "string", CastKind::Count, "`int32 -> construct cast string::___constructor(int32) -> string`"},
        {"string", "int32", CastKind::Count, "`string -> convert cast string::___convert int32() -> int32`"},
        {"int32", "int64", 42, "`int32 ->  -> int64`"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const auto expression = probe(row.source);
        if (*row.target) expression->setTargetType(type(row.target), false);
        // This must follow setTargetType, which stores its own kind and would overwrite the forced
        // one.
        if (row.forcedKind != CastKind::Count) expression->castKind = row.forcedKind;
        std::ostringstream out;
        expression->dumpType(out);
        EXPECT_EQ(out.str(), row.text);
    }
}

TEST(CastKinds, RanksGroupTheKindsInOrder) {
    // Indexed by cast kind, so it needs an entry for each kind: a kind added without one would
    // read past the end. The ranks never fall as the kind number rises: kinds 1 to 6 share rank 1,
    // 7 and 8 rank 2, 9 and 10 rank 3.
    const std::vector<uint32_t> ranks = {0, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4};
    for (uint32_t kind = 0; kind < CastKind::Count; ++kind) EXPECT_EQ(castKindRank(kind), ranks[kind]) << kind;
}

TEST(CastKinds, EveryKindHasItsOwnText) {
    std::set<std::string> texts;
    for (uint32_t kind = 0; kind < CastKind::Count; ++kind) {
        const std::string text = castKindText(kind);
        EXPECT_NE(text.find(" cast"), std::string::npos) << kind;
        texts.insert(text);
    }
    // A set drops duplicates, so two kinds with the same words would make it smaller than Count.
    EXPECT_EQ(texts.size(), CastKind::Count);
    // Count itself is out of range and yields an empty string, not a null pointer. The construct
    // text ends in a space because a method signature follows it in the type dump, while the
    // widening text stands alone.
    EXPECT_STREQ(castKindText(CastKind::Count), "");
    EXPECT_STREQ(castKindText(CastKind::Widening), "widening cast");
    EXPECT_STREQ(castKindText(CastKind::Construct), "construct cast ");
}

}  // namespace
