// The declarations of the built-in special types, the scalar types and the removed engine
// classes, as rows of the declaration tables: three declaration units.
#include <limits>

#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Describes the built-in types as compile-time tables and publishes them through the three span
// definitions at the end. Rows refer to one another by type name as text, so a layout or a name
// changed in one row must be carried into the rows that use it. The scalar rows are generated from
// a script name paired with a C++ type, which supplies the size and the limits. The removed
// classes carry a name and a note, and no layout.
constexpr auto kPrivateSealed = ClassFlag::Private | ClassFlag::Sealed;
// Shared by the four argument-less tracing hooks, so their documentation stays identical.
constexpr const char kCallBased[] = "Call-based tracing";

// The machinery of delayed calls and call-stack tracing, and three raw pointers. All five are
// private, so scripts cannot name them; the two structures are sealed. Their layout names are the
// engine's own. The tracing hooks are
// public although their names are those of private members.
constexpr PropertyDecl kCallStackPointProperties[] = {
    {.name = "line_and_column", .type = "uint64", .offset = 0},
    {.name = "file", .type = "__voidptr", .offset = 8},
    {.name = "method", .type = "__voidptr", .offset = 16},
    {.name = "next", .type = "__voidptr", .offset = 24},
};

// The first hook receives a head pointer, while the other four take nothing. Visibility is spelled
// out in each row because the owning type is private. Designated initializers must follow the
// member order of MethodDecl, or the row does not compile.
constexpr MethodDecl kCallStackPointMethods[] = {
    {.name = "___register_stack_trace_head",
     .result = "void",
     .arguments = {{"__voidptr", "head"}},
     .documentation = "Storage-based tracing",
     .attributes = kStatic,
     .visibility = kPublic},
    {.name = "___enter_stack_scope", .result = "void", .documentation = kCallBased, .attributes = kStatic, .visibility = kPublic},
    {.name = "___exit_stack_scope", .result = "void", .documentation = kCallBased, .attributes = kStatic, .visibility = kPublic},
    {.name = "___trace_statement", .result = "void", .documentation = kCallBased, .attributes = kStatic, .visibility = kPublic},
    {.name = "___trace_expression", .result = "void", .documentation = kCallBased, .attributes = kStatic, .visibility = kPublic},
};

// The stack point is embedded by value, not by pointer: it starts at 16 and takes 32 bytes, which
// gives the 48 declared for __delayed_call. Growing __call_stack_point means changing that size
// and tail as well.
constexpr PropertyDecl kDelayedCallProperties[] = {
    {.name = "activate_fn", .type = "__voidptr", .offset = 0},
    {.name = "destruct_fn", .type = "__voidptr", .offset = 8},
    {.name = "call_stack_point", .type = "__call_stack_point", .offset = 16},
};

// Static, since it returns the __delayed_call and so needs no existing one. Its visibility stays
// at the row's default, unlike that of the tracing hooks.
constexpr MethodDecl kDelayedCallMethods[] = {
    {.name = "Allocate", .result = "__delayed_call", .arguments = {{"uint64", "size"}, {"uint64", "alignment"}}, .attributes = kStatic},
};

// For both structures the size is the end of the last property: 24 + 8 = 32 and 16 + 32 = 48. The
// pointer rows state no alignment or tail. Row order is not dependency order: the first row's
// properties already name __voidptr, whose row comes fourth.
constexpr TypeDecl kSpecialTypes[] = {
    {.name = "__call_stack_point",
     .layoutName = "object::CallStackPoint",
     .size = 32,
     .alignment = 8,
     .tail = 32,
     .flags = kPrivateSealed,
     .properties = kCallStackPointProperties,
     .methods = kCallStackPointMethods},
    {.name = "__charptr",
     .layoutName = "special::const_char_ptr",
     .size = 8,
     .flags = ClassFlag::Private,
     .documentation = "A pointer to a literal string"},
    {.name = "__delayed_call",
     .layoutName = "object::DelayedCall",
     .size = 48,
     .alignment = 8,
     .tail = 48,
     .flags = kPrivateSealed,
     .properties = kDelayedCallProperties,
     .methods = kDelayedCallMethods},
    {.name = "__voidptr",
     .layoutName = "special::void_ptr",
     .size = 8,
     .flags = ClassFlag::Private,
     .documentation = "A pointer to raw memory or a function. Used in delayed calls and call stack."},
    {.name = "__vtableptr",
     .layoutName = "special::const_type_library__VTable_ptr",
     .size = 8,
     .flags = ClassFlag::Private,
     .documentation = "A pointer to kestro class virtual table"},
};

// T is deduced as the exact integer type, because numeric_limits returns its limits in that type,
// so the signedness test sees int8_t and not a promoted int.
template <class T>
constexpr ValueDecl limit(T value) {
    // int8_t takes this branch and gives 127 and -128 as signed values.
    if constexpr (std::numeric_limits<T>::is_signed) return ValueDecl::ofSigned(value);
    // Unsigned limits need their own kind: the uint64 maximum, 18446744073709551615, does not fit
    // a signed 64-bit integer.
    return ValueDecl::ofUnsigned(value);
}

// Used for traits that are the same throughout a table. The integer table computes is_signed
// instead, since it serves both signed and unsigned types.
constexpr ValueDecl kTrue = ValueDecl::ofBool(true);
constexpr ValueDecl kFalse = ValueDecl::ofBool(false);

