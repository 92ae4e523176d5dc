// The member-access node over small projects: .self, the old constant syntax, field and property
// aliases, removed and deprecated properties with their container entry, visibility, the write
// checks, the "did you mean" lists, the walk through accessors and the dump.
#include "compiler/code_model/expressions/dot_common.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/scoped_setting.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "project_expressions.h"

namespace {

using namespace cm_testing;
namespace AccessMode = compiler::code_model::AccessMode;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using DotT = compiler::code_model::DotCommon<G>;
using compiler::HighlightKind;

// Ball and its relatives; the comments give the line numbers that reports name.
constexpr const char* kBallSource = R"(define baseobj Ball
    property int32 size = 1
    property int32 _spin = 0
    property int32 __core = 0
    property int32 weight
        getter : getWeight
        setter : setWeight
    end
    property int32 fixed
        getter : getWeight
        no setter
    end
    constant int32 MAX = 4
    method getWeight() returns int32
    end
    method setWeight(int32 value)
    end
    method sizer() returns int32
    end
    method play(Ball other, Bouncy child)
        x = .self
        x = .size
        x = other.size
        x = Ball.MAX
        x = other.MAX
        x = other.sise
        x = other.sizer
        x = other.othr
        x = other.__core
        x = child._spin
        x = Ball.size
        x = missing.size
        x = other.weight
        x = .weight
        x = other.__cor
    end
end
define Ball Bouncy
    method bounce(Ball other)
        x = other._spin
        x = other.__core
        x = Bouncy.MAX
        x = other._spun
    end
end
define baseobj Sibling
    method peek(Ball other)
        x = other._spin
        x = other.__core
    end
end
method outside(Ball other)
    x = other._spin
    x = other.__core
    x = other.size
    x = Ball.MAX
    x = other._spun
end
)";

// Statements written to (their target side).
constexpr const char* kWritesSource = R"(define baseobj Writer
    property int32 fixed
        getter : getFixed
        no setter
    end
    constant int32 LIMIT = 2
    method getFixed() returns int32
    end
    method write(Writer other)
        .self = other
        Writer.LIMIT = 1
        .fixed = 1
        other.fixed = 1
        other.LIMIT = 1
    end
end
)";

// A script class below the engine class `stobj`, whose fixture members the test adds.
constexpr const char* kWidgetSource = R"(define stobj Widget
    property shelf rack = 0
    method work(shelf s, vec v, Widget other)
        x = .px
        x = .pz
        x = .position
        x = .old
        x = .gone
        x = s[0].old
        x = .rack[0].old
        x = other.secret
        .locked = 1
        v.x = 1
        x = .pq
        x = .positon
        x = s[0].zzzz
    end
end
)";

// Two getters whose bodies read each other's property.
constexpr const char* kKnotSource = R"(define baseobj Knot
    property int32 a
        getter : getA
    end
    property int32 b
        getter : getB
    end
    method getA() returns int32
    end
    method getB() returns int32
    end
    method tie(Knot k)
        x = k.a
        x = k.b
    end
end
)";

// A method body whose forward-reference walk records the stack and walks on into `reaches`.
class ProbeBody : public ProbeStatement {
public:
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override {
        ++walks;
        seen.clear();
        for (const auto& point : stack) {
            seen.push_back(std::to_string(point.token ? point.token->position.line() : 0) + " " + point.text);
        }
        deepest = std::max(deepest, stack.size());
        bool result = answer;
        if (reaches) result = reaches->checkForwardReferences(stack, defined) && result;
        return result;
    }

    int walks = 0;
    size_t deepest = 0;
    bool answer = true;
    std::vector<std::string> seen;
    ExpressionPtr reaches;
};

