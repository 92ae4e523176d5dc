// The declared `image`: its loading controls in one-byte fields after the visobj part, the file
// name and the texture size hint read and written through the engine, the disabled alpha test
// assigned through setters only, the further name of `async`, the removed names with their notes,
// the static extension queries and the one event in the slot after visobj's.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Each test fetches the class record afresh through this helper. The pointer comparisons below,
// such as async_loading against async, span several calls and so hold only while each call yields
// the same property records.
object_model::ClassPtr image() { return declared("image"); }

// Gives an empty pointer when image itself declares no method of exactly this signature, which the
// getter checks below rely on. The signature includes the parameter types, separated by a comma
// and a space, so a caller that dereferences the result must spell it as declared.
object_model::MethodPtr member(const char* signature) {
    return image()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The third column is the field's offset, and the five fields run byte by byte from 736 to 740.
// The two rows reached through accessors have no field to point at and carry 0 there. A row marked
// SetField is written through a setter but read from its field, so it has an offset as well.
constexpr PropertyRow kProperties[] = {
    {"filename", "string", 0, Reach::Accessors},
    {"async", "bool", 736, Reach::Field},
    {"defer_loading", "bool", 737, Reach::Field},
    {"has_mipmaps", "bool", 738, Reach::Field},
    {"texture_size_hint", "uint32", 0, Reach::Accessors},
    {"is_alpha_tested", "bool", 739, Reach::SetField},
    {"hit_detection_alpha_threshold", "uint8", 740, Reach::SetField},
};

TEST(Image, DeclaresItsPropertiesByFormAndOffset) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(image(), row);
    // The own fields begin where visobj's end and lie below the class's size.
    EXPECT_EQ(image()->properties.at("async")->index, declared("visobj")->size);
    // The threshold is the last field in the table, one byte at 740, so the class has to be at
    // least 741 bytes long for this to hold.
    EXPECT_LT(image()->properties.at("hit_detection_alpha_threshold")->index, image()->size);
    // The alpha-test settings are read in place: neither has a getter.
    EXPECT_FALSE(member("___is_alpha_tested___getter()"));
    EXPECT_FALSE(member("___hit_detection_alpha_threshold___getter()"));
    EXPECT_EQ(image()->properties.at("is_alpha_tested")->documentation, "Temporarily disabled.");
    EXPECT_EQ(image()->properties.at("hit_detection_alpha_threshold")->documentation, "Temporarily disabled.");
}

// Collects every property that carries a removal note and compares the whole map, so a note that
// disappears fails just as one that turns up on a live property does.
TEST(Image, KeepsItsRemovedPropertiesWithTheirNotes) {
    // Shared by the three properties that the size hint replaced. It is written with its markup,
    // as the expected texts are passed through plain() before the comparison.
    constexpr const char kForHint[] = "in 5.2, use :k:prop:`texture_size_hint<image.texture_size_hint>` instead.";
    const std::map<std::string, std::string> expected = {
        {"blur_amount", "in 3.3"},
        {"max_width", kForHint},
        {"max_height", kForHint},
        {"thumbnail", kForHint},
        {"state", "in 6.7, use :k:meth:`is_loaded<image.is_loaded>` instead."},
    };
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : image()->properties) {
        // An empty note marks a property that is still in use, and the loop passes over it.
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->index, 0u) << name;
        // Index 0 alone does not mark a removed property, since filename has it too. What sets
        // these apart is that they are accessor-only and yet name neither a getter nor a setter.
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->getterSignature, "") << name;
        EXPECT_EQ(property->setterSignature, "") << name;
    }
    EXPECT_EQ(removed, class_facts::plain(expected));
    // Pins the plain form literally, independent of plain(): the reference shrinks to its display
    // name and the final full stop goes, so "use
    // :k:prop:`texture_size_hint<image.texture_size_hint>` instead." ends as "use
    // texture_size_hint instead".
    EXPECT_EQ(image()->properties.at("max_height")->removalText, "in 5.2, use texture_size_hint instead");
}

TEST(Image, NamesAsyncAlsoAsyncLoading) {
    const object_model::PropertyPtr async = image()->properties.at("async");
    EXPECT_EQ(image()->propertyAliases().at("async_loading"), async);
    EXPECT_EQ(image()->findProperty("async_loading"), async);
    // The further name lives only among the aliases. A walk over properties therefore meets the
    // record once, under async.
    EXPECT_EQ(image()->properties.count("async_loading"), 0u);
    EXPECT_EQ(async->index, 736u);
}

