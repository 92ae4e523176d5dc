// Statements checked inside real method bodies: a small project written as Kestro text is built
// into an object model, then method bodies are resolved as the server resolves them (the root
// scope, the `___main()` body whose top-level declarations are the globals, then the method)
// and their reports and dumps are read.
//
// Usage: `project.add("main.k", text); buildClean(); resolve("Class", "name(types)")` (an empty
// class name for a global method) gives the body node, or empty when the body was not built;
// `reports()` and `dump(node)` tell what happened.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../code_model_probes.h"
#include "../project_checks.h"
#include "common/diagnostic_levels.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/code_model/statements/body_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/project_fixture.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace cm_testing {

using BodyT = compiler::code_model::BodyCommon<G>;

// A local declaration for these tests only (`TYPE NAME` with an optional value, which is not
// checked): it declares its variable in the enclosing scope, so scopes can be tested on their own.
class ProbeLocal : public compiler::code_model::Base<G> {
public:
    void doParse(const ResolutionContext&) override {
        variable = std::make_shared<compiler::code_model::TypedValue>();
        const TokenPtr typeToken = compiler::childAt(this->node, 0);
        variable->token = compiler::childAt(this->node, 1);
        variable->name = variable->token ? variable->token->valueText() : std::string();
        const auto* library = type_library::TypeLibraryImpl::instance();
        if (typeToken && library) variable->type = library->findType(typeToken->valueText());
        this->addVariable(variable);
    }
    void dump(std::ostream& out, const std::string& indent) const override {
        out << indent << "\tLocal " << variable->name << '\n';
    }

    TypedValuePtr variable;
};

// Makes the factories build nodes of one kind with `maker` while it lives.
class NodeMakersGuard {
public:
    using Makers = compiler::code_model::NodeMakers<G>;
    NodeMakersGuard(compiler::code_model::NodeKind kind, Makers::Maker maker)
        : m_index(static_cast<size_t>(kind)), m_saved(Makers::installed().makers[m_index]) {
        Makers::installed().makers[m_index] = maker;
    }
    ~NodeMakersGuard() { Makers::installed().makers[m_index] = m_saved; }
    NodeMakersGuard(const NodeMakersGuard&) = delete;
    NodeMakersGuard& operator=(const NodeMakersGuard&) = delete;

private:
    size_t m_index;
    Makers::Maker m_saved;
};

// Makes the local declarations of the bodies probes while it lives.
class ScopedProbeLocals : public NodeMakersGuard {
public:
    ScopedProbeLocals()
        : NodeMakersGuard(compiler::code_model::NodeKind::Local, [] { return NodePtr(std::make_shared<ProbeLocal>()); }) {}
};

class BodyProject : public ProjectChecks {
public:
    // The body of `___main()`, resolved on first use below the root scope (the body of
    // `___init()` when the library has one) with the global-scope flag set.
    NodePtr mainBody() {
        if (main) return main;
        if (const om_testing::MethodPtr init = project.library.findGlobalMethod("___init()")) {
            const auto token = std::make_shared<compiler::Token>(compiler::Token::BareTag{}, compiler::TokenKind::Body,
                                                                 init->syntaxNode);
            root = NodeT::body(ResolutionContext(), token, nullptr, init.get(), true);
        }
        const om_testing::MethodPtr start = project.main();
        EXPECT_TRUE(start);
        if (!start) return NodePtr();
        outcome = attempt([&] {
            start->resolveBody(project.model.get(),
                               compiler::code_model::enclosingScopeContext(root, {}, highlightSink()), 1);
        });
        main = compiler::code_model::sharedBodyNode(start->body);
        return main;
    }

    // Resolves the body of a method below the `___main()` body, as a pool task would; `outcome`
    // tells how that ended ("", "CompilerError" or "CompilerLineError"). Empty when no new body
    // was stored.
    NodePtr resolve(const std::string& className, const std::string& signature) {
        const NodePtr enclosing = mainBody();
        const om_testing::MethodPtr resolved = method(className, signature);
        EXPECT_TRUE(resolved) << className << "::" << signature;
        if (!resolved) return NodePtr();
        resolved->body.reset();
        outcome = attempt([&] {
            resolved->resolveBody(project.model.get(),
                                  compiler::code_model::enclosingScopeContext(enclosing, {}, highlightSink()), 0);
        });
        return compiler::code_model::sharedBodyNode(resolved->body);
    }

    // The body node as a body, or null.
    static BodyT* asBody(const NodePtr& node) { return dynamic_cast<BodyT*>(node.get()); }

    // The node's dump with an empty indent.
    static std::string dump(const NodePtr& node) {
        if (!node) return "<no node>";
        std::ostringstream out;
        node->dump(out, "");
        return out.str();
    }

    // "LEVEL LINE:COLUMN MESSAGE / LINE related..." for each report since the last clear.
    // Builds `text` as main.k and resolves one method's body: its reports, the outcome first
    // when the body raised.
    std::vector<std::string> reportsOf(const std::string& text, const std::string& className,
                                       const std::string& signature) {
        project.add("main.k", text);
        buildClean();
        resolve(className, signature);
        std::vector<std::string> lines = reports();
        if (!outcome.empty()) lines.insert(lines.begin(), outcome);
        return lines;
    }

    ScopedProbeLocals locals;
    NodePtr root;
    NodePtr main;
    std::string outcome;
    // What the resolutions above report.
    ReportedHighlights highlights;

private:
    compiler::code_model::HighlightSink highlightSink() { return compiler::code_model::appendTo(highlights.overrides); }

    template <class Action>
    static std::string attempt(Action&& action) {
        try {
            action();
        } catch (const compiler::CompilerError&) {
            return "CompilerError";
        } catch (const compiler::CompilerLineError&) {
            return "CompilerLineError";
        }
        return "";
    }
};

// The same as a test fixture.
class ProjectBodies : public testing::Test, public BodyProject {};

}  // namespace cm_testing
