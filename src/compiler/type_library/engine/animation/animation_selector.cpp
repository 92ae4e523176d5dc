// The declaration of the engine class `animation_selector`, the blend-tree node that acts as a
// radio button among its children: the selected one blends in, the others out. Scripts make
// selectors, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// A signed index: one out of range blends every child out.
constexpr PropertyDecl kAnimationSelectorProperties[] = {
    {.name = "selected_child", .type = "int32", .offset = 320,
     .documentation = "If in range, makes that child have all the weight, but does so with the blend_in time."},
};

constexpr TypeDecl kAnimationSelector{
    .name = "animation_selector",
    .size = 328,
    .alignment = 8,
    .tail = 328,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationSelectorProperties,
    .documentation =
        "Acts as a radio button for animations.\n"
        "Set :k:prop:`selected_child<animation_selector.selected_child>` to the index of the child to play: that "
        "child is blended in\n"
        "over the :k:prop:`blend_in<animator.blend_in>` time while all the others are blended out, so that the total "
        "weight stays one.\n"
        "When the selected index changes quickly, more than one other child may still have a non-zero weight.\n"
        "An index out of range makes all the children blend out.\n\n"
        ".. note::\n"
        "   The weights of the immediate children cannot be set independently, because the selector drives them.\n\n"
        "A selector between locomotion, child 0, and juggling, child 1: ::\n\n"
        "  instance animation_selector activity\n"
        "      .blend_in = 1\n"
        "      .selected_child = 0\n"
        "      instance animation_group locomotion\n"
        "      end\n"
        "      instance animation_group juggling\n"
        "      end\n"
        "  end",
};

}  // namespace

constexpr std::span<const TypeDecl> units::animation_selector{&kAnimationSelector, 1};

}  // namespace type_library
