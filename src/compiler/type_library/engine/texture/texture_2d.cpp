// The declaration of the engine class `texture_2d`: a texture loaded from an image file, at once
// or on another thread, with its load state and its two events. Its former rendering, saving and
// pixel-reading methods remain as removed members. Scripts make textures, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 288, where the texture_buffer part ends; the file name has no field and is read and
// written through the engine.
constexpr PropertyDecl kTexture2dProperties[] = {
    {.name = "has_mipmaps", .type = "bool", .offset = 288,
     .documentation = "Set before :k:prop:`filename<texture_2d.filename>` to request mipmaps for the texture; they "
                      "are generated automatically if the system allows it.\n\nDefault: true"},
    {.name = "async", .type = "bool", .offset = 289,
     .documentation = "Set before :k:prop:`filename<texture_2d.filename>` to choose synchronous or asynchronous "
                      "loading of the image data. When true, the file I/O and the decoding of the image run on "
                      "another thread, while the upload of the image data to the GPU stays synchronous.\n\n"
                      "Default: false"},
    {.name = "state", .type = "uint32", .offset = 292, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current state of the object: one of "
                      ":k:const:`state_not_loaded<texture_2d::state_not_loaded>`, "
                      ":k:const:`state_loading<texture_2d::state_loading>`, "
                      ":k:const:`state_loaded<texture_2d::state_loaded>` and "
                      ":k:const:`state_error<texture_2d::state_error>`."},
    {.name = "filename", .type = "string",
     .flags = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter,
     .documentation = "Supported file types are:\n\n* jpeg, jpg\n* png\n* tga\n* bmp"},
};

// Each pair gives the alternative name first and the declared property second, so async_loading
// stands for async. The second string has to match a name in kTexture2dProperties exactly: the
// compiler sees two unrelated literals and will not notice if async is renamed in only one of the
// tables.
constexpr AliasDecl kTexture2dPropertyAliases[] = {{"async_loading", "async"}};

// Shared by both render_from overloads so that their notes cannot drift apart. The text starts in
// lower case with the version, the same form as the plain "in 4.4" notes of the other removed
// methods.
constexpr const char kRenderFromRemoval[] =
    "in 4.4, use :k:meth:`render_target.render_from()<render_target.render_from>` instead.";

// Every row carries kRemoved, and none sets a vTableOffset, unlike the events below. An overload
// is a separate row that repeats the name: render_from takes either a visobj or nothing, and
// save_as takes either a quality or a rectangle of x, y, width and height. The spellings get_color
// and get_colour are also two full rows, so a change to one has to be made to the other as well.
constexpr MethodDecl kTexture2dMethods[] = {
    {.name = "render_from", .result = "bool", .arguments = {{"visobj", "from"}}, .note = kRenderFromRemoval,
     .attributes = kRemoved},
    {.name = "render_from", .result = "bool", .note = kRenderFromRemoval, .attributes = kRemoved},
    {.name = "save_as", .result = "bool", .arguments = {{"string", "filepath"}, {"real32", "quality"}},
     .note = "in 4.4", .attributes = kRemoved},
    {.name = "save_as", .result = "bool",
     .arguments = {{"string", "filepath"}, {"int32", "x"}, {"int32", "y"}, {"int32", "width"}, {"int32", "height"}},
     .note = "in 4.4", .attributes = kRemoved},
    {.name = "get_color", .result = "color", .arguments = {{"int32", "x"}, {"int32", "y"}}, .note = "in 4.4",
     .attributes = kRemoved},
    {.name = "get_colour", .result = "color", .arguments = {{"int32", "x"}, {"int32", "y"}}, .note = "in 4.4",
     .attributes = kRemoved},
    {.name = "multiple_render_from", .result = "bool",
     .arguments = {{"texture_2d", "second_texture"}, {"stobj", "from"}}, .note = "in 4.4", .attributes = kRemoved},
};

