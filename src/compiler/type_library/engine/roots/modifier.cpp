// The declaration of the engine class `modifier`: the bit flags of the keyboard and mouse
// modifiers that input events hand their handlers. It only holds constants, so it is sealed and
// adds nothing to the layout of its base.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr auto flag = uint32Constant;

// Mouse flags take bits 0 to 19 and key flags bits 25 to 30; the two "all" masks are their ors.
constexpr ConstantDecl kModifierConstants[] = {
    flag("none", 0),
    flag("mouse_left", 1u << 0),
    flag("mouse_right", 1u << 1),
    flag("mouse_middle", 1u << 2),
    flag("mouse_button4", 1u << 3),
    flag("mouse_button5", 1u << 4),
    flag("mouse_button6", 1u << 5),
    flag("mouse_button7", 1u << 6),
    flag("mouse_button8", 1u << 7),
    flag("mouse_button9", 1u << 8),
    flag("mouse_button10", 1u << 9),
    flag("mouse_button11", 1u << 10),
    flag("mouse_button12", 1u << 11),
    flag("mouse_button13", 1u << 12),
    flag("mouse_button14", 1u << 13),
    flag("mouse_button15", 1u << 14),
    flag("mouse_button16", 1u << 15),
    flag("mouse_button17", 1u << 16),
    flag("mouse_button18", 1u << 17),
    flag("mouse_button19", 1u << 18),
    flag("mouse_button20", 1u << 19),
    flag("mouse_all", 0xFFFFF),
    flag("key_shift", 1u << 25),
    flag("key_ctrl", 1u << 26),
    flag("key_alt", 1u << 27),
    flag("key_meta", 1u << 28, "This is the Command key on Apple keyboards."),
    flag("key_keypad", 1u << 29),
    flag("key_group", 1u << 30),
    flag("key_all", 0x7E000000),
};

constexpr const char kModifierDoc[] =
    "Modifiers are bit flag constants for checking which keyboard and mouse modifiers are active on "
    "input events. As several modifiers can be active at the same time, test one with a bitwise and:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  method on_mouse_down(real x, real y, int mod) override\n"
    "      if mod & modifier.mouse_left\n"
    "          // the left mouse button is down\n"
    "      end\n"
    "  end";

constexpr TypeDecl kModifier{
    .name = "modifier",
    .size = 136,
    .alignment = 8,
    .tail = 136,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .constants = kModifierConstants,
    .documentation = kModifierDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::modifier{&kModifier, 1};

}  // namespace type_library
