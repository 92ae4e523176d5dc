// The declaration of the engine class `io`: the one object through which scripts reach the file
// system, launch files and applications, read resources, list drives and webcams, take photos and
// simulate keyboard and mouse input. Scripts reach the object by its global name; its events are
// raised in the global script space, so the class is sealed and its handlers are global methods.
// The methods removed from the engine keep their parameters for the reports of old scripts.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kIoDoc[] =
    "The io object gives access to the file system, to launching files and applications, to the "
    "resources of resource files, to drives, to the camera and the webcams of the device and to "
    "simulated keyboard and mouse input.\n"
    "\n"
    "Notes on the platforms, for every io operation:\n"
    "\n"
    "- Android: a path that begins with a slash is a path in the file system; any other path names "
    "an asset or a directory inside the application package. Inside the package's sandbox no "
    "permission is needed. Outside it the Android permission :code:`READ_EXTERNAL_STORAGE` and/or "
    ":code:`WRITE_EXTERNAL_STORAGE` is needed, asked for just in time through "
    ":k:meth:`permissions.check_rw_permissions()<permissions.check_rw_permissions>`. Once the event "
    "that the permission is granted has been raised, the io operations may use such paths; while the "
    "permission is denied or has never been asked for they do nothing, and the engine logs that the "
    "permission is missing or not settled yet.\n"
    "\n"
    "- iOS: paths handed to scripts may be assets-library URLs (for example from the image picker). "
    "The assets library holds only images and videos and is read-only for scripts: it has no "
    "directory operations, and its files are copied elsewhere with "
    ":k:meth:`file_copy()<io.file_copy>`.\n"
    "\n"
    "Check the return codes and the logged warnings: they report invalid or failed operations.";

constexpr const char kOpenWithParametersDoc[] =
    "Starts an application with a list of parameters and does not wait for it to finish (Windows and "
    "macOS). On Windows the parameters are joined with single blanks, so a parameter that holds "
    "blanks must be written in double quotes.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  list parameters\n"
    "  parameters.append(\"\\\"my notes.txt\\\"\")\n"
    "  if io.open(\"notepad.exe\", parameters) != io.open_no_error\n"
    "      print(\"Notepad could not be started\")\n"
    "  end\n"
    "\n"
    "The result is one of the constants :k:const:`open_no_error<io::open_no_error>` to "
    ":k:const:`open_error_unknown<io::open_error_unknown>`.";

constexpr const char kOpenMinimizedDoc[] =
    "Opens a file as :k:meth:`open()<io.open>` does, but the application starts minimised.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only. On macOS it forwards to :k:meth:`open()<io.open>`; it is not available on Android "
    "and iOS.\n"
    "\n"
    "The result is one of the constants :k:const:`open_no_error<io::open_no_error>` to "
    ":k:const:`open_error_unknown<io::open_error_unknown>`.";

constexpr const char kOpenDoc[] =
    "Opens a file, an application or a URL in the platform's way: with its default application and "
    "without waiting for it on Windows and macOS, through :code:`xdg-open` and waiting for it on "
    "Linux.\n"
    "\n"
    "On Android and iOS launching protocol schemes is removed in favour of the "
    ":k:class:`protocol<protocol>` class, while file URLs still work; on Android a path outside the "
    "application's sandbox needs the read/write permission of the :k:class:`permissions<permissions>` "
    "class.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  uint32 result = io.open(\"readme.txt\")\n"
    "\n"
    "The result is one of the constants :k:const:`open_no_error<io::open_no_error>` to "
    ":k:const:`open_error_unknown<io::open_error_unknown>`.";

constexpr const char kFileCacheRemoveDoc[] =
    "Removes the file name from the file, image and texture caches. Entries of the model and HTTP "
    "caches cannot be removed.";

constexpr const char kWebcamListDoc[] =
    "Returns the webcams of the device: the key of each entry is the camera's index, its value the "
    "camera's description. The map is empty when the camera permission has not been obtained. On "
    "Linux each entry holds the device node's file name and the device's label in quotes.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "  map webcams = io.get_webcam_list()";

constexpr const char kCaptureImageDoc[] =
    "Launches the device's camera application to take a photo. It returns at once; the outcome "
    "arrives as :k:event:`on_capture_image_complete<io::on_capture_image_complete>` or "
    ":k:event:`on_capture_image_error<io::on_capture_image_error>`. The camera permission must be "
    "obtained first.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Android and iOS only; it is not implemented on Windows, macOS and Linux.";

