// The plain-name node: variables of the scope chain, the implicit object, global variables under
// the underscore rule, constants in their three spellings, the "did you mean" lists, the write
// checks, the forward-reference test and the dump.
#include "compiler/code_model/expressions/dotless_common.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../class_tree_fixture.h"
#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/compiler_errors.h"

namespace {

using namespace cm_testing;
using compiler::Token;
namespace AccessMode = compiler::code_model::AccessMode;
using compiler::code_model::ExecutionStack;
using compiler::code_model::DefinedNames;
using compiler::code_model::TypedValue;
using compiler::code_model::TypedValuePtr;
using fold_testing::ident;
using fold_testing::op;
using DotlessT = compiler::code_model::DotlessCommon<G>;
using OperatorId = compiler::OperatorId;
using HighlightKind = compiler::HighlightKind;

using ScopeProbe = VariableScope;

// A test fills the scope and the class tree by hand, runs the node factory over a small token
// tree, then compares the resolved node with the diagnostics captured on the way. The helpers put
// their tokens at chosen columns, because the formatted reports show line and column but no file,
// so the column is what tells one declaration from another. Tests that loop over a table clear
// `capture` in each round, and `scope.variables` too where a round declares variables; constants
// added to the library stay for the rest of the test.
class DotlessTest : public ClassTreeFixture {
protected:
    // Optional reports therefore begin with "4" in the expected strings, while errors begin with
    // "5". A test that needs one option silent declares a second DiagnosticLevels for that option
    // with level 0.
    DotlessTest() : levels(4, {}) {}

    // A variable declared at `column` of line 1 of `file`.
    TypedValuePtr declare(const std::string& name, const std::string& typeName, bool global = false,
                          const char* file = "f.k", uint64_t column = 3) {
        auto variable = std::make_shared<TypedValue>();
        variable->name = name;
        variable->token = placed(ident(name, column), file);
        // An empty type name leaves the type null instead of looking up a type called "".
        variable->type = typeName.empty() ? om_testing::TypePtr() : type(typeName);
        variable->global = global;
        // The scope and the caller share the same object, so a test can still change the variable
        // after declaring it, as the write test does with `readOnly`.
        scope.variables.push_back(variable);
        return variable;
    }
    // The implicit object of a method of `owner`.
    void inMethodOf(const om_testing::ClassPtr& owner) {
        // Name and token keep their defaults and just the type is set; a variable of this shape is
        // what the empty-name lookup finds as the object.
        auto self = std::make_shared<TypedValue>();
        self->type = owner->getType();
        scope.variables.push_back(self);
    }
    om_testing::ConstantPtr globalConstant(const std::string& name, const core::Var& value, const char* typeName,
                                           uint64_t column = 40) {
        auto made = std::make_shared<om_testing::ConstantT>(name, type(typeName), value, "");
        // The related line of a report points at this token, so the default column 40 appears as
        // "1:40" in the expected texts.
        made->syntaxNode = placed(ident(name, column), "c.k");
        library.addConstant(name, made);
        return made;
    }
    om_testing::ConstantPtr classConstant(const om_testing::ClassPtr& owner, const std::string& name, int32_t value,
                                          uint64_t column) {
        auto made = std::make_shared<om_testing::ConstantT>(name, type("int32"), core::Var(value), "");
        made->syntaxNode = placed(ident(name, column), "c.k");
        // The constant goes straight into the class's own map, not into the library, so it is
        // reachable through the type and not as ::NAME. A second constant of the same name would
        // replace the first.
        owner->constants[name] = made;
        return made;
    }

    // The factory run on `token`, which sits in `root` (itself placed in "f.k").
    std::shared_ptr<DotlessT> build(const TokenPtr& token, const TokenPtr& root = TokenPtr()) {
        // Placement comes before the factory runs, because reports raised while parsing already
        // carry the location. With a root the whole tree is placed, although the factory is given
        // just `token`.
        placed(root ? root : token);
        // The cast gives null when the factory returns another kind of node, so callers assert the
        // pointer before they use it.
        return std::dynamic_pointer_cast<DotlessT>(NodeT::expression(highlights.context(), token, &scope));
    }
    // The same where the check may raise a line error (meticulous mode rethrows it).
    std::shared_ptr<DotlessT> buildCatching(const TokenPtr& token, bool& raised, const TokenPtr& root = TokenPtr()) {
        // Reset on entry, so that a loop can pass the same flag again without carrying over the
        // previous outcome.
        raised = false;
        try {
            return build(token, root);
        } catch (const compiler::CompilerLineError&) {
            // The error ends the build, so the result is null here; callers look at the node only
            // after testing it.
            raised = true;
        }
        return nullptr;
    }