class DotTest : public ProjectExpressions {
protected:
    // Engine classes with the traits the tests need: a utility value `vec`, an indexable `shelf`
    // of `stobj` elements, and on `stobj` a read-only, a deprecated, a removed and a hidden
    // property, field aliases (only `px` with a declaration token) and a property alias.
    void addEngineMembers() {
        om_testing::FixtureLibrary& library = project.library;
        const om_testing::ClassPtr vec = library.addClass("vec");
        vec->getType()->isUtility = true;
        vec->addProperties({{"x", om_testing::makeProperty("x", library.builtin(object_model::TypeKind::Real32))},
                            {"y", om_testing::makeProperty("y", library.builtin(object_model::TypeKind::Real32))}});
        const om_testing::ClassPtr stobj = library.type("stobj")->getClass();
        const om_testing::ClassPtr shelf = library.addClass("shelf");
        shelf->addMethod(om_testing::makeMethod("[]", {library.builtin(object_model::TypeKind::Int32)}, shelf, 0,
                                                stobj->getType()));
        shelf->indexMethods();

        const auto int32 = library.builtin(object_model::TypeKind::Int32);
        const om_testing::PropertyPtr pos = om_testing::makeProperty("pos", vec->getType());
        const om_testing::PropertyPtr locked = om_testing::makeProperty("locked", int32);
        locked->readOnly = true;
        const om_testing::PropertyPtr old = om_testing::makeProperty("old", int32);
        old->deprecationText = "since 3.0";
        const om_testing::PropertyPtr gone = om_testing::makeProperty("gone", int32);
        gone->removalText = "in 4.0";
        const om_testing::PropertyPtr secret = om_testing::makeProperty("secret", int32);
        secret->visibility = object_model::Visibility::Hidden;
        stobj->addProperties({{"pos", pos}, {"locked", locked}, {"old", old}, {"gone", gone}, {"secret", secret}});
        stobj->setAliases({{"px", {"pos", "x"}}, {"pz", {"pos", "z"}}});
        stobj->aliasTokens["px"] = fold_testing::placed(fold_testing::ident("px", 3), 3);
        stobj->setPropertyAliases({{"position", pos}});
    }

    void build(const char* source, bool engineMembers = false) {
        if (engineMembers) addEngineMembers();
        project.add("main.k", source);
        buildClean();
    }

    std::shared_ptr<DotT> dot(size_t index, bool target = false) {
        bool raised = false;
        const ExpressionPtr made = check(index, raised, target);
        EXPECT_FALSE(raised) << "statement " << index;
        return std::dynamic_pointer_cast<DotT>(made);
    }

    // Writes the target of statement `index`; true when the write check raised a line error.
    bool writeRaises(size_t index, uint32_t mode = AccessMode::Write) {
        const std::shared_ptr<DotT> target = dot(index, true);
        EXPECT_TRUE(target) << "statement " << index;
        if (!target) return false;
        try {
            target->setAccess(mode);
        } catch (const compiler::CompilerLineError&) {
            return true;
        }
        return false;
    }

    // The checker function of each report, without the class prefix, and whether all name this file.
    std::vector<std::string> checkers() const {
        static const std::string prefix = "compiler::code_model::DotCommon<struct compiler::code_model::NoCodeGenerator>::";
        std::vector<std::string> names;
        for (const compiler::Diagnostic& report : project.capture.diagnostics()) {
            std::string function = report.checker.function.c_str();
            if (function.rfind(prefix, 0) == 0) function = function.substr(prefix.size());
            if (std::string(report.checker.file.c_str()) != "src/compiler/code_model/expressions/dot_common") {
                function += " in " + std::string(report.checker.file.c_str());
            }
            names.push_back(function);
        }
        return names;
    }

    static std::string dumped(const DotT& node) {
        std::ostringstream out;
        node.dump(out, "");
        return out.str();
    }
};

// How each member resolves in the method of a class, a subclass, a sibling and global code:
// the node's type and the reports, visibility decided by the owner, the current class and the
// class definition the method lies in.
struct ResolutionRow {
    const char* className;
    const char* method;
    size_t statement;
    const char* type;
    std::vector<std::string> reports;
};

