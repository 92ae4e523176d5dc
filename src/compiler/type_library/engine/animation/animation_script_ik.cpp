// The declaration of the engine class `animation_script_ik`, the inverse-kinematics node whose
// pose is computed by a script: a script instance overrides `on_do_ik` and reaches the bones
// through `skeleton`. Scripts make these nodes, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kAnimationScriptIkProperties[] = {
    {.name = "skeleton", .type = "skeleton", .offset = 328, .documentation = "Pointer to the skeleton."},
};

// The two slots after those of animator_ik. The engine passes the debugging list by value.
constexpr MethodDecl kAnimationScriptIkEvents[] = {
    {.name = "on_do_ik", .result = "void",
     .arguments = {{"real32", "applied_weight",
                    "The weight to apply your ik with.  Won't get called if the weight is zero"}}, .vTableOffset = 32},
    {.name = "on_append_debugging", .result = "void",
     .arguments = {{"list", "list", "Append your debugging information as strings to this list"}},
     .symbol = "__ZN6engine19animation_script_ik19on_append_debuggingE4list", .vTableOffset = 40},
};

constexpr TypeDecl kAnimationScriptIk{
    .name = "animation_script_ik",
    .size = 336,
    .alignment = 8,
    .tail = 336,
    .vTableTail = 48,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationScriptIkProperties,
    .events = kAnimationScriptIkEvents,
    .documentation =
        "Creates an IK object in script: override :k:event:`on_do_ik<animation_script_ik::on_do_ik>` to pose the "
        "bones.\n"
        "Implement :k:event:`on_append_debugging<animation_script_ik::on_append_debugging>` as well to give it a "
        "custom debugging display\n"
        "in the :ref:`Model Converter <library-model-converter>`.\n\n"
        ".. note::\n"
        "   An override of the time by an :k:class:`animation_timeline <animation_timeline>` is not handled "
        "automatically:\n"
        "   a script that wants to support it must test for it and handle it itself.\n\n"
        "A right hand that twists back and forth, polled before the twist nodes, which need the hand bone to be up "
        "to date: ::\n\n"
        "  instance animation_script_ik wave\n"
        "      .poll_order = 0\n"
        "      .debug_disabled = true\n"
        "      method on_do_ik(real32 applied_weight) override\n"
        "          uint32 hand = .skeleton.bone_index(\"hand_r\")\n"
        "          quat rotation = .skeleton.get_local_rotation(hand)\n"
        "          quat offset = vec3(90 * applied_weight * sin(.skeleton.animation_seconds), 0, 0).degrees_to_quat()\n"
        "          .skeleton.set_local_rotation(hand, rotation * offset)\n"
        "      end\n"
        "  end",
};

}  // namespace

constexpr std::span<const TypeDecl> units::animation_script_ik{&kAnimationScriptIk, 1};

}  // namespace type_library
