// The build of a project's object model on small projects written as source text: the start
// method and the includes, the classes and their members, the generated members, the checks,
// type ids and the constant passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/object_model/constant.h"
#include "compiler/object_model/object_model.h"
#include "project_fixture.h"

namespace {

using namespace om_testing;
using namespace om_testing::projects;
using compiler::KeywordId;
using compiler::TokenKind;
using compiler::TokenPtr;
namespace Attribute = object_model::MethodAttribute;

TEST(ObjectModelBuild, StartFileMustBeAmongTheFiles) {
    {
        Project project;
        project.add("other.k", "x = 1\n");
        EXPECT_EQ(project.build(), "Cannot find start file \"main.k\"");
    }
    Project unparsed;
    unparsed.files["main.k"] = TokenPtr();
    EXPECT_EQ(unparsed.build(), "CompilerError");
    EXPECT_TRUE(unparsed.reports().empty());
}

// Top-level statements run in `___main` in inclusion order; declarations stay where they are;
// a file included twice is expanded at its first inclusion only.
TEST(ObjectModelBuild, StartMethodHoldsTopLevelStatementsInInclusionOrder) {
    Project project;
    project.add("main.k",
                "a = 1\n"                    // 1
                "#include \"lib.k\"\n"       // 2
                "define baseobj Ball\n"      // 3
                "end\n"
                "#include \"second.k\"\n"    // 5
                "method helper()\n"          // 6
                "end\n"
                "constant int32 LIMIT = 3\n" // 8
                "b = 2\n");                  // 9
    project.add("lib.k",
                "c = 3\n"                    // 1
                "#include \"lib.k\"\n"       // 2: includes itself
                "method fromLib()\n"         // 3
                "end\n"
                "d = 4\n");                  // 5
    project.add("second.k",
                "#include \"lib.k\"\n"       // 1: expanded already
                "e = 5\n");                  // 2
    project.add("unused.k", "f = 6\n");
    ASSERT_EQ(project.build(), "");
    EXPECT_TRUE(project.reports().empty()) << testing::PrintToString(project.reports());

    const MethodPtr main = project.main();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->has(Attribute::Generated));
    EXPECT_TRUE(main->has(Attribute::Override));
    EXPECT_EQ(outline(main->syntaxNode->children.back()),
              "body [file main.k [1, #include [file lib.k [1, #include, 5]], #include [file second.k [#include, 2]], "
              "9]]");

    // Every directive keeps its file name; the second one of lib.k brought in no file.
    std::vector<TokenPtr> includes;
    collect(main->syntaxNode, [](const TokenPtr& token) { return token->isKeyword(KeywordId::HashInclude); },
            includes);
    ASSERT_EQ(includes.size(), 4u);
    for (const TokenPtr& include : includes) {
        const TokenPtr fileName = compiler::ObjectModel::fileNameOf(*include);
        ASSERT_TRUE(fileName);
        EXPECT_EQ(include->children.size(), 1u);
        ASSERT_TRUE(project.includes.count(include.get()));
        EXPECT_EQ(fileName->valueText(), project.includes.at(include.get()));
    }
    const std::vector<std::string> brought = {"lib.k", "", "second.k", ""};  // lib.k inside lib.k, second.k
    for (size_t index = 0; index < includes.size(); ++index) {
        const TokenPtr file = project.model->includedFileOf(*includes[index]);
        EXPECT_EQ(file ? file->valueText() : std::string(), brought[index]) << index;
        if (file) {
            EXPECT_EQ(file->parent.lock(), includes[index]) << index;
        }
    }

    // Every file keeps its children as parsed, the statements that `___main` lists among them;
    // `___main`'s declaration is the model's, below the start file without being its child.
    EXPECT_EQ(project.files["main.k"]->children.size(), 7u);
    EXPECT_EQ(main->syntaxNode, project.model->mainDeclaration());
    EXPECT_EQ(main->syntaxNode->parent.lock(), project.files["main.k"]);
    for (const TokenPtr& child : project.files["main.k"]->children) EXPECT_NE(child, main->syntaxNode);
    // The start file's token keeps its parsed place; `___main`'s declaration stands on line 1.
    EXPECT_EQ(project.files["main.k"]->position.line(), 0u);
    EXPECT_EQ(main->syntaxNode->position.line(), 1u);
    EXPECT_EQ(project.files["lib.k"]->children.size(), 4u);
    for (const char* name : {"main.k", "lib.k", "second.k"}) {
        const TokenPtr& root = project.files[name];
        for (const TokenPtr& child : root->children) EXPECT_EQ(child->parent.lock(), root) << name;
    }
    // A file that nothing includes keeps its statements, outside `___main`.
    EXPECT_EQ(project.files["unused.k"]->children.size(), 1u);

