// Tween statements in a real method body: what the target resolves to (object properties, members
// of values held by properties or global variables), persistence, the counts of the lists, the
// operand types, and the tween types and start offsets that values which only jump reject.
#include "compiler/code_model/statements/tween_common.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "common/scoped_setting.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/property.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using TweenT = compiler::code_model::TweenCommon<G>;
namespace Kind = object_model::TypeKind;

// Members of the built-in value types and the `tween` type with its constants, as the type
// library declares them.
void declareValueMembers(om_testing::FixtureLibrary& library) {
    const om_testing::TypePtr real32 = library.builtin(Kind::Real32);
    const om_testing::TypePtr vec3 = library.builtin(Kind::Vec3);
    library.builtin(Kind::Vec3)->getClass()->addProperties(
        {{"x", om_testing::makeProperty("x", real32)}, {"y", om_testing::makeProperty("y", real32)}});
    library.builtin(Kind::Vec4)->getClass()->addProperties({{"xyz", om_testing::makeProperty("xyz", vec3)}});
    library.builtin(Kind::Transform)->getClass()->addProperties({{"position", om_testing::makeProperty("position", vec3)}});
    library.builtin(Kind::String)->getClass()->addProperties(
        {{"length", om_testing::makeProperty("length", library.builtin(Kind::UInt32))}});
    const om_testing::ClassPtr tween = library.addClass("tween");
    for (const auto& [name, value] : {std::pair{"none", 0}, std::pair{"linear", 1}}) {
        tween->constants[name] = std::make_shared<om_testing::ConstantT>(name, library.builtin(Kind::UInt32),
                                                                          core::Var(int32_t(value)), "");
    }
}

// The globals of the start method come first (gu's type does not resolve), then f(), whose
// statements follow the prefix.
const char* const kPrefix = R"(define baseobj Ball
    property real32 speed = 0
    property vec3 spot
    end
    property transform place
    end
    property string label
    end
    property Ball partner
    end
end
real32 gr
transform gt
vec4 gq
list gl
real32 gs
Nosuch gu
)";

// Where the node ended up, in brief: "var NAME" or "object", the property chain from the outer
// member, the value type and whether it changes gradually.
std::string summary(const TweenT& tween) {
    std::string text = tween.variable ? "var " + tween.variable->name : tween.object ? "object" : "nothing";
    for (const auto& property : {tween.grandparentProperty, tween.parentProperty, tween.property}) {
        if (property) text += "." + property->name;
    }
    return text + " `" + compiler::code_model::typeText(tween.valueType) + "` " + (tween.nonGradual ? "jumps" : "gradual");
}

struct TweenRow {
    const char* statement;
    std::vector<std::string> reports;  // "LEVEL COLUMN MESSAGE / LINE related", on the statement's line
    const char* summary;               // empty when the statement raised in meticulous mode
};

// Runs every row as a statement of f(Ball ball, real32 x, vec3 v) and compares reports and nodes.
void runRows(const std::vector<TweenRow>& rows, bool permissive) {
    om_testing::projects::Compilation mode(permissive);
    BodyProject program;
    declareValueMembers(program.project.library);
    std::string text = std::string(kPrefix) + "method f(Ball ball, real32 x, vec3 v)\n";
    for (const TweenRow& row : rows) text += "    " + std::string(row.statement) + "\n";
    text += "end\n";
    program.project.add("main.k", text);
    program.buildClean();
    const NodePtr body = program.resolve("", "f(Ball, real32, vec3)");
    ASSERT_TRUE(body);
    std::map<uint64_t, std::vector<std::string>> reportsByLine;
    for (const compiler::Diagnostic& report : program.project.capture.diagnostics()) {
        std::string line = std::to_string(report.level) + " " + std::to_string(report.location.column) + " " +
                           report.message.toStdString();
        for (const auto& [place, related] : report.related) line += " / " + std::to_string(place.line) + " " + related.toStdString();
        reportsByLine[report.location.line].push_back(line);
    }
    std::map<uint64_t, const TweenT*> nodes;
    for (const NodePtr& statement : BodyProject::asBody(body)->statements) {
        if (const auto* tween = dynamic_cast<const TweenT*>(statement.get())) nodes[tween->node->position.line()] = tween;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].statement);
        const uint64_t line = std::count(kPrefix, kPrefix + std::strlen(kPrefix), '\n') + 2 + i;
        EXPECT_EQ(reportsByLine[line], rows[i].reports);
        const bool raised = !rows[i].reports.empty() && rows[i].reports.front()[0] == '5';
        const auto found = nodes.find(line);
        // Meticulous compilation leaves out a statement whose check raised.
        ASSERT_EQ(found != nodes.end(), permissive || !raised);
        if (found != nodes.end() && !raised) {
            EXPECT_EQ(summary(*found->second), rows[i].summary);
        }
    }
}