// An integer type's constants: its limits, its value bits without the sign, and its traits.
template <TypeName T, class C>
constexpr ConstantDecl kIntegerConstants[] = {
    {"max", T.text, limit(std::numeric_limits<C>::max())},
    {"min", T.text, limit(std::numeric_limits<C>::min())},
    {"digits", "int32", ValueDecl::ofSigned(std::numeric_limits<C>::digits)},
    {"is_signed", "bool", ValueDecl::ofBool(std::numeric_limits<C>::is_signed)},
    {"is_integer", "bool", kTrue},
    {"is_exact", "bool", kTrue},
};

// A real type's constants: infinity, quiet NaN, the largest finite value and its negation, the
// significand bits with the implicit one, the decimal digits that survive a round trip.
template <TypeName T, class C>
constexpr ConstantDecl kRealConstants[] = {
    {"inf", T.text, ValueDecl::ofReal(std::numeric_limits<C>::infinity())},
    {"nan", T.text, ValueDecl::ofReal(std::numeric_limits<C>::quiet_NaN())},
    {"max", T.text, ValueDecl::ofReal(std::numeric_limits<C>::max())},
    {"min", T.text, ValueDecl::ofReal(std::numeric_limits<C>::lowest())},
    {"digits", "int32", ValueDecl::ofSigned(std::numeric_limits<C>::digits)},
    {"digits10", "int32", ValueDecl::ofSigned(std::numeric_limits<C>::digits10)},
    {"is_signed", "bool", kTrue},
    {"is_integer", "bool", kFalse},
    {"is_exact", "bool", kFalse},
};

// Written by hand because bool gets no max or min row, and its one value bit is fixed.
constexpr ConstantDecl kBoolConstants[] = {
    {"digits", "int32", ValueDecl::ofSigned(1)},
    {"is_signed", "bool", kFalse},
    {"is_integer", "bool", kTrue},
    {"is_exact", "bool", kTrue},
};

// The name is a template argument, so its characters live in an object with static storage and the
// row can keep referring to them.
template <TypeName T, class C>
constexpr TypeDecl integerType() {
    // Size and constants both come from C: int16_t gives 2 bytes and 15 digits, uint16_t 2 bytes
    // and 16.
    return {.name = T.text, .size = sizeof(C), .constants = kIntegerConstants<T, C>};
}

template <TypeName T, class C>
constexpr TypeDecl realType() {
    // float gives size 4, digits 24 and digits10 6; double gives 8, 53 and 15. The min row uses
    // lowest() because numeric_limits::min() is the smallest positive normal number for these
    // types.
    return {.name = T.text, .size = sizeof(C), .constants = kRealConstants<T, C>};
}

// Nothing checks that a name matches its C++ type: pairing "int16" with int32_t would compile and
// publish the wrong size and limits.
constexpr TypeDecl kScalarTypes[] = {
    {.name = "bool",
     .size = 1,
     .constants = kBoolConstants,
     .documentation = "the Boolean or logical data type is a data type, having two values (usually denoted true "
                      "and false), intended to represent the truth values of logic and Boolean algebra"},
    integerType<"int8", int8_t>(),
    integerType<"int16", int16_t>(),
    integerType<"int32", int32_t>(),
    integerType<"int64", int64_t>(),
    integerType<"uint8", uint8_t>(),
    integerType<"uint16", uint16_t>(),
    integerType<"uint32", uint32_t>(),
    integerType<"uint64", uint64_t>(),
    realType<"real32", float>(),
    realType<"real64", double>(),
};

// Classes the engine no longer has: only the note of when they went and what replaces them.
constexpr TypeDecl kRemovedClasses[] = {
    {.name = "file_open_dialog", .removal = "in 5.17.12, use :k:class:`file_dialog<file_dialog>` instead."},
    {.name = "locale_info", .removal = "in 6.2, no replacement."},
    {.name = "model_animated", .removal = "in 6.2, use :k:class:`model<model>` with a :k:class:`skeleton<skeleton>`."},
    {.name = "share_data", .removal = "in 6.13, it was only ever implemented on WinRT"},
    {.name = "fingerprint_scanner", .removal = "in 5.14"},
    {.name = "fmod_audio_3d", .removal = "in 6.4, use :k:class:`audio<audio>` instead."},
    {.name = "fmod_audio_effect", .removal = "in 6.4, use :k:class:`audio<audio>` instead."},
    {.name = "fmod_audio", .removal = "in 6.4, use :k:class:`audio<audio>` instead."},
    {.name = "fmod_event_system", .removal = "in 6.4, use :k:class:`audio<audio>` instead."},
    {.name = "http2", .removal = "in 6.2, No replacement."},
    {.name = "leap_motion", .removal = "in 4.24"},
    {.name = "phasespace_client", .removal = "in 6.9, use script implementation instead"},
    {.name = "script", .removal = "in 6.1 due to refactoring, use :k:class:`script_js<script_js>` directly."},
    {.name = "texture", .removal = "in 3.3, use :k:class:`texture_2d<texture_2d>` instead."},
    {.name = "texture_hdr",
     .removal = "in 6.7 because all textures can be hdr, use :k:class:`texture_2d<texture_2d>` instead."},
    {.name = "video", .removal = "in 3.3, use :k:class:`native_video<native_video>` instead."},
    {.name = "web_browser", .removal = "in 3.3, use :k:class:`native_browser<native_browser>` instead."},
    {.name = "webcam", .removal = "in 3.3, use :k:class:`native_webcam<native_webcam>` instead."},
};

}  // namespace

// The arrays are local to this translation unit and are reached from outside through these spans.
// Each span takes its length from its array, so an added row is published without further change.
constexpr std::span<const TypeDecl> units::special_types = kSpecialTypes;
constexpr std::span<const TypeDecl> units::scalar_types = kScalarTypes;
constexpr std::span<const TypeDecl> units::removed_classes = kRemovedClasses;

}  // namespace type_library
