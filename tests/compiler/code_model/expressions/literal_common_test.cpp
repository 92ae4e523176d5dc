// The literal expression: natural types, list and map literals, the conversion by value (range
// checks, bool, color, null, list and map) and its fall-back to the general conversion, the
// refused writes, the default-value test and the dump.
#include "compiler/code_model/expressions/literal_common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "compiler/parse_file.h"
#include "compiler/token_dump.h"
#include "expression_fixture.h"

namespace {

using namespace cm_testing;
using compiler::code_model::Literal;
using compiler::code_model::LiteralCommon;
using core::Var;
namespace CastKind = compiler::code_model::CastKind;
namespace AccessMode = compiler::code_model::AccessMode;
using fold_testing::lit;
using fold_testing::op;
using compiler::OperatorId;

using LiteralT = LiteralCommon<G>;

// int64_t is long on some platforms and long long on others. The cast gives Var the same argument
// type on both; u64 does the same for unsigned values.
Var i64(int64_t v) { return Var(static_cast<long long>(v)); }
Var u64(uint64_t v) { return Var(static_cast<unsigned long long>(v)); }

constexpr uint32_t kRaised = 99;  // the conversion raised a line error

// Makes literals either from a token, for lists, maps and broken trees, or from a plain value.
// Both ways run through build(), so the node comes from the expression factory and its token lies
// in "f.k".
class LiteralTest : public ExpressionTest {
protected:
    // Uses EXPECT and not ASSERT because the ASSERT macros work only in functions that return
    // void. If the factory made something else, the test is marked failed and a null pointer is
    // returned.
    std::shared_ptr<LiteralT> literal(const TokenPtr& token) {
        auto built = std::dynamic_pointer_cast<LiteralT>(build(token));
        EXPECT_TRUE(built);
        return built;
    }
    // A literal token of the value, at column 5; an object value is the null literal, as the
    // tokenizer makes it.
    std::shared_ptr<LiteralT> literal(const Var& value) {
        // The value is assigned again after the token is made, so the token carries exactly the
        // form the test passed in, such as a uint16 70, whatever the helper stores.
        TokenPtr token = value.isObject() ? fold_testing::nullLit(5) : lit(value, 5);
        token->value = value;
        return literal(token);
    }
    // A map entry as the parser hangs it below "{": the key first, the value last.
    static TokenPtr entry(const Var& key, const Var& value) {
        return fold_testing::bare(compiler::TokenKind::Operator, {lit(key), lit(value)});
    }
};

// The integer rows sit on both sides of the limits: 255 is uint8 and 256 is uint16. Signedness
// comes from the held form, so a signed 127 is int8, not uint8. Width does not: a uint16 holding
// 70 is typed uint8. Reals go by the held form, float or double.
TEST_F(LiteralTest, NaturalTypeByTokenAndValue) {
    struct Case {
        Var value;
        const char* type;
    };
    const Case cases[] = {
        {u64(255), "uint8"},          {u64(256), "uint16"},       {u64(65535), "uint16"},
        {u64(65536), "uint32"},       {u64(4294967295ULL), "uint32"}, {u64(4294967296ULL), "uint64"},
        {i64(-1), "int8"},            {i64(127), "int8"},         {i64(-129), "int16"},
        {i64(32768), "int32"},        {i64(-2147483649LL), "int64"}, {Var(uint16_t(70)), "uint8"},
        {Var(1.5f), "real32"},        {Var(1.5), "real64"},       {Var("text"), "string"},
        {Var(true), "bool"},          {Var(Var::ObjectRef()), "baseobj"},
    };
    for (const Case& c : cases) {
        const auto node = literal(c.value);
        EXPECT_EQ(typeName(node->ownType), c.type) << c.value.toString().toStdString();
        EXPECT_TRUE(node->isLiteral());
        EXPECT_FALSE(node->isLValue());
        EXPECT_EQ(node->value.type(), c.value.type()) << "the value keeps the form it is held in";
    }
    EXPECT_TRUE(reports().empty());
}

// The token still says integer while its value is a string. No type fits the pair, and the literal
// is left without one and without a report.
TEST_F(LiteralTest, IntegralTokenWithAnotherValueStaysUntyped) {
    TokenPtr token = lit(u64(1));
    token->value = Var("1");
    EXPECT_FALSE(literal(token)->ownType);
    EXPECT_TRUE(reports().empty());
}

// The node is made by hand and parsed directly, so that a token which is no literal reaches it.
// The failure is a CompilerError, raised after the report.
TEST_F(LiteralTest, UnknownTokenAbandonsTheBody) {
    auto node = std::make_shared<Literal<G>>();
    const TokenPtr token = op(OperatorId::LeftParen, {}, 3);
    files.push_back(fold_testing::inFile(token));
    EXPECT_THROW(NodeT::parse(node, ResolutionContext(), token, nullptr), compiler::CompilerError);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 : Unknown token: operator ("});
}

// The elements keep their natural own types and receive var as target type, so what is stored and
// what it is converted to can both be read from the node.
TEST_F(LiteralTest, ListLiteralConvertsEachElementToVar) {
    const auto node = literal(op(OperatorId::LeftBracket, {lit(u64(1)), lit(Var("a")), lit(Var(2.5))}, 1));
    EXPECT_EQ(typeName(node->ownType), "list");
    EXPECT_EQ(node->value.type(), Var::ListType);
    ASSERT_EQ(node->elements.size(), 3u);
    EXPECT_TRUE(node->keys.empty());
    const char* const elementTypes[] = {"uint8", "string", "real64"};
    for (size_t i = 0; i < 3; ++i) {
        const auto& element = node->elements[i];
        EXPECT_EQ(element->parent, node.get());
        EXPECT_EQ(typeName(element->ownType), elementTypes[i]);
        EXPECT_EQ(element->targetType, type("var"));
        EXPECT_EQ(element->castKind, CastKind::LosslessConstruct);
    }
    EXPECT_FALSE(node->isDefaultValue());
    EXPECT_TRUE(reports().empty());
}

// keys[i] belongs to elements[i]: key "b" is at index 1 and so is its value true. Keys are
// converted to var just like the values.
TEST_F(LiteralTest, MapLiteralKeepsKeysAndValuesInOrder) {
    const auto node = literal(op(OperatorId::LeftBrace, {entry(Var("a"), u64(1)), entry(Var("b"), Var(true))}, 1));
    EXPECT_EQ(typeName(node->ownType), "map");
    EXPECT_EQ(node->value.type(), Var::MapType);
    ASSERT_EQ(node->keys.size(), 2u);
    ASSERT_EQ(node->elements.size(), 2u);
    EXPECT_EQ(core::cast::to<core::String>(std::static_pointer_cast<LiteralT>(node->keys[1])->value, true).toStdString(),
              "b");
    EXPECT_EQ(typeName(node->elements[1]->ownType), "bool");
    for (const auto& child : {node->keys[0], node->keys[1], node->elements[0], node->elements[1]}) {
        EXPECT_EQ(child->targetType, type("var"));
        EXPECT_EQ(child->parent, node.get());
    }
    EXPECT_FALSE(node->isDefaultValue());
}

// The first operator token of that id in the tree, depth first.
TokenPtr findOperator(const TokenPtr& token, uint32_t id) {
    // Accepts a null token, so neither the root nor a child needs a check before the call. The
    // token is tested before its children, which makes the outer brace win over nested ones.
    if (!token) return nullptr;
    if (token->kind == compiler::TokenKind::Operator && token->id == id) return token;
    for (const TokenPtr& child : token->children) {
        if (TokenPtr found = findOperator(child, id)) return found;
    }
    return nullptr;
}

// Parses a nested literal to check the real token shapes, above all that of a map entry. The
// parsed 2.5 is typed real32, whereas the tokens that other tests make from a C++ double give
// real64.
TEST_F(LiteralTest, LiteralsOfParsedText) {
    const TokenPtr file = compiler::parseFile("t.k", "x = {\"a\": 1, \"b\": [2.5, 300, \"c\"]}\n");
    ASSERT_TRUE(file);
    const TokenPtr brace = findOperator(file, OperatorId::LeftBrace);
    ASSERT_TRUE(brace) << compiler::dumpToken(*file, {});
    const auto map = literal(brace);
    ASSERT_EQ(map->keys.size(), 2u) << compiler::dumpToken(*file, {});
    ASSERT_EQ(map->elements.size(), 2u);
    EXPECT_EQ(typeName(map->keys[0]->ownType), "string");
    EXPECT_EQ(typeName(map->elements[0]->ownType), "uint8");
    const auto list = std::dynamic_pointer_cast<LiteralT>(map->elements[1]);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->elements.size(), 3u) << compiler::dumpToken(*file, {});
    EXPECT_EQ(typeName(list->elements[0]->ownType), "real32");
    EXPECT_EQ(typeName(list->elements[1]->ownType), "uint16");
    EXPECT_EQ(typeName(list->elements[2]->ownType), "string");
    for (const auto& element : list->elements) EXPECT_EQ(element->castKind, CastKind::LosslessConstruct);
    // The inner list is a value of the map and is converted to var like any other value, in
    // addition to its own elements.
    EXPECT_EQ(map->elements[1]->castKind, CastKind::LosslessConstruct) << "the list itself is held as a var";
    EXPECT_TRUE(reports().empty());
}

TEST_F(LiteralTest, EntryThatCannotBecomeVarIsLeftOut) {
    // var cannot be built from a map: the line error of the inner literal's conversion stops the
    // outer list, which the factory keeps while typing.
    const Permissive permissive(true);
    // One element remains: the 1 was added before the empty map raised its error, and the 2 behind
    // it is never reached. The outer literal still has its list type.
    const auto list = literal(op(OperatorId::LeftBracket, {lit(u64(1)), op(OperatorId::LeftBrace, {}, 4), lit(u64(2))}, 1));
    ASSERT_EQ(list->elements.size(), 1u);
    EXPECT_EQ(typeName(list->ownType), "list");
    EXPECT_EQ(reports(), std::vector<std::string>{"5 : Explicit unrelated cast"});
    // Overrides the permissive object above until the test ends; being declared later, it is
    // destroyed first, so the two settings are undone in the right order.
    const Permissive meticulous(false);
    EXPECT_THROW(literal(op(OperatorId::LeftBracket, {op(OperatorId::LeftBrace, {}, 4)}, 1)),
                 compiler::CompilerLineError);
}

// Empty containers count as default values, unlike the filled ones in the tests above. The dump
// adds an item count here, which it leaves out for a list with elements.
TEST_F(LiteralTest, EmptyListAndMap) {
    const auto list = literal(op(OperatorId::LeftBracket, {}, 1));
    const auto map = literal(op(OperatorId::LeftBrace, {}, 1));
    EXPECT_EQ(typeName(list->ownType), "list");
    EXPECT_EQ(typeName(map->ownType), "map");
    EXPECT_TRUE(list->isDefaultValue());
    EXPECT_TRUE(map->isDefaultValue());
    EXPECT_EQ(dumped(*list), "f.k:1:1(0)\tLiteral `list` [0 item(s)]\n");
}

TEST_F(LiteralTest, MapEntryWithoutChildrenIsABrokenTree) {
    // The literal takes its key from the first child and its value from the last. An entry with no
    // children must end in an error before either is used.
    const TokenPtr broken = op(OperatorId::LeftBrace, {fold_testing::bare(compiler::TokenKind::Operator, {})}, 1);
    EXPECT_THROW(build(broken), compiler::CompilerError);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 : AST is broken (expression)"});
}

TEST_F(LiteralTest, ElementErrorPassesThroughTheLiteral) {
    // An element that is no expression abandons the body from inside the list literal.
    const TokenPtr broken = op(OperatorId::LeftBracket, {fold_testing::keyword(compiler::KeywordId::Return, {})}, 1);
    EXPECT_THROW(build(broken), compiler::CompilerError);
}

// Runs one fresh literal per row through applyTargetType and compares the cast kind, the own type
// afterwards and the reports. Range misfits return Incompatible after their report, while rows
// marked kRaised throw even though permissive mode is on.
TEST_F(LiteralTest, ConversionsByValueAndTarget) {
    const Permissive permissive(true);
    // With `apply` false the conversion is only probed: no report is made and the own type stays,
    // with the color retyping as the one exception in the table. `implicit` shows in the wording
    // of the reports.
    struct Case {
        Var value;
        const char* target;
        bool implicit;
        bool apply;
        uint32_t kind;      // or kRaised
        const char* ownAfter;
        std::vector<std::string> reports;
    };
    // The value decides for numbers, not its natural type: 300 is uint16 but fits int16, so the
    // cast is Perfect and, if applied, the own type becomes int16. 127.5 lies above the int8 limit
    // of 127 and is refused, while 1.5 to int32 is in range and merely narrowing.
    const std::vector<Case> cases = {
        // numeric targets by value
        {u64(300), "uint8", true, true, CastKind::Incompatible, "uint16",
         {"5 : Constant '300' cannot fit into type `uint8` without losing bits"}},
        {u64(300), "uint8", true, false, CastKind::Incompatible, "uint16", {}},
        {u64(300), "int16", true, true, CastKind::Perfect, "int16", {}},
        {u64(300), "int16", true, false, CastKind::Perfect, "uint16", {}},
        {i64(-129), "int8", true, true, CastKind::Incompatible, "int16",
         {"5 : Constant '-129' cannot fit into type `int8` without losing bits"}},
        {u64(16777216), "real32", true, true, CastKind::Widening, "real32", {}},
        {Var(1.5), "int32", true, true, CastKind::Narrowing, "int32", {}},
        {Var(127.5f), "int8", true, true, CastKind::Incompatible, "real32",
         {"5 : Constant '127.5' cannot fit into type `int8` without losing bits"}},
        // the value's own kind
        {u64(7), "uint64", true, true, CastKind::Perfect, "uint64", {}},
        {i64(-7), "int64", true, false, CastKind::Perfect, "int8", {}},
        {Var(0.5f), "real32", true, true, CastKind::Perfect, "real32", {}},
        // bool: narrowing with the lossy report, the own type stays
        {u64(1), "bool", true, true, CastKind::Narrowing, "uint8",
         {"4 diag-lossy-cast: Implicit lossy cast of an integral literal"}},
        {i64(-1), "bool", false, true, CastKind::Narrowing, "int8",
         {"4 diag-lossy-cast: Explicit lossy cast of an integral literal"}},
        {Var(1.5), "bool", true, true, CastKind::Narrowing, "real64",
         {"4 diag-lossy-cast: Implicit lossy cast of a floating point literal"}},
        {u64(1), "bool", true, false, CastKind::Narrowing, "uint8", {}},
        // null to classes; anything else goes to the general conversion
        {Var(Var::ObjectRef()), "Derived", true, true, CastKind::Perfect, "Derived", {}},
        {Var(Var::ObjectRef()), "Base", true, false, CastKind::Perfect, "baseobj", {}},
        {Var(Var::ObjectRef()), "string", true, true, kRaised, "baseobj", {"5 : Implicit unrelated cast"}},
        {Var(Var::ObjectRef()), "var", true, true, CastKind::LosslessConstruct, "baseobj", {}},
        {Var("12"), "int32", true, true, CastKind::Convert, "string", {"4 diag-lossy-cast: Implicit lossy cast"}},
        {Var(true), "int32", true, true, kRaised, "bool", {"5 : Implicit disallowed cast"}},
        {Var(false), "bool", true, true, CastKind::Perfect, "bool", {}},
        {u64(3), "string", true, true, kRaised, "uint8", {"5 : Implicit unrelated cast"}},
        {i64(-3), "var", true, true, CastKind::LosslessConstruct, "int8", {}},
        {u64(3), "Base", false, true, kRaised, "uint8", {"5 : Explicit unrelated cast"}},
        // colours: a uint64 is already unsigned, a folded int64 in range becomes uint32
        {u64(16711680), "color", true, true, CastKind::Construct, "uint32", {}},
        {i64(16711680), "color", true, false, CastKind::Construct, "uint32", {}},
        {i64(4294967295LL), "color", true, true, CastKind::Construct, "uint32", {}},
        {i64(-1), "color", true, false, CastKind::Incompatible, "int8", {}},
        {i64(4294967296LL), "color", true, true, kRaised, "int64", {"5 : Implicit unrelated cast"}},
    };
    for (const Case& c : cases) {
        // The capture belongs to the fixture and lives for the whole test, so it is emptied before
        // each row.
        capture.clear();
        // An applied conversion may change the own type, so a literal cannot be used for a second
        // row.
        const auto node = literal(c.value);
        // Stays at kRaised when applyTargetType throws, since the assignment in the try block then
        // never happens.
        uint32_t kind = kRaised;
        try {
            kind = node->applyTargetType(type(c.target), c.implicit, c.apply);
        } catch (const compiler::CompilerLineError&) {
        }
        const std::string label = c.value.toString().toStdString() + " -> " + c.target + (c.apply ? "" : " (probed)");
        EXPECT_EQ(kind, c.kind) << label;
        // Checked for the throwing rows as well: a conversion that raises must leave the natural
        // type, as uint8 for 3 to string.
        EXPECT_EQ(typeName(node->ownType), c.ownAfter) << label;
        EXPECT_EQ(reports(), c.reports) << label;
    }
}

// Even asking for the cast kind to color changes the literal: a signed 64-bit value that fits
// uint32 is held as UInt32 afterwards. The later question about uint8 is then answered by the
// types, as Narrowing, although 16711680 is far above 255; a value held in 64 bits would be
// Incompatible, as 300 is.
TEST_F(LiteralTest, ColorRetypingReplacesTheHeldValue) {
    const auto folded = literal(i64(16711680));
    EXPECT_EQ(folded->castKindTo(type("color")), CastKind::Construct);
    EXPECT_EQ(folded->value.type(), Var::UInt32);
    EXPECT_EQ(core::cast::to<uint32_t>(folded->value, true), 16711680u);
    // Now held narrower than 64 bits, a numeric target goes to the general conversion.
    EXPECT_EQ(folded->castKindTo(type("uint8")), CastKind::Narrowing);

    // -1 is below the uint32 range, so the value is not replaced and keeps its signed 64-bit form.
    const auto negative = literal(i64(-1));
    negative->castKindTo(type("color"));
    EXPECT_EQ(negative->value.type(), Var::Int64);
}

TEST_F(LiteralTest, ListAndMapTakeAnyListOrMapType) {
    // A list type of its own record, as a specialised list[int32] would be.
    const TypePtr specialList = std::make_shared<om_testing::TypeT>(ClassPtr(), object_model::TypeKind::List);
    // A type object of its own with the kind Map. It differs from the library's map type, so
    // accepting it must rest on the kind and not on comparing type pointers.
    const TypePtr specialMap = std::make_shared<om_testing::TypeT>(ClassPtr(), object_model::TypeKind::Map);
    const auto list = literal(op(OperatorId::LeftBracket, {lit(u64(1))}, 1));
    {
        // A list used as a number is the general conversion's report, kept going while typing.
        const Permissive permissive(true);
        // The refused conversion comes first on purpose: the same list must still accept a list
        // type below, so the failure may not spoil the node.
        EXPECT_EQ(list->applyTargetType(type("int32"), true, true), CastKind::Incompatible);
        EXPECT_EQ(reports(), std::vector<std::string>{"5 : Implicit unrelated cast"});
    }
    // Probing answers Perfect but leaves the library's list as own type; the setTargetType call
    // below applies the conversion and takes over the special type.
    EXPECT_EQ(list->applyTargetType(specialList, true, false), CastKind::Perfect);
    EXPECT_EQ(list->ownType, type("list"));
    list->setTargetType(specialList, true);
    EXPECT_EQ(list->ownType, specialList);
    EXPECT_EQ(list->castKind, CastKind::Perfect);
    EXPECT_EQ(list->elements[0]->targetType, type("var")) << "the elements stay converted to var";

    const auto map = literal(op(OperatorId::LeftBrace, {}, 1));
    // The second argument marks an explicit conversion, which is accepted in the same way as the
    // implicit one for the list.
    map->setTargetType(specialMap, false);
    EXPECT_EQ(map->ownType, specialMap);
}

// Checks the report behind the lossy bool conversion in detail: its place is the literal's token,
// at column 5, and a related line names the target type.
TEST_F(LiteralTest, LossyBoolReportNamesTheTargetAndFollowsItsOption) {
    const auto node = literal(u64(1));
    node->setTargetType(type("bool"), true);
    EXPECT_EQ(node->castKind, CastKind::Narrowing);
    EXPECT_EQ(node->targetType, type("bool"));
    const auto diagnostics = capture.diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].location.line, 1u);
    EXPECT_EQ(diagnostics[0].location.column, 5u);
    ASSERT_EQ(diagnostics[0].related.size(), 1u);
    EXPECT_EQ(diagnostics[0].related[0].second.toStdString(), "...  to type `bool`");
    // The report carries the name of the function that made it, so moving the check into another
    // function changes the result expected here.
    EXPECT_EQ(std::string(diagnostics[0].checker.function.c_str()), "applyTargetType");

    capture.clear();
    // Level 0 switches the report off for the rest of the test. The cast kind must not depend on
    // it: 0.5 to bool is still Narrowing.
    const testing_support::DiagnosticLevels silent(ProgramOptions::LossyCast, 0);
    EXPECT_EQ(literal(Var(0.5))->applyTargetType(type("bool"), true, true), CastKind::Narrowing);
    EXPECT_TRUE(reports().empty());
}