TEST_F(DotTest, MembersResolveWithTheirVisibility) {
    build(kBallSource);
    const ResolutionRow rows[] = {
        {"Ball", "play(Ball, Bouncy)", 0, "Ball", {}},  // .self
        {"Ball", "play(Ball, Bouncy)", 1, "int32", {}},
        {"Ball", "play(Ball, Bouncy)", 2, "int32", {}},
        {"Ball", "play(Ball, Bouncy)", 8, "int32", {}},   // private, own class
        {"Ball", "play(Ball, Bouncy)", 9, "int32", {}},   // protected of a subclass object, own class
        {"Bouncy", "bounce(Ball)", 0, "int32", {}},       // protected from a subclass
        {"Bouncy", "bounce(Ball)", 1, "int32",
         {"4 41:18 Accessing a private property / 4 ...  'Ball::__core' is not allowed in the current context"}},
        {"Sibling", "peek(Ball)", 0, "int32",
         {"4 48:18 Accessing a protected property / 3 ...  'Ball::_spin' is not allowed in the current context"}},
        {"Sibling", "peek(Ball)", 1, "int32",
         {"4 49:18 Accessing a private property / 4 ...  'Ball::__core' is not allowed in the current context"}},
        {"", "outside(Ball)", 0, "int32",
         {"4 53:14 Accessing a protected property / 3 ...  'Ball::_spin' is not allowed in the current context"}},
        {"", "outside(Ball)", 2, "int32", {}},
    };
    for (const ResolutionRow& row : rows) {
        SCOPED_TRACE(std::string(row.className) + "::" + row.method + " statement " + std::to_string(row.statement));
        project.capture.clear();
        enter(row.className, row.method);
        const std::shared_ptr<DotT> node = dot(row.statement);
        ASSERT_TRUE(node);
        EXPECT_EQ(typeName(node->type()), row.type);
        EXPECT_EQ(reports(), row.reports);
        for (const std::string& checker : checkers()) EXPECT_EQ(checker, "doParse");
    }

    // The restricted-access option at level 0 reports nothing; the access still types.
    const testing_support::DiagnosticLevels silent(ProgramOptions::RestrictedAccess, 0);
    project.capture.clear();
    enter("Sibling", "peek(Ball)");
    const std::shared_ptr<DotT> hidden = dot(1);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(typeName(hidden->type()), "int32");
    EXPECT_TRUE(reports().empty());
}

// Code inside the object's class definition sees its protected and private members even when
// the implicit object is of another class (an instance declared inside the definition).
TEST_F(DotTest, CodeInsideTheClassDefinitionSeesItsHiddenMembers) {
    build(kBallSource);
    enter("Ball", "play(Ball, Bouncy)");
    // The same method, but for an object of the sibling class.
    scope.variables.front()->type = project.projectClass("Sibling")->getType();
    const std::shared_ptr<DotT> core = dot(8);
    ASSERT_TRUE(core);
    EXPECT_TRUE(core->context.sameDefinition);
    EXPECT_EQ(core->context.currentClass, project.projectClass("Sibling"));
    EXPECT_TRUE(reports().empty());

    // The "did you mean" list is gathered before that context is worked out (it is only for a
    // property that was found), so the private property is not offered.
    const std::shared_ptr<DotT> misspelt = dot(14);
    ASSERT_TRUE(misspelt);
    EXPECT_FALSE(misspelt->context.sameDefinition);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 35:19 Cannot find property '.__cor' / 1 ...  of type `Ball`"});
    // From the owner's own method it is offered.
    scope.variables.front()->type = project.projectClass("Ball")->getType();
    project.capture.clear();
    ASSERT_TRUE(dot(14));
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "5 35:19 Cannot find property '.__cor' / 1 ...  of type `Ball` / 4 ...  did you mean: "
                             "'.__core'?"});
}

TEST_F(DotTest, SelfIsTheImplicitObject) {
    build(kBallSource);
    enter("Ball", "play(Ball, Bouncy)");
    const std::shared_ptr<DotT> self = dot(0);
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->isSelf);
    EXPECT_FALSE(self->property());
    EXPECT_EQ(self->type(), project.projectClass("Ball")->getType());
    EXPECT_TRUE(self->isDot());
    EXPECT_TRUE(self->isLValue());
    EXPECT_TRUE(self->isMemberAccessContext());
    EXPECT_TRUE((std::dynamic_pointer_cast<compiler::code_model::Dot<G>>(self)));

    const std::shared_ptr<DotT> member = dot(1);
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->implicitObject);
    EXPECT_EQ(member->property(), project.projectClass("Ball")->properties.at("size"));
    EXPECT_EQ(member->memberProperty(), member->property());
    EXPECT_EQ(member->objectType(), project.projectClass("Ball")->getType());
    ASSERT_TRUE(member->object());
    EXPECT_TRUE(member->object()->isDotless());
}