// The symbols follow the Itanium C++ mangling with the extra leading underscore of Apple
// platforms. Each name is preceded by its length, as in 5image, a K after the N marks a const
// method, and the letters after E are the parameters: v for none, i for int, j for unsigned int, h
// for unsigned char, b for bool. Removed rows have no symbol and carry their note in the last
// column instead.
const MemberRow kMembers[] = {
    {"___filename___getter()", "string", Visibility::Private, 0, "__ZNK6engine5image8filenameEv", ""},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine5image8filenameE6string", ""},
    {"___texture_size_hint___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine5image17texture_size_hintEv",
     ""},
    {"___texture_size_hint___setter(uint32)", "void", Visibility::Private, 0,
     "__ZN6engine5image17texture_size_hintEj", ""},
    {"___is_alpha_tested___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine5image15is_alpha_testedEb", ""},
    {"___hit_detection_alpha_threshold___setter(uint8)", "void", Visibility::Private, 0,
     "__ZN6engine5image29hit_detection_alpha_thresholdEh", ""},
    {"is_loaded()", "bool", Visibility::Public, 0, "__ZN6engine5image9is_loadedEv", ""},
    {"get_texture_size()", "vec2", Visibility::Public, 0, "__ZN6engine5image16get_texture_sizeEv", ""},
    {"alpha_test(int32, int32)", "bool", Visibility::Public, 0, "__ZN6engine5image10alpha_testEii", ""},
    {"get_tag(string)", "string", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"save_as(string, real32)", "bool", Visibility::Public, Attribute::Removed, "",
     "in 4.18, use :k:meth:`image_buffer.save_as()<image_buffer.save_as>` instead."},
    {"get_supported_extensions()", "string", Visibility::Public, Attribute::Static,
     "__ZN6engine5image24get_supported_extensionsEv", ""},
    {"is_supported_extension(string, bool)", "bool", Visibility::Public, Attribute::Static,
     "__ZN6engine5image22is_supported_extensionERK6stringb", ""},
    {"on_load()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine5image7on_loadEv", ""},
};

TEST(Image, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(image(), row);
    // Parameter names appear in neither the signature nor the symbol, so a few are checked
    // separately. The positions count from 0.
    EXPECT_EQ(member("___filename___setter(string)")->arguments.at(0).name, "value");
    EXPECT_EQ(member("alpha_test(int32, int32)")->arguments.at(1).name, "local_y");
    EXPECT_EQ(member("is_supported_extension(string, bool)")->arguments.at(1).name, "case_sensitive");
    // The removed members keep no text of their own.
    EXPECT_EQ(member("get_tag(string)")->documentation, "");
    EXPECT_EQ(member("save_as(string, real32)")->documentation, "");
}

TEST(Image, ReachesItsVTableGetterOnlyAsSuch) {
    // The getter is dereferenced on the next lines, so the test has to stop here if there is none.
    ASSERT_TRUE(image()->vTableGetter);
    EXPECT_EQ(image()->vTableGetter->engineSymbol, "__ZN6engine5image19___get_image_vTableEv");
    EXPECT_EQ(image()->vTableGetter->visibility, Visibility::Hidden);
    // The getter hangs on its own member of the class record, so walks over methodsByName do not
    // come across it.
    EXPECT_EQ(image()->methodsByName.count("___get_image_vTable"), 0u);
}

TEST(Image, RaisesOnLoadInTheSlotAfterVisobjs) {
    const object_model::MethodPtr onLoad = member("on_load()");
    ASSERT_TRUE(onLoad);
    EXPECT_EQ(onLoad->vTableOffset, 224u);
    // The tail of a class is the offset of the next slot to hand out. The event takes visobj's
    // tail, 224, and moves image's own tail one 8-byte slot on, to 232.
    EXPECT_EQ(onLoad->vTableOffset, declared("visobj")->vTableTail);
    EXPECT_EQ(onLoad->entersScript, 1u);
    // Also holds when there is no global event of this signature, since onLoad is known not to be
    // empty by now.
    EXPECT_NE(library().findGlobalEvent("on_load()"), onLoad);
    EXPECT_EQ(image()->vTableTail, onLoad->vTableOffset + 8);
    // Unlike removal notes, documentation keeps its markup, and the reference here uses the
    // further name of async.
    EXPECT_NE(onLoad->documentation.find(":k:prop:`async_loading<image.async_loading>`"), std::string::npos);
}

// The texts are compared to the letter, including the double spaces and line breaks. Only the
// start of the class's own, longer text is fixed.
TEST(Image, GivesItsQuotedTexts) {
    EXPECT_EQ(member("get_texture_size()")->documentation,
              "This is the actual texture size just for this frame being drawn.  I.e., not the native size of the "
              "underlying image.\nit may change after that.   It should be >= texture_size_hint.");
    EXPECT_EQ(member("is_supported_extension(string, bool)")->documentation,
              "Returns true if we support loading this extension.  The extension can be a full filename,\nor just "
              "the extension with or without a leading dot.");
    EXPECT_EQ(member("alpha_test(int32, int32)")->documentation, "Temporarily disabled.");
    EXPECT_TRUE(image()->documentation.starts_with("Loads and displays an image.\n\nGeneric properties\n"));
}

}  // namespace