    const auto functions = project.library.globalFunctions();
    EXPECT_EQ(functions.count("helper"), 1u);
    EXPECT_EQ(functions.count("fromLib"), 1u);
    EXPECT_TRUE(project.library.findGlobalMethod("helper()"));
    EXPECT_TRUE(project.library.findConstant("LIMIT"));
    ASSERT_TRUE(project.projectClass("Ball"));
}

// A class body's statements become its constructor's body; its members move to the declaration.
TEST(ObjectModelBuild, ClassBodiesAndGeneratedMembers) {
    Project project;
    project.add("main.k",
                "define baseobj Ball\n"            // 1
                "    int32 size = 1\n"             // 2
                "    method bounce()\n"            // 3
                "    end\n"
                "    constant int32 MAX = 4\n"     // 5
                "    property int32 radius = 0\n"  // 6
                "    size = 2\n"                   // 7
                "end\n"
                "define baseobj Plain\n"           // 9
                "    method roll()\n"
                "    end\n"
                "end\n");
    ASSERT_EQ(project.build(), "");
    EXPECT_TRUE(project.reports().empty()) << testing::PrintToString(project.reports());

    const ClassPtr ball = project.projectClass("Ball");
    ASSERT_TRUE(ball);
    ASSERT_TRUE(ball->constructorBody);
    // Properties stay there too: their initial values are set by the constructor.
    EXPECT_EQ(outline(ball->constructorBody), "body [2, 6, 7]");
    EXPECT_TRUE(ball->constants.count("MAX"));
    EXPECT_TRUE(ball->properties.count("radius"));

    // The vTable getter belongs to no method map.
    ASSERT_TRUE(ball->vTableGetter);
    EXPECT_EQ(ball->vTableGetter->name, "___get_Ball_vTable");
    EXPECT_EQ(ball->vTableGetter->getReturnType()->kind, object_model::TypeKind::VTablePtr);
    EXPECT_TRUE(ball->vTableGetter->arguments.empty());
    EXPECT_TRUE(ball->vTableGetter->has(Attribute::Generated | Attribute::DoNotTrace));
    EXPECT_EQ(ball->methodsByName.count("___get_Ball_vTable"), 0u);

    // Members stay in the class's block as written (the declaration token lists none of them),
    // and the generated methods hang below the declaration as the class's own (the declaration
    // does not list them); every method has its owner.
    for (const TokenPtr& child : ball->syntaxNode->children)
        EXPECT_FALSE(child->isKeyword(KeywordId::Method) || child->isKeyword(KeywordId::Constant));
    const TokenPtr block = ball->syntaxNode->children.back();
    ASSERT_EQ(block->kind, TokenKind::Body);
    std::vector<std::string> declared;
    for (const TokenPtr& child : block->children) {
        EXPECT_EQ(child->parent.lock(), block);
        if (child->isKeyword(KeywordId::Method)) declared.push_back(child->children.front()->valueText());
        if (child->isKeyword(KeywordId::Constant)) declared.push_back("constant");
    }
    EXPECT_EQ(declared, (std::vector<std::string>{"bounce", "constant"}));
    std::vector<std::string> generated;
    for (const TokenPtr& declaration : ball->generatedDeclarations) {
        EXPECT_EQ(declaration->parent.lock(), ball->syntaxNode);
        generated.push_back(declaration->children.front()->valueText());
    }
    EXPECT_EQ(generated, (std::vector<std::string>{"___constructor", "___aconstructor", "___bconstructor",
                                                   "___cleanup", "___destructor"}));
    for (const auto& [name, method] : ball->methodsByName) EXPECT_EQ(method->getOwner(), ball) << name;
    EXPECT_TRUE(ball->methodsBySignature.count("bounce()"));
    // So does every constant, which hover and the rewrite of the old constant syntax name it by.
    EXPECT_EQ(ball->constants.at("MAX")->owner.lock(), ball);

    // A class of member declarations only has no `___constructor`.
    const ClassPtr plain = project.projectClass("Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->methodsByName.count("___constructor"), 0u);
    EXPECT_EQ(plain->methodsByName.count("___aconstructor"), 1u);

    // Type ids carry the path below the root.
    const uint64_t ballId = ball->getType()->id;
    const uint64_t plainId = plain->getType()->id;
    EXPECT_NE(ballId, plainId);
    for (uint64_t id : {ballId, plainId}) {
        uint64_t prefix = id;
        while (prefix > 1) prefix >>= 1;
        EXPECT_EQ(prefix, 1u) << id;
    }
}

TEST(ObjectModelBuild, InstancesBecomeClassesAndMembers) {
    Project project;
    project.add("main.k",
                "define baseobj Ball\n"               // 1
                "    instance baseobj inner\n"        // 2: a member without members of its own
                "    end\n"
                "    instance baseobj rich\n"         // 4: a member with a property of its own
                "        property int32 weight = 1\n"
                "    end\n"
                "end\n"
                "instance Ball top\n"                 // 8: no member of any class
                "end\n");
    ASSERT_EQ(project.build(), "");
    EXPECT_TRUE(project.reports().empty()) << testing::PrintToString(project.reports());

    const auto& instances = project.model->instanceClasses();
    ASSERT_EQ(instances.size(), 3u);
    const ClassPtr ball = project.projectClass("Ball");
    ASSERT_TRUE(ball);

    // An instance without members of its own carries its type's name and makes no type.
    EXPECT_EQ(instances[0].instanceClass->name, "baseobj");
    ASSERT_TRUE(instances[0].property);
    EXPECT_EQ(instances[0].property->name, "inner");
    EXPECT_TRUE(ball->properties.count("inner"));
    EXPECT_FALSE(instances[0].instanceClass->vTableGetter);

    // One with members of its own is a hidden class of its own under a generated name.
    const ClassPtr rich = instances[1].instanceClass;
    EXPECT_TRUE(rich->hasOwnMembers);
    EXPECT_EQ(rich->instanceName, "rich");
    EXPECT_EQ(rich->visibility, object_model::Visibility::Hidden);
    EXPECT_EQ(project.projectClass(rich->name), rich);
    ASSERT_TRUE(rich->vTableGetter);
    EXPECT_EQ(rich->vTableGetter->getOwner(), rich);
    ASSERT_TRUE(instances[1].property);
    EXPECT_EQ(instances[1].property->getType(), rich->getType());

    // A top-level instance makes no property; the model tells whether the declaration became a
    // member and which class its type finally names, and leaves the declaration's tokens alone.
    EXPECT_FALSE(instances[2].property);
    EXPECT_EQ(instances[2].instanceClass->getSuperclass(), ball);
    struct Facts {
        bool member;
        const char* className;
    };
    const Facts expected[] = {{true, "baseobj"}, {true, rich->name.c_str()}, {false, "Ball"}};
    for (size_t index = 0; index < instances.size(); ++index) {
        SCOPED_TRACE(index);
        const compiler::TokenPtr& declaration = instances[index].instanceClass->syntaxNode;
        const compiler::ObjectModel::InstanceFacts* facts = project.model->instanceFacts(*declaration);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->member, expected[index].member);
        EXPECT_TRUE(facts->named);
        EXPECT_EQ(facts->className, expected[index].className);
        EXPECT_EQ(declaration->valueText(), "");
        EXPECT_TRUE(declaration->children.front()->children.empty());
    }
    // A token that declares no instance has no facts.
    EXPECT_FALSE(project.model->instanceFacts(*ball->syntaxNode));
}