// Type.NAME is the old constant syntax (also through a subclass and through an object);
// Type.name for a non-constant treats Type as a plain name.
TEST_F(DotTest, OldConstantSyntax) {
    build(kBallSource);
    struct Row {
        const char* className;
        const char* method;
        size_t statement;
        std::string report;
        bool objectBuilt;
    };
    const Row rows[] = {
        {"Ball", "play(Ball, Bouncy)", 3, "4 24:17 Constant syntax has changed, use 'Ball::MAX' form", false},
        {"Ball", "play(Ball, Bouncy)", 4, "4 25:18 Constant syntax has changed, use 'Ball::MAX' form", true},
        {"Bouncy", "bounce(Ball)", 2, "4 42:19 Constant syntax has changed, use 'Bouncy::MAX' form", false},
        {"", "outside(Ball)", 3, "4 56:13 Constant syntax has changed, use 'Ball::MAX' form", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.report);
        project.capture.clear();
        enter(row.className, row.method);
        const std::shared_ptr<DotT> node = dot(row.statement);
        ASSERT_TRUE(node);
        EXPECT_EQ(reports(), std::vector<std::string>{row.report});
        EXPECT_EQ(typeName(node->type()), "int32");
        ASSERT_TRUE(node->constant);
        EXPECT_EQ(node->constant, project.projectClass("Ball")->constants.at("MAX"));
        ASSERT_TRUE(node->constantValue);
        EXPECT_EQ(node->constantValue->value.toSummaryString(true).toStdString(), "4");
        EXPECT_EQ(node->constantValue->node, node->memberToken);
        EXPECT_EQ(static_cast<bool>(node->object()), row.objectBuilt);
        EXPECT_EQ(highlights.shownAs(node->objectToken), HighlightKind::EntityName);
        EXPECT_EQ(highlights.shownAs(node->memberToken), HighlightKind::UserDefinedConstant);
    }

    // Ball.size: `Ball` is no variable; the property is still found in the class it named.
    project.capture.clear();
    enter("Ball", "play(Ball, Bouncy)");
    const std::shared_ptr<DotT> plain = dot(10);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->constant);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].rfind("5 31:13 Cannot find variable 'Ball'", 0), 0u) << reports()[0];
    {
        om_testing::projects::Compilation meticulous(false);
        bool raised = false;
        EXPECT_FALSE(check(10, raised));
        EXPECT_TRUE(raised);
    }
}

