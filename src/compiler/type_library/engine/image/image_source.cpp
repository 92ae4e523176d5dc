// The declaration of the engine class `image_source`: an image buffer that takes its pixels from
// outside: a picture file named by `filename` (loaded at once), a window or the desktop captured
// where the platform allows it, or a HEIC/HEIF file. The captures are asynchronous and report
// through the class's two events; a failure carries one of the seven error codes. Scripts make
// image sources, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The one field lies where the image_buffer part ends; assigning it loads the file.
constexpr PropertyDecl kImageSourceProperties[] = {
    {.name = "filename", .type = "string", .offset = 4576, .flags = PropertyFlag::Setter,
     .documentation = "Causes an immediate synchronous load of the file. Raises "
                      ":k:event:`on_from_image_error<image_source.on_from_image_error>`\nif there is a problem."},
    {.name = "max_width", .type = "void", .removal = "in 5.2"},
    {.name = "max_height", .type = "void", .removal = "in 5.2"},
};

// The text is shared by both from_hwnd rows, so an edit here changes the documentation of the
// two-argument and of the six-argument form together. Being an array at namespace scope, it has
// static storage, and the constexpr method table can refer to it.
constexpr const char kWindowClassDoc[] = "Name of the \"window class\" of the window to grab";
// It always stands second, after the class name. Both arguments are of type string, so the
// compiler would not notice the two texts or rows being swapped.
constexpr const char kWindowNameDoc[] = "Name of the window to grab";
// Used for a window in from_hwnd and for the screen in from_desktop, so the wording has to fit
// both and names neither. The argument is a signed int32.
constexpr const char kXDoc[] = "The x position of rectangle to copy from";
// In both capture forms that take a rectangle the order is x, y, width, height. All four are
// int32, so a changed order would still compile and would only show in scripts.
constexpr const char kYDoc[] = "The y position of rectangle to copy from";
// The rectangle is what tells the overloads apart: from_hwnd takes two arguments or six,
// from_desktop none or four. Without it the whole window or desktop is captured.
constexpr const char kWidthDoc[] = "The width of the rectangle to copy from";
// This text and the one for the width describe the area that is read. The width and height of
// reset are uint32 and give the new size of the buffer itself, so these texts do not fit there.
constexpr const char kHeightDoc[] = "The height of the rectangle to copy from";

// Every capture raises on_from_image_complete when it is done and on_from_image_error on a problem.
constexpr MethodDecl kImageSourceMethods[] = {
    {.name = "from_hwnd", .result = "void",
     .arguments = {{"string", "className", kWindowClassDoc}, {"string", "windowName", kWindowNameDoc}},
     .documentation = "Captures an image of the window identified by its window class name and its window name, "
                      "asynchronously. Raises :k:event:`on_from_image_complete<image_source.on_from_image_complete>` "
                      "when complete and :k:event:`on_from_image_error<image_source.on_from_image_error>` if there "
                      "is a problem.\n\n"
                      "Implemented on Windows only. The caller has to know the class name and the window name that "
                      "the window was created with (see the Windows function CreateWindowA)."},
    {.name = "from_hwnd", .result = "void",
     .arguments = {{"string", "className", kWindowClassDoc}, {"string", "windowName", kWindowNameDoc},
                   {"int32", "x", kXDoc}, {"int32", "y", kYDoc}, {"int32", "width", kWidthDoc},
                   {"int32", "height", kHeightDoc}},
     .documentation = "Captures the rectangle from x/y to width/height of the window identified by its window class "
                      "name and its window name, asynchronously. Raises "
                      ":k:event:`on_from_image_complete<image_source.on_from_image_complete>` when complete and "
                      ":k:event:`on_from_image_error<image_source.on_from_image_error>` if there is a problem.\n\n"
                      "Implemented on Windows only. The caller has to know the class name and the window name that "
                      "the window was created with (see the Windows function CreateWindowA)."},
    {.name = "from_desktop", .result = "void",
     .documentation = "Captures the entire desktop of the current screen, asynchronously. Raises "
                      ":k:event:`on_from_image_complete<image_source.on_from_image_complete>` when complete and "
                      ":k:event:`on_from_image_error<image_source.on_from_image_error>` if there is a problem.\n\n"
                      "Implemented on Windows and OS X only."},
    {.name = "from_desktop", .result = "void",
     .arguments = {{"int32", "x", kXDoc}, {"int32", "y", kYDoc}, {"int32", "width", kWidthDoc},
                   {"int32", "height", kHeightDoc}},
     .documentation = "Captures the given region of the desktop of the current screen, asynchronously. Raises "
                      ":k:event:`on_from_image_complete<image_source.on_from_image_complete>` when complete and "
                      ":k:event:`on_from_image_error<image_source.on_from_image_error>` if there is a problem.\n\n"
                      "Implemented on Windows and OS X only."},
    {.name = "from_heic", .result = "void", .arguments = {{"string", "file_name"}},
     .documentation = "Sets the image_source from a HEIC/HEIF file, asynchronously. Raises "
                      ":k:event:`on_from_image_complete<image_source.on_from_image_complete>` when complete and "
                      ":k:event:`on_from_image_error<image_source.on_from_image_error>` if there is a problem.\n\n"
                      "This makes it possible to obtain such an image and save it again in a fully supported format "
                      "such as PNG, JPEG or TGA. It does not set the :k:prop:`filename<image_source.filename>` "
                      "property.\n\n"
                      "Implemented on iOS and OS X only."},
    {.name = "clear", .result = "void",
     .documentation = "Clears any image data stored in the image_source.  All properties will be returned\n"
                      "to their defaults."},
    {.name = "reset", .result = "void", .arguments = {{"uint32", "width"}, {"uint32", "height"}, {"color", "color"}},
     .documentation = "Helper function, calls clear to reset delete current content, then resize and fill\n"
                      "with the specified colour and size."},
};

