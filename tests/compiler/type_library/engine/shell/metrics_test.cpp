// The declared `metrics`, the counters of the running application: its read-only fields and the
// one a script may assign, the switches and counts that only accessors reach, the accessors that
// name the property, its one constant method, the further name of the frame count, the timings it
// no longer has with their notes, and its class text.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

const MemberRow kMetricsMembers[] = {
    {"write_ram_stats(string)", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine7metrics15write_ram_statsERK6string", ""},
    {"profile_begin(string)", "void", Visibility::Public, 0, "__ZN6engine7metrics13profile_beginERK6string", ""},
    {"profile_end(string)", "void", Visibility::Public, 0, "__ZN6engine7metrics11profile_endERK6string", ""},
    {"profile_immediate(string)", "void", Visibility::Public, 0, "__ZN6engine7metrics17profile_immediateERK6string",
     ""},
    {"___profiling___getter()", "bool", Visibility::Private, 0, "__ZNK6engine7metrics9profilingEv", ""},
    {"___profiling___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine7metrics9profilingEb", ""},
    {"___tracing___getter()", "bool", Visibility::Private, 0, "__ZNK6engine7metrics7tracingEv", ""},
    {"___tracing___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine7metrics7tracingEb", ""},
    {"___objects___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine7metrics7objectsEv", ""},
    {"___objects_in_object_hierarchy___getter()", "uint32", Visibility::Private, 0,
     "__ZNK6engine7metrics27objects_in_object_hierarchyEv", ""},
    {"___orphaned_objects___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine7metrics16orphaned_objectsEv",
     ""},
};

TEST(Metrics, DeclaresItsMembers) {
    const object_model::ClassPtr metrics = declared("metrics");
    for (const MemberRow& row : kMetricsMembers) class_facts::expectMember(metrics, row);
    for (const auto& [name, method] : metrics->methodsByName) {
        EXPECT_EQ(method->entersScript, 0u) << name;
        for (const auto& argument : method->arguments) EXPECT_EQ(argument.documentation, "") << name;
    }
}


constexpr PropertyRow kProperties[] = {
    {"cpu_usage", "real32", 272, Reach::ReadOnlyField},
    {"fps", "real32", 288, Reach::ReadOnlyField},
    {"texture_render_target_memory", "uint32", 312, Reach::ReadOnlyField},
    // The 8-byte counters start at the next multiple of 8.
    {"frame_count", "uint64", 320, Reach::ReadOnlyField},
    {"scene_tree_skipped_invisible_visobjs", "uint64", 344, Reach::ReadOnlyField},
    {"vertex_buffer_updates", "uint32", 380, Reach::ReadOnlyField},
    {"profiling_output", "string", 384, Reach::Field},
    {"profiling", "bool", 0, Reach::Accessors},
    {"tracing", "bool", 0, Reach::Accessors},
    {"objects", "uint32", 0, Reach::ReadOnlyGetter},
    {"orphaned_objects", "uint32", 0, Reach::ReadOnlyGetter},
};

TEST(Metrics, DeclaresItsPropertiesByFormAndOffset) {
    const object_model::ClassPtr metrics = declared("metrics");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(metrics, row);
    // Of the current properties only profiling_output, profiling and tracing may be assigned.
    std::set<std::string> writable;
    size_t fields = 0;
    for (const auto& [name, property] : metrics->properties) {
        if (!property->removalText.empty()) continue;
        if (!property->readOnly) writable.insert(name);
        fields += property->accessorOnly ? 0 : 1;
    }
    EXPECT_EQ(writable, (std::set<std::string>{"profiling", "profiling_output", "tracing"}));
    EXPECT_EQ(fields, 22u);
}

TEST(Metrics, NamesTheFrameCountTicks) {
    const object_model::ClassPtr metrics = declared("metrics");
    ASSERT_EQ(metrics->propertyAliases().size(), 1u);
    EXPECT_EQ(metrics->findProperty("ticks"), metrics->properties.at("frame_count"));
    EXPECT_EQ(metrics->findProperty("ticks")->getType(), library().findType("uint64"));
}

TEST(Metrics, KeepsTheTimingsItNoLongerHasWithTheirNotes) {
    constexpr const char kProfiling[] = "in 6.1, use program.metrics.profiling instead";
    const std::map<std::string, std::string> expected = {
        {"housekeeping_time", "in 4.18"},
        {"texture_cache_length", "in 6.1"},
        {"engine_pre_script_time", kProfiling},
        {"script_time", kProfiling},
        {"engine_post_script_time", kProfiling},
        {"on_tick_time", kProfiling},
        {"scenetree_process_time", kProfiling},
        {"pre_render_time", kProfiling},
        {"render_time", kProfiling},
        {"idle_time", kProfiling},
    };
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : declared("metrics")->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_TRUE(property->accessorOnly) << name;
    }
    EXPECT_EQ(removed, expected);
}

TEST(Metrics, IsFoundInsideProgramAndShowsTheFrameRateInItsText) {
    const object_model::ClassPtr metrics = declared("metrics");
    EXPECT_EQ(metrics->singletonName, "");
    EXPECT_EQ(declared("program")->properties.at("metrics")->getType(), library().findType("metrics"));
    EXPECT_TRUE(metrics->documentation.ends_with("println(\"Current FPS = \" + program.metrics.fps)"))
        << metrics->documentation;
}

}  // namespace
