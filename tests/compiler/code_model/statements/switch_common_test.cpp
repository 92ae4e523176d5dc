// The switch statement in real method bodies: table switches with their overlap check and case
// count, the comparison methods of value-type switches, ranges over bool, an untyped switched
// value, reachability with and without a default block, and the dump.
#include "compiler/code_model/statements/switch_common.h"

#include "compiler/code_model/expressions/literal_common.h"

#include <algorithm>
#include <limits>

#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::SwitchCommon;

// `method f(ARGUMENTS)` whose body is `switch v` with the clauses given (one per line, each
// with an empty block): line 3 is the first clause, its first value at column 10.
std::string switchMethod(const std::string& arguments, const std::vector<std::string>& clauses) {
    std::string text = "define baseobj Ball\nend\nmethod f(" + arguments + ")\n    switch v\n";
    for (const std::string& clause : clauses) text += "    " + clause + "\n";
    return text + "    end\nend\n";
}

// The signature of f: the type of each argument.
std::string signatureOf(const std::string& arguments) {
    std::string types;
    size_t start = 0;
    while (start < arguments.size()) {
        const size_t end = std::min(arguments.find(", ", start), arguments.size());
        const std::string argument = arguments.substr(start, end - start);
        types += (types.empty() ? "" : ", ") + argument.substr(0, argument.find(' '));
        start = end + 2;
    }
    return "f(" + types + ")";
}

struct SwitchRow {
    const char* name;
    const char* arguments;  // of f; the switched one is `v`
    std::vector<std::string> clauses;
    std::vector<std::string> reports;
    bool jumpTable;
    uint64_t caseCount;
    bool stringComparisons = false;  // the string class gets "==", ">=" and "<=" for strings
};

void checkSwitchRows(const std::vector<SwitchRow>& rows) {
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(row.name);
        BodyProject project;
        if (row.stringComparisons) {
            const om_testing::TypePtr string = project.project.library.builtin(object_model::TypeKind::String);
            const om_testing::TypePtr boolean = project.project.library.builtin(object_model::TypeKind::Bool);
            const om_testing::ClassPtr owner = string->getClass();
            for (const char* name : {"==", ">=", "<="}) {
                owner->addMethod(om_testing::makeMethod(name, {string}, owner, 0, boolean));
            }
            owner->indexMethods();
        }
        project.project.add("main.k", switchMethod(row.arguments, row.clauses));
        project.buildClean();
        const NodePtr body = project.resolve("", signatureOf(row.arguments));
        ASSERT_TRUE(body);
        EXPECT_EQ(project.reports(), row.reports);
        const auto& statements = BodyProject::asBody(body)->statements;
        ASSERT_EQ(statements.size(), 1u);
        const auto* node = dynamic_cast<SwitchCommon<G>*>(statements.front().get());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->jumpTable, row.jumpTable);
        EXPECT_EQ(node->caseCount, row.caseCount);
    }
}

// Overlap faults are reported at the level of their option (4 in these projects).
TEST(SwitchTable, OverlapsInvertedRangesAndCaseCounts) {
    const std::vector<std::string> base = {"case 1, 2, 5 .. 9", "case 4"};
    const auto with = [&base](const char* clause) {
        std::vector<std::string> clauses = base;
        clauses.push_back(clause);
        return clauses;
    };
    checkSwitchRows({
        {"values and a range", "int32 v", base, {}, true, 8},
        {"a value inside a range", "int32 v", with("case 9"), {"4 7:10 Case value overlaps / 5 ...  with the range"},
         true, 8},
        {"a value twice", "int32 v", with("case 2"), {"4 7:10 Case value overlaps / 5 ...  with the value"}, true,
         8},
        {"a range reaching into a later one", "int32 v", with("case 3 .. 5"),
         {"4 7:10 Case range overlaps / 5 ...  with the range"}, true, 5},
        {"a range around an earlier one", "int32 v", {"case 3 .. 4", "case 1 .. 9"},
         {"4 6:10 Case range overlaps / 5 ...  with the range"}, true, 2},
        {"an empty range counts as inverted", "int32 v", {"case 5 .. 5"},
         {"4 5:10 Inverted range. Left value should be smaller / 5 ...  than the right value of a range"}, true, 0},
        {"an inverted range", "int32 v", {"case 9 .. 5"},
         {"4 5:10 Inverted range. Left value should be smaller / 5 ...  than the right value of a range"}, true, 0},
        {"ranges first: only the range fault", "int32 v", {"case 1 .. 5, 3 .. 4", "case 1", "case 1"},
         {"4 5:18 Case range overlaps / 5 ...  with the range"}, true, 5},
        {"the whole uint64 range wraps to 0", "uint64 v", {"case 0 .. 18446744073709551615"}, {}, true, 0},
        // a negative number is a unary expression, not a literal
        {"a minus sign makes no table", "int32 v", {"case -5 .. -1", "case -3"}, {}, false, 0},
        {"256 values fit", "int32 v", {"case 0 .. 255"}, {}, true, 256},
        {"257 values fall back", "int32 v", {"case 0 .. 256"},
         {"4 4:5 The number of cases (257) in switch exceeds the limit (256), falling back to series of if-else."},
         false, 257},
    });
}

