// What the tests of the expression nodes share: the fixture library with the lifecycle and
// conversion methods that the conversions look up, tokens placed in a file, the factory run on
// them, and the captured reports.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../class_tree_fixture.h"
#include "../code_model_probes.h"
#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/scoped_setting.h"
#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/object_model/object_model.h"

namespace cm_testing {

using om_testing::ClassPtr;
using om_testing::TypePtr;

// An operand named by its type: the identifier "int32" is an expression of type int32, a name
// that is no type leaves it untyped. Its forward-reference step records itself on the stack and
// answers whether its name is among the defined names.
class TypedName : public ProbeExpression {
public:
    void doParse(const ResolutionContext&) override {
        ++checks;
        const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
        ownType = library ? library->findType(node->valueText()) : TypePtr();
    }
    void dump(std::ostream& out, const std::string& indent) const override {
        compiler::code_model::writeDumpPosition(out, node.get());
        out << indent << "\tName ";
        dumpType(out);
        out << '\n';
    }
    bool checkForwardReferences(compiler::code_model::ExecutionStack& stack,
                                compiler::code_model::DefinedNames& defined) override {
        stack.push_back({node, node->valueText()});
        return defined.count(node->valueText()) > 0;
    }
};

inline NodePtr makeTypedName() { return std::make_shared<TypedName>(); }

class ExpressionTest : public ClassTreeFixture {
protected:
    ExpressionTest() : levels(4, {}), savedMakers(Makers::installed()) {
        Makers::installed().makers[static_cast<size_t>(compiler::code_model::NodeKind::Dotless)] = &makeTypedName;
        other = library.addClass("Other", base);
        compiler::ObjectModel::generateTypeIds();
        // var and color are built from the numbers below; string converts to int32.
        lifecycle("var", {"uint8", "int8", "uint16", "int16", "int32", "real32", "real64", "string", "bool", "baseobj", "list"});
        lifecycle("color", {"uint32"});
        lifecycle("string", {"int32"});
        addMethod("string", "___convert", {}, type("int32"));
    }

    ~ExpressionTest() override { Makers::installed() = savedMakers; }

    void lifecycle(const std::string& typeName, std::initializer_list<const char*> from) {
        addMethod(typeName, "___new", {}, nullptr);
        addMethod(typeName, "___destructor", {}, nullptr);
        addMethod(typeName, "___delete", {}, nullptr);
        for (const char* source : from) addMethod(typeName, "___constructor", {type(source)}, nullptr);
    }
    void addMethod(const std::string& typeName, const std::string& name, std::initializer_list<TypePtr> arguments,
                   const TypePtr& returns) {
        const ClassPtr owner = type(typeName)->getClass();
        owner->addMethod(om_testing::makeMethod(name, arguments, owner, 0, returns));
        owner->indexMethods();
    }

    // Puts the token in file "f.k" and runs the expression factory on it.
    ExpressionPtr build(const TokenPtr& token, NodeT* parent = nullptr) {
        return NodeT::expression(ResolutionContext(), placed(token), parent);
    }

    std::vector<std::string> reports() const {
        std::vector<std::string> texts;
        for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
            texts.push_back(std::to_string(diagnostic.level) + " " + diagnostic.code.toStdString() + ": " +
                            diagnostic.message.toStdString());
        }
        return texts;
    }

    static std::string dumped(const NodeT& node) {
        std::ostringstream out;
        node.dump(out, "");
        return out.str();
    }

    using Makers = compiler::code_model::NodeMakers<G>;

    testing_support::DiagnosticLevels levels;  // every optional report at level 4
    testing_support::DiagnosticCapture capture;
    ClassPtr other;
    Makers savedMakers;
};

}  // namespace cm_testing
