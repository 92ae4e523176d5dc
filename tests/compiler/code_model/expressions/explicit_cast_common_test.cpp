// Explicit casts: the conversion of the operand by type pairs, the redundant-cast warning and its
// numeric-literal exception, the way back for a write (assignment operator, conversion method,
// neither), reads that look for nothing, the cast made around a checked expression, the
// forward-reference walk and the dump.
#include "compiler/code_model/expressions/explicit_cast_common.h"

#include <sstream>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/token.h"
#include "expression_test_support.h"

namespace {

using namespace expr_testing;
using compiler::OperatorId;
using compiler::TokenKind;
using fold_testing::ident;
using fold_testing::op;
using CastT = compiler::code_model::ExplicitCastCommon<G>;
namespace CastKind = compiler::code_model::CastKind;
namespace AccessMode = compiler::code_model::AccessMode;

// A literal operand typed by its token's kind.
class LiteralOperand : public NamedOperand {
public:
    // Types the literal by looking its token's kind up in a fixed table and asking the type
    // library for the name found there: Var(int32_t(5)) becomes int32 and Var(2.5) becomes real64.
    // A token of a kind outside the table leaves ownType as it was.
    void doParse(const ResolutionContext&) override {
        static const std::pair<uint32_t, const char*> kTypes[] = {{TokenKind::IntegralLiteral, "int32"},
                                                                  {TokenKind::FloatingPointLiteral, "real64"},
                                                                  {TokenKind::StringLiteral, "string"},
                                                                  {TokenKind::BooleanLiteral, "bool"}};
        for (const auto& [kind, name] : kTypes) {
            if (node->kind == kind) ownType = type_library::TypeLibraryImpl::instance()->findType(name);
        }
    }
    // Lets a cast tell a literal from a named operand of the same type. The redundant-cast tests
    // depend on it: int32(5) stays silent while int32(int32) warns.
    bool isLiteral() const override { return true; }
};

NodePtr makeLiteralOperand() { return std::make_shared<LiteralOperand>(); }

// Fixture that builds casts from hand-made tokens at fixed columns, which is why the expected
// reports can name exact positions: 1:4 for the call and 1:5 for the operand.
class Casts : public ExpressionFixture {
protected:
    Casts() {
        // The base constructor has already run here, so this assignment replaces whatever literal
        // maker it may have put in the slot. It has to happen before a test parses a literal,
        // since the maker is picked by node kind at that time.
        compiler::code_model::NodeMakers<G>::installed().makers[static_cast<size_t>(NodeKind::Literal)] =
            &makeLiteralOperand;
        // Constructions that the conversion table below draws on: var(Derived) expects a lossless
        // construction and string(int32) an ordinary one.
        addConstruction("var", {"baseobj", "int32"});
        addConstruction("string", {"int32"});
    }

    // TYPE(operand) with the type name at column 1, the call at 4 and the operand at 5.
    std::shared_ptr<CastT> cast(const std::string& typeName, const TokenPtr& operand) {
        const ExpressionPtr built =
            build(op(OperatorId::Call, {ident(typeName, 1), op(OperatorId::Arguments, {operand}, 5)}, 4));
        auto made = std::dynamic_pointer_cast<CastT>(built);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. If the built node is not a cast, the failure names the type and a null
        // pointer is returned.
        EXPECT_TRUE(made) << typeName;
        return made;
    }
    std::shared_ptr<CastT> cast(const std::string& typeName, const std::string& operandName) {
        return cast(typeName, ident(operandName, 5));
    }

    // Gives the modes the operand has recorded, in order, as one string. An operand of another
    // class yields a text that matches no expected value, so the comparison fails instead of a
    // null pointer being followed.
    static std::string accessModes(const ExpressionPtr& operand) {
        const auto* named = dynamic_cast<const NamedOperand*>(operand.get());
        return named ? named->accessModes : "<not named>";
    }

