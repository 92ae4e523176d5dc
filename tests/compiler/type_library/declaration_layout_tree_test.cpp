// The layout-tree route of the declarations: every declared type run again into a class of its own
// with a tree that holds each of its layout keys under a number of its own, spelled here from the
// type's and its members' names, then the keys as the engine spells them for a few types, and the
// tree's errors. The process's classes stay as the library declared them.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/param_name.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration.h"
#include "compiler/type_library/root_declarations.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"

namespace {

using boost::property_tree::ptree;
using object_model::ClassPtr;
using type_library::TypeDecl;
using ClassT = object_model::Class<object_model::Compiler>;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }

const TypeDecl& declarationOf(std::string_view name) {
    for (const TypeDecl* declaration : type_library::typeDeclarations()) {
        if (name == declaration->name) return *declaration;
    }
    throw std::out_of_range("no declaration of " + std::string(name));
}

// The engine's layout names of the types that are not engine classes.
constexpr std::pair<std::string_view, std::string_view> kLayoutNames[] = {
    {"__call_stack_point", "object::CallStackPoint"},
    {"__delayed_call", "object::DelayedCall"},
    {"__charptr", "special::const_char_ptr"},
    {"__voidptr", "special::void_ptr"},
    {"__vtableptr", "special::const_type_library__VTable_ptr"},
    {"color", "core::Color"},
    {"data", "core::Data"},
    {"datetime", "core::DateTime"},
    {"mat4", "core::Mat4"},
    {"quat", "core::Quat"},
    {"transform", "core::Transform"},
    {"string", "core::String"},
    {"uuid", "core::Uuid"},
    {"var", "core::Var"},
    {"vec2", "core::Vec2"},
    {"vec3", "core::Vec3"},
    {"vec4", "core::Vec4"},
    {"vertex", "core::Vertex"},
    {"xml_node", "core::XMLNode"},
    {"list", "core::List"},
    {"map", "core::Map"},
};

std::string layoutNameOf(std::string_view typeName) {
    for (const auto& [name, layout] : kLayoutNames) {
        if (name == typeName) return std::string(layout);
    }
    std::string layout = "object::";
    for (const char c : typeName) layout += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return layout;
}

// "on_accelerometer_enabling" is "onAccelerometerEnabling", "___init" stays.
std::string memberKey(std::string_view name) {
    if (name.starts_with("___")) return std::string(name);
    std::string key;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '_') key += name[i];
        else if (i + 1 < name.size()) key += static_cast<char>(std::toupper(static_cast<unsigned char>(name[++i])));
    }
    return key;
}

// The field whose key the engine spells otherwise than the rule.
struct FieldKey {
    std::string_view type;
    std::string_view property;
    const char* key;
};
constexpr FieldKey kFieldKeys[] = {{"realsense_camera", "use_3d_segmentation", "use3DSegmentation"}};

// The key of a field: the elements m0 to m15 of a matrix lie in its one array M.
std::string fieldKey(std::string_view typeName, const std::string& property) {
    for (const FieldKey& exception : kFieldKeys) {
        if (exception.type == typeName && exception.property == property) return exception.key;
    }
    if (typeName == "mat4" && property != "translation") return "M";
    return memberKey(property);
}

// A class of its own for a declared type: its name, superclass and kind, nothing declared.
ClassPtr freshCopy(std::string_view name) {
    static std::vector<object_model::TypePtr> types;  // a class holds its type weakly
    const object_model::TypePtr& slot = type_library::slotType(name);
    auto made = std::make_shared<ClassT>(std::string(name), slot->getClass()->getSuperclass());
    types.push_back(object_model::Type<object_model::Compiler>::create(made, slot->kind));
    types.back()->elementTypes = slot->elementTypes;
    return made;
}

// The tree's numbers start above every compiled one.
constexpr uint64_t kFirstTreeNumber = 4'000'000;

// The tree of one type's keys, each under a number of its own.
class LayoutKeys {
public:
    explicit LayoutKeys(std::string_view typeName) : m_prefix(layoutNameOf(typeName)) {}

    uint64_t add(const std::string& suffix) {
        const std::string key = m_prefix + suffix;
        if (const auto found = m_numbers.find(key); found != m_numbers.end()) return found->second;
        const uint64_t number = 2 * kFirstTreeNumber + 8 * m_numbers.size();
        m_numbers.emplace(key, number);
        m_tree.put(key, number);
        return number;
    }
    void put(const std::string& suffix, uint64_t number) {
        m_numbers[m_prefix + suffix] = number;
        m_tree.put(m_prefix + suffix, number);
    }
    const ptree& tree() const { return m_tree; }
    const std::map<std::string, uint64_t>& numbers() const { return m_numbers; }

private:
    std::string m_prefix;
    std::map<std::string, uint64_t> m_numbers;
    ptree m_tree;
};

// What one class holds of its layout: the class's four numbers, each field's offset and each
// virtual-table slot, by member.
struct Layout {
    uint64_t size = 0, alignment = 0, tailOffset = 0, vTableTail = 0;
    std::map<std::string, uint64_t> fields;
    std::map<std::string, uint64_t> slots;
};