constexpr const char kSendKeyDoc[] =
    "Simulates :k:meth:`send_key_down()<io.send_key_down>` followed at once by "
    ":k:meth:`send_key_up()<io.send_key_up>` with the same key.";

constexpr const char kSendKeyDownDoc[] =
    "Simulates a key going down. The application that has the focus and the global key hooks receive "
    "it; the engine ignores its own simulated keys in its global hooks.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendKeyUpDoc[] =
    "Simulates a key going up, as :k:meth:`send_key_down()<io.send_key_down>` simulates one going "
    "down.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendVKeyDoc[] =
    "Simulates :k:meth:`send_v_key_down()<io.send_v_key_down>` followed at once by "
    ":k:meth:`send_v_key_up()<io.send_v_key_up>` with the same Windows virtual-key code.";

constexpr const char kSendVKeyDownDoc[] =
    "Simulates a Windows virtual-key code going down; otherwise as "
    ":k:meth:`send_key_down()<io.send_key_down>`.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendVKeyUpDoc[] =
    "Simulates a Windows virtual-key code going up; otherwise as :k:meth:`send_key_up()<io.send_key_up>`.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendWheelDoc[] =
    "Sends a mouse wheel event to the whole system, at the position of the pointer, as system input. "
    "One notch is 120 or -120, the sign flipped as the engine flips the wheel deltas it receives.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendWheelAtDoc[] =
    "Sends a mouse wheel event as a window message to the application that has the focus, at the "
    "desktop coordinates x and y. One notch is 120 or -120, the sign flipped as the engine flips the "
    "wheel deltas it receives.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendClickDoc[] =
    "Sends a mouse down followed by a mouse up to the application that has the focus. x and y are "
    "desktop coordinates, converted to those of the application.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

constexpr const char kSendAppCommandDoc[] =
    "Sends a Windows application command to the window named by its class name and its window name. "
    "The command is one of the Windows application-command values:\n"
    "\n"
    "========================================== =====\n"
    "Command                                    Value\n"
    "========================================== =====\n"
    "APPCOMMAND_BROWSER_BACKWARD                1\n"
    "APPCOMMAND_BROWSER_FORWARD                 2\n"
    "APPCOMMAND_BROWSER_REFRESH                 3\n"
    "APPCOMMAND_BROWSER_STOP                    4\n"
    "APPCOMMAND_BROWSER_SEARCH                  5\n"
    "APPCOMMAND_BROWSER_FAVORITES               6\n"
    "APPCOMMAND_BROWSER_HOME                    7\n"
    "APPCOMMAND_VOLUME_MUTE                     8\n"
    "APPCOMMAND_VOLUME_DOWN                     9\n"
    "APPCOMMAND_VOLUME_UP                       10\n"
    "APPCOMMAND_MEDIA_NEXTTRACK                 11\n"
    "APPCOMMAND_MEDIA_PREVIOUSTRACK             12\n"
    "APPCOMMAND_MEDIA_STOP                      13\n"
    "APPCOMMAND_MEDIA_PLAY_PAUSE                14\n"
    "APPCOMMAND_LAUNCH_MAIL                     15\n"
    "APPCOMMAND_LAUNCH_MEDIA_SELECT             16\n"
    "APPCOMMAND_LAUNCH_APP1                     17\n"
    "APPCOMMAND_LAUNCH_APP2                     18\n"
    "APPCOMMAND_BASS_DOWN                       19\n"
    "APPCOMMAND_BASS_BOOST                      20\n"
    "APPCOMMAND_BASS_UP                         21\n"
    "APPCOMMAND_TREBLE_DOWN                     22\n"
    "APPCOMMAND_TREBLE_UP                       23\n"
    "APPCOMMAND_MICROPHONE_VOLUME_MUTE          24\n"
    "APPCOMMAND_MICROPHONE_VOLUME_DOWN          25\n"
    "APPCOMMAND_MICROPHONE_VOLUME_UP            26\n"
    "APPCOMMAND_HELP                            27\n"
    "APPCOMMAND_FIND                            28\n"
    "APPCOMMAND_NEW                             29\n"
    "APPCOMMAND_OPEN                            30\n"
    "APPCOMMAND_CLOSE                           31\n"
    "APPCOMMAND_SAVE                            32\n"
    "APPCOMMAND_PRINT                           33\n"
    "APPCOMMAND_UNDO                            34\n"
    "APPCOMMAND_REDO                            35\n"
    "APPCOMMAND_COPY                            36\n"
    "APPCOMMAND_CUT                             37\n"
    "APPCOMMAND_PASTE                           38\n"
    "APPCOMMAND_REPLY_TO_MAIL                   39\n"
    "APPCOMMAND_FORWARD_MAIL                    40\n"
    "APPCOMMAND_SEND_MAIL                       41\n"
    "APPCOMMAND_SPELL_CHECK                     42\n"
    "APPCOMMAND_DICTATE_OR_COMMAND_CONTROL_TOGGLE 43\n"
    "APPCOMMAND_MIC_ON_OFF_TOGGLE               44\n"
    "APPCOMMAND_CORRECTION_LIST                 45\n"
    "APPCOMMAND_MEDIA_PLAY                      46\n"
    "APPCOMMAND_MEDIA_PAUSE                     47\n"
    "APPCOMMAND_MEDIA_RECORD                    48\n"
    "APPCOMMAND_MEDIA_FAST_FORWARD              49\n"
    "APPCOMMAND_MEDIA_REWIND                    50\n"
    "APPCOMMAND_MEDIA_CHANNEL_UP                51\n"
    "APPCOMMAND_MEDIA_CHANNEL_DOWN              52\n"
    "APPCOMMAND_DELETE                          53\n"
    "APPCOMMAND_DWM_FLIP3D                      54\n"
    "========================================== =====\n"
    "\n"
    ".. attention::\n"
    "\n"
    "  Windows only.";

