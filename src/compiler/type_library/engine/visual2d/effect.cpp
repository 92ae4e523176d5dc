// The declaration of the engine class `effect`: a shader that a visual object applies through its
// `effect` property. An effect names the shader files of each graphics interface, holds child
// uniform objects whose values reach the shader, and reports the end of `compile` through its two
// events. It is no visual itself: it stands in the scene tree below stobj. Scripts make effects,
// so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The five clip rows (`clip_rect`, `clip_x`, `clip_y`, `clip_width`, `clip_height`) share this
// text, so the replacement is changed in one place. It starts in mid-sentence, like the other
// removal texts, and should stay a fragment that can follow other words. The replacement belongs
// to another class, `group`, while `override`, `vertex_program` and `fragment_program` point to
// properties of effect itself and spell their texts in place. A removed row has the type void and
// no offset, so it takes no part in the field layout from 272 on. Static storage lets a constexpr
// table refer to the array.
constexpr const char kClipRemoval[] = "in 6.0, use :k:prop:`group.clip_mode<group.clip_mode>` instead.";

// The fields follow the part of stobj: the state, the switch, then the six file names.
constexpr PropertyDecl kEffectProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "override_children", .type = "bool", .offset = 276,
     .documentation =
         "Forces the effect to override the effects of the children. By default an effect applied to an object "
         "also applies to all its child objects unless they define another effect. When "
         "``override_children`` is true, the effect ignores all child effects: this serves to force a render "
         "pass with one effect on all objects, and then to disable it again.\n\n"
         "Default: false"},
    {.name = "fx_program", .type = "string", .offset = 280,
     .documentation = "The filename of the fx program.\n\nThe FX program based on the Microsoft fx format."},
    {.name = "fx_compiled", .type = "string", .offset = 296,
     .documentation = "The filename of the compiled fx program.\n\n"
                      "Compiled using fxc.exe /T fx_5_0 and saved as an fxc file."},
    {.name = "opengl_vertex", .type = "string", .offset = 312,
     .documentation = "The filename of the vertex program to load.  This is used for OpenGL."},
    {.name = "opengl_fragment", .type = "string", .offset = 328,
     .documentation = "The filename of the fragment (or pixel) shader to load.  This is used for OpenGL."},
    {.name = "vulkan_vertex", .type = "string", .offset = 344,
     .documentation = "The filename of the vertex program to load.  This is used for Vulkan."},
    {.name = "vulkan_fragment", .type = "string", .offset = 360,
     .documentation = "The filename of the fragment (or pixel) shader to load.  This is used for Vulkan."},
    {.name = "override", .type = "void",
     .removal = "in 3.0, use :k:prop:`override_children<effect.override_children>` instead."},
    {.name = "clip_rect", .type = "void", .removal = kClipRemoval},
    {.name = "clip_x", .type = "void", .removal = kClipRemoval},
    {.name = "clip_y", .type = "void", .removal = kClipRemoval},
    {.name = "clip_width", .type = "void", .removal = kClipRemoval},
    {.name = "clip_height", .type = "void", .removal = kClipRemoval},
    {.name = "vertex_program", .type = "void",
     .removal = "in 6.0, use :k:prop:`opengl_vertex<effect.opengl_vertex>` instead."},
    {.name = "fragment_program", .type = "void",
     .removal = "in 6.0, use :k:prop:`opengl_fragment<effect.opengl_fragment>` instead."},
};

// `compile` returns void, so the outcome is learnt from `state` or the events, not from the call.
// The file names are set and the child uniforms created before it, since it links the children
// present at that moment; the example for uniform_texture calls it after the effect's `end`. A
// weak reference does not keep its target alive, so a uniform that is moved needs an owner in its
// new place. The row gives no vTableOffset, unlike the two events, so a method added in the same
// form leaves the slots at 32 and 40 where they are.
constexpr MethodDecl kEffectMethods[] = {
    {.name = "compile", .result = "void",
     .documentation =
         "Compiles the shader and binds the uniforms to it. It must be called before the effect can be used, "
         "also when the shader is precompiled: besides compiling the shader files where needed, it links the "
         "shader stages and the child :k:class:`uniform<uniform>` objects.\n\n"
         "At compilation every child uniform object is held by a weak reference inside the effect, so a uniform "
         "that is moved elsewhere in the scene tree can still be updated, and its values still reach the shader "
         "at run time."},
};

