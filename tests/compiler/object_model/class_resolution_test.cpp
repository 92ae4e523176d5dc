// Class resolution: base classes of `define` declarations (unresolved, not a class, sealed,
// deprecated), instances that would contain themselves, member resolution and the final names of
// instance classes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/scoped_setting.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "kestro_program_options.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::TokenPtr;
using fold_testing::bare;
using fold_testing::ident;
using fold_testing::keyword;
using fold_testing::op;
namespace Kind = object_model::TypeKind;

constexpr const char* kResolveChecker = "object_model::Class<struct object_model::Compiler>::resolve";

// Sets the legacy mode for the scope.
class LegacyMode : public testing_support::ScopedSetting<bool> {
public:
    explicit LegacyMode(bool on) : ScopedSetting(&ProgramOptions::legacyMode, on) {}
};

// A parsed file whose `define` declarations are registered as project classes (as the build's
// first phase does) and whose `instance` declarations, at any depth, each get a class of their own.
struct Project {
    Project(FixtureLibrary& library, const std::string& path, const std::string& text)
        : file(compiler::parseFile(path, text)) {
        if (!file) return;
        for (const TokenPtr& child : file->children) {
            if (!child->isKeyword(KeywordId::Define)) continue;
            auto declared = std::make_shared<ClassT>(child);
            library.addType(TypeT::create(declared, Kind::Object));
            defines.push_back(declared);
        }
        collectInstances(file);
    }
    ~Project() {
        // A declared cycle links classes strongly; cut it.
        for (const ClassPtr& declared : defines) declared->superclass.reset();
    }

    void collectInstances(const TokenPtr& token) {
        for (const TokenPtr& child : token->children) {
            if (child->isKeyword(KeywordId::Instance)) instances.push_back(std::make_shared<ClassT>(child));
            collectInstances(child);
        }
    }

    // Resolves the classes as the build does: defines first, then instances; true when all passed.
    bool resolveAll(const compiler::ObjectModel& model) const {
        bool result = true;
        for (const ClassPtr& declared : defines) result = declared->resolve(model) && result;
        for (const ClassPtr& instance : instances) result = instance->resolve(model) && result;
        return result;
    }

    TokenPtr file;
    std::vector<ClassPtr> defines;
    std::vector<ClassPtr> instances;
};

// The reports of the class resolution as "LEVEL LINE:COLUMN MESSAGE / LINE:COLUMN RELATED ...".
std::vector<std::string> resolutionReports(const testing_support::DiagnosticCapture& capture) {
    std::vector<std::string> lines;
    for (const compiler::Diagnostic& report : capture.diagnostics()) {
        if (std::string(report.checker.function.c_str()) != kResolveChecker) continue;
        std::string line = std::to_string(report.level) + " " + std::to_string(report.location.line) + ":" +
                           std::to_string(report.location.column) + " " + report.message.toStdString();
        for (const std::string& related : relatedLines(report)) line += " / " + related;
        lines.push_back(line);
    }
    return lines;
}