// Parameters that several methods share.
constexpr ArgumentDecl kFileToTest{"string", "fname", "The file to test."};
constexpr ArgumentDecl kPathToTest{"string", "path", "The path to test."};
constexpr ArgumentDecl kNewDirectory{"string", "path", "The path and name of the new directory."};
constexpr ArgumentDecl kDirectoryToDelete{"string", "directory", "The directory to delete."};
constexpr ArgumentDecl kResourceFile{"string", "filename", "The resource file."};
constexpr ArgumentDecl kResourceType{"string", "type", "The resource type."};
constexpr ArgumentDecl kResourceName{"string", "name", "The resource name."};
constexpr ArgumentDecl kKeyNumber{"uint32", "key_number"};

constexpr const char kMetroRemoved[] = "in 5.18 because Metro is not supported any more.";

constexpr MethodDecl kIoMethods[] = {
    {.name = "get_files", .result = "list",
     .arguments = {{"string", "path", "The path whose files are listed; globbing is not supported."}}},
    {.name = "get_directories", .result = "list",
     .arguments = {{"string", "path", "The path whose directories are listed; globbing is not supported."}}},
    {.name = "open", .result = "uint32",
     .arguments = {{"string", "fname", "The file to open."},
                   {"list", "params", "The strings passed to the application as its parameters."}},
     .documentation = kOpenWithParametersDoc},
    {.name = "open_minimized", .result = "int32",
     .arguments = {{"string", "fname", "The file to open through the Windows shell."},
                   {"string", "params", "The parameters of an executable; empty for a document."}},
     .documentation = kOpenMinimizedDoc},
    {.name = "open", .result = "uint32",
     .arguments = {{"string", "fname", "The file to open in the platform's way."}}, .documentation = kOpenDoc},
    {.name = "file_exists", .result = "bool", .arguments = {{"string", "fname", "The file to check."}}},
    {.name = "file_delete", .result = "bool", .arguments = {{"string", "fname", "The file to delete."}}},
    {.name = "file_md5", .result = "string", .arguments = {{"string", "fname", "The file to digest."}}},
    {.name = "file_copy", .result = "bool",
     .arguments = {{"string", "from", "The source file."}, {"string", "to", "The target file."}}},
    {.name = "file_mtime", .result = "datetime",
     .arguments = {{"string", "fname", "The file whose modification time is read."}}},
    {.name = "file_size", .result = "int64", .arguments = {{"string", "fname", "The file whose size is read."}}},
    {.name = "is_dir", .result = "bool", .arguments = {kPathToTest}},
    {.name = "is_file", .result = "bool", .arguments = {kPathToTest}},
    {.name = "is_executable", .result = "bool", .arguments = {kFileToTest},
     .documentation = "For files only: returns true if the file is executable."},
    {.name = "is_searchable", .result = "bool", .arguments = {{"string", "dir", "The directory to test."}},
     .documentation = "For directories only: on Unix-like systems returns the x permission of the directory; on "
                      "Windows it is true for any directory."},
    {.name = "is_readable", .result = "bool", .arguments = {kPathToTest},
     .documentation = "Returns true if the file or directory is readable."},
    {.name = "is_writeable", .result = "bool", .arguments = {kPathToTest},
     .documentation = "Returns true if the file or directory is writable."},
    {.name = "is_url", .result = "bool", .arguments = {{"string", "url"}},
     .documentation = "Returns true if the text starts with an HTTP, file, HTTPS or FTP URL prefix (the scheme, a "
                      "colon and two slashes)."},
    {.name = "is_remote_url", .result = "bool", .arguments = {{"string", "url"}},
     .documentation = "Returns true if the text starts with an HTTP, HTTPS or FTP URL prefix (the scheme, a colon and "
                      "two slashes)."},
    {.name = "mkdir", .result = "bool", .arguments = {kNewDirectory}},
    {.name = "make_directory", .result = "bool", .arguments = {kNewDirectory}},
    {.name = "rmdir", .result = "bool", .arguments = {kDirectoryToDelete}},
    {.name = "directory_delete", .result = "bool", .arguments = {kDirectoryToDelete}},
    {.name = "remove_directory", .result = "bool", .arguments = {kDirectoryToDelete}},
    {.name = "file_rename", .result = "bool",
     .arguments = {{"string", "from", "The old name."}, {"string", "to", "The new name."}}},
    {.name = "file_cache_remove", .result = "void", .arguments = {{"string", "fname"}},
     .documentation = kFileCacheRemoveDoc},
    {.name = "drive_unmount", .result = "int32", .arguments = {{"string", "drive", "The drive to unmount."}},
     .documentation = "Unmounts a drive.\n\n.. attention::\n\n  Windows only."},
    {.name = "all_drives", .result = "list",
     .documentation = "Returns all drives.\n\n.. attention::\n\n  Windows only."},
    {.name = "removable_drives", .result = "list",
     .documentation = "Returns the removable drives.\n\n.. attention::\n\n  Windows only."},
    {.name = "cdrom_drives", .result = "list",
     .documentation = "Returns the CD-ROM drives.\n\n.. attention::\n\n  Windows only."},
    {.name = "enum_resource_types", .result = "list", .arguments = {kResourceFile}},
    {.name = "enum_resource_names", .result = "list", .arguments = {kResourceFile, kResourceType}},
    {.name = "get_webcam_list", .result = "map", .documentation = kWebcamListDoc},
    {.name = "capture_video", .result = "string"},
    {.name = "capture_image", .result = "void", .documentation = kCaptureImageDoc},
    {.name = "load_resource", .result = "string", .arguments = {kResourceFile, kResourceType, kResourceName}},
    {.name = "load_unicode_resource", .result = "string", .arguments = {kResourceFile, kResourceType, kResourceName}},
    {.name = "load_binary_resource", .result = "string", .arguments = {kResourceFile, kResourceType, kResourceName}},
    {.name = "send_key", .result = "void", .arguments = {kKeyNumber}, .documentation = kSendKeyDoc},
    {.name = "send_key_down", .result = "void", .arguments = {kKeyNumber}, .documentation = kSendKeyDownDoc},
    {.name = "send_key_up", .result = "void", .arguments = {kKeyNumber}, .documentation = kSendKeyUpDoc},
    {.name = "send_v_key", .result = "void", .arguments = {kKeyNumber}, .documentation = kSendVKeyDoc},
    {.name = "send_v_key_down", .result = "void", .arguments = {{"uint32", "vk"}}, .documentation = kSendVKeyDownDoc},
    {.name = "send_v_key_up", .result = "void", .arguments = {kKeyNumber}, .documentation = kSendVKeyUpDoc},
    {.name = "send_mouse_wheel", .result = "void", .arguments = {{"int32", "delta"}}, .documentation = kSendWheelDoc},
    {.name = "send_mouse_wheel", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "delta"}},
     .documentation = kSendWheelAtDoc},
    {.name = "send_mouse_click", .result = "void", .arguments = {{"int32", "x"}, {"int32", "y"}},
     .documentation = kSendClickDoc},
    {.name = "send_app_command", .result = "bool",
     .arguments = {{"string", "className"}, {"string", "windowName"}, {"uint32", "command"}},
     .documentation = kSendAppCommandDoc},
    {.name = "file_version", .result = "string", .arguments = {{"string", "filename", "The file."}},
     .documentation = "Returns the version of a file.\n\n.. attention::\n\n  Windows only."},
    {.name = "enum_serial_ports", .result = "list"},
    {.name = "open", .result = "int32", .arguments = {{"string", "fname"}, {"string", "params"}}},
    // Removed from the engine.
    {.name = "open_dialog", .result = "string",
     .arguments = {{"string", "title"}, {"string", "initial_filename"}, {"string", "extension_list"}},
     .note = "in 4.17", .attributes = kRemoved},
    {.name = "save_as_dialog", .result = "string",
     .arguments = {{"string", "title"}, {"string", "initial_filename"}, {"string", "extension_list"}},
     .note = "in 4.17", .attributes = kRemoved},
    {.name = "enum_webcams", .result = "list",
     .note = "in 5.9, use :code:`request_webcam_list_async` and provide the event handling methods "
             ":k:event:`on_webcam_list_available<io::on_webcam_list_available>` and "
             ":k:event:`on_webcam_list_denied<io::on_webcam_list_denied>`.",
     .attributes = kRemoved},
    {.name = "get_files_from_library", .result = "list", .arguments = {{"string", "library"}},
     .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "get_directories_from_library", .result = "list", .arguments = {{"string", "library"}},
     .note = kMetroRemoved, .attributes = kRemoved},
    {.name = "check_rw_permissions", .result = "void",
     .note = "in 5.15, use :k:meth:`permissions.check_rw_permissions()<permissions.check_rw_permissions>` instead.",
     .attributes = kRemoved},
    {.name = "is_rw_permission_required", .result = "bool", .arguments = {{"string", "path"}},
     .note = "in 5.15, use :k:meth:`permissions.is_rw_permission_required()<permissions.is_rw_permission_required>` "
             "instead.",
     .attributes = kRemoved},
    {.name = "is_rw_permission_granted", .result = "bool",
     .note = "in 5.15, use :k:meth:`permissions.is_rw_permission_granted()<permissions.is_rw_permission_granted>` "
             "instead.",
     .attributes = kRemoved},
    {.name = "request_webcam_list_async", .result = "void",
     .note = "in 5.15, use :k:meth:`get_webcam_list()<io.get_webcam_list>` instead.", .attributes = kRemoved},
    {.name = "make_library_directory", .result = "string", .arguments = {{"string", "library"}, {"string", "path"}},
     .note = kMetroRemoved, .attributes = kRemoved},
};