// An instance block runs where it stands, so it keeps its statements; the methods declared in it
// stay in it as parsed, as a class body's members do, wherever the instance stands: at the top
// level, as a member, inside a member instance, inside a method. The model lists them, in source
// order, as the instance's members, which are no statements of its set-up.
TEST(ObjectModelBuild, InstanceBlockMethodsStayInTheBlock) {
    Project project;
    project.add("main.k",
                "define baseobj Thing\n"              // 1
                "    property int32 size = 1\n"
                "end\n"
                "instance Thing t\n"                  // 4
                "    property int32 extra = 2\n"      // 5
                "    .size = 3\n"                     // 6
                "    method poke()\n"                 // 7
                "    end\n"
                "    .extra = 4\n"                    // 9
                "    method prod(int32 by)\n"         // 10
                "    end\n"
                "end\n"
                "define baseobj Box\n"                // 13
                "    instance Thing inner\n"          // 14
                "        method shake()\n"
                "        end\n"
                "        instance Thing deeper\n"     // 17
                "            method spin()\n"
                "            end\n"
                "        end\n"
                "    end\n"
                "    method make()\n"                 // 22
                "        instance Thing made\n"       // 23
                "            method twirl()\n"
                "            end\n"
                "        end\n"
                "    end\n"
                "end\n"
                "t.poke()\n");                        // 29
    ASSERT_EQ(project.build(), "");
    EXPECT_TRUE(project.reports().empty()) << testing::PrintToString(project.reports());

    struct Row {
        const char* instance;
        const char* block;  // outline of the set-up: the block's statements without its members
        std::vector<std::string> methods;  // declared in the block, in source order
    };
    const Row rows[] = {
        {"inner", "body [17]", {"shake"}},
        {"deeper", "body", {"spin"}},
        {"made", "body", {"twirl"}},
        {"t", "body [5, 6, 9]", {"poke", "prod"}},
    };
    const auto& instances = project.model->instanceClasses();
    ASSERT_EQ(instances.size(), std::size(rows));
    for (size_t i = 0; i < instances.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.instance);
        const ClassPtr instanceClass = instances[i].instanceClass;
        ASSERT_EQ(instanceClass->instanceName, row.instance);
        EXPECT_TRUE(instanceClass->hasOwnMembers);
        EXPECT_EQ(project.projectClass(instanceClass->name), instanceClass);
        const TokenPtr& declaration = instanceClass->syntaxNode;
        const TokenPtr block = compiler::childAt(declaration, 2);
        ASSERT_TRUE(block);
        EXPECT_EQ(setUpOutline(*project.model, declaration), row.block);
        // The declaration keeps its children as parsed: its type, its name and its block.
        EXPECT_EQ(declaration->children.size(), 3u);
        EXPECT_EQ(declaration->children.back(), block);
        // The methods stay in the block, where the model lists them in source order.
        const compiler::ObjectModel::InstanceFacts* facts = project.model->instanceFacts(*declaration);
        ASSERT_TRUE(facts);
        std::vector<std::string> listed;
        for (const compiler::Token* member : facts->members) {
            ASSERT_TRUE(member->isKeyword(KeywordId::Method));
            listed.push_back(member->children.front()->valueText());
            EXPECT_EQ(member->parent.lock(), block);
        }
        EXPECT_EQ(listed, row.methods);
        for (const std::string& name : row.methods) {
            const auto found = instanceClass->methodsByName.find(name);
            ASSERT_NE(found, instanceClass->methodsByName.end()) << name;
            EXPECT_EQ(found->second->getOwner(), instanceClass) << name;
            EXPECT_EQ(found->second->syntaxNode->parent.lock(), block) << name;
            EXPECT_EQ(found->second->syntaxNode->fileName(), "main.k") << name;
        }
    }

    // The instances themselves stay where they were written: the top-level one in `___main`, the
    // member in the class's constructor body, the nested ones in their enclosing blocks.
    EXPECT_EQ(outline(project.main()->syntaxNode->children.back()), "body [file main.k [4, 29]]");
    const ClassPtr box = project.projectClass("Box");
    ASSERT_TRUE(box && box->constructorBody);
    EXPECT_EQ(outline(box->constructorBody), "body [14]");
    EXPECT_TRUE(box->methodsByName.count("make"));
    EXPECT_FALSE(project.projectClass("Thing")->methodsByName.count("poke"));
}

