// The cast that checkers put around an existing expression: it takes the expression's place in
// its owner's field and in the tree, with the expression's effective type as its own.
#include "compiler/code_model/expressions/explicit_cast_common.h"

#include "statement_project.h"

namespace {

using namespace cm_testing;
namespace AccessMode = compiler::code_model::AccessMode;
namespace CastKind = compiler::code_model::CastKind;
using compiler::code_model::ExplicitCastCommon;
using compiler::code_model::makeExplicitCast;
namespace Kind = object_model::TypeKind;

class InsertedCasts : public StatementProject {};

TEST_F(InsertedCasts, TakeTheNodesPlaceWithItsEffectiveType) {
    struct Row {
        uint32_t ownKind;     // Void for none
        uint32_t targetKind;  // Void for none
        const char* castType;
    };
    const Row rows[] = {
        {Kind::Int32, Kind::Void, "int32"},
        {Kind::Int32, Kind::Real64, "real64"},
        {Kind::Void, Kind::Void, "<none>"},
    };
    buildWith({});
    const TokenPtr token = statements().front();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.castType);
        auto probe = std::make_shared<ProbeExpression>();
        if (row.ownKind != Kind::Void) probe->ownType = builtin(row.ownKind);
        if (row.targetKind != Kind::Void) probe->targetType = builtin(row.targetKind);
        probe->node = token;
        probe->parent = &scope;
        ExpressionPtr field = probe;
        makeExplicitCast(field);
        const auto cast = std::dynamic_pointer_cast<ExplicitCastCommon<G>>(field);
        ASSERT_TRUE(cast);
        EXPECT_EQ(cast->operand, probe);
        EXPECT_EQ(probe->parent, cast.get());
        EXPECT_EQ(cast->parent, &scope);
        EXPECT_EQ(cast->node, probe->node);
        EXPECT_EQ(typeName(cast->ownType), row.castType);
        EXPECT_EQ(typeName(cast->type()), row.castType);
        EXPECT_FALSE(cast->targetType);
        EXPECT_FALSE(cast->typeToken);
        EXPECT_EQ(cast->access, AccessMode::Read);
        EXPECT_EQ(cast->castKind, CastKind::Perfect);
        // owned by a shared pointer like every node
        EXPECT_EQ(cast->shared_from_this(), field);
        // the wrapped node is not checked again
        EXPECT_EQ(probe->checks, 0);
    }
}

}  // namespace