constexpr MethodDecl kIoEvents[] = {
    {.name = "on_capture_image_complete", .result = "void", .arguments = {{"string", "filename"}},
     .vTableOffset = 32},
    {.name = "on_capture_image_error", .result = "void", .arguments = {{"string", "error"}}, .vTableOffset = 40},
    {.name = "on_webcam_list_available", .result = "void", .arguments = {{"list", "webcam_list"}},
     .vTableOffset = 48},
    {.name = "on_webcam_list_denied", .result = "void", .vTableOffset = 56},
};

constexpr auto openResult = uint32Constant;

constexpr ConstantDecl kIoConstants[] = {
    openResult("open_no_error", 0, "No error occurred."),
    openResult("open_error_not_found", 1, "What was to be opened was not found."),
    openResult("open_error_invalid_args", 2, "Opening an executable or a shell, the arguments were invalid."),
    openResult("open_error_permission_denied", 3, "There is no permission to open the target."),
    openResult("open_error_protocol_disallowed", 4,
           "The target looks like a protocol; see the :k:class:`protocol<protocol>` class."),
    openResult("open_error_out_of_memory", 5, "The system memory was exhausted."),
    openResult("open_error_invalid_executable", 6, "The target is not a valid executable."),
    openResult("open_error_unknown", 7,
           "The operation failed for another reason; the error message, where one is given, tells more."),
};

constexpr TypeDecl kIo{
    .name = "io",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .constants = kIoConstants,
    .methods = kIoMethods,
    .events = kIoEvents,
    .documentation = kIoDoc,
    .instanceName = "io",
    .instanceValue = "system.io",
};

}  // namespace

constexpr std::span<const TypeDecl> units::io{&kIo, 1};

}  // namespace type_library