TEST(ObjectModelBuild, GlobalConstantsAndMethodsAreDeclaredOnce) {
    Project project;
    project.add("main.k",
                "constant int32 SIZE = 1\n"   // 1
                "method twice()\n"            // 2
                "end\n"
                "method twice()\n"            // 4
                "end\n");
    project.add("z_lib.k", "constant int32 SIZE = 2\n");
    project.startFile = "main.k";
    ASSERT_EQ(project.build(), "built with errors");
    const std::vector<std::string> reports = project.reports();
    ASSERT_EQ(reports.size(), 2u) << testing::PrintToString(reports);
    EXPECT_EQ(reports[0], "5 1 Constant 'SIZE' cannot redeclare / 1 ...  previous declaration");
    EXPECT_NE(reports[1].find("twice"), std::string::npos) << reports[1];
    // The constants still got their values.
    EXPECT_EQ(project.library.findConstant("SIZE")->value.toInt32(), 1);
}

// An error of the structures leaves the later phases to run, in either compilation: type ids are
// given and constants get their values.
TEST(ObjectModelBuild, TheStructuresErrorsLeaveTheLaterPhasesToRun) {
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        const Compilation mode(permissive);
        Project project;
        project.add("main.k",
                    "constant int32 SIZE = 1\n"
                    "constant int32 SIZE = 2\n"
                    "define baseobj Ball\n"
                    "end\n");
        EXPECT_EQ(project.build(), "built with errors");
        ASSERT_EQ(project.reports().size(), 1u);
        EXPECT_EQ(project.library.findConstant("SIZE")->value.toInt32(), 1);
        EXPECT_NE(project.projectClass("Ball")->getType()->id, 0u);
    }
}

