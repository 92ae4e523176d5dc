// A fixture library for the checks that choose among operator methods: project classes Base,
// Derived (below Base) and Sibling, string and var with the lifecycle methods that let numbers
// construct them (and var converting to int32), and helpers that declare methods and make typed
// operands.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "class_tree_fixture.h"
#include "code_model_probes.h"
#include "common/diagnostic_capture.h"
#include "compiler/object_model/object_model.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/library_fixture.h"

namespace cm_testing {

using om_testing::ClassPtr;
using om_testing::TypePtr;

// One declared method: name, parameter types by name, return type name ("" for void),
// attributes and removal text.
struct MethodSpec {
    MethodSpec(std::string methodName, std::vector<std::string> parameterTypes, std::string returnType,
               object_model::MethodAttributes attributeSet = 0, std::string removalText = std::string())
        : name(std::move(methodName)),
          parameters(std::move(parameterTypes)),
          returns(std::move(returnType)),
          attributes(attributeSet),
          removal(std::move(removalText)) {}

    std::string name;
    std::vector<std::string> parameters;
    std::string returns;
    object_model::MethodAttributes attributes = 0;
    std::string removal;
};

class OperatorMethods : public ClassTreeFixture {
protected:
    OperatorMethods() {
        declare("string", {{"___new", {}, ""}, {"___constructor", {"int32"}, ""}, {"___destructor", {}, ""},
                           {"___delete", {}, ""}});
        declare("var", {{"___new", {}, ""}, {"___constructor", {"int32"}, ""}, {"___destructor", {}, ""},
                        {"___delete", {}, ""}, {"___convert", {}, "int32"}});
    }

    // Declares the methods on the class of `typeName` and returns them in the given order.
    std::vector<object_model::MethodPtr> declare(const std::string& typeName, const std::vector<MethodSpec>& specs) {
        const ClassPtr owner = type(typeName)->getClass();
        std::vector<object_model::MethodPtr> made;
        for (const MethodSpec& spec : specs) {
            const object_model::MethodPtr method = om_testing::makeMethod(
                spec.name, {}, owner, spec.attributes, spec.returns.empty() ? TypePtr() : type(spec.returns));
            for (const std::string& parameter : spec.parameters) {
                method->arguments.push_back({type(parameter), "a" + std::to_string(method->arguments.size()), ""});
            }
            method->removalText = spec.removal;
            // Declared on line 1 of "decl.k", at the column of its place in `specs`.
            method->syntaxNode = placed(fold_testing::ident(spec.name, made.size() + 1), "decl.k");
            owner->addMethod(method);
            made.push_back(method);
        }
        owner->indexMethods();
        return made;
    }

    // An operand of `typeName` ("" for none yet) at line 1, column 7 of "f.k".
    std::shared_ptr<ProbeExpression> operand(const std::string& typeName) { return probe(typeName); }
};

// Reports as "LEVEL CODE: MESSAGE" (the code empty for errors), each followed by its related
// entries as "  LINE:COLUMN TEXT".
inline std::vector<std::string> reportTexts(const testing_support::DiagnosticCapture& capture) {
    std::vector<std::string> texts;
    for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
        texts.push_back(std::to_string(diagnostic.level) + " " + diagnostic.code.toStdString() + ": " +
                        diagnostic.message.toStdString());
        for (const auto& [place, text] : diagnostic.related) {
            texts.push_back("  " + std::to_string(place.line) + ":" + std::to_string(place.column) + " " +
                            text.toStdString());
        }
    }
    return texts;
}

}  // namespace cm_testing
