// The declarations of the value uniforms, generated from one description: each carries one value
// for a shader in its field `data`, of a type of its own, directly after the uniform part (aligned
// as the class is), and the vector uniforms name the vector's components `x`, `y`, `z` and `w`.
// Scripts make uniforms, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

template <TypeName Value, uint64_t Offset>
constexpr PropertyDecl kData[] = {{.name = "data", .type = Value.text, .offset = Offset}};

// A vector uniform names the first `components` of these.
constexpr AliasDecl kComponents[] = {{"x", "data", "x"}, {"y", "data", "y"}, {"z", "data", "z"}, {"w", "data", "w"}};

constexpr TypeDecl valueUniform(const char* name, uint64_t size, uint64_t alignment,
                                std::span<const PropertyDecl> data, size_t components,
                                const char* documentation = "") {
    return {.name = name,
            .size = size,
            .alignment = alignment,
            .tail = size,
            .vTableTail = 32,  // that of uniform: no slot of their own
            .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
            .properties = data,
            .memberAliases = std::span<const AliasDecl>(kComponents).first(components),
            .documentation = documentation};
}

// The uniform part ends at 280; the matrix is aligned to 16.
constexpr TypeDecl kValueUniforms[] = {
    valueUniform("uniform_float", 288, 8, kData<"real32", 280>, 0),
    valueUniform("uniform_float2", 288, 8, kData<"vec2", 280>, 2),
    valueUniform("uniform_float3", 296, 8, kData<"vec3", 280>, 3),
    valueUniform("uniform_float4", 296, 8, kData<"vec4", 280>, 4),
    valueUniform("uniform_matrix", 352, 16, kData<"mat4", 288>, 0,
                 "The uniform_matrix object exposes a 4x4 matrix to the shader.  \n"
                 "Must be created as a child of the effect the uniform_matrix will be linked to."),
};

}  // namespace

constexpr std::span<const TypeDecl> units::value_uniforms{kValueUniforms};

}  // namespace type_library
