// The declared `logger`: its title and threshold as plain fields, each of the four levels in a
// variadic form and a list form whose symbols differ only in their parameter part, and the level
// constants numbered from 0 (apart from the log listener's of the same names).
#include <gtest/gtest.h>

#include <map>
#include <string>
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

// Checks the class record declared as `logger`, built from four levels that repeat one pattern.
// `logger()` fetches the record on each call; the tests compare its two fields, then the variadic
// and list overload of each level, then the level constants. The constants are finally held
// against `log_listener`, whose equally named ones have other values, so a number from one class
// must not be passed where the other is expected.
object_model::ClassPtr logger() { return declared("logger"); }

// Both are reached as `Field`, so there is no setter among the members below.
TEST(Logger, HoldsItsTitleAndThresholdInPlainFields) {
    class_facts::expectProperty(logger(), {"title", "string", 272, Reach::Field});
    class_facts::expectProperty(logger(), {"level", "uint32", 288, Reach::Field});
    // The threshold takes the constants without conversion.
    EXPECT_EQ(logger()->properties.at("level")->getType(), logger()->constants.at("level_info")->getType());
}

// Each level has two rows. The single script parameter `var ...` becomes two in the engine
// function, `j` for an unsigned int and `P3var` for a pointer to `var`, while the list form takes
// one const reference, `RK4list`. The spaces in `(var ... )` are part of the signature, and
// lookups have to repeat them.
const MemberRow kLoggerMembers[] = {
    {"debug(var ... )", "void", Visibility::Public, Attribute::Variadic, "__ZN6engine6logger5debugEjP3var", ""},
    {"debug(list)", "void", Visibility::Public, 0, "__ZN6engine6logger5debugERK4list", ""},
    {"info(var ... )", "void", Visibility::Public, Attribute::Variadic, "__ZN6engine6logger4infoEjP3var", ""},
    {"info(list)", "void", Visibility::Public, 0, "__ZN6engine6logger4infoERK4list", ""},
    {"warning(var ... )", "void", Visibility::Public, Attribute::Variadic, "__ZN6engine6logger7warningEjP3var", ""},
    {"warning(list)", "void", Visibility::Public, 0, "__ZN6engine6logger7warningERK4list", ""},
    {"error(var ... )", "void", Visibility::Public, Attribute::Variadic, "__ZN6engine6logger5errorEjP3var", ""},
    {"error(list)", "void", Visibility::Public, 0, "__ZN6engine6logger5errorERK4list", ""},
};

TEST(Logger, PrintsEachLevelInAVariadicAndAListForm) {
    for (const MemberRow& row : kLoggerMembers) class_facts::expectMember(logger(), row);
    EXPECT_EQ(logger()->vTableGetter->engineSymbol, "__ZN6engine6logger20___get_logger_vTableEv");
    for (const char* level : {"debug", "info", "warning", "error"}) {
        // Adds the level's name to failures inside the loop, whose messages would otherwise look
        // alike for all four.
        SCOPED_TRACE(level);
        std::vector<std::string> overloads;
        const auto [begin, end] = logger()->methodsByName.equal_range(level);
        for (auto it = begin; it != end; ++it) {
            overloads.push_back(it->second->getSignature());
            // The variadic form also counts as one argument here, though its symbol has two
            // parameters. The check has to be fatal because the lines below index element 0; it
            // ends the whole test, so later levels are then not reached.
            ASSERT_EQ(it->second->arguments.size(), 1u);
            EXPECT_EQ(it->second->arguments[0].name, "strings");
            EXPECT_EQ(it->second->arguments[0].documentation, "");
            // Logging calls don't enter script, unlike the listener's `on_log`, which has 1.
            EXPECT_EQ(it->second->entersScript, 0u);
        }
        // A vector comparison, so the variadic form has to come before the list form. For `info`
        // the expected pair is `info(var ... )` and `info(list)`.
        EXPECT_EQ(overloads, (std::vector<std::string>{std::string(level) + "(var ... )", std::string(level) + "(list)"}));
    }
}

TEST(Logger, NotesTheStackDumpOfTheScriptErrorLevel) {
    const object_model::MethodPtr error = logger()->findMethod("error(var ... )", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(error);
    // Searches for the note markup and for the words separately, so the sentence may be reworded
    // as long as both remain.
    EXPECT_NE(error->documentation.find(".. note::"), std::string::npos);
    EXPECT_NE(error->documentation.find("stack dump"), std::string::npos);
    // The reference to the constant uses `::` between class and name, and the whole text is
    // compared, so a change in the markup fails as well.
    EXPECT_EQ(logger()->findMethod("debug(var ... )", object_model::ChainMode::OwnOnly)->documentation,
              "Prints all its arguments, concatenated into one message, at the level "
              ":k:const:`level_debug<logger::level_debug>`.");
    EXPECT_EQ(logger()->documentation, "");
}

TEST(Logger, NumbersItsLevelsFromZeroApartFromTheListenersOfTheSameNames) {
    // There is no `level_verbose` here, which the listener has. For the four shared names the
    // listener's value is higher by 2: `level_debug` is 0 here and 2 there, `level_error` 3 and 5.
    const std::map<std::string, uint32_t> expected = {
        {"level_debug", 0}, {"level_info", 1}, {"level_warning", 2}, {"level_error", 3}};
    std::map<std::string, uint32_t> levels;
    for (const auto& [name, constant] : logger()->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        levels.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(levels, expected);
    // The loop above requires `level_info` to be 1 in this class; here it must be 3 in the other.
    // Making the two classes share one set of constants would break one of the two checks.
    EXPECT_EQ(declared("log_listener")->constants.at("level_info")->value.toUInt32(), 3u);
}

}  // namespace
