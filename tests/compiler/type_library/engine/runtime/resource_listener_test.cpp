// The declared `resource_listener`: the listening methods, live and removed, all constant; the
// event whose file name the engine passes by value, in the one slot after stobj's and not a global
// event; the removed reload event without a slot or symbol; each removal note naming the member
// of the same parameters that replaces it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr listener() { return declared("resource_listener"); }

object_model::MethodPtr member(const std::string& signature) {
    return listener()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

constexpr const char kListenForReload[] =
    "in 6.6, use :k:meth:`listen_for_recache<resource_listener.listen_for_recache>` instead";
constexpr const char kListenForAnyReload[] =
    "in 6.6, use :k:meth:`listen_for_any_recache<resource_listener.listen_for_any_recache>` instead";
constexpr const char kResourceReloaded[] =
    "in 6.6, use :k:event:`on_resource_recached<resource_listener.on_resource_recached>` instead";

const MemberRow kResourceListenerMembers[] = {
    {"listen_for_recache(bool, string)", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine17resource_listener18listen_for_recacheEbRK6string", ""},
    {"listen_for_any_recache(bool)", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine17resource_listener22listen_for_any_recacheEb", ""},
    {"listen_for_reload(bool, string)", "void", Visibility::Public, Attribute::Constant | Attribute::Removed, "",
     kListenForReload},
    {"listen_for_any_reload(bool)", "void", Visibility::Public, Attribute::Constant | Attribute::Removed, "",
     kListenForAnyReload},
    // The file name comes by value, where the listening methods take it by constant reference.
    {"on_resource_recached(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine17resource_listener20on_resource_recachedE6string", ""},
    {"on_resource_reloaded(string)", "void", Visibility::Public, Attribute::EventDeclaration | Attribute::Removed, "",
     kResourceReloaded},
};

TEST(ResourceListener, DeclaresItsMembersWithTheirSymbolsAndRemovalNotes) {
    for (const MemberRow& row : kResourceListenerMembers) class_facts::expectMember(listener(), row);
    EXPECT_EQ(listener()->vTableGetter->engineSymbol,
              "__ZN6engine17resource_listener31___get_resource_listener_vTableEv");
}

TEST(ResourceListener, RaisesTheRecacheInTheSlotAfterStobjsAndNotGlobally) {
    const object_model::MethodPtr recached = member("on_resource_recached(string)");
    ASSERT_TRUE(recached);
    EXPECT_EQ(recached->vTableOffset, 32u);
    EXPECT_EQ(listener()->vTableTail, 40u);
    EXPECT_EQ(recached->entersScript, 1u);
    EXPECT_NE(library().findGlobalEvent("on_resource_recached(string)"), recached);
    EXPECT_EQ(recached->arguments.at(0).documentation,
              "The file name of the resource; empty when the call is for any resource.");
    // The removed event keeps its parameter but neither a slot nor the flag.
    const object_model::MethodPtr reloaded = member("on_resource_reloaded(string)");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->vTableOffset, 0u);
    EXPECT_EQ(reloaded->entersScript, 0u);
    EXPECT_EQ(reloaded->arguments.at(0).name, "filename");
    EXPECT_EQ(reloaded->documentation, "");
}

TEST(ResourceListener, ReplacesEachRemovedMemberByOneOfTheSameParameters) {
    const std::vector<std::pair<std::string, std::string>> replaced = {
        {"listen_for_reload", "listen_for_recache"},
        {"listen_for_any_reload", "listen_for_any_recache"},
        {"on_resource_reloaded", "on_resource_recached"}};
    for (const auto& [removed, replacement] : replaced) {
        const object_model::MethodPtr gone = listener()->methodsByName.find(removed)->second;
        const object_model::MethodPtr live = listener()->methodsByName.find(replacement)->second;
        EXPECT_EQ(gone->getSignature().substr(removed.size()), live->getSignature().substr(replacement.size()))
            << removed;
        EXPECT_NE(gone->removalText.find(replacement), std::string::npos) << removed;
    }
}

}  // namespace
