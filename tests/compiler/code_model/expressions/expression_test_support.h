// Shared ground of the expression node tests: operands named after their type (the identifier
// `int32` is an operand of type int32, an unknown name an untyped operand), made by the factory
// in place of plain names, the fixture library with three project classes, and helpers that
// build an operator token in a file and read the reports back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../class_tree_fixture.h"
#include "../code_model_probes.h"
#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/scoped_setting.h"
#include "compiler/object_model/object_model.h"

namespace expr_testing {

using namespace cm_testing;
using om_testing::ClassPtr;
using om_testing::TypePtr;
using compiler::code_model::NodeKind;

// An operand typed by its own name; it records the access modes it is given and answers the
// forward-reference walk as told.
class NamedOperand : public ProbeExpression {
public:
    void doParse(const ResolutionContext&) override {
        const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
        ownType = library ? library->findType(node->valueText()) : TypePtr();
    }
    void dump(std::ostream& out, const std::string& indent) const override {
        out << indent << "\t" << node->valueText() << " ";
        dumpType(out);
        out << '\n';
    }
    bool checkForwardReferences(compiler::code_model::ExecutionStack&,
                                compiler::code_model::DefinedNames&) override {
        ++forwardChecks;
        return forwardAnswer;
    }

    int forwardChecks = 0;
    bool forwardAnswer = true;
};

inline NodePtr makeNamedOperand() { return std::make_shared<NamedOperand>(); }

// Plain names become named operands for the life of the object; the other makers stay.
class NamedOperands {
public:
    using Makers = compiler::code_model::NodeMakers<G>;
    NamedOperands() : m_saved(Makers::installed()) {
        Makers::installed().makers[static_cast<size_t>(NodeKind::Dotless)] = &makeNamedOperand;
    }
    ~NamedOperands() { Makers::installed() = m_saved; }
    NamedOperands(const NamedOperands&) = delete;
    NamedOperands& operator=(const NamedOperands&) = delete;

private:
    Makers m_saved;
};

// The fixture library with the classes Base, Derived (below Base) and Sibling (below the root).
class ExpressionFixture : public ClassTreeFixture {
protected:

    struct MethodSpec {
        std::string name;
        std::vector<TypePtr> arguments;
        TypePtr returns;
    };
    void addMethods(const std::string& typeName, const std::vector<MethodSpec>& methods) {
        const ClassPtr owner = type(typeName)->getClass();
        for (const MethodSpec& spec : methods) {
            auto made = om_testing::makeMethod(spec.name, {}, owner, 0, spec.returns);
            for (const TypePtr& argument : spec.arguments) {
                made->arguments.push_back({argument, "a" + std::to_string(made->arguments.size()), ""});
            }
            owner->addMethod(made);
        }
        owner->indexMethods();
    }
    // The lifecycle methods by which a value type is built from `from`.
    void addConstruction(const std::string& typeName, std::initializer_list<const char*> from) {
        std::vector<MethodSpec> methods = {{"___new", {}, nullptr}, {"___destructor", {}, nullptr},
                                           {"___delete", {}, nullptr}};
        for (const char* source : from) methods.push_back({"___constructor", {type(source)}, nullptr});
        addMethods(typeName, methods);
    }


    ExpressionPtr build(const TokenPtr& token) {
        return NodeT::expression(context, placed(token), &holder);
    }

    std::vector<std::string> reports() const {
        std::vector<std::string> lines;
        for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
            std::string line = std::to_string(diagnostic.level) + " " + std::to_string(diagnostic.location.line) +
                               ":" + std::to_string(diagnostic.location.column) + " " +
                               diagnostic.message.toStdString();
            for (const std::string& related : om_testing::relatedLines(diagnostic)) line += " | " + related;
            lines.push_back(line);
        }
        return lines;
    }

    static std::string nameOf(const TypePtr& type) { return type ? type->getName() : "<none>"; }

    NamedOperands operands;
    testing_support::DiagnosticCapture capture;
    ProbeStatement holder;
    ReportedHighlights highlights;
    const ResolutionContext context = highlights.context();
};

}  // namespace expr_testing
