// Statements checked one at a time in a small project: a class `Ball` (with a property `p`
// and a subclass `Pebble`) whose method `probe` takes arguments of many types and holds the
// statements under test, checked in the scope of those arguments.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "../expressions/project_expressions.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"

namespace cm_testing {

class StatementProject : public ProjectExpressions {
protected:
    // The arguments of `probe`, one per type family the checks tell apart.
    static constexpr const char* kArguments =
        "int32 i, real32 f, real64 r, bool b, string s, Ball o, uint8 u, list[int32] items, list plain";
    static constexpr const char* kSignature =
        "probe(int32, real32, real64, bool, string, Ball, uint8, list[int32], list)";

    // Builds the project with `statements` as the body of Ball::probe (line 6 onwards) and
    // enters that method; the list type gets its element reader and writer first.
    void buildWith(const std::vector<std::string>& statements) {
        const om_testing::TypePtr int32 = project.library.builtin(object_model::TypeKind::Int32);
        const om_testing::TypePtr var = project.library.builtin(object_model::TypeKind::Var);
        const om_testing::ClassPtr listClass = project.library.builtin(object_model::TypeKind::List)->getClass();
        listClass->addMethod(om_testing::makeMethod("[]", {int32}, listClass, object_model::MethodAttribute::Constant, var));
        listClass->addMethod(om_testing::makeMethod("[]", {int32, var}, listClass));
        listClass->indexMethods();
        // var converts to int32 and is built from int32, for the elements of list[int32]
        const om_testing::ClassPtr varClass = var->getClass();
        varClass->addMethod(om_testing::makeMethod("___convert", {}, varClass, 0, int32));
        for (const char* lifecycle : {"___new", "___destructor", "___delete"}) {
            varClass->addMethod(om_testing::makeMethod(lifecycle, {}, varClass));
        }
        const om_testing::TypePtr uint8 = project.library.builtin(object_model::TypeKind::UInt8);
        for (const om_testing::TypePtr& source : {int32, uint8}) {
            varClass->addMethod(om_testing::makeMethod("___constructor", {source}, varClass));
        }
        // an element written through its cast is assigned back into the var it is stored as
        varClass->addMethod(om_testing::makeMethod("=", {int32}, varClass));
        varClass->indexMethods();
        std::string text =
            "define baseobj Ball\n"
            "    property int32 p\n"
            "    end\n"
            "    method probe(" + std::string(kArguments) + ")\n"
            "        x = 0\n";
        for (const std::string& statement : statements) text += "        " + statement + "\n";
        text += "    end\nend\ndefine Ball Pebble\nend\n";
        project.add("main.k", text);
        buildClean();
        enter("Ball", kSignature);
        scope.owner = project.projectClass("Ball");
    }

    // Checks statement `index` (0 is the first given statement) from fresh reports.
    NodePtr run(size_t index, bool& raised) {
        project.capture.clear();
        return checkStatement(index + 1, raised);
    }

    static std::string dumpOf(const NodePtr& node) {
        std::ostringstream out;
        if (node) node->dump(out, "");
        return out.str();
    }

    // Adds a method of the class of a type, for the operator lookups.
    void addMethod(const om_testing::TypePtr& owner, const std::string& name,
                   std::initializer_list<om_testing::TypePtr> arguments) {
        const om_testing::ClassPtr ownerClass = owner->getClass();
        ownerClass->addMethod(om_testing::makeMethod(name, arguments, ownerClass));
        ownerClass->indexMethods();
    }

    om_testing::TypePtr builtin(uint32_t kind) const { return project.library.builtin(kind); }
};

}  // namespace cm_testing
