// The declared `model`: its two settings as plain fields after the visobj part and its file,
// skeleton and animation objects through the engine; the removed texture listing, the methods
// whose marks or types stand out, the one symbol that takes a text by pointer; the four events in
// the slots after visobj's; the load flags, skeleton modes and material origins; the texts it
// quotes.
#include <gtest/gtest.h>

#include <map>
#include <set>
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

// Shorthand for the lookup by name, on which `own` below also builds.
object_model::ClassPtr model() { return declared("model"); }

// Finds a method by its full signature in the class itself, leaving out the bases, so an inherited
// method of the same signature does not count. The argument types are part of the key:
// `num_vertices()` and `num_vertices(uint32)` are different methods.
object_model::MethodPtr own(const char* signature) {
    return model()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// Two rows have real offsets: the bool at 736 and copy_animation at 744, the next multiple of 8
// after it. The zeros in the other rows mean that there is no field, since those values come from
// the engine through accessors. The skeleton and the animation player can be read but not
// replaced, while the animation map can be assigned.
constexpr PropertyRow kProperties[] = {
    {"filename", "string", 0, Reach::Accessors},
    {"async_textures", "bool", 736, Reach::Field},
    {"copy_animation", "model", 744, Reach::Field},
    {"skeleton", "skeleton", 0, Reach::ReadOnlyGetter},
    {"animation_player", "animation_player", 0, Reach::ReadOnlyGetter},
    {"animation_map", "animation_map", 0, Reach::Accessors},
};

// Each row is also checked for a text, which the table has no column for.
TEST(Model, HoldsItsSettingsAfterTheVisobjPartAndItsObjectsInTheEngine) {
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(model(), row);
        EXPECT_NE(model()->properties.at(row.name)->documentation, "") << row.name;
    }
    // Ties the first field to the end of the base by comparison, so this line stays true if visobj
    // grows, while the literal 736 in the table would have to be changed.
    EXPECT_EQ(model()->properties.at("async_textures")->index, declared("visobj")->size);
    EXPECT_TRUE(model()->properties.at("async_textures")->documentation.starts_with("Default: false"));
    EXPECT_TRUE(model()->propertyAliases().empty());
}

// A `string` argument appears in three forms that the signatures cannot tell apart: by value in
// the filename setter, `E6string`; by pointer in skinned_bone_index, `EP6string`; and by constant
// reference in create_and_save_schema, `ERK6string`. A call built on the wrong form would pass the
// wrong thing, so the symbols are compared whole. enum_textures has lost its symbol but keeps its
// `list` result and its constant mark, unlike the removed methods of mesh, which return void.
const MemberRow kMembers[] = {
    {"___filename___getter()", "string", Visibility::Private, 0, "__ZNK6engine5model8filenameEv", ""},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine5model8filenameE6string", ""},
    {"___skeleton___getter()", "skeleton", Visibility::Private, 0, "__ZNK6engine5model8skeletonEv", ""},
    {"___animation_player___getter()", "animation_player", Visibility::Private, 0,
     "__ZNK6engine5model16animation_playerEv", ""},
    {"___animation_map___setter(animation_map)", "void", Visibility::Private, 0,
     "__ZN6engine5model13animation_mapEP13animation_map", ""},
    {"skinned_bone_index(string)", "uint32", Visibility::Public, Attribute::Constant,
     "__ZNK6engine5model18skinned_bone_indexEP6string", ""},
    {"enum_textures()", "list", Visibility::Public, Attribute::Constant | Attribute::Removed, "",
     "in 6.7, use :k:meth:`get_texture_filename <model.get_texture_filename>` instead"},
    {"get_skeleton_format()", "string", Visibility::Public, 0, "__ZN6engine5model19get_skeleton_formatEv", ""},
    {"create_and_save_schema(string)", "void", Visibility::Public, Attribute::Constant,
     "__ZNK6engine5model22create_and_save_schemaERK6string", ""},
    {"get_supported_extensions(bool, bool)", "string", Visibility::Public, Attribute::Static,
     "__ZN6engine5model24get_supported_extensionsEbb", ""},
    {"get_resource_extension()", "string", Visibility::Public, Attribute::Static,
     "__ZN6engine5model22get_resource_extensionEv", ""},
    {"get_material_origin(uint32)", "int32", Visibility::Public, Attribute::Constant,
     "__ZNK6engine5model19get_material_originEj", ""},
    {"set_material_origin(uint32, uint32)", "void", Visibility::Public, 0,
     "__ZN6engine5model19set_material_originEjj", ""},
    {"set_diffuse_color(uint32, color)", "void", Visibility::Public, 0,
     "__ZN6engine5model17set_diffuse_colorEjRK5color", ""},
    {"skinned_bind_pose(uint32)", "mat4", Visibility::Public, Attribute::Constant,
     "__ZNK6engine5model17skinned_bind_poseEj", ""},
    {"on_skeleton_assigned()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine5model20on_skeleton_assignedEv", ""},
    {"on_animation_event(string, real32)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine5model18on_animation_eventERK6stringf", ""},
};

