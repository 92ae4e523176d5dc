// Choosing among a type's operator methods: ranking by the operand's conversion, the numeric
// tie-break, the reports of unresolved, failed, lossy and ambiguous calls, and the type an
// assigned value converts to through a value type's "=" method.
#include "compiler/code_model/base_common.h"

#include <gtest/gtest.h>

#include "common/diagnostic_levels.h"
#include "compiler/compiler_errors.h"
#include "operator_methods_fixture.h"

namespace {

using namespace cm_testing;

// Each test puts an owner type and a typed operand to NodeT's lookups. Types and their classes
// belong to the fixture's library, so a method declared on a class stays there until the test
// ends.
class OperatorLookup : public OperatorMethods {
protected:
    // A fresh class owning the operator methods of one case.
    TypePtr owner(const std::string& name, const std::vector<MethodSpec>& methods) {
        // The class must exist before declare(), which finds it through its type's name. Rows of
        // one test need different names, or the methods of earlier rows would join the candidates.
        library.addClass(name);
        declare(name, methods);
        return type(name);
    }

    // The keys come in the container's order, not in the order of declaration: methods declared
    // for uint32 and then real32 are expected as "<<(real32)", "<<(uint32)". Expected lists with
    // several entries have to follow that order.
    std::vector<std::string> signatures(const object_model::MethodCandidates& candidates) {
        std::vector<std::string> keys;
        for (const auto& [signature, method] : candidates) keys.push_back(signature);
        return keys;
    }

