// The declared `advertising`: the identifier as a read-only instance, the one method, and no
// constants and no events.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr advertising() { return declared("advertising"); }

TEST(Advertising, ListsTheIdentifierAsAReadOnlyInstance) {
    class_facts::expectProperty(advertising(), {"id", "string", 272, class_facts::Reach::ReadOnlyInstance});
    EXPECT_NE(advertising()->properties.at("id")->documentation, "");
}

TEST(Advertising, TellsOfTheTrackingChoiceByItsOneMethod) {
    class_facts::expectMember(advertising(), {"is_limiting_ad_tracking()", "bool", Visibility::Public, 0,
                                              "__ZN6engine11advertising23is_limiting_ad_trackingEv", ""});
    EXPECT_EQ(advertising()->methodsBySignature.size(), 1u);
    EXPECT_EQ(advertising()->methodsByName.begin()->second->documentation,
              "The user's ad-tracking choice: true when the user has chosen to limit ad tracking, else false.");
    EXPECT_EQ(advertising()->vTableGetter->engineSymbol, "__ZN6engine11advertising25___get_advertising_vTableEv");
    EXPECT_TRUE(advertising()->constants.empty());
    EXPECT_TRUE(advertising()->sealed);
}

}  // namespace