TEST_F(DotTest, WriteChecks) {
    build(kWritesSource);
    enter("Writer", "write(Writer)");
    struct Row {
        size_t statement;
        bool raises;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {0, true, {"5 10:10 Cannot modify `.self`"}},
        {1, true, {"5 11:16 Cannot modify constant 'LIMIT' / 6 ...  declared in type `Writer`"}},
        {2, false, {}},  // its own read-only property through .member
        {3, true,
         {"5 13:15 Cannot modify read-only property `int32` 'fixed' / 2 ...  declared in type `Writer`"}},
        {4, true, {"5 14:15 Cannot modify constant 'LIMIT' / 6 ...  declared in type `Writer`"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        project.capture.clear();
        EXPECT_EQ(writeRaises(row.statement), row.raises);
        std::vector<std::string> written = reports();
        // Reading the old-syntax constant warns first; only the write's report is compared.
        if (!written.empty() && written.front().find("Constant syntax") != std::string::npos) {
            written.erase(written.begin());
        }
        EXPECT_EQ(written, row.reports);
        if (!row.reports.empty()) {
            EXPECT_EQ(checkers().back(), "applyAccess");
        }
    }
}

// obj.alias is checked as obj.property.field; a missing field is reported on the outer node.
TEST_F(DotTest, FieldAndPropertyAliases) {
    build(kWidgetSource, true);
    enter("Widget", "work(shelf, vec, Widget)");
    const std::shared_ptr<DotT> px = dot(0);
    ASSERT_TRUE(px);
    EXPECT_TRUE(px->viaAlias);
    EXPECT_EQ(px->memberName, "x");
    EXPECT_EQ(typeName(px->type()), "real32");
    EXPECT_EQ(typeName(px->objectType()), "vec");
    const auto inner = std::dynamic_pointer_cast<DotT>(px->object());
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->objectGiven);
    EXPECT_EQ(inner->memberName, "pos");
    EXPECT_EQ(inner->node, px->node);
    EXPECT_EQ(inner->parent, px.get());
    EXPECT_TRUE(inner->object() && inner->object()->isDotless());
    EXPECT_TRUE(reports().empty());

    const std::shared_ptr<DotT> pz = dot(1);
    ASSERT_TRUE(pz);
    EXPECT_FALSE(pz->type());
    EXPECT_EQ(reports(), std::vector<std::string>{"5 5:14 Cannot find property '.z' / 0 ...  of type `vec`"});
    project.capture.clear();

    const std::shared_ptr<DotT> position = dot(2);
    ASSERT_TRUE(position);
    EXPECT_FALSE(position->viaAlias);
    EXPECT_EQ(position->property(), project.library.type("stobj")->getClass()->properties.at("pos"));
    EXPECT_EQ(typeName(position->type()), "vec");
    EXPECT_TRUE(reports().empty());
}

// Removed and deprecated engine properties; the container entry names the variable or member
// holding the indexed object.
TEST_F(DotTest, RemovedAndDeprecatedProperties) {
    build(kWidgetSource, true);
    enter("Widget", "work(shelf, vec, Widget)");
    struct Row {
        size_t statement;
        bool legacy;
        bool typed;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {3, false, true, {"4 7:14 Property 'Widget::old' is deprecated since 3.0"}},
        {3, true, true, {}},
        {4, false, false, {"5 8:14 Property 'Widget::gone' is removed in 4.0"}},
        {4, true, false, {"5 8:14 Property 'Widget::gone' is removed in 4.0"}},
        {5, false, true, {"4 9:18 Property 'stobj::old' is deprecated since 3.0 / 3 ...  in container `shelf` 's'"}},
        {6, false, true,
         {"4 10:22 Property 'stobj::old' is deprecated since 3.0 / 2 ...  in container `shelf` 'rack'"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.statement) + (row.legacy ? " legacy" : ""));
        project.capture.clear();
        const testing_support::ScopedSetting<bool> legacy(&ProgramOptions::legacyMode, row.legacy);
        const std::shared_ptr<DotT> node = dot(row.statement);
        ASSERT_TRUE(node);
        EXPECT_EQ(static_cast<bool>(node->type()), row.typed);
        EXPECT_EQ(reports(), row.reports);
    }
    // A removed property ends the statement in meticulous compilation.
    om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    EXPECT_FALSE(check(4, raised));
    EXPECT_TRUE(raised);
}

TEST_F(DotTest, EnginePropertiesHiddenAndReadOnly) {
    build(kWidgetSource, true);
    enter("Widget", "work(shelf, vec, Widget)");
    const std::shared_ptr<DotT> secret = dot(7);
    ASSERT_TRUE(secret);
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "4 11:18 Accessing a hidden property / 0 ...  'Widget::secret' is not allowed"});
    project.capture.clear();

    // An engine class's read-only property stays protected even through .member.
    EXPECT_TRUE(writeRaises(8));
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "5 12:10 Cannot modify read-only property `int32` 'locked' / 0 ...  declared in type "
                             "`Widget`"});
}

// Writing a member of a utility value writes the value back into its variable.
TEST_F(DotTest, UtilityValueWriteCascadesToTheObject) {
    build(kWidgetSource, true);
    enter("Widget", "work(shelf, vec, Widget)");
    const std::shared_ptr<DotT> field = dot(9, true);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->object());
    EXPECT_EQ(field->object()->access, uint32_t(AccessMode::Read));
    field->setAccess(AccessMode::Write);
    EXPECT_EQ(field->object()->access, uint32_t(AccessMode::ReadWrite | AccessMode::Cascade));
    // A member of an object that is no utility value leaves the object's access alone.
    const std::shared_ptr<DotT> member = dot(2);
    ASSERT_TRUE(member && member->object());
    member->setAccess(AccessMode::Write);
    EXPECT_EQ(member->object()->access, uint32_t(AccessMode::Read));
    EXPECT_TRUE(reports().empty());
}