// The two slots after those of texture_buffer.
constexpr MethodDecl kTexture2dEvents[] = {
    {.name = "on_load", .result = "void",
     .documentation = "Fires when the image loads, synchronously or asynchronously. When the texture was freed "
                      "from texture memory and has to be loaded again, it fires when that reload is complete.",
     .vTableOffset = 32},
    {.name = "on_error", .result = "void",
     .arguments = {{"uint32", "error_code",
                    "One of the error constants :k:const:`error_unknown<texture_2d::error_unknown>`, "
                    ":k:const:`error_file_not_found<texture_2d::error_file_not_found>` and "
                    ":k:const:`error_invalid_format<texture_2d::error_invalid_format>`."},
                   {"string", "description", "A human readable error message."}},
     .vTableOffset = 40},
};

// The states, then the error codes, which are no sequence.
constexpr auto value = uint32Constant;
// The numbers are unique only within their group, because 3 is both state_error and
// error_file_not_found. A 3 read from the state property means that some error occurred, whereas a
// 3 passed as error_code to on_error means that the file was not found. The states run from 0 to 3
// without a gap; the error codes are 8, 3 and 6, so they cannot be derived from their position
// here. The error rows have no text of their own and are listed in the documentation of the
// error_code argument.
constexpr ConstantDecl kTexture2dConstants[] = {
    value("state_not_loaded", 0,
          "The initial state of a texture_2d.  If the :k:prop:`filename<texture_2d.filename>`\n"
          "is set to empty string the state will return to state_not_loaded."),
    value("state_loading", 1,
          "The texture_2d is currently asynchronously loading, wait for :k:event:`on_load<texture_2d.on_load>`\n"
          "event or :k:event:`on_error<texture_2d.on_error>`."),
    value("state_loaded", 2,
          "The texture has loaded. There is no guarantee that it is still in texture memory: the texture cache may "
          "free texture memory as it requires, and then another load is triggered when the texture is required."),
    value("state_error", 3,
          "Some error has occured, see the :k:event:`on_error<texture_2d.on_error>` event\nfor more details."),
    value("error_unknown", 8),
    value("error_file_not_found", 3),
    value("error_invalid_format", 6),
};

// The numbers here have to agree with the tables above. The last event slot is at 40 and the slots
// are 8 bytes apart, which gives a vTableTail of 48; a further event at 48 would raise it to 56.
// The last field, state, is a uint32 at 292 and ends at 296, well inside the size of 384, which is
// a multiple of the alignment of 8. The designated initializers must stay in the order in which
// TypeDecl declares its members, or the code does not compile.
constexpr TypeDecl kTexture2d{
    .name = "texture_2d",
    .size = 384,
    .alignment = 8,
    .tail = 384,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kTexture2dProperties,
    .propertyAliases = kTexture2dPropertyAliases,
    .constants = kTexture2dConstants,
    .methods = kTexture2dMethods,
    .events = kTexture2dEvents,
    .documentation =
        "A texture_2d is now only for loading texture data from a file.\n\n"
        "Rendering into a texture needs a :k:class:`render_target<render_target>` object. Moving data from an "
        ":k:class:`image_source<image_source>` or a :k:class:`webcam_source<webcam_source>` to the screen needs a "
        ":k:class:`streaming_texture<streaming_texture>` and the "
        ":k:meth:`image_buffer.to_texture<image_buffer.to_texture>` method.\n\n"
        "Setting the width and height of a texture_2d has no effect: the texture loaded through the "
        ":k:prop:`filename<texture_2d.filename>` property determines them.\n\n"
        "texture_2d objects use the texture cache, so several copies that point to the same file take no extra "
        "texture memory. The texture manager may free the texture memory of a texture as it sees fit, which may "
        "trigger another load when the texture is needed.",
};

}  // namespace

// The span refers to kTexture2d without copying it, which is sound because a namespace-scope
// constant lives for the whole program. The explicit length of 1 fits a single object; a second
// type would need an array and a new count. The definition stands outside the unnamed namespace
// because a qualified name such as units::texture_2d must already be declared and be defined in a
// namespace that encloses it.
constexpr std::span<const TypeDecl> units::texture_2d{&kTexture2d, 1};

}  // namespace type_library
