// The declared `skeleton`: its three plain fields and the animated time read (and set) through
// the engine's private accessors, every method with its engine symbol (the name of a bone and a
// model-space matrix passed by pointer), one method per name, the static list of extensions, and
// the three removed methods with their notes.
#include <gtest/gtest.h>

#include <set>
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

// Compares the declared class with a table of its methods and a shorter one of its properties. The
// two belong together: a property reached through accessors has no field offset, and the private
// methods that serve it stand as rows in the method table. After the rows, the tests look at the
// set of methods as a whole, for repeated names and for static members, and then at a selection of
// texts. A method that is added, removed or renamed needs its row changed, and perhaps the lookups
// by signature in the last test.
constexpr auto kConstant = Attribute::Constant;
constexpr auto kPublic = Visibility::Public;

// Looks the class up by name at each call, so the tests can use the result in place and the lambda
// of the last test needs no capture.
object_model::ClassPtr skeleton() { return declared("skeleton"); }

// The kind of reach tells whether a script can write the value: animation_seconds has a getter and
// a setter, while animation_delta_seconds has just a getter and so is read-only.
TEST(Skeleton, ReadsItsAnimatedTimeThroughTheEngine) {
    // The two times have 0 as their offset because they are reached by calls. The real fields are
    // at 288, 292 and 293, the two bools lying side by side after the real32.
    const PropertyRow rows[] = {
        {"tempo", "real32", 288, Reach::Field},
        {"is_paused", "bool", 292, Reach::Field},
        {"animation_seconds", "real64", 0, Reach::Accessors},
        {"animation_delta_seconds", "real64", 0, Reach::ReadOnlyGetter},
        {"is_debugging", "bool", 293, Reach::Field},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(skeleton(), row);
    EXPECT_EQ(skeleton()->properties.at("animation_seconds")->documentation,
              "The accumulated time the skeleton has been animated. Pauses with pause and slows with tempo.");
}

// A row gives signature, result, visibility, attributes, engine symbol and removal note. The
// symbol says more than the signature: bone_index(string) ends in EP6string, a pointer, but
// get_animation_length(string) in ERK6string, a const reference. In the same way uint32 is j, bool
// is b, real32 is f and real64 is d. Getter and setter share one engine name and differ by
// ZNK...Ev against ZN...Ed. The private getters have no Constant attribute although their symbols
// are const, and a static member shows in its attribute alone, as the symbol has no mark for it.
const MemberRow kSkeletonMembers[] = {
    // The accessors: the readers are const members, the writer takes its value by value.
    {"___animation_seconds___getter()", "real64", Visibility::Private, 0,
     "__ZNK6engine8skeleton17animation_secondsEv", ""},
    {"___animation_seconds___setter(real64)", "void", Visibility::Private, 0,
     "__ZN6engine8skeleton17animation_secondsEd", ""},
    {"___animation_delta_seconds___getter()", "real64", Visibility::Private, 0,
     "__ZNK6engine8skeleton23animation_delta_secondsEv", ""},
    {"get_filename()", "string", kPublic, kConstant, "__ZNK6engine8skeleton12get_filenameEv", ""},
    {"get_descriptor()", "string", kPublic, kConstant, "__ZNK6engine8skeleton14get_descriptorEv", ""},
    {"is_inlined_resource()", "bool", kPublic, kConstant, "__ZNK6engine8skeleton19is_inlined_resourceEv", ""},
    {"num_bones()", "uint32", kPublic, 0, "__ZN6engine8skeleton9num_bonesEv", ""},
    {"bone_name(uint32)", "string", kPublic, kConstant, "__ZNK6engine8skeleton9bone_nameEj", ""},
    // The name is passed by pointer.
    {"bone_index(string)", "uint32", kPublic, kConstant, "__ZNK6engine8skeleton10bone_indexEP6string", ""},
    {"bone_parent(uint32)", "uint32", kPublic, kConstant, "__ZNK6engine8skeleton11bone_parentEj", ""},
    {"bone_children(uint32)", "list", kPublic, kConstant, "__ZNK6engine8skeleton13bone_childrenEj", ""},
    {"get_bone_matrix(uint32)", "mat4", kPublic, 0, "__ZN6engine8skeleton15get_bone_matrixEj", ""},
    // The matrix is passed by pointer.
    {"set_bone_matrix(uint32, mat4)", "void", kPublic, 0, "__ZN6engine8skeleton15set_bone_matrixEjP4mat4", ""},
    {"get_local_rotation(uint32)", "quat", kPublic, kConstant, "__ZNK6engine8skeleton18get_local_rotationEj", ""},
    {"set_local_rotation(uint32, quat)", "void", kPublic, 0, "__ZN6engine8skeleton18set_local_rotationEjRK4quat", ""},
    {"get_local_translation(uint32)", "vec3", kPublic, kConstant, "__ZNK6engine8skeleton21get_local_translationEj",
     ""},
    {"set_local_translation(uint32, vec3)", "void", kPublic, 0,
     "__ZN6engine8skeleton21set_local_translationEjRK4vec3", ""},
    {"get_local_scale(uint32)", "vec3", kPublic, kConstant, "__ZNK6engine8skeleton15get_local_scaleEj", ""},
    {"set_local_scale(uint32, vec3)", "void", kPublic, 0, "__ZN6engine8skeleton15set_local_scaleEjRK4vec3", ""},
    {"set_local_transform(uint32, transform)", "void", kPublic, 0,
     "__ZN6engine8skeleton19set_local_transformEjRK9transform", ""},
    {"get_local_transform(uint32)", "transform", kPublic, kConstant, "__ZNK6engine8skeleton19get_local_transformEj",
     ""},
    {"get_default_pose(uint32)", "mat4", kPublic, kConstant, "__ZNK6engine8skeleton16get_default_poseEj", ""},
    {"get_local_default_pose_translation(uint32)", "vec3", kPublic, kConstant,
     "__ZNK6engine8skeleton34get_local_default_pose_translationEj", ""},
    {"get_local_default_pose(uint32)", "mat4", kPublic, kConstant, "__ZNK6engine8skeleton22get_local_default_poseEj",
     ""},
    {"set_constraint(uint32, bool)", "void", kPublic, 0, "__ZN6engine8skeleton14set_constraintEjb", ""},
    {"bone_size(uint32)", "real32", kPublic, kConstant, "__ZNK6engine8skeleton9bone_sizeEj", ""},
    {"get_animation_debugging()", "list", kPublic, kConstant, "__ZNK6engine8skeleton23get_animation_debuggingEv", ""},
    {"enable_root_motion(bool)", "void", kPublic, 0, "__ZN6engine8skeleton18enable_root_motionEb", ""},
    {"reset_root_motion()", "void", kPublic, 0, "__ZN6engine8skeleton17reset_root_motionEv", ""},
    {"is_root_motion_enabled()", "bool", kPublic, kConstant, "__ZNK6engine8skeleton22is_root_motion_enabledEv", ""},
    {"enum_animation_keys()", "list", kPublic, kConstant, "__ZNK6engine8skeleton19enum_animation_keysEv", ""},
    {"get_animation_length(string)", "real32", kPublic, kConstant,
     "__ZNK6engine8skeleton20get_animation_lengthERK6string", ""},
    {"save_as(string)", "bool", kPublic, 0, "__ZN6engine8skeleton7save_asERK6string", ""},
    {"get_supported_extensions(bool, bool)", "string", kPublic, Attribute::Static,
     "__ZN6engine8skeleton24get_supported_extensionsEbb", ""},
    {"set_preview_animation(string)", "list", kPublic, 0, "__ZN6engine8skeleton21set_preview_animationERK6string",
     ""},
    {"get_preview_animation()", "string", kPublic, kConstant, "__ZNK6engine8skeleton21get_preview_animationEv", ""},
    {"set_preview_animation_fraction(real32)", "void", kPublic, 0,
     "__ZN6engine8skeleton30set_preview_animation_fractionEf", ""},
    {"get_preview_animation_fraction()", "real32", kPublic, kConstant,
     "__ZNK6engine8skeleton30get_preview_animation_fractionEv", ""},
    {"get_preview_animation_synchronization_fraction()", "real32", kPublic, kConstant,
     "__ZNK6engine8skeleton46get_preview_animation_synchronization_fractionEv", ""},
    {"enum_preview_animations()", "list", kPublic, kConstant, "__ZNK6engine8skeleton23enum_preview_animationsEv", ""},
    {"bone_matrix(uint32)", "mat4", kPublic, Attribute::Removed, "",
     "in 6.3, use :k:meth:`get_bone_matrix<skeleton.get_bone_matrix>` instead"},
    {"get_bind_pose(uint32)", "mat4", kPublic, kConstant | Attribute::Removed, "",
     "in 6.6, use :k:meth:`get_default_pose<skeleton.get_default_pose>` instead"},
    {"get_local_bind_pose_translation(uint32)", "vec3", kPublic, kConstant | Attribute::Removed, "",
     "in 6.6, use :k:meth:`get_local_default_pose_translation<skeleton.get_local_default_pose_translation>` instead"},
};

// Removed methods go through the same loop as the others: their rows have an empty symbol and a
// note naming the version and the replacement. Constant and Removed are combined with a bitwise or
// where both hold.
TEST(Skeleton, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kSkeletonMembers) class_facts::expectMember(skeleton(), row);
    EXPECT_EQ(skeleton()->vTableGetter->engineSymbol, "__ZN6engine8skeleton22___get_skeleton_vTableEv");
}