    // A guard held as a member: it is set up before the constructor body runs and lasts as long as
    // the fixture, covering the whole test. The write to an untyped cast further down relies on
    // it.
    const Permissive permissive{true};
};

TEST_F(Casts, ConvertsTheOperandExplicitly) {
    const testing_support::DiagnosticLevels warnings(4, {});
    const std::string redundant = "4 1:4 Redundant explicit cast to type ";
    struct Case {
        const char* type;
        TokenPtr operand;
        uint32_t kind;  // the operand's conversion
        const char* target;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        // explicit conversions say nothing about narrowing or the sign
        {"int32", ident("real64", 5), CastKind::Narrowing, "int32", {}},
        {"uint32", ident("int32", 5), CastKind::Narrowing, "uint32", {}},
        {"real64", ident("int32", 5), CastKind::Widening, "real64", {}},
        {"Derived", ident("Base", 5), CastKind::Dynamic, "Derived", {}},
        {"Base", ident("Derived", 5), CastKind::Static, "Base", {}},
        {"var", ident("Derived", 5), CastKind::LosslessConstruct, "var", {}},
        {"string", ident("int32", 5), CastKind::Construct, "string", {}},
        // a cast to the operand's own type changes nothing
        {"int32", ident("int32", 5), CastKind::Perfect, "<none>", {redundant + "`int32` is ignored"}},
        {"Base", ident("Base", 5), CastKind::Perfect, "<none>", {redundant + "`Base` is ignored"}},
        // except that a numeric literal is cast to give it the type
        {"int32", fold_testing::lit(core::Var(int32_t(5)), 5), CastKind::Perfect, "<none>", {}},
        {"real64", fold_testing::lit(core::Var(2.5), 5), CastKind::Perfect, "<none>", {}},
        {"string", fold_testing::lit(core::Var(core::String("a")), 5), CastKind::Perfect, "<none>",
         {redundant + "`string` is ignored"}},
        {"bool", fold_testing::lit(core::Var(true), 5), CastKind::Perfect, "<none>", {redundant + "`bool` is ignored"}},
        // the conversion's own refusal speaks of an explicit cast
        {"Derived", ident("Sibling", 5), CastKind::Perfect, "<none>",
         {"5 1:5 Explicit sidecast | 0:0 ...  from type `Sibling` | 0:0 ...  to type `Derived`"}},
    };
    // The checks on ownType, typeToken and isLValue hold for every row, the refused sidecast
    // included: Derived(Sibling) still has type Derived and still counts as an lvalue, though its
    // operand keeps kind Perfect and gets no target.
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.type) + "(" + row.operand->valueText() + ")");
        // The capture gathers reports across rows, so it is emptied before each cast is built;
        // otherwise the warning for int32(int32) would also show up in the next row.
        capture.clear();
        const auto made = cast(row.type, row.operand);
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->operand);
        EXPECT_EQ(nameOf(made->ownType), row.type);
        EXPECT_EQ(made->operand->castKind, row.kind);
        EXPECT_EQ(nameOf(made->operand->targetType), row.target);
        EXPECT_EQ(reports(), row.reports);
        ASSERT_TRUE(made->typeToken);
        EXPECT_EQ(made->typeToken->valueText(), row.type);
        EXPECT_TRUE(made->isLValue());
    }
}

TEST_F(Casts, TheTypeNameIsHighlightedOnceTheOperandConverts) {
    const auto made = cast("real64", "int32");
    EXPECT_EQ(highlights.shownAs(made->typeToken), compiler::HighlightKind::EntityName);
}

TEST_F(Casts, TheRedundantCastWarningFollowsItsOption) {
    // Level 0 turns the warning off, while 3 and 5 must come back unchanged as the level of the
    // single diagnostic.
    for (const int32_t level : {0, 3, 5}) {
        const testing_support::DiagnosticLevels setting(ProgramOptions::RedundantExplicitCast, level);
        capture.clear();
        cast("int32", "int32");
        const auto found = capture.diagnostics();
        // Fatal on purpose: found[0] is read below and would be out of range if nothing had been
        // reported.
        ASSERT_EQ(found.size(), level ? 1u : 0u) << level;
        if (!level) continue;
        EXPECT_EQ(found[0].level, uint32_t(level));
        EXPECT_EQ(found[0].code.toStdString(), "diag-redundant-explicit-cast");
        EXPECT_TRUE(found[0].related.empty());
    }
}