// A misspelt member lists the class chain's properties (by the listing rule), property aliases,
// field aliases with a declaration token, visible variables and a parameterless method.
TEST_F(DotTest, MissingMemberSuggestions) {
    build(kBallSource);
    struct Row {
        const char* className;
        const char* method;
        size_t statement;
        std::string report;
    };
    const Row rows[] = {
        {"Ball", "play(Ball, Bouncy)", 5,
         "5 26:19 Cannot find property '.sise' / 1 ...  of type `Ball` / 2 ...  did you mean: '.size'?"},
        {"Ball", "play(Ball, Bouncy)", 6,
         "5 27:19 Cannot find property '.sizer' / 1 ...  of type `Ball` / 18 ...  did you mean: 'Ball::sizer()'?"},
        {"Ball", "play(Ball, Bouncy)", 7,
         "5 28:19 Cannot find property '.othr' / 1 ...  of type `Ball` / 20 ...  did you mean: 'other'?"},
        {"Bouncy", "bounce(Ball)", 3,
         "5 43:19 Cannot find property '._spun' / 1 ...  of type `Ball` / 3 ...  did you mean: '._spin'?"},
        // Global code is not offered the protected property.
        {"", "outside(Ball)", 4, "5 57:15 Cannot find property '._spun' / 1 ...  of type `Ball`"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.report);
        project.capture.clear();
        enter(row.className, row.method);
        const std::shared_ptr<DotT> node = dot(row.statement);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->type());
        EXPECT_EQ(reports(), std::vector<std::string>{row.report});
        EXPECT_EQ(checkers(), std::vector<std::string>{"doParse"});
    }
    om_testing::projects::Compilation meticulous(false);
    enter("Ball", "play(Ball, Bouncy)");
    bool raised = false;
    EXPECT_FALSE(check(5, raised));
    EXPECT_TRUE(raised);
}

TEST_F(DotTest, MissingEngineMemberSuggestionsAndContainer) {
    build(kWidgetSource, true);
    enter("Widget", "work(shelf, vec, Widget)");
    struct Row {
        size_t statement;
        std::string report;
    };
    const Row rows[] = {
        // Only the field alias with a declaration token is offered (not `pz`).
        {10, "5 14:14 Cannot find property '.pq' / 1 ...  of type `Widget` / 1 ...  did you mean: '.px'?"},
        {11, "5 15:14 Cannot find property '.positon' / 1 ...  of type `Widget` / 0 ...  did you mean: '.position'?"},
        {12, "5 16:18 Cannot find property '.zzzz' / 0 ...  of type `stobj` / 3 ...  in container `shelf` 's'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.report);
        project.capture.clear();
        const std::shared_ptr<DotT> node = dot(row.statement);
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->type());
        EXPECT_EQ(reports(), std::vector<std::string>{row.report});
    }
}

// An untyped object leaves the node untyped without a report of its own; `obj.` with nothing
// after the dot is an incomplete property in permissive compilation.
TEST_F(DotTest, UntypedObjectAndIncompleteMember) {
    build(kBallSource);
    enter("Ball", "play(Ball, Bouncy)");
    const std::shared_ptr<DotT> untyped = dot(11);
    ASSERT_TRUE(untyped);
    EXPECT_FALSE(untyped->type());
    EXPECT_FALSE(untyped->objectType());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "5 32:13 Cannot find variable 'missing'");
    project.capture.clear();

    const TokenPtr incomplete = fold_testing::op(compiler::OperatorId::Dot,
                                                 {fold_testing::ident("other", 1), fold_testing::ident("", 7)}, 6);
    fold_testing::inFile(incomplete, "main.k");
    const auto node = std::dynamic_pointer_cast<DotT>(NodeT::expression(ResolutionContext(), incomplete, &scope));
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->type());
    EXPECT_EQ(reports(), std::vector<std::string>{"5 1:7 Incomplete property"});
    EXPECT_EQ(checkers(), std::vector<std::string>{"doParse"});
}

// Reading walks the getter's body, writing the setter's, each under three stack points; a
// class's own property through .member walks neither.
TEST_F(DotTest, ForwardReferencesFollowTheAccessors) {
    build(kBallSource);
    const auto getter = std::make_shared<ProbeBody>();
    const auto setter = std::make_shared<ProbeBody>();
    method("Ball", "getWeight()")->body = getter;
    method("Ball", "setWeight(int32)")->body = setter;
    enter("Ball", "play(Ball, Bouncy)");
    const std::shared_ptr<DotT> weight = dot(12);
    ASSERT_TRUE(weight);
    ExecutionStack stack;
    DefinedNames defined;

    EXPECT_TRUE(weight->checkForwardReferences(stack, defined));
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(getter->seen, (std::vector<std::string>{"33 of property `int32` 'weight'", "5 that is used as getter",
                                                      "14 from method 'Ball::getWeight()'"}));
    EXPECT_EQ(setter->walks, 0);

    weight->access = AccessMode::Write;
    setter->answer = false;
    EXPECT_FALSE(weight->checkForwardReferences(stack, defined));
    EXPECT_EQ(setter->seen, (std::vector<std::string>{"33 of property `int32` 'weight'", "5 that is used as setter",
                                                      "16 from method 'Ball::setWeight(int32)'"}));
    EXPECT_EQ(getter->walks, 1);

    weight->access = AccessMode::ReadWrite;
    EXPECT_FALSE(weight->checkForwardReferences(stack, defined));
    EXPECT_EQ(getter->walks, 2);
    EXPECT_EQ(setter->walks, 2);

    const std::shared_ptr<DotT> own = dot(13);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->checkForwardReferences(stack, defined));
    EXPECT_EQ(getter->walks, 2);
    EXPECT_TRUE(stack.empty());
}

