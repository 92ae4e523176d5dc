// The declared `resources`: the mode of cache making without a field, read and written through the
// engine's accessors; the members with their symbols and constant marks; the three removed methods
// beside their replacements, with their notes and no symbols; the modes numbered out of their
// order; sealed and without constructors.
#include <gtest/gtest.h>

#include <map>
#include <set>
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

object_model::ClassPtr resources() { return declared("resources"); }

TEST(Resources, ReadsAndWritesTheModeOfCacheMakingThroughTheEngine) {
    class_facts::expectProperty(resources(), {"create_caches", "int32", 0, Reach::Accessors});
    const MemberRow accessors[] = {
        {"___create_caches___getter()", "int32", Visibility::Private, 0, "__ZNK6engine9resources13create_cachesEv",
         ""},
        {"___create_caches___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine9resources13create_cachesEi",
         ""},
    };
    for (const MemberRow& row : accessors) class_facts::expectMember(resources(), row);
    // Its text names the three modes by their constants.
    const std::string& text = resources()->properties.at("create_caches")->documentation;
    for (const char* mode : {"create_caches_default", "create_caches_enabled", "create_caches_disabled"}) {
        EXPECT_NE(text.find(std::string("resources::") + mode), std::string::npos) << mode;
    }
}

constexpr const char kCheckReloadAll[] = "in 6.6, use :k:meth:`check_recache_all<resources.check_recache_all>` instead";
constexpr const char kContinuousCheckReload[] =
    "in 6.6, use :k:meth:`enable_continuous_recache_checking<resources.enable_continuous_recache_checking>` instead";
constexpr const char kReloadedPaths[] = "in 6.6, use :k:meth:`get_recached_paths<resources.get_recached_paths>` instead";

const MemberRow kResourcesMembers[] = {
    {"set_project_root(string, bool)", "void", Visibility::Public, 0,
     "__ZN6engine9resources16set_project_rootERK6stringb", ""},
    {"get_project_root()", "string", Visibility::Public, 0, "__ZN6engine9resources16get_project_rootEv", ""},
    {"log_resource(string, string)", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9resources12log_resourceERK6stringRK6string", ""},
    {"log_loaded_resources()", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9resources20log_loaded_resourcesEv", ""},
    {"unload_unused_resources()", "uint32", Visibility::Public, 0, "__ZN6engine9resources23unload_unused_resourcesEv",
     ""},
    {"delete_caches()", "void", Visibility::Public, 0, "__ZN6engine9resources13delete_cachesEv", ""},
    {"cache_resource(string)", "bool", Visibility::Public, 0, "__ZN6engine9resources14cache_resourceERK6string", ""},
    {"cache_all()", "bool", Visibility::Public, 0, "__ZN6engine9resources9cache_allEv", ""},
    {"delete_sources()", "void", Visibility::Public, 0, "__ZN6engine9resources14delete_sourcesEv", ""},
    {"write_package_txt()", "void", Visibility::Public, 0, "__ZN6engine9resources17write_package_txtEv", ""},
    {"check_recache_all()", "void", Visibility::Public, 0, "__ZN6engine9resources17check_recache_allEv", ""},
    {"enable_continuous_recache_checking(bool)", "void", Visibility::Public, 0,
     "__ZN6engine9resources34enable_continuous_recache_checkingEb", ""},
    {"get_recached_paths()", "list", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9resources18get_recached_pathsEv", ""},
    {"make_display_filename(string)", "string", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9resources21make_display_filenameERK6string", ""},
    {"get_resource_extension(string)", "string", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9resources22get_resource_extensionERK6string", ""},
    {"get_thumbnail_filename(string)", "string", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9resources22get_thumbnail_filenameERK6string", ""},
    {"check_reload_all()", "void", Visibility::Public, Attribute::Removed, "", kCheckReloadAll},
    {"enable_continuous_check_reload(bool)", "void", Visibility::Public, Attribute::Removed, "",
     kContinuousCheckReload},
    {"get_reloaded_paths()", "list", Visibility::Public, Attribute::Constant | Attribute::Removed, "", kReloadedPaths},
};

TEST(Resources, DeclaresItsMembersWithTheirSymbolsAndRemovalNotes) {
    for (const MemberRow& row : kResourcesMembers) class_facts::expectMember(resources(), row);
    EXPECT_EQ(resources()->vTableGetter->engineSymbol, "__ZN6engine9resources23___get_resources_vTableEv");
    for (const char* removed : {"check_reload_all()", "enable_continuous_check_reload(bool)", "get_reloaded_paths()"}) {
        EXPECT_EQ(resources()->findMethod(removed, object_model::ChainMode::OwnOnly)->documentation, "") << removed;
    }
}

TEST(Resources, KeepsTheRemovedReloadSwitchBesideItsReplacementOfTheSameParameters) {
    const auto removed =
        resources()->findMethod("enable_continuous_check_reload(bool)", object_model::ChainMode::OwnOnly);
    const auto live =
        resources()->findMethod("enable_continuous_recache_checking(bool)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(removed);
    ASSERT_TRUE(live);
    EXPECT_EQ(removed->arguments.at(0).name, live->arguments.at(0).name);
    EXPECT_FALSE(live->has(Attribute::Removed));
}

TEST(Resources, IsTheEnginesSealedObjectWithoutConstructors) {
    EXPECT_TRUE(resources()->sealed);
    for (const char* generated : {"___aconstructor", "___bconstructor", "___destructor"}) {
        EXPECT_EQ(resources()->methodsByName.count(generated), 0u) << generated;
    }
}

TEST(Resources, NumbersItsModesOutOfTheirOrder) {
    const std::map<std::string, int32_t> expected = {
        {"create_caches_default", 0}, {"create_caches_disabled", 1}, {"create_caches_enabled", 2}};
    std::map<std::string, int32_t> modes;
    for (const auto& [name, constant] : resources()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        modes.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(modes, expected);
    EXPECT_EQ(resources()->constants.at("create_caches_disabled")->documentation,
              "Caching is disabled; useful for testing.");
}

}  // namespace