// The two slots after those of image_buffer.
constexpr MethodDecl kImageSourceEvents[] = {
    {.name = "on_from_image_error", .result = "void",
     .arguments = {{"uint32", "error_code", "One of the error code `constants`_."},
                   {"string", "message", "A brief description of the error."}},
     .vTableOffset = 40},
    {.name = "on_from_image_complete", .result = "void", .vTableOffset = 48},
};

// A short local name for the rows below, which call it with two arguments or with a third one for
// the text. That works through an `auto` copy only because uint32Constant is a function object: a
// pointer to a plain function would lose its default argument, and an overload set could not be
// deduced. The uint32 matches the error_code argument of on_from_image_error.
constexpr auto code = uint32Constant;
// Scripts compare the error_code of on_from_image_error with these. Each number is written out and
// does not come from the position of the row, so moving a row changes nothing, while changing a
// number changes what scripts see. If from_hwnd finds no window for the two names, for example,
// the code is 2. Zero stands for no error.
constexpr ConstantDecl kImageSourceConstants[] = {
    code("error_none", 0),
    code("error_unknown", 1),
    code("error_no_such_window", 2,
         "Windows only. No window identified by class name and window name could be found.\n\n"
         "See :k:meth:`from_hwnd<image_source.from_hwnd>`"),
    code("error_no_image_content", 3),
    code("error_unknown_image_format", 4),
    code("error_file_does_not_exist", 5),
    code("error_empty_filename", 6),
};

// The numbers must agree with the tables above. The string `filename` starts at 4576 and takes 16
// bytes, which gives 4592, already a multiple of 8, so size and tail are equal. The events use the
// slots at 40 and 48, eight bytes each, so the table ends at 56. The removed properties have no
// offset and add nothing. A new field or event means raising these values too.
constexpr TypeDecl kImageSource{
    .name = "image_source",
    .size = 4592,
    .alignment = 8,
    .tail = 4592,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kImageSourceProperties,
    .constants = kImageSourceConstants,
    .methods = kImageSourceMethods,
    .events = kImageSourceEvents,
    .documentation = "Most of the methods for image_source are documented in its parent class\n"
                     ":k:class:`image_buffer <image_buffer>`.",
};

}  // namespace

// The span owns nothing; it views the one static object above as an array of length 1. The
// definition has to stand outside the unnamed namespace, because a qualified name can only be
// defined in a namespace that encloses `units`. It also needs an earlier declaration there, so a
// misspelt name fails to compile.
constexpr std::span<const TypeDecl> units::image_source{&kImageSource, 1};

}  // namespace type_library
