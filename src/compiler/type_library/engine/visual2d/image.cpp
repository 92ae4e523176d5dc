// The declaration of the engine class `image`: a visual object that loads a picture file and shows
// it. Its loading controls lie in one-byte fields after the visobj part, the file name and the
// texture size hint are read and written through the engine, and the alpha test is kept but
// disabled. Earlier size limits and state, a tag reader and a saver remain as removed names.
// Scripts make images and derive from them, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Shared by the properties `is_alpha_tested` and `hit_detection_alpha_threshold` and by the method
// `alpha_test`. It is documentation and no removal text: the properties keep their types and their
// offsets 739 and 740, and the method keeps its signature, so a script that names them still meets
// a declared member, unlike `blur_amount`, whose row has the type void.
constexpr const char kDisabledDoc[] = "Temporarily disabled.";
// Shared by `max_width`, `max_height` and `thumbnail`, three removed names with one successor. The
// successor is a row of the same table, so a new name for `texture_size_hint` must be carried into
// both parts of the link here. It does not replace the two limits one for one: a single number
// stands for the larger of the x and y resolution, so an image of 800 by 600 pixels asks for about
// 800.
constexpr const char kUseTextureSizeHint[] =
    "in 5.2, use :k:prop:`texture_size_hint<image.texture_size_hint>` instead.";

// Marks a property that has no field to touch directly: `filename` and `texture_size_hint` use it
// and give no offset. Assigning either can start a load, which a plain write to memory would not
// do. Setter without the other two flags, as in `is_alpha_tested`, is a different case: that row
// keeps an offset, 739, so a read can go to the field while an assignment goes through the engine.
constexpr uint32_t kAccessors = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;

// The own fields follow visobj's, one byte each.
constexpr PropertyDecl kImageProperties[] = {
    {.name = "filename", .type = "string", .flags = kAccessors,
     .documentation = "The image file to show. Setting a file starts a load; setting the empty text clears the "
                      "image. The supported file types are:\n\n* jpeg, jpg\n* png\n* tga\n* bmp\n\n"
                      "When the load completes, asynchronously or not, :k:event:`on_load<image::on_load>` is "
                      "called. It is not called when the empty text is assigned, nor when loading the file fails. "
                      "After an error the load is attempted again when ``filename`` is set again: every load "
                      "attempt by a client is another chance to clear the error."},
    {.name = "async", .type = "bool", .offset = 736,
     .documentation = "When true, the image loads on another thread without blocking the application. Set it "
                      "before :k:prop:`filename<image.filename>` for it to take effect. When loading finishes, "
                      ":k:event:`on_load<image::on_load>` fires; while the image loads, "
                      ":k:prop:`native_width<visobj.native_width>` and "
                      ":k:prop:`native_height<visobj.native_height>` are not available.\n\nDefault: false"},
    {.name = "defer_loading", .type = "bool", .offset = 737,
     .documentation = "When true, the image does not load until it is visible in the sense of "
                      ":k:meth:`is_visible()<visobj.is_visible>`, whether or not it can actually be seen on "
                      "screen. Once it is true, setting it back to false does not force the load. "
                      ":k:event:`on_load<image::on_load>` fires when the image has loaded; "
                      ":k:prop:`native_width<visobj.native_width>` and "
                      ":k:prop:`native_height<visobj.native_height>` are not available before then.\n\n"
                      "Default: false"},
    {.name = "has_mipmaps", .type = "bool", .offset = 738,
     .documentation = "When true, the engine generates mip maps for the texture of the image. Set it before "
                      ":k:prop:`filename<image.filename>` for it to have any effect.\n\nDefault: true"},
    {.name = "texture_size_hint", .type = "uint32", .flags = kAccessors,
     .documentation = "Tells the texture manager how much texture resolution the image needs: roughly its largest "
                      "x or y resolution, if known. It has three uses:\n\n"
                      "* The default, 2048, limits every texture manager entry to a size that is reasonable for "
                      "the hardware.\n"
                      "* A low value says that the image is only shown small, so little texture memory is given "
                      "to it, and a higher-resolution version already in the texture cache is used instead.\n"
                      "* A high value (above 2048, or 0 for unlimited) loads all the data of a very high "
                      "resolution image, at the risk of reaching the texture memory limit.\n\n"
                      "Changing it after :k:prop:`filename<image.filename>` is set starts a new load and, "
                      "eventually, :k:event:`on_load<image::on_load>`."},
    {.name = "is_alpha_tested", .type = "bool", .offset = 739, .flags = PropertyFlag::Setter,
     .documentation = kDisabledDoc},
    {.name = "hit_detection_alpha_threshold", .type = "uint8", .offset = 740, .flags = PropertyFlag::Setter,
     .documentation = kDisabledDoc},
    {.name = "blur_amount", .type = "void", .removal = "in 3.3"},
    {.name = "max_width", .type = "void", .removal = kUseTextureSizeHint},
    {.name = "max_height", .type = "void", .removal = kUseTextureSizeHint},
    {.name = "thumbnail", .type = "void", .removal = kUseTextureSizeHint},
    {.name = "state", .type = "void", .removal = "in 6.7, use :k:meth:`is_loaded<image.is_loaded>` instead."},
};