// The texts are checked apart from the rows: a removed method has its note but no documentation,
// and of the two skinned bone lookups one has a text and the other has none.
TEST(Model, DeclaresItsMembersWithTheirSymbolsAndMarks) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(model(), row);
    EXPECT_EQ(model()->vTableGetter->engineSymbol, "__ZN6engine5model19___get_model_vTableEv");
    EXPECT_EQ(model()->methodsByName.count("___get_model_vTable"), 0u);
    EXPECT_EQ(own("enum_textures()")->documentation, "");
    EXPECT_EQ(own("skinned_bone_name(uint32)")->documentation, "");
    EXPECT_NE(own("skinned_bone_parent(uint32)")->documentation, "");
}

// Each name must have exactly two overloads, one for the whole model and one for a single mesh.
// Both return uint32 and have the constant mark and no other, since the attributes are compared as
// a whole.
TEST(Model, CountsItsPrimitivesAndVerticesWholeAndPerMesh) {
    for (const char* name : {"num_primitives", "num_vertices"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> signatures;
        // The map by name can hold several methods under one key, so the whole range is walked
        // instead of taking the first match.
        const auto [begin, end] = model()->methodsByName.equal_range(name);
        for (auto it = begin; it != end; ++it) {
            signatures.push_back(it->second->getSignature());
            EXPECT_EQ(it->second->getReturnType(), library().findType("uint32"));
            EXPECT_EQ(it->second->attributes, Attribute::Constant);
        }
        const std::string whole = std::string(name) + "()";
        const std::string perMesh = std::string(name) + "(uint32)";
        // Two vectors are compared, so order counts as well as content: the form without arguments
        // has to come before the one with the mesh index, and a third overload would fail.
        EXPECT_EQ(signatures, (std::vector<std::string>{whole, perMesh}));
        // The map by signature and the search must give the same method object, not two equal
        // ones.
        EXPECT_EQ(model()->methodsBySignature.at(whole), own(whole.c_str()));
        EXPECT_EQ(own(perMesh.c_str())->arguments.at(0).name, "mesh_index");
    }
}

// Slots are 8 bytes apart and begin where the table of visobj ends, at 224. on_animation_event at
// 240 is therefore the third: (240 - 224) / 8 = 2 slots before it. Adding an event to visobj would
// move all four offsets.
TEST(Model, RaisesItsEventsInTheSlotsAfterVisobjsAndNotGlobally) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {{"on_skeleton_assigned()", 224},
                                                                 {"on_animation_event(string, real32)", 240},
                                                                 {"on_pre_animate()", 232},
                                                                 {"on_post_animate()", 248}};
    for (const auto& [signature, offset] : slots) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = own(signature);
        ASSERT_TRUE(event);
        // The comparison is for equality, so an event that also had another mark, such as
        // constant, would fail.
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration);
        EXPECT_EQ(event->vTableOffset, offset);
        EXPECT_NE(event->documentation, "");
        // A global event with the same signature may exist; what is ruled out is that it is this
        // very method.
        EXPECT_NE(library().findGlobalEvent(signature), event);
    }
    EXPECT_EQ(declared("visobj")->vTableTail, 224u);
    const object_model::MethodPtr animationEvent = own("on_animation_event(string, real32)");
    EXPECT_EQ(animationEvent->arguments.at(0).documentation, "The name of the event");
    EXPECT_EQ(animationEvent->arguments.at(1).documentation,
              "The frame it happened on (for subframe precision, if desired)");
    EXPECT_EQ(own("show_skeleton(int32)")->arguments.at(0).documentation, "The skeleton_mode constant, see above.");
}

