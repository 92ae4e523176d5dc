// The declared `animator`, the base of every blend-tree node: its six plain fields, declared out of
// the order of their offsets, its two constant queries with the duration taken by constant
// reference, and the reach of its members through the classes below it, where only the IK nodes
// add a poll order.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Keeps the expected fields and queries of the base class in two tables that are used twice. They
// are first checked on animator itself, then walked again for a sample of derived nodes, where
// each entry must be inherited from animator and not declared anew. A member added to a table is
// thus tested along the whole hierarchy with no further code. The remaining checks pin down the
// class text, the absence of constants and the limits of the poll order.
const PropertyRow kAnimatorProperties[] = {
    {"blend_in", "real32", 276, Reach::Field},       {"weight", "real32", 272, Reach::Field},
    {"synchronize", "bool", 280, Reach::Field},      {"debug_previewable", "bool", 281, Reach::Field},
    {"debug_disabled", "bool", 282, Reach::Field},   {"override_time", "animation_timeline", 288, Reach::Field},
};

TEST(Animator, HoldsItsTimingAndPreviewSwitchesAsPlainFields) {
    const object_model::ClassPtr animator = declared("animator");
    for (const PropertyRow& row : kAnimatorProperties) class_facts::expectProperty(animator, row);
    // The first declared lies after the weight, where stobj ends.
    EXPECT_EQ(animator->properties.at("weight")->index, declared("stobj")->size);
    // With weight at 272 and blend_in at 276, declaration order says nothing about layout, so
    // offsets cannot be worked out by counting the properties.
    EXPECT_GT(animator->properties.at("blend_in")->index, animator->properties.at("weight")->index);
    EXPECT_EQ(animator->properties.at("weight")->documentation, "Current blending weight, usually 0-1");
}

// In the symbols, ZNK marks a const member and has to agree with the Constant attribute beside it.
// ERKd is a const double reference and EP8skeleton a pointer, a difference the signatures real64
// and skeleton do not show.
const MemberRow kAnimatorMembers[] = {
    // The engine takes the duration by constant reference.
    {"get_synchronization_duration(real64)", "bool", Visibility::Public, Attribute::Constant,
     "__ZNK6engine8animator28get_synchronization_durationERKd", ""},
    {"is_disabled(skeleton)", "uint32", Visibility::Public, Attribute::Constant,
     "__ZNK6engine8animator11is_disabledEP8skeleton", ""},
};

TEST(Animator, AnswersItsTwoQueriesAsConstantMembers) {
    const object_model::ClassPtr animator = declared("animator");
    for (const MemberRow& row : kAnimatorMembers) class_facts::expectMember(animator, row);
    EXPECT_EQ(animator->vTableGetter->engineSymbol, "__ZN6engine8animator22___get_animator_vTableEv");
    const object_model::MethodPtr query =
        animator->findMethod("is_disabled(skeleton)", object_model::ChainMode::OwnOnly);
    // Stops the test on a null method, and the next line does so on a wrong count, before the
    // argument is read.
    ASSERT_TRUE(query);
    ASSERT_EQ(query->arguments.size(), 1u);
    EXPECT_EQ(query->arguments[0].name, "skeleton");
    EXPECT_EQ(query->arguments[0].documentation, "");
    EXPECT_TRUE(animator->constants.empty());
}

TEST(Animator, DocumentsItselfAsTheBaseOfAllAnimators) {
    EXPECT_EQ(declared("animator")->documentation,
              "This is the base class for all other animators.  They get called during PostEvent and pose all the "
              "bones in the :k:class:`skeleton <skeleton>`.\n"
              "   You can set their blend_in time and their weight, unless the weight is driven by the parent.");
}

// The sample takes both branches below animator: animation_player does not inherit from
// animator_ik, while animation_twist and animation_script_ik reach animator through it.
TEST(Animator, ReachesEveryNodeThroughTheBaseClasses) {
    const object_model::ClassPtr animator = declared("animator");
    for (const char* node : {"animator_ik", "animation_player", "animation_twist", "animation_script_ik"}) {
        SCOPED_TRACE(node);
        const object_model::ClassPtr derived = declared(node);
        for (const PropertyRow& row : kAnimatorProperties) {
            // properties holds what a class declares itself, so a count of 0 together with a
            // successful findProperty shows that the property is inherited.
            EXPECT_EQ(derived->properties.count(row.name), 0u) << "redeclared " << row.name;
            const object_model::PropertyPtr found = derived->findProperty(row.name);
            ASSERT_TRUE(found) << row.name;
            EXPECT_EQ(found->getOwner(), animator) << row.name;
        }
        for (const MemberRow& row : kAnimatorMembers) {
            // The same pair of checks for methods: OwnOnly must miss and DerivedFirst must find,
            // with animator as the owner.
            EXPECT_FALSE(derived->findMethod(row.signature, object_model::ChainMode::OwnOnly)) << row.signature;
            const object_model::MethodPtr found = derived->findMethod(row.signature, object_model::ChainMode::DerivedFirst);
            ASSERT_TRUE(found) << row.signature;
            EXPECT_EQ(found->getOwner(), animator) << row.signature;
        }
    }
    // The poll order is the IK nodes' alone.
    EXPECT_TRUE(declared("animation_twist")->findProperty("poll_order"));
    EXPECT_FALSE(declared("animation_player")->findProperty("poll_order"));
    // Lookup goes up to the bases and not down, so a field of animator_ik stays out of sight from
    // animator.
    EXPECT_FALSE(animator->findProperty("poll_order"));
}

}  // namespace