// Looks for overloads in two ways: by counting names over the declared methods, and by asking for
// one particular signature. That second lookup uses DerivedFirst, so the vec3 form of
// set_local_rotation must not come from a base either.
TEST(Skeleton, DeclaresEachMethodNameOnce) {
    std::set<std::string> names;
    for (const auto& [name, method] : skeleton()->methodsByName) {
        // insert reports false for a name it already holds, so a second entry under the same name
        // fails and is named in the message.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // No other overload takes a vector for a rotation.
    EXPECT_FALSE(skeleton()->findMethod("set_local_rotation(uint32, vec3)", object_model::ChainMode::DerivedFirst));
    // Only the list of extensions is asked of the class.
    for (const auto& [name, method] : skeleton()->methodsByName) {
        // Generated methods are not part of the rule about static members, so they are passed over
        // before it is applied.
        if (method->has(Attribute::Generated)) continue;
        // Comparing two truth values checks both directions: get_supported_extensions has to be
        // static, and any other method, such as save_as, must not be. The key is the bare name,
        // without the argument list that findMethod takes.
        EXPECT_EQ(method->has(Attribute::Static), name == "get_supported_extensions") << name;
    }
}

TEST(Skeleton, DocumentsItsMethodsAndTheirArguments) {
    // Takes the full signature with its argument types, spelled as in kSkeletonMembers, and looks
    // in the class itself without its bases.
    const auto member = [](const char* signature) {
        return skeleton()->findMethod(signature, object_model::ChainMode::OwnOnly);
    };
    EXPECT_EQ(member("bone_name(uint32)")->documentation, "");
    EXPECT_EQ(member("save_as(string)")->documentation,
              "Saves out the current skeleton to this filename.\n"
              "This is good for example when first importing a new model, since it needs a skeleton.\n"
              "\n"
              "Note that this does NOT make the model use the new skeleton.\n"
              "You'll have to follow up with a load to make it actually use that skeleton.");
    // Index 0 is the first of the two bool arguments, which the signature alone does not tell
    // apart.
    EXPECT_EQ(member("get_supported_extensions(bool, bool)")->arguments.at(0).documentation,
              "Include the native extensions ``.kskel``");
    EXPECT_EQ(member("set_preview_animation(string)")->arguments.at(0).documentation, "The animation keyname");
    // Index 1 is the matrix, after the bone's index; an argument without a text has an empty
    // string.
    EXPECT_EQ(member("set_bone_matrix(uint32, mat4)")->arguments.at(1).documentation, "");
    // The advice on what to use instead belongs to the removal note in the method's row, so the
    // documentation itself has to stay empty.
    for (const char* removed : {"bone_matrix(uint32)", "get_bind_pose(uint32)",
                                "get_local_bind_pose_translation(uint32)"}) {
        EXPECT_EQ(member(removed)->documentation, "") << removed;
    }
}

}  // namespace
