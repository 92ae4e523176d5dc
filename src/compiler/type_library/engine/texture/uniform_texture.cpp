// The declaration of the engine class `uniform_texture`: the shader uniform that adds one more
// texture (a texture_2d or a render_target) to a shader, constant to it, and for a render target
// chooses its depth or its colour buffer. Scripts make uniforms, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 280, where the uniform part ends.
constexpr PropertyDecl kUniformTextureProperties[] = {
    {.name = "texture", .type = "texture_buffer", .offset = 280,
     .documentation = "A pointer to a :k:class:`texture_2d <texture_2d>` or a\n"
                      ":k:class:`render_target <render_target>` to apply to the shader."},
    {.name = "use_depth", .type = "bool", .offset = 288,
     .documentation = "A texture_buffer that is a :k:class:`render_target<render_target>` has both a depth and a "
                      "colour buffer; use_depth sets which of the two textures is exposed to the uniform_texture in "
                      "an effect.\n\n"
                      "With OpenGL, the property :k:prop:`bind_depth<render_target.bind_depth>` of the "
                      "render_target must be set to true as well.\n\n"
                      "Default: false"},
};

constexpr TypeDecl kUniformTexture{
    .name = "uniform_texture",
    .size = 296,
    .alignment = 8,
    .tail = 296,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kUniformTextureProperties,
    .documentation =
        "A uniform_texture adds one more texture, a :k:class:`texture_2d<texture_2d>` or a "
        ":k:class:`render_target<render_target>`, to a shader. The texture is constant to the shader: it does not "
        "change per object or per material.\n\n"
        "A uniform_texture is placed inside an :k:class:`effect<effect>`, and the name of the uniform_texture "
        "instance must match the name of the texture inside the shader, both in lower case:\n\n"
        ".. sourcecode:: kestro\n\n"
        "   instance texture_2d my_texture_2d\n"
        "      .filename = \"my_texture.png\"\n"
        "   end\n\n"
        "   instance effect my_effect\n"
        "      instance uniform_texture my_texture\n"
        "         .texture = my_texture_2d\n"
        "      end\n"
        "   end\n\n"
        "   my_effect.compile()\n\n"
        "The matching texture in a DirectX shader:\n\n"
        ".. sourcecode:: hlsl\n\n"
        "   Texture2D my_texture;\n\n"
        "in an OpenGL shader:\n\n"
        ".. sourcecode:: glsl\n\n"
        "   uniform sampler2D my_texture;\n\n"
        "and in a Vulkan shader:\n\n"
        ".. sourcecode:: glsl\n\n"
        "   layout(set = 2, binding = 1) uniform texture2D my_texture;\n\n"
        "Vulkan uniform textures lie in set 2, at bindings 1 to 8.\n\n"
        "For a :k:class:`render_target<render_target>`, which has both a depth and a colour buffer, "
        ":k:prop:`use_depth<uniform_texture.use_depth>` chooses which of the two the shader sees.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::uniform_texture{&kUniformTexture, 1};

}  // namespace type_library