// The two slots after those of stobj.
constexpr MethodDecl kEffectEvents[] = {
    {.name = "on_compiled", .result = "void",
     .documentation = "The shader successfully compiled and is ready to use.", .vTableOffset = 32},
    {.name = "on_error", .result = "void", .arguments = {{"string", "error"}},
     .documentation = "The shader failed to compile.  The message will be whatever output can be retrieved\n"
                      "from the different shader compiler systems.",
     .vTableOffset = 40},
};

// The values `state` takes, though nothing in the declaration ties them to it.
constexpr auto value = int32Constant;
// The numbers are written out, so the order of the rows does not affect them, and they must agree
// with what the engine stores in the int32 field `state` at 272. A script can compare `state` with
// these names but not assign it, as the property is read-only. The values are no scale of
// progress: a test for more than 1 is met by `compiled` (2) and by `error` (3) alike, so success
// is an equality with `compiled`. The constant `error` is separate from the argument of the same
// name that `on_error` passes.
constexpr ConstantDecl kEffectConstants[] = {
    value("uninitialized", 0),
    value("compiling", 1),
    value("compiled", 2),
    value("error", 3),
};

// The numbers must move together with the tables above. The strings lie 16 bytes apart, so the
// last, `vulkan_fragment` at 360, ends at 376; no row describes the bytes from there to 400, so
// they are not to be taken as free. The size is a multiple of the alignment, 400 = 50 * 8. The
// events take the slots at 32 and 40, which makes the vTableTail 40 + 8 = 48; a third event would
// lie at 48 and raise it to 56. Designated initialisers must keep the order in which TypeDecl
// declares its members.
constexpr TypeDecl kEffect{
    .name = "effect",
    .size = 400,
    .alignment = 8,
    .tail = 400,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kEffectProperties,
    .constants = kEffectConstants,
    .methods = kEffectMethods,
    .events = kEffectEvents,
    .documentation =
        "An effect applies a shader to an object. It names the shader files for each graphics interface, is "
        "compiled with :k:meth:`compile()<effect.compile>`, and is assigned to the "
        ":k:prop:`effect<visobj.effect>` property of the object:\n\n"
        ".. sourcecode:: kestro\n\n"
        "  instance effect glow\n"
        "     .fx_program = \"shaders/glow.fx\"\n"
        "     .fx_compiled = \"shaders/glow.fxc\"\n"
        "     .opengl_vertex = \"shaders/glow_vertex.glsl\"\n"
        "     .opengl_fragment = \"shaders/glow_fragment.glsl\"\n"
        "     .vulkan_vertex = \"shaders/glow_vertex.sprv\"\n"
        "     .vulkan_fragment = \"shaders/glow_fragment.sprv\"\n"
        "     .compile()\n"
        "  end\n\n"
        "  instance image picture\n"
        "     .effect = glow\n"
        "  end\n\n"
        "Uniforms\n"
        "--------\n\n"
        "Extra shader uniforms are instances created inside the effect instance: "
        ":k:class:`uniform_float<uniform_float>`, :k:class:`uniform_float2<uniform_float2>`, "
        ":k:class:`uniform_float3<uniform_float3>`, :k:class:`uniform_float4<uniform_float4>`, "
        ":k:class:`uniform_matrix<uniform_matrix>` and :k:class:`uniform_texture<uniform_texture>`:\n\n"
        ".. sourcecode:: kestro\n\n"
        "  instance texture_2d noise\n"
        "     .filename = \"textures/noise.png\"\n"
        "  end\n\n"
        "  instance effect glow\n"
        "     instance uniform_float3 light_direction\n"
        "        .x = 0.0\n"
        "        .y = 1.0\n"
        "        .z = 0.0\n"
        "     end\n"
        "     instance uniform_texture noise_map\n"
        "        .texture = noise\n"
        "     end\n"
        "  end\n\n"
        "Shaders read them by name: under DirectX as variables of a constant buffer, under OpenGL as uniform "
        "declarations, and under Vulkan from descriptor set 2, binding 0, laid out by the std140 rules of the "
        "OpenGL uniform buffer specification. In short, ``uniform_float``, ``uniform_float2``, "
        "``uniform_float3`` or ``uniform_float4``, and ``uniform_matrix`` take 4, 16, 32 and 64 bytes, each "
        "with 16-byte alignment. Textures are described under :k:class:`uniform_texture<uniform_texture>`.\n\n"
        "Vertex data\n"
        "-----------\n\n"
        "A vertex carries its position, colour, texture coordinate, normal, tangent, bone weights and bone "
        "indices:\n\n"
        "- DirectX semantics: POSITION, COLOR, TEXCOORD, NORMAL, TANGENT, BONEWEIGHTS and BONEINDICES.\n"
        "- OpenGL attributes: Pos, TexCoord, Color, Normal, Tangent, BoneWeights and BoneIndices.\n"
        "- Vulkan input locations 0 to 7: position, colour, texture coordinate, normal, tangent, binormal, bone "
        "weight and bone index.\n\n"
        "Engine-supplied uniforms\n"
        "------------------------\n\n"
        "Their names are case sensitive; the names of uniforms supplied from script must be lower case.\n\n"
        "- World, View and Projection (matrix, mat4).\n"
        "- BoneMatrices (an array of matrices). It is not exposed to Vulkan shaders, which use the "
        "SkinningMatrix macro for the matrix of the current bone.\n"
        "- Tint (float4, vec4): the accumulated :k:prop:`tint<visobj.tint>`. Under DirectX it is a uint8 to be "
        "scaled from 0..255 to 0.0..1.0.\n"
        "- MeshComponentIndex (int): which mesh component of a :k:class:`visobj<visobj>` is being rendered.\n"
        "- ShaderUniform1 to ShaderUniform4 (float4, vec4): generic per-object slots fed by the "
        ":k:class:`visobj<visobj>` properties ``shader_uniform1`` to ``shader_uniform4``. They perform better "
        "than separate effect instances, since the uniforms supplied from script are the same for every object "
        "that uses one effect instance.\n"
        "- ObjectSize (float3, vec3): the object's :k:prop:`size<visobj.size>` in model space; not implemented "
        "for Vulkan.\n"
        "- DiffuseMap, NormalMap, AmbientMap and SpecularMap (Texture2D, sampler2D).\n"
        "- LightPosition, LightDirection and LightColor (three float3 or vec3 each) and ConstantAttenuation, "
        "LinearAttenuation, QuadraticAttenuation, FalloffAngle and FalloffExponent (three floats each): taken "
        "from the first three :k:class:`light<light>` objects of the :k:class:`camera<camera>` being rendered; "
        "they are not passed in 2D rendering.\n"
        "- EyePos (float3, vec3): the eye position of the camera, only in 3D.\n"
        "- Ambient (float3, vec3): the camera's ambient colour (:k:prop:`camera.ambient_color"
        "<camera.ambient_color>`).\n\n"
        "Script-supplied uniforms\n"
        "------------------------\n\n"
        "They appear under the name of their instance, with these types for ``uniform_float``, "
        "``uniform_float2``, ``uniform_float3``, ``uniform_float4``, ``uniform_matrix`` and "
        "``uniform_texture``:\n\n"
        "- DirectX: float, float2, float3, float4, matrix and Texture2D.\n"
        "- OpenGL: float, vec2, vec3, vec4, mat4 and sampler2D.\n\n"
        "Compiling\n"
        "---------\n\n"
        "A DirectX shader is either compiled ahead of time with fxc (for example with ``/O3 /T fx_5_0``, the "
        "output named ``.fxc`` by convention) and loaded through :k:prop:`fx_compiled<effect.fx_compiled>`, or "
        "compiled when it is loaded from :k:prop:`fx_program<effect.fx_program>`. When ``fx_compiled`` is set "
        "it is used, and an error in it does not fall back to ``fx_program``.\n\n"
        "Vulkan shaders are compiled to ``.sprv`` with ``glslangValidator -V`` from the Vulkan SDK. They must "
        "include the engine's common Vulkan bindings, a shader include published for the engine that keeps a "
        "constant set of macros for the engine-supplied uniforms, so that an update of the engine needs a "
        "recompile of the shaders but no rewrite.\n\n"
        "The std140 rules, the Vulkan SDK and the bindings file are described in their own references.",
};

}  // namespace

// The span refers to kEffect itself, which has static storage, so it stays valid while the program
// runs. The unnamed namespace gives kEffect internal linkage, so other source files reach it
// through this span and not by its name. kEffect is a single object, hence the address and the
// count 1; a unit with several classes passes an array instead, as value_uniforms does with its
// five. The definition stands after the unnamed namespace closes, because a qualified name can be
// defined only from a namespace that encloses it, and `units::effect` must already be declared,
// which the include provides.
constexpr std::span<const TypeDecl> units::effect{&kEffect, 1};

}  // namespace type_library
