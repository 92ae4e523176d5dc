// The declaration of the engine class `animator_ik`, the base of the inverse-kinematics nodes:
// they run after every other animator, once the bones are fully posed, in the order of their poll
// order. Scripts make and derive from them, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr PropertyDecl kAnimatorIkProperties[] = {
    {.name = "poll_order", .type = "real32", .offset = 320,
     .documentation = "A poll ordering weight.  When this gets polled, higher values will poll later.\n"
                      "Default is 100, so you can leave twist iks alone, and use whole numbers for ordering."},
};

constexpr TypeDecl kAnimatorIk{
    .name = "animator_ik",
    .size = 328,
    .alignment = 8,
    .tail = 328,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimatorIkProperties,
    .documentation =
        "This is the base class for performing Inverse Kinematics.  These get polled after all the other animators, "
        "and the bones have been fully posed.\n"
        "Poll_order determines in what order they are polled, so you can hand tune that to fix dependencies.\n"
        "From inside you can call methods on the skeleton like get/set_local_rotation/translation to modify that "
        "state.  You can call set_bone_matrix as well\n"
        "which does all the transforming automatically, but expects a model space matrix.  Scale is ignored for now.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::animator_ik{&kAnimatorIk, 1};

}  // namespace type_library
