// The one list of the node classes that the factories can make: one line per node kind, added
// with the node class. A kind that is not listed has no node class yet, so its tokens are
// reported as a broken tree.
#include "compiler/code_model/base_common.h"
#include "compiler/code_model/expressions/binary_common.h"
#include "compiler/code_model/expressions/call_common.h"
#include "compiler/code_model/expressions/dot_common.h"
#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/code_model/expressions/ternary_common.h"
#include "compiler/code_model/expressions/unary_common.h"
#include "compiler/code_model/statements/assign_common.h"
#include "compiler/code_model/statements/body_common.h"
#include "compiler/code_model/statements/c_style_loop_common.h"
#include "compiler/code_model/statements/container_loop_common.h"
#include "compiler/code_model/statements/delayed_call_common.h"
#include "compiler/code_model/statements/direct_call_common.h"
#include "compiler/code_model/statements/if_common.h"
#include "compiler/code_model/statements/incdec_common.h"
#include "compiler/code_model/statements/include_common.h"
#include "compiler/code_model/statements/instance_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "compiler/code_model/statements/loopbreak_common.h"
#include "compiler/code_model/statements/property_with_value_common.h"
#include "compiler/code_model/statements/property_without_value_common.h"
#include "compiler/code_model/statements/raise_common.h"
#include "compiler/code_model/statements/return_common.h"
#include "compiler/code_model/statements/switch_common.h"
#include "compiler/code_model/statements/tween_common.h"

namespace compiler::code_model {
namespace {

// A new node of class `Node`, not yet attached.
template <class Node, class G>
std::shared_ptr<BaseCommon<G>> makeNode() {
    // Fills the table through which the factories create nodes. Each listed kind gets a function
    // that returns a default-constructed node of its class, and two further entries serve the
    // inserted cast and the method body. The table is built once per generator, on the first call
    // of installed, and shared from then on. The nodes leave here without token or parent; the
    // factories attach both in parse.
    return std::make_shared<Node>();
}

template <class G>
std::shared_ptr<Expression<G>> wrapInCast(const std::shared_ptr<Expression<G>>& operand) {
    // This uses the constructor that takes a finished operand, whereas the table entry for
    // ExplicitCast makes an empty node that is parsed from a token.
    return std::make_shared<ExplicitCast<G>>(operand);
}

template <class G>
NodeMakers<G> makeNodeMakers() {
    // A kind without a line below must keep an empty slot, since the factories read an empty slot
    // as a missing node class.
    NodeMakers<G> makers;
    // Slots are addressed by the enum value, so the order of these lines is free; if a kind were
    // listed twice, the later line would win. makeNode returns the base pointer whatever the
    // class, which gives the entries one common signature.
    makers.makers[size_t(NodeKind::Assign)] = &makeNode<Assign<G>, G>;
    makers.makers[size_t(NodeKind::AssignOp)] = &makeNode<AssignOp<G>, G>;
    makers.makers[size_t(NodeKind::IncDecrement)] = &makeNode<IncDecrement<G>, G>;
    makers.makers[size_t(NodeKind::Local)] = &makeNode<Local<G>, G>;
    makers.makers[size_t(NodeKind::PropertyWithValue)] = &makeNode<PropertyWithValue<G>, G>;
    makers.makers[size_t(NodeKind::PropertyWithoutValue)] = &makeNode<PropertyWithoutValue<G>, G>;
    makers.makers[size_t(NodeKind::Include)] = &makeNode<Include<G>, G>;
    makers.makers[size_t(NodeKind::Instance)] = &makeNode<Instance<G>, G>;
    makers.makers[size_t(NodeKind::Raise)] = &makeNode<Raise<G>, G>;
    makers.makers[size_t(NodeKind::Tween)] = &makeNode<Tween<G>, G>;
    // Binary and the kinds from Call to Unary are requested through makeExpression, so their
    // classes must derive from Expression.
    makers.makers[size_t(NodeKind::Binary)] = &makeNode<Binary<G>, G>;
    makers.makers[size_t(NodeKind::Body)] = &makeNode<Body<G>, G>;
    makers.makers[size_t(NodeKind::DirectCall)] = &makeNode<DirectCall<G>, G>;
    makers.makers[size_t(NodeKind::If)] = &makeNode<If<G>, G>;
    makers.makers[size_t(NodeKind::Return)] = &makeNode<Return<G>, G>;
    makers.makers[size_t(NodeKind::CStyleLoop)] = &makeNode<CStyleLoop<G>, G>;
    makers.makers[size_t(NodeKind::ContainerLoop)] = &makeNode<ContainerLoop<G>, G>;
    makers.makers[size_t(NodeKind::Loopbreak)] = &makeNode<Loopbreak<G>, G>;
    makers.makers[size_t(NodeKind::DelayedCall)] = &makeNode<DelayedCall<G>, G>;
    makers.makers[size_t(NodeKind::Switch)] = &makeNode<Switch<G>, G>;
    makers.makers[size_t(NodeKind::Call)] = &makeNode<Call<G>, G>;
    makers.makers[size_t(NodeKind::Dot)] = &makeNode<Dot<G>, G>;
    makers.makers[size_t(NodeKind::Dotless)] = &makeNode<Dotless<G>, G>;
    makers.makers[size_t(NodeKind::ExplicitCast)] = &makeNode<ExplicitCast<G>, G>;
    makers.makers[size_t(NodeKind::Index)] = &makeNode<Index<G>, G>;
    makers.makers[size_t(NodeKind::Literal)] = &makeNode<Literal<G>, G>;
    makers.makers[size_t(NodeKind::Ternary)] = &makeNode<Ternary<G>, G>;
    makers.makers[size_t(NodeKind::Unary)] = &makeNode<Unary<G>, G>;
    // Used by expression when it reads an element of a typed container. It stands outside the
    // table because it needs the operand to wrap.
    makers.insertedCast = &wrapInCast<G>;
    // A method's body needs its context, token, parent, method and scope flag at creation, which
    // the makers in the table do not take.
    makers.methodBody = &makeMethodBody;
    return makers;
}

}  // namespace

template <class G>
NodeMakers<G>& NodeMakers<G>::installed() {
    // A function-local static is initialised on first use, and only once even with several
    // threads, so the table is ready however early a factory runs. The reference is not const: a
    // change made through it affects later nodes of this generator.
    static NodeMakers<G> makers = makeNodeMakers<G>();
    return makers;
}

// This also instantiates makeNodeMakers, and with it the constructors of the listed node classes,
// so their full definitions must be included above.
template NodeMakers<NoCodeGenerator>& NodeMakers<NoCodeGenerator>::installed();

}  // namespace compiler::code_model
