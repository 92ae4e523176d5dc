// Declarations: initial values before names, the surplus-value error, default values, the
// failed conversion that still declares, global highlighting, and the deprecated-type warning.
#include "compiler/code_model/statements/local_common.h"

#include <algorithm>

#include "common/scoped_setting.h"
#include "statement_project.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using compiler::code_model::LocalCommon;

class LocalDeclarations : public StatementProject {};

// Gives null when the node is null or of another kind, so the tests assert the result before
// reading through it.
std::shared_ptr<LocalCommon<G>> asLocal(const NodePtr& node) { return std::dynamic_pointer_cast<LocalCommon<G>>(node); }

// The names the scope holds beyond the method's own object and arguments.
std::vector<std::string> declaredNames(const VariableScope& scope, size_t before) {
    // Relies on the scope appending new variables at the end: with two arguments present and
    // before = 2, the names start at index 2, in declaration order.
    std::vector<std::string> names;
    for (size_t i = before; i < scope.variables.size(); ++i) names.push_back(scope.variables[i]->name);
    return names;
}

// Statements are built together, then run one at a time against the shared scope, with table row i
// matching statement i.
TEST_F(LocalDeclarations, DeclareTheirNamesWithTheirValues) {
    struct Row {
        const char* statement;
        // A raised statement skips the checks on the node, but its declared names are still
        // compared, since a statement may fail after declaring.
        bool raised;
        std::vector<std::string> declared;
        // One entry per value, not per name: `int32 a, c, d = 1` declares three names but has one
        // type here and one flag in defaults.
        std::vector<std::string> valueTypes;  // effective types of the values
        std::vector<bool> defaults;
        // Empty means no reports for a row that succeeds, but exactly one report of unspecified
        // text for a row that raises.
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"int32 a, c = 1, 2, 3", true, {}, {}, {}, {"5 6:28 Too many values"}},
        {"int32 a, c, d = 1", false, {"a", "c", "d"}, {"int32"}, {false}, {}},
        {"int32 a = 0", false, {"a"}, {"int32"}, {true}, {}},
        {"int32 a = 1", false, {"a"}, {"int32"}, {false}, {}},
        // a literal takes the declared type as its own
        {"real64 a = 0", false, {"a"}, {"real64"}, {true}, {}},
        // another own type than the declared one is never the default, even when zero
        {"var a = 0", false, {"a"}, {"var"}, {false}, {}},
        // real literals are checked by magnitude only
        {"int8 a = 1.5", false, {"a"}, {"int8"}, {false}, {}},
        {"string a, c = \"x\", s", false, {"a", "c"}, {"string", "string"}, {false, false}, {}},
        // a failed conversion still declares the variable, then ends the statement
        {"Ball a = 5", true, {"a"}, {}, {}, {}},
        // the value cannot see the statement's own variable
        {"int32 a = a", true, {}, {}, {}, {"5 15:19 Cannot find variable 'a'"}},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    buildWith(statements);
    // Taken before the first run, this count is both the length to cut the scope back to and the
    // index of a statement's first new variable.
    const size_t arguments = scope.variables.size();
    const om_testing::projects::Compilation meticulous(false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.statement);
        // Drops what the previous row declared. Without this, `int32 a = a` would find the `a`
        // left by `Ball a = 5` and its expected error would not appear.
        scope.variables.resize(arguments);
        bool raised = false;
        const auto node = asLocal(run(i, raised));
        EXPECT_EQ(raised, row.raised);
        EXPECT_EQ(declaredNames(scope, arguments), row.declared);
        if (row.raised) {
            // a failed conversion reports through the conversion itself
            EXPECT_EQ(row.reports.empty() ? reports().size() : 0u, row.reports.empty() ? 1u : 0u);
            if (!row.reports.empty()) {
                EXPECT_EQ(reports(), row.reports);
            }
            continue;
        }
        EXPECT_EQ(reports(), row.reports);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->names, row.declared);
        // Must stop the test on a mismatch, because the loop below indexes the scope by the node's
        // count.
        ASSERT_EQ(node->variables.size(), row.declared.size());
        for (size_t v = 0; v < node->variables.size(); ++v) {
            // Compares pointers: the node and the scope must share the same variable object, not
            // hold two with equal names.
            EXPECT_EQ(node->variables[v], scope.variables[arguments + v]);
            EXPECT_EQ(node->variables[v]->type, node->type);
        }
        std::vector<std::string> types;
        for (const auto& value : node->values) types.push_back(typeName(value->type()));
        EXPECT_EQ(types, row.valueTypes);
        EXPECT_EQ(node->defaultValues, row.defaults);
    }
}

