// The resolution of all method bodies of a program, in the order their scopes need.
#include "compiler/code_model/program_bodies.h"

#include <utility>
#include <vector>

#include "compiler/code_model/resolve_code_batch.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace compiler::code_model {

namespace {

// A model whose rewrites are empty gives null, just as no model does, so a reader of the scope has
// one case to test. The pointer is borrowed from the model, not a copy.
const TokenRewrites* standInsOf(const ObjectModel* model) {
    return model && !model->rewrites().empty() ? &model->rewrites() : nullptr;
}

}  // namespace

void joinModel(EnclosingScope& scope, const ObjectModel* model) {
    scope.model = model;
    scope.rewrites = standInsOf(model);
}

bool namesModel(const EnclosingScope& scope, const ObjectModel* model) {
    return scope.model == model && scope.rewrites == standInsOf(model);
}

// The scope leaves as a void pointer, and makeRootScope casts it back with static_pointer_cast,
// which checks nothing: what is stored must be exactly an EnclosingScope.
std::shared_ptr<void> enclosingScopeContext(const std::shared_ptr<BaseCommon<NoCodeGenerator>>& node,
                                            TokenLinkSink links, HighlightSink highlights, const ObjectModel* model) {
    auto scope = std::make_shared<EnclosingScope>();
    scope->node = node;
    scope->links = std::move(links);
    scope->highlights = std::move(highlights);
    joinModel(*scope, model);
    return scope;
}

// `success` is only ever cleared here, so the caller must have set it to true beforehand. A
// missing library or method returns null and leaves it alone.
std::shared_ptr<BaseCommon<NoCodeGenerator>> makeRootScope(const ObjectModel*, bool& success,
                                                           const TokenLinkSink& links) {
    type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return nullptr;
    // The root scope holds no statements: only what `___init()` declares as its arguments.
    const object_model::MethodPtr init = library->findGlobalMethod("___init()");
    if (!init) return nullptr;
    const auto token = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, init->syntaxNode);
    try {
        const ResolutionContext context =
            std::static_pointer_cast<const EnclosingScope>(enclosingScopeContext(nullptr, links));
        auto root = BaseCommon<NoCodeGenerator>::body(context, token, nullptr, init.get(), true);
        // The engine's global instances are known everywhere and can never be assigned.
        for (const char* name : {"system", "io", "program", "window"}) {
            object_model::TypePtr type = library->findType(name);
            // A type the library lacks leaves just that name undeclared; the remaining names are
            // still tried.
            if (!type || !root) continue;
            auto variable = std::make_shared<TypedValue>();
            variable->name = name;
            variable->type = std::move(type);
            variable->readOnly = true;
            root->addVariable(variable);
        }
        return root;
    } catch (const CompilerError&) {
    } catch (const CompilerLineError&) {
    }
    // Both handlers fall through to this point; an exception of another type leaves the function.
    success = false;
    return nullptr;
}

ProgramBodies resolveProgramBodies(const ObjectModel* model, const TokenLinkSink& links) {
    namespace Attribute = object_model::MethodAttribute;
    ProgramBodies bodies;
    type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return bodies;
    // A null root does not end the work: `___main()` is then resolved with a context whose node is
    // empty.
    bodies.root = makeRootScope(model, bodies.success, links);

    if (const object_model::MethodPtr main = library->findGlobalMethod("___main()")) {
        // Marked before the methods are gathered below, because that loop passes over generated
        // ones; marked later, `___main()` could also get a pool task.
        main->attributes |= Attribute::Generated;
        try {
            main->resolveBody(model, enclosingScopeContext(bodies.root, links), 1);
            bodies.main = sharedBodyNode(main->body);
        } catch (const CompilerError&) {
            // Only the verdict changes: `bodies.main` stays empty and the other methods are still
            // resolved, so their errors are reported too.
            bodies.success = false;
        } catch (const CompilerLineError&) {
            bodies.success = false;
        }
    }

    std::vector<object_model::MethodPtr> methods;
    for (const auto& [name, method] : library->globalFunctions()) {
        if (!method->has(Attribute::Generated | Attribute::GlobalEngineMethod)) methods.push_back(method);
    }
    for (const auto& [name, projectClass] : library->projectClasses()) {
        for (const auto& [methodName, method] : projectClass->methodsByName) {
            if (!method->has(Attribute::Generated)) methods.push_back(method);
        }
    }
    ResolveCodeBatch batch;
    // Built only now because it needs the finished `___main()` body as its node. All tasks share
    // this one context.
    const std::shared_ptr<void> context = enclosingScopeContext(bodies.main, links);
    for (const object_model::MethodPtr& method : methods) batch.add(model, method, context);
    // The batch stands left of `&&` so that it runs even when the root or `___main()` has already
    // failed; the other way round, short-circuiting would skip every remaining body.
    bodies.success = batch.submitAndWait() && bodies.success;
    return bodies;
}

}  // namespace compiler::code_model