// Two classes that inherit each other: every class on the cycle is reported once and the build
// comes to its end.
TEST(ObjectModelBuild, InheritanceCycleIsReportedAndTheBuildEnds) {
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        const Compilation mode(permissive);
        Project project;
        project.add("main.k",
                    "define B A\n"   // 1: A, derived from B
                    "end\n"
                    "define A B\n"   // 3: B, derived from A
                    "end\n");
        EXPECT_EQ(project.build(), "built with errors");
        // In class-name order; the class that closes the cycle carries the message.
        EXPECT_EQ(project.reports(), (std::vector<std::string>{"5 3 Class `B` inherits itself / 1 ...  via class `A`",
                                                               "5 1 Class `A` inherits itself / 3 ...  via class `B`"}));
        // The cycle is cut where it was first reported, so the classes can go with the reparse:
        // that class stands on the default base.
        ASSERT_TRUE(project.projectClass("A")->getSuperclass());
        EXPECT_EQ(project.projectClass("A")->getSuperclass()->name, "baseobj");
        EXPECT_EQ(project.projectClass("B")->getSuperclass(), project.projectClass("A"));
    }
}

// Classes on one misspelt base each get the report with its suggestions, which the build searches
// for once.
TEST(ObjectModelBuild, ClassesOnOneMissingBaseGetTheSameSuggestions) {
    Project project;
    project.add("main.k",
                "define stobj Tower\n"  // 1
                "end\n"
                "define Towr A\n"       // 3
                "end\n"
                "define Towr B\n"       // 5
                "end\n"
                "define Tower C\n"      // 7
                "end\n"
                "define Towr D\n"       // 9
                "end\n");
    EXPECT_EQ(project.build(), "built with errors");
    const std::string report = " Cannot resolve type `Towr` / 1 ...  did you mean: `Tower`?";
    EXPECT_EQ(project.reports(), (std::vector<std::string>{"5 3" + report, "5 5" + report, "5 9" + report}));
}

// A chain of 20,000 classes, each deriving from the one before: the build walks it without
// recursion, and every class ends up at the chain's depth with the ids of a deep hierarchy.
TEST(ObjectModelBuild, DeepChainBuilds) {
    constexpr size_t kDepth = 20000;
    std::string text;
    for (size_t i = 0; i < kDepth; ++i) {
        const std::string number = std::to_string(i);
        text += "define " + (i == 0 ? std::string("stobj") : "C" + std::to_string(i - 1)) + " C" + number + "\n" +
                "    property int32 size" + number + " = 1\n" + "end\n";
    }
    Project project;
    project.add("main.k", text);
    EXPECT_EQ(project.build(), "");
    ASSERT_EQ(project.reports(), (std::vector<std::string>{
                                     "4 0 Class hierarchy is too deep, switching to the classic `is-a` algorithm"}));
    const ClassPtr deepest = project.projectClass("C" + std::to_string(kDepth - 1));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(object_model::ClassChain<Compiler>::of(deepest.get()).size(), kDepth + 2);  // with stobj and the root
    EXPECT_TRUE(deepest->derivesFromStobj());
    EXPECT_TRUE(TypeT::isNarrower(deepest->getType()->id, project.projectClass("C0")->getType()->id));
}