Layout layoutOf(const ClassT& target) {
    Layout layout{target.size, target.alignment, target.tailOffset, target.vTableTail, {}, {}};
    for (const auto& [name, property] : target.properties) {
        if (!property->accessorOnly) layout.fields.emplace(name, property->index);
    }
    for (const auto& [signature, method] : target.methodsBySignature) layout.slots.emplace(signature, method->vTableOffset);
    return layout;
}

uint64_t largestNumber(const Layout& layout) {
    uint64_t largest = std::max({layout.size, layout.alignment, layout.tailOffset, layout.vTableTail});
    for (const auto& [name, offset] : layout.fields) largest = std::max(largest, offset);
    for (const auto& [signature, slot] : layout.slots) largest = std::max(largest, slot);
    return largest;
}

void expectSameLayout(const Layout& actual, const Layout& expected) {
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.alignment, expected.alignment);
    EXPECT_EQ(actual.tailOffset, expected.tailOffset);
    EXPECT_EQ(actual.vTableTail, expected.vTableTail);
    EXPECT_EQ(actual.fields, expected.fields);
    EXPECT_EQ(actual.slots, expected.slots);
}

class EveryDeclaredType : public testing::TestWithParam<const TypeDecl*> {
protected:
    void TearDown() override { library().reset(); }  // the global events a copy registered
    const TypeDecl& row() const { return *GetParam(); }
};

// The keys of every number the library's class holds, numbered anew; the copy declared from the
// tree holds the tree's numbers, and the copy declared without the flag the compiled ones.
TEST_P(EveryDeclaredType, ReadsEveryLayoutNumberFromItsKey) {
    library();
    const ClassPtr declared = type_library::slotClass(row().name);
    const Layout compiled = layoutOf(*declared);
    const bool scalar = object_model::TypeKind::isArithmetic(type_library::slotType(row().name)->kind);

    LayoutKeys keys(row().name);
    Layout expected = compiled;
    if (!scalar) {
        if (row().size != TypeDecl::kUnset) expected.size = keys.add(".size");
        if (row().alignment != TypeDecl::kUnset) expected.alignment = keys.add(".align");
        if (row().tail != TypeDecl::kUnset) {
            keys.put(".tail", kFirstTreeNumber);
            expected.tailOffset = expected.size - kFirstTreeNumber;
        }
        if (row().vTableTail != TypeDecl::kUnset) expected.vTableTail = keys.add("::VTable.tail");
        for (auto& [name, offset] : expected.fields) {
            // An element of the matrix array lies at the array's offset plus its own distance.
            const std::string key = fieldKey(row().name, name);
            offset = keys.add(".offset." + key) + (key == "M" ? offset : 0);
        }
        for (auto& [signature, slot] : expected.slots) {
            if (slot != 0) slot = keys.add("::VTable.offset." + memberKey(declared->methodsBySignature.at(signature)->name));
        }
    }
    ASSERT_LT(largestNumber(compiled), kFirstTreeNumber) << "the tree's numbers must differ from the compiled ones";

    const ClassPtr fromTree = freshCopy(row().name);
    ASSERT_NO_THROW(type_library::declareTypeInto(fromTree, row(), true, keys.tree()));
    expectSameLayout(layoutOf(*fromTree), expected);

    const ClassPtr fromRow = freshCopy(row().name);
    type_library::declareTypeInto(fromRow, row(), false, keys.tree());
    expectSameLayout(layoutOf(*fromRow), compiled);
}

INSTANTIATE_TEST_SUITE_P(Library, EveryDeclaredType, testing::ValuesIn(type_library::typeDeclarations()),
                         testing_support::NameBy([](const TypeDecl* row) { return row->name; }));

// --- the keys as the engine spells them ---

struct Given {
    const char* key;
    uint64_t number;
};

// A copy of a type declared from a tree that holds every key of its members by the rule above
// (each 1), with the given keys set to the given numbers.
ClassPtr declareWith(std::string_view typeName, std::initializer_list<Given> given) {
    const TypeDecl& row = declarationOf(typeName);
    ptree tree;
    const ClassPtr declared = type_library::slotClass(typeName);
    const std::string prefix = layoutNameOf(typeName);
    for (const char* suffix : {".size", ".align", ".tail", "::VTable.tail"}) tree.put(prefix + suffix, 1);
    for (const auto& [name, property] : declared->properties) tree.put(prefix + ".offset." + fieldKey(typeName, name), 1);
    for (const auto& [signature, method] : declared->methodsBySignature) {
        tree.put(prefix + "::VTable.offset." + memberKey(method->name), 1);
    }
    for (const Given& g : given) tree.put(g.key, g.number);
    const ClassPtr made = freshCopy(typeName);
    type_library::declareTypeInto(made, row, true, tree);
    return made;
}