// The constants fall into three groups by the prefix of their names, and each group is compared
// with its full expected content. A new constant with neither prefix is taken for a load flag and
// has to be a single bit.
TEST(Model, NumbersItsLoadFlagsAsBitsAndItsModesAndOriginsInSequence) {
    std::set<int32_t> flags;
    std::map<std::string, int32_t> modes;
    std::map<std::string, uint32_t> origins;
    for (const auto& [name, constant] : model()->constants) {
        SCOPED_TRACE(name);
        if (name.starts_with("mat_")) {
            EXPECT_EQ(constant->value.type(), core::Var::UInt32);
            EXPECT_EQ(constant->documentation, "");
            origins.emplace(name, constant->value.toUInt32());
            // The origins are unsigned and have no text, so they must leave the loop before the
            // checks for signed, documented constants below.
            continue;
        }
        EXPECT_EQ(constant->value.type(), core::Var::Int32);
        EXPECT_NE(constant->documentation, "");
        if (name.starts_with("skeleton_mode_")) {
            modes.emplace(name, constant->value.toInt32());
        } else {
            flags.insert(constant->value.toInt32());
        }
    }
    // Fourteen single bits, 1 to 8192, each its own.
    std::set<int32_t> bits;
    // Doubling from 1 reaches 8192, which is 2 to the power 13, and stops at 16384, so the set has
    // fourteen members. A missing bit or a combined value such as 3 among the flags makes the two
    // sets differ.
    for (int32_t bit = 1; bit <= 8192; bit <<= 1) bits.insert(bit);
    EXPECT_EQ(flags, bits);
    // The set holds values without names, so this line ties one name to its bit: triangulate is
    // the third, 1 << 2 = 4.
    EXPECT_EQ(model()->constants.at("triangulate")->value.toInt32(), 4);
    // Here names and values are compared together, so swapping two modes fails even though the set
    // of numbers stays the same.
    EXPECT_EQ(modes, (std::map<std::string, int32_t>{
                         {"skeleton_mode_skin", 0}, {"skeleton_mode_bones", 1}, {"skeleton_mode_matrices", 2}}));
    EXPECT_EQ(origins, (std::map<std::string, uint32_t>{
                           {"mat_source", 0}, {"mat_overwritten", 1}, {"mat_additional", 2}, {"mat_unknown", 3}}));
}

// The opening is compared at the start of the text, including the blank lines between its
// paragraphs. The other passages may stand anywhere and in any order, so text can be added around
// them.
TEST(Model, QuotesTheOpeningAndTheRulesOfItsText) {
    const std::string& text = model()->documentation;
    EXPECT_TRUE(text.starts_with(
        "Object that represents a 3d model. Is usually imported from an .fbx, .gltf or other file using the "
        ":program:`model converter`.\n\nIf skinned, contains a :k:class:`skeleton <skeleton>`, a default "
        ":k:class:`animation_player <animation_player>` and a default :k:class:`animation_map <animation_map>`\n\n"));
    // The headings are searched with their line breaks and their underline, so the words alone
    // within a sentence would not match.
    for (const char* quoted :
         {".. _model_resource:\n\n.. code-block:: yaml\n", "\nSkeleton Format Resource\n------------------------\n",
          "These corrections are applied after all :k:class:`animation_builders <animation_builder>` have been run.",
          "This correction transform is multiplied by the source animation bone transform, and the result is the "
          "destination bone transform.",
          "The transform is used for the named bone and all its children until a descendant specifies a different "
          "one.",
          "\nGeneric properties\n------------------\n"}) {
        EXPECT_NE(text.find(quoted), std::string::npos) << quoted;
    }
}

}  // namespace