// Calls the range checks directly, with values that are not the literal's own, to show that they
// judge the argument. The node supplies just the place of the report and the own type that an
// applied fit changes.
TEST_F(LiteralTest, RangeChecksByName) {
    const auto node = literal(u64(1));
    // -128 is the lowest int8 value, so the limit itself still fits, and the own type changes from
    // uint8 to int8.
    EXPECT_EQ(node->CaseI<int64_t>(-128, type("int8"), true), CastKind::Perfect);
    EXPECT_EQ(typeName(node->ownType), "int8");
    EXPECT_EQ(node->CaseI<uint64_t>(255, type("int8"), true), CastKind::Incompatible);
    // One more than the largest int32, 2147483647. As the last argument is false, this misfit is
    // not reported.
    EXPECT_EQ(node->CaseR<double>(2147483648.0, type("int32"), false), CastKind::Incompatible);
    EXPECT_EQ(node->CaseR<float>(1.5f, type("uint8"), true), CastKind::Narrowing);
    EXPECT_EQ(typeName(node->ownType), "uint8");
    // NaN compares false with any bound, so it fits no range, not even that of real64.
    EXPECT_EQ(node->CaseR<float>(std::numeric_limits<float>::quiet_NaN(), type("real64"), true),
              CastKind::Incompatible);
    EXPECT_EQ(typeName(node->ownType), "uint8") << "a misfit keeps the type";
    EXPECT_EQ(node->value.type(), Var::UInt64) << "the held value never changes";
    const auto diagnostics = capture.diagnostics();
    // Three calls were misfits, but the one that only probed made no report, which leaves the 255
    // and the NaN.
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[0].message.toStdString(), "Constant '255' cannot fit into type `int8` without losing bits");
    EXPECT_EQ(std::string(diagnostics[0].checker.function.c_str()), "CaseI");
    EXPECT_EQ(diagnostics[1].message.toStdString(), "Constant 'NaN' cannot fit into type `real64` without losing bits");
    EXPECT_EQ(std::string(diagnostics[1].checker.function.c_str()), "CaseR");
}

