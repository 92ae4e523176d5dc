// Assignments: write access on every target, the fill-in of a short right side, one conversion
// per target with a single line error at the end, and the typed-element cast.
#include "compiler/code_model/statements/assign_common.h"

#include "compiler/code_model/expressions/literal_common.h"
#include "statement_project.h"

namespace {

using namespace cm_testing;
namespace AccessMode = compiler::code_model::AccessMode;
using compiler::code_model::Assign;
using compiler::code_model::AssignCommon;
using compiler::code_model::ExplicitCastCommon;

class Assignments : public StatementProject {};

// Yields null both for a missing node and for a node of another kind, so one ASSERT_TRUE on the
// result covers both before it is dereferenced.
std::shared_ptr<AssignCommon<G>> asAssign(const NodePtr& node) { return std::dynamic_pointer_cast<AssignCommon<G>>(node); }

TEST_F(Assignments, ConvertEveryValueToItsTarget) {
    struct Row {
        const char* statement;
        std::vector<std::string> valueTypes;  // effective types of the values, in order
        std::vector<size_t> valueLines;       // the line of each value's token
    };
    const Row rows[] = {
        {"i = 1", {"int32"}, {6}},
        {"i, r, f = 1, 2", {"int32", "real64", "real32"}, {7, 7, 7}},
        {"r, s = 1, \"t\"", {"real64", "string"}, {8, 8}},
        {"f = i", {"real32"}, {9}},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    buildWith(statements);
    const om_testing::projects::Compilation meticulous(false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].statement);
        bool raised = false;
        const auto node = asAssign(run(i, raised));
        ASSERT_TRUE(node);
        EXPECT_TRUE(reports().empty()) << reports().front();
        // The loop below indexes values, targets and tokens with the same v, so unequal lengths
        // must end the test here.
        ASSERT_EQ(node->values.size(), node->targets.size());
        ASSERT_EQ(node->valueTokens.size(), node->values.size());
        std::vector<std::string> types;
        std::vector<size_t> lines;
        for (size_t v = 0; v < node->values.size(); ++v) {
            types.push_back(typeName(node->values[v]->type()));
            lines.push_back(node->valueTokens[v]->position.line());
            EXPECT_EQ(node->values[v]->parent, node.get());
            EXPECT_EQ(node->targets[v]->access, AccessMode::Write);
        }
        EXPECT_EQ(types, rows[i].valueTypes);
        EXPECT_EQ(lines, rows[i].valueLines);
    }
}

TEST_F(Assignments, AShortRightSideRepeatsItsLastValueAsNewNodes) {
    buildWith({"i, r, f = 1, 2", "i, r = g()"});
    bool raised = false;
    const auto filled = asAssign(run(0, raised));
    ASSERT_TRUE(filled);
    ASSERT_EQ(filled->values.size(), 3u);
    // Each copy needs a node of its own because it has its own parent and target type: here the
    // literal 2 goes to a real64 and to a real32.
    EXPECT_NE(filled->values[2], filled->values[1]);
    // Token and syntax node stay shared, so a copy is reported at the place where the value was
    // written.
    EXPECT_EQ(filled->valueTokens[2], filled->valueTokens[1]);
    EXPECT_EQ(filled->values[2]->node, filled->values[1]->node);
    // every copy of a call is checked anew, so its error is reported once per copy
    const auto twice = asAssign(run(1, raised));
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->values.size(), 2u);
    EXPECT_NE(twice->values[0], twice->values[1]);
    const std::vector<std::string> lines = reports();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    // rfind(prefix, 0) tries position 0 only, so this is a starts-with test that leaves the
    // message text open.
    EXPECT_EQ(lines[0].rfind("5 7:16 ", 0), 0u) << lines[0];
}

TEST_F(Assignments, ReportTooManyValuesBeforeAnyConversion) {
    struct Row {
        const char* statement;
        const char* report;
        size_t values;  // values built before the surplus one
    };
    // The report points at the first surplus value: in the first row the values 1, 2 and 3 stand
    // at columns 16, 19 and 22, so the third is named for two targets.
    const Row rows[] = {
        {"i, r = 1, 2, 3", "5 6:22 Too many values", 2},
        {"i, r, f = 1, 2, 3, 4", "5 7:28 Too many values", 3},
    };
    buildWith({rows[0].statement, rows[1].statement});
    for (const bool permissive : {false, true}) {
        const om_testing::projects::Compilation mode(permissive);
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].statement);
            bool raised = false;
            const auto node = asAssign(run(i, raised));
            EXPECT_EQ(raised, !permissive);
            EXPECT_EQ(reports(), std::vector<std::string>{rows[i].report});
            // A run that raised may give no node; the values are inspected only where one came
            // back.
            if (!node) continue;
            ASSERT_EQ(node->values.size(), rows[i].values);
            // nothing was converted
            for (const auto& value : node->values) EXPECT_FALSE(value->targetType);
        }
    }
}

