// core::Var: the one dynamic value of the system, a tagged union over 27 value types plus null,
// and core::cast::to, the table-driven way to read a Var as one definite type.
#pragma once

#include <cstdint>
#include <string>

#include "core/color.h"
#include "core/data.h"
#include "core/datetime.h"
#include "core/list.h"
#include "core/map.h"
#include "core/math.h"
#include "core/string.h"
#include "core/uuid.h"
#include "core/xml_node.h"
#include "objects/baseobj.h"

namespace core {

class TextStyle;

class Var {
public:
    // Type codes; the order is part of every table of the value layer.
    enum Type : uint32_t {
        Null = 0,
        Bool = 1,
        UInt8 = 2,
        Int8 = 3,
        UInt16 = 4,
        Int16 = 5,
        UInt32 = 6,
        Int32 = 7,
        UInt64 = 8,
        Int64 = 9,
        Real32 = 10,
        Real64 = 11,
        Object = 12,
        StringType = 13,
        ListType = 14,
        MapType = 15,
        ColorType = 16,
        DataType = 17,
        DateTimeType = 18,
        Mat4Type = 19,
        QuatType = 20,
        UuidType = 21,
        Vec2Type = 22,
        Vec3Type = 23,
        Vec4Type = 24,
        VertexType = 25,
        XmlNodeType = 26,
        TransformType = 27,
    };
    static constexpr uint32_t kTypeCount = 28;

    using ObjectRef = object::shared_ptr<object::BASEOBJ>;

    constexpr Var() noexcept : m_type(Null) {}
    Var(bool value);
    Var(uint8_t value);
    Var(int8_t value);
    Var(uint16_t value);
    Var(int16_t value);
    Var(uint32_t value);
    Var(int32_t value);
    Var(unsigned long value);
    Var(long value);
    Var(unsigned long long value);
    Var(long long value);
    Var(float value);
    Var(double value);
    Var(const ObjectRef& value);
    Var(const std::string& value);
    Var(const char* value);
    Var(const String& value);
    Var(const List& value);
    Var(const Map& value);
    Var(const Mat4& value);
    // The remaining value types are produced by operators and conversions.
    Var(const Color& value);
    Var(const Data& value);
    Var(const DateTime& value);
    Var(const Quat& value);
    Var(const Uuid& value);
    Var(const Vec2& value);
    Var(const Vec3& value);
    Var(const Vec4& value);
    Var(const Vertex& value);
    Var(const XMLNode& value);
    Var(const Transform& value);
    template <typename T>
    Var(T*) = delete;  // no stray pointer becomes a bool

    Var(const Var& other);
    Var(Var&& other) noexcept;
    Var& operator=(const Var& other);
    Var& operator=(Var&& other) noexcept;
    Var& operator=(const List& list);
    Var& operator=(const Map& map);
    ~Var() { reset(); }

    void reset() noexcept;
    uint32_t type() const { return m_type; }

    bool isValid() const { return m_type != Null; }
    bool isBool() const { return m_type == Bool; }
    bool isUnsignedInteger() const {
        return m_type == UInt8 || m_type == UInt16 || m_type == UInt32 || m_type == UInt64;
    }
    bool isSignedInteger() const { return m_type == Int8 || m_type == Int16 || m_type == Int32 || m_type == Int64; }
    bool isUInt32() const { return m_type == UInt32; }
    bool isUInt64() const { return m_type == UInt64; }
    bool isInt64() const { return m_type == Int64; }
    bool isObject() const { return m_type == Object; }
    bool isString() const { return m_type == StringType; }
    bool isList() const { return m_type == ListType; }
    bool isMap() const { return m_type == MapType; }

    static const String& typeName(uint32_t code);
    String& dynamicTypeName(String& out, bool flag) const;

    bool operator==(const Var& other) const;
    bool operator!=(const Var& other) const { return !(*this == other); }

    Var get(const Var& key, bool throwOnError) const;
    Var getImpl(const Var& key, String& error) const;

    // The process-wide null value that lookups return when they find nothing. It is a constant:
    // callers only read or copy it.
    static const Var& sharedNull();

    // --- conversions ---
    bool canConvertTo(uint32_t targetCode) const;
    int32_t toInt32() const;
    uint32_t toUInt32() const;
    String toString() const;
    bool toBool() const;

    // --- defined with the comparisons / text forms ---
    bool approxEqual(const Var& b) const;
    bool notApproxEqual(const Var& b) const;
    String toQuotedString(bool codePoints) const;
    String toSummaryString(bool codePoints) const;
    String toJson(int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
                  uint32_t spaces) const;

    // The type two operands are brought to before they are combined or compared; Null when the
    // pair has none.
    static uint32_t commonType(uint32_t left, uint32_t right);

    // --- arithmetic, comparisons, bitwise operators and shifts ---
#include "core/impl/var_operator_members.inc"

    // --- text forms ---
#include "core/impl/var_text_members.inc"

    // The address of the payload, as the converters read it.
    const unsigned char* payload() const { return reinterpret_cast<const unsigned char*>(&m_payload); }

private:
    void copyFrom(const Var& other);
    void moveFrom(Var&& other) noexcept;