TEST(SwitchTable, OverlapsFollowTheirOption) {
    {
    BodyProject project;
    testing_support::DiagnosticLevels quiet(ProgramOptions::OverlappingCases, 0);
    project.project.add("main.k", switchMethod("int32 v", {"case 1", "case 1"}));
    project.buildClean();
    ASSERT_TRUE(project.resolve("", "f(int32)"));
    EXPECT_EQ(project.reports(), std::vector<std::string>{});
    }
    BodyProject error;
    testing_support::DiagnosticLevels level(ProgramOptions::OverlappingCases, 5);
    error.project.add("main.k", switchMethod("int32 v", {"case 1", "case 1"}));
    error.buildClean();
    ASSERT_TRUE(error.resolve("", "f(int32)"));
    EXPECT_EQ(error.reports(), std::vector<std::string>{"5 6:10 Case value overlaps / 5 ...  with the value"});
    ASSERT_EQ(error.project.capture.diagnostics().size(), 1u);
    EXPECT_EQ(error.project.capture.diagnostics()[0].code.toStdString(), "diag-overlapping-cases");
}

TEST(SwitchComparisons, MethodsAndTypesThatCannotBeCompared) {
    checkSwitchRows({
        {"integers with a non-literal case", "int32 v, int32 w", {"case w", "case 1 .. 3"}, {}, false, 0},
        {"objects look for no method", "Ball v, Ball w", {"case w"}, {}, false, 0},
        {"reals look for no method", "real64 v, real64 w", {"case w", "case 1.5"}, {}, false, 0},
        {"a string literal case is no table", "string v", {"case \"a\""},
         {"5 4:5 Cannot find equality operator to use type `string` in switch"}, false, 0},
        {"a range over bool", "bool v", {"case true", "case false .. true"},
         {"5 6:16 Cannot use type `bool` in a range"}, false, 0},
        // no case is built
        {"an untyped switched value", "int32 w", {"case w", "case 2"},
         {"5 4:12 Cannot find variable 'v'", "5 4:12 Incomplete value"}, true, 0},
        {"string cases that are names", "string v, string w", {"case w"},
         {"5 4:5 Cannot find equality operator to use type `string` in switch"}, false, 0},
        {"string ranges", "string v, string w", {"case w .. w"},
         {"5 4:5 Cannot find range comparison operators to use type `string` in switch"}, false, 0},
        {"a range needs both of its methods", "string v, string w", {"case w", "case w .. w"}, {}, false, 0, true},
        {"color cases that are names", "color v, color w", {"case w"},
         {"5 4:5 Cannot find equality operator to use type `color` in switch"}, false, 0},
        {"color ranges", "color v, color w", {"case w .. w"},
         {"5 4:5 Cannot find range comparison operators to use type `color` in switch"}, false, 0},
    });
}

TEST(SwitchReachability, CasesAndTheDefaultBlock) {
    struct Row {
        const char* name;
        const char* text;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"every case returns, no default: the path stays open", R"(method f(int32 v) returns int32
    switch v
    case 1
        return 1
    case 2
        return 2
    end
end
)", {"5 1:1 Method does not return on all paths / 2 This path does not return"}},
        {"the statement after it is reachable", R"(method f(int32 v) returns int32
    switch v
    case 1
        return 1
    end
    return 3
end
)", {}},
        {"with a default block every block explains", R"(method f(int32 v) returns int32
    switch v
    case 1
        f(1)
    case 2
        return 2
    else
        f(3)
    end
end
)", {"5 1:1 Method does not return on all paths / 4 This path does not return / 8 This path does not return"}},
        {"all blocks return: the rest is unreachable", R"(method f(int32 v) returns int32
    switch v
    case 1
        return 1
    else
        return 3
    end
    f(1)
end
)", {"4 8:6 Unreachable"}},
        {"an exitloop in a case lets the loop end", R"(method f(int32 v)
    loop
        switch v
        case 1
            exitloop
        end
    end
end
)", {}},
        {"an untyped switched value builds no block", R"(method f(int32 a)
    switch v
    case 1
        f(unknown)
    end
end
)", {"5 2:12 Cannot find variable 'v'", "5 2:12 Incomplete value"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BodyProject project;
        EXPECT_EQ(project.reportsOf(row.text, "", "f(int32)"), row.reports);
    }
}

