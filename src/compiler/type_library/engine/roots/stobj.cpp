// The declaration of the engine class `stobj`, the root of every object that lives in the scene
// tree: its name and flags, the parent and child links, the navigation and searches over the
// tree and the reordering among siblings. Script classes derive from it, so the runner adds its
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The name is read from its field and assigned through the engine's setter.
constexpr PropertyDecl kStobjProperties[] = {
    {.name = "name", .type = "string", .offset = 136, .flags = PropertyFlag::Setter},
    {.name = "source_line", .type = "string", .offset = 152, .flags = PropertyFlag::ReadOnly},
    {.name = "immobile", .type = "bool", .offset = 168, .flags = PropertyFlag::ReadOnly},
};

// The one-parameter searches by type are the two-parameter ones with use_real_type false.
constexpr MethodDecl kStobjMethods[] = {
    {.name = "set_name", .result = "void", .arguments = {{"string", "name"}}, .visibility = kPrivate},
    // The engine takes the container by constant reference, not by pointer.
    {.name = "is_contained_in", .result = "bool", .arguments = {{"stobj", "container"}},
     .documentation = "Returns true if this object is contained in the object hierarchy at or below 'container'.",
     .attributes = kConstant, .symbol = "__ZNK6engine5stobj15is_contained_inERK5stobj"},
    {.name = "path", .result = "string",
     .documentation = "Returns a '/' seperated tree path string of the object starting from the root.\n"
                      "E.g. '/program/window/my_image'",
     .attributes = kConstant},
    {.name = "add_child", .result = "void", .arguments = {{"stobj", "child"}},
     .documentation = "Makes 'child' a child of the object."},
    {.name = "set_parent", .result = "void", .arguments = {{"stobj", "parent"}},
     .documentation = "Makes the object a child of 'parent'.  Equivalent to parent.add_child(object)"},
    {.name = "primogenitor", .result = "stobj", .documentation = "Returns a pointer to the root parent object.",
     .attributes = kConstant},
    {.name = "parent", .result = "stobj", .documentation = "Returns a pointer to the parent object.",
     .attributes = kConstant},
    {.name = "nearest_ancestor_if_type_of", .result = "stobj", .arguments = {{"string", "type_name"}},
     .documentation = "Returns a pointer to nearest ancestor exactly matching this type.\n"
                      "(The same as .nearest_ancestor_if_type_of(type_name, false))",
     .attributes = kConstant},
    {.name = "nearest_ancestor_if_type_of", .result = "stobj",
     .arguments = {{"string", "type_name"}, {"bool", "use_real_type"}},
     .documentation = "Returns a pointer to nearest ancestor exactly matching this type.", .attributes = kConstant},
    {.name = "nearest_ancestor_if_is_a", .result = "stobj", .arguments = {{"string", "type_name"}},
     .documentation = "Returns a pointer to nearest ancestor of or descending from the type.", .attributes = kConstant},
    {.name = "first_child", .result = "stobj",
     .documentation = "Returns a pointer to the objects first (leftmost) child.", .attributes = kConstant},
    {.name = "last_child", .result = "stobj",
     .documentation = "Returns a pointer to the objects last (rightmost) child.", .attributes = kConstant},
    {.name = "first_sibling", .result = "stobj",
     .documentation = "Returns a pointer to the objects first (leftmost) sibling.", .attributes = kConstant},
    {.name = "last_sibling", .result = "stobj",
     .documentation = "Returns a pointer to the objects last (rightmost) sibling.", .attributes = kConstant},
    {.name = "next_sibling", .result = "stobj",
     .documentation = "Returns a pointer to the objects next (right hand side) sibling.", .attributes = kConstant},
    {.name = "previous_sibling", .result = "stobj",
     .documentation = "Returns a pointer to the objects previous (left hand side) sibling.", .attributes = kConstant},
    {.name = "bring_forward", .result = "void"},
    {.name = "send_backward", .result = "void"},
    {.name = "bring_to_front", .result = "void"},
    {.name = "send_to_back", .result = "void"},
    {.name = "descendants", .result = "list",
     .documentation = "Returns an array of the objects descendants (children, childrens children, and so on).",
     .attributes = kConstant},
    {.name = "descendants_if_name_of", .result = "list", .arguments = {{"string", "name"}},
     .documentation = "Returns an array of the objects descendants with the given name", .attributes = kConstant},
    {.name = "descendants_if_type_of", .result = "list", .arguments = {{"string", "type_name"}},
     .documentation = "Returns an array of the objects descendants with the last define of the\n"
                      "given type. (The same as .descendants_if_type_of(type_name, false))",
     .attributes = kConstant},
    {.name = "descendants_if_type_of", .result = "list",
     .arguments = {{"string", "type_name"}, {"bool", "use_real_type"}},
     .documentation = "Returns an array of the objects descendants with the last define of the\n"
                      "given type if use_real_type is false or with real type name otherwise.",
     .attributes = kConstant},
    {.name = "descendants_if_is_a", .result = "list", .arguments = {{"string", "type_name"}}, .attributes = kConstant},
    {.name = "children", .result = "list", .documentation = "Returns an array of the objects immediate children.",
     .attributes = kConstant},
    {.name = "children_if_name_of", .result = "list", .arguments = {{"string", "name"}},
     .documentation = "Returns an array of the objects immediate children with the given name.",
     .attributes = kConstant},
    {.name = "children_if_type_of", .result = "list", .arguments = {{"string", "type_name"}},
     .documentation = "Returns an array of the objects immediate children with the last define of the\n"
                      "given type. (The same as .children_if_type_of(type_name, false))",
     .attributes = kConstant},
    {.name = "children_if_type_of", .result = "list",
     .arguments = {{"string", "type_name"}, {"bool", "use_real_type"}},
     .documentation = "Returns an array of the objects immediate children with the last define of the\n"
                      "given type if use_real_type is false or with real type name otherwise.",
     .attributes = kConstant},
    {.name = "children_if_is_a", .result = "list", .arguments = {{"string", "type_name"}},
     .documentation = "Returns an array of the objects which are a descendant of the given type name.",
     .attributes = kConstant},
    {.name = "siblings", .result = "list", .documentation = "Returns an array of the objects siblings",
     .attributes = kConstant},
    {.name = "siblings_if_name_of", .result = "list", .arguments = {{"string", "name"}},
     .documentation = "Returns an array of the objects siblings with the given name.", .attributes = kConstant},
    {.name = "siblings_if_type_of", .result = "list", .arguments = {{"string", "type_name"}},
     .documentation = "Returns an array of the objects siblings with the last define of the\n"
                      "given type. (The same as .siblings_if_type_of(type_name, false))",
     .attributes = kConstant},
    {.name = "siblings_if_type_of", .result = "list",
     .arguments = {{"string", "type_name"}, {"bool", "use_real_type"}},
     .documentation = "Returns an array of the objects siblings with the last define of the\n"
                      "given type if use_real_type is false or with real type name otherwise.",
     .attributes = kConstant},
    {.name = "siblings_if_is_a", .result = "list", .arguments = {{"string", "type_name"}}, .attributes = kConstant},
    {.name = "find_if_type_of", .result = "stobj", .arguments = {{"string", "name"}, {"string", "type_name"}},
     .documentation = "Returns an object of the objects descendants with the given type and name",
     .attributes = kConstant},
    {.name = "find_if_is_a", .result = "stobj", .arguments = {{"string", "name"}, {"string", "type_name"}},
     .documentation = "Returns an object of the objects descendants with the given type (or subtype) and name",
     .attributes = kConstant},
    {.name = "remove_child", .result = "void", .arguments = {{"stobj", "child"}},
     .note = "in 5.18, use :code:`child.set_parent(null)` instead.", .attributes = kRemoved},
    {.name = "ancestor_of_type", .result = "stobj", .arguments = {{"string", "type_name"}},
     .note = "in 6.2, use :code:`nearest_ancestor_if_type_of` instead.", .attributes = kConstant | kRemoved},
};

// The layout numbers are written out by hand and the derived classes rely on them. `tail` is 272,
// and both `style` and `visobj` place their first own field at exactly that offset, so a change of
// size here has to be carried through every offset in their tables. `vTableTail` works the same
// way for virtual slots: 32 is the offset of `on_focus`, the first event of `visobj`. The listed
// fields end well before 272 (`immobile` is one byte at 168), so the size can't be worked out from
// the property rows.
constexpr TypeDecl kStobj{
    .name = "stobj",
    .size = 272,
    .alignment = 8,
    .tail = 272,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kStobjProperties,
    .methods = kStobjMethods,
    .documentation = "It extends baseobj with structures to build the scene tree - children and the link to a parent.",
};

}  // namespace

// Stands outside the unnamed namespace because a qualified name can only be defined from a
// namespace that encloses its declaration, and the name has to match that declaration. `kStobj`
// itself has internal linkage, so this span is how other units get at it. The span copies nothing:
// it holds the address of `kStobj` and a count, which works as a constant because `kStobj` has
// static storage. The count of 1 is not checked against anything; a second type would have to go
// into an array with `kStobj` rather than just raise the number.
constexpr std::span<const TypeDecl> units::stobj{&kStobj, 1};

}  // namespace type_library
