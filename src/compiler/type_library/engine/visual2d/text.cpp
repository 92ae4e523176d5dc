// The declaration of the engine class `text`: a visual object that shows a text on one line or on
// several. Its strings, styles, flow target, first visible line and character and its switches are
// fields assigned through the engine; the last visible line and character and the ellipsis switch
// are plain fields, and the line count is only read. Scripts make texts, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSetter = PropertyFlag::Setter;

// Fields from 736, where the visobj part ends: the strings, the style and text references, the
// line and character numbers, then the switches in consecutive bytes. text_edit's fields follow
// the class's 880 bytes.
constexpr PropertyDecl kTextProperties[] = {
    {.name = "text", .type = "string", .offset = 736, .flags = kSetter,
     .documentation = "The text to display.\n\n"
                      "If :k:prop:`size <visobj.size>` is zero when the text is set, "
                      ":k:prop:`native <visobj.native>` is not set. Otherwise the text is split into lines that "
                      "fit into ``size``, and ``native`` is set accordingly."},
    {.name = "empty_text", .type = "string", .offset = 752, .flags = kSetter},
    {.name = "style", .type = "style", .offset = 768, .flags = kSetter},
    {.name = "empty_style", .type = "style", .offset = 776, .flags = kSetter},
    {.name = "flow_target", .type = "text", .offset = 784, .flags = kSetter},
    {.name = "first_visible_line", .type = "int32", .offset = 792, .flags = kSetter},
    {.name = "last_visible_line", .type = "int32", .offset = 796},
    {.name = "line_count", .type = "int32", .offset = 800, .flags = PropertyFlag::ReadOnly},
    {.name = "first_visible_character", .type = "int32", .offset = 804, .flags = kSetter},
    {.name = "last_visible_character", .type = "int32", .offset = 808},
    {.name = "multiline", .type = "bool", .offset = 812, .flags = kSetter,
     .documentation = "Set false to display only one line.\nNote false does not prevent word wrapping.\n\n"
                      "Default: True"},
    {.name = "word_wrap", .type = "bool", .offset = 813, .flags = kSetter,
     .documentation = "Set false to prevent word wrapping.\nIf true, words may wrap offscreen if "
                      ":k:prop:`multiline <text.multiline>` is false and the text doesn't fit the "
                      ":k:prop:`width <visobj.width>`.\n\nDefault: True"},
    {.name = "formatting_marks", .type = "bool", .offset = 814, .flags = kSetter},
    {.name = "hide_password", .type = "bool", .offset = 815, .flags = kSetter},
    // Out of use for now, but neither removed nor deprecated.
    {.name = "ellipsis", .type = "bool", .offset = 816, .documentation = "Temporarily disabled until text is fixed."},
    {.name = "simple", .type = "bool", .offset = 817, .flags = kSetter,
     .documentation = "Disables embedded styles.  Use this if you want to display a single style\n"
                      "and display raw html/xml etc."},
};

constexpr TypeDecl kText{
    .name = "text",
    .size = 880,
    .alignment = 16,
    .tail = 880,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kTextProperties,
    .documentation = "Displays text, either one one line or multiple lines.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::text{&kText, 1};

}  // namespace type_library
