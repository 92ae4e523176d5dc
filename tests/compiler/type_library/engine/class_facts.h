// What the tests of the engine classes read back from a declared class: its numbers (layout,
// member counts, flags) as one comparable value, and the records of single members against the
// rows of a table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/stdlib_text.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"

namespace class_facts {

// The process's library as the server serves it: with the standard library text rendered, which
// turns every written deprecation and removal note into its plain form for good. Rendering first
// makes what a test reads the same whatever tests of the process ran before it.
inline type_library::TypeLibraryImpl& library() {
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    library.renderStandardLibrary();
    return library;
}

// A deprecation or removal note as the declaration writes it, in the plain form that the library
// holds once rendered.
inline std::string plain(std::string_view note) { return type_library::stripDocMarkup(std::string(note)); }

// The same for a table of notes by member name.
inline std::map<std::string, std::string> plain(std::map<std::string, std::string> notes) {
    for (auto& [name, note] : notes) note = plain(note);
    return notes;
}

// The declared class of a built-in engine class name.
inline object_model::ClassPtr declared(const char* name) {
    library();
    return type_library::slotClass(name);
}

// The layout numbers, the member counts and the flags of a class.
struct ClassFacts {
    std::string superclass{};
    uint64_t size = 0;
    uint64_t alignment = 0;
    uint64_t tailOffset = 0;
    uint64_t vTableTail = 0;
    bool sealed = false;
    size_t properties = 0;  // removed names included
    size_t methods = 0;     // every method record: accessors, lifecycle members and events included
    size_t events = 0;
    size_t constants = 0;
    size_t memberAliases = 0;
    size_t propertyAliases = 0;  // further names of properties
    std::string instanceName{};
    bool documented = false;  // whether the class has a text of its own

    bool operator==(const ClassFacts&) const = default;
};

inline void PrintTo(const ClassFacts& f, std::ostream* out) {
    *out << "{superclass " << f.superclass << ", size " << f.size << ", alignment " << f.alignment << ", tail offset "
         << f.tailOffset << ", vtable tail " << f.vTableTail << ", sealed " << f.sealed << ", properties "
         << f.properties << ", methods " << f.methods << ", events " << f.events << ", constants " << f.constants
         << ", member aliases " << f.memberAliases << ", property aliases " << f.propertyAliases << ", instance '"
         << f.instanceName << "', documented " << f.documented << "}";
}

inline ClassFacts factsOf(const object_model::ClassPtr& c) {
    ClassFacts facts{.superclass = c->getSuperclass() ? c->getSuperclass()->name : "",
                     .size = c->size,
                     .alignment = c->alignment,
                     .tailOffset = c->tailOffset,
                     .vTableTail = c->vTableTail,
                     .sealed = c->sealed,
                     .properties = c->properties.size(),
                     .methods = c->methodsByName.size(),
                     .constants = c->constants.size(),
                     .memberAliases = c->aliases().size(),
                     .propertyAliases = c->propertyAliases().size(),
                     .instanceName = c->singletonName,
                     .documented = !c->documentation.empty()};
    for (const auto& [name, method] : c->methodsByName) {
        if (method->has(object_model::MethodAttribute::EventDeclaration)) ++facts.events;
    }
    return facts;
}

// One method as the class must hold it, found by its signature among the class's own methods.
struct MemberRow {
    const char* signature;
    const char* result;
    uint64_t visibility;
    object_model::MethodAttributes attributes;
    const char* symbol;   // empty for a removed method
    const char* removal;  // the removal text, or empty
};

inline void expectMember(const object_model::ClassPtr& c, const MemberRow& row) {
    SCOPED_TRACE(row.signature);
    const object_model::MethodPtr method = c->findMethod(row.signature, object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(method);
    EXPECT_EQ(method->getReturnType(), library().findType(row.result));
    EXPECT_EQ(method->visibility, row.visibility);
    EXPECT_EQ(method->attributes, row.attributes);
    EXPECT_EQ(method->engineSymbol, row.symbol);
    EXPECT_EQ(method->removalText, plain(row.removal));
    EXPECT_EQ(method->deprecationText, "");
}

// The events of a class that scripts handle in its objects, each in its vtable slot: members, not
// static, none of them registered as a global event; the class's vtable ends after `tail`.
struct EventSlot {
    const char* signature;
    uint64_t offset;
};

inline void expectMemberEvents(const object_model::ClassPtr& c, std::initializer_list<EventSlot> slots, uint64_t tail) {
    for (const EventSlot& slot : slots) {
        SCOPED_TRACE(slot.signature);
        const object_model::MethodPtr event = c->findMethod(slot.signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, slot.offset);
        EXPECT_FALSE(event->has(object_model::MethodAttribute::Static));
    }
    EXPECT_EQ(c->vTableTail, tail);
    for (const auto& [signature, registered] : library().globalEvents()) {
        EXPECT_NE(registered->getOwner(), c) << signature;
    }
}

// How a property is reached: its field read and written in place, its field written through the
// engine's setter, its field only read; no field, read and written through both accessors, or only
// read through its getter; a sub-object the class holds (listed as an instance), only read or
// also assigned.
enum class Reach { Field, SetField, ReadOnlyField, Accessors, ReadOnlyGetter, ReadOnlyInstance, Instance };

constexpr bool hasSetter(Reach reach) { return reach == Reach::SetField || reach == Reach::Accessors; }
constexpr bool hasGetter(Reach reach) { return reach == Reach::Accessors || reach == Reach::ReadOnlyGetter; }

// One current property as the class must hold it.
struct PropertyRow {
    const char* name;
    const char* type;
    uint64_t offset;  // 0 without a field
    Reach reach;
};

inline void expectProperty(const object_model::ClassPtr& c, const PropertyRow& row) {
    SCOPED_TRACE(row.name);
    const auto found = c->properties.find(row.name);
    ASSERT_NE(found, c->properties.end());
    const object_model::PropertyPtr& property = found->second;
    const object_model::TypePtr type = library().findType(row.type);
    ASSERT_TRUE(type) << row.type;
    const std::string name = row.name;
    EXPECT_EQ(property->getType(), type);
    EXPECT_EQ(property->index, row.offset);
    EXPECT_EQ(property->readOnly, row.reach == Reach::ReadOnlyField || row.reach == Reach::ReadOnlyGetter ||
                                      row.reach == Reach::ReadOnlyInstance);
    EXPECT_EQ(property->accessorOnly, row.reach == Reach::Accessors || row.reach == Reach::ReadOnlyGetter);
    EXPECT_EQ(property->isInstance, row.reach == Reach::ReadOnlyInstance || row.reach == Reach::Instance);
    EXPECT_EQ(property->setterSignature, hasSetter(row.reach) ? "___" + name + "___setter(" + type->getName() + ")" : "");
    EXPECT_EQ(property->getterSignature, hasGetter(row.reach) ? "___" + name + "___getter()" : "");
    EXPECT_EQ(property->removalText, "");
    EXPECT_EQ(property->deprecationText, "");
}

}  // namespace class_facts
