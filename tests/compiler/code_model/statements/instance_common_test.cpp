// Instance declarations in real bodies: the three kinds with their highlights and dumps, the
// implicit object and member scope of the block, methods declared in a block, a missing type, and
// the forward-reference walk through the constructors, which ends even when constructors make
// instances of their own class.
#include "compiler/code_model/statements/instance_common.h"

#include <algorithm>
#include <map>

#include "compiler/code_model/program_bodies.h"
#include "compiler/code_model/statements/local_common.h"
#include "compiler/code_model/statements/property_with_value_common.h"
#include "project_bodies.h"
#include "support/threadpool_manager.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using compiler::code_model::NodeKind;
using InstanceT = compiler::code_model::InstanceCommon<G>;

// The instances of a body in statement order, nested blocks included.
void collectInstances(const NodePtr& node, std::vector<InstanceT*>& into) {
    if (auto* body = dynamic_cast<BodyT*>(node.get())) {
        for (const NodePtr& statement : body->statements) collectInstances(statement, into);
    } else if (auto* instance = dynamic_cast<InstanceT*>(node.get())) {
        into.push_back(instance);
        collectInstances(instance->body, into);
    }
}

class InstanceDeclarations : public ProjectBodies {
protected:
    std::vector<InstanceT*> instancesOf(const NodePtr& body) {
        std::vector<InstanceT*> found;
        collectInstances(body, found);
        return found;
    }
};

// Real local declarations, so that global names enter the defined names of the walk.
class RealLocals : public NodeMakersGuard {
public:
    RealLocals()
        : NodeMakersGuard(NodeKind::Local,
                          [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); }) {}
};

const char* const kKinds = R"(define baseobj Ball
    property int32 weight
    end
end
instance Ball ball
end
define baseobj Crate
    instance Ball inner
    end
end
method f()
    instance Ball local
    end
end
)";