TEST(LayoutTree, TheStringTypeTakesSizeAlignmentAndTailFromTheTree) {
    library();
    const ClassPtr made =
        declareWith("string", {{"core::String.size", 24}, {"core::String.align", 8}, {"core::String.tail", 8}});
    EXPECT_EQ(made->size, 24u);
    EXPECT_EQ(made->alignment, 8u);
    EXPECT_EQ(made->tailOffset, 16u);
}

TEST(LayoutTree, AShapeWithFieldsTakesTheTailOffsetAsSizeMinusTail) {
    library();
    const ClassPtr made = declareWith("plane", {{"object::PLANE.size", 800},
                                                {"object::PLANE.align", 16},
                                                {"object::PLANE.tail", 792},
                                                {"object::PLANE::VTable.tail", 224},
                                                {"object::PLANE.offset.nx", 752},
                                                {"object::PLANE.offset.ny", 756}});
    EXPECT_EQ(made->size, 800u);
    EXPECT_EQ(made->tailOffset, 8u);
    EXPECT_EQ(made->vTableTail, 224u);
    EXPECT_EQ(made->properties.at("nx")->index, 752u);
    EXPECT_EQ(made->properties.at("ny")->index, 756u);
}

TEST(LayoutTree, OneKeyPlacesEveryElementOfTheMatrixArray) {
    library();
    const ClassPtr made = declareWith("mat4", {{"core::Mat4.offset.M", 1000}});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(made->properties.at("m" + std::to_string(i))->index, 1000u + 4u * i) << i;
    EXPECT_EQ(made->properties.at("translation")->index, 0u) << "no field, no key";
}

// Keys of fields and slots whose names have digits, leading underscores or engine spellings.
TEST(LayoutTree, MemberKeysAreTheEnginesSpelling) {
    library();
    struct Case {
        const char* type;
        const char* key;
        const char* member;  // a property, or a method's signature
    };
    const Case cases[] = {
        {"accelerometer", "object::ACCELEROMETER::VTable.offset.onAccelerometerEnabling", "on_accelerometer_enabling()"},
        {"program", "object::PROGRAM::VTable.offset.___init", "___init()"},
        {"baseobj", "object::BASEOBJ::VTable.offset.preRemove", "pre_remove()"},
        {"baseobj", "object::BASEOBJ::VTable.offset.___destructor", "___destructor()"},
        {"baseobj", "object::BASEOBJ.offset.___vTable", "___vTable"},
        {"text_edit", "object::TEXT_EDIT.offset.tipVisible", "tip_visible"},
        {"system", "object::SYSTEM.offset.pathProgramFilesX86", "path_program_files_x86"},
        {"__call_stack_point", "object::CallStackPoint.offset.lineAndColumn", "line_and_column"},
        {"__delayed_call", "object::DelayedCall.offset.callStackPoint", "call_stack_point"},
        {"vertex", "core::Vertex.offset.texcoord0", "texcoord0"},
        {"map", "core::Map.offset.sorted", "sorted"},
        {"realsense_camera", "object::REALSENSE_CAMERA.offset.use3DSegmentation", "use_3d_segmentation"},
        {"animation_elbow", "object::ANIMATION_ELBOW.offset.spine03Bone", "spine03_bone"},
        {"open_vr", "object::OPEN_VR.offset.controller1", "controller_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ClassPtr made = declareWith(c.type, {{c.key, 4242}});
        const auto property = made->properties.find(c.member);
        const uint64_t number = property != made->properties.end() ? property->second->index
                                                                   : made->methodsBySignature.at(c.member)->vTableOffset;
        EXPECT_EQ(number, 4242u);
    }
    struct SizeCase {
        const char* type;
        const char* key;
    };
    const SizeCase sizes[] = {{"datetime", "core::DateTime.size"},
                              {"xml_node", "core::XMLNode.size"},
                              {"__vtableptr", "special::const_type_library__VTable_ptr.size"},
                              {"__charptr", "special::const_char_ptr.size"},
                              {"uniform_float2", "object::UNIFORM_FLOAT2.size"}};
    for (const SizeCase& c : sizes) EXPECT_EQ(declareWith(c.type, {{c.key, 4242}})->size, 4242u) << c.key;
    library().reset();
}

TEST(LayoutTree, AMissingKeyOrAValueThatIsNoNumberIsTheTreesError) {
    library();
    const TypeDecl& row = declarationOf("string");
    ptree tree;
    tree.put("core::String.size", 24);
    const ClassPtr missing = freshCopy("string");
    try {
        type_library::declareTypeInto(missing, row, true, tree);
        FAIL() << "no error for the missing key";
    } catch (const boost::property_tree::ptree_bad_path& error) {
        EXPECT_STREQ(error.what(), "No such node (core::String.align)");
    }
    EXPECT_EQ(missing->size, 24u) << "what was read before stays";

    tree.put("core::String.align", "eight");
    tree.put("core::String.tail", 8);
    EXPECT_THROW(type_library::declareTypeInto(freshCopy("string"), row, true, tree),
                 boost::property_tree::ptree_bad_data);
}

}  // namespace