TEST_F(Assignments, ConvertTheOtherTargetsAfterAFailedOneAndRaiseOnce) {
    // In the first statement both conversions fail, 1 to o at column 16 and o to i at column 19.
    // Two reports with a single raise show that the first failure does not stop the second
    // conversion.
    buildWith({"o, i = 1, o", "i, f = 1, 2.5"});
    const om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    EXPECT_FALSE(run(0, raised));
    EXPECT_TRUE(raised);
    const std::vector<std::string> lines = reports();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("5 6:16 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("5 6:19 ", 0), 0u) << lines[1];
    // run() also resets the flag: it is still true from the failed statement before this call.
    EXPECT_TRUE(asAssign(run(1, raised)));
    EXPECT_FALSE(raised);
}

TEST_F(Assignments, CastAValueForATypedElementToTheElementsStoredType) {
    buildWith({"items[0] = 5", "plain[0] = 5"});
    const om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    const auto typed = asAssign(run(0, raised));
    ASSERT_TRUE(typed) << testing::PrintToString(reports());
    // The literal is wrapped: the cast makes it an int32, the element type of items, and the
    // cast's result then converts to var, the type the element access takes. So ownType and type()
    // differ.
    const auto cast = std::dynamic_pointer_cast<ExplicitCastCommon<G>>(typed->values[0]);
    ASSERT_TRUE(cast);
    // No cast was written in the source, hence no type token; the cast borrows its operand's
    // syntax node for its position.
    EXPECT_FALSE(cast->typeToken);
    EXPECT_EQ(typeName(cast->ownType), "int32");
    EXPECT_EQ(typeName(cast->type()), "var");
    EXPECT_EQ(cast->parent, typed.get());
    ASSERT_TRUE(cast->operand);
    EXPECT_TRUE(cast->operand->isLiteral());
    EXPECT_EQ(cast->operand->parent, cast.get());
    EXPECT_EQ(cast->node, cast->operand->node);
    // the same type record on both sides needs no cast
    const auto plain = asAssign(run(1, raised));
    ASSERT_TRUE(plain) << testing::PrintToString(reports());
    EXPECT_TRUE(plain->values[0]->isLiteral());
    EXPECT_EQ(typeName(plain->values[0]->type()), "var");
}

TEST_F(Assignments, PermissiveModeLeavesAValueOfAnUntypedTargetAlone) {
    buildWith({"missing = 1"});
    bool raised = false;
    const auto node = asAssign(run(0, raised));
    ASSERT_TRUE(node);
    EXPECT_FALSE(raised);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 6:9 Cannot find variable 'missing'"});
    // The unknown target has no type to convert to, so the value stays unconverted and the
    // undeclared name remains the only report.
    EXPECT_FALSE(node->values[0]->targetType);
}

TEST_F(Assignments, DumpTargetsAndValuesUnderTheirHeadings) {
    buildWith({"i, r = 1, 2"});
    bool raised = false;
    const auto node = asAssign(run(0, raised));
    ASSERT_TRUE(node);
    const std::string text = dumpOf(node);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Seven lines are the assignment, two headings, two targets and two values. The headings carry
    // the position of the = sign, column 14, while targets and values carry their own, and each
    // level adds a tab.
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_EQ(lines[0], "main.k:6:14(0)\tAssign =");
    EXPECT_EQ(lines[1], "main.k:6:14(0)\t\tlhs:");
    EXPECT_EQ(lines[2].rfind("main.k:6:9(0)\t\t\t", 0), 0u) << lines[2];
    EXPECT_EQ(lines[4], "main.k:6:14(0)\t\trhs:");
    EXPECT_EQ(lines[5].rfind("main.k:6:16(0)\t\t\t", 0), 0u) << lines[5];
}

TEST_F(Assignments, AGeneratedAssignmentHoldsItsGivenParts) {
    buildWith({"i = 1"});
    bool raised = false;
    const auto written = asAssign(run(0, raised));
    ASSERT_TRUE(written);
    // This constructor takes one finished target and value instead of syntax to build from. The
    // vectors compare pointers, so equality means that the very same nodes are held, not copies.
    const Assign<G> generated(written->targets[0], written->values[0], written->node, &scope);
    EXPECT_EQ(generated.targets, written->targets);
    EXPECT_EQ(generated.values, written->values);
    EXPECT_TRUE(generated.valueTokens.empty());
    EXPECT_EQ(generated.node, written->node);
    EXPECT_EQ(generated.parent, &scope);
    EXPECT_FALSE(generated.lhs);
    EXPECT_FALSE(generated.rhs);
}

}  // namespace
