// The declaration of the engine class `animation_twist`, the inverse-kinematics node that drives
// a twist bone procedurally, and its two twist types. The axes are the global axis indices, so
// they are plain unsigned numbers. Scripts make these nodes, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Offsets include the padding of the engine class: twist_type ends at 332, but the string after it
// starts at 336, and the one-byte negate_axis at 380 is followed by a real32 at 384. The two axis
// properties must differ because two equal axes can't span a rotation matrix; the defaults, X and
// Y, satisfy that. A lerp_fraction of 0.25 stays closer to the upper bone than the default of .5.
constexpr PropertyDecl kAnimationTwistProperties[] = {
    {.name = "twist_type", .type = "uint32", .offset = 328,
     .documentation = "Selects how the twist bone is set up, one of:\n"
                      "\n"
                      "* :k:const:`default<animation_twist::default>`\n"
                      "* :k:const:`lower_arm<animation_twist::lower_arm>`"},
    {.name = "twist_bone", .type = "string", .offset = 336, .documentation = "The name of the twist bone."},
    {.name = "source_bone", .type = "string", .offset = 352,
     .documentation = "The name of the we are interpolating from.  Must have same parent as :k:prop:`twist_bone "
                      "<animation_twist.twist_bone>`."},
    {.name = "from_source_bone_axis", .type = "uint32", .offset = 368,
     .documentation = "The axis (use :k:const:`axis_x|y|z constants <globals::axis_x>`) to grab from the source bone.\n"
                      "This should be the axis along which the lower joint hinges, usually the X axis.\n"
                      "Defaults to the X axis."},
    {.name = "to_twist_bone_axis", .type = "uint32", .offset = 372,
     .documentation = "The axis (use :k:const:`axis_x|y|z constants <globals::axis_x>`) to map the lower bone axis to "
                      "on the twist bone.\n"
                      "Must be unequal to the  :k:prop:`reference_axis <animation_twist.reference_axis>`.\n"
                      "Is usually X and defaults to X."},
    {.name = "reference_axis", .type = "uint32", .offset = 376,
     .documentation = "The axis (use :k:const:`axis_x|y|z constants <globals::axis_x>`) to use as reference when "
                      "constructing the new matrix.\n"
                      "Must be unequal to :k:prop:`to_twist_bone_axis <animation_twist.to_twist_bone_axis>`.\n"
                      "This should usually be parallel to the bone, usually the Y axis.  Defaults to the Y axis."},
    {.name = "negate_axis", .type = "bool", .offset = 380,
     .documentation = "If true, negates the from_source_axis when mapping it.  Defaults to false."},
    {.name = "lerp_fraction", .type = "real32", .offset = 384,
     .documentation = "The fraction of the way from upper to lower bone to lerp to.  Defaults to .5"},
    {.name = "lerp_translation", .type = "bool", .offset = 388,
     .documentation = "If true, interpolates the translation of the twist bone by lerp_fraction as well.  Defaults to "
                      "false"},
};

// Names the helper after what it makes here. Unlike the units of animation_timeline, these calls
// pass a third argument, the documentation of the constant.
constexpr auto twistType = uint32Constant;
// The values go into the uint32 property twist_type. Zero is the ordinary case, so the upper arm
// and thigh in the class example leave the type unset. Choosing lower_arm also decides
// to_twist_bone_axis, so a different axis that a script sets there has no effect with that type.
constexpr ConstantDecl kAnimationTwistConstants[] = {
    twistType("default", 0, "Use this for setting up custom ik, or for all other twist bones"),
    twistType("lower_arm", 1,
              "Use this for setting up the lower arm twist bones.\n"
              "Just forces :k:prop:`to_twist_bone_axis<animation_twist.to_twist_bone_axis>` to Y."),
};

// The last property, lerp_translation, is a bool at 388 and ends at 389. Rounding that up to the
// alignment would give 392, yet the size is 400, so the properties alone don't determine it. The
// node reads the pose of the source bone, so nodes that move that bone must be polled first: the
// examples of animation_script_ik and animation_two_joint choose their poll_order for this reason.
// In the upper arm example, lowerarm_l is the source, and it must share its parent with
// upperarm_twist_01_l.
constexpr TypeDecl kAnimationTwist{
    .name = "animation_twist",
    .size = 400,
    .alignment = 8,
    .tail = 400,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationTwistProperties,
    .constants = kAnimationTwistConstants,
    .documentation =
        "Twist bones are there to keep the skinning from collapsing when a limb twists, as a cardboard tube "
        "collapses when you twist it.\n"
        "They are animated procedurally by this object rather than by animations: an axis is taken from the source "
        "bone\n"
        "and mapped into a different axis on the upper bone, a transform is built from it with the unit Y axis as "
        "the fixed point,\n"
        "and the result is interpolated.  The source bone and the twist bone must have the same parent bone, called "
        "the upper bone.\n\n"
        "In the most common case no property needs to be set: the defaults expect the long bones to point along Y.\n"
        "For unusual cases, the axis grabbed, the axis twisted and the fraction can be customised.\n\n"
        "A lower arm, an upper arm and a thigh twist bone: ::\n\n"
        "  instance animation_twist lowerarm_twist_l\n"
        "      .twist_type = animation_twist::lower_arm\n"
        "      .twist_bone = \"lowerarm_twist_01_l\"\n"
        "      .source_bone = \"hand_l\"\n"
        "  end\n"
        "  instance animation_twist upperarm_twist_l\n"
        "      .twist_bone = \"upperarm_twist_01_l\"\n"
        "      .source_bone = \"lowerarm_l\"\n"
        "  end\n"
        "  instance animation_twist thigh_twist_l\n"
        "      .twist_bone = \"thigh_twist_01_l\"\n"
        "      .source_bone = \"calf_l\"\n"
        "  end\n\n"
        "The lower arm is the exceptional case: all the others use the default twist type.",
};

}  // namespace

// Publishes the single declaration together with the properties and the two twist types that it
// refers to. It is a constant expression, so it needs no set-up at run time and can't be read
// before it is initialised.
constexpr std::span<const TypeDecl> units::animation_twist{&kAnimationTwist, 1};

}  // namespace type_library