    // Level 4 turns the lossy-call report on, so a row that expects no reports cannot pass merely
    // because the report is disabled.
    const testing_support::DiagnosticLevels lossyCalls{ProgramOptions::LossyCall, 4};
};

TEST_F(OperatorLookup, RanksCandidatesByConversionAndNumericCloseness) {
    struct Case {
        const char* operand;  // "" for an operand without type
        std::vector<std::vector<std::string>> candidates;  // the parameter types of each "<<"
        size_t parameterCount;
        // Unlike the operand's type, this does no converting: with int64 required, an int16
        // operand does not get "<<(int32)", although it would widen to it.
        const char* required;  // the exact first parameter type, or ""
        std::vector<std::string> chosen;
    };
    // For int8 against real32 and int64, int64 wins although it is the wider type, because the
    // family is compared before the size. For uint8 against uint16, uint32 and uint64 the family
    // is equal, so the size decides and uint16 wins.
    const std::vector<Case> cases = {
        // widening ties: the smaller parameter of the operand's family wins
        {"int16", {{"int32"}, {"int64"}}, 1, "", {"<<(int32)"}},
        {"uint8", {{"int32"}, {"uint32"}}, 1, "", {"<<(uint32)"}},
        {"int8", {{"real32"}, {"int64"}}, 1, "", {"<<(int64)"}},
        {"uint8", {{"uint16"}, {"uint32"}, {"uint64"}}, 1, "", {"<<(uint16)"}},
        // a better rank wins outright
        {"int32", {{"int32"}, {"int64"}}, 1, "", {"<<(int32)"}},
        {"int32", {{"bool"}, {"real64"}}, 1, "", {"<<(real64)"}},
        {"Derived", {{"Derived"}, {"Base"}}, 1, "", {"<<(Derived)"}},
        // ties of narrowing or lossy conversions, and of classes, are never split
        {"int32", {{"uint32"}, {"real32"}}, 1, "", {"<<(real32)", "<<(uint32)"}},
        {"int32", {{"bool"}, {"string"}}, 1, "", {"<<(bool)", "<<(string)"}},
        {"Derived", {{"Base"}, {"baseobj"}}, 1, "", {"<<(Base)", "<<(baseobj)"}},
        // the parameter count must match
        {"int32", {{"int32", "int32"}}, 1, "", {}},
        {"int32", {{"int32", "int32"}, {"int32"}}, 2, "", {"<<(int32, int32)"}},
        // a required first parameter type is matched exactly, whatever the operand converts to
        {"int16", {{"int32"}, {"int64"}}, 1, "int64", {"<<(int64)"}},
        {"int16", {{"int32"}}, 1, "int64", {}},
        {"string", {{"int32"}}, 1, "int32", {"<<(int32)"}},
        // nothing viable, or nothing known about the operand yet
        {"Sibling", {{"Base"}}, 1, "", {}},
        {"", {{"int32"}}, 1, "", {}},
    };
    int number = 0;
    for (const Case& row : cases) {
        const std::string ownerName = "Owner" + std::to_string(++number);
        SCOPED_TRACE(ownerName + " with a " + row.operand + " operand");
        std::vector<MethodSpec> specs;
        for (const auto& parameters : row.candidates) specs.push_back({"<<", parameters, "int32"});
        const TypePtr ownerType = owner(ownerName, specs);
        const auto value = operand(row.operand);
        // The first character of "" is the terminating zero, so an empty entry becomes a null
        // type, which means that no parameter type is required.
        const TypePtr required = *row.required ? type(row.required) : TypePtr();
        const testing_support::DiagnosticCapture capture;
        // With false as the last argument the lookup returns whatever is left, be it none, one or
        // several methods, and neither reports nor throws.
        const auto found =
            NodeT::lookForMethodForOperator(value->node, ownerType, value, "<<", row.parameterCount, required, false);
        EXPECT_EQ(signatures(found), row.chosen);
        // The same choice reduced to one method: the result is null when nothing is viable and
        // also when two candidates tie, so the caller cannot tell these cases apart from the
        // result.
        const object_model::MethodPtr single =
            NodeT::findOperatorMethod(value->node, ownerType, value, "<<", row.parameterCount, required, false);
        // The first entry is read only when there is exactly one, since begin() of an empty result
        // must not be dereferenced.
        EXPECT_EQ(single, row.chosen.size() == 1 ? found.begin()->second : object_model::MethodPtr());
        EXPECT_EQ(capture.count(), 0u);
        EXPECT_FALSE(value->targetType);  // classifying changes nothing
    }
}

TEST_F(OperatorLookup, CandidatesComeFromTheClassChainWithoutStaticMethods) {
    const auto inherited = declare("Base", {{"<<", {"int32"}, "int32"}, {"<<", {"int64"}, "int64"}});
    // The static "<<(int16)" would match the int16 operand exactly and win on rank, so its absence
    // below shows that static methods do not compete at all.
    const auto overriding = declare("Derived", {{"<<", {"int32"}, ""}, {"<<", {"int16"}, "", object_model::MethodAttribute::Static}});
    const auto value = operand("int16");
    // What competes is "<<(int32)" and the "<<(int64)" inherited from Base. Both widen int16, and
    // the smaller one is kept.
    const auto found = NodeT::lookForMethodForOperator(value->node, type("Derived"), value, "<<", 1, {}, false);
    ASSERT_EQ(signatures(found), std::vector<std::string>{"<<(int32)"});
    // Base and Derived declare the same signature, and the one nearest to the owner type stands
    // for it. Starting at Base, the next check gets Base's own method.
    EXPECT_EQ(found.begin()->second, overriding.front());
    EXPECT_EQ(NodeT::findOperatorMethod(value->node, type("Base"), value, "<<", 1, {}, false), inherited.front());
    // A type without class has no operator methods: the call is unresolved.
    library.addPrimitive("prim");
    EXPECT_TRUE(NodeT::lookForMethodForOperator(value->node, type("prim"), value, "<<", 1, {}, false).empty());
    const testing_support::DiagnosticCapture capture;
    // The same call as above with true as the last argument: the empty result turns into a report
    // and a line error. The expected text names the type int32, not the "prim" it is looked up by.
    EXPECT_THROW(NodeT::lookForMethodForOperator(value->node, type("prim"), value, "<<", 1, {}, true),
                 compiler::CompilerLineError);
    EXPECT_EQ(reportTexts(capture), std::vector<std::string>{"5 : Unresolved call to 'int32::<<(int16)'"});
}

TEST_F(OperatorLookup, ReportsUnresolvedFailedLossyAndAmbiguousCalls) {
    using object_model::MethodAttribute::Removed;
    struct Case {
        const char* operand;
        std::vector<MethodSpec> methods;
        // Rows three and four differ only here: at 0 the lossy call is still resolved to
        // "<<(bool)", but nothing is reported.
        int32_t lossyLevel;
        bool raises;
        size_t found;
        std::vector<std::string> reports;
    };
    // A removed method still takes part in the choice. Alone it is chosen and the call fails; in
    // the fifth row it ties with "<<(bool)" and makes the call ambiguous. Related entries follow
    // the signature order while their columns give the place in the methods list, so bool at 1:2
    // comes before string at 1:1. An operand without type neither raises nor reports, even though
    // errors are asked for.
    const std::vector<Case> cases = {
        {"string", {{"<<", {"int32"}, ""}}, 4, true, 0, {"5 : Unresolved call to 'Owner1::<<(string)'"}},
        {"int32", {{"<<", {"int32"}, "", Removed, "in 2.0"}}, 4, true, 0,
         {"5 : Method call 'Owner2::<<(int32)' is failed",
          "  1:1 ...  as it is resolved to '<<(int32)' that is removed in 2.0"}},
        {"int32", {{"<<", {"bool"}, ""}}, 4, false, 1,
         {"4 diag-lossy-call: Method call 'Owner3::<<(int32)' could lose data",
          "  1:1 ...  as it is resolved to '<<(bool)'"}},
        {"int32", {{"<<", {"bool"}, ""}}, 0, false, 1, {}},
        {"int32", {{"<<", {"string"}, "", Removed, "since 3"}, {"<<", {"bool"}, ""}}, 4, true, 0,
         {"5 : Ambiguous call to 'Owner5::<<(int32)'", "  1:2 ...  candidates are: '<<(bool)'",
          "  1:1 ...  '<<(string)' ( removed since 3)"}},
        {"int16", {{"<<", {"int32"}, ""}, {"<<", {"int64"}, ""}}, 4, false, 1, {}},
        {"", {{"<<", {"int32"}, ""}}, 4, false, 0, {}},
    };
    int number = 0;
    for (const Case& row : cases) {
        const std::string ownerName = "Owner" + std::to_string(++number);
        SCOPED_TRACE(ownerName);
        // The row's own level replaces the fixture's 4 for this pass of the loop.
        const testing_support::DiagnosticLevels level{ProgramOptions::LossyCall, row.lossyLevel};
        const TypePtr ownerType = owner(ownerName, row.methods);
        const auto value = operand(row.operand);
        const testing_support::DiagnosticCapture capture;
        bool raised = false;
        // Declared outside the try block so that it stays empty when the lookup throws, which is
        // why raising rows expect a count of 0.
        object_model::MethodCandidates found;
        try {
            found = NodeT::lookForMethodForOperator(value->node, ownerType, value, "<<", 1, {}, true);
        } catch (const compiler::CompilerLineError&) {
            raised = true;
        }
        EXPECT_EQ(raised, row.raises);
        EXPECT_EQ(found.size(), row.found);
        EXPECT_EQ(reportTexts(capture), row.reports);
        for (const compiler::Diagnostic& diagnostic : capture.diagnostics()) {
            EXPECT_EQ(diagnostic.location.line, 1u);
            // Reports point at the node passed as the first argument, here the operand that the
            // fixture places at column 7. The methods' own positions appear only in the related
            // entries.
            EXPECT_EQ(diagnostic.location.column, 7u);  // at the given token
        }
    }
}

TEST_F(OperatorLookup, NumericClosenessComparesFamiliesThenSizes) {
    struct Case {
        const char* operand;
        const char* p;
        const char* q;
        // True when q is strictly closer to the operand than p. For int16, int32 as q beats int64
        // as p, and swapping them gives false; two equal types give false as well.
        bool closer;
    };
    const Case cases[] = {
        {"int16", "int64", "int32", true},   {"int16", "int32", "int64", false},
        {"uint8", "int32", "uint32", true},  {"uint8", "uint32", "int32", false},
        {"real32", "int32", "real64", true}, {"real32", "real64", "real64", false},
        {"int32", "real32", "int64", true},  {"int32", "bool", "int32", false},
        {"bool", "int32", "int16", false},   {"string", "int64", "int32", false},
        {"int32", "int64", "var", false},
    };
    // Rows with bool, string or var in any position expect false, even int32 with bool against
    // int32, where q is the operand's own type. Such pairs are left undecided by the numeric
    // tie-break.
    for (const Case& row : cases) {
        EXPECT_EQ(NodeT::isNumericallyCloser(type(row.operand), type(row.p), type(row.q)), row.closer)
            << row.operand << " " << row.p << " " << row.q;
    }
    // An operand type that is not known yet is accepted and decides nothing.
    EXPECT_FALSE(NodeT::isNumericallyCloser(TypePtr(), type("int64"), type("int32")));
}

TEST_F(OperatorLookup, AssignedValuesConvertToTheTargetOrItsAssignmentParameter) {
    // These two value types differ in the parameter of "=", which decides the result: a string
    // assigned to data converts to string, the parameter's type, while an int32 assigned to color
    // keeps color, as var says nothing more exact.
    declare("data", {{"=", {"string"}, ""}});
    declare("color", {{"=", {"var"}, ""}});
    struct Case {
        const char* target;  // "" for none
        const char* value;   // "" for a value without type
        const char* result;  // "" for none, "raise" for a line error
        std::vector<std::string> reports;
    };
    // A missing type on either side is no error: without a target the result is null, and a value
    // without type leaves the target as it is.
    const std::vector<Case> cases = {
        {"string", "int32", "string", {}},      // converts by itself
        {"var", "int32", "var", {}},
        {"var", "Sibling", "raise", {"5 : Unresolved call to 'var::=(Sibling)'"}},  // var has no "=" here
        {"data", "string", "string", {}},       // through data's "=(string)"
        {"color", "int32", "color", {}},        // a var parameter keeps a typed value's target
        {"color", "var", "var", {}},
        {"Base", "Sibling", "Base", {}},        // classes have no assignment operators
        {"", "int32", "", {}},
        {"data", "", "data", {}},
        {"uuid", "bool", "raise", {"5 : Unresolved call to 'uuid::=(bool)'"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.value) + " to " + row.target);
        const auto value = operand(row.value);
        const TypePtr target = *row.target ? type(row.target) : TypePtr();
        const testing_support::DiagnosticCapture capture;
        // Only a lookup that returns overwrites this, so the handler below can stay empty and a
        // thrown line error still shows as "raise".
        std::string result = "raise";
        try {
            const TypePtr converted = NodeT::lookForAssignmentOperator(value->node, target, value);
            result = converted ? converted->getName() : "";
        } catch (const compiler::CompilerLineError&) {
        }
        EXPECT_EQ(result, row.result);
        // Checked for the rows that succeed too, so a conversion that is found must also be
        // silent.
        EXPECT_EQ(reportTexts(capture), row.reports);
    }
}

}  // namespace
