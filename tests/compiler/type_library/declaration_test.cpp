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

// A fresh engine-style class below `superclass` with a type of its own (kept for the test
// program's life: a class holds its type weakly).
object_model::ClassPtr freshClass(const std::string& name, const object_model::ClassPtr& superclass = {}) {
    // The list grows with each call, so two calls with the same name give two separate classes.
    // The tests lean on this when they declare "gadget" or "bell" more than once.
    static std::vector<object_model::TypePtr> types;
    auto made = std::make_shared<ClassT>(name, superclass);
    types.push_back(object_model::Type<object_model::Compiler>::create(made, object_model::TypeKind::Object));
    return made;
}

// The runner with the numbers written in the row.
void declareInto(const object_model::ClassPtr& typeClass, const TypeDecl& declaration) {
    // The false flag makes the runner take the row's numbers, so an empty tree will do. With true
    // the runner would look up layout keys, and a key that is absent ends in a ptree_bad_path.
    type_library::declareTypeInto(typeClass, declaration, false, boost::property_tree::ptree());
}

// The rows cover an ordinary field, a read-only one, a removed one without an offset and a second
// "nx". The second "nx" differs in both type and offset, so a runner that let it replace the first
// would show up as real32 at 99 instead of int32 at 12.
constexpr type_library::PropertyDecl kGadgetProperties[] = {
    {.name = "nx",
     .type = "int32",
     .offset = 12,
     .flags = type_library::PropertyFlag::Getter | type_library::PropertyFlag::Setter,
     .documentation = "Columns."},
    {.name = "label", .type = "string", .offset = 16, .flags = type_library::PropertyFlag::ReadOnly | type_library::PropertyFlag::Getter},
    {.name = "old_size", .type = "int32", .removal = "in 6.0, use :k:prop:`group.clip_mode<group.clip_mode>` instead."},
    {.name = "nx", .type = "real32", .offset = 99},
};
// Only the first row survives: the second repeats the name "columns" and the third points at a
// property that is not in the table.
constexpr type_library::AliasDecl kGadgetPropertyAliases[] = {{"columns", "nx"}, {"columns", "label"}, {"missing", "nothing"}};
// Unlike property aliases, these targets are not matched against the properties. The gadget has
// neither "position" nor "texcoord0", yet "x" and "u" are both kept; just the second "x" is
// dropped.
constexpr type_library::AliasDecl kGadgetMemberAliases[] = {{"x", "position", "x"}, {"x", "other", "y"}, {"u", "texcoord0", "x"}};
// The value 300 does not fit in uint8, which shows that narrowing happens while the constant is
// made. The quote inside the text must come through unchanged, and the second "limit" would turn
// the constant into an int32 if it won.
constexpr type_library::ConstantDecl kGadgetConstants[] = {
    {"limit", "uint8", type_library::ValueDecl::ofUnsigned(300)},
    {"name", "string", type_library::ValueDecl::ofText("g\"1")},
    {"limit", "int32", type_library::ValueDecl::ofSigned(1)},
};
// The second argument of "move" has no documentation, and "quit" carries a note together with the
// Removed attribute, which decides the text field that the note ends up in.
constexpr type_library::MethodDecl kGadgetMethods[] = {
    {.name = "move", .result = "void", .arguments = {{"real32", "dx", "How far."}, {"real32", "dy"}}, .documentation = "Moves it."},
    {.name = "___convert", .result = "string"},
    {.name = "quit", .result = "void", .note = "in 3.3", .attributes = Attribute::Removed},
};
// The row sets no attributes. Being listed under events, not methods, is what gives the method its
// event attribute and its entry into script code.
constexpr type_library::MethodDecl kGadgetEvents[] = {
    {.name = "on_moved", .result = "void", .arguments = {{"real64", "x"}}, .vTableOffset = 24},
};

