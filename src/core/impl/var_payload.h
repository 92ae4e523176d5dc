// The C++ type that core::Var holds for each type code, typed reads of a payload, and a
// dispatch from a run-time type code to code that is generic over the type.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/var.h"

namespace core::var_payload {

template <uint32_t Code>
using CodeTag = std::integral_constant<uint32_t, Code>;

// Value: the type of the value. Block: true for the three types that live in a heap block of
// their own (the payload holds the pointer), with the alignment of that block.
template <uint32_t Code>
struct Slot;

template <typename T, bool IsBlock = false, uint64_t BlockAlignment = 0>
struct SlotOf {
    using Value = T;
    static constexpr bool kBlock = IsBlock;
    static constexpr uint64_t kAlignment = BlockAlignment;
};

struct NullValue {};

template <> struct Slot<Var::Null> : SlotOf<NullValue> {};
template <> struct Slot<Var::Bool> : SlotOf<bool> {};
template <> struct Slot<Var::UInt8> : SlotOf<uint8_t> {};
template <> struct Slot<Var::Int8> : SlotOf<int8_t> {};
template <> struct Slot<Var::UInt16> : SlotOf<uint16_t> {};
template <> struct Slot<Var::Int16> : SlotOf<int16_t> {};
template <> struct Slot<Var::UInt32> : SlotOf<uint32_t> {};
template <> struct Slot<Var::Int32> : SlotOf<int32_t> {};
template <> struct Slot<Var::UInt64> : SlotOf<uint64_t> {};
template <> struct Slot<Var::Int64> : SlotOf<int64_t> {};
template <> struct Slot<Var::Real32> : SlotOf<float> {};
template <> struct Slot<Var::Real64> : SlotOf<double> {};
template <> struct Slot<Var::Object> : SlotOf<Var::ObjectRef> {};
template <> struct Slot<Var::StringType> : SlotOf<String> {};
template <> struct Slot<Var::ListType> : SlotOf<List> {};
template <> struct Slot<Var::MapType> : SlotOf<Map> {};
template <> struct Slot<Var::ColorType> : SlotOf<Color> {};
template <> struct Slot<Var::DataType> : SlotOf<Data> {};
template <> struct Slot<Var::DateTimeType> : SlotOf<DateTime> {};
template <> struct Slot<Var::Mat4Type> : SlotOf<Mat4, true, 16> {};
template <> struct Slot<Var::QuatType> : SlotOf<Quat> {};
template <> struct Slot<Var::UuidType> : SlotOf<Uuid> {};
template <> struct Slot<Var::Vec2Type> : SlotOf<Vec2> {};
template <> struct Slot<Var::Vec3Type> : SlotOf<Vec3> {};
template <> struct Slot<Var::Vec4Type> : SlotOf<Vec4> {};
template <> struct Slot<Var::VertexType> : SlotOf<Vertex, true, 4> {};
template <> struct Slot<Var::XmlNodeType> : SlotOf<XMLNode> {};
template <> struct Slot<Var::TransformType> : SlotOf<Transform, true, 16> {};

template <uint32_t Code>
using ValueOf = typename Slot<Code>::Value;

// What the payload area itself holds: the value, or the pointer to its block.
template <uint32_t Code>
using StoredOf = std::conditional_t<Slot<Code>::kBlock, ValueOf<Code>*, ValueOf<Code>>;

// The payload union and each of its members start at one address, so the payload's address is
// the address of the member in use.
template <uint32_t Code>
const StoredOf<Code>& stored(const unsigned char* payload) {
    return *reinterpret_cast<const StoredOf<Code>*>(payload);
}
template <uint32_t Code>
StoredOf<Code>& stored(unsigned char* payload) {
    return *reinterpret_cast<StoredOf<Code>*>(payload);
}

// The value held in a payload of that type code. A block type whose block is gone (a Var that
// was moved from) reads as the type's default rather than through a null pointer.
template <uint32_t Code>
const ValueOf<Code>& value(const unsigned char* payload) {
    if constexpr (Slot<Code>::kBlock) {
        static const ValueOf<Code> fallback;
        const ValueOf<Code>* block = stored<Code>(payload);
        return block != nullptr ? *block : fallback;
    } else {
        return stored<Code>(payload);
    }
}

// Calls f(CodeTag<code>()) for a type code 0 to 27 and returns its result; every instance of f
// must return the same type. A code outside that range (which no Var holds) is taken as null.
template <typename F>
decltype(auto) dispatch(uint32_t code, F&& f) {
    switch (code) {
        case 1: return f(CodeTag<1>());
        case 2: return f(CodeTag<2>());
        case 3: return f(CodeTag<3>());
        case 4: return f(CodeTag<4>());
        case 5: return f(CodeTag<5>());
        case 6: return f(CodeTag<6>());
        case 7: return f(CodeTag<7>());
        case 8: return f(CodeTag<8>());
        case 9: return f(CodeTag<9>());
        case 10: return f(CodeTag<10>());
        case 11: return f(CodeTag<11>());
        case 12: return f(CodeTag<12>());
        case 13: return f(CodeTag<13>());
        case 14: return f(CodeTag<14>());
        case 15: return f(CodeTag<15>());
        case 16: return f(CodeTag<16>());
        case 17: return f(CodeTag<17>());
        case 18: return f(CodeTag<18>());
        case 19: return f(CodeTag<19>());
        case 20: return f(CodeTag<20>());
        case 21: return f(CodeTag<21>());
        case 22: return f(CodeTag<22>());
        case 23: return f(CodeTag<23>());
        case 24: return f(CodeTag<24>());
        case 25: return f(CodeTag<25>());
        case 26: return f(CodeTag<26>());
        case 27: return f(CodeTag<27>());
        default: return f(CodeTag<0>());
    }
}

}  // namespace core::var_payload

// Applies X to each of the 27 target types of the conversions, in type-code order (for the
// explicit instantiations of the conversion templates).
#define KESTRO_VAR_TARGET_TYPES(X)                                                                        \
    X(bool) X(uint8_t) X(int8_t) X(uint16_t) X(int16_t) X(uint32_t) X(int32_t) X(uint64_t) X(int64_t)    \
    X(float) X(double) X(::core::Var::ObjectRef) X(::core::String) X(::core::List) X(::core::Map)          \
    X(::core::Color) X(::core::Data) X(::core::DateTime) X(::core::Mat4) X(::core::Quat) X(::core::Uuid) \
    X(::core::Vec2) X(::core::Vec3) X(::core::Vec4) X(::core::Vertex) X(::core::XMLNode)                  \
    X(::core::Transform)