// `async_loading` is a second name for the whole property `async`, so both mean the byte at 736
// and no field is added. The third part of an AliasDecl, which picks a component as `width` of
// texture_buffer does with `x` of `size`, is left out. The documentation of `on_load` links to the
// alias, so that link depends on this row.
constexpr AliasDecl kImagePropertyAliases[] = {{"async_loading", "async"}};

// Rows with kRemoved keep their signature and carry a note, where a removed property has the type
// void; rows with kStatic are called without an image, the others on one. `is_loaded` is no test
// of success: after a failed load it is true although `on_load` has not fired, and with an empty
// `filename` it is true as well. No row here has a vTableOffset, so adding a method in this form
// does not move the slot of `on_load`.
constexpr MethodDecl kImageMethods[] = {
    {.name = "is_loaded", .result = "bool",
     .documentation = "True when the image has loaded (with or without an error) or its "
                      ":k:prop:`filename<image.filename>` is empty; false only during deferred or asynchronous "
                      "loading. True means that :k:prop:`native<visobj.native>` and :k:prop:`size<visobj.size>` "
                      "(unless the user set it) agree with ``filename``. It stays true when the graphics texture "
                      "object is dropped during pre-render because there are too many textures, and the sizes "
                      "stay valid."},
    {.name = "get_texture_size", .result = "vec2",
     .documentation = "This is the actual texture size just for this frame being drawn.  I.e., not the native size "
                      "of the underlying image.\nit may change after that.   It should be >= texture_size_hint."},
    {.name = "alpha_test", .result = "bool", .arguments = {{"int32", "local_x"}, {"int32", "local_y"}},
     .documentation = kDisabledDoc},
    {.name = "get_tag", .result = "string", .arguments = {{"string", "tagname"}}, .note = "in 3.3",
     .attributes = kRemoved},
    {.name = "save_as", .result = "bool", .arguments = {{"string", "filename"}, {"real32", "quality"}},
     .note = "in 4.18, use :k:meth:`image_buffer.save_as()<image_buffer.save_as>` instead.", .attributes = kRemoved},
    {.name = "get_supported_extensions", .result = "string",
     .documentation = "Returns a semicolon separated list of supported image format file extensions,\nsuitable for "
                      "use in a file choosing dialog.  For example: ``*.png;*.bmp``",
     .attributes = kStatic},
    {.name = "is_supported_extension", .result = "bool",
     .arguments = {{"string", "filename"}, {"bool", "case_sensitive"}},
     .documentation = "Returns true if we support loading this extension.  The extension can be a full filename,\nor "
                      "just the extension with or without a leading dot.",
     .attributes = kStatic},
};

// The one slot after those of visobj.
constexpr MethodDecl kImageEvents[] = {
    {.name = "on_load", .result = "void",
     .documentation = "Fires when the image has loaded successfully. It is guaranteed to come before the first time "
                      "geometry is built for the image and shown, but not when the underlying texture changes: "
                      "the geometry is then shown at the old size with a default texture until the new texture "
                      "has loaded.\n\n"
                      "It now also fires, somewhat redundantly, when :k:prop:`async_loading<image.async_loading>` "
                      "and :k:prop:`defer_loading<image.defer_loading>` are both false, which it formerly did "
                      "not; this helps when the two are set dynamically. It may be posted at once even when "
                      "``defer_loading`` is true, so it means that the image has loaded, not that it was first "
                      "seen: it serves to synchronise with the new texture size or other state.",
     .vTableOffset = 224},
};

// The image's own field rows take the bytes 736 to 740, and no row describes those from 741 up to
// 896. The size is a multiple of the alignment, 896 = 56 * 16. `on_load` at 224 is the last slot,
// so the vTableTail is 224 + 8 = 232. image_rect builds on both ends: its crop fields start where
// the image part stops and, with no event of its own, it repeats 232, so a change of either number
// must be carried there.
constexpr TypeDecl kImage{
    .name = "image",
    .size = 896,
    .alignment = 16,
    .tail = 896,
    .vTableTail = 232,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kImageProperties,
    .propertyAliases = kImagePropertyAliases,
    .methods = kImageMethods,
    .events = kImageEvents,
    .documentation =
        "Loads and displays an image.\n\n"
        "Generic properties\n"
        "------------------\n\n"
        "The native size (:k:prop:`native<visobj.native>`) is the pixel size of the source image. If the size "
        "(:k:prop:`size<visobj.size>`) is zero when an image loads, it is set to the native value; a non-zero size "
        "is left unchanged. The size does not resize the displayed image data: it only changes how the image shows "
        "on screen.",
};

}  // namespace

// kImage has internal linkage, so other source files reach it through this span of length 1, which
// points at the object and makes no copy. image_rect extends the image part but is a unit of its
// own, so its declaration is not among the elements here.
constexpr std::span<const TypeDecl> units::image{&kImage, 1};

}  // namespace type_library
