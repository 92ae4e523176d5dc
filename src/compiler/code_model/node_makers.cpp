// The one list of the node classes that the factories can make: one line per node kind, added
// with the node class. A kind that is not listed has no node class yet, so its tokens are
// reported as a broken tree.
#include "compiler/code_model/base_common.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/code_model/expressions/ternary_common.h"
#include "compiler/code_model/expressions/unary_common.h"

namespace compiler::code_model {
namespace {

// A fresh node of one class, as the makers table hands it out.
template <class G, template <class> class Node>
std::shared_ptr<BaseCommon<G>> makeNode() {
    return std::make_shared<Node<G>>();
}

template <class G>
NodeMakers<G> makeNodeMakers() {
    NodeMakers<G> makers;
    makers.makers[size_t(NodeKind::Literal)] = &makeNode<G, Literal>;
    makers.makers[size_t(NodeKind::Unary)] = &makeNode<G, Unary>;
    makers.makers[size_t(NodeKind::Ternary)] = &makeNode<G, Ternary>;
    return makers;
}

}  // namespace

template <class G>
NodeMakers<G>& NodeMakers<G>::installed() {
    static NodeMakers<G> makers = makeNodeMakers<G>();
    return makers;
}

template NodeMakers<NoCodeGenerator>& NodeMakers<NoCodeGenerator>::installed();

}  // namespace compiler::code_model