// Getters that reach each other end the walk when an accessor comes round again.
TEST_F(DotTest, MutuallyRecursiveGettersAreNotEnteredAgain) {
    build(kKnotSource);
    enter("Knot", "tie(Knot)");
    const std::shared_ptr<DotT> readA = dot(0);
    const std::shared_ptr<DotT> readB = dot(1);
    ASSERT_TRUE(readA && readB);
    const auto bodyA = std::make_shared<ProbeBody>();
    const auto bodyB = std::make_shared<ProbeBody>();
    bodyA->reaches = readB;
    bodyB->reaches = readA;
    method("Knot", "getA()")->body = bodyA;
    method("Knot", "getB()")->body = bodyB;

    ExecutionStack stack;
    DefinedNames defined;
    EXPECT_TRUE(readA->checkForwardReferences(stack, defined));
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(bodyA->walks, 1);
    EXPECT_EQ(bodyB->walks, 1);
    EXPECT_EQ(bodyB->deepest, 6u);
    // What the inner body answers still reaches the outer walk.
    bodyB->answer = false;
    EXPECT_FALSE(readA->checkForwardReferences(stack, defined));
    EXPECT_TRUE(stack.empty());
    method("Knot", "getA()")->body.reset();
    method("Knot", "getB()")->body.reset();
}

TEST_F(DotTest, Dump) {
    build(kBallSource);
    enter("Ball", "play(Ball, Bouncy)");
    const std::shared_ptr<DotT> self = dot(0);
    const std::shared_ptr<DotT> member = dot(2);
    const std::shared_ptr<DotT> constant = dot(3);
    ASSERT_TRUE(self && member && constant);
    EXPECT_EQ(dumped(*self), "main.k:21:13(0)\tDot read-only `Ball` .self\n");
    EXPECT_EQ(dumped(*member),
              "main.k:23:18(0)\tDot read-only `int32` size\nmain.k:23:13(0)\t\tDotless read-only `Ball` other\n");
    EXPECT_EQ(dumped(*constant), "main.k:24:17(0)\tDot read-only `int32` MAX = 4\n");
    member->memberName.clear();
    EXPECT_NE(dumped(*member).find("`int32` <undef>\n"), std::string::npos);
}

}  // namespace
namespace {

class AccessorCandidates : public cm_testing::ProjectExpressions {};

// An accessor that names no suitable method lists the methods of that name as candidates under
// their qualified signatures, the class of the property before each, in a project as in the
// library.
TEST_F(AccessorCandidates, AreListedQualifiedInAProject) {
    project.add("main.k",
                "define baseobj A\n"
                "    property int32 p\n"
                "        getter : gp\n"
                "    end\n"
                "    method gp() returns real32\n"
                "    end\n"
                "end\n"
                "define baseobj B\n"
                "    property int32 q\n"
                "        setter : sq\n"
                "    end\n"
                "    method sq(int32 a, int32 b)\n"
                "    end\n"
                "    method sq(real32 v) returns int32\n"
                "    end\n"
                "end\n");
    project.build();
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "5 3:18 No suitable method found as a getter 'gp' / 2 ...  for property `int32` 'p', "
                             "candidates: / 5 ...  'A::gp() returns real32'",
                             "5 10:18 No suitable method found as a setter 'sq' / 9 ...  for property `int32` 'q', "
                             "candidates: / 12 ...  'B::sq(int32, int32)' / 14 ...  'B::sq(real32) returns int32'"}));
}

}  // namespace
