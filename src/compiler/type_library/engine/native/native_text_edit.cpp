// The declaration of the engine class `native_text_edit`: a text entry field that the operating
// system provides as a native widget. It carries the text and the empty-field text with their
// styles, the keyboard kind and the text-input options, a character limit, a duplicate text object
// for rendering to textures, the events of a changed text and of the enter key, and eighteen
// constants that name keyboard kinds. Four offsets and the select-all method survive as removed
// names. Scripts make their own fields, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- the class text ---

constexpr const char kNativeTextEditDoc[] =
    "A native widget for text entry, provided by the operating system.\n\n"
    ".. attention:: Not implemented on Win32, use :k:class:`text_edit<text_edit>` instead.\n\n"
    "The behaviour differs between Android and iOS. Android does the hit detection on the native text before the "
    "engine knows of the touch, so any touch down on the field opens the on-screen keyboard. On iOS the keyboard "
    "shows only when the field is given the focus with :k:meth:`set_focus()<visobj.set_focus>`.\n\n"
    ".. attention:: To force the keyboard open on iOS and Android, the focus object has to change. It is best to "
    "set the focus on the :k:class:`window<window>` object before setting it on the field:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      method show_osk(native_text_edit field)\n"
    "         window.set_focus()\n"
    "         field.set_focus()\n"
    "      end\n\n"
    ".. attention:: Keyboard navigation between native_text_edit objects follows their top-leftiness. Two x or "
    "two y coordinates within 1 percent of the screen size of one another count as equal. When both the x and the "
    "y coordinates of two fields are within that threshold, the fields count as being at the same position: a "
    "positional clash, in which the field added last is left out of the navigation order. Hide fields before "
    "showing new ones, so that the new fields do not clash with the old.";

// --- properties ---

constexpr uint32_t kSetter = PropertyFlag::Setter;

// The exclusion with hide_password is expressed only in the wording of the two texts. In the
// property table the two are separate bools, at offsets 808 and 809, each with its own Setter flag
// and nothing that links them, so the declaration itself does not stop a script from asking for
// both. A change to the rule has to be made in both texts.
constexpr const char kMultilineDoc[] =
    "Whether the field takes several lines of text. Mutually exclusive with "
    ":k:prop:`hide_password<native_text_edit.hide_password>`: iOS offers no secure multi-line entry field, only "
    "its single-line fields have the features for secure input.";

// The counterpart of kMultilineDoc, giving the same iOS reason from the other side. The reference
// names the property inside a string, which the compiler does not check, so renaming multiline
// means editing this text by hand as well as the table entry.
constexpr const char kHidePasswordDoc[] =
    "Whether the entered text is hidden, as for a password. Mutually exclusive with "
    ":k:prop:`multiline<native_text_edit.multiline>`: iOS offers no secure multi-line entry field, only its "
    "single-line fields have the features for secure input.";

// This text belongs to the only live property of the class without kSetter, since the object
// mirrors the control and is not assigned as the other fields are. Its entry sits at offset 816:
// word_wrap ends at 811, and 816 is the next multiple of 8. The following field starts at 824, so
// the slot has room for 8 bytes, the same spacing that the style fields have.
constexpr const char kTextObjectDoc[] =
    "A :k:class:`text<text>` object that duplicates the text shown in the control.\n\n"
    "Because :k:class:`native_text_edit<native_text_edit>` is a native object (a "
    ":k:class:`native_control<native_control>`), rendering it to a texture shows nothing. This placeholder copies "
    "the text shown in the native control so that it can be rendered instead; its style and position will most "
    "likely not match those of the native control.";

// The order matters to a script: the property is set first and the focus given afterwards, because
// the selection happens as the focus arrives. The text also carries the reason for the removed
// select_all entry in kNativeTextEditMethods, whose note sends readers to this property, so the
// name has to stay the same in both places. The entry is a bool at 824; character_limit follows at
// 828, the next multiple of 4 after 825.
constexpr const char kSelectAllOnFocusDoc[] =
    "Whether all the text is selected when the field gets the focus. The default is false; to work, it must be "
    "set true before the control gets the focus.\n\n"
    "The method ``select_all()`` was removed because selecting all text is broken on Android versions 4 to 6 "
    "(it works again in 7, Nougat): the cursor moves to the end of the text and at once back to position 0, "
    "without selecting anything. Its one use case is selecting all text when a native_text_edit receives the "
    "focus; the workaround sets the selectAllOnFocus property of the Android EditText before the focus arrives, "
    "and the engine makes this property behave the same on iOS and on Android 7 and later.";

// Zero is taken to mean no limit, so a limit cannot be used to keep a field empty, and the
// unsigned type leaves no negative values to consider. As an example, with a limit of 5 the text
// "abcdefgh" is cut to "abcde", and the same happens when that text is already present and the
// limit is then set to 5.
constexpr const char kCharacterLimitDoc[] =
    "The character limit of the field. The default is zero, meaning no limit.\n\n"
    "Characters beyond the limit are cut off from the end, also when the limit is set below the length of the "
    "current text or a longer text is set. The exact editing behaviour is that of the platform's native control: "
    "on iOS and Android, once the limit is reached, the field accepts no further change until text is removed.";