// Neither Lifecycle nor GlobalEvents is set, so the member counts below need no allowance for
// generated constructors, and nothing is registered with the library. A test that needs another
// flag changes a copy of this row.
constexpr TypeDecl kGadget{
    .name = "gadget",
    .size = 64,
    .alignment = 8,
    .tail = 16,
    .vTableTail = 40,
    .flags = type_library::ClassFlag::VTableGetter,
    .properties = kGadgetProperties,
    .propertyAliases = kGadgetPropertyAliases,
    .memberAliases = kGadgetMemberAliases,
    .constants = kGadgetConstants,
    .methods = kGadgetMethods,
    .events = kGadgetEvents,
    .documentation = "A test gadget.",
    .deprecation = "in 9.9",
    .instanceName = "gadget",
    .instanceValue = "system.gadget",
};

TEST(DeclarationRunner, FillsLayoutMembersAndDocumentationFromTheRow) {
    const object_model::ClassPtr gadget = freshClass("gadget");
    declareInto(gadget, kGadget);

    EXPECT_EQ(gadget->size, 64u);
    EXPECT_EQ(gadget->alignment, 8u);
    // The row's tail is a distance from the end, while the class holds an offset from the start:
    // 64 - 16 = 48.
    EXPECT_EQ(gadget->tailOffset, 48u);
    EXPECT_EQ(gadget->vTableTail, 40u);
    EXPECT_EQ(gadget->documentation, "A test gadget.");
    EXPECT_EQ(gadget->deprecationText, "in 9.9");
    EXPECT_EQ(gadget->singletonName, "gadget");
    EXPECT_EQ(gadget->singletonPath, "system.gadget");

    // Properties: the first of a name stays; accessors are private methods with rule symbols.
    ASSERT_EQ(gadget->properties.size(), 3u);
    // Four rows leave three properties. The type int32 and the offset 12 checked next prove that
    // the first "nx" was kept.
    const auto nx = gadget->properties.at("nx");
    EXPECT_EQ(nx->getType(), type_library::slotType("int32"));
    EXPECT_EQ(nx->index, 12u);
    // The property holds its accessors as signature strings, and the same strings find the methods
    // further down. A change to this spelling must therefore reach the property and the method
    // alike.
    EXPECT_EQ(nx->getterSignature, "___nx___getter()");
    EXPECT_EQ(nx->setterSignature, "___nx___setter(int32)");
    EXPECT_EQ(nx->getOwner(), gadget);
    EXPECT_EQ(nx->documentation, "Columns.");
    EXPECT_TRUE(gadget->properties.at("label")->readOnly);
    EXPECT_TRUE(gadget->properties.at("label")->setterSignature.empty());
    const auto removed = gadget->properties.at("old_size");
    // The row gives a removal text and no flags, and the property still comes out as accessorOnly:
    // it has an entry in the class but no field offset and no accessors.
    EXPECT_TRUE(removed->accessorOnly);
    EXPECT_EQ(removed->index, 0u);
    EXPECT_TRUE(removed->getterSignature.empty() && removed->setterSignature.empty());
    EXPECT_EQ(removed->removalText, "in 6.0, use :k:prop:`group.clip_mode<group.clip_mode>` instead.");

    const auto setter = gadget->findMethod("___nx___setter(int32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(setter);
    // The symbol follows the Itanium C++ mangling with one more underscore in front. Each name is
    // preceded by its length, as in 6engine, 6gadget and 2nx, E closes the nested name, and i is
    // the int parameter.
    EXPECT_EQ(setter->engineSymbol, "__ZN6engine6gadget2nxEi");
    EXPECT_EQ(setter->visibility, 2u);
    EXPECT_EQ(setter->arguments.at(0).name, "value");
    EXPECT_EQ(setter->getReturnType(), type_library::slotType("void"));
    const auto getter = gadget->findMethod("___nx___getter()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(getter);
    // The K after N marks a const member function, and v stands for an empty parameter list.
    EXPECT_EQ(getter->engineSymbol, "__ZNK6engine6gadget2nxEv") << "an engine reader is a const member";
    EXPECT_EQ(getter->getReturnType(), type_library::slotType("int32"));

    // Aliases: the first of a name stays; a property alias naming no property is left out.
    EXPECT_EQ(gadget->propertyAliases().size(), 1u);
    // The alias leads to the property itself, not to a copy or a name, so it is compared with the
    // pointer found above.
    EXPECT_EQ(gadget->propertyAliases().at("columns"), nx);
    EXPECT_EQ(gadget->aliases().size(), 2u);
    EXPECT_EQ(gadget->aliases().at("x"), ClassT::FieldAlias("position", "x"));

    // Constants: owned, valued in their declared type, the first of a name kept.
    ASSERT_EQ(gadget->constants.size(), 2u);
    EXPECT_EQ(gadget->constants.at("limit")->value.type(), core::Var::UInt8);
    // Narrowing to uint8 keeps the low eight bits: 300 - 256 = 44. A clamped value would be 255
    // and fail here.
    EXPECT_EQ(gadget->constants.at("limit")->value.toInt32(), 300 % 256);
    EXPECT_EQ(gadget->constants.at("name")->value.toString(), "g\"1");
    EXPECT_EQ(gadget->constants.at("name")->owner.lock(), gadget);

    // Methods, the removed one with its note and no symbol, the event with its slot.
    const auto move = gadget->findMethod("move(real32, real32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(move);
    // Each real32 argument adds one f to the symbol, so two of them end it in "ff".
    EXPECT_EQ(move->engineSymbol, "__ZN6engine6gadget4moveEff");
    EXPECT_EQ(move->visibility, 0u);
    EXPECT_EQ(move->arguments.at(0).documentation, "How far.");
    EXPECT_EQ(move->getOwner(), gadget);
    // A conversion has its result type in the signature, between the name and the parentheses, so
    // it must be looked up as "___convert string()". Neither row states a visibility: "move" gets
    // 0 and this one gets 2.
    EXPECT_EQ(gadget->findMethod("___convert string()", object_model::ChainMode::OwnOnly)->visibility, 2u);
    const auto quit = gadget->findMethod("quit()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(quit);
    EXPECT_TRUE(quit->engineSymbol.empty());
    // With the Removed attribute the row's note becomes the removal text, and the deprecation text
    // stays empty.
    EXPECT_EQ(quit->removalText, "in 3.3");
    EXPECT_TRUE(quit->deprecationText.empty());
    const auto moved = gadget->findMethod("on_moved(real64)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->has(Attribute::EventDeclaration));
    EXPECT_EQ(moved->entersScript, 1u);
    EXPECT_EQ(moved->vTableOffset, 24u);

    // The getter lives in a field of its own on the class. It has no owner and cannot be found
    // among the methods, as the last check shows, so code that walks the methods does not meet it.
    ASSERT_TRUE(gadget->vTableGetter);
    EXPECT_EQ(gadget->vTableGetter->name, "___get_gadget_vTable");
    EXPECT_EQ(gadget->vTableGetter->visibility, 3u);
    EXPECT_EQ(gadget->vTableGetter->attributes, Attribute::Generated | Attribute::DoNotTrace);
    EXPECT_EQ(gadget->vTableGetter->getReturnType(), type_library::slotType("__vtableptr"));
    EXPECT_FALSE(gadget->vTableGetter->getOwner());
    // The symbol still names the class although the method has no owner. The length 20 counts the
    // whole method name, leading underscores included.
    EXPECT_EQ(gadget->vTableGetter->engineSymbol, "__ZN6engine6gadget20___get_gadget_vTableEv");
    EXPECT_FALSE(gadget->findMethod("___get_gadget_vTable()", object_model::ChainMode::OwnOnly));
}

// The engine's accessors: the symbol names the property, the reader is const, the writer takes the
// value by value whatever its type.
TEST(DeclarationRunner, EngineAccessorsNameThePropertyAndTakeValuesByValue) {
    // AccessorOnly means that the properties have no field behind them, so the rows below give no
    // offsets.
    static constexpr uint32_t kBoth = type_library::PropertyFlag::Getter | type_library::PropertyFlag::Setter |
                                      type_library::PropertyFlag::AccessorOnly;
    static constexpr type_library::PropertyDecl kProperties[] = {
        {.name = "title", .type = "string", .flags = kBoth},
        {.name = "tint", .type = "color", .flags = kBoth},
        {.name = "owner_object", .type = "stobj", .flags = kBoth},
        {.name = "count", .type = "uint32", .flags = kBoth},
        {.name = "place", .type = "vec3", .flags = kBoth},
    };
    const object_model::ClassPtr widget = freshClass("widget");
    declareInto(widget, {.name = "widget", .properties = kProperties});
    struct Case {
        const char* signature;
        const char* symbol;
    };
    // By value means that no RK, a reference to const, stands before the type: a string is 6string
    // here, but RK6string as an event's argument. The object type stobj is passed as a pointer,
    // P5stobj, and uint32 is j.
    const Case cases[] = {
        {"___title___setter(string)", "__ZN6engine6widget5titleE6string"},
        {"___title___getter()", "__ZNK6engine6widget5titleEv"},
        {"___tint___setter(color)", "__ZN6engine6widget4tintE5color"},
        {"___owner_object___setter(stobj)", "__ZN6engine6widget12owner_objectEP5stobj"},
        {"___count___setter(uint32)", "__ZN6engine6widget5countEj"},
        {"___count___getter()", "__ZNK6engine6widget5countEv"},
        {"___place___setter(vec3)", "__ZN6engine6widget5placeE4vec3"},
    };
    for (const Case& c : cases) {
        const auto accessor = widget->findMethod(c.signature, object_model::ChainMode::OwnOnly);
        // The fatal form is needed because the next line dereferences the accessor.
        ASSERT_TRUE(accessor) << c.signature;
        EXPECT_EQ(accessor->engineSymbol, c.symbol);
        EXPECT_EQ(accessor->visibility, 2u) << c.signature;
        EXPECT_EQ(accessor->attributes, 0u) << c.signature << ": the const mark is in the symbol only";
    }
}

// Events: a live one enters script code in its slot; a removed one has neither, nor a symbol; the
// events of a class whose events are global are static, name no class and are all registered.
TEST(DeclarationRunner, EventsLiveRemovedAndGlobal) {
    // The removed event has a slot in its row, 40, so the test can tell a slot that was dropped
    // from one that was never given.
    static constexpr type_library::MethodDecl kEvents[] = {
        {.name = "on_ring", .result = "void", .arguments = {{"string", "text"}}, .vTableOffset = 32},
        {.name = "on_gone",
         .result = "void",
         .arguments = {{"int32", "code"}},
         .note = "in 6.11",
         .attributes = Attribute::Removed,
         .vTableOffset = 40},
    };
    struct Case {
        bool global;
        const char* ringSymbol;
    };
    // A member event has the class in its symbol, 4bell; a global one goes straight from 6engine
    // to 7on_ring. The argument part is the same in both.
    const Case cases[] = {{false, "__ZN6engine4bell7on_ringERK6string"}, {true, "__ZN6engine7on_ringERK6string"}};
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global ? "global" : "member");
        // Each round needs a new class, since one from the round before would already hold both
        // events.
        const object_model::ClassPtr bell = freshClass("bell");
        declareInto(
            bell, {.name = "bell", .flags = c.global ? type_library::ClassFlag::GlobalEvents : 0u, .events = kEvents});
        const auto ring = bell->findMethod("on_ring(string)", object_model::ChainMode::OwnOnly);
        const auto gone = bell->findMethod("on_gone(int32)", object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(ring && gone);
        // The part that both events share in this round; the removed one adds Removed to it.
        const object_model::MethodAttributes expected =
            Attribute::EventDeclaration | (c.global ? object_model::MethodAttributes(Attribute::Static) : 0u);
        EXPECT_EQ(ring->attributes, expected);
        EXPECT_EQ(ring->engineSymbol, c.ringSymbol);
        EXPECT_EQ(ring->entersScript, 1u);
        EXPECT_EQ(ring->vTableOffset, 32u);
        EXPECT_EQ(ring->getOwner(), bell);
        EXPECT_EQ(gone->attributes, expected | Attribute::Removed);
        EXPECT_EQ(gone->engineSymbol, "");
        EXPECT_EQ(gone->entersScript, 0u);
        EXPECT_EQ(gone->vTableOffset, 0u);
        EXPECT_EQ(gone->removalText, "in 6.11");
        // A removed global event is registered too, although it has neither slot nor symbol. In
        // the member round both lookups must give null.
        EXPECT_EQ(library.findGlobalEvent("on_gone(int32)"), c.global ? gone : object_model::MethodPtr());
        EXPECT_EQ(library.findGlobalEvent("on_ring(string)"), c.global ? ring : object_model::MethodPtr());
        // The library is shared by the whole process, so what the global round registered would
        // otherwise still be found by later tests that look up the same signatures.
        library.reset();
    }
}

// The generated constructors and destructor: the root's form, the scene-tree form and the form of
// another class below the root, added after the table's methods and only with the flag.
TEST(DeclarationRunner, LifecycleMembersInTheFormOfTheClassPlace) {
    struct Member {
        const char* signature;
        const char* result;  // null: the class itself
        object_model::MethodAttributes attributes;
        uint8_t entersScript;
        uint64_t slot;
        const char* symbol;
    };
    // Checks the listed members only, so an extra one would go unnoticed here; the counts of
    // methodsByName after the calls cover that.
    const auto check = [](const object_model::ClassPtr& made, const std::vector<Member>& members) {
        for (const Member& m : members) {
            SCOPED_TRACE(m.signature);
            const auto method = made->findMethod(m.signature, object_model::ChainMode::OwnOnly);
            // This leaves the lambda, not the test: the remaining members of this class are
            // skipped, and the test goes on with the next class.
            ASSERT_TRUE(method);
            EXPECT_EQ(method->getReturnType(), m.result ? type_library::slotType(m.result) : made->getType());
            EXPECT_EQ(method->attributes, m.attributes);
            EXPECT_EQ(method->entersScript, m.entersScript);
            EXPECT_EQ(method->vTableOffset, m.slot);
            EXPECT_EQ(method->engineSymbol, m.symbol);
            EXPECT_EQ(method->visibility, 2u);
            EXPECT_EQ(method->getOwner(), made);
        }
    };
    // The attributes that both constructors have in all three forms. Inside the lambda above, the
    // same name means the class under test.
    const object_model::MethodAttributes made = Attribute::Static | Attribute::Generated;
    // Without a superclass the root form is chosen. It alone declares the destructor and the
    // cleanup as events with slots, 8 and 16.
    const object_model::ClassPtr root = freshClass("root");
    declareInto(root, {.name = "root", .flags = type_library::ClassFlag::Lifecycle});
    // In the mangling C3 is the allocating constructor, C2 the base-object constructor, and D1 and
    // D2 are the complete-object and base-object destructors. Each uint64 is a y, and __vtableptr
    // is written PKy, a pointer to const unsigned 64-bit values.
    check(root, {
                    {"___aconstructor()", nullptr, made, 1, 0, "__ZN6engine4rootC3Ev"},
                    {"___bconstructor(uint64, uint64, __vtableptr)", nullptr, made, 0, 0, "__ZN6engine4rootC2EyyPKy"},
                    {"___destructor()", "void", Attribute::EventDeclaration | Attribute::Generated, 1, 8,
                     "__ZN6engine4rootD1Ev"},
                    {"___cleanup()", "void", Attribute::EventDeclaration, 1, 16, "__ZN6engine4rootD2Ev"},
                });
    EXPECT_EQ(root->methodsByName.size(), 4u);

    static constexpr type_library::MethodDecl kOwn[] = {{.name = "shine", .result = "void"}};
    const object_model::ClassPtr below = freshClass("lamp", type_library::slotClass("stobj"));
    declareInto(below,
                                  {.name = "lamp", .flags = type_library::ClassFlag::Lifecycle, .methods = kOwn});
    // The first constructor is declared to return stobj, not the new class, while the second
    // returns the class itself. The destructor overrides the root's, so it gets no slot of its own
    // and does not enter script code.
    check(below, {
                     {"___aconstructor(stobj, string)", "stobj", made, 1, 0, "__ZN6engine4lampC3EP5stobjRK6string"},
                     {"___bconstructor(uint64, uint64, stobj, __vtableptr, string)", nullptr, made, 0, 0,
                      "__ZN6engine4lampC2EyyP5stobjPKyRK6string"},
                     {"___destructor()", "void", Attribute::Override | Attribute::Generated, 0, 0,
                      "__ZN6engine4lampD1Ev"},
                 });
    // Three generated members and "shine" from the table make four.
    EXPECT_EQ(below->methodsByName.size(), 4u);
    // Below the root but outside the scene tree: no parent, no name, and the root's own result.
    const object_model::ClassPtr guard = freshClass("guard", type_library::slotClass("baseobj"));
    declareInto(guard,
                                  {.name = "guard", .flags = type_library::ClassFlag::Lifecycle, .methods = kOwn});
    check(guard, {
                     {"___aconstructor()", "baseobj", made, 1, 0, "__ZN6engine5guardC3Ev"},
                     {"___bconstructor(uint64, uint64, __vtableptr)", nullptr, made, 0, 0,
                      "__ZN6engine5guardC2EyyPKy"},
                     {"___destructor()", "void", Attribute::Override | Attribute::Generated, 0, 0,
                      "__ZN6engine5guardD1Ev"},
                 });
    EXPECT_EQ(guard->methodsByName.size(), 4u);
    // The cleanup belongs to the root's form alone; the classes below it do not get one of their
    // own.
    EXPECT_FALSE(guard->findMethod("___cleanup()", object_model::ChainMode::OwnOnly));
    // Two levels below stobj the scene-tree form still holds.
    const object_model::ClassPtr deeper = freshClass("spot", below);
    declareInto(deeper, {.name = "spot", .flags = type_library::ClassFlag::Lifecycle});
    EXPECT_TRUE(deeper->findMethod("___aconstructor(stobj, string)", object_model::ChainMode::OwnOnly));
    EXPECT_FALSE(deeper->findMethod("___aconstructor()", object_model::ChainMode::OwnOnly));
    const object_model::ClassPtr plain = freshClass("plain", type_library::slotClass("stobj"));
    declareInto(plain, {.name = "plain", .methods = kOwn});
    EXPECT_EQ(plain->methodsByName.size(), 1u) << "no flag, no generated members";
}

TEST(DeclarationRunner, GlobalEventsAreRegisteredWithTheLibrary) {
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    // A copy, because the shared row is constexpr and must stay without the flag for the other
    // tests.
    TypeDecl sensor = kGadget;
    sensor.flags |= type_library::ClassFlag::GlobalEvents;
    const object_model::ClassPtr gadget = freshClass("gadget");
    declareInto(gadget, sensor);
    const auto event = library.findGlobalEvent("on_moved(real64)");
    // The library must hand out the very method that the class holds, not a second one made for
    // the registry.
    EXPECT_EQ(event, gadget->findMethod("on_moved(real64)", object_model::ChainMode::OwnOnly));
    library.reset();
    EXPECT_FALSE(library.findGlobalEvent("on_moved(real64)"));
}

// Declaring a property that the superclass already has raises no error; the clash is reported by
// checkProperties returning false, even though the two types differ.
TEST(DeclarationRunner, AShadowingPropertyIsReportedAndStillDeclared) {
    const object_model::ClassPtr base = freshClass("base_gadget");
    static constexpr type_library::PropertyDecl kBaseProperties[] = {{.name = "nx", .type = "int32", .offset = 4}};
    // The base gets its property first, so that the superclass already holds "nx" when the derived
    // class is declared.
    declareInto(base, {.name = "base_gadget", .properties = kBaseProperties});
    const object_model::ClassPtr derived = freshClass("derived_gadget", base);
    static constexpr type_library::PropertyDecl kDerivedProperties[] = {{.name = "nx", .type = "real32", .offset = 8}};
    declareInto(derived, {.name = "derived_gadget", .properties = kDerivedProperties});
    EXPECT_FALSE(derived->checkProperties());
    EXPECT_EQ(derived->properties.at("nx")->getType(), type_library::slotType("real32"));
    EXPECT_TRUE(base->checkProperties()) << "no superclass: nothing to shadow";
}

// One constant as a row writes it, the declared type to store it in, and the type code and text
// expected of the resulting Var.
struct ValueCase {
    type_library::ValueDecl value;
    const char* type;
    uint32_t expectedCode;
    const char* expectedText;
};

TEST(DeclarationRunner, ConstantValuesTakeTheirDeclaredType) {
    using type_library::ValueDecl;
    // The declared type decides, not the form the value was written in: a signed 3 becomes a
    // real64 and prints as "3". A color is held as a plain UInt32, so 0xFF0000FF reads 255 *
    // 16777216 + 255 = 4278190335.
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
        // Only the kind of the type is passed on, so types of the same kind get the same
        // treatment.
        const core::Var value = type_library::makeConstantValue(c.value, type_library::slotType(c.type)->kind);
        EXPECT_EQ(value.type(), c.expectedCode) << c.type;
        EXPECT_EQ(value.toString(), c.expectedText) << c.type;
    }
}

TEST(DeclarationRunner, AttributeSetsFromBitIndices) {
    // The indices may come in any order, and an empty list gives no attributes.
    EXPECT_EQ(object_model::attributesFromBits({10, 6}), Attribute::GlobalEngineMethod | Attribute::Variadic);
    EXPECT_EQ(object_model::attributesFromBits({}), 0u);
    EXPECT_EQ(object_model::attributesFromBits({11}), Attribute::OperatorMethod);
    try {
        // Index 11 is accepted above and 12 is refused, even after the valid index 3. The whole
        // call fails, so no partial set comes back.
        object_model::attributesFromBits({3, 12});
        FAIL() << "index 12 accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid bitset position");
    }
    // A negative number is carried over to the unsigned 64-bit value modulo 2^64, so -1 becomes
    // the largest one; 40 stays as it is.
    EXPECT_EQ(object_model::layoutValue(-1), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(object_model::layoutValue(40), 40u);
}

TEST(DeclarationRunner, EveryClassIsDeclaredAfterItsSuperclass) {
    // Holds the names of the slots already passed. Since a slot is added after its own check, a
    // superclass counts only when it stands strictly earlier in the table.
    std::vector<std::string_view> seen;
    for (const type_library::TypeSlot& slot : type_library::typeSlots()) {
        // Types without a superclass have nothing to wait for and are only recorded.
        if (const object_model::ClassPtr superclass = slot.type->getClass()->getSuperclass()) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), superclass->name), seen.end()) << slot.name;
        }
        seen.push_back(slot.name);
    }
    // The exact number of slots, so adding or removing a declared type means changing it here as
    // well.
    EXPECT_EQ(seen.size(), 194u);
    EXPECT_EQ(seen.front(), "void");
    // The positions in the list are compared directly, so this order is fixed apart from the
    // superclass check in the loop.
    EXPECT_LT(std::find(seen.begin(), seen.end(), "var"), std::find(seen.begin(), seen.end(), "list"));
}

}  // namespace
