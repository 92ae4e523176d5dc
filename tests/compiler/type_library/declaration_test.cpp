// The declaration runner on classes made for the test (the process-wide engine classes are
// declared once and stay as the library made them).
#include "compiler/type_library/declaration.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <stdexcept>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace {

using ClassT = object_model::Class<object_model::Compiler>;
namespace Attribute = object_model::MethodAttribute;
using type_library::TypeDecl;

// A fresh engine-style class below `superclass` with a type of its own.
object_model::ClassPtr freshClass(const std::string& name, const object_model::ClassPtr& superclass = {}) {
    auto made = std::make_shared<ClassT>(name, superclass);
    object_model::Type<object_model::Compiler>::create(made, object_model::TypeKind::Object);
    return made;
}

const boost::property_tree::ptree kNoTree;

constexpr TypeDecl kGadget{
    .name = "gadget",
    .layoutName = "object::GADGET",
    .size = 64,
    .alignment = 8,
    .tail = 16,
    .vTableTail = 40,
    .flags = type_library::ClassFlag::VTableGetter,
    .properties = {{"nx", "int32", 12, type_library::PropertyFlag::Getter | type_library::PropertyFlag::Setter,
                    "Columns."},
                   {"label", "string", 16, type_library::PropertyFlag::ReadOnly | type_library::PropertyFlag::Getter},
                   {"old_size", "int32", 0, 0, "", "", "in 6.0, use :k:prop:`group.clip_mode<group.clip_mode>` instead."},
                   {"nx", "real32", 99}},
    .propertyAliases = {{"columns", "nx"}, {"columns", "label"}, {"missing", "nothing"}},
    .memberAliases = {{"x", "position", "x"}, {"x", "other", "y"}, {"u", "texcoord0", "x"}},
    .constants = {{"limit", "uint8", type_library::ValueDecl::ofUnsigned(300)},
                  {"name", "string", type_library::ValueDecl::ofText("g\"1")},
                  {"limit", "int32", type_library::ValueDecl::ofSigned(1)}},
    .methods = {{"move", "void", {{"real32", "dx", "How far."}, {"real32", "dy"}}, "Moves it."},
                {"___convert", "string", {}},
                {"quit", "void", {}, "", "in 3.3", Attribute::Removed}},
    .events = {{"on_moved", "void", {{"real64", "x"}}, "", "", 0, nullptr, -1, 0, 24}},
    .documentation = "A test gadget.",
    .deprecation = "in 9.9",
    .instanceName = "gadget",
    .instanceValue = "system.gadget",
};

