// The declaration of the engine class `key`: the codes by which scripts name keyboard keys, media
// and application keys and gamepad buttons, in the engine's own numbering (neither character
// codes nor a platform's key codes). It only holds constants, so it is sealed and adds nothing to
// the layout of its base; the class and its constants carry no documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr auto code = int32Constant;

// In order each code is the next, except that the sides of a modifier share one code (there is no
// side-less ctrl, alt or meta) and button_z sits between button_c and button_x. The character keys
// follow printable ASCII without the upper-case letters.
constexpr ConstantDecl kKeyConstants[] = {
    // Control and editing keys
    code("copy", 1), code("backspace", 2), code("tab", 3), code("clear", 4), code("return_key", 5), code("pause", 6),
    code("paste", 7), code("cut", 8), code("escape", 9),
    // Character keys
    code("space", 10), code("exclamation", 11), code("double_quote", 12), code("hash", 13), code("dollar", 14),
    code("percent", 15), code("ampersand", 16), code("quote", 17), code("left_paren", 18), code("right_paren", 19),
    code("asterisk", 20), code("plus", 21), code("comma", 22), code("minus", 23), code("period", 24), code("slash", 25),
    code("zero", 26), code("one", 27), code("two", 28), code("three", 29), code("four", 30), code("five", 31),
    code("six", 32), code("seven", 33), code("eight", 34), code("nine", 35), code("colon", 36), code("semicolon", 37),
    code("less", 38), code("equals", 39), code("greater", 40), code("question", 41), code("at", 42),
    code("left_bracket", 43), code("backslash", 44), code("right_bracket", 45), code("caret", 46),
    code("underscore", 47), code("backquote", 48), code("a", 49), code("b", 50), code("c", 51), code("d", 52),
    code("e", 53), code("f", 54), code("g", 55), code("h", 56), code("i", 57), code("j", 58), code("k", 59),
    code("l", 60), code("m", 61), code("n", 62), code("o", 63), code("p", 64), code("q", 65), code("r", 66),
    code("s", 67), code("t", 68), code("u", 69), code("v", 70), code("w", 71), code("x", 72), code("y", 73),
    code("z", 74), code("left_brace", 75), code("vertical_bar", 76), code("right_brace", 77), code("tilde", 78),
    // Navigation keys
    code("delete", 79), code("enter", 80), code("up", 81), code("down", 82), code("right", 83), code("left", 84),
    code("insert", 85), code("home", 86), code("end_key", 87), code("page_up", 88), code("page_down", 89),
    // Function keys
    code("f1", 90), code("f2", 91), code("f3", 92), code("f4", 93), code("f5", 94), code("f6", 95), code("f7", 96),
    code("f8", 97), code("f9", 98), code("f10", 99), code("f11", 100), code("f12", 101), code("f13", 102),
    code("f14", 103), code("f15", 104), code("f16", 105), code("f17", 106), code("f18", 107), code("f19", 108),
    code("f20", 109), code("f21", 110), code("f22", 111), code("f23", 112), code("f24", 113),
    // Lock and modifier keys
    code("numlock", 114), code("caps_lock", 115), code("scroll_lock", 116), code("shift", 117),
    code("right_shift", 117), code("left_shift", 117), code("right_ctrl", 118), code("left_ctrl", 118),
    code("right_alt", 119), code("left_alt", 119), code("right_meta", 120), code("left_meta", 120),
    code("left_super", 121), code("right_super", 122), code("mode", 123),
    // System keys
    code("help", 124), code("print_screen", 125), code("sys_req", 126), code("break", 127), code("menu", 128),
    code("power", 129),
    // Media, application and command keys
    code("volume_mute", 130), code("volume_down", 131), code("volume_up", 132), code("media_next_track", 133),
    code("media_prev_track", 134), code("media_stop", 135), code("media_play_pause", 136), code("launch_mail", 137),
    code("launch_media_select", 138), code("launch_app1", 139), code("launch_app2", 140), code("bass_boost", 141),
    code("bass_down", 142), code("bass_up", 143), code("close", 144), code("media_pause", 145), code("media_play", 146),
    code("media_record", 147), code("treble_down", 148), code("treble_up", 149), code("mail_forward", 150),
    code("mail_reply", 151), code("save", 152), code("mail_send", 153), code("spell_check", 154), code("cancel", 155),
    code("select", 156), code("execute", 157), code("sleep", 158), code("hangul", 159), code("kanji", 160),
    code("back", 161),
    // Gamepad buttons
    code("button_a", 162), code("button_b", 163), code("button_c", 164), code("button_x", 166), code("button_y", 167),
    code("button_z", 165), code("button_l1", 168), code("button_l2", 169), code("button_r1", 170),
    code("button_r2", 171), code("thumb_left", 172), code("thumb_right", 173), code("button_start", 174),
    code("button_select", 175), code("button_mode", 176),
};

constexpr TypeDecl kKey{
    .name = "key",
    .size = 136,
    .alignment = 8,
    .tail = 136,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .constants = kKeyConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::key{&kKey, 1};

}  // namespace type_library