TEST_F(Casts, AnUnknownTypeNameLeavesTheCastUntyped) {
    // The factory only makes casts of type names, so the node is made directly.
    auto made = std::make_shared<compiler::code_model::ExplicitCast<G>>();
    const TokenPtr token = placed(
        op(OperatorId::Call, {ident("Nope", 1), op(OperatorId::Arguments, {ident("int32", 5)}, 5)}, 4));
    // The operand is parsed even though the type name resolves to nothing; with no type to convert
    // to, it is left without a target and nothing is reported.
    NodeT::parse(made, context, token, &holder);
    EXPECT_FALSE(made->ownType);
    ASSERT_TRUE(made->operand);
    EXPECT_FALSE(made->operand->targetType);
    EXPECT_TRUE(capture.diagnostics().empty()) << testing::PrintToString(reports());
}

TEST_F(Casts, WritesFindTheWayBack) {
    // string(i) = ... : no "=(string)" on int32, string converts back to int32; the first
    // converter in signature order wins.
    addMethods("string", {{"___convert", {type("int8")}, type("int32")},
                          {"___convert", {type("bool")}, type("int32")},
                          {"___convert", {}, type("real64")}});
    // int32(s) = ... : string declares "=(int32)".
    addMethods("string", {{"=", {type("int32")}, nullptr}, {"___convert", {}, type("int32")}});
    // At most one of assign and convert is filled in per row. The assignment operator is sought on
    // the operand's type and takes the cast's type; the conversion method is sought on the cast's
    // type and yields the operand's.
    struct Case {
        const char* type;
        const char* operand;
        uint32_t mode;
        const char* assign;   // signature, or empty
        const char* convert;  // signature, or empty
        const char* operandModes;
    };
    const Case cases[] = {
        {"int32", "string", AccessMode::Write, "=(int32)", "", "1 6 "},
        {"int32", "string", AccessMode::ReadWrite, "=(int32)", "", "1 7 "},
        {"string", "int32", AccessMode::Write, "", "___convert int32()", "1 6 "},
        // reading looks for nothing
        {"int32", "string", AccessMode::Read, "", "", "1 "},
        {"string", "int32", AccessMode::Read, "", "", "1 "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.type) + "(" + row.operand + ") mode " + std::to_string(row.mode));
        // A new cast for each row keeps the recorded modes separate. The leading "1 " comes from
        // building the cast as a read; a write then adds 6 and a read-write 7, whereas asking for
        // a read again adds nothing.
        const auto made = cast(row.type, row.operand);
        made->setAccess(row.mode);
        EXPECT_EQ(made->assignMethod ? made->assignMethod->getSignature() : std::string(), row.assign);
        EXPECT_EQ(made->convertBackMethod ? made->convertBackMethod->getSignature() : std::string(), row.convert);
        EXPECT_EQ(accessModes(made->operand), row.operandModes);
    }
    // The capture is not cleared inside the loop, so this one check covers all the rows.
    EXPECT_TRUE(capture.diagnostics().empty()) << testing::PrintToString(reports());
}

TEST_F(Casts, AWrittenCastMadeByTheAssignableFactory) {
    addMethods("string", {{"=", {type("int32")}, nullptr}, {"___convert", {}, type("int32")}});
    const TokenPtr token = placed(
        op(OperatorId::Call, {ident("int32", 1), op(OperatorId::Arguments, {ident("string", 5)}, 5)}, 4));
    // The mode is handed over at creation, with no later setAccess call in the test, yet the
    // operand must record the same "1 6 " as when a finished cast is switched to writing.
    const auto made = std::dynamic_pointer_cast<CastT>(NodeT::lvalue(context, token, &holder, AccessMode::Write));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->access, AccessMode::Write);
    ASSERT_TRUE(made->assignMethod);
    EXPECT_EQ(made->assignMethod->getSignature(), "=(int32)");
    EXPECT_EQ(accessModes(made->operand), "1 6 ");
}

// Order of declaration does not count: int8 is added first, but "___convert int32(bool)" sorts
// before "___convert int32(int8)". The parameterless converter is passed over because it yields
// real64, not int32. In the test above, "int32()" wins since ")" sorts before letters.
TEST_F(Casts, OfSeveralConvertersTheFirstInSignatureOrderWins) {
    addMethods("string", {{"___convert", {type("int8")}, type("int32")},
                          {"___convert", {type("bool")}, type("int32")},
                          {"___convert", {}, type("real64")}});
    const auto made = cast("string", "int32");
    made->setAccess(AccessMode::Write);
    ASSERT_TRUE(made->convertBackMethod);
    EXPECT_EQ(made->convertBackMethod->getSignature(), "___convert int32(bool)");
}

