// The declared `visobj`, the sealed base of everything drawn: its layout and counts, its
// properties by form and field offset, the names removed with their texts, the member aliases,
// the constants, the members that depart from the common rules, and the event slots.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;


constexpr PropertyRow kProperties[] = {
    {"visible", "bool", 272, Reach::SetField},
    {"clipping_only", "bool", 273, Reach::Field},
    {"dirty", "bool", 274, Reach::Field},
    {"tint", "color", 275, Reach::SetField},
    {"shader_uniform1", "vec4", 280, Reach::Field},
    {"shader_uniform2", "vec4", 296, Reach::Field},
    {"shader_uniform3", "vec4", 312, Reach::Field},
    {"shader_uniform4", "vec4", 328, Reach::Field},
    {"blendmode", "int32", 344, Reach::Field},
    {"world_matrix", "mat4", 352, Reach::ReadOnlyField},
    {"transform", "transform", 0, Reach::Accessors},
    {"material", "material", 416, Reach::Field},
    {"effect", "effect", 424, Reach::SetField},
    {"hit_detection_mode", "int32", 432, Reach::Field},
    {"depth_testing", "int32", 436, Reach::Field},
    {"depth_writing", "int32", 440, Reach::Field},
    {"face_culling", "int32", 444, Reach::Field},
    {"clip_object", "visobj", 448, Reach::SetField},
    {"size", "vec3", 456, Reach::SetField},
    {"native", "vec3", 468, Reach::ReadOnlyField},
    {"position", "vec3", 480, Reach::SetField},
    {"scale", "vec3", 492, Reach::SetField},
    {"origin", "vec3", 504, Reach::SetField},
    {"rotation", "vec3", 0, Reach::Accessors},
    {"orientation", "quat", 0, Reach::Accessors},
    {"model_space_min", "vec3", 0, Reach::ReadOnlyGetter},
    {"model_space_max", "vec3", 0, Reach::ReadOnlyGetter},
    {"screen_space_min", "vec2", 0, Reach::ReadOnlyGetter},
    {"screen_space_max", "vec2", 0, Reach::ReadOnlyGetter},
    {"screen_space_clipped_min", "vec2", 0, Reach::ReadOnlyGetter},
    {"screen_space_clipped_max", "vec2", 0, Reach::ReadOnlyGetter},
    {"materials", "map", 560, Reach::Field},
};

TEST(Visobj, DeclaresItsPropertiesByFormAndOffset) {
    const object_model::ClassPtr visobj = declared("visobj");
    size_t withAccessors = 0;
    size_t withoutField = 0;
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(visobj, row);
        withAccessors += class_facts::hasSetter(row.reach) || class_facts::hasGetter(row.reach) ? 1 : 0;
        withoutField += row.reach == Reach::Accessors || row.reach == Reach::ReadOnlyGetter ? 1 : 0;
    }
    EXPECT_EQ(withAccessors, 17u);
    EXPECT_EQ(withoutField, 9u);
    // Four of them carry no documentation.
    for (const char* undocumented : {"world_matrix", "position", "scale", "materials"}) {
        EXPECT_EQ(visobj->properties.at(undocumented)->documentation, "") << undocumented;
    }
    EXPECT_NE(visobj->properties.at("tint")->documentation, "");
}

TEST(Visobj, KeepsItsRemovedPropertiesWithTheirTexts) {
    const std::map<std::string, std::string> expected = {
        {"use_eulers", "in 6.5"},
        {"disable_culling", "in 3.3"},
        {"color_mask", "in 3.3"},
        {"colour_mask", "in 3.3"},
        {"culled", "in 3.3"},
        {"skip_culling", "in 5.3"},
        {"hit_detection_group_aabb", "in 3.3"},
        {"hit_detection_group_bb", "in 3.3"},
        {"hit_detection_group_accurate", "in 3.3"},
        {"hit_detection_object_bb", "in 3.3"},
        {"margin", "in 3.3"},
        {"min", "in 6.0, use :k:prop:`screen_space_min<visobj.screen_space_min>` instead."},
        {"max", "in 6.0, use :k:prop:`screen_space_max<visobj.screen_space_max>` instead."},
        {"origin_x", "in 6.3, use :k:prop:`origin.x<visobj.origin>` instead."},
        {"origin_y", "in 6.3, use :k:prop:`origin.y<visobj.origin>` instead."},
        {"origin_z", "in 6.3, use :k:prop:`origin.z<visobj.origin>` instead."},
        {"rotate_x", "in 6.3, use :k:prop:`rotation.x<visobj.rotation>` instead."},
        {"rotate_y", "in 6.3, use :k:prop:`rotation.y<visobj.rotation>` instead."},
        {"rotate_z", "in 6.3, use :k:prop:`rotation.z<visobj.rotation>` instead."},
        {"scale_x", "in 6.3, use :k:prop:`scale.x<visobj.scale>` instead."},
        {"scale_y", "in 6.3, use :k:prop:`scale.y<visobj.scale>` instead."},
        {"scale_z", "in 6.3, use :k:prop:`scale.z<visobj.scale>` instead."},
        {"tint_r", "in 6.3, use :k:prop:`tint.r<visobj.tint>` instead."},
        {"tint_g", "in 6.3, use :k:prop:`tint.g<visobj.tint>` instead."},
        {"tint_b", "in 6.3, use :k:prop:`tint.b<visobj.tint>` instead."},
        {"tint_a", "in 6.3, use :k:prop:`tint.a<visobj.tint>` instead."},
        {"shader_uniform2_x", "in 6.3, use :k:prop:`shader_uniform2.x<visobj.shader_uniform2>` instead."},
        {"shader_uniform2_y", "in 6.3, use :k:prop:`shader_uniform2.y<visobj.shader_uniform2>` instead."},
        {"shader_uniform2_z", "in 6.3, use :k:prop:`shader_uniform2.z<visobj.shader_uniform2>` instead."},
        {"shader_uniform2_w", "in 6.3, use :k:prop:`shader_uniform2.w<visobj.shader_uniform2>` instead."},
    };
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : declared("visobj")->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->index, 0u) << name;
    }
    EXPECT_EQ(removed, class_facts::plain(expected));
}

