// The declaration of the engine class `native_menu`: the application's system menu, a holder of
// `native_menu_item` objects whose place in the scene tree is the menu's structure. It adds no
// member of its own; a script shows it with the window's `set_menu`. Scripts make their own menus,
// so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The adjacent literals join into one string with nothing put between them, so a literal that
// breaks mid-sentence ends in its own space, and paragraphs exist only where \n\n is written. The
// three-space indent after each sourcecode line keeps the script inside the code block; text back
// at column zero ends the block. The first example sets shortcut_key with shortcut_modifiers as
// well as shortcut_string, because native_menu_item documents the first two for OSX and the last
// for Win32 and Linux. Its loop runs i from 0 to 7 and so adds eight items, "Number 0" to "Number
// 7", under sub_menu.
constexpr const char kNativeMenuDoc[] =
    "The native_menu is used to show a system level menu in your Kestro application. On Windows the menu is bound "
    "to the top left of the window, on OS X it is the top system menu, and on Linux its place depends on the "
    "windowing system.\n\n"
    "A native_menu is a holding class for :k:class:`native_menu_item<native_menu_item>` objects. The Kestro "
    "scenetree structure of the items inside a native_menu controls the structure of the menu: items may be "
    "nested to create sub menus.\n\n"
    "To make a native_menu the current menu, call :k:meth:`window.set_menu<window.set_menu>` passing the menu. The "
    "menu updates only when ``set_menu`` is called, so the call has to be made again to see any change (this "
    "could be made automatic in the future).\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_menu main_menu\n"
    "      instance native_menu_item file\n"
    "         .text = \"&File\"\n"
    "         instance native_menu_item new_file\n"
    "            .text = \"&New\"\n"
    "            .shortcut_key = 'n'\n"
    "            .shortcut_modifiers = modifier.key_meta\n"
    "            .shortcut_string = \"Ctrl + N\"\n"
    "            method on_click() override\n"
    "            end\n"
    "         end\n"
    "         instance native_menu_item open_file\n"
    "            .text = \"&Open\"\n"
    "            .shortcut_key = 'o'\n"
    "            .shortcut_modifiers = modifier.key_meta\n"
    "            .shortcut_string = \"Ctrl + O\"\n"
    "            method on_click() override\n"
    "            end\n"
    "         end\n"
    "         instance native_menu_item save_file\n"
    "            .text = \"&Save\"\n"
    "            .shortcut_key = 's'\n"
    "            .shortcut_modifiers = modifier.key_meta\n"
    "            .shortcut_string = \"Ctrl + S\"\n"
    "            method on_click() override\n"
    "            end\n"
    "         end\n"
    "         instance native_menu_item separator\n"
    "            .text = \"-\"\n"
    "         end\n"
    "         instance native_menu_item quit\n"
    "            .text = \"&Quit\"\n"
    "         end\n"
    "      end\n"
    "      instance native_menu_item settings\n"
    "         .text = \"Settings\"\n"
    "         instance native_menu_item toggle\n"
    "            .text = \"T&oggle\"\n"
    "            method on_click() override\n"
    "               .checked = !.checked\n"
    "               window.set_menu(main_menu)\n"
    "            end\n"
    "         end\n"
    "         instance native_menu_item disabled\n"
    "            .text = \"Disabled\"\n"
    "            .enabled = false\n"
    "         end\n"
    "         instance native_menu_item sub_menu\n"
    "            .text = \"Sub menu\"\n"
    "         end\n"
    "      end\n"
    "   end\n\n"
    "   loop int32 i = 0; i < 8; i++\n"
    "      instance native_menu_item number\n"
    "         .text = \"Number \" + string(i)\n"
    "      end\n"
    "      main_menu.settings.sub_menu.add_child(number)\n"
    "   end\n\n"
    "   window.set_menu(main_menu)\n\n"
    "Parts of the menu are hidden without changing its structure by setting "
    ":k:prop:`visible<native_menu_item.visible>` to false and calling ``window.set_menu`` again:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_menu_item show_advanced\n"
    "      .text = \"Show advanced\"\n"
    "      method on_click() override\n"
    "         main_menu.settings.disabled.visible = !main_menu.settings.disabled.visible\n"
    "         window.set_menu(main_menu)\n"
    "      end\n"
    "   end\n\n"
    "Items can be added at run time:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_menu_item add_item\n"
    "      .text = \"Add item\"\n"
    "      property int32 count = 0\n"
    "      method on_click() override\n"
    "         .count++\n"
    "         string label = \"Dynamic \" + string(.count)\n"
    "         instance native_menu_item dynamic\n"
    "            .text = label\n"
    "         end\n"
    "         main_menu.settings.add_child(dynamic)\n"
    "         window.set_menu(main_menu)\n"
    "      end\n"
    "   end\n\n"
    "To remove the menu so that none is visible, pass a null menu:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   window.show_menu(null)\n\n"
    ".. attention:: Implemented for OSX, Win32, and Linux only.";

// No fields and no events of its own: the layout is that of stobj.
constexpr TypeDecl kNativeMenu{
    .name = "native_menu",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .documentation = kNativeMenuDoc,
};

}  // namespace

// The definition stands outside the unnamed namespace because kNativeMenu has internal linkage,
// and this span is what lets other source files reach it. A qualified name can only define
// something already declared in units, so the header has to declare it first. The span owns
// nothing: it points at one object with static storage, which is also what lets its address be
// used in a constant expression. The count 1 matches that single object; a second type would need
// an array and a new count. The size 272 and table end 32 published here are the offsets where
// native_menu_item puts its first field and its first event slot.
constexpr std::span<const TypeDecl> units::native_menu{&kNativeMenu, 1};

}  // namespace type_library