TEST(DeclarationRunner, FillsLayoutMembersAndDocumentationFromTheRow) {
    const object_model::ClassPtr gadget = freshClass("gadget");
    type_library::declareTypeInto(gadget, kGadget, false, kNoTree);

    EXPECT_EQ(gadget->size, 64u);
    EXPECT_EQ(gadget->alignment, 8u);
    EXPECT_EQ(gadget->tailOffset, 48u);
    EXPECT_EQ(gadget->vTableTail, 40u);
    EXPECT_EQ(gadget->documentation, "A test gadget.");
    EXPECT_EQ(gadget->deprecationText, "in 9.9");
    EXPECT_EQ(gadget->singletonName, "gadget");
    EXPECT_EQ(gadget->singletonPath, "system.gadget");

    // Properties: the first of a name stays; accessors are private methods with rule symbols.
    ASSERT_EQ(gadget->properties.size(), 3u);
    const auto nx = gadget->properties.at("nx");
    EXPECT_EQ(nx->getType(), type_library::slotType("int32"));
    EXPECT_EQ(nx->index, 12u);
    EXPECT_EQ(nx->getterSignature, "___nx___getter()");
    EXPECT_EQ(nx->setterSignature, "___nx___setter(int32)");
    EXPECT_EQ(nx->getOwner(), gadget);
    EXPECT_EQ(nx->documentation, "Columns.");
    EXPECT_TRUE(gadget->properties.at("label")->readOnly);
    EXPECT_TRUE(gadget->properties.at("label")->setterSignature.empty());
    const auto removed = gadget->properties.at("old_size");
    EXPECT_TRUE(removed->accessorOnly);
    EXPECT_EQ(removed->index, 0u);
    EXPECT_TRUE(removed->getterSignature.empty() && removed->setterSignature.empty());
    EXPECT_EQ(removed->removalText, "in 6.0, use :k:prop:`group.clip_mode<group.clip_mode>` instead.");

    const auto setter = gadget->findMethod("___nx___setter(int32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->engineSymbol, "__ZN6engine6gadget2nxEi");
    EXPECT_EQ(setter->visibility, 2u);
    EXPECT_EQ(setter->arguments.at(0).name, "value");
    EXPECT_EQ(setter->getReturnType(), type_library::slotType("void"));
    const auto getter = gadget->findMethod("___nx___getter()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(getter);
    EXPECT_EQ(getter->engineSymbol, "__ZN6engine6gadget2nxEv");
    EXPECT_EQ(getter->getReturnType(), type_library::slotType("int32"));

    // Aliases: the first of a name stays; a property alias naming no property is left out.
    EXPECT_EQ(gadget->propertyAliases().size(), 1u);
    EXPECT_EQ(gadget->propertyAliases().at("columns"), nx);
    EXPECT_EQ(gadget->aliases().size(), 2u);
    EXPECT_EQ(gadget->aliases().at("x"), ClassT::FieldAlias("position", "x"));

    // Constants: owned, valued in their declared type, the first of a name kept.
    ASSERT_EQ(gadget->constants.size(), 2u);
    EXPECT_EQ(gadget->constants.at("limit")->value.type(), core::Var::UInt8);
    EXPECT_EQ(gadget->constants.at("limit")->value.toInt32(), 300 % 256);
    EXPECT_EQ(gadget->constants.at("name")->value.toString(), "g\"1");
    EXPECT_EQ(gadget->constants.at("name")->owner.lock(), gadget);

    // Methods, the removed one with its note and no symbol, the event with its slot.
    const auto move = gadget->findMethod("move(real32, real32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->engineSymbol, "__ZN6engine6gadget4moveEff");
    EXPECT_EQ(move->visibility, 0u);
    EXPECT_EQ(move->arguments.at(0).documentation, "How far.");
    EXPECT_EQ(move->getOwner(), gadget);
    EXPECT_EQ(gadget->findMethod("___convert string()", object_model::ChainMode::OwnOnly)->visibility, 2u);
    const auto quit = gadget->findMethod("quit()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(quit);
    EXPECT_TRUE(quit->engineSymbol.empty());
    EXPECT_EQ(quit->removalText, "in 3.3");
    EXPECT_TRUE(quit->deprecationText.empty());
    const auto moved = gadget->findMethod("on_moved(real64)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->has(Attribute::EventDeclaration));
    EXPECT_EQ(moved->entersScript, 1u);
    EXPECT_EQ(moved->vTableOffset, 24u);

    ASSERT_TRUE(gadget->vTableGetter);
    EXPECT_EQ(gadget->vTableGetter->name, "___get_gadget_vTable");
    EXPECT_EQ(gadget->vTableGetter->visibility, 3u);
    EXPECT_EQ(gadget->vTableGetter->attributes, Attribute::Generated | Attribute::DoNotTrace);
    EXPECT_EQ(gadget->vTableGetter->getReturnType(), type_library::slotType("__vtableptr"));
}

TEST(DeclarationRunner, TheLayoutTreeRouteReadsEveryNumberUnderItsKey) {
    boost::property_tree::ptree tree;
    tree.put("object::GADGET.size", 80);
    tree.put("object::GADGET.align", 16);
    tree.put("object::GADGET.tail", 20);
    tree.put("object::GADGET::VTable.tail", 48);
    tree.put("object::GADGET.offset.nx", 36);
    tree.put("object::GADGET.offset.label", 40);
    tree.put("object::GADGET::VTable.offset.onMoved", 32);
    const object_model::ClassPtr gadget = freshClass("gadget");
    type_library::declareTypeInto(gadget, kGadget, true, tree);
    EXPECT_EQ(gadget->size, 80u);
    EXPECT_EQ(gadget->alignment, 16u);
    EXPECT_EQ(gadget->tailOffset, 60u);
    EXPECT_EQ(gadget->vTableTail, 48u);
    EXPECT_EQ(gadget->properties.at("nx")->index, 36u);
    EXPECT_EQ(gadget->findMethod("on_moved(real64)", object_model::ChainMode::OwnOnly)->vTableOffset, 32u);

    // Without the flag the tree is never read, whatever it holds.
    const object_model::ClassPtr compiled = freshClass("gadget");
    type_library::declareTypeInto(compiled, kGadget, false, tree);
    EXPECT_EQ(compiled->size, 64u);

    // A key the tree lacks is the tree's own error.
    boost::property_tree::ptree partial;
    partial.put("object::GADGET.size", 80);
    EXPECT_THROW(type_library::declareTypeInto(freshClass("gadget"), kGadget, true, partial),
                 boost::property_tree::ptree_bad_path);
}

TEST(DeclarationRunner, AFieldAtOffsetZeroIsReadFromTheTreeToo) {
    static constexpr TypeDecl row{
        .name = "pair",
        .layoutName = "object::PAIR",
        .properties = {{"first_value", "int32", 0}, {"computed", "int32", 0, type_library::PropertyFlag::AccessorOnly}}};
    boost::property_tree::ptree tree;
    tree.put("object::PAIR.offset.firstValue", 4);
    const object_model::ClassPtr pair = freshClass("pair");
    type_library::declareTypeInto(pair, row, true, tree);
    EXPECT_EQ(pair->properties.at("first_value")->index, 4u);
    EXPECT_EQ(pair->properties.at("computed")->index, 0u) << "no field, no key";
}

TEST(DeclarationRunner, GlobalEventsAreRegisteredWithTheLibrary) {
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    TypeDecl sensor = kGadget;
    sensor.flags |= type_library::ClassFlag::GlobalEvents;
    const object_model::ClassPtr gadget = freshClass("gadget");
    type_library::declareTypeInto(gadget, sensor, false, kNoTree);
    const auto event = library.findGlobalEvent("on_moved(real64)");
    EXPECT_EQ(event, gadget->findMethod("on_moved(real64)", object_model::ChainMode::OwnOnly));
    library.reset();
    EXPECT_FALSE(library.findGlobalEvent("on_moved(real64)"));
}

TEST(DeclarationRunner, AShadowingPropertyIsReportedAndStillDeclared) {
    const object_model::ClassPtr base = freshClass("base_gadget");
    const TypeDecl baseRow{.name = "base_gadget", .properties = {{"nx", "int32", 4}}};
    type_library::declareTypeInto(base, baseRow, false, kNoTree);
    const object_model::ClassPtr derived = freshClass("derived_gadget", base);
    const TypeDecl derivedRow{.name = "derived_gadget", .properties = {{"nx", "real32", 8}}};
    type_library::declareTypeInto(derived, derivedRow, false, kNoTree);
    EXPECT_FALSE(derived->checkProperties());
    EXPECT_EQ(derived->properties.at("nx")->getType(), type_library::slotType("real32"));
    EXPECT_TRUE(base->checkProperties()) << "no superclass: nothing to shadow";
}

struct ValueCase {
    type_library::ValueDecl value;
    const char* type;
    uint32_t expectedCode;
    const char* expectedText;
};

TEST(DeclarationRunner, ConstantValuesTakeTheirDeclaredType) {
    using type_library::ValueDecl;
    const std::vector<ValueCase> cases = {
        {ValueDecl::ofSigned(-1), "int8", core::Var::Int8, "-1"},
        {ValueDecl::ofUnsigned(65535), "uint16", core::Var::UInt16, "65535"},
        {ValueDecl::ofBool(true), "bool", core::Var::Bool, "true"},
        {ValueDecl::ofReal(0.5), "real32", core::Var::Real32, "0.5"},
        {ValueDecl::ofSigned(3), "real64", core::Var::Real64, "3"},
        {ValueDecl::ofUnsigned(0xFF0000FF), "color", core::Var::UInt32, "4278190335"},
        {ValueDecl::ofText("a b"), "string", core::Var::StringType, "a b"},
    };
    for (const ValueCase& c : cases) {
        const core::Var value = type_library::makeConstantValue(c.value, type_library::slotType(c.type)->kind);
        EXPECT_EQ(value.type(), c.expectedCode) << c.type;
        EXPECT_EQ(value.toString(), c.expectedText) << c.type;
    }
}

TEST(DeclarationRunner, AttributeSetsFromBitIndices) {
    EXPECT_EQ(object_model::attributesFromBits({10, 6}), Attribute::GlobalEngineMethod | Attribute::Variadic);
    EXPECT_EQ(object_model::attributesFromBits({}), 0u);
    EXPECT_EQ(object_model::attributesFromBits({11}), Attribute::OperatorMethod);
    try {
        object_model::attributesFromBits({3, 12});
        FAIL() << "index 12 accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid bitset position");
    }
    EXPECT_EQ(object_model::layoutValue(-1), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(object_model::layoutValue(40), 40u);
}

TEST(DeclarationRunner, EveryClassIsDeclaredAfterItsSuperclass) {
    std::vector<std::string_view> seen;
    for (const type_library::TypeSlot& slot : type_library::typeSlots()) {
        if (const object_model::ClassPtr superclass = slot.type->getClass()->getSuperclass()) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), superclass->name), seen.end()) << slot.name;
        }
        seen.push_back(slot.name);
    }
    EXPECT_EQ(seen.size(), 194u);
    EXPECT_EQ(seen.front(), "void");
    EXPECT_LT(std::find(seen.begin(), seen.end(), "var"), std::find(seen.begin(), seen.end(), "list"));
}

}  // namespace
