// The declared `external_function`: both fields written through the engine's setters (named after
// their properties, the value by value), the processing gateways, the three events as members in
// the slots after stobj's and not global events, and the error codes of which only the first has
// a text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the class record declared as `external_function`, with emphasis on how its events are
// recorded. `externalFunction()` fetches the record and `member()` narrows the search to one
// signature of the class itself; the tests then compare symbols, virtual table slots, texts and
// constants with literals. The events are checked from two sides: they must be found as members
// here, and the library's registry of global events must hold none owned by this class.
object_model::ClassPtr externalFunction() { return declared("external_function"); }

// `OwnOnly` keeps the search off the bases, so an inherited method of the same signature isn't
// taken for a declaration here. The argument is the full signature, with the types separated by a
// comma and a space. Callers that use the result unchecked depend on that exact spelling.
object_model::MethodPtr member(const char* signature) {
    return externalFunction()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// `SetField` tells these properties from the `Field` ones of other classes: writing goes through a
// setter, and the two setters are therefore listed in the member table below.
TEST(ExternalFunction, WritesBothFieldsThroughTheEngine) {
    class_facts::expectProperty(externalFunction(), {"identifier", "string", 272, Reach::SetField});
    class_facts::expectProperty(externalFunction(), {"poll_enabled", "bool", 288, Reach::SetField});
}

// The script name of a setter and its engine symbol differ: `___identifier___setter(string)` maps
// to a function named just `identifier`. Its parameter part is `E6string`, by value, where
// `process` has `ERK6string`, a const reference. Changing one form to the other changes the
// symbol. The events carry `EventDeclaration` but their symbols still include the class name,
// unlike those of global events.
const MemberRow kExternalFunctionMembers[] = {
    {"___identifier___setter(string)", "void", Visibility::Private, 0,
     "__ZN6engine17external_function10identifierE6string", ""},
    {"___poll_enabled___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine17external_function12poll_enabledEb", ""},
    {"process(string)", "string", Visibility::Public, 0, "__ZN6engine17external_function7processERK6string", ""},
    {"process_binary(string, data)", "string", Visibility::Public, 0,
     "__ZN6engine17external_function14process_binaryERK6stringRK4data", ""},
    {"on_data(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine17external_function7on_dataERK6string", ""},
    {"on_binary_data(string, data)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine17external_function14on_binary_dataERK6stringRK4data", ""},
    {"on_error(uint32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine17external_function8on_errorEjRK6string", ""},
};

TEST(ExternalFunction, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kExternalFunctionMembers) class_facts::expectMember(externalFunction(), row);
    EXPECT_EQ(externalFunction()->vTableGetter->engineSymbol,
              "__ZN6engine17external_function31___get_external_function_vTableEv");
    EXPECT_EQ(member("process(string)")->documentation,
              "The main processing gateway: the payload is given to the external library, which processes it and "
              "returns the result.");
    // The text of `process` describes the gateway as a whole, and its parameters have none of
    // their own. The two signatures bring three arguments into this check, one from the first and
    // two from the second.
    for (const char* gateway : {"process(string)", "process_binary(string, data)"}) {
        for (const object_model::Argument& argument : member(gateway)->arguments) {
            EXPECT_EQ(argument.documentation, "") << gateway << " " << argument.name;
        }
    }
}

// The slots advance by 8 for each event, in order of declaration: 32, 40, 48. Inserting an event
// before another moves those behind it, so the order of the rows is part of what is checked.
TEST(ExternalFunction, RaisesItsEventsAsMembersInTheSlotsAfterStobjs) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_data(string)", 32}, {"on_binary_data(string, data)", 40}, {"on_error(uint32, string)", 48}};
    for (const auto& [signature, slot] : slots) {
        const object_model::MethodPtr event = member(signature);
        // Besides guarding the dereferences below, this gives the inequality at the end of the
        // loop its meaning: with a non-null `event`, a lookup that finds no global event passes,
        // and one that finds this very record fails.
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, slot) << signature;
        EXPECT_EQ(event->entersScript, 1u) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    // The tail lies one slot past the last event: 48 + 8 = 56. An additional event would move it
    // even if the three above kept their places.
    EXPECT_EQ(externalFunction()->vTableTail, 56u);
    // A global method named `on_data` handles nothing: no global event of the class is registered.
    for (const auto& [signature, registered] : library().globalEvents()) {
        // The loop above asks for three known signatures only. This one goes through the whole
        // registry, so an event of the class registered under another signature is caught as well.
        EXPECT_NE(registered->getOwner(), externalFunction()) << signature;
    }
}

// The method's own text and that of its second argument, the `string`, are empty; only the
// `uint32` in front is described.
TEST(ExternalFunction, DocumentsOnlyTheCodeOfItsError) {
    const object_model::MethodPtr error = member("on_error(uint32, string)");
    EXPECT_EQ(error->documentation, "");
    EXPECT_NE(error->arguments.at(0).documentation, "");
    EXPECT_EQ(error->arguments.at(1).documentation, "");
}

// The codes run from 1 to 4 without a gap, and 0 is not among them. They are unsigned, both in
// declared type and in stored value, unlike the signed codes of `database_sqlite`.
TEST(ExternalFunction, NumbersItsErrorCodesFromOne) {
    const std::map<std::string, uint32_t> expected = {{"error_code_not_specified", 1},
                                                      {"error_code_not_loaded", 2},
                                                      {"error_code_symbols_not_found", 3},
                                                      {"error_code_duplicate_identifier", 4}};
    std::map<std::string, uint32_t> codes;
    for (const auto& [name, constant] : externalFunction()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        // Compares two conditions, so it checks both directions at once. For
        // `error_code_not_specified` both sides are false and a text is required; for
        // `error_code_not_loaded` both are true and a text would fail.
        EXPECT_EQ(constant->documentation.empty(), name != "error_code_not_specified") << name;
        codes.emplace(name, constant->value.toUInt32());
    }
    // Map equality also catches codes that are missing, which the loop can't notice because it
    // visits only those present.
    EXPECT_EQ(codes, expected);
}

}  // namespace
