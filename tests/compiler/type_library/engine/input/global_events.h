// What the tests of the classes whose events are raised in the global script space read back of
// an event: a static event of its slot and symbol, held by the class and registered as a global
// event, where the registry's record is the class's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/type_library/engine/class_facts.h"

namespace global_events {

struct EventRow {
    const char* signature;
    uint64_t slot;
    const char* symbol;
};

inline void expectGlobalEvent(const object_model::ClassPtr& c, const EventRow& row) {
    SCOPED_TRACE(row.signature);
    const object_model::MethodPtr event = c->findMethod(row.signature, object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    namespace Attribute = object_model::MethodAttribute;
    EXPECT_EQ(event->attributes, Attribute::EventDeclaration | Attribute::Static);
    EXPECT_EQ(event->getReturnType(), class_facts::library().findType("void"));
    EXPECT_EQ(event->vTableOffset, row.slot);
    EXPECT_EQ(event->engineSymbol, row.symbol);
    EXPECT_EQ(event->visibility, object_model::Visibility::Public);
    EXPECT_EQ(class_facts::library().findGlobalEvent(row.signature), event);
}

}  // namespace global_events
