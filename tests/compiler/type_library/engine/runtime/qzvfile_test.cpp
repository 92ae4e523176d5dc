// The declared `qzvfile`: its file name written through the engine's setter, the members with
// their symbols (the data block of `add_resource_string`, the one constant member), the load flags
// that `load_now` and `load_first` share and the storage bits, and its one text, on the flags.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr qzvfile() { return declared("qzvfile"); }

const MemberRow kQzvfileMembers[] = {
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine7qzvfile8filenameE6string", ""},
    {"add_resource(int32, string)", "void", Visibility::Public, 0, "__ZN6engine7qzvfile12add_resourceEiRK6string", ""},
    {"add_resource_file(int32, string, string)", "void", Visibility::Public, 0,
     "__ZN6engine7qzvfile17add_resource_fileEiRK6stringRK6string", ""},
    {"add_resource_string(int32, string, data)", "void", Visibility::Public, 0,
     "__ZN6engine7qzvfile19add_resource_stringEiRK6stringRK4data", ""},
    {"remove_resource(string)", "void", Visibility::Public, 0, "__ZN6engine7qzvfile15remove_resourceERK6string", ""},
    {"write()", "void", Visibility::Public, 0, "__ZN6engine7qzvfile5writeEv", ""},
    {"close()", "void", Visibility::Public, 0, "__ZN6engine7qzvfile5closeEv", ""},
    {"manifest()", "list", Visibility::Public, Attribute::Constant, "__ZNK6engine7qzvfile8manifestEv", ""},
};

TEST(Qzvfile, DeclaresItsMembersWithTheirSymbols) {
    class_facts::expectProperty(qzvfile(), {"filename", "string", 272, Reach::SetField});
    for (const MemberRow& row : kQzvfileMembers) class_facts::expectMember(qzvfile(), row);
    EXPECT_EQ(qzvfile()->vTableGetter->engineSymbol, "__ZN6engine7qzvfile21___get_qzvfile_vTableEv");
}

TEST(Qzvfile, DocumentsOnlyTheLoadFlags) {
    EXPECT_EQ(qzvfile()->documentation, "");
    EXPECT_EQ(qzvfile()->properties.at("filename")->documentation, "");
    for (const auto& [name, method] : qzvfile()->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) {
            if (argument.name != "flags") {
                EXPECT_EQ(argument.documentation, "") << name << " " << argument.name;
                continue;
            }
            EXPECT_EQ(argument.documentation,
                      "A bitwise or of the load constants:\n\n- qzvfile.load_now\n- qzvfile.load_on_demand\n"
                      "- qzvfile.load_always_on_demand\n- qzvfile.load_first")
                << name;
        }
    }
}

TEST(Qzvfile, SharesTheValueOfLoadingNowAndFirst) {
    const std::map<std::string, int32_t> expected = {{"load_now", 0},       {"load_on_demand", 1},
                                                     {"load_always_on_demand", 2}, {"load_first", 0},
                                                     {"compressed", 256},   {"encrypted", 512}};
    std::map<std::string, int32_t> flags;
    for (const auto& [name, constant] : qzvfile()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        flags.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(flags, expected);
}

}  // namespace
