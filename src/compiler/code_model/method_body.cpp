// Methods: the resolution of a method's body into the code model. The member belongs to the
// method, but what it builds is the code model's, so it is defined on the code model's side.
#include "compiler/code_model/program_bodies.h"
#include "compiler/code_model/statements/body_common.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/type_library/type_library.h"

namespace object_model {

template <class C>
void Method<C>::resolveBody(const compiler::ObjectModel* model, const std::shared_ptr<void>& context,
                            uint8_t flag) {
    namespace code_model = compiler::code_model;
    const compiler::TokenPtr token = bodyToken();
    if (!token) return;
    // The context names the enclosing scope and where the nodes made are reported; the body's
    // nodes find the model and its stand-ins for tokens of the parse through it (joined here to a
    // context made without them).
    code_model::ResolutionContext scope = std::static_pointer_cast<const code_model::EnclosingScope>(context);
    if (model && (!scope || !code_model::namesModel(*scope, model))) {
        auto withModel = std::make_shared<code_model::EnclosingScope>(scope ? *scope : code_model::EnclosingScope());
        code_model::joinModel(*withModel, model);
        scope = std::move(withModel);
    }
    code_model::BaseCommon<code_model::NoCodeGenerator>* parent = scope ? scope->node.get() : nullptr;
    const auto created =
        code_model::BaseCommon<code_model::NoCodeGenerator>::body(scope, token, parent, this, flag != 0);
    // A method with a body is noted once, until the release that takes it.
    const bool noted = body != nullptr;
    body = created;
    if (body && !noted) {
        if (type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance())
            library->noteResolvedBody(this);
    }
    if (this->name == "___constructor") {
        if (auto* resolved = dynamic_cast<code_model::BodyCommon<code_model::NoCodeGenerator>*>(created.get())) {
            resolved->isConstructor = true;
        }
    }
}

template void Method<Compiler>::resolveBody(const compiler::ObjectModel*, const std::shared_ptr<void>&, uint8_t);

}  // namespace object_model