TEST_F(Casts, AWriteWithoutAWayBackIsAnError) {
    const auto made = cast("string", "int32");
    // No methods are added in this test, so both lookups come up empty. The report names the types
    // in the direction of the write, from string to int32, the reverse of the cast itself.
    EXPECT_THROW(made->setAccess(AccessMode::Write), compiler::CompilerLineError);
    EXPECT_FALSE(made->assignMethod);
    EXPECT_FALSE(made->convertBackMethod);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 1:4 Expression cannot be assigned or converted back | "
                                                  "0:0 ...  from type `string` | 0:0 ...  to type `int32`"});
    // An untyped cast is incomplete code: no check in permissive mode.
    capture.clear();
    // This node was never parsed and has no type, token or operand, so setAccess has to return
    // before using any of them.
    auto untyped = std::make_shared<compiler::code_model::ExplicitCast<G>>();
    untyped->setAccess(AccessMode::Write);
    EXPECT_TRUE(capture.diagnostics().empty());
}

TEST_F(Casts, AroundACheckedExpression) {
    auto operand = std::make_shared<NamedOperand>();
    operand->node = placed(ident("int32", 3));
    operand->parent = &holder;
    operand->ownType = type("int32");
    // The target set here is what the inserted cast takes as its own type, real64, while the
    // operand's own type stays int32.
    operand->setTargetType(type("real64"), true);
    const auto wrap = compiler::code_model::NodeMakers<G>::installed().insertedCast;
    ASSERT_TRUE(wrap);
    const auto wrapped = std::dynamic_pointer_cast<CastT>(wrap(operand));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->operand, operand);
    EXPECT_EQ(wrapped->node, operand->node);
    EXPECT_EQ(wrapped->parent, &holder);
    // The tree is relinked on both sides: the cast takes over the operand's former parent, and the
    // operand now points to the cast. It shares the operand's token and has no typeToken, as no
    // type name was written in the source.
    EXPECT_EQ(operand->parent, wrapped.get());
    EXPECT_EQ(nameOf(wrapped->ownType), "real64");
    EXPECT_FALSE(wrapped->typeToken);
    EXPECT_FALSE(wrapped->targetType);
    EXPECT_EQ(wrapped->castKind, CastKind::Perfect);
    EXPECT_EQ(wrapped->access, AccessMode::Read);
}

TEST_F(Casts, ForwardReferencesAreTheOperands) {
    // Both answers are tried so that a cast returning a constant would fail one round. The count
    // of 1 shows that the operand is asked exactly once.
    for (const bool answer : {true, false}) {
        const auto made = cast("real64", "int32");
        auto* operand = dynamic_cast<NamedOperand*>(made->operand.get());
        ASSERT_TRUE(operand);
        operand->forwardAnswer = answer;
        compiler::code_model::ExecutionStack stack;
        compiler::code_model::DefinedNames defined;
        EXPECT_EQ(made->checkForwardReferences(stack, defined), answer);
        EXPECT_EQ(operand->forwardChecks, 1);
    }
}

TEST_F(Casts, Dump) {
    const auto made = cast("real64", "int32");
    std::ostringstream out;
    made->dump(out, ">");
    EXPECT_EQ(out.str(),
              "f.k:1:4(0)>\tExplicit cast read-only `real64`\n"
              ">\t\tint32 `int32 -> widening cast -> real64`\n");
    // Written straight to the field, since setAccess would also look for a way back, which the
    // dump does not need.
    made->access = AccessMode::ReadWrite | AccessMode::Cascade;
    std::ostringstream written;
    made->dump(written, "");
    // The first 51 characters end with the space after the access mode, just before the type name,
    // so only the position and the mode wording are compared.
    EXPECT_EQ(written.str().substr(0, 51), "f.k:1:4(0)\tExplicit cast cascade-read-modify-write ");
}

}  // namespace
