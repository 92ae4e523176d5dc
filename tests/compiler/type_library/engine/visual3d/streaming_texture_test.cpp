// The declared `streaming_texture`: its mipmap flag as an undocumented plain field right after the
// texture_buffer part, its one method with its symbol, and its quoted text.
#include <gtest/gtest.h>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr streamingTexture() { return declared("streaming_texture"); }

TEST(StreamingTexture, HoldsAnUndocumentedMipmapFlagRightAfterTheTextureBufferPart) {
    class_facts::expectProperty(streamingTexture(), {"has_mipmaps", "bool", 288, class_facts::Reach::Field});
    EXPECT_EQ(streamingTexture()->properties.at("has_mipmaps")->documentation, "");
    EXPECT_EQ(streamingTexture()->properties.at("has_mipmaps")->index, declared("texture_buffer")->size);
    EXPECT_EQ(streamingTexture()->vTableTail, declared("texture_buffer")->vTableTail);
}

TEST(StreamingTexture, DeclaresItsOneMethodWithItsSymbol) {
    class_facts::expectMember(streamingTexture(),
                              {"clear()", "void", Visibility::Public, 0, "__ZN6engine17streaming_texture5clearEv", ""});
    EXPECT_NE(streamingTexture()->findMethod("clear()", object_model::ChainMode::OwnOnly)->documentation, "");
    EXPECT_EQ(streamingTexture()->vTableGetter->engineSymbol,
              "__ZN6engine17streaming_texture31___get_streaming_texture_vTableEv");
    EXPECT_EQ(streamingTexture()->methodsByName.count("___get_streaming_texture_vTable"), 0u);
}

TEST(StreamingTexture, QuotesItsText) {
    EXPECT_EQ(streamingTexture()->documentation,
              "Streaming_texture is used to send dynamic image data to texture memory on the GPU.\n\n"
              "Setting the width and height of a streaming_texture will have no effect, as the width\n"
              "and height is determined by the source buffer from "
              ":k:meth:`image_buffer.to_texture <image_buffer.to_texture>`.\n\n"
              "There is no save method as this is stored on the GPU.  If you want to save the contents,\n"
              "use the image_buffer object you used to fill this texture.");
}

}  // namespace
