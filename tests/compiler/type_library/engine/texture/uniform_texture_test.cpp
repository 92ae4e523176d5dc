// The declared `uniform_texture`: the texture it adds to a shader (any texture buffer) and the
// depth switch as fields after the uniform part, no event slot, and the text that shows how the
// names of the uniform and of the shader's texture match.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::Reach;

object_model::ClassPtr uniformTexture() { return declared("uniform_texture"); }

TEST(UniformTexture, HoldsItsTextureAndDepthSwitchAfterTheUniformPart) {
    class_facts::expectProperty(uniformTexture(), {"texture", "texture_buffer", 280, Reach::Field});
    class_facts::expectProperty(uniformTexture(), {"use_depth", "bool", 288, Reach::Field});
    EXPECT_EQ(uniformTexture()->properties.at("texture")->index, declared("uniform")->size);
    EXPECT_EQ(uniformTexture()->properties.at("texture")->documentation,
              "A pointer to a :k:class:`texture_2d <texture_2d>` or a\n"
              ":k:class:`render_target <render_target>` to apply to the shader.");
    EXPECT_NE(uniformTexture()->properties.at("use_depth")->documentation.find(
                  ":k:prop:`bind_depth<render_target.bind_depth>`"),
              std::string::npos);
    EXPECT_EQ(uniformTexture()->vTableTail, declared("uniform")->vTableTail);
    EXPECT_EQ(uniformTexture()->vTableGetter->engineSymbol,
              "__ZN6engine15uniform_texture29___get_uniform_texture_vTableEv");
}

TEST(UniformTexture, ShowsTheMatchingShaderTexturesInItsText) {
    const std::string& text = uniformTexture()->documentation;
    EXPECT_NE(text.find("   Texture2D my_texture;\n"), std::string::npos);
    EXPECT_NE(text.find("   uniform sampler2D my_texture;\n"), std::string::npos);
    EXPECT_NE(text.find("   layout(set = 2, binding = 1) uniform texture2D my_texture;\n"), std::string::npos);
    EXPECT_NE(text.find("instance uniform_texture my_texture\n"), std::string::npos);
}

}  // namespace
