// The declared `stobj`, the root of the scene tree: its layout and counts, the members that depart
// from the engine's common rules (the private setters, the container taken by reference, the
// generated constructors and destructor, the removed methods), its fields, the overloads of the
// searches by type, and its reach through the classes below it and the type name `object`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

const MemberRow kStobjMembers[] = {
    // Assigning the name goes through the engine's `name` taking the text by value.
    {"___name___setter(string)", "void", Visibility::Private, 0, "__ZN6engine5stobj4nameE6string", ""},
    {"set_name(string)", "void", Visibility::Private, 0, "__ZN6engine5stobj8set_nameERK6string", ""},
    {"is_contained_in(stobj)", "bool", Visibility::Public, Attribute::Constant,
     "__ZNK6engine5stobj15is_contained_inERK5stobj", ""},
    {"add_child(stobj)", "void", Visibility::Public, 0, "__ZN6engine5stobj9add_childEP5stobj", ""},
    {"remove_child(stobj)", "void", Visibility::Public, Attribute::Removed, "",
     "in 5.18, use :code:`child.set_parent(null)` instead."},
    {"ancestor_of_type(string)", "stobj", Visibility::Public, Attribute::Constant | Attribute::Removed, "",
     "in 6.2, use :code:`nearest_ancestor_if_type_of` instead."},
};

TEST(Stobj, DeclaresItsDepartingMembers) {
    const object_model::ClassPtr stobj = declared("stobj");
    for (const MemberRow& row : kStobjMembers) class_facts::expectMember(stobj, row);
    // The allocating constructor is the one method whose flag is set.
    std::vector<std::string> flagged;
    for (const auto& [name, method] : stobj->methodsByName) {
        if (method->entersScript != 0) flagged.push_back(method->getSignature());
    }
    EXPECT_EQ(flagged, std::vector<std::string>{"___aconstructor(stobj, string)"});
}

TEST(Stobj, ReadsItsNameFromTheFieldAndAssignsItThroughTheSetter) {
    struct Field {
        const char* name;
        const char* type;
        uint64_t offset;
        bool readOnly;
        const char* setter;
    };
    const Field fields[] = {
        {"name", "string", 136, false, "___name___setter(string)"},
        {"source_line", "string", 152, true, ""},
        {"immobile", "bool", 168, true, ""},
    };
    const object_model::ClassPtr stobj = declared("stobj");
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const object_model::PropertyPtr property = stobj->properties.at(field.name);
        EXPECT_EQ(property->getType(), library().findType(field.type));
        EXPECT_EQ(property->index, field.offset);
        EXPECT_EQ(property->readOnly, field.readOnly);
        EXPECT_FALSE(property->accessorOnly);
        EXPECT_EQ(property->setterSignature, field.setter);
        EXPECT_EQ(property->getterSignature, "");
        EXPECT_EQ(property->documentation, "");
        EXPECT_EQ(property->visibility, Visibility::Public);
    }
}

TEST(Stobj, KeepsTheOverloadsOfTheSearchesByTypeInOrder) {
    const object_model::ClassPtr stobj = declared("stobj");
    for (const std::string name :
         {"nearest_ancestor_if_type_of", "descendants_if_type_of", "children_if_type_of", "siblings_if_type_of"}) {
        std::vector<std::string> overloads;
        const auto [begin, end] = stobj->methodsByName.equal_range(name);
        for (auto it = begin; it != end; ++it) overloads.push_back(it->second->getSignature());
        EXPECT_EQ(overloads, (std::vector<std::string>{name + "(string)", name + "(string, bool)"}));
    }
}

TEST(Stobj, IsReachedThroughTheClassesBelowItAndTheNameObject) {
    const object_model::ClassPtr stobj = declared("stobj");
    const object_model::MethodPtr path = stobj->findMethod("path()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(path);
    for (const char* below : {"visobj", "group", "style", "program", "system", "metrics"}) {
        SCOPED_TRACE(below);
        const object_model::ClassPtr c = declared(below);
        EXPECT_EQ(c->findProperty("name"), stobj->properties.at("name"));
        EXPECT_EQ(c->findMethod("path()", object_model::ChainMode::DerivedFirst), path);
    }
    EXPECT_EQ(library().findType("object"), library().findType("stobj"));
}

}  // namespace
