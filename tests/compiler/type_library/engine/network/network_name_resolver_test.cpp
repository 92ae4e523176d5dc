// The declared `network_name_resolver`: its engine symbols as given, the two events in order as
// members of the class, the request documented otherwise in resolve() than in the events, and the
// map of results.
#include <gtest/gtest.h>

#include <string>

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

object_model::MethodPtr member(const char* signature) {
    return declared("network_name_resolver")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

const MemberRow kNetworkNameResolverMembers[] = {
    {"resolve(string)", "void", Visibility::Public, 0, "__ZN6engine21network_name_resolver7resolveERK6string", ""},
    {"on_error(string, int32, string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine21network_name_resolver8on_errorERK6stringiRK6stringRK6string", ""},
    {"on_resolved(string, map)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine21network_name_resolver11on_resolvedERK6stringRK3map", ""},
};

TEST(NetworkNameResolver, DeclaresItsMembersWithTheGivenSymbols) {
    const object_model::ClassPtr resolver = declared("network_name_resolver");
    for (const MemberRow& row : kNetworkNameResolverMembers) class_facts::expectMember(resolver, row);
    ASSERT_TRUE(resolver->vTableGetter);
    EXPECT_EQ(resolver->vTableGetter->engineSymbol,
              "__ZN6engine21network_name_resolver35___get_network_name_resolver_vTableEv");
    EXPECT_TRUE(resolver->properties.empty());
    EXPECT_TRUE(resolver->constants.empty());
}

TEST(NetworkNameResolver, PostsTheErrorBeforeTheResultInItsSlots) {
    const object_model::MethodPtr error = member("on_error(string, int32, string, string)");
    const object_model::MethodPtr resolved = member("on_resolved(string, map)");
    ASSERT_TRUE(error);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(error->vTableOffset, 32u);
    EXPECT_EQ(resolved->vTableOffset, 40u);
    EXPECT_EQ(declared("network_name_resolver")->vTableTail, 48u);
    for (const object_model::MethodPtr& event : {error, resolved}) {
        EXPECT_FALSE(event->has(Attribute::Static)) << event->getSignature();
        EXPECT_NE(library().findGlobalEvent(event->getSignature()), event) << event->getSignature();
        EXPECT_EQ(event->documentation, "") << event->getSignature();
    }
}

TEST(NetworkNameResolver, DocumentsTheRequestOtherwiseInTheEvents) {
    const object_model::MethodPtr resolve = member("resolve(string)");
    const object_model::MethodPtr error = member("on_error(string, int32, string, string)");
    const object_model::MethodPtr resolved = member("on_resolved(string, map)");
    ASSERT_TRUE(resolve && error && resolved);
    const object_model::Argument& asked = resolve->arguments.at(0);
    EXPECT_EQ(asked.name, "request");
    EXPECT_NE(asked.documentation, "");
    for (const object_model::MethodPtr& event : {error, resolved}) {
        const object_model::Argument& answered = event->arguments.at(0);
        EXPECT_EQ(answered.name, "request");
        EXPECT_EQ(answered.type.lock(), asked.type.lock());
        EXPECT_NE(answered.documentation, asked.documentation);
        EXPECT_NE(answered.documentation.find("<network_name_resolver.resolve>"), std::string::npos);
    }
    for (size_t i = 1; i < error->arguments.size(); ++i) {
        EXPECT_EQ(error->arguments[i].documentation, "") << error->arguments[i].name;
    }
    const object_model::Argument& results = resolved->arguments.at(1);
    EXPECT_EQ(results.type.lock(), library().findType("map"));
    EXPECT_NE(results.documentation.find("IPv6"), std::string::npos);
    for (const char* target : {"<network_name_resolver.on_resolved>", "<network_name_resolver.on_error>"}) {
        EXPECT_NE(resolve->documentation.find(target), std::string::npos) << target;
    }
    EXPECT_EQ(declared("network_name_resolver")->documentation, "");
}

}  // namespace