TEST(ClassResolution, BaseClassOfADefine) {
    struct Row {
        const char* label;
        std::string source;  // declares class A (and others); engine classes come from the fixture
        bool legacy;
        bool result;
        const char* superclass;  // of A; "" for none (a base that cannot be one leaves the default base)
        std::vector<std::string> reports;
    };
    const std::vector<Row> rows = {
        {"root base", "define baseobj A\nend\n", false, true, "baseobj", {}},
        {"project base", "define baseobj Z\nend\ndefine Z A\nend\n", false, true, "Z", {}},
        // The type resolver reports the unknown name; resolution adds nothing of its own.
        {"unresolved base", "define Missing A\nend\n", false, false, "baseobj", {}},
        {"value type base", "define string A\nend\n", false, false, "baseobj", {"5 1:8 Type `string` is not a class"}},
        {"sealed base",
         "define Locked A\nend\n",
         false,
         false,
         "baseobj",
         {"5 1:1 Class `A` cannot inherit / 0:0 ...  from a sealed class `Locked`"}},
        {"deprecated base",
         "define Old A\nend\n",
         false,
         true,
         "Old",
         {"4 1:1 Class `A` should not inherit / 0:0 ...  from a class `Old` that is deprecated since 2.0"}},
        {"deprecated base in legacy mode", "define Old A\nend\n", true, true, "Old", {}},
        // A declared cycle links both classes; nothing here walks the chain of a define.
        {"cycle", "define B A\nend\ndefine A B\nend\n", false, true, "B", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FixtureLibrary library;
        library.addClass("Locked")->setSealed();
        library.addClass("Old")->deprecationText = "since 2.0";
        const LegacyMode legacy(row.legacy);
        testing_support::DiagnosticCapture capture;
        const Project project(library, "a.k", row.source);
        ASSERT_TRUE(project.file);
        const compiler::ObjectModel model;
        EXPECT_EQ(project.resolveAll(model), row.result);
        const ClassPtr a = library.type("A")->getClass();
        EXPECT_EQ(a->name, "A");
        EXPECT_EQ(a->superclass ? a->superclass->name : std::string(), row.superclass);
        EXPECT_EQ(resolutionReports(capture), row.reports);
        if (std::string(row.label) == "unresolved base") {
            EXPECT_GT(capture.count(), 0u);
        }
    }
}

// The grammar writes a plain name as base; a declaration made by other means may hold any type.
TEST(ClassResolution, GenericBase) {
    struct Row {
        const char* element;
        std::vector<std::string> reports;
    };
    const std::vector<Row> rows = {
        // The message quotes the base token's value text, which an indexing node does not have.
        {"int32", {"5 1:8 Type `` is not a class"}},
        // A type with void inside is refused by the type resolver, not again here.
        {"void", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        FixtureLibrary library;
        testing_support::DiagnosticCapture capture;
        const TokenPtr declaration =
            keyword(KeywordId::Define, {op(compiler::OperatorId::Index, {ident("list"), ident(row.element)}, 8),
                                        ident("A"), bare(compiler::TokenKind::Body, {})});
        const TokenPtr file = fold_testing::inFile(declaration);
        auto declared = std::make_shared<ClassT>(declaration);
        const compiler::ObjectModel model;
        EXPECT_FALSE(declared->resolve(model));
        // A base that is no class leaves the declared class on the default base.
        ASSERT_TRUE(declared->superclass);
        EXPECT_EQ(declared->superclass->name, "baseobj");
        EXPECT_EQ(declared->name, "A");
        EXPECT_EQ(resolutionReports(capture), row.reports);
    }
}

TEST(ClassResolution, ClassesWithoutSourceDeclarationPass) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const compiler::ObjectModel model;
    const ClassPtr engineClass = library.addClass("Engine");
    auto builtIn = std::make_shared<ClassT>(std::make_shared<compiler::Token>(compiler::Token::BuiltInTag{}, 3, 5));
    const ClassPtr superclassBefore = engineClass->superclass;
    EXPECT_TRUE(engineClass->resolve(model));
    EXPECT_TRUE(builtIn->resolve(model));
    EXPECT_EQ(engineClass->superclass, superclassBefore);
    EXPECT_FALSE(builtIn->superclass);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(ClassResolution, InstanceThatWouldContainItself) {
    struct Row {
        const char* label;
        std::string source;
        bool result;
        std::vector<std::string> reports;
    };
    const std::vector<Row> rows = {
        {"own class",
         "define base A\ninstance A x\nend\nend\n",
         false,
         {"5 2:1 Instance `A` 'x' cannot be constructed / 1:1 ...  inside of class `A` because it is inherited from"
          " / 1:1 ...  class `A`"}},
        {"derived class",
         "define base A\ninstance B y\nend\nend\ndefine A B\nend\n",
         false,
         {"5 2:1 Instance `B` 'y' cannot be constructed / 1:1 ...  inside of class `A` because it is inherited from"
          " / 1:1 ...  class `A` inherited via / 5:1 ...  class `B`"}},
        {"inside another instance",
         "define base A\ninstance baseobj outer\ninstance A x\nend\nend\nend\n",
         false,
         {"5 3:1 Instance `A` 'x' cannot be constructed / 1:1 ...  inside of class `A` because it is inherited from"
          " / 1:1 ...  class `A`"}},
        // An ordinary method makes its instance when it runs.
        {"inside a method", "define base A\nmethod m()\ninstance A x\nend\nend\nend\n", true, {}},
        {"unrelated class", "define base A\ninstance base x\nend\nend\n", true, {}},
        {"top level", "define base A\nend\ninstance A x\nend\n", true, {}},
        // Nothing hangs on a declared cycle that does not reach the enclosing class.
        {"cycle elsewhere",
         "define base A\ninstance C x\nend\nend\ndefine D C\nend\ndefine C D\nend\n",
         true,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FixtureLibrary library;
        library.addClass("base");
        testing_support::DiagnosticCapture capture;
        const Project project(library, "a.k", row.source);
        ASSERT_TRUE(project.file);
        ASSERT_FALSE(project.instances.empty());
        const compiler::ObjectModel model;
        EXPECT_EQ(project.resolveAll(model), row.result);
        EXPECT_EQ(resolutionReports(capture), row.reports);
        const ClassPtr& last = project.instances.back();
        EXPECT_TRUE(last->isInstance);
        EXPECT_EQ(last->instanceName, last->name);
    }
}

// The build moves a class body's statements into the generated constructor; an instance there
// belongs to the class as much as one written straight in its body.
TEST(ClassResolution, InstanceInsideTheGeneratedConstructor) {
    FixtureLibrary library;
    library.addClass("base");
    testing_support::DiagnosticCapture capture;
    const Project project(library, "a.k", "define base A\ninstance A x\nend\nend\n");
    ASSERT_TRUE(project.file);
    const ClassPtr& a = project.defines.front();
    a->setConstructorBody(a->syntaxNode->popChild());
    a->synthesizeSpecialMethods();
    const auto found = a->methodsByName.find("___constructor");
    ASSERT_NE(found, a->methodsByName.end());
    const TokenPtr constructor = found->second->syntaxNode;
    ASSERT_EQ(project.instances.front()->syntaxNode->parent.lock()->parent.lock(), constructor);

    const compiler::ObjectModel model;
    EXPECT_FALSE(project.resolveAll(model));
    EXPECT_EQ(resolutionReports(capture),
              (std::vector<std::string>{"5 2:1 Instance `A` 'x' cannot be constructed / 1:1 ...  inside of class `A`"
                                        " because it is inherited from / 1:1 ...  class `A`"}));
}

TEST(ClassResolution, ResolveMembersGoesOnAfterAFailure) {
    FixtureLibrary library;
    testing_support::DiagnosticCapture capture;
    const Project project(library, "a.k",
                          "define baseobj A\nconstant baseobj C = 1\nmethod m(int32 a)\nend\nproperty int32 p = 1\nend\n");
    ASSERT_TRUE(project.file);
    const ClassPtr& a = project.defines.front();
    const TokenPtr body = a->syntaxNode->children.back();
    for (const TokenPtr& member : body->children) {
        if (member->isKeyword(KeywordId::Constant)) a->addConstant(std::make_shared<ConstantT>(member));
        if (member->isKeyword(KeywordId::Method)) a->addMethod(std::make_shared<MethodT>(member));
        if (member->isKeyword(KeywordId::Property)) {
            ASSERT_TRUE(a->addProperty(std::make_shared<PropertyT>(member)));
        }
    }
    ASSERT_EQ(a->constants.size() + a->methodsByName.size() + a->properties.size(), 3u);

    const compiler::ObjectModel model;
    EXPECT_FALSE(a->resolveMembers(model));
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Only primitive types or strings can be used as constants"});
    const MethodPtr& m = a->methodsByName.find("m")->second;
    ASSERT_EQ(m->arguments.size(), 1u);
    EXPECT_EQ(m->arguments.front().type.lock(), library.builtin(Kind::Int32));
    EXPECT_EQ(a->properties.at("p")->getType(), library.builtin(Kind::Int32));

    // Without the failing constant every member passes.
    a->constants.clear();
    capture.clear();
    EXPECT_TRUE(a->resolveMembers(model));
    EXPECT_EQ(capture.count(), 0u);
}

TEST(ClassResolution, InstanceClassNames) {
    FixtureLibrary library;
    library.addClass("button");
    testing_support::DiagnosticCapture capture;
    const Project project(library, "scripts/main-1.k",
                          "instance button a\nend\ninstance button b\nend\ninstance button plain\nend\n"
                          "instance string loose\nend\ninstance string looser\nend\n");
    ASSERT_TRUE(project.file);
    ASSERT_EQ(project.instances.size(), 5u);
    const compiler::ObjectModel model;
    project.resolveAll(model);
    const std::vector<bool> ownMembers = {true, true, false, true, true};
    std::vector<bool> results;
    uint64_t rootlessNames = 0;
    for (size_t i = 0; i < ownMembers.size(); ++i) {
        project.instances[i]->hasOwnMembers = ownMembers[i];
        results.push_back(project.instances[i]->nameInstanceClass(rootlessNames));
    }
    EXPECT_EQ(results, ownMembers);

    EXPECT_EQ(project.instances[0]->name, "___button___main_1_k_1___0");
    EXPECT_EQ(project.instances[1]->name, "___button___main_1_k_3___1");
    EXPECT_EQ(library.type("button")->getClass()->generatedNameCounter, 2u);
    // Without members of its own the instance class carries its type's name and stays visible.
    EXPECT_EQ(project.instances[2]->name, "button");
    EXPECT_EQ(project.instances[2]->visibility, object_model::Visibility::Public);
    EXPECT_EQ(project.instances[2]->instanceName, "plain");
    // Without a superclass the build's own counter numbers the names, one after the other from 1,
    // whatever was named before.
    EXPECT_EQ(project.instances[3]->name, "___1");
    EXPECT_EQ(project.instances[4]->name, "___2");
    EXPECT_EQ(rootlessNames, 2u);

    for (size_t i = 0; i < ownMembers.size(); ++i) {
        const ClassPtr& instance = project.instances[i];
        if (ownMembers[i]) {
            EXPECT_EQ(instance->visibility, object_model::Visibility::Hidden);
        }
        // The name is the class's alone: the type expression is left as it was parsed (the
        // model's build keeps the final name of each declaration's class).
        const TokenPtr typeToken = instance->syntaxNode->children.front();
        EXPECT_TRUE(typeToken->children.empty());
    }
}

}  // namespace