// A range over bool raises a line error: permissive mode keeps the switch with the cases built
// before, meticulous mode leaves it out.
TEST(SwitchComparisons, RangeOverBoolInBothModes) {
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        const om_testing::projects::Compilation mode(permissive);
        BodyProject project;
        project.project.add("main.k", switchMethod("bool v", {"case true", "case false .. true"}));
        project.buildClean();
        const NodePtr body = project.resolve("", "f(bool)");
        ASSERT_TRUE(body);
        EXPECT_EQ(project.reports(), std::vector<std::string>{"5 6:16 Cannot use type `bool` in a range"});
        const auto& statements = BodyProject::asBody(body)->statements;
        ASSERT_EQ(statements.size(), permissive ? 1u : 0u);
        if (permissive) {
            EXPECT_EQ(dynamic_cast<SwitchCommon<G>&>(*statements.front()).cases.size(), 1u);
        }
    }
}

TEST(SwitchDump, ValuesRangesBlocksAndDefault) {
    BodyProject project;
    project.project.add("main.k", switchMethod("int32 v", {"case 1, 3 .. 4", "    f(2)", "else", "    f(v)"}));
    project.buildClean();
    EXPECT_EQ(BodyProject::dump(project.resolve("", "f(int32)")), R"(main.k:3:1(0)	Body method f(int32)
main.k:3:16(0)		argument `int32` v
main.k:4:5(0)		Switch
main.k:4:12(0)			Dotless read-only `int32` v
main.k:4:5(0)			case:
main.k:5:10(0)				Literal `int32` 1
main.k:4:5(0)			from:
main.k:5:13(0)				Literal `int32` 3
main.k:4:5(0)			to:
main.k:5:18(0)				Literal `int32` 4
main.k:4:5(0)			body:
main.k:5:5(0)				Body
main.k:6:10(0)					Call f(int32)
main.k:6:11(0)						Literal `int32` 2
main.k:4:5(0)			else:
main.k:7:5(0)				Body
main.k:8:10(0)					Call f(int32)
main.k:8:11(0)						Dotless read-only `int32` v
)");
}

// The overlap check compares as the switched type's signedness says: the same literals are a
// range in one order and inverted in the other.
TEST(SwitchTable, SignedAndUnsignedComparisons) {
    using compiler::code_model::Literal;
    const auto literal = [](long long value) {
        auto created = std::make_shared<Literal<G>>();
        created->value = core::Var(value);
        return created;
    };
    const auto rangeSwitch = [&literal](long long lower, long long upper) {
        auto node = std::make_shared<SwitchCommon<G>>();
        typename SwitchCommon<G>::Case one;
        one.values.push_back({nullptr, literal(lower), literal(upper), std::make_shared<compiler::Token>(compiler::Token::BareTag{}, compiler::TokenKind::Operator, nullptr)});
        node->cases.push_back(one);
        return node;
    };
    struct Row {
        long long lower, upper;
        bool isSigned;
        uint64_t caseCount;
        size_t reports;
    };
    const long long lowest = std::numeric_limits<long long>::min();
    const long long highest = std::numeric_limits<long long>::max();
    const Row rows[] = {
        {-1, 1, true, 3, 0},
        {-1, 1, false, 0, 1},  // 0xff..ff .. 1 is inverted
        {lowest, highest, true, 0, 0},  // every int64 value: the 64-bit count wraps
        {lowest, highest, false, 0, 1},
        {0, -1, false, 0, 0},  // every uint64 value
        {0, -1, true, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.lower) + ".." + std::to_string(row.upper) + (row.isSigned ? " signed" : ""));
        BodyProject project;
        const auto node = rangeSwitch(row.lower, row.upper);
        if (row.isSigned) {
            node->checkOverlap<int64_t>();
        } else {
            node->checkOverlap<uint64_t>();
        }
        EXPECT_EQ(node->caseCount, row.caseCount);
        const std::vector<std::string> reports = project.reports();
        ASSERT_EQ(reports.size(), row.reports);
        if (row.reports) {
            EXPECT_NE(reports[0].find("Inverted range"), std::string::npos) << reports[0];
        }
    }
}

}  // namespace