// Unlike the range misfits, a write to a literal throws in permissive mode too, so code that asks
// for write access never gets the literal back as a target.
TEST_F(LiteralTest, WritesAreRefusedInEveryMode) {
    for (const bool permissive : {true, false}) {
        const Permissive mode(permissive);
        for (const uint32_t access : {uint32_t(AccessMode::Write), uint32_t(AccessMode::ReadWrite),
                                      uint32_t(AccessMode::ReadWrite | AccessMode::Cascade)}) {
            capture.clear();
            const auto node = literal(Var("s"));
            EXPECT_THROW(node->setAccess(access), compiler::CompilerLineError) << access;
            EXPECT_EQ(reports(), std::vector<std::string>{"5 : Expression is not writeable"}) << access;
        }
    }
    capture.clear();
    const auto node = literal(Var("s"));
    // Cascade alone does not make an access a write; together with Read it is accepted without a
    // report.
    EXPECT_NO_THROW(node->setAccess(AccessMode::Read | AccessMode::Cascade));
    EXPECT_TRUE(reports().empty());
}

// Zero, false, the empty string and null are defaults in whatever form they are held. Negative
// zero compares equal to zero and counts as well, while NaN equals nothing and does not.
TEST_F(LiteralTest, DefaultValues) {
    struct Case {
        Var value;
        bool isDefault;
    };
    const Case cases[] = {
        {u64(0), true},       {i64(0), true},        {Var(0.0), true},   {Var(-0.0), true},   {Var(-0.0f), true},
        {Var(false), true},   {Var(""), true},       {Var(Var::ObjectRef()), true},
        {u64(1), false},      {i64(-1), false},      {Var(0.5), false},  {Var(true), false},  {Var("x"), false},
        {Var(std::nan("")), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(literal(c.value)->isDefaultValue(), c.isDefault) << c.value.toString().toStdString();
    }
    // After an applied conversion the target type decides.
    const auto zero = literal(u64(0));
    zero->setTargetType(type("int16"), true);
    EXPECT_EQ(typeName(zero->ownType), "int16");
    EXPECT_TRUE(zero->isDefaultValue());
    // The conversion sets the own type to int32, and the test for a default reads the value as
    // that type: 0.5 is cut to 0. Without the conversion the same literal is no default.
    const auto half = literal(Var(0.5));
    half->setTargetType(type("int32"), true);
    EXPECT_TRUE(half->isDefaultValue()) << "read as the int32 it took, 0.5 is 0";
    // Never parsed, so it has neither type nor value; the answer must be false and not a crash on
    // the missing type.
    const auto untyped = std::make_shared<Literal<G>>();
    EXPECT_FALSE(untyped->isDefaultValue());
}

TEST_F(LiteralTest, Dumps) {
    EXPECT_EQ(dumped(*literal(u64(42))), "f.k:1:5(0)\tLiteral `uint8` 42\n");
    const auto converted = literal(u64(1));
    // A fitting numeric conversion changes the own type itself, so the dump shows int32 alone,
    // with no arrow from uint8.
    converted->setTargetType(type("int32"), true);
    EXPECT_EQ(dumped(*converted), "f.k:1:5(0)\tLiteral `int32` 1\n");

    // A conversion to var keeps the own type, so these lines show the whole path from it through
    // the constructor to var. The elements are dumped one tab deeper than the list.
    const auto list = literal(op(OperatorId::LeftBracket, {lit(u64(1), 2), lit(Var(true), 5)}, 1));
    EXPECT_EQ(dumped(*list),
              "f.k:1:1(0)\tLiteral `list`\n"
              "f.k:1:2(0)\t\tLiteral `uint8 -> lossless-construct cast var::___constructor(uint8) -> var` 1\n"
              "f.k:1:5(0)\t\tLiteral `bool -> lossless-construct cast var::___constructor(bool) -> var` true\n");
    // The key line comes before the line of its value. The positions are cut off below by keeping
    // each line from its first tab on, so the test depends on the text alone.
    const auto map = literal(op(OperatorId::LeftBrace, {entry(Var("k"), i64(-2))}, 1));
    std::istringstream lines(dumped(*map));
    std::string line;
    std::vector<std::string> texts;
    while (std::getline(lines, line)) texts.push_back(line.substr(line.find('\t')));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\tLiteral `map`");
    // Searching backwards from position 0 can match only at the start of the line, so this tests
    // the prefix and leaves the conversion behind it open.
    EXPECT_EQ(texts[1].rfind("\t\tLiteral `string -> ", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2].rfind("\t\tLiteral `int8 -> ", 0), 0u) << texts[2];
}

// Builds lists on four threads at once. Each converts its elements to var, and every element must
// end up with the very same type object, since the comparison is between pointers.
TEST_F(LiteralTest, ListLiteralsOnSeveralThreadsShareTheVarType) {
    std::vector<TokenPtr> tokens;
    for (int i = 0; i < 4; ++i) tokens.push_back(op(OperatorId::LeftBracket, {lit(u64(i)), lit(Var("x"))}, 1));
    // Sized before the threads start, so each writes its own slot and the vector never
    // reallocates; no lock is needed for it.
    std::vector<ExpressionPtr> built(tokens.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // The index is captured by value, because the loop goes on changing it while the thread
        // runs. The vectors are captured by reference and outlive the threads, which are joined
        // below.
        threads.emplace_back([&, i] { built[i] = NodeT::expression(ResolutionContext(), tokens[i], nullptr); });
    }
    // The joins must come before the results are read: they guarantee that the slots are written
    // and visible to this thread.
    for (std::thread& thread : threads) thread.join();
    for (const ExpressionPtr& node : built) {
        const auto& elements = std::static_pointer_cast<LiteralT>(node)->elements;
        ASSERT_EQ(elements.size(), 2u);
        for (const auto& element : elements) EXPECT_EQ(element->targetType, type("var"));
    }
}

}  // namespace
