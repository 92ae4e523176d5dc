// The declared `tuning`: eleven plain fields, of which only the frame dropping is assigned through
// the engine, the five removed settings with their texts, and a method map of the texture-cache
// flush and that setter alone (sealed, no constructors, constants or events).
#include <gtest/gtest.h>

#include <map>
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
namespace Visibility = object_model::Visibility;

// Offsets run in steps of four bytes from 272 to 312, the `bool` at 304 included: it is followed
// by a `uint32`, which starts at the next multiple of four, 308. A setting inserted in the middle
// therefore moves the offsets of those after it.
TEST(Tuning, HoldsItsSettingsAsWritableFields) {
    // The name is the key into the properties, the type is looked up in the library by its name,
    // and the offset is compared with the property's `index`.
    struct Row {
        const char* name;
        const char* type;
        uint64_t offset;
    };
    const Row rows[] = {
        {"reclaim_raw_files_in_frames", "uint32", 272},
        {"reclaim_unpacked_files_in_frames", "uint32", 276},
        {"audio_stream_buffer_size", "int32", 280},
        {"audio_number_of_dsp_buffers", "int32", 284},
        {"drop_frames", "int32", 288},
        {"audio_software_channels", "int32", 292},
        {"audio_dsp_resampler", "int32", 296},
        {"max_atlas_entry_size", "uint32", 300},
        {"warn_synchronous_image_loading", "bool", 304},
        {"texture_memory_emergency_limit", "uint32", 308},
        {"texture_memory_usage_target", "uint32", 312},
    };
    const object_model::ClassPtr tuning = declared("tuning");
    // A name that the class lacks makes `at` throw, which ends the test at that row; a wrong value
    // is only reported and the remaining rows are still checked.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const object_model::PropertyPtr property = tuning->properties.at(row.name);
        EXPECT_EQ(property->getType(), library().findType(row.type));
        EXPECT_EQ(property->index, row.offset);
        EXPECT_FALSE(property->readOnly);
        EXPECT_FALSE(property->accessorOnly);
        EXPECT_EQ(property->getterSignature, "");
        // The name is wrapped in a `std::string` because comparing two `const char*` would compare
        // addresses. The expected signature is the one that `kTuningMembers` lists for the setter.
        EXPECT_EQ(property->setterSignature,
                  std::string(row.name) == "drop_frames" ? "___drop_frames___setter(int32)" : "");
        EXPECT_EQ(property->removalText, "");
        EXPECT_NE(property->documentation, "");
    }
    // The last field, a uint32, ends within the object.
    EXPECT_LE(tuning->properties.at("texture_memory_usage_target")->index + 4, tuning->size);
    EXPECT_EQ(tuning->properties.at("max_atlas_entry_size")->documentation,
              "Images larger than this get a texture unit of their own instead of sharing an atlas with smaller "
              "textures. The default is 512. A temporary measure until the texture cache is repaired.");
}

TEST(Tuning, KeepsItsRemovedSettingsWithTheirTexts) {
    const std::map<std::string, std::string> expected = {
        {"async_delay_when_empty", "in 5.19"}, {"async_delay_between_requests", "in 5.19"},
        {"target_fps", "in 3.3"},              {"background_fps", "in 3.3"},
        {"touch_events_per_frame_limit", "in 3.3"},
    };
    std::map<std::string, std::string> removed;
    // Walking the class instead of the expected names means that a removed setting nobody listed
    // here fails the comparison below as well.
    for (const auto& [name, property] : declared("tuning")->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        // A removed setting keeps its name and its text but has no storage, hence the type `void`
        // and the offset 0.
        EXPECT_EQ(property->index, 0u) << name;
    }
    EXPECT_EQ(removed, expected);
}

// The columns are signature, return type, visibility, attributes, engine symbol and removal text.
// In a symbol the length stands before each name, as in `6tuning` and `11drop_frames`, so a
// renamed method needs its number adjusted too.
const MemberRow kTuningMembers[] = {
    {"flush_texture_cache()", "void", Visibility::Public, 0, "__ZN6engine6tuning19flush_texture_cacheEv", ""},
    {"___drop_frames___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine6tuning11drop_framesEi", ""},
};

TEST(Tuning, HasTheCacheFlushAndTheFrameDroppingSetterAlone) {
    const object_model::ClassPtr tuning = declared("tuning");
    for (const MemberRow& row : kTuningMembers) class_facts::expectMember(tuning, row);
    // The vector is compared in the order in which the class yields its methods, and a third
    // method would make it too long.
    std::vector<std::string> methods;
    for (const auto& [name, method] : tuning->methodsByName) {
        methods.push_back(method->getSignature());
        EXPECT_EQ(method->entersScript, 0u) << name;
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"___drop_frames___setter(int32)", "flush_texture_cache()"}));
    // The getter of the virtual table hangs on the class itself and is not among `methodsByName`,
    // so the list above does not cover it.
    EXPECT_EQ(tuning->vTableGetter->engineSymbol, "__ZN6engine6tuning20___get_tuning_vTableEv");
}

}  // namespace