// A class whose base does not resolve is reported and built without a base; every other item is
// built as usual, in either compilation.
TEST(ObjectModelBuild, AClassWhoseBaseDoesNotResolveIsBuiltWithoutIt) {
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        const Compilation mode(permissive);
        Project project;
        project.add("main.k",
                    "define Missing Ball\n"
                    "    property int32 size = 1\n"
                    "    method roll()\n"
                    "    end\n"
                    "end\n"
                    "define baseobj Fine\n"
                    "end\n"
                    "define Ball Bounce\n"
                    "end\n"
                    "x = 1\n");
        EXPECT_EQ(project.build(), "built with errors");
        ASSERT_EQ(project.reports().size(), 1u);
        EXPECT_NE(project.reports().front().find("Cannot resolve type `Missing`"), std::string::npos)
            << project.reports().front();
        const ClassPtr ball = project.projectClass("Ball");
        ASSERT_TRUE(ball);
        // It stands on the default base.
        ASSERT_TRUE(ball->getSuperclass());
        EXPECT_EQ(ball->getSuperclass()->name, "baseobj");
        EXPECT_TRUE(ball->properties.count("size"));
        EXPECT_TRUE(ball->methodsByName.count("roll"));
        EXPECT_EQ(project.projectClass("Bounce")->getSuperclass(), ball);
        EXPECT_EQ(project.projectClass("Fine")->getSuperclass()->name, "baseobj");
        ASSERT_TRUE(project.main());
        EXPECT_EQ(outline(project.main()->syntaxNode->children.back()), "body [file main.k [10]]");
    }
}

// A class whose base it cannot take keeps the base as written, for what shows its chain: a base
// that does not resolve or is sealed, one being typed, one cut from a cycle; a base it takes none.
TEST(ObjectModelBuild, AClassRemembersTheBaseItCouldNotTake) {
    Project project;
    project.add("main.k",
                "define Missing Ball\n"
                "end\n"
                "define lockedobj Lamp\n"
                "end\n"
                "define Loop2 Loop1\n"
                "end\n"
                "define Loop1 Loop2\n"
                "end\n"
                "define Ball Bounce\n"
                "end\n");
    EXPECT_EQ(project.build(), "built with errors");
    const struct {
        const char* name;
        std::optional<std::string> refused;
    } cases[] = {{"Ball", "Missing"}, {"Lamp", "lockedobj"}, {"Loop1", "Loop2"}, {"Loop2", std::nullopt},
                 {"Bounce", std::nullopt}};
    for (const auto& each : cases) {
        const ClassPtr found = project.projectClass(each.name);
        ASSERT_TRUE(found) << each.name;
        EXPECT_EQ(found->refusedBase, each.refused) << each.name;
    }
}

// A class declared twice: the later one in build order is left out of the names, yet built with
// its members, their owner and its bodies, under its file only; the report shows at both
// declarations, each linking the other.
TEST(ObjectModelBuild, AClassDeclaredAgainIsBuiltUnderNoName) {
    Project project;
    project.add("main.k",
                "define stobj Ship\n"                  // 1
                "    property int32 hull = 1\n"
                "end\n"
                "#include \"actors.k\"\n");
    project.add("actors.k",
                "define stobj Ship\n"                  // 1
                "    property int32 speed = 2\n"
                "    constant int32 CREW = 4\n"
                "    method launch(int32 steps) returns int32\n"
                "        return steps\n"
                "    end\n"
                "end\n");
    project.startFile = "main.k";
    EXPECT_EQ(project.build(), "built with errors");
    const std::vector<std::string> reports = project.reports();
    EXPECT_EQ(reports, (std::vector<std::string>{"5 1 Class `Ship` cannot redeclare / 1 ...  previous declaration",
                                                 "5 1 Class `Ship` cannot redeclare / 1 ...  declaration left out"}));
    const ClassPtr kept = project.projectClass("Ship");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->properties.count("hull"));
    ASSERT_EQ(project.library.leftOutTypes().size(), 1u);
    const ClassPtr leftOut = project.library.leftOutTypes().front()->typeClass;
    ASSERT_TRUE(leftOut && leftOut != kept);
    EXPECT_EQ(leftOut->syntaxNode->fileName(), "actors.k");
    EXPECT_EQ(leftOut->getType(), project.library.leftOutTypes().front());
    EXPECT_TRUE(leftOut->properties.count("speed"));
    EXPECT_TRUE(leftOut->constants.count("CREW"));
    ASSERT_TRUE(leftOut->methodsBySignature.count("launch(int32)"));
    EXPECT_EQ(leftOut->methodsBySignature.at("launch(int32)")->owner.lock(), leftOut);
    EXPECT_EQ(leftOut->getSuperclass()->name, "stobj");
    // Its file lists it with its bodies; no name leads to it.
    const auto files = project.library.fileClasses().equal_range("actors.k");
    ASSERT_EQ(std::distance(files.first, files.second), 1);
    EXPECT_EQ(files.first->second, leftOut);
    EXPECT_EQ(project.library.findType("Ship")->typeClass, kept);
}

