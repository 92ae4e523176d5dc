// The declaration of the engine class `render_target`: a texture that the engine draws into on the
// GPU, from the current scene or from one visual object downwards, with its pixel reading and
// saving and the release of its GPU data. Its two switches are fields after the texture_buffer
// part, written through the engine. Scripts make render targets, so the runner adds the generated
// constructors and destructor; the class adds no slot to texture_buffer's virtual table.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 288, where the texture_buffer part ends; the object's remaining bytes are the
// engine's own.
constexpr PropertyDecl kRenderTargetProperties[] = {
    {.name = "bind_depth", .type = "bool", .offset = 288, .flags = PropertyFlag::Setter,
     .documentation = "Marks the depth buffer of the render target as one that another shader will read back. "
                      "Only needed with OpenGL.\n\nDefault: False"},
    {.name = "msaa", .type = "bool", .offset = 289, .flags = PropertyFlag::Setter,
     .documentation = "Turns on multisample anti-aliasing for the render target. It only works when "
                      "multisampling is also turned on for the window, see :k:prop:`msaa<window.msaa>`. "
                      "DirectX 11 only.\n\nDefault: False"},
};

// The two overloads of render_from and of save_as stand in this order under their names.
constexpr MethodDecl kRenderTargetMethods[] = {
    {.name = "render_from", .result = "bool", .arguments = {{"visobj", "from"}},
     .documentation = "Makes the texture the back buffer and renders the scene tree into it from the given object "
                      "downwards; the world matrix of that object is ignored. The object must be part of the "
                      "visible scene tree, with an unbroken chain of :k:class:`visobj<visobj>` parents up to the "
                      "window: the result is false when a parent before the window is not a visobj."},
    {.name = "render_from", .result = "bool",
     .documentation = "Makes the texture the back buffer and renders the current scene into it."},
    {.name = "save_as", .result = "bool",
     .arguments = {{"string", "filepath", "Name of file to save image as"},
                   {"real32", "quality", "The same as in :k:meth:`image_buffer.save_as <image_buffer.save_as>`"}}},
    {.name = "save_as", .result = "bool",
     .arguments = {{"string", "filepath"}, {"int32", "x"}, {"int32", "y"}, {"int32", "width"}, {"int32", "height"}}},
    {.name = "get_color", .result = "color", .arguments = {{"int32", "x"}, {"int32", "y"}}},
    {.name = "get_colour", .result = "color", .arguments = {{"int32", "x"}, {"int32", "y"}}},
    {.name = "clear", .result = "void",
     .documentation = "Tells the engine that it may throw away the GPU data that the render target holds. This "
                      "frees memory without deleting the render target object."},
};

constexpr TypeDecl kRenderTarget{
    .name = "render_target",
    .size = 312,
    .alignment = 8,
    .tail = 312,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kRenderTargetProperties,
    .methods = kRenderTargetMethods,
    .documentation = "Render_target is used to draw content into a\n:k:class:`texture_buffer <texture_buffer>` via "
                     "hardware accelerated\nrendering.\n\nThe render_from capabilities have been removed from\n"
                     ":k:class:`texture_2d <texture_2d>` for clarity and performance.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::render_target{&kRenderTarget, 1};

}  // namespace type_library