// An unresolved type leaves a node with no type and no names instead of raising, and the scope
// keeps its length.
TEST_F(LocalDeclarations, PermissiveModeDeclaresNothingWithoutAType) {
    buildWith({"nosuch a, c = missing", "int32 a, c = 1, 2, 3"});
    const size_t arguments = scope.variables.size();
    bool raised = false;
    const auto node = asLocal(run(0, raised));
    ASSERT_TRUE(node);
    EXPECT_FALSE(raised);
    EXPECT_FALSE(node->type);
    EXPECT_TRUE(node->names.empty());
    EXPECT_EQ(scope.variables.size(), arguments);
    // the value is still built and reports its own error
    ASSERT_EQ(node->values.size(), 1u);
    const std::vector<std::string> lines = reports();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    // A search from position 0 that must match at 0 is a prefix test, so the rest of the message
    // stays open.
    EXPECT_EQ(lines[0].rfind("5 6:9 Cannot resolve type `nosuch`", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "5 6:23 Cannot find variable 'missing'");
    // the surplus value ends the statement before anything is declared
    const auto surplus = asLocal(run(1, raised));
    ASSERT_TRUE(surplus);
    EXPECT_TRUE(surplus->names.empty());
    EXPECT_EQ(scope.variables.size(), arguments);
}

// Here the exception leaves run itself, unlike the failures in the table above, which come back
// through the raised flag.
TEST_F(LocalDeclarations, MeticulousModeAbandonsTheBodyOnAnUnknownType) {
    buildWith({"nosuch a = 1"});
    const om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    EXPECT_THROW(run(0, raised), compiler::CompilerError);
}

TEST_F(LocalDeclarations, GlobalScopeHighlightsAndDefinesTheNames) {
    buildWith({"int32 a, c = 1", "int32 d = 2"});
    // The scope is not cut back between the two passes, so the checks read the variables held by
    // the node rather than those in the scope.
    for (const bool global : {false, true}) {
        SCOPED_TRACE(global ? "global" : "local");
        scope.global = global;
        bool raised = false;
        const auto node = asLocal(run(0, raised));
        ASSERT_TRUE(node);
        for (const TypedValuePtr& variable : node->variables) {
            // Tests both directions: the global pass requires the highlight and the local pass
            // requires its absence.
            EXPECT_EQ(highlights.shownAs(variable->token) == compiler::HighlightKind::GlobalVariable, global);
        }
        // Fresh for each pass, so names defined by one walk cannot satisfy the other; a local
        // declaration must add none.
        ExecutionStack stack;
        DefinedNames defined;
        EXPECT_TRUE(node->checkForwardReferences(stack, defined));
        const DefinedNames wanted = global ? DefinedNames{"a", "c"} : DefinedNames{};
        EXPECT_EQ(defined, wanted);
        const std::string text = dumpOf(node);
        const std::string expected = std::string("main.k:6:9(0)\t") + (global ? "Global" : "Local") +
                                     " `int32`\nmain.k:6:9(0)\t\tlhs:\nmain.k:6:9(0)\t\t\ta\nmain.k:6:9(0)\t\t\tc\n" +
                                     "main.k:6:9(0)\t\trhs:\n";
        // The fixed part is five lines: heading, lhs, two names and rhs. The value's own line
        // makes the sixth newline counted below, and its text is not compared.
        EXPECT_EQ(text.substr(0, expected.size()), expected);
        // one value, dumped one level below the heading
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
    }
    scope.global = false;
}

// A value flagged as default is printed as `=default` in place of its own dump.
TEST_F(LocalDeclarations, DumpADefaultValueAsDefault) {
    buildWith({"int32 a = 0"});
    bool raised = false;
    EXPECT_EQ(dumpOf(run(0, raised)),
              "main.k:6:9(0)\tLocal `int32`\nmain.k:6:9(0)\t\tlhs:\nmain.k:6:9(0)\t\t\ta\n"
              "main.k:6:9(0)\t\trhs:\nmain.k:6:19(0)\t\t\t=default\n");
}

// Two names share one type, yet a single warning is expected, placed at the type's column 9 rather
// than at either name.
TEST_F(LocalDeclarations, WarnOnceAboutADeprecatedTypeInMeticulousMode) {
    buildWith({"legacyobj a, c"});
    const std::string related = " variable declaration should not use / 0 ...  type `legacyobj` that is deprecated since 2.0";
    struct Row {
        bool permissive;
        bool legacy;
        bool global;
        std::vector<std::string> reports;
    };
    // Either permissive or legacy mode is enough to silence the warning; global scope changes only
    // its first word.
    const Row rows[] = {
        {false, false, false, {"4 6:9 Local" + related}},
        {false, false, true, {"4 6:9 Global" + related}},
        {false, true, false, {}},
        {true, false, false, {}},
    };
    const size_t arguments = scope.variables.size();
    for (const Row& row : rows) {
        // Booleans are streamed as words, so the legacy row is traced as falsetruefalse.
        SCOPED_TRACE(testing::Message() << row.permissive << row.legacy << row.global);
        // Both settings are named locals, so they hold through the run and end with the iteration,
        // before the next row sets its own.
        const om_testing::projects::Compilation mode(row.permissive);
        const testing_support::ScopedSetting<bool> legacy(&ProgramOptions::legacyMode, row.legacy);
        scope.global = row.global;
        // Removes the `a` and `c` of the previous row, so that each row declares them anew.
        scope.variables.resize(arguments);
        bool raised = false;
        EXPECT_TRUE(run(0, raised));
        EXPECT_EQ(reports(), row.reports);
    }
    scope.global = false;
}

}  // namespace