TEST(Visobj, NamesTheComponentsOfItsVectorsAndItsConstants) {
    using Target = std::pair<std::string, std::string>;
    const std::map<std::string, Target> aliases = {
        {"width", {"size", "x"}},          {"height", {"size", "y"}},          {"depth", {"size", "z"}},
        {"native_width", {"native", "x"}}, {"native_height", {"native", "y"}}, {"native_depth", {"native", "z"}},
        {"x", {"position", "x"}},          {"y", {"position", "y"}},          {"z", {"position", "z"}},
        {"scale_width", {"scale", "x"}},   {"scale_height", {"scale", "y"}},  {"angle", {"rotation", "z"}},
    };
    const object_model::ClassPtr visobj = declared("visobj");
    EXPECT_EQ(visobj->aliases(), aliases);

    const std::map<std::string, int32_t> constants = {
        {"depth_off", 0},         {"depth_on", 1},
        {"depth_auto", 2},        {"cull_none", 0},
        {"cull_back", 1},         {"cull_front", 2},
        {"hit_detection_off", 0}, {"hit_detection_object_aabb", 1},
        {"hit_detection_object_bb", 2}, {"hit_detection_object_accurate", 3},
    };
    std::map<std::string, int32_t> declaredConstants;
    for (const auto& [name, constant] : visobj->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        declaredConstants.emplace(name, constant->value.toInt32());
    }
    EXPECT_EQ(declaredConstants, constants);
    // A constant and a removed property share a name, each in its own table.
    EXPECT_EQ(visobj->properties.at("hit_detection_object_bb")->removalText, "in 3.3");
}

constexpr const char kForTransform[] = "in 6.9, use :k:prop:`transform<visobj.transform>` property instead.";
constexpr const char kForHit[] = "in 3.4, use global :k:meth:`hit()<globals.hit>` method instead.";

const MemberRow kVisobjMembers[] = {
    // The conversions write into the vector they are given.
    {"system_to_local(vec3)", "bool", Visibility::Public, 0, "__ZN6engine6visobj15system_to_localEP4vec3", ""},
    {"local_to_system(vec3)", "bool", Visibility::Public, 0, "__ZN6engine6visobj15local_to_systemEP4vec3", ""},
    {"focus()", "visobj", Visibility::Public, Attribute::Static, "__ZN6engine6visobj5focusEv", ""},
    {"clear_focus()", "void", Visibility::Public, Attribute::Static, "__ZN6engine6visobj11clear_focusEv", ""},
    {"tl()", "vec2", Visibility::Public, Attribute::Constant, "__ZNK6engine6visobj2tlEv", ""},
    {"tr()", "vec2", Visibility::Public, Attribute::Constant, "__ZNK6engine6visobj2trEv", ""},
    {"bl()", "vec2", Visibility::Public, Attribute::Constant, "__ZNK6engine6visobj2blEv", ""},
    {"br()", "vec2", Visibility::Public, Attribute::Constant, "__ZNK6engine6visobj2brEv", ""},
    {"get_transform()", "transform", Visibility::Public, Attribute::Removed, "", kForTransform},
    {"set_transform(transform)", "void", Visibility::Public, Attribute::Removed, "", kForTransform},
    {"hit(vec2)", "list", Visibility::Public, Attribute::Removed, "", kForHit},
    {"hit(real32, real32)", "list", Visibility::Public, Attribute::Removed, "", kForHit},
    {"force_update_tint()", "void", Visibility::Public, Attribute::Removed, "", "in 3.4"},
    {"force_update_effect()", "void", Visibility::Public, Attribute::Removed, "", "in 3.4"},
};

TEST(Visobj, DeclaresItsDepartingMembers) {
    const object_model::ClassPtr visobj = declared("visobj");
    for (const MemberRow& row : kVisobjMembers) class_facts::expectMember(visobj, row);
    EXPECT_EQ(visobj->methodsByName.count("hit"), 2u);
}

TEST(Visobj, GivesEachEventTheNextSlotInDeclarationOrder) {
    const char* const events[] = {
        "on_focus",       "on_focus_gain",   "on_focus_lost",   "on_key_down",     "on_key_up",
        "on_key_press",   "on_mouse_enter",  "on_mouse_move",   "on_mouse_leave",  "on_mouse_down",
        "on_mouse_up",    "on_mouse_hwheel", "on_mouse_wheel",  "on_touch_down",   "on_touch_move",
        "on_touch_up",    "on_touch_cancel", "on_pen_hover",    "on_pen_down",     "on_pen_move",
        "on_pen_up",      "on_rotate_gesture", "on_zoom_gesture", "on_transfer_focus",
    };
    const object_model::ClassPtr visobj = declared("visobj");
    uint64_t slot = declared("stobj")->vTableTail;
    for (const char* name : events) {
        SCOPED_TRACE(name);
        ASSERT_EQ(visobj->methodsByName.count(name), 1u);
        const object_model::MethodPtr event = visobj->methodsByName.find(name)->second;
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration);
        EXPECT_EQ(event->vTableOffset, slot);
        slot += 8;
    }
    EXPECT_EQ(slot, visobj->vTableTail);
}

}  // namespace
