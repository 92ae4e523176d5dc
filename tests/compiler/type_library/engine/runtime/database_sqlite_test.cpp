// The declared `database_sqlite`: its four fields below the database base, the two overloads each
// of `exec` and `select` that differ only in the bindings map, the engine symbols of its members,
// its error codes as signed constants of its own, and the texts of the bindings.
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
namespace Visibility = object_model::Visibility;

// Checks the class record declared as `database_sqlite` against literal expectations. The tests
// fetch the record through `sqlite()`, which looks it up by name on each call, and pass table rows
// to the `class_facts` helpers or walk its method and constant maps directly. Owner checks compare
// a stored owner with a new lookup, so they need `declared` to give an equal pointer each time.
// The `database` base is looked up beside it to show which members and constants belong to the
// derived class alone.
object_model::ClassPtr sqlite() { return declared("database_sqlite"); }

TEST(DatabaseSqlite, HoldsItsStateInPlainFields) {
    const PropertyRow rows[] = {
        {"filename", "string", 272, Reach::Field},
        {"last_success", "bool", 288, Reach::Field},
        {"last_error_code", "int32", 292, Reach::Field},
        {"last_error_message", "string", 296, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(sqlite(), row);
    EXPECT_EQ(sqlite()->properties.at("last_error_code")->documentation, "The error code after an error has occurred.");
}

// Keys are full signatures because `exec` and `select` occur twice and the bare name would be
// ambiguous. The symbols follow the Itanium name scheme: in `15database_sqlite4execERK6string` the
// numbers are name lengths and `RK6string` is a const reference to `string`. The bindings overload
// only appends `RK3map`.
const MemberRow kDatabaseSqliteMembers[] = {
    {"open()", "bool", Visibility::Public, 0, "__ZN6engine15database_sqlite4openEv", ""},
    {"close()", "void", Visibility::Public, 0, "__ZN6engine15database_sqlite5closeEv", ""},
    {"exec(string)", "bool", Visibility::Public, 0, "__ZN6engine15database_sqlite4execERK6string", ""},
    {"select(string)", "map", Visibility::Public, 0, "__ZN6engine15database_sqlite6selectERK6string", ""},
    {"exec(string, map)", "bool", Visibility::Public, 0, "__ZN6engine15database_sqlite4execERK6stringRK3map", ""},
    {"select(string, map)", "map", Visibility::Public, 0, "__ZN6engine15database_sqlite6selectERK6stringRK3map", ""},
    {"tables()", "list", Visibility::Public, 0, "__ZN6engine15database_sqlite6tablesEv", ""},
};

TEST(DatabaseSqlite, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kDatabaseSqliteMembers) class_facts::expectMember(sqlite(), row);
    EXPECT_EQ(sqlite()->vTableGetter->engineSymbol, "__ZN6engine15database_sqlite29___get_database_sqlite_vTableEv");
}

// Collects the signatures stored under one bare name and compares them as a vector, so order
// counts as well as content. For `exec` the range must give `exec(string)` first and `exec(string,
// map)` second; a third overload would fail too.
TEST(DatabaseSqlite, OverloadsExecAndSelectByTheBindingsAlone) {
    for (const char* name : {"exec", "select"}) {
        std::vector<std::string> overloads;
        const auto [begin, end] = sqlite()->methodsByName.equal_range(name);
        for (auto it = begin; it != end; ++it) overloads.push_back(it->second->getSignature());
        EXPECT_EQ(overloads, (std::vector<std::string>{std::string(name) + "(string)", std::string(name) + "(string, map)"}));
    }
    // The SQL text carries no text of its own; the bindings do.
    const object_model::MethodPtr bound = sqlite()->findMethod("select(string, map)", object_model::ChainMode::OwnOnly);
    // A failed lookup ends the test here, before the lines below dereference the pointer.
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->arguments.at(0).documentation, "");
    EXPECT_EQ(bound->arguments.at(1).name, "bindings");
    EXPECT_EQ(bound->arguments.at(1).documentation,
              "The named query arguments to bind to their references in the SQL text.");
}

TEST(DatabaseSqlite, InheritsNothingCallableFromTheDatabaseBase) {
    // Its constructors are its own: the base has none.
    for (const auto& [name, method] : sqlite()->methodsByName) EXPECT_EQ(method->getOwner(), sqlite()) << name;
    EXPECT_FALSE(declared("database")->findMethod("___destructor()", object_model::ChainMode::OwnOnly));
    EXPECT_TRUE(sqlite()->findMethod("___destructor()", object_model::ChainMode::OwnOnly));
}

// Gathers what the class holds into a map and compares it whole, so a missing code, an additional
// one and a changed number all fail.
TEST(DatabaseSqlite, NumbersItsErrorCodesAsSignedConstantsOfItsOwn) {
    const std::map<std::string, int32_t> expected = {
        {"no_filename", 200}, {"invalid_binding_type", 201}, {"binding_missing", 202}};
    std::map<std::string, int32_t> codes;
    for (const auto& [name, constant] : sqlite()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        // The declared type and the type tag of the stored value are separate facts. A constant
        // declared `int32` but holding an unsigned value would pass the check above and fail this
        // one.
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        // The owner is a weak reference. If it had expired, `lock()` would give null and the
        // comparison would fail.
        EXPECT_EQ(constant->owner.lock(), sqlite()) << name;
        codes.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(codes, expected);
    EXPECT_TRUE(declared("database")->constants.empty());
}

}  // namespace
