// Expressions checked inside a small project written as Kestro text: the project is built into an
// object model, then an expression of a method's body is run through the expression factory in
// the scope that the method's body gives it (the implicit object under the empty name for a
// method of a class, and the arguments).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../code_model_probes.h"
#include "../project_checks.h"
#include "common/diagnostic_levels.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/project_fixture.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace cm_testing {

class ProjectExpressions : public testing::Test, public ProjectChecks {
protected:
    // Declares the method's scope as its body would: the implicit object for a non-static
    // method of a class, then every argument.
    void enter(const std::string& className, const std::string& signature) {
        scope.variables.clear();
        current = method(className, signature);
        ASSERT_TRUE(current) << className << "::" << signature;
        const om_testing::ClassPtr owner = className.empty() ? om_testing::ClassPtr() : project.projectClass(className);
        if (owner && !current->has(object_model::MethodAttribute::Static)) {
            auto self = std::make_shared<compiler::code_model::TypedValue>();
            self->token = current->syntaxNode;
            self->type = owner->getType();
            scope.variables.push_back(self);
        }
        for (size_t i = 0; i < current->arguments.size(); ++i) {
            auto argument = std::make_shared<compiler::code_model::TypedValue>();
            argument->name = current->arguments[i].name;
            argument->token = i < current->argumentTokens.size() ? current->argumentTokens[i] : current->syntaxNode;
            argument->type = current->arguments[i].type.lock();
            scope.variables.push_back(argument);
        }
    }

    // The statements of the entered method's body.
    std::vector<TokenPtr> statements() const {
        const TokenPtr body = current ? current->bodyToken() : TokenPtr();
        return body ? std::vector<TokenPtr>(body->children.begin(), body->children.end()) : std::vector<TokenPtr>();
    }

    // The expression of statement `index` of the entered method's body: a call statement itself,
    // the value of an assignment (the target with `target`).
    TokenPtr expressionToken(size_t index, bool target = false) const {
        const std::vector<TokenPtr> all = statements();
        if (index >= all.size()) return TokenPtr();
        const TokenPtr& statement = all[index];
        if (statement->kind == compiler::TokenKind::Operator && statement->id == compiler::OperatorId::Assign) {
            return compiler::childAt(statement, target ? 0 : 1);
        }
        return statement;
    }

    // Checks the expression of statement `index`; `raised` tells whether a line error ended it
    // (a raising check gives no node).
    ExpressionPtr check(size_t index, bool& raised, bool target = false) {
        raised = false;
        const TokenPtr token = expressionToken(index, target);
        EXPECT_TRUE(token) << "statement " << index;
        if (!token) return ExpressionPtr();
        try {
            return compiler::code_model::BaseCommon<G>::expression(highlights.context(), token, &scope);
        } catch (const compiler::CompilerLineError&) {
            raised = true;
        }
        return ExpressionPtr();
    }

    // Checks statement `index` of the entered method's body as a statement of the scope;
    // `raised` tells whether a line error ended it (a raising check gives no node).
    NodePtr checkStatement(size_t index, bool& raised) {
        raised = false;
        const std::vector<TokenPtr> all = statements();
        EXPECT_LT(index, all.size());
        if (index >= all.size()) return NodePtr();
        try {
            return compiler::code_model::BaseCommon<G>::statement(highlights.context(), all[index], &scope);
        } catch (const compiler::CompilerLineError&) {
            raised = true;
        }
        return NodePtr();
    }

    VariableScope scope;
    om_testing::MethodPtr current;
    // What the checks above report.
    ReportedHighlights highlights;
};

}  // namespace cm_testing