    // "LEVEL LINE:COLUMN MESSAGE | related..." per report.
    std::vector<std::string> reports() const {
        // For example, an error at column 10 with one related line becomes "5 1:10 Cannot find
        // constant 'WIDHT' | 1:1 ...  of type `Derived`". Comparing the whole list also catches
        // extra or repeated reports, not just missing ones.
        std::vector<std::string> lines;
        for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
            std::string line = std::to_string(diagnostic.level) + " " + std::to_string(diagnostic.location.line) + ":" +
                               std::to_string(diagnostic.location.column) + " " + diagnostic.message.toStdString();
            for (const std::string& related : om_testing::relatedLines(diagnostic)) line += " | " + related;
            lines.push_back(line);
        }
        return lines;
    }
    static std::string dumped(const DotlessT& node) {
        std::ostringstream out;
        node.dump(out, "");
        return out.str();
    }
    // The reporting operation of every report, as "FILE FUNCTION" with the node's class prefix cut.
    std::vector<std::string> checkers() const {
        // The template argument is spelled out as it appears in the recorded function name. If the
        // fixture's generator type changed, the prefix would no longer match and the uncut name
        // would fail the comparisons.
        static const std::string prefix =
            "compiler::code_model::DotlessCommon<struct compiler::code_model::NoCodeGenerator>::";
        std::vector<std::string> lines;
        for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
            std::string function = diagnostic.checker.function.c_str();
            // Searching backwards from position 0 can match at the very start only, which makes
            // this a "starts with" test. A name without the prefix passes through unchanged.
            if (function.rfind(prefix, 0) == 0) function = function.substr(prefix.size());
            lines.push_back(std::string(diagnostic.checker.file.c_str()) + " " + function);
        }
        return lines;
    }
    static constexpr const char* kSourceFile = "src/compiler/code_model/expressions/dotless_common";
    static std::string nameOf(const om_testing::TypePtr& type) { return type ? type->getName() : "<none>"; }

    testing_support::DiagnosticLevels levels;  // every optional report at level 4
    testing_support::DiagnosticCapture capture;
    // The factory receives this by address. As a fixture member it outlives the nodes that a test
    // body holds in local variables.
    ScopeProbe scope;
    // Nothing clears this between table rows. Rows do not disturb each other because highlights
    // are looked up by token and each row makes new tokens.
    ReportedHighlights highlights;
};

TEST_F(DotlessTest, FactoryMakesThePlainNameNodeForIdentifiersAndScopeOperators) {
    declare("count", "int32");
    globalConstant("LIMIT", core::Var(int32_t(7)), "int32");
    const auto plain = build(ident("count", 5));
    // An empty identifier to the left of the operator is the global form, so the node's name
    // becomes "::LIMIT".
    const auto qualified = build(op(OperatorId::ScopeResolution, {ident("", 1), ident("LIMIT", 3)}, 1));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(qualified);
    EXPECT_TRUE(plain->isDotless());
    EXPECT_TRUE(plain->isLValue());
    EXPECT_TRUE((std::dynamic_pointer_cast<compiler::code_model::Dotless<G>>(plain)));
    EXPECT_EQ(qualified->name, "::LIMIT");
    EXPECT_TRUE(reports().empty());
}