    union Payload {
        // Zeroed, so that a null Var can be a constant (the shared null is one).
        constexpr Payload() noexcept : u64(0) {}
        ~Payload() {}
        bool b;
        uint8_t u8;
        int8_t i8;
        uint16_t u16;
        int16_t i16;
        uint32_t u32;
        int32_t i32;
        uint64_t u64;
        int64_t i64;
        float f32;
        double f64;
        ObjectRef object;
        String string;
        List list;
        Map map;
        Color color;
        Data data;
        DateTime dateTime;
        Mat4* mat4;
        Quat quat;
        Uuid uuid;
        Vec2 vec2;
        Vec3 vec3;
        Vec4 vec4;
        Vertex* vertex;
        XMLNode xmlNode;
        Transform* transform;
    } m_payload;
    uint32_t m_type;
};

// The object model's lookup of the type name of an engine object, for messages: fills `out`
// and returns it.
using ObjectTypeNameLookup = String& (*)(object::BASEOBJ& object, String& out, bool flag);
// Installs the lookup that Var::dynamicTypeName asks (the object model does so once at start-up,
// before other threads run); null restores the built-in one, which names every engine object
// "baseobj". Returns the lookup that was installed before.
ObjectTypeNameLookup setObjectTypeNameLookup(ObjectTypeNameLookup lookup);

namespace cast {

// A converter reads the payload of a source Var and returns the target value.
template <typename T>
using Converter = T (*)(const unsigned char* payload);

// The conversion table of target T: kTypeCount entries indexed by the source type code, null
// where no conversion exists. Constant data, so it is usable from static initialisers of any
// translation unit.
template <typename T>
const Converter<T>* conversionTable();

// Reads a Var as T; a missing conversion throws std::runtime_error or, with throwOnError false,
// is logged and gives T's default. Instantiated for the 27 target types below.
template <typename T>
T to(const Var& value, bool throwOnError);

// The two halves of cast::to: call the converter, or report the missing one (thrown, or logged
// under the function's own name with T's default as the result). asPrimitive serves bool,
// the integers and the reals, asClass the other targets.
template <typename T>
T asPrimitive(Converter<T> converter, const unsigned char* payload, uint32_t sourceCode, uint32_t targetCode,
              bool throwOnError);
template <typename T>
T asClass(Converter<T> converter, const unsigned char* payload, uint32_t sourceCode, uint32_t targetCode,
          bool throwOnError);

// The target code of each of the 27 target types.
template <typename T>
constexpr uint32_t targetCode();
template <> constexpr uint32_t targetCode<bool>() { return Var::Bool; }
template <> constexpr uint32_t targetCode<uint8_t>() { return Var::UInt8; }
template <> constexpr uint32_t targetCode<int8_t>() { return Var::Int8; }
template <> constexpr uint32_t targetCode<uint16_t>() { return Var::UInt16; }
template <> constexpr uint32_t targetCode<int16_t>() { return Var::Int16; }
template <> constexpr uint32_t targetCode<uint32_t>() { return Var::UInt32; }
template <> constexpr uint32_t targetCode<int32_t>() { return Var::Int32; }
template <> constexpr uint32_t targetCode<uint64_t>() { return Var::UInt64; }
template <> constexpr uint32_t targetCode<int64_t>() { return Var::Int64; }
template <> constexpr uint32_t targetCode<float>() { return Var::Real32; }
template <> constexpr uint32_t targetCode<double>() { return Var::Real64; }
template <> constexpr uint32_t targetCode<Var::ObjectRef>() { return Var::Object; }
template <> constexpr uint32_t targetCode<String>() { return Var::StringType; }
template <> constexpr uint32_t targetCode<List>() { return Var::ListType; }
template <> constexpr uint32_t targetCode<Map>() { return Var::MapType; }
template <> constexpr uint32_t targetCode<Color>() { return Var::ColorType; }
template <> constexpr uint32_t targetCode<Data>() { return Var::DataType; }
template <> constexpr uint32_t targetCode<DateTime>() { return Var::DateTimeType; }
template <> constexpr uint32_t targetCode<Mat4>() { return Var::Mat4Type; }
template <> constexpr uint32_t targetCode<Quat>() { return Var::QuatType; }
template <> constexpr uint32_t targetCode<Uuid>() { return Var::UuidType; }
template <> constexpr uint32_t targetCode<Vec2>() { return Var::Vec2Type; }
template <> constexpr uint32_t targetCode<Vec3>() { return Var::Vec3Type; }
template <> constexpr uint32_t targetCode<Vec4>() { return Var::Vec4Type; }
template <> constexpr uint32_t targetCode<Vertex>() { return Var::VertexType; }
template <> constexpr uint32_t targetCode<XMLNode>() { return Var::XmlNodeType; }
template <> constexpr uint32_t targetCode<Transform>() { return Var::TransformType; }

// Text read as a number, by the standard reader rules (32-bit strtol/strtoul for the targets of
// 32 bits and less, strtoll/strtoull for 64 bits; base prefixes 0b/0o/0x in either case).
template <typename T>
T integerFromText(const String& text);
template <typename T>
T realFromText(const String& text);

}  // namespace cast
}  // namespace core
