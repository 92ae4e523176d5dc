// The declarations of the built-in special types, the scalar types and the removed engine
// classes, as rows of the declaration tables.
#include "compiler/type_library/builtin_types.h"

#include <limits>

#include "compiler/object_model/items.h"

namespace type_library {
namespace {

constexpr auto kStatic = object_model::MethodAttribute::Static;
constexpr auto kPrivateSealed = ClassFlag::Private | ClassFlag::Sealed;
constexpr const char kCallBased[] = "Call-based tracing";

// The machinery of delayed calls and call-stack tracing, and three raw pointers. All five are
// private, so scripts cannot name them; the two structures are sealed.
constexpr TypeDecl kSpecialTypes[] = {
    {.name = "__call_stack_point",
     .layoutName = "object::CallStackPoint",
     .size = 32,
     .alignment = 8,
     .tail = 32,
     .flags = kPrivateSealed,
     .properties = {{"line_and_column", "uint64", 0},
                    {"file", "__voidptr", 8},
                    {"method", "__voidptr", 16},
                    {"next", "__voidptr", 24}},
     .methods = {{"___register_stack_trace_head", "void", {{"__voidptr", "head"}}, "Storage-based tracing", "", kStatic, nullptr, 0},
                 {"___enter_stack_scope", "void", {}, kCallBased, "", kStatic, nullptr, 0},
                 {"___exit_stack_scope", "void", {}, kCallBased, "", kStatic, nullptr, 0},
                 {"___trace_statement", "void", {}, kCallBased, "", kStatic, nullptr, 0},
                 {"___trace_expression", "void", {}, kCallBased, "", kStatic, nullptr, 0}}},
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
     .properties = {{"activate_fn", "__voidptr", 0},
                    {"destruct_fn", "__voidptr", 8},
                    {"call_stack_point", "__call_stack_point", 16}},
     .methods = {{"Allocate", "__delayed_call", {{"uint64", "size"}, {"uint64", "alignment"}}, "", "", kStatic}}},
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

template <class T>
constexpr ValueDecl limit(T value) {
    if constexpr (std::numeric_limits<T>::is_signed) return ValueDecl::ofSigned(value);
    return ValueDecl::ofUnsigned(value);
}

constexpr ValueDecl kTrue = ValueDecl::ofBool(true);
constexpr ValueDecl kFalse = ValueDecl::ofBool(false);

// An integer type's constants: its limits, its value bits without the sign, and its traits.
#define KESTRO_INTEGER_TYPE(NAME, CTYPE, SIZE)                                                       \
    {                                                                                                \
        .name = NAME, .size = SIZE,                                                                  \
        .constants = {{"max", NAME, limit(std::numeric_limits<CTYPE>::max())},                       \
                      {"min", NAME, limit(std::numeric_limits<CTYPE>::min())},                       \
                      {"digits", "int32", ValueDecl::ofSigned(std::numeric_limits<CTYPE>::digits)}, \
                      {"is_signed", "bool", ValueDecl::ofBool(std::numeric_limits<CTYPE>::is_signed)}, \
                      {"is_integer", "bool", kTrue},                                                 \
                      {"is_exact", "bool", kTrue}},                                                  \
    }

// A real type's constants: infinity, quiet NaN, the largest finite value and its negation, the
// significand bits with the implicit one, the decimal digits that survive a round trip.
#define KESTRO_REAL_TYPE(NAME, CTYPE, SIZE)                                                           \
    {                                                                                                 \
        .name = NAME, .size = SIZE,                                                                   \
        .constants = {{"inf", NAME, ValueDecl::ofReal(std::numeric_limits<CTYPE>::infinity())},       \
                      {"nan", NAME, ValueDecl::ofReal(std::numeric_limits<CTYPE>::quiet_NaN())},      \
                      {"max", NAME, ValueDecl::ofReal(std::numeric_limits<CTYPE>::max())},            \
                      {"min", NAME, ValueDecl::ofReal(std::numeric_limits<CTYPE>::lowest())},         \
                      {"digits", "int32", ValueDecl::ofSigned(std::numeric_limits<CTYPE>::digits)},  \
                      {"digits10", "int32", ValueDecl::ofSigned(std::numeric_limits<CTYPE>::digits10)}, \
                      {"is_signed", "bool", kTrue},                                                   \
                      {"is_integer", "bool", kFalse},                                                 \
                      {"is_exact", "bool", kFalse}},                                                  \
    }

constexpr TypeDecl kScalarTypes[] = {
    {.name = "bool",
     .size = 1,
     .constants = {{"digits", "int32", ValueDecl::ofSigned(1)},
                   {"is_signed", "bool", kFalse},
                   {"is_integer", "bool", kTrue},
                   {"is_exact", "bool", kTrue}},
     .documentation = "the Boolean or logical data type is a data type, having two values (usually denoted true "
                      "and false), intended to represent the truth values of logic and Boolean algebra"},
    KESTRO_INTEGER_TYPE("int8", int8_t, 1),
    KESTRO_INTEGER_TYPE("int16", int16_t, 2),
    KESTRO_INTEGER_TYPE("int32", int32_t, 4),
    KESTRO_INTEGER_TYPE("int64", int64_t, 8),
    KESTRO_INTEGER_TYPE("uint8", uint8_t, 1),
    KESTRO_INTEGER_TYPE("uint16", uint16_t, 2),
    KESTRO_INTEGER_TYPE("uint32", uint32_t, 4),
    KESTRO_INTEGER_TYPE("uint64", uint64_t, 8),
    KESTRO_REAL_TYPE("real32", float, 4),
    KESTRO_REAL_TYPE("real64", double, 8),
};

#undef KESTRO_INTEGER_TYPE
#undef KESTRO_REAL_TYPE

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

std::span<const TypeDecl> specialTypeDeclarations() { return kSpecialTypes; }
std::span<const TypeDecl> scalarTypeDeclarations() { return kScalarTypes; }
std::span<const TypeDecl> removedClassDeclarations() { return kRemovedClasses; }

}  // namespace type_library
