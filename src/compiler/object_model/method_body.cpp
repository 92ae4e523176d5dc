// Methods: the resolution of a method's body into the code model.
#include "compiler/object_model/method.h"

namespace object_model {

template <class C>
compiler::TokenPtr Method<C>::bodyToken() const {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    // Engine and built-in methods have no body in the project, and an abstract one has none to
    // resolve; a declaration has its body after the name and the argument list.
    if (!declaration || declaration->builtIn || this->has(MethodAttribute::Abstract)) return compiler::TokenPtr();
    if (declaration->children.size() < 3) return compiler::TokenPtr();
    return declaration->children.back();
}

template <class C>
void Method<C>::resolveBody([[maybe_unused]] const compiler::ObjectModel* model,
                            [[maybe_unused]] const std::shared_ptr<void>& context, [[maybe_unused]] uint8_t flag) {
    const compiler::TokenPtr body = bodyToken();
    if (!body) return;
    // SEAM (code model): the body factory goes here once the code model exists:
    //   node = compiler::code_model::BaseCommon::body(model, body, context, this, flag);
    // stored as this method's body (releasing the previous one), and for a method named
    // exactly "___constructor" the new node is marked as a constructor body. The factory reports
    // a broken body itself ("AST is broken (body of %1)") and raises CompilerError.
}

template compiler::TokenPtr Method<Compiler>::bodyToken() const;
template void Method<Compiler>::resolveBody(const compiler::ObjectModel*, const std::shared_ptr<void>&, uint8_t);

}  // namespace object_model
