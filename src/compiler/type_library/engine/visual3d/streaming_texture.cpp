// The declaration of the engine class `streaming_texture`: a texture that dynamic image data is
// streamed into on the GPU, sized by the image buffer that fills it, with the release of its GPU
// data. Its one flag is a plain field after the texture_buffer part. Scripts make streaming
// textures, so the runner adds the generated constructors and destructor; the class adds no slot
// to texture_buffer's virtual table.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The field where the texture_buffer part ends; the engine carries no text for it.
constexpr PropertyDecl kStreamingTextureProperties[] = {
    {.name = "has_mipmaps", .type = "bool", .offset = 288},
};

constexpr MethodDecl kStreamingTextureMethods[] = {
    {.name = "clear", .result = "void",
     .documentation = "Tells the engine that it may throw away the GPU data that the streaming texture holds. "
                      "This frees memory without deleting the streaming_texture object."},
};

constexpr TypeDecl kStreamingTexture{
    .name = "streaming_texture",
    .size = 304,
    .alignment = 8,
    .tail = 304,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kStreamingTextureProperties,
    .methods = kStreamingTextureMethods,
    .documentation =
        "Streaming_texture is used to send dynamic image data to texture memory on the GPU.\n\n"
        "Setting the width and height of a streaming_texture will have no effect, as the width\n"
        "and height is determined by the source buffer from "
        ":k:meth:`image_buffer.to_texture <image_buffer.to_texture>`.\n\n"
        "There is no save method as this is stored on the GPU.  If you want to save the contents,\n"
        "use the image_buffer object you used to fill this texture.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::streaming_texture{&kStreamingTexture, 1};

}  // namespace type_library
