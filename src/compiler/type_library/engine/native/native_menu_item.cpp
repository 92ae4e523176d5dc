// The declaration of the engine class `native_menu_item`: one entry of the application's system
// menu, which is a command raising `on_click`, an entry with a checkmark, a separator, or the title
// of a sub menu when items are nested inside it. Its nine fields are read and written in place;
// a change shows once the window's menu is set again. Scripts make their own items, so the runner
// adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Every text of an item ends with the same reminder.
#define KESTRO_SET_MENU_AGAIN "You must call :k:meth:`window.set_menu <window.set_menu>` for change to take effect."

constexpr const char kCheckableDoc[] =
    "If set true while :k:prop:`checked<native_menu_item.checked>` is false, an empty checkmark will be shown to "
    "the left of the menu item. Ignored when :k:prop:`checked<native_menu_item.checked>` is true.\n\n"
    "Default: False\n\n"
    "Linux Only.\n\n" KESTRO_SET_MENU_AGAIN;

constexpr const char kTextDoc[] =
    "The default text shown in the menu.\n\n"
    "On Win32 and Linux an & in front of a letter marks the character of the alt + keyboard accelerator; on OSX "
    "every & is stripped automatically.\n\n"
    ".. sourcecode:: kestro\n\n"
    "   .text = \"&Save\"\n"
    "   .text = \"Save &All\"\n\n"
    "A text that is a single - character shows a separator line:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_menu_item separator\n"
    "      .text = '-'\n"
    "   end\n\n" KESTRO_SET_MENU_AGAIN;

constexpr const char kShortcutKeyDoc[] =
    "A string of a single character naming the key used together with "
    ":k:prop:`shortcut_modifiers<native_menu_item.shortcut_modifiers>`. On OSX the shortcut keys and modifiers "
    "work as accelerators automatically.\n\n"
    "To include the shift key, give the character itself in upper case (the capital signifies shift):\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_menu_item find\n"
    "      .shortcut_key = 'f'\n"
    "      .shortcut_modifiers = modifier.key_ctrl\n"
    "   end\n\n"
    "   instance native_menu_item find_again\n"
    "      .shortcut_key = 'F'\n"
    "      .shortcut_modifiers = modifier.key_ctrl\n"
    "   end\n\n"
    "OSX Only.\n\n" KESTRO_SET_MENU_AGAIN;

constexpr const char kShortcutModifiersDoc[] =
    "The key modifiers used together with :k:prop:`shortcut_key<native_menu_item.shortcut_key>`.\n\n"
    "For the shortcut command + shift + h:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_menu_item hide_others\n"
    "      .shortcut_key = \"H\"\n"
    "      .shortcut_modifiers = modifier.key_meta\n"
    "   end\n\n"
    "OSX Only.\n\n" KESTRO_SET_MENU_AGAIN;

constexpr const char kShortcutStringDoc[] =
    "The shortcut text shown on the right of the menu on Win32 and Linux. It does not work as a shortcut by "
    "itself: the script has to listen for its own accelerators and implement them.\n\n"
    "Win32 and Linux Only.\n\n" KESTRO_SET_MENU_AGAIN;

// Plain fields after the stobj part; the four flags share one word.
constexpr PropertyDecl kNativeMenuItemProperties[] = {
    {.name = "visible", .type = "bool", .offset = 272,
     .documentation = "Used to show or hide a menu item without having to change the scenetree.\n\n"
                      "An invisible menu item cannot be selected.\n\n" KESTRO_SET_MENU_AGAIN},
    {.name = "enabled", .type = "bool", .offset = 273,
     .documentation = "If set false, the item will show in the menu greyed out and cannot be selected.\n\n"
                      "Default: True\n\n" KESTRO_SET_MENU_AGAIN},
    {.name = "checked", .type = "bool", .offset = 274,
     .documentation = "If set true, a checkmark will be shown to the left of the menu item.\n\n"
                      "Default: False\n\n" KESTRO_SET_MENU_AGAIN},
    {.name = "checkable", .type = "bool", .offset = 275, .documentation = kCheckableDoc},
    {.name = "text", .type = "string", .offset = 280, .documentation = kTextDoc},
    {.name = "shortcut_key", .type = "string", .offset = 296, .documentation = kShortcutKeyDoc},
    {.name = "shortcut_modifiers", .type = "uint32", .offset = 312, .documentation = kShortcutModifiersDoc},
    {.name = "shortcut_string", .type = "string", .offset = 320, .documentation = kShortcutStringDoc},
    {.name = "icon_filename", .type = "string", .offset = 336,
     .documentation = "A filename of an image file (or a compiled-in Qt resource) to be used for the entry.\n\n"
                      "Linux Only.\n\n" KESTRO_SET_MENU_AGAIN},
};

#undef KESTRO_SET_MENU_AGAIN

// The one slot after those of stobj.
constexpr MethodDecl kNativeMenuItemEvents[] = {
    {.name = "on_click", .result = "void",
     .documentation = "Fires when the user clicks on the menu item.\n\n"
                      "On Win32 and Linux it is also triggered by the alt + keyboard accelerators defined in "
                      ":k:prop:`text<native_menu_item.text>` with the :code:`&` notation; on OSX also by the keyboard "
                      "shortcuts given by :k:prop:`shortcut_key<native_menu_item.shortcut_key>` and "
                      ":k:prop:`shortcut_modifiers<native_menu_item.shortcut_modifiers>`.",
     .vTableOffset = 32},
};

constexpr TypeDecl kNativeMenuItem{
    .name = "native_menu_item",
    .size = 352,
    .alignment = 8,
    .tail = 352,
    .vTableTail = 40,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeMenuItemProperties,
    .events = kNativeMenuItemEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_menu_item{&kNativeMenuItem, 1};

}  // namespace type_library
