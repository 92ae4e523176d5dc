// The declared `mesh`: its two switches in the bytes after the visobj part, assigned through
// setters, the triangle and quad methods with every vertex written out in their symbols, and the
// polygon methods of earlier versions, removed (two of them variadic) with one note.
#include <gtest/gtest.h>

#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Shorthand for the lookup by name; the tests below start from it and share nothing else.
object_model::ClassPtr mesh() { return declared("mesh"); }

// A bool takes one byte here and the two lie side by side, 736 and then 737, with no padding
// between them.
TEST(Mesh, HoldsItsSwitchesInTheBytesAfterTheVisobjPart) {
    class_facts::expectProperty(mesh(), {"calculate_normals", "bool", 736, Reach::SetField});
    class_facts::expectProperty(mesh(), {"calculate_tangents", "bool", 737, Reach::SetField});
    EXPECT_EQ(mesh()->findProperty("calculate_normals")->setterSignature, "___calculate_normals___setter(bool)");
    for (const char* name : {"calculate_normals", "calculate_tangents"}) {
        // The default has to stand in a paragraph of its own, which is why the two line breaks are
        // part of the expected ending.
        EXPECT_TRUE(mesh()->properties.at(name)->documentation.ends_with("\n\nDefault: False")) << name;
    }
}

// One constant serves all five removed methods, so their notes cannot come to differ in this
// table.
constexpr const char kNoPolygons[] = "in 5.20 because there are no polygons any more.";

// Each repeated parameter type is spelled out again: add_triangle has `RK6vertex` three times and
// add_quad four times, with no short back reference to the first. An unsigned index adds a `j` in
// front, as in `EjRK6vertex`. Removed methods have an empty symbol and a void result, but keep
// their argument types, since the signature is how they are found. A variadic one writes ` ... `
// after its last type.
const MemberRow kMembers[] = {
    {"___calculate_normals___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine4mesh17calculate_normalsEb", ""},
    {"add_triangle(vertex, vertex, vertex)", "int32", Visibility::Public, 0,
     "__ZN6engine4mesh12add_triangleERK6vertexRK6vertexRK6vertex", ""},
    {"update_triangle(uint32, vertex, vertex, vertex)", "bool", Visibility::Public, 0,
     "__ZN6engine4mesh15update_triangleEjRK6vertexRK6vertexRK6vertex", ""},
    {"add_quad(vertex, vertex, vertex, vertex)", "int32", Visibility::Public, 0,
     "__ZN6engine4mesh8add_quadERK6vertexRK6vertexRK6vertexRK6vertex", ""},
    {"remove_quad(uint32)", "bool", Visibility::Public, 0, "__ZN6engine4mesh11remove_quadEj", ""},
    {"triangles_length()", "uint32", Visibility::Public, 0, "__ZN6engine4mesh16triangles_lengthEv", ""},
    {"clear_polygons()", "void", Visibility::Public, Attribute::Removed, "", kNoPolygons},
    {"polygons_length()", "void", Visibility::Public, Attribute::Removed, "", kNoPolygons},
    {"add_polygon(vertex ... )", "void", Visibility::Public, Attribute::Variadic | Attribute::Removed, "",
     kNoPolygons},
    {"update_polygon(uint32, vertex ... )", "void", Visibility::Public, Attribute::Variadic | Attribute::Removed, "",
     kNoPolygons},
    {"remove_polygon(uint32)", "void", Visibility::Public, Attribute::Removed, "", kNoPolygons},
};

// The rows prove that the five known polygon methods are removed; the count proves that no other
// method is.
TEST(Mesh, BuildsTrianglesAndQuadsAndKeepsThePolygonMethodsAsRemovedOnes) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(mesh(), row);
    size_t removed = 0;
    for (const auto& [name, method] : mesh()->methodsByName) {
        // Methods still in use are passed over here, as some of them do have a text.
        if (!method->has(Attribute::Removed)) continue;
        ++removed;
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) EXPECT_EQ(argument.documentation, "") << name;
    }
    EXPECT_EQ(removed, 5u);
    EXPECT_EQ(mesh()->methodsByName.count("___get_mesh_vTable"), 0u);
    EXPECT_EQ(mesh()->vTableGetter->engineSymbol, "__ZN6engine4mesh18___get_mesh_vTableEv");
}

// These two methods are not in the table above, so their argument order is checked here. The index
// comes first in update_quad, followed by four vertices: 1 + 4 = 5 arguments, the last of them
// named v3 because the vertices count from zero.
TEST(Mesh, TakesTheIndexFirstWhenItReplacesAndAloneWhenItRemoves) {
    const object_model::MethodPtr update =
        mesh()->findMethod("update_quad(uint32, vertex, vertex, vertex, vertex)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(update);
    // The count must hold before `front` and `back` are used, as neither may be called on an empty
    // list.
    ASSERT_EQ(update->arguments.size(), 5u);
    EXPECT_EQ(update->arguments.front().name, "index");
    EXPECT_EQ(update->arguments.back().name, "v3");
    EXPECT_TRUE(mesh()->findMethod("remove_triangle(uint32)", object_model::ChainMode::OwnOnly));
}

// The six methods that add, replace or remove a shape have no text, and neither have their
// arguments; the five that clear or count do. A method moved between the groups fails in one of
// the two loops.
TEST(Mesh, DocumentsOnlyItsSwitchesAndItsClearingAndCountingMethods) {
    EXPECT_EQ(mesh()->documentation, "");
    for (const char* signature : {"add_triangle(vertex, vertex, vertex)", "update_triangle(uint32, vertex, vertex, vertex)",
                                  "remove_triangle(uint32)", "add_quad(vertex, vertex, vertex, vertex)",
                                  "update_quad(uint32, vertex, vertex, vertex, vertex)", "remove_quad(uint32)"}) {
        const object_model::MethodPtr method = mesh()->findMethod(signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(method) << signature;
        EXPECT_EQ(method->documentation, "") << signature;
        for (const object_model::Argument& argument : method->arguments) EXPECT_EQ(argument.documentation, "");
    }
    for (const char* signature :
         {"clear()", "clear_triangles()", "clear_quads()", "triangles_length()", "quads_length()"}) {
        EXPECT_NE(mesh()->findMethod(signature, object_model::ChainMode::OwnOnly)->documentation, "") << signature;
    }
    // The text of the clearing method must mention the counting method by name, so renaming
    // quads_length means changing this text too.
    EXPECT_NE(mesh()->findMethod("clear_quads()", object_model::ChainMode::OwnOnly)->documentation.find(
                  "quads_length()"),
              std::string::npos);
}

}  // namespace