TEST_F(InstanceDeclarations, KindsHighlightsAndDumps) {
    project.add("main.k", kKinds);
    buildClean();
    struct Row {
        const char* owner;
        const char* signature;
        uint32_t kind;
        uint16_t highlight;  // of the name token; 0 for the tokenizer's own
        bool variable;       // a variable was declared
        bool member;         // the class member was found
        const char* dumpLines;  // of the instance and its empty block
    };
    const uint16_t unchanged = 0;  // neither the global nor the member kind
    const Row rows[] = {
        {"", "___main()", InstanceT::Global, compiler::HighlightKind::GlobalVariable, true, false,
         "main.k:5:1(0)\tInstance & Global `Ball` ball\nmain.k:5:1(0)\t\tBody\n"},
        {"", "f()", InstanceT::Local, unchanged, true, false, "main.k:12:5(0)\tInstance & Local `Ball` local\nmain.k:12:5(0)\t\tBody\n"},
        {"Crate", "___constructor()", InstanceT::Property, compiler::HighlightKind::MemberVariable, false, true,
         "main.k:8:5(0)\tInstance & Property `Ball` inner\nmain.k:8:5(0)\t\tBody\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.signature);
        const NodePtr body = std::string(row.signature) == "___main()" ? mainBody() : resolve(row.owner, row.signature);
        const std::vector<InstanceT*> instances = instancesOf(body);
        ASSERT_EQ(instances.size(), 1u);
        const InstanceT* instance = instances.front();
        EXPECT_EQ(instance->kind, row.kind);
        const uint16_t highlight = highlights.shownAs(compiler::childAt(instance->node, 1));
        if (row.highlight == unchanged) {
            EXPECT_NE(highlight, compiler::HighlightKind::GlobalVariable);
            EXPECT_NE(highlight, compiler::HighlightKind::MemberVariable);
        } else {
            EXPECT_EQ(highlight, row.highlight);
        }
        EXPECT_EQ(instance->variable != nullptr, row.variable);
        EXPECT_EQ(instance->member != nullptr, row.member);
        if (row.variable) {
            EXPECT_EQ(body->findVariable(instance->name), instance->variable);
        }
        EXPECT_EQ(instance->findVariable(""), instance->implicitObject);
        EXPECT_EQ(instance->implicitObject->type, project.library.type("Ball"));
        EXPECT_EQ(instance->ownerClass(), project.projectClass("Ball"));
        // The block's dump follows, one tab deeper.
        std::ostringstream text;
        instance->dump(text, "");
        EXPECT_EQ(text.str(), row.dumpLines);
    }
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// Inside the block the empty name is the instance, property statements belong to the instance's
// class, the instance's own name is already declared, and members are looked up in a class that
// declares its own (an instance class with a property) before the enclosing method's class.
TEST_F(InstanceDeclarations, BlockScopes) {
    project.add("main.k", R"(define baseobj Ball
    method bounce()
        instance Plain plain
        end
        instance Ball spinner
            property int32 spin = 1
        end
    end
end
define baseobj Plain
end
method f()
    instance Ball ball
        property int32 size = 5
        .size = 3
        ball.size = 4
    end
    instance Plain plain
    end
end
)");
    buildClean();
    const NodePtr f = resolve("", "f()");
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(reports().empty()) << reports().front();
    const std::vector<InstanceT*> inF = instancesOf(f);
    ASSERT_EQ(inF.size(), 2u);
    // The block declares a property, so the instance has a class of its own below Ball.
    const om_testing::ClassPtr ballClass = inF[0]->type ? inF[0]->type->getClass() : om_testing::ClassPtr();
    ASSERT_TRUE(ballClass);
    EXPECT_EQ(ballClass->getSuperclass(), project.projectClass("Ball"));
    const BodyT* block = asBody(inF[0]->body);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->statements.size(), 3u);
    EXPECT_EQ(block->ownerClass(), ballClass);
    const auto* property = dynamic_cast<compiler::code_model::PropertyWithValueCommon<G>*>(block->statements[0].get());
    ASSERT_TRUE(property);
    ASSERT_TRUE(property->member);
    EXPECT_EQ(property->member, ballClass->findProperty("size"));
    // `.size` writes to the instance: the empty name is the implicit object of the block.
    const std::string text = dump(f);
    EXPECT_NE(text.find("main.k:15:9(0)\t\t\t\t\t\tDot write-only `int32` size\n"
                        "main.k:15:9(0)\t\t\t\t\t\t\tDotless read-only `" + inF[0]->type->getName() + "` <undef>\n"),
              std::string::npos)
        << text;

    const NodePtr bounce = resolve("Ball", "bounce()");
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(reports().empty()) << reports().front();
    const std::vector<InstanceT*> inBounce = instancesOf(bounce);
    ASSERT_EQ(inBounce.size(), 2u);
    struct Row {
        const char* what;
        const InstanceT* instance;
        om_testing::ClassPtr scope;   // scopeLookup
        om_testing::ClassPtr member;  // memberScope
    };
    const om_testing::ClassPtr ball = project.projectClass("Ball");
    const om_testing::ClassPtr plain = project.projectClass("Plain");
    const om_testing::ClassPtr spinner = inBounce[1]->type ? inBounce[1]->type->getClass() : om_testing::ClassPtr();
    ASSERT_TRUE(spinner);
    EXPECT_NE(spinner, ball);
    EXPECT_TRUE(spinner->hasOwnMembers);
    const Row rows[] = {
        // a class with members of its own is the scope; without, a global method has none and
        // the instance's class is what remains
        {"Ball in f()", inF[0], ballClass, ballClass},
        {"Plain in f()", inF[1], om_testing::ClassPtr(), plain},
        // a class method's member scope is its class
        {"Plain in bounce()", inBounce[0], ball, ball},
        // an instance class with a property of its own is the scope itself
        {"instance class in bounce()", inBounce[1], spinner, spinner},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.instance->scopeLookup(), row.scope);
        EXPECT_EQ(row.instance->body->memberScope(), row.member);
    }
}

// Methods declared in instance blocks: the block's set-up runs only its statements (the methods
// stay in the block, passed over), so the code after a global instance is still checked, the
// method is called through the instance, and its body is resolved with the program's other
// bodies, its implicit object being the instance. The same for an instance that is a class
// member, whose block runs in the class's constructor.
const char* const kInstanceMethods = R"(define baseobj Thing
    property int32 size = 1
end
instance Thing t
    property int32 extra = 2
    .size = 3
    method poke() returns int32
        return .size + .extra
    end
    .extra = 4
    method broken()
        .missing = 1
    end
end
define baseobj Box
    instance Thing inner
        method shake() returns int32
            return .size
        end
        .size = .shake()
    end
    method use() returns int32
        return .inner.shake() + t.poke()
    end
end
t.poke()
t.size = t.poke()
t.nothing()
)";

