// The declaration of the engine class `file_dialog`: the operating system's dialogs to open a file
// of chosen types, pick an image (an anchored popover on an iPad), pick a folder and save a file.
// The outcome comes through three events: the chosen name (empty when the user cancels), an
// error, or a refused access to storage. Scripts make their own dialogs, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- the method texts ---

// How every dialog reports its outcome.
#define KESTRO_DIALOG_EVENTS                                                                              \
    ":k:event:`on_complete<file_dialog.on_complete>` is raised on success and "                           \
    ":k:event:`on_error<file_dialog.on_error>` on failure. When the user cancels without selecting a file, " \
    ":k:event:`on_complete<file_dialog.on_complete>` is raised with an empty file name."

#define KESTRO_OSX_CAVEAT \
    "On OS X rendering continues despite the modality of the dialog, so script code goes on running while the " \
    "dialog is shown."

constexpr const char kOpenDoc[] =
    "Opens a File Open dialog in which the user selects the name of a file to open.\n\n" KESTRO_DIALOG_EVENTS
    "\n\n"
    "Available, with variations, on all platforms except iOS.\n\n"
    "**Windows and Linux**\n\n"
    "Fully implemented, several file types included. ``file_types`` maps the name of a file type to a file "
    "pattern, and the user chooses among these types in the dialog:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   map file_types\n"
    "   file_types[\"Text Files\"] = \"*.txt\"\n"
    "   file_types[\"All Files\"] = \"*\"\n\n"
    "**MacOS**\n\n"
    "Only one file type is supported: its name (the key) is not used, only its pattern.\n\n"
    ".. attention:: " KESTRO_OSX_CAVEAT "\n\n"
    "**Android**\n\n"
    "``file_types`` takes one entry, whose value lists MIME types separated by spaces instead of file "
    "patterns:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   map file_types\n"
    "   file_types[\"Images\"] = \"image/png image/jpg\"\n\n"
    "**iOS**\n\n"
    "Not implemented.";

constexpr const char kOpenImageDoc[] =
    "Opens an image picker directed to the user's image directory. On desktop systems this is the operating "
    "system's File Open dialog, shown modally, with a default list of image extensions.\n\n" KESTRO_DIALOG_EVENTS
    " These rules apply on all platforms.\n\n"
    ".. attention:: " KESTRO_OSX_CAVEAT;

constexpr const char kOpenImageAtDoc[] =
    "Opens the image picker of :k:meth:`open_image()<file_dialog.open_image>`.\n\n"
    "On all platforms and hardware other than an iPad the parameters are ignored and the call behaves as "
    "``open_image()``. On an iPad the picker is a popover: the tip of its indicator arrow is placed as close as "
    "possible to (``arrow_point_x``, ``arrow_point_y``), and its content size is set to ``width`` x ``height``. On "
    "desktop systems it is identical to ``open_image()``.\n\n" KESTRO_DIALOG_EVENTS
    " These rules apply on all platforms.\n\n"
    ".. attention:: " KESTRO_OSX_CAVEAT;

constexpr const char kOpenFolderDoc[] =
    "**Windows, OS X, and Linux only**\n\n"
    "Opens a folder picker in which the user selects a folder of the computer.\n\n" KESTRO_DIALOG_EVENTS "\n\n"
    ".. attention:: " KESTRO_OSX_CAVEAT;

constexpr const char kSaveDoc[] =
    "**Windows, OS X, and Linux only**\n\n"
    "Opens a File Save dialog in which the user gives the name, the type and the folder of the file to save "
    "into.\n\n" KESTRO_DIALOG_EVENTS "\n\n" KESTRO_OSX_CAVEAT;

#undef KESTRO_DIALOG_EVENTS
#undef KESTRO_OSX_CAVEAT

constexpr const char kFolderHintDoc[] =
    "Tries to start in this folder, uses closest ancestor if the folder does not exist";

// --- methods and events ---

constexpr MethodDecl kFileDialogMethods[] = {
    {.name = "open", .result = "void",
     .arguments = {{"string", "initial_folder_hint", kFolderHintDoc},
                   {"map", "file_types",
                    "A map of file types that can be selected. If empty, any type of file can be selected."}},
     .documentation = kOpenDoc},
    {.name = "open_image", .result = "void", .documentation = kOpenImageDoc},
    {.name = "open_image", .result = "void",
     .arguments = {{"int32", "arrow_point_x"}, {"int32", "arrow_point_y"}, {"int32", "width"}, {"int32", "height"}},
     .documentation = kOpenImageAtDoc},
    {.name = "open_folder", .result = "void", .arguments = {{"string", "initial_folder_hint", kFolderHintDoc}},
     .documentation = kOpenFolderDoc},
    {.name = "save", .result = "void",
     .arguments = {{"string", "initial_folder_hint", kFolderHintDoc}, {"string", "initial_filename"},
                   {"map", "file_types"}},
     .documentation = kSaveDoc},
};

// One slot each, from the end of the stobj table.
constexpr MethodDecl kFileDialogEvents[] = {
    {.name = "on_error", .result = "void", .arguments = {{"string", "errString"}},
     .documentation = "Raised when an error (NOT the user cancelling file selection) occurs when the user is "
                      "selecting\nfiles from the OS file selection window.",
     .vTableOffset = 32},
    {.name = "on_complete", .result = "void", .arguments = {{"string", "filename"}},
     .documentation = "Raised when the user is finished selecting files from the OS file selection window. If the "
                      "user has\ncancelled, filename is an empty string.",
     .vTableOffset = 40},
    {.name = "on_permission_denied", .result = "void",
     .documentation = "Raised when the user has explicitly denied access to storage for read/write.",
     .vTableOffset = 48},
};

// Sixteen bytes beyond stobj's part that no property shows.
constexpr TypeDecl kFileDialog{
    .name = "file_dialog",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 56,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .methods = kFileDialogMethods,
    .events = kFileDialogEvents,
    .documentation = "Provides a variety of operating system file dialogs.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::file_dialog{&kFileDialog, 1};

}  // namespace type_library