// Fields after the native_control part, all assigned through the engine but the text object; the
// four offsets of earlier versions survive as removed names.
constexpr PropertyDecl kNativeTextEditProperties[] = {
    {.name = "text", .type = "string", .offset = 752, .flags = kSetter},
    {.name = "empty_text", .type = "string", .offset = 768, .flags = kSetter},
    {.name = "style", .type = "style", .offset = 784, .flags = kSetter},
    {.name = "empty_style", .type = "style", .offset = 792, .flags = kSetter},
    {.name = "osk_type", .type = "int32", .offset = 800, .flags = kSetter,
     .documentation = "Hints to the OS which type of keyboard it will show."},
    {.name = "spell_check", .type = "bool", .offset = 804, .flags = kSetter},
    {.name = "autocapitalize", .type = "bool", .offset = 805, .flags = kSetter,
     .documentation = "iOS and Android only. Turn on/off autocapitalization of words. Default is true."},
    {.name = "text_prediction", .type = "bool", .offset = 806, .flags = kSetter},
    {.name = "enabled", .type = "bool", .offset = 807, .flags = kSetter, .documentation = "Whether input is allowed."},
    {.name = "multiline", .type = "bool", .offset = 808, .flags = kSetter, .documentation = kMultilineDoc},
    {.name = "hide_password", .type = "bool", .offset = 809, .flags = kSetter, .documentation = kHidePasswordDoc},
    {.name = "word_wrap", .type = "bool", .offset = 810, .flags = kSetter},
    {.name = "text_object", .type = "text", .offset = 816, .documentation = kTextObjectDoc},
    {.name = "select_all_on_focus", .type = "bool", .offset = 824, .flags = kSetter,
     .documentation = kSelectAllOnFocusDoc},
    {.name = "character_limit", .type = "uint32", .offset = 828, .flags = kSetter, .documentation = kCharacterLimitDoc},
    {.name = "x_offset", .type = "void", .removal = "in 3.3"},
    {.name = "y_offset", .type = "void", .removal = "in 3.3"},
    {.name = "w_offset", .type = "void", .removal = "in 3.3"},
    {.name = "h_offset", .type = "void", .removal = "in 3.3"},
};

// --- methods and events ---

constexpr MethodDecl kNativeTextEditMethods[] = {
    {.name = "select_all", .result = "void",
     .note = "in 4.15, use the :k:prop:`select_all_on_focus<native_text_edit.select_all_on_focus>` property instead.",
     .attributes = kRemoved},
};

// One slot each, from the end of the native_control table.
constexpr MethodDecl kNativeTextEditEvents[] = {
    {.name = "on_text_changed", .result = "void", .vTableOffset = 224},
    {.name = "on_enter", .result = "void", .vTableOffset = 232},
};

// --- constants ---

// The keyboard kinds that `osk_type` takes, as unsigned numbers although the property is signed.
constexpr auto keyboard = uint32Constant;
// The numbers are written out, so reordering the lines changes no value, and a new kind takes 18.
// All values from 0 to 17 fit in int32, so passing the unsigned constants to the signed osk_type
// keeps them unchanged; the property's type does not itself restrict a script to this range. The
// helper is called through a copy with two and with three arguments, which works for a callable
// object but not for a plain function pointer, as that loses default arguments.
constexpr ConstantDecl kNativeTextEditConstants[] = {
    keyboard("osk_default", 0),
    keyboard("osk_url", 1),
    keyboard("osk_email", 2),
    keyboard("osk_number", 3, "Decimal number input."),
    keyboard("osk_telephone", 4),
    keyboard("osk_search", 5),
    keyboard("osk_number_full_width", 6),
    keyboard("osk_alphanumeric", 7),
    keyboard("osk_alphanumeric_full_width", 8),
    keyboard("osk_hiragana", 9),
    keyboard("osk_katakana", 10),
    keyboard("osk_katakana_full_width", 11),
    keyboard("osk_hangja", 12),
    keyboard("osk_hangul", 13),
    keyboard("osk_hangul_full_width", 14),
    keyboard("osk_chinese", 15),
    keyboard("osk_chinese_full_width", 16),
    keyboard("osk_nativeScript", 17),
};

// The layout numbers have to agree with the tables above. The last event slot is at 232 and takes
// 8 bytes, which gives the vTableTail of 240; another event would go at 240 and move the tail to
// 248. The last listed field, character_limit, ends at 832, yet size and tail are 848, so the size
// cannot be worked out from the property table alone. 848 is a multiple of the alignment 16, as a
// C++ object size must be. Designated initializers have to follow the member order of TypeDecl, so
// a new one cannot be placed freely.
constexpr TypeDecl kNativeTextEdit{
    .name = "native_text_edit",
    .size = 848,
    .alignment = 16,
    .tail = 848,
    .vTableTail = 240,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeTextEditProperties,
    .constants = kNativeTextEditConstants,
    .methods = kNativeTextEditMethods,
    .events = kNativeTextEditEvents,
    .documentation = kNativeTextEditDoc,
};

}  // namespace

// The span is built from a pointer and a count, and the count has to stay 1 while kNativeTextEdit
// is a single object, since a larger one would let readers run past it. Both are constants fixed
// at compile time, so code in other files can use the span during its own static initialization
// without depending on the order in which files are initialized.
constexpr std::span<const TypeDecl> units::native_text_edit{&kNativeTextEdit, 1};

}  // namespace type_library