TEST_F(InstanceDeclarations, MethodsOfInstanceBlocks) {
    support::ThreadPoolManager pool;
    project.add("main.k", kInstanceMethods);
    buildClean();
    std::map<std::string, om_testing::ClassPtr> instanceClasses;
    for (const auto& instance : project.model->instanceClasses()) {
        instanceClasses[instance.instanceClass->instanceName] = instance.instanceClass;
    }
    ASSERT_TRUE(instanceClasses["t"] && instanceClasses["inner"]);
    const std::string tClass = instanceClasses["t"]->name;
    const std::string innerClass = instanceClasses["inner"]->name;

    const compiler::code_model::ProgramBodies bodies = compiler::code_model::resolveProgramBodies(project.model.get());
    ASSERT_TRUE(bodies.main);
    // Only the two planted errors: the one after the instance (so the rest of the top-level code
    // was checked) and the one in the instance's method (so its body was). Pool tasks report in
    // any order.
    std::vector<std::string> found = reports();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "5 12:10 Cannot find property '.missing' / 4 ...  of type `" + tClass + "`",
                         "5 28:3 Cannot find method 'nothing' / 4 ...  of type `" + tClass + "`",
                     }));

    // The top level: the instance with the block's three statements, then the calls through it.
    const std::vector<InstanceT*> inMain = instancesOf(bodies.main);
    ASSERT_EQ(inMain.size(), 1u);
    EXPECT_EQ(inMain[0]->kind, InstanceT::Global);
    const BodyT* block = asBody(inMain[0]->body);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->statements.size(), 3u);
    const std::string mainText = dump(bodies.main);
    EXPECT_NE(mainText.find("main.k:26:7(0)\t\t\tCall " + tClass + "::poke()\n"
                            "main.k:26:1(0)\t\t\t\tDotless read-only `" + tClass + "` t\n"),
              std::string::npos)
        << mainText;
    EXPECT_NE(mainText.find("Call " + tClass + "::poke()", mainText.find("main.k:27:")), std::string::npos)
        << mainText;

    // Every declared body was resolved below `___main()`; the instances' methods see their
    // instance as the implicit object.
    struct Row {
        std::string owner;
        const char* signature;
        const char* contains;  // a line of the body's dump, with the owner's name for %
    };
    const Row rows[] = {
        {tClass, "poke()", "\tDot read-only `int32` extra\n"},
        {tClass, "broken()", "\tDotless read-only `%` <undef>\n"},
        {innerClass, "shake()", "\tDot read-only `int32` size\n"},
        {"Box", "use()", "\tCall %::shake()\n"},
        {"Box", "___constructor()", "\tInstance & Property `%` inner\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.owner + "::" + row.signature);
        const om_testing::MethodPtr resolved = method(row.owner, row.signature);
        ASSERT_TRUE(resolved);
        const NodePtr body = compiler::code_model::sharedBodyNode(resolved->body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->parent, bodies.main.get());
        std::string line = row.contains;
        const size_t mark = line.find('%');
        if (mark != std::string::npos) line.replace(mark, 1, row.owner == "Box" ? innerClass : row.owner);
        const std::string text = dump(body);
        EXPECT_NE(text.find(line), std::string::npos) << text;
    }
    // The member instance's block, in the constructor, holds its assignment only.
    const std::vector<InstanceT*> inConstructor =
        instancesOf(compiler::code_model::sharedBodyNode(method("Box", "___constructor()")->body));
    ASSERT_EQ(inConstructor.size(), 1u);
    EXPECT_EQ(inConstructor[0]->kind, InstanceT::Property);
    ASSERT_TRUE(asBody(inConstructor[0]->body));
    EXPECT_EQ(asBody(inConstructor[0]->body)->statements.size(), 1u);
    core::String failure;
    EXPECT_FALSE(pool.getFirstFailure(failure)) << failure.toStdString();
}

// A type that does not resolve: permissive compilation builds the instance and its block without
// a type, prints "<undef>", and the walk enters nothing but still defines a global's name;
// meticulous compilation abandons the body.
TEST(InstanceWithoutType, BothModes) {
    const char* text = "method f()\n    instance Nosuch thing\n        int32 n\n    end\nend\n";
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        om_testing::projects::Compilation mode(permissive);
        BodyProject project;
        project.project.add("main.k", text);
        const std::string built = project.project.build();
        project.project.capture.clear();
        const NodePtr body = project.resolve("", "f()");
        if (!permissive) {
            EXPECT_EQ(project.outcome, "CompilerError");
            EXPECT_FALSE(body);
            continue;
        }
        EXPECT_EQ(project.outcome, "");
        std::vector<InstanceT*> instances;
        collectInstances(body, instances);
        ASSERT_EQ(instances.size(), 1u);
        InstanceT* instance = instances.front();
        EXPECT_FALSE(instance->type);
        ASSERT_TRUE(instance->body);
        EXPECT_EQ(BodyProject::asBody(instance->body)->statements.size(), 1u);
        std::ostringstream out;
        instance->dump(out, "");
        EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "main.k:2:5(0)\tInstance & Local `<undef>` thing");
        ExecutionStack stack;
        DefinedNames defined;
        EXPECT_TRUE(instance->checkForwardReferences(stack, defined));
        EXPECT_TRUE(defined.empty());
        instance->kind = InstanceT::Global;
        EXPECT_TRUE(instance->checkForwardReferences(stack, defined));
        EXPECT_EQ(defined, DefinedNames{"thing"});
        EXPECT_TRUE(stack.empty());
    }
}

}  // namespace