TEST(TweenStatements, TargetsAndPersistence) {
    const std::vector<TweenRow> rows = {
        {"ball.speed = 1.5 in 100", {}, "object.speed `real32` gradual"},
        {"ball.spot.x = 1.5 in 100", {}, "object.spot.x `real32` gradual"},
        {"ball.place.position.x = 1.5 in 100", {}, "object.place.position.x `real32` gradual"},
        {"gt.position.x = 1.5 in 100", {}, "var gt.position.x `real32` gradual"},
        {"gr = 1.5 in 100", {}, "var gr `real32` gradual"},
        {"ball.partner = ball in 100", {}, "object.partner `baseobj` jumps"},
        {"ball.label = \"a\" in 100", {}, "object.label `string` jumps"},
        {"x = 1.5 in 100", {"5 5 Cannot tween a local variable `real32` 'x'"}, ""},
        {"v.x = 1.5 in 100", {"5 6 Cannot tween a property of a local variable `vec3` 'v'"}, ""},
        {"ball.label.length = 1 in 100", {"5 15 Cannot tween `uint32` property 'length' of `string`"}, ""},
        {"gq.xyz.x = 1.5 in 100", {"5 11 Cannot tween `real32` property 'x' of `vec3` property 'xyz' of `vec4`"}, ""},
    };
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        runRows(rows, permissive);
    }
    // An element of a list is not persistent. The fixture's list has no index methods: the
    // element access is kept only in permissive mode, and the tween then rejects it.
    runRows({{"gl[0] = 1 in 100",
              {"5 7 Cannot resolve type", "5 7 Cannot find a suitable writing operator `[]`",
               "5 7 Can only tween persistent values: object properties, global variables, or properties of global "
               "variables of certain types"},
              ""}},
            true);
}

TEST(TweenStatements, ListsTweenTypesAndFrom) {
    const std::vector<TweenRow> rows = {
        {"ball.speed = [1.5, 2.5, 3.5] in 100", {}, "object.speed `real32` gradual"},
        {"ball.speed = [1.5, 2.5, 3.5] in [1, 2]",
         {"5 18 Mismatching number of target values (3) / 20 ...  and timeouts (2)"}, ""},
        // fewer tween types than values are accepted
        {"ball.speed = [1.5, 2.5, 3.5] in [1, 2, 3] tween [1, 2]", {}, "object.speed `real32` gradual"},
        {"ball.speed = [1.5, 2.5, 3.5] in [1, 2, 3] tween [1, 2, 0, 1]",
         {"5 53 Excessive number of tween specifications (4) / 22 ...  is bigger than number of target values (3)"},
         ""},
        {"ball.speed = 1.5 in 100 tween linear from 5", {}, "object.speed `real32` gradual"},
        {"ball.label = \"a\" in 100 tween none", {"4 35 Redundant tween specification is not allowed for type `string`"},
         "object.label `string` jumps"},
        {"ball.label = \"a\" in 100 tween 0", {"4 35 Redundant tween specification is not allowed for type `string`"},
         "object.label `string` jumps"},
        {"ball.label = \"a\" in 100 tween linear", {"5 35 Explicit tween specification is not allowed for type `string`"},
         ""},
        {"ball.label = \"a\" in 100 from 5",
         {"5 34 \"From\" parameter is not allowed for type `string` that cannot be gradually tweened, adjust timeout "
          "instead"},
         ""},
        // a missing value type cannot change gradually
        {"gu = 1 in 100", {}, "var gu `<undef>` jumps"},
        {"gu = 1 in 100 tween linear", {"5 25 Explicit tween specification is not allowed for type `<undef>`"}, ""},
        {"ball.partner = ball in 100 from 5",
         {"5 37 \"From\" parameter is not allowed for type `baseobj` that cannot be gradually tweened, adjust "
          "timeout instead"},
         ""},
    };
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        runRows(rows, permissive);
    }
}

