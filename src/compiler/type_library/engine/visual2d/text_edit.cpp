// The declaration of the engine class `text_edit`: a text (the class text) that the user edits,
// with a cursor, a selection, an insert or replace mode and a tip. Its editing commands take no
// argument but the character of the two insertions. The selection's position and colour have
// further names, and the tip's position has its components as aliases. Scripts make text edits,
// so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSetter = PropertyFlag::Setter;

// Fields from 880, where the text part ends; the offsets and the tip margins are plain fields.
constexpr PropertyDecl kTextEditProperties[] = {
    {.name = "cursor_offset", .type = "int32", .offset = 880},
    {.name = "selection_offset", .type = "int32", .offset = 884},
    {.name = "cursor_pos", .type = "vec2", .offset = 888, .flags = kSetter},
    {.name = "selection_pos", .type = "vec2", .offset = 896, .flags = kSetter},
    {.name = "selection_color", .type = "color", .offset = 904, .flags = kSetter},
    {.name = "insert_mode", .type = "bool", .offset = 908, .flags = kSetter},
    {.name = "tip_visible", .type = "bool", .offset = 909, .flags = kSetter},
    {.name = "tip_default_mode", .type = "int32", .offset = 912, .flags = kSetter},
    {.name = "tip_position", .type = "vec2", .offset = 916, .flags = kSetter},
    {.name = "tip_margin_left", .type = "int32", .offset = 924},
    {.name = "tip_margin_right", .type = "int32", .offset = 928},
    {.name = "tip_margin_top", .type = "int32", .offset = 932},
    {.name = "tip_margin_bottom", .type = "int32", .offset = 936},
};

constexpr AliasDecl kTextEditPropertyAliases[] = {
    {"selection_start", "selection_pos"},
    {"selection_colour", "selection_color"},
};

constexpr AliasDecl kTextEditMemberAliases[] = {{"tip_x", "tip_position", "x"}, {"tip_y", "tip_position", "y"}};

// An editing command: no argument, no result.
constexpr MethodDecl command(const char* name) { return {.name = name, .result = "void"}; }

constexpr MethodDecl kTextEditMethods[] = {
    command("set_insert_mode"),
    command("set_replace_mode"),
    command("delete_left"),
    command("delete_right"),
    command("delete_line"),
    command("delete_to_end_of_line"),
    command("delete_to_start_of_line"),
    command("delete_to_end_of_text"),
    command("delete_to_start_of_text"),
    command("select_left"),
    command("select_right"),
    command("select_up"),
    command("select_down"),
    command("select_line"),
    command("select_to_end_of_line"),
    command("select_to_start_of_line"),
    command("select_word"),
    command("select_to_end_of_text"),
    command("select_to_start_of_text"),
    command("select_none"),
    command("cursor_left"),
    command("cursor_right"),
    command("cursor_right_extend"),
    command("cursor_up"),
    command("cursor_down"),
    command("cursor_down_extend"),
    command("cursor_to_end_of_line"),
    command("cursor_to_start_of_line"),
    command("cursor_to_end_of_text"),
    command("cursor_to_start_of_text"),
    {.name = "insert_left", .result = "void", .arguments = {{"uint32", "character"}},
     .documentation = "Not yet implemented"},
    {.name = "insert_right", .result = "void", .arguments = {{"uint32", "character"}}},
    command("insert_line"),
    command("cut"),
    command("paste"),
    command("copy"),
};

constexpr TypeDecl kTextEdit{
    .name = "text_edit",
    .size = 960,
    .alignment = 16,
    .tail = 960,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kTextEditProperties,
    .propertyAliases = kTextEditPropertyAliases,
    .memberAliases = kTextEditMemberAliases,
    .methods = kTextEditMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::text_edit{&kTextEdit, 1};

}  // namespace type_library
