// The declared `line`: a primitive with nothing of its own but the three generated members, its
// endpoint the inherited size; and its text, which ends without a full stop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;

TEST(Line, HoldsOnlyTheGeneratedMembers) {
    const object_model::ClassPtr line = declared("line");
    EXPECT_EQ(line->getSuperclass(), declared("primitive"));
    std::set<std::string> names;
    for (const auto& [name, method] : line->methodsByName) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"___aconstructor", "___bconstructor", "___destructor"}));
    EXPECT_TRUE(line->properties.empty());
    EXPECT_TRUE(line->constants.empty());
    EXPECT_EQ(line->findProperty("size"), declared("visobj")->properties.at("size"));
    EXPECT_EQ(line->vTableGetter->engineSymbol, "__ZN6engine4line18___get_line_vTableEv");
    EXPECT_FALSE(line->vTableGetter->getOwner());
}

TEST(Line, DocumentsWhereItStartsAndEnds) {
    EXPECT_EQ(declared("line")->documentation,
              "Creates a white line a 3d world.\n"
              "Set the :k:prop:`size<visobj.size>` property to set the endpoint of the line.\n"
              "The line starts at 0,0,0");
}

}  // namespace
