// The declaration of the engine class `jsobj`: a script's handle on one JavaScript object living in
// a `script_js` instance, through which the script reads its type name, tests for, reads, writes
// and lists its properties, tests for, lists and calls its methods. The handles are the engine's:
// the class is sealed and has no constructors.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Shared by the test, the read and both forms of the write, so one property is named the same way
// throughout.
constexpr ArgumentDecl kPropertyName{"string", "property_name"};
// The type is var, which is also the result type of get_js_property, so a value read from one
// object can be handed to set_js_property on another without a conversion in the script.
constexpr ArgumentDecl kPropertyValue{"var", "property_value"};
// Used by the enumerations of properties and of methods alike, where it comes first in the
// argument list.
constexpr ArgumentDecl kEnumerableOnly{"bool", "enumerable_only"};
// Appears only in the longest form of each enumeration, after enumerable_only, so a caller who
// wants to choose it has to give both. The shorter forms keep to the object's own members.
constexpr ArgumentDecl kOwnOnly{"bool", "own_only"};

// Shorter calls are declared as separate overloads and not through default values, and their texts
// fix how they relate. For example, enumerate_js_properties() lists the same as (true) and (true,
// true), while (false) matches (false, true) and adds the object's own non-enumerable properties.
// The attribute kConstant marks the methods that only read; set_js_property, in both forms, and
// call_js go without it because they can change the JavaScript object. As call_js has a single
// form, a method without parameters is called with an empty list.
constexpr MethodDecl kJsobjMethods[] = {
    {.name = "get_js_type_name", .result = "string",
     .documentation = "Returns the JavaScript type name of the corresponding JavaScript object, provided that the "
                      "object was created in, or passed to, the JavaScript of its :k:class:`script_js` instance.",
     .attributes = kConstant},
    {.name = "has_js_property", .result = "bool", .arguments = {kPropertyName},
     .documentation = "Tells whether the object has the named JavaScript property.", .attributes = kConstant},
    {.name = "get_js_property", .result = "var", .arguments = {kPropertyName},
     .documentation = "Returns the value of the named JavaScript property; the object is expected to have it.",
     .attributes = kConstant},
    {.name = "set_js_property", .result = "bool", .arguments = {kPropertyName, kPropertyValue},
     .documentation = "Sets the named JavaScript property to the new value; the object is expected to have it. "
                      "Identical to the three-parameter form with ``or_add`` false."},
    {.name = "set_js_property", .result = "bool",
     .arguments = {kPropertyName, kPropertyValue,
                   {"bool", "or_add", "When true, the call may create a new property when needed."}},
     .documentation = "Sets the named JavaScript property to the new value, or adds it when it does not exist and "
                      "``or_add`` is true."},
    {.name = "enumerate_js_properties", .result = "list",
     .documentation = "Returns the list of the object's own enumerable JavaScript properties.",
     .attributes = kConstant},
    {.name = "enumerate_js_properties", .result = "list", .arguments = {kEnumerableOnly},
     .documentation = "Returns the list of the object's own JavaScript properties, limited to enumerable ones by "
                      "``enumerable_only``.",
     .attributes = kConstant},
    {.name = "enumerate_js_properties", .result = "list", .arguments = {kEnumerableOnly, kOwnOnly},
     .documentation = "Returns the list of the object's JavaScript properties, limited to enumerable ones by "
                      "``enumerable_only`` and to its own ones by ``own_only``.",
     .attributes = kConstant},
    {.name = "has_js_method", .result = "bool", .arguments = {{"string", "method_name"}},
     .documentation = "Tells whether the object has the named JavaScript method.", .attributes = kConstant},
    {.name = "call_js", .result = "var", .arguments = {{"string", "method_name"}, {"list", "argument"}},
     .documentation = "Calls the named method on the JavaScript object, with the values of the list ``argument`` "
                      "as its arguments."},
    {.name = "enumerate_js_methods", .result = "map",
     .documentation = "Returns a map of the object's own enumerable JavaScript methods: the keys are the method "
                      "names, the values their numbers of arguments.",
     .attributes = kConstant},
    {.name = "enumerate_js_methods", .result = "map", .arguments = {kEnumerableOnly},
     .documentation = "Returns the same map for the object's own JavaScript methods, limited to enumerable ones by "
                      "``enumerable_only``.",
     .attributes = kConstant},
    {.name = "enumerate_js_methods", .result = "map", .arguments = {kEnumerableOnly, kOwnOnly},
     .documentation = "Returns the same map for the object's JavaScript methods, limited to enumerable ones by "
                      "``enumerable_only`` and to its own ones by ``own_only``.",
     .attributes = kConstant},
    {.name = "is_empty", .result = "bool", .documentation = "True when the handle holds no JavaScript object.",
     .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .documentation = "True when the handle holds a JavaScript object.",
     .attributes = kConstant},
    {.name = "get_script_js", .result = "script_js",
     .documentation = "Returns the :k:class:`script_js` object in which the JavaScript object originated. When that "
                      "object is removed, the JavaScript object held here is cleared as well.",
     .attributes = kConstant},
};

// With neither properties nor events, the declaration leaves both tables out, and a script reaches
// the object's state through the methods alone. The handle and the JavaScript object have separate
// lifetimes: a script may still hold the handle after the script_js object is gone, and it is then
// empty. Code that keeps a handle for long should ask is_empty before using it.
constexpr TypeDecl kJsobj{
    .name = "jsobj",
    .size = 144,
    .alignment = 8,
    .tail = 144,
    .vTableTail = 32,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .methods = kJsobjMethods,
    .documentation =
        "A ``jsobj`` wraps a JavaScript object (see the JavaScript reference on the standard Object type: "
        "https://developer.mozilla.org/en-US/docs/Web/JavaScript/Reference/Global_Objects/Object).\n\n"
        "It is cleared when the :k:class:`script_js` object in which it originated (see "
        ":k:meth:`get_script_js<jsobj.get_script_js>`) is removed.\n\n"
        "A ``jsobj`` can be used to deliver events to JavaScript objects.",
};

}  // namespace

// Other classes are referred to by text only, as get_script_js does with its result "script_js".
// No header for that class is needed here, but the C++ compiler cannot notice a misspelt name
// either.
constexpr std::span<const TypeDecl> units::jsobj{&kJsobj, 1};

}  // namespace type_library