// The classes that the build makes up for instances of a type that does not resolve are named
// after their count in this build: a second build of the same text names them as the first did.
TEST(ObjectModelBuild, MadeUpInstanceClassNamesDoNotDependOnEarlierBuilds) {
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE("build " + std::to_string(build));
        Project project;
        project.add("main.k",
                    "instance NoSuchClass first\n"
                    "    property int32 size = 1\n"
                    "    method poke()\n"
                    "    end\n"
                    "end\n"
                    "instance NoSuchClass second\n"
                    "    property int32 size = 2\n"
                    "end\n");
        EXPECT_EQ(project.build(), "built with errors");
        std::vector<std::string> names;
        for (const auto& instance : project.model->instanceClasses()) names.push_back(instance.instanceClass->name);
        EXPECT_EQ(names, (std::vector<std::string>{"___1", "___2"}));
        // Each is a class of the project with an id of its own below the root.
        for (const std::string& name : names) {
            ASSERT_TRUE(project.projectClass(name)) << name;
            EXPECT_NE(project.projectClass(name)->getType()->id, 0u) << name;
        }
    }
}

// The string literal that stands for the first compile-time constant under `token`: the model's
// stand-in, the constant its original.
std::string resolvedText(const compiler::ObjectModel& model, const TokenPtr& token) {
    std::vector<TokenPtr> constants;
    collect(token, [](const TokenPtr& candidate) { return candidate->kind == compiler::TokenKind::CompileTimeConstant; },
            constants);
    const TokenPtr literal = constants.empty() ? TokenPtr() : model.rewriteOf(*constants.front());
    if (!literal || literal->findRole("original") != constants.front()) return "<unresolved>";
    return literal->valueText();
}

TEST(ObjectModelBuild, ConstantPassesKnowTheCurrentMethod) {
    Project project;
    project.add("main.k",
                "where = #method_name\n"                      // 1: in ___main
                "method first()\n"                            // 2
                "    where = #method_name\n"
                "    kind = #type_of\n"
                "end\n"
                "define baseobj Zed\n"                        // 6
                "    method last()\n"
                "        where = #method_signature\n"
                "        kind = #type_of\n"
                "    end\n"
                "end\n"
                "constant string DECLARED = #method_name\n"   // 12
                "constant string TYPE = #type_of\n");
    ASSERT_EQ(project.build(), "");
    EXPECT_TRUE(project.reports().empty()) << testing::PrintToString(project.reports());

    const auto statementsOf = [](const MethodPtr& method) { return method->syntaxNode->children.back()->children; };
    EXPECT_EQ(resolvedText(*project.model, project.main()->syntaxNode->children.back()), "___main");
    const MethodPtr first = project.library.findGlobalMethod("first()");
    ASSERT_TRUE(first);
    EXPECT_EQ(resolvedText(*project.model, statementsOf(first).front()), "first");
    EXPECT_EQ(resolvedText(*project.model, statementsOf(first).back()), "");
    const ClassPtr zed = project.projectClass("Zed");
    ASSERT_TRUE(zed);
    const MethodPtr last = zed->methodsByName.find("last")->second;
    EXPECT_EQ(resolvedText(*project.model, statementsOf(last).front()), "Zed::last()");
    EXPECT_EQ(resolvedText(*project.model, statementsOf(last).back()), "Zed");

    // Declarations stand outside every method, whichever body was visited last.
    EXPECT_EQ(project.library.findConstant("DECLARED")->value.toString().toStdString(), "");
    EXPECT_EQ(project.library.findConstant("TYPE")->value.toString().toStdString(), "");
}