// The operand types, the dump and the walk over the object, values, timeouts and tween types.
TEST(TweenStatements, OperandsDumpAndWalk) {
    BodyProject program;
    declareValueMembers(program.project.library);
    program.project.add("main.k", std::string(kPrefix) +
                                      "method f(Ball ball)\n    ball.speed = [gs, 2.5] in [10, gs] tween [linear] from 5\nend\n");
    program.buildClean();
    const NodePtr body = program.resolve("", "f(Ball)");
    ASSERT_TRUE(body);
    EXPECT_TRUE(program.reports().empty()) << program.reports().front();
    ASSERT_EQ(BodyProject::asBody(body)->statements.size(), 1u);
    const auto* tween = dynamic_cast<const TweenT*>(BodyProject::asBody(body)->statements.front().get());
    ASSERT_TRUE(tween);
    const std::pair<const std::vector<TweenT::ExpressionPtr>*, const char*> operands[] = {
        {&tween->targets, "real32"}, {&tween->timeouts, "uint64"}, {&tween->tweenTypes, "uint32"}};
    const size_t counts[] = {2, 2, 1};
    for (size_t i = 0; i < std::size(operands); ++i) {
        ASSERT_EQ(operands[i].first->size(), counts[i]);
        for (const auto& operand : *operands[i].first) EXPECT_EQ(operand->type()->getName(), operands[i].second);
    }
    ASSERT_TRUE(tween->from);
    EXPECT_EQ(tween->from->type()->getName(), "uint64");
    EXPECT_EQ(tween->object->type()->getName(), "baseobj");
    const std::string text = BodyProject::dump(body);
    const char* const expectedLines[] = {
        "main.k:19:16(0)\t\tTween\nmain.k:19:5(0)\t\t\tDotless read-only `Ball -> static cast -> baseobj` ball\n",
        "main.k:19:16(0)\t\t\t\t.`real32` speed\n",
        "main.k:19:16(0)\t\t\ttargets:\n",
        "main.k:19:16(0)\t\t\ttimeouts:\n",
        "main.k:19:16(0)\t\t\ttween types:\n",
    };
    for (const char* line : expectedLines) EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // The walk reaches gs among the values and the timeouts.
    ExecutionStack stack;
    DefinedNames defined;
    program.project.capture.clear();
    EXPECT_FALSE(BodyProject::asBody(body)->statements.front()->checkForwardReferences(stack, defined));
    EXPECT_EQ(program.reports().size(), 2u);
    program.project.capture.clear();
    defined.insert("gs");
    EXPECT_TRUE(BodyProject::asBody(body)->statements.front()->checkForwardReferences(stack, defined));
    EXPECT_TRUE(program.reports().empty());
    // Without a type nothing can change gradually.
    EXPECT_TRUE(TweenT::isNonGradual(om_testing::TypePtr()));
}

// A list of timeouts that ends in a name still being typed: permissive compilation reports the
// count and goes on with the statement, meticulous compilation abandons it.
TEST(TweenStatements, IncompleteTimeoutList) {
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        om_testing::projects::Compilation mode(permissive);
        BodyProject program;
        declareValueMembers(program.project.library);
        program.project.add("main.k", std::string(kPrefix) + "method f(Ball ball)\n    ball.speed = [1.5, 2.5] in [10, 20, x]\nend\n");
        program.buildClean();
        std::vector<TokenPtr> found;
        om_testing::projects::collect(
            program.project.files.at("main.k"),
            [](const TokenPtr& token) { return token->isKeyword(compiler::KeywordId::Tween); }, found);
        ASSERT_EQ(found.size(), 1u);
        const TokenPtr timeouts = compiler::childAt(found.front(), 2);
        ASSERT_TRUE(timeouts && timeouts->children.size() == 3u);
        // The last element as the editor sees it while the name is typed: an empty identifier.
        timeouts->children.back()->value = core::Var(std::string());
        const NodePtr body = program.resolve("", "f(Ball)");
        ASSERT_TRUE(body);
        const std::vector<std::string> reports = program.reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), "5 19:18 Mismatching number of target values (2) / 19 ...  and timeouts (3)");
        const auto& statements = BodyProject::asBody(body)->statements;
        if (!permissive) {
            EXPECT_EQ(reports.size(), 1u);
            EXPECT_TRUE(statements.empty());
            continue;
        }
        // The incomplete name is then reported by its own node.
        EXPECT_EQ(reports, (std::vector<std::string>{reports.front(), "5 19:41 Incomplete variable"}));
        ASSERT_EQ(statements.size(), 1u);
        const auto* tween = dynamic_cast<const TweenT*>(statements.front().get());
        ASSERT_TRUE(tween);
        EXPECT_EQ(tween->timeouts.size(), 3u);
    }
}

}  // namespace
