// Property statements: the declared type, the member of the owner class, the converted value
// with its default marking, and the form whose block is not read.
#include "compiler/code_model/statements/property_with_value_common.h"
#include "compiler/code_model/statements/property_without_value_common.h"

#include "statement_project.h"

namespace {

using namespace cm_testing;
using compiler::code_model::AnyPropertyCommon;
using compiler::code_model::PropertyWithValueCommon;
using compiler::code_model::PropertyWithoutValueCommon;

// Property statements stand in instance blocks: the project declares `holder`, an instance of
// Ball, whose block holds the statements under test (line 7 onwards); they are checked in a
// scope whose owner class is Ball, as the instance block answers.
class PropertyStatements : public StatementProject {
protected:
    void buildWith(const std::vector<std::string>& statements) {
        std::string text =
            "define baseobj Ball\n"
            "    property int32 p\n"
            "    end\n"
            "end\n"
            "define Ball Pebble\n"
            "end\n"
            "instance Ball holder\n";
        for (const std::string& statement : statements) text += "    " + statement + "\n";
        text += "end\n";
        project.add("main.k", text);
        project.build();
        project.capture.clear();
        scope.owner = project.projectClass("Ball");
        om_testing::projects::collect(
            project.files.at("main.k"),
            [](const TokenPtr& token) {
                return token->isKeyword(compiler::KeywordId::Property) && token->position.line() >= 7;
            },
            found);
    }

    NodePtr run(size_t index, bool& raised) {
        project.capture.clear();
        raised = false;
        EXPECT_LT(index, found.size());
        if (index >= found.size()) return NodePtr();
        try {
            return compiler::code_model::BaseCommon<G>::statement(ResolutionContext(), found[index], &scope);
        } catch (const compiler::CompilerLineError&) {
            raised = true;
        }
        return NodePtr();
    }

    std::vector<TokenPtr> found;
};

std::shared_ptr<PropertyWithValueCommon<G>> withValue(const NodePtr& node) {
    return std::dynamic_pointer_cast<PropertyWithValueCommon<G>>(node);
}

TEST_F(PropertyStatements, FindTheOwnerMemberAndConvertTheValue) {
    struct Row {
        const char* statement;
        const char* owner;      // the class the scope answers, "" for none
        bool member;            // the member p of Ball was found
        const char* valueType;  // the value's effective type
        bool isDefault;
    };
    const Row rows[] = {
        // the default value is judged on the value's own type, before the conversion
        {"property uint8 p = 0", "Ball", true, "uint8", true},
        {"property int32 p = 0", "Ball", true, "int32", false},
        {"property real64 p = 2", "Ball", true, "real64", false},
        {"property uint8 q = 0", "Ball", false, "uint8", true},
        // inherited from the superclass
        {"property int32 p = 5", "Pebble", true, "int32", false},
        {"property int32 p = 1", "", false, "int32", false},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    buildWith(statements);
    const om_testing::projects::Compilation meticulous(false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.statement);
        scope.owner = *row.owner ? project.projectClass(row.owner) : om_testing::ClassPtr();
        bool raised = false;
        const auto node = withValue(run(i, raised));
        ASSERT_TRUE(node);
        EXPECT_TRUE(reports().empty()) << reports().front();
        EXPECT_EQ(node->member, row.member ? project.projectClass("Ball")->properties.at("p") : object_model::PropertyPtr());
        EXPECT_EQ(typeName(node->value->type()), row.valueType);
        EXPECT_EQ(node->isDefault, row.isDefault);
        EXPECT_EQ(node->value->parent, node.get());
    }
}

TEST_F(PropertyStatements, AValueThatDoesNotConvertEndsTheStatement) {
    buildWith({"property int32 p = o"});
    const om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    EXPECT_FALSE(run(0, raised));
    EXPECT_TRUE(raised);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(PropertyStatements, PermissiveModeGoesOnWithoutTypeOrName) {
    buildWith({"property nosuch p = missing", "property int32 p = 1"});
    bool raised = false;
    const auto untyped = withValue(run(0, raised));
    ASSERT_TRUE(untyped);
    EXPECT_FALSE(untyped->type);
    ASSERT_TRUE(untyped->value);
    EXPECT_FALSE(untyped->value->targetType);
    EXPECT_EQ(untyped->member, project.projectClass("Ball")->properties.at("p"));
    const std::vector<std::string> lines = reports();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("5 8:14 Cannot resolve type `nosuch`", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "5 8:25 Cannot find variable 'missing'");
    EXPECT_EQ(dumpOf(untyped).substr(0, dumpOf(untyped).find('\n')), "main.k:8:5(0)\tProperty `<undef>` p");

    // a statement whose name is still being typed (the name token without text)
    compiler::childAt(found[1], 1)->value = core::Var();
    const auto unnamed = withValue(run(1, raised));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 9:5 Incomplete property"});
    EXPECT_EQ(typeName(unnamed->value->type()), "int32");
    EXPECT_FALSE(unnamed->member);
    EXPECT_EQ(dumpOf(unnamed).substr(0, dumpOf(unnamed).find('\n')), "main.k:9:5(0)\tProperty `int32` <undef>");
}

TEST_F(PropertyStatements, DumpTheDeclarationAndTheValue) {
    buildWith({"property uint8 p = 0", "property int32 p = 1"});
    bool raised = false;
    EXPECT_EQ(dumpOf(run(0, raised)), "main.k:8:5(0)\tProperty `uint8` p\nmain.k:8:24(0)\t\t=default\n");
    const std::string written = dumpOf(run(1, raised));
    EXPECT_EQ(written.substr(0, written.find('\n') + 1), "main.k:9:5(0)\tProperty `int32` p\n");
    EXPECT_EQ(written.find("main.k:9:24(0)\t\t", written.find('\n')), written.find('\n') + 1) << written;
}

TEST_F(PropertyStatements, TheFormWithABlockDoesNotReadTheBlock) {
    buildWith({"property int32 p", "end"});
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0]->children.back()->kind, compiler::TokenKind::Body);
    bool raised = false;
    const NodePtr made = run(0, raised);
    const auto node = std::dynamic_pointer_cast<PropertyWithoutValueCommon<G>>(made);
    ASSERT_TRUE(node);
    EXPECT_TRUE(reports().empty()) << reports().front();
    EXPECT_EQ(node->name, "p");
    EXPECT_EQ(typeName(node->type), "int32");
    EXPECT_EQ(node->member, project.projectClass("Ball")->properties.at("p"));
    EXPECT_EQ(dumpOf(node), "main.k:8:5(0)\tProperty `int32` p\n");
    compiler::code_model::ExecutionStack stack;
    compiler::code_model::DefinedNames defined;
    EXPECT_TRUE(node->checkForwardReferences(stack, defined));
}

}  // namespace