// A constant whose value names a constant that is not there, or one without its value yet, is
// reported and left without a value; the build is the one of the project without it.
TEST(ObjectModelBuild, AConstantThatDoesNotResolveIsLeftOutOfTheBuildAlone) {
    // "::LIMIT" and "::CA" sort before "::MAX_WAVES", "Keeper::LIMIT" before "Zed::Q": the
    // constants after the faulty one in the order of the pass are folded after it.
    const std::string main =
        "#include \"lib.k\"\n"
        "constant int32 BASE_WAVES = 8\n"
        "constant int32 MAX_WAVES = ::BASE_WAVES * 2\n"
        "define stobj Keeper\n"
        "    constant int32 A = ::MAX_WAVES + 1\n"
        "CLASS\n"
        "end\n"
        "GLOBAL\n"
        "int32 g_count = ::MAX_WAVES\n"
        "method tick() returns int32\n"
        "    return ::MAX_WAVES + Keeper::A\n"
        "end\n";
    const std::string lib = "define stobj Zed\n    constant int32 Q = Keeper::A + 1\nend\n";
    struct Row {
        std::string name;
        std::string slot;  // CLASS or GLOBAL
        std::string text;
        std::vector<std::string> names;    // of the constants it declares
        std::vector<std::string> reports;  // its own, in order
    };
    const Row rows[] = {
        {"a class constant naming a missing global", "CLASS", "    constant int32 LIMIT = ::MAX_WAVE_COUNT * 2",
         {"LIMIT"}, {"Constant `::MAX_WAVE_COUNT` not found"}},
        {"a global constant naming a missing global", "GLOBAL", "constant int32 LIMIT = ::MAX_WAVE_COUNT * 2",
         {"LIMIT"}, {"Constant `::MAX_WAVE_COUNT` not found"}},
        {"a missing member of a class", "GLOBAL", "constant int32 LIMIT = Keeper::B", {"LIMIT"},
         {"Constant `Keeper::B` not found"}},
        {"a partial name", "GLOBAL", "constant int32 LIMIT = ::MAX_W", {"LIMIT"}, {"Constant `::MAX_W` not found"}},
        {"global constants naming each other", "GLOBAL", "constant int32 CA = ::CB\nconstant int32 CB = ::CA",
         {"CA", "CB"},
         {"The value of constant `::CB` cannot be calculated", "The value of constant `::CA` cannot be calculated"}},
        {"class constants naming each other", "CLASS",
         "    constant int32 P = Keeper::R\n    constant int32 R = Keeper::P", {"P", "R"},
         {"The value of constant `Keeper::R` cannot be calculated",
          "The value of constant `Keeper::P` cannot be calculated"}},
        {"a type without a class", "GLOBAL", "constant int32 LIMIT = Nowhere::B * 2", {"LIMIT"},
         {"Invalid type `Nowhere`"}},
        {"a division by zero once the reference is known", "GLOBAL", "constant int32 LIMIT = ::BASE_WAVES / 0",
         {"LIMIT"}, {"Division by zero"}},
    };
    const auto projectWith = [&](const std::string& slot, const std::string& text) {
        std::string source = main;
        for (const char* other : {"CLASS", "GLOBAL"}) {
            const std::string filler = other == slot ? text : std::string();
            source.replace(source.find(other), std::string(other).size(), filler);
        }
        return source;
    };
    // The summary without its reports and without the constants named `names`.
    const auto rest = [](const std::string& summary, const std::vector<std::string>& names) {
        std::istringstream lines(summary);
        std::string kept;
        std::string line;
        bool inReports = false;
        while (std::getline(lines, line)) {
            if (line == "reports:" || line == "classes:") inReports = line == "reports:";
            bool dropped = inReports && line != "reports:";
            for (const std::string& name : names) {
                dropped = dropped || line.find(" " + name + " = ") != std::string::npos;
            }
            if (!dropped) kept += line + "\n";
        }
        return kept;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string expected;
        {
            Project reference;
            const std::string blank(std::count(row.text.begin(), row.text.end(), '\n'), '\n');
            reference.add("main.k", projectWith(row.slot, blank));
            reference.add("lib.k", lib);
            ASSERT_EQ(reference.build(), "");
            ASSERT_TRUE(reference.reports().empty()) << testing::PrintToString(reference.reports());
            expected = reference.summary();
        }
        Project project;
        project.add("main.k", projectWith(row.slot, row.text));
        project.add("lib.k", lib);
        EXPECT_EQ(project.build(), "");
        std::vector<std::string> reports;
        for (const compiler::Diagnostic& report : project.capture.diagnostics()) {
            reports.push_back(report.message.toStdString());
        }
        EXPECT_EQ(reports, row.reports);
        EXPECT_EQ(rest(project.summary(), row.names), expected);
        EXPECT_EQ(project.projectClass("Zed")->constants.at("Q")->value.toInt32(), 18);
        for (const std::string& name : row.names) {
            const ConstantPtr faulty = row.slot == "CLASS" ? project.projectClass("Keeper")->constants.at(name)
                                                           : project.library.findConstant(name);
            ASSERT_TRUE(faulty) << name;
            EXPECT_FALSE(faulty->hasValue()) << name;
        }
    }
}

}  // namespace
