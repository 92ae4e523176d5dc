// The scope chain of one resolution of a program's method bodies: the root scope (the empty body
// of the global `___init()`), the `___main()` body below it, whose top-level declarations are the
// program's global variables, and every other method body below `___main()`.
#pragma once

#include <memory>

#include "compiler/code_model/base_common.h"

namespace compiler {
class ObjectModel;
}  // namespace compiler

namespace compiler::code_model {

// A context that makes `node` the enclosing scope of the bodies resolved with it and reports
// the nodes they make to `links` and the highlight kinds they give tokens to `highlights` (each
// when given). Every context given to Method::resolveBody is an EnclosingScope (see
// base_common.h) or empty.
// With `model`, the bodies find it (and its stand-ins for tokens of the parse) through the
// context, which Method::resolveBody then takes as it is.
std::shared_ptr<void> enclosingScopeContext(const std::shared_ptr<BaseCommon<NoCodeGenerator>>& node,
                                            TokenLinkSink links = TokenLinkSink(),
                                            HighlightSink highlights = HighlightSink(),
                                            const ObjectModel* model = nullptr);
// Puts `model` and its stand-ins (none when it has none) into `scope`.
void joinModel(EnclosingScope& scope, const ObjectModel* model);
// Whether `scope` names `model` and its stand-ins as joinModel puts them.
bool namesModel(const EnclosingScope& scope, const ObjectModel* model);

struct ProgramBodies {
    // The empty body of `___init()`; empty when the library has no such method.
    std::shared_ptr<BaseCommon<NoCodeGenerator>> root;
    // The body of `___main()`, also stored on that method; empty when it could not be built.
    std::shared_ptr<BaseCommon<NoCodeGenerator>> main;
    // Whether every body was resolved (each failure has been reported where it happened).
    bool success = true;
};

// The root scope of a program: the body of the installed library's `___init()`, in which
// `___main()` is resolved. It holds the read-only global instances "system", "io", "program" and
// "window", each of the type of its name, when the library has that type. Empty when the library has no such method; empty, with `success`
// cleared, when its body could not be built (reported where that happened). The nodes it makes
// are reported to `links` (when given).
std::shared_ptr<BaseCommon<NoCodeGenerator>> makeRootScope(const ObjectModel* model, bool& success,
                                                           const TokenLinkSink& links = TokenLinkSink());

// Resolves the bodies of the installed library's project methods: first the root scope and
// `___main()` (marked as generated, so it is not resolved twice) on this thread, then every
// other method that is not generated in a pool task of its own. Needs the thread pool when there
// are other methods. Every node made is reported to `links` (when given), which the pool tasks
// call at once; the highlight kinds the checks give tokens are not reported.
ProgramBodies resolveProgramBodies(const ObjectModel* model, const TokenLinkSink& links = TokenLinkSink());

}  // namespace compiler::code_model