// How a name resolves: a local variable first, else a global constant written bare (with the
// old-syntax warning) or ::NAME (without).
TEST_F(DotlessTest, NamesResolveToVariablesBeforeConstants) {
    struct Case {
        const char* label;
        bool localVariable;
        bool qualified;
        const char* type;
        bool isConstant;
        std::vector<std::string> reports;
        // Checked for the bare spellings only; the value in the qualified row is not compared.
        uint16_t highlight;
    };
    const std::vector<Case> cases = {
        {"local shadows constant", true, false, "string", false, {}, HighlightKind::Unknown},
        {"bare constant", false, false, "int32", true,
         {"4 1:5 Constant syntax has changed, use '::LIMIT' form"}, HighlightKind::UserDefinedConstant},
        {"qualified constant", false, true, "int32", true, {}, HighlightKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        capture.clear();
        scope.variables.clear();
        // The variable is a string and the constant an int32, so the resulting type alone shows
        // which of the two was found.
        if (c.localVariable) declare("LIMIT", "string");
        // The library keeps its constants from row to row, so this is added once. It happens in
        // the first row already, which gives the local variable something to shadow.
        if (!library.findConstant("LIMIT")) globalConstant("LIMIT", core::Var(int32_t(7)), "int32");
        const TokenPtr name = ident("LIMIT", 5);
        const auto node =
            build(c.qualified ? op(OperatorId::ScopeResolution, {ident("", 3), name}, 3) : name);
        ASSERT_TRUE(node);
        EXPECT_EQ(nameOf(node->ownType), c.type);
        EXPECT_EQ(static_cast<bool>(node->constant), c.isConstant);
        // A node refers to either a variable or a constant, so the two flags must be opposite in
        // each row.
        EXPECT_EQ(static_cast<bool>(node->variable), !c.isConstant);
        EXPECT_EQ(reports(), c.reports);
        if (!c.qualified) { EXPECT_EQ(highlights.shownAs(name), c.highlight); }
        if (c.isConstant) {
            ASSERT_TRUE(node->constantValue);
            EXPECT_EQ(node->constantValue->value.toInt32(), 7);
            EXPECT_EQ(nameOf(node->constantValue->ownType), "int32");
            // The folded value is a child node of its own: it points back to the name node as its
            // parent and shares its syntax token.
            EXPECT_EQ(node->constantValue->parent, node.get());
            EXPECT_EQ(node->constantValue->node, node->node);
        } else {
            EXPECT_FALSE(node->constantValue);
        }
    }
}

TEST_F(DotlessTest, ConstantSyntaxWarningFollowsItsLevel) {
    // Level 0 silences the warning without changing the lookup: the bare name still resolves to
    // the constant's type.
    testing_support::DiagnosticLevels off(ProgramOptions::ConstantSyntax, 0);
    globalConstant("LIMIT", core::Var(int32_t(7)), "int32");
    const auto node = build(ident("LIMIT", 5));
    EXPECT_EQ(nameOf(node->ownType), "int32");
    EXPECT_TRUE(reports().empty());
}

TEST_F(DotlessTest, QualifiedConstantsMarkTypeAndConstantTokens) {
    // Declared on the superclass but written through Derived below, so the lookup has to climb the
    // class chain.
    classConstant(base, "DEPTH", 3, 30);
    const TokenPtr left = ident("Derived", 1);
    const TokenPtr right = ident("DEPTH", 10);
    const auto node = build(op(OperatorId::ScopeResolution, {left, right}, 8));
    ASSERT_TRUE(node);
    // Found in the superclass of the type written.
    EXPECT_EQ(node->name, "Derived::DEPTH");
    // This compares pointers: the node must hold the very constant that the superclass owns, not
    // an equal one.
    EXPECT_EQ(node->constant, base->constants["DEPTH"]);
    EXPECT_EQ(nameOf(node->ownType), "int32");
    EXPECT_EQ(highlights.shownAs(left), HighlightKind::EntityName);
    EXPECT_EQ(highlights.shownAs(right), HighlightKind::UserDefinedConstant);
    EXPECT_TRUE(reports().empty());
}

// Unknown types and constants in the qualified spellings: the error sits on the part that is
// wrong and the suggestions come from the right place.
TEST_F(DotlessTest, UnknownQualifiedPartsReportWithSuggestions) {
    classConstant(base, "WIDTH", 1, 30);
    classConstant(derived, "HEIGHT", 2, 31);
    // A global LIMIT exists while the last row asks for `plain::LIMIT`; the expected error shows
    // that a written type does not fall back to global constants.
    globalConstant("LIMIT", core::Var(int32_t(7)), "int32", 40);
    library.addPrimitive("plain");
    struct Case {
        // Empty means the global spelling, as in ::LIMTI. The left part stands at column 1 and the
        // right part at column 10, so the column of the error tells which part was blamed.
        const char* left;
        const char* right;
        std::string report;
    };
    const std::vector<Case> cases = {
        {"Bsae", "X", "5 1:1 Cannot find type `Bsae` | 0:0 ...  did you mean: `Base`?"},
        // WIDTH of the superclass is found elsewhere, but only the type's own constants are offered
        {"Derived", "WIDHT", "5 1:10 Cannot find constant 'WIDHT' | 1:1 ...  of type `Derived`"},
        {"Derived", "HIEGHT",
         "5 1:10 Cannot find constant 'HIEGHT' | 1:1 ...  of type `Derived` | 1:31 ...  did you mean: 'HEIGHT'?"},
        {"", "LIMTI", "5 1:10 Cannot find global constant '::LIMTI' | 1:40 ...  did you mean: 'LIMIT'?"},
        // a type without a class has no constants at all
        {"plain", "LIMIT", "5 1:10 Cannot find constant 'LIMIT' | 1:1 ...  of type `plain`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + "::" + c.right);
        // The report is the same in both modes; what differs is that meticulous mode also raises
        // the error. In permissive mode a node may come back, but without a type.
        for (const bool permissive : {true, false}) {
            Permissive mode(permissive);
            capture.clear();
            bool raised = false;
            const auto node =
                buildCatching(op(OperatorId::ScopeResolution, {ident(c.left, 1), ident(c.right, 10)}, 8), raised);
            EXPECT_EQ(raised, !permissive);
            if (node) { EXPECT_FALSE(node->ownType); }
            EXPECT_EQ(reports(), std::vector<std::string>{c.report});
            EXPECT_EQ(checkers(), std::vector<std::string>{std::string(kSourceFile) + " doParse"});
        }
    }
}

// Who may use a global variable, by its leading underscores, the code's place (global code or a
// class method) and whether that place is the variable's own file.
TEST_F(DotlessTest, GlobalVariablesFollowTheUnderscoreRule) {
    struct Case {
        const char* name;
        bool inMethod;
        bool sameFile;
        const char* word;  // null: allowed
    };
    // The rows spell out the rule. With no underscore the variable is open to the places tried.
    // With one, it is refused in a method of another file. With two, it is allowed in global code
    // of its own file only. With three, it is refused in all the places tried.
    const std::vector<Case> cases = {
        {"open", false, false, nullptr},      {"open", true, false, nullptr},
        {"_shared", false, false, nullptr},   {"_shared", true, true, nullptr},
        {"_shared", false, true, nullptr},    {"_shared", true, false, "protected"},
        {"__mine", false, true, nullptr},     {"__mine", false, false, "private"},
        {"__mine", true, true, "private"},    {"__mine", true, false, "private"},
        {"___gone", false, true, "hidden"},   {"___gone", true, true, "hidden"},
        {"___gone", false, false, "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.inMethod ? " in method" : " global") + (c.sameFile ? " same" : " other"));
        capture.clear();
        scope.variables.clear();
        if (c.inMethod) inMethodOf(base);
        // `build` places the use in "f.k", so declaring the variable in "f.k" or "g.k" decides
        // whether both share a file. The use at column 9 and the declaration at column 3 give
        // "1:9" and "1:3" in the report.
        declare(c.name, "int32", true, c.sameFile ? "f.k" : "g.k", 3);
        const TokenPtr token = ident(c.name, 9);
        const auto node = build(token);
        ASSERT_TRUE(node);
        // A refused access is a warning and no more: the name still resolves, with its type and
        // its global highlight.
        EXPECT_EQ(nameOf(node->ownType), "int32");
        EXPECT_EQ(highlights.shownAs(token), HighlightKind::GlobalVariable);
        std::vector<std::string> expected;
        if (c.word) {
            const std::string word = c.word;
            // A hidden variable is refused whatever the context, so its message has no context
            // ending. For `__mine` used from another file the related line reads "'__mine' is not
            // allowed in the current context".
            const std::string tail = word == "hidden" ? "" : " in the current context";
            expected.push_back("4 1:9 Accessing a " + word + " global variable | 1:3 ...  '" + c.name +
                               "' is not allowed" + tail);
        }
        EXPECT_EQ(reports(), expected);
    }
}

TEST_F(DotlessTest, RestrictedAccessIsSilentAtLevelZeroAndLocalsAreNotGlobal) {
    testing_support::DiagnosticLevels off(ProgramOptions::RestrictedAccess, 0);
    // Three underscores are refused in each place the previous test tries, so the empty report
    // list here comes from the level and not from the rule.
    declare("___gone", "int32", true, "g.k");
    const auto hidden = build(ident("___gone", 9));
    EXPECT_EQ(nameOf(hidden->ownType), "int32");
    EXPECT_TRUE(reports().empty());

    // A local variable with underscores is no global: no rule, no global highlight.
    declare("___local", "string", false, "g.k");
    const TokenPtr token = ident("___local", 9);
    const auto local = build(token);
    EXPECT_EQ(nameOf(local->ownType), "string");
    EXPECT_EQ(highlights.shownAs(token), HighlightKind::Unknown);
}

// The empty name: the object side of a leading-dot access.
TEST_F(DotlessTest, EmptyNameIsTheImplicitObject) {
    struct Case {
        const char* label;
        bool permissive;
        // Puts the empty name to the left of a dot or of a plus. The name itself is the same in
        // both; the surrounding operator decides whether it stands for the object.
        bool objectSide;
        bool inClass;
        const char* type;
        std::vector<std::string> reports;
        bool raised;
    };
    const std::vector<Case> cases = {
        {"method", false, true, true, "Base", {}, false},
        {"method, permissive", true, true, true, "Base", {}, false},
        {"global code", false, true, false, "<none>", {"5 1:2 Cannot use .self: not in a class context"}, true},
        {"global code, permissive", true, true, false, "<none>", {"5 1:2 Incomplete variable"}, false},
        // Incomplete code leaves an empty name elsewhere: it is not looked up at all.
        {"not before a dot, permissive", true, false, true, "<none>", {"5 1:2 Incomplete variable"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Permissive mode(c.permissive);
        capture.clear();
        scope.variables.clear();
        if (c.inClass) inMethodOf(base);
        const TokenPtr empty = ident("", 2);
        const TokenPtr root = c.objectSide ? op(OperatorId::Dot, {empty, ident("x", 3)}, 2)
                                           : op(OperatorId::Plus, {empty, ident("x", 3)}, 2);
        bool raised = false;
        // The factory gets the empty token, not the operator, and the operator is passed as the
        // root to be placed. In global code the two modes differ in wording too: ".self" cannot be
        // used when meticulous, "Incomplete variable" when permissive.
        const auto node = buildCatching(empty, raised, root);
        EXPECT_EQ(raised, c.raised);
        if (node) {
            EXPECT_EQ(nameOf(node->ownType), c.type);
            // The dump prints "<undef>" for the missing name even when the object was found and
            // the type is known.
            EXPECT_NE(dumped(*node).find("<undef>"), std::string::npos);
        }
        EXPECT_EQ(reports(), c.reports);
    }
}

// A misspelt name lists the visible variables, then the members of the implicit object's class
// chain; private members only of the object's own class. Every candidate is one edit away, so
// the order of the list is the order of the offers.
TEST_F(DotlessTest, MisspeltNamesSuggestVariablesThenMembers) {
    namespace V = object_model::Visibility;
    // Each property gets a column of its own, so the expected list shows which declaration a
    // suggestion leads to.
    auto addProperty = [&](const om_testing::ClassPtr& owner, const std::string& name, uint64_t visibility,
                           uint64_t column) {
        auto property = om_testing::makeProperty(name, type("int32"));
        property->visibility = visibility;
        property->syntaxNode = placed(ident(name, column), "p.k");
        owner->properties[name] = property;
        return property;
    };
    addProperty(derived, "colourd", V::Private, 20);    // the object's own class: listed
    addProperty(base, "colourb", V::Protected, 21);     // superclass, protected: listed
    addProperty(base, "colourp", V::Public, 22);        // superclass, public: listed
    addProperty(base, "colourx", V::Private, 23);       // superclass, private: not listed
    addProperty(base, "colourh", V::Hidden, 24);        // hidden: never listed
    // The suggestion carries the alias's name but the target's location: `coloura` is offered at
    // column 25, where `shade` is declared. The visibility of the target counts as well, so
    // `colourz`, which leads to the private `tint`, is left out.
    base->setPropertyAliases({{"coloura", addProperty(sibling, "shade", V::Public, 25)},
                              {"colourz", addProperty(sibling, "tint", V::Private, 26)}});
    // Field aliases are offered only where their declaration token is known.
    base->setAliases({{"colourf", {"shade", "r"}}, {"colourq", {"shade", "g"}}});
    // `colourq` gets no token, so of the two field aliases just `colourf` is expected in the list.
    base->aliasTokens["colourf"] = placed(ident("colourf", 27), "lib.k");
    inMethodOf(derived);
    declare("colours", "int32", false, "f.k", 4);

    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive);
        Permissive mode(permissive);
        capture.clear();
        bool raised = false;
        const auto node = buildCatching(ident("colour", 9), raised);
        EXPECT_EQ(raised, !permissive);
        if (node) { EXPECT_FALSE(node->ownType); }
        // The order is variables, the object's own class, its superclass, property aliases, then
        // field aliases. Entries are joined by commas, with "or" before the last one and a
        // question mark at the end.
        const std::vector<std::string> expected = {
            "5 1:9 Cannot find variable 'colour' | 1:4 ...  did you mean: 'colours', | 1:20 ...  '.colourd', | "
            "1:21 ...  '.colourb', | 1:22 ...  '.colourp', | 1:25 ...  '.coloura' or | 1:27 ...  '.colourf'?"};
        EXPECT_EQ(reports(), expected);
        EXPECT_EQ(checkers(), std::vector<std::string>{std::string(kSourceFile) + " resolveName"});
    }
}

TEST_F(DotlessTest, MisspeltNamesInGlobalCodeOfferOnlyVariables) {
    Permissive mode(true);
    declare("total", "int32");
    // `totals` is two edits away from `totl`, while `total` is one; just the nearer name is
    // expected. No implicit object is declared, so there are no members to offer.
    declare("totals", "int32", true, "g.k", 6);
    const auto node = build(ident("totl", 9));
    ASSERT_TRUE(node);
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "5 1:9 Cannot find variable 'totl' | 1:3 ...  did you mean: 'total'?"});
}

// Writing: constants and read-only variables refuse it; reading them, or writing a plain
// variable, checks nothing.
TEST_F(DotlessTest, WritesToConstantsAndReadOnlyVariablesAreRejected) {
    // The assignable factory takes plain identifiers, so the constant is written bare here.
    testing_support::DiagnosticLevels quiet(ProgramOptions::ConstantSyntax, 0);
    globalConstant("LIMIT", core::Var(int32_t(7)), "int32", 40);
    // `declare` returns the object that the scope holds, so setting the flag here changes what the
    // lookup finds.
    declare("fixed", "string", false, "f.k", 6)->readOnly = true;
    declare("free", "string");
    struct Case {
        TokenPtr token;
        uint32_t access;
        // Doubles as the expectation for the exception: a row with a report must raise, a row
        // without one must not.
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {ident("LIMIT", 3), AccessMode::Write, {"5 1:3 Cannot modify constant | 1:40 ...  `int32` 'LIMIT'"}},
        {ident("fixed", 9), AccessMode::ReadWrite,
         {"5 1:9 Cannot modify read-only variable | 1:6 ...  `string` 'fixed'"}},
        {ident("fixed", 9), AccessMode::Read, {}},
        {ident("LIMIT", 3), AccessMode::Read, {}},
        {ident("free", 9), AccessMode::Write, {}},
    };
    for (const Case& c : cases) {
        // The row's index serves as its label. The subtraction works because `c` is a reference
        // into the vector; with a copy the address would mean nothing.
        SCOPED_TRACE(std::to_string(&c - cases.data()));
        capture.clear();
        // The factory is called directly here and not through `build`, so the token has to be
        // placed by hand first.
        placed(c.token);
        bool raised = false;
        try {
            NodeT::lvalue(ResolutionContext(), c.token, &scope, c.access);
        } catch (const compiler::CompilerLineError&) {
            raised = true;
        }
        EXPECT_EQ(raised, !c.reports.empty());
        EXPECT_EQ(reports(), c.reports);
    }
}

TEST_F(DotlessTest, QualifiedConstantsRefuseWritesUnderTheirWrittenName) {
    globalConstant("LIMIT", core::Var(int32_t(7)), "int32", 40);
    const auto node = build(op(OperatorId::ScopeResolution, {ident("", 1), ident("LIMIT", 3)}, 1));
    ASSERT_TRUE(node);
    // Building the node for reading succeeds; the refusal comes when the access is changed
    // afterwards. The error stands at column 1, that of the operator, and quotes the name as
    // written, "::LIMIT".
    EXPECT_THROW(node->setAccess(AccessMode::Write), compiler::CompilerLineError);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 1:1 Cannot modify constant | 1:40 ...  `int32` '::LIMIT'"});
    EXPECT_EQ(checkers(), std::vector<std::string>{std::string(kSourceFile) + " applyAccess"});
}

TEST_F(DotlessTest, ForwardReferencesToGlobalsReportTheWayThere) {
    // The global is declared in a file that an #include brought in, itself inside another one:
    // each directive stands above the file token of the file it includes, as the model links them.
    const TokenPtr outer = fold_testing::keyword(compiler::KeywordId::HashInclude, {}, 2);
    const auto outerFile = std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "outer.k");
    outer->appendChild(outerFile);
    const TokenPtr inner = fold_testing::keyword(compiler::KeywordId::HashInclude, {}, 4);
    outerFile->appendChild(inner);
    const auto innerFile = std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "inner.k");
    inner->appendChild(innerFile);
    const TokenPtr declaration = ident("speed", 6);
    innerFile->appendChild(declaration);
    // Done once the chain is complete, so that the nested tokens are placed together with the
    // outer directive.
    placed(outer, "main.k");
    // Built by hand because `declare` would make a separate token, without the chain of inclusions
    // above it that the report has to follow.
    auto speed = std::make_shared<TypedValue>();
    speed->name = "speed";
    speed->token = declaration;
    speed->type = type("real32");
    speed->global = true;
    scope.variables.push_back(speed);
    declare("local", "int32");

    const auto global = build(ident("speed", 9));
    const auto local = build(ident("local", 9));
    ASSERT_TRUE(global);
    ASSERT_TRUE(local);
    const TokenPtr call = placed(ident("go", 12));
    // The innermost step is last. The report reads the stack from the end, so "from method 'go()'"
    // comes before "from call".
    ExecutionStack stack = {{call, "from call"}, {call, "from method 'go()'"}};
    DefinedNames defined = {"other"};
    // The local passes although its name is not in `defined`: the test for earlier definition
    // applies to globals.
    EXPECT_TRUE(local->checkForwardReferences(stack, defined));
    EXPECT_FALSE(global->checkForwardReferences(stack, defined));
    // After the stack comes the declaration, then the inclusions from the inside out: 'inner.k' at
    // column 4, then 'outer.k' at column 2.
    const std::vector<std::string> expected = {
        "4 1:9 Forward reference | 1:12 ...  from method 'go()' | 1:12 ...  from call | "
        "1:6 ...  to global `real32` 'speed' | 1:4 ...  via inclusion of 'inner.k' | "
        "1:2 ...  via inclusion of 'outer.k'"};
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(checkers(), std::vector<std::string>{std::string(kSourceFile) + " checkForwardReferences"});

    capture.clear();
    // With its name in the set the global counts as defined already, so the check succeeds without
    // a report.
    defined.insert("speed");
    EXPECT_TRUE(global->checkForwardReferences(stack, defined));
    defined.erase("speed");
    {
        testing_support::DiagnosticLevels off(ProgramOptions::ForwardReference, 0);
        // The level governs the report and not the answer: at 0 the check still returns false, it
        // just says nothing.
        EXPECT_FALSE(global->checkForwardReferences(stack, defined));
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(DotlessTest, DumpShowsAccessTypeAndNameOrConstantValue) {
    declare("count", "int32");
    globalConstant("LIMIT", core::Var(int32_t(7)), "int32");
    const auto variable = build(ident("count", 5));
    // The operator stands at column 2 and the name at column 3. The dump gives 1:2, so the
    // location of a qualified name is that of its operator.
    const auto constant = build(op(OperatorId::ScopeResolution, {ident("", 1), ident("LIMIT", 3)}, 2));
    // "read-only" describes the access the node was built for, not the variable: `count` is a
    // plain variable that was merely built for reading.
    EXPECT_EQ(dumped(*variable), "f.k:1:5(0)\tDotless read-only `int32` count\n");
    EXPECT_EQ(dumped(*constant), "f.k:1:2(0)\tDotless read-only `int32` ::LIMIT = 7\n");
}

}  // namespace
