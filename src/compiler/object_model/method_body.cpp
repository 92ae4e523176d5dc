// Methods: the resolution of a method's body into the code model.
#include "compiler/code_model/program_bodies.h"
#include "compiler/object_model/method.h"
#include "compiler/code_model/statements/body_common.h"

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
void Method<C>::resolveBody([[maybe_unused]] const compiler::ObjectModel* model, const std::shared_ptr<void>& context,
                            uint8_t flag) {
    namespace code_model = compiler::code_model;
    const compiler::TokenPtr token = bodyToken();
    if (!token) return;
    // The context names the enclosing scope; the factories hand it on unread.
    const auto* scope = static_cast<const code_model::EnclosingScope*>(context.get());
    code_model::BaseCommon<code_model::NoCodeGenerator>* parent = scope ? scope->node.get() : nullptr;
    const auto created = code_model::BaseCommon<code_model::NoCodeGenerator>::body(context, token, parent, this, flag != 0);
    body = created;
    if (this->name == "___constructor") {
        if (auto* resolved = dynamic_cast<code_model::BodyCommon<code_model::NoCodeGenerator>*>(created.get())) {
            resolved->isConstructor = true;
        }
    }
}

template compiler::TokenPtr Method<Compiler>::bodyToken() const;
template void Method<Compiler>::resolveBody(const compiler::ObjectModel*, const std::shared_ptr<void>&, uint8_t);

}  // namespace object_model
