// core::Var: construction, copies and moves of every payload, reset, type names, equality and
// indexing of strings, lists and maps.
#include "core/log_source.h"
#include "core/var.h"

#include <array>
#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/impl/var_payload.h"
#include "core/log.h"
#include "core/memory_management.h"

namespace core {

using var_payload::dispatch;
using var_payload::Slot;
using var_payload::stored;
using var_payload::StoredOf;
using var_payload::ValueOf;

namespace {

// Keeps one value of a changing type in a union, with m_type telling which member is alive.
// Constructors build the member and set its code; copying, moving and releasing go through
// dispatch, which runs a lambda for that code. Matrices, vertices and transforms live in separate
// blocks, each owned by one Var, so the union holds just a pointer, null after a move. Equality
// brings both sides to a common type first, and indexing reports failures through an error text
// that get throws or logs.
KESTRO_LOG_SOURCE(kSourceFile);

// Indexed by type code, so the order must follow Var::Type: entry 13 is "string", entry 19 "mat4".
// Null has an empty name.
constexpr const char* kTypeNames[Var::kTypeCount] = {
    "",       "bool",   "uint8",  "int8",   "uint16", "int16",  "uint32",   "int32",     "uint64",   "int64",
    "real32", "real64", "object", "string", "list",   "map",    "color",    "data",      "datetime", "mat4",
    "quat",   "uuid",   "vec2",   "vec3",   "vec4",   "vertex", "xml_node", "transform",
};

// A copy of a matrix, vertex or transform in a block of its own. A source without a block (a
// Var that was moved from) gives none, and so does a failed allocation, which Allocate reports.
template <uint32_t Code>
ValueOf<Code>* copyBlock(const ValueOf<Code>* source) {
    if (source == nullptr) return nullptr;
    void* storage = Allocate(sizeof(ValueOf<Code>), Slot<Code>::kAlignment);
    if (storage == nullptr) return nullptr;
    return ::new (storage) ValueOf<Code>(*source);
}

template <uint32_t Code>
void freeBlock(ValueOf<Code>* block) {
    if (block == nullptr) return;
    // The block came from Allocate and placement new, so destruction and release are two steps;
    // delete would not pair with Allocate.
    std::destroy_at(block);
    Deallocate(block);
}

// Every engine object answers to the same name until the object model installs its lookup.
String& baseObjectTypeName(object::BASEOBJ&, String& out, bool) {
    out = String("baseobj");
    return out;
}

// Never null: it starts with the built-in lookup, and setObjectTypeNameLookup swaps null for that
// one, so dynamicTypeName calls it unchecked.
std::atomic<ObjectTypeNameLookup> g_objectTypeNameLookup{&baseObjectTypeName};

// The process-wide null value. Constant-initialised, so it exists before any static initialiser
// runs, and never destroyed, so it stays readable from static destructors as well; nothing ever
// writes to it.
union SharedNull {
    constexpr SharedNull() : value() {}
    ~SharedNull() {}
    Var value;
};
constinit const SharedNull kSharedNull;

template <uint32_t Code>
bool equalAs(const Var& left, const Var& right) {
    return cast::to<ValueOf<Code>>(left, false) == cast::to<ValueOf<Code>>(right, false);
}

}  // namespace

ObjectTypeNameLookup setObjectTypeNameLookup(ObjectTypeNameLookup lookup) {
    return g_objectTypeNameLookup.exchange(lookup != nullptr ? lookup : &baseObjectTypeName);
}

// --- construction ---

Var::Var(bool value) : m_type(Bool) { m_payload.b = value; }
Var::Var(uint8_t value) : m_type(UInt8) { m_payload.u8 = value; }
Var::Var(int8_t value) : m_type(Int8) { m_payload.i8 = value; }
Var::Var(uint16_t value) : m_type(UInt16) { m_payload.u16 = value; }
Var::Var(int16_t value) : m_type(Int16) { m_payload.i16 = value; }
Var::Var(uint32_t value) : m_type(UInt32) { m_payload.u32 = value; }
Var::Var(int32_t value) : m_type(Int32) { m_payload.i32 = value; }
Var::Var(unsigned long value) : m_type(UInt64) { m_payload.u64 = value; }
Var::Var(long value) : m_type(Int64) { m_payload.i64 = value; }
Var::Var(unsigned long long value) : m_type(UInt64) { m_payload.u64 = value; }
Var::Var(long long value) : m_type(Int64) { m_payload.i64 = value; }
Var::Var(float value) : m_type(Real32) { m_payload.f32 = value; }
Var::Var(double value) : m_type(Real64) { m_payload.f64 = value; }
// No class member is alive in the union yet, so class payloads are built with placement new; plain
// assignment would run on an object that does not exist.
Var::Var(const ObjectRef& value) : m_type(Object) { ::new (&m_payload.object) ObjectRef(value); }
Var::Var(const std::string& value) : m_type(StringType) { ::new (&m_payload.string) String(value); }
// A null pointer gives an empty string of type StringType, not a null Var, so isValid() is true.
Var::Var(const char* value) : m_type(StringType) {
    if (value != nullptr) {
        ::new (&m_payload.string) String(value);
    } else {
        ::new (&m_payload.string) String();
    }
}
Var::Var(const String& value) : m_type(StringType) { ::new (&m_payload.string) String(value); }
Var::Var(const List& value) : m_type(ListType) { ::new (&m_payload.list) List(value); }
Var::Var(const Map& value) : m_type(MapType) { ::new (&m_payload.map) Map(value); }
// The code stays Mat4Type even if the allocation fails and the pointer is null, so a block has to
// be tested before it is read.
Var::Var(const Mat4& value) : m_type(Mat4Type) { m_payload.mat4 = copyBlock<Mat4Type>(&value); }
Var::Var(const Color& value) : m_type(ColorType) { ::new (&m_payload.color) Color(value); }
Var::Var(const Data& value) : m_type(DataType) { ::new (&m_payload.data) Data(value); }
Var::Var(const DateTime& value) : m_type(DateTimeType) { ::new (&m_payload.dateTime) DateTime(value); }
Var::Var(const Quat& value) : m_type(QuatType) { ::new (&m_payload.quat) Quat(value); }
Var::Var(const Uuid& value) : m_type(UuidType) { ::new (&m_payload.uuid) Uuid(value); }
Var::Var(const Vec2& value) : m_type(Vec2Type) { ::new (&m_payload.vec2) Vec2(value); }
Var::Var(const Vec3& value) : m_type(Vec3Type) { ::new (&m_payload.vec3) Vec3(value); }
Var::Var(const Vec4& value) : m_type(Vec4Type) { ::new (&m_payload.vec4) Vec4(value); }
Var::Var(const Vertex& value) : m_type(VertexType) { m_payload.vertex = copyBlock<VertexType>(&value); }
Var::Var(const XMLNode& value) : m_type(XmlNodeType) { ::new (&m_payload.xmlNode) XMLNode(value); }
Var::Var(const Transform& value) : m_type(TransformType) { m_payload.transform = copyBlock<TransformType>(&value); }

// --- copies, moves and reset ---

void Var::copyFrom(const Var& other) {
    unsigned char* target = reinterpret_cast<unsigned char*>(&m_payload);
    const unsigned char* source = other.payload();
    dispatch(other.m_type, [&](auto tag) {
        constexpr uint32_t C = decltype(tag)::value;
        if constexpr (C == Null) {
        } else if constexpr (Slot<C>::kBlock) {
            ::new (target) StoredOf<C>(copyBlock<C>(stored<C>(source)));
        } else {
            ::new (target) ValueOf<C>(stored<C>(source));
        }
    });
    m_type = other.m_type;
}

// Has the same precondition as copyFrom. The source keeps its type code: after a mat4 is moved it
// still says Mat4Type but holds a null block, which copyBlock and freeBlock accept. Other payloads
// stay behind as moved-from objects that the source's own reset still destroys.
void Var::moveFrom(Var&& other) noexcept {
    unsigned char* target = reinterpret_cast<unsigned char*>(&m_payload);
    unsigned char* source = reinterpret_cast<unsigned char*>(&other.m_payload);
    dispatch(other.m_type, [&](auto tag) {
        constexpr uint32_t C = decltype(tag)::value;
        if constexpr (C == Null) {
        } else if constexpr (Slot<C>::kBlock) {
            ::new (target) StoredOf<C>(std::exchange(stored<C>(source), nullptr));
        } else {
            ::new (target) ValueOf<C>(std::move(stored<C>(source)));
        }
    });
    m_type = other.m_type;
}

// The code selects the member to destroy, so it becomes Null only afterwards; a second reset then
// finds nothing to do.
void Var::reset() noexcept {
    unsigned char* target = reinterpret_cast<unsigned char*>(&m_payload);
    dispatch(m_type, [&](auto tag) {
        constexpr uint32_t C = decltype(tag)::value;
        if constexpr (C == Null) {
        } else if constexpr (Slot<C>::kBlock) {
            freeBlock<C>(stored<C>(target));
        } else {
            std::destroy_at(&stored<C>(target));
        }
    });
    m_type = Null;
}

Var::Var(const Var& other) : m_type(Null) { copyFrom(other); }

Var::Var(Var&& other) noexcept : m_type(Null) { moveFrom(std::move(other)); }

// The assignments first take the new value and only then release the old one: the source may
// live inside the value being replaced (an element of the list this Var holds).
Var& Var::operator=(const Var& other) {
    if (this == &other) return *this;
    // If this copy throws, the old value is untouched; the two steps after it are noexcept.
    Var copy(other);
    reset();
    moveFrom(std::move(copy));
    return *this;
}

Var& Var::operator=(Var&& other) noexcept {
    if (this == &other) return *this;
    if (m_type != other.m_type) {
        Var moved(std::move(other));
        reset();
        moveFrom(std::move(moved));
        return *this;
    }
    unsigned char* target = reinterpret_cast<unsigned char*>(&m_payload);
    unsigned char* source = reinterpret_cast<unsigned char*>(&other.m_payload);
    dispatch(m_type, [&](auto tag) {
        constexpr uint32_t C = decltype(tag)::value;
        if constexpr (C == Null) {
        } else if constexpr (Slot<C>::kBlock) {
            // From the inside out: the source's block is taken and replaced by null, put into the
            // target, and the target's old block comes back to be freed. With block A here and B
            // in other, this Var ends with B, other with null, and A is released.
            freeBlock<C>(std::exchange(stored<C>(target), std::exchange(stored<C>(source), nullptr)));
        } else {
            stored<C>(target) = std::move(stored<C>(source));
        }
    });
    return *this;
}

Var& Var::operator=(const List& list) {
    // Copied before reset, because list may be the very list held here or one nested in it.
    List copy(list);
    reset();
    ::new (&m_payload.list) List(std::move(copy));
    m_type = ListType;
    return *this;
}

Var& Var::operator=(const Map& map) {
    // Copied first for the same reason as a list: map may belong to the value that reset destroys.
    Map copy(map);
    reset();
    ::new (&m_payload.map) Map(std::move(copy));
    m_type = MapType;
    return *this;
}

// --- names ---

const String& Var::typeName(uint32_t code) {
    static const auto names = [] {
        std::array<String, kTypeCount> built;
        for (uint32_t i = 0; i < kTypeCount; ++i) built[i] = String(kTypeNames[i]);
        return built;
    }();
    // A code of 28 or more gives the empty name of Null instead of reading past the array.
    return names[code < kTypeCount ? code : Null];
}

String& Var::dynamicTypeName(String& out, bool flag) const {
    if (m_type != Object) {
        out = typeName(m_type);
        return out;
    }
    const ObjectRef object = cast::to<ObjectRef>(*this, false);
    if (!object) {
        out = String("null");
        return out;
    }
    return g_objectTypeNameLookup.load()(*object.get(), out, flag);
}

const Var& Var::sharedNull() { return kSharedNull.value; }

// --- equality ---

bool Var::operator==(const Var& other) const {
    return dispatch(commonType(m_type, other.m_type), [&](auto tag) -> bool {
        constexpr uint32_t C = decltype(tag)::value;
        if constexpr (C == Null) {
            // Null also stands for a pair without a common type. Two nulls share a code and are
            // equal, while different types with nothing in common are not.
            return m_type == other.m_type;
        } else if constexpr (C == Int64) {
            // A uint64 against a signed integer: a negative one never equals it, and reading
            // the uint64 as int64 must not make 2^64 - 1 equal to -1.
            if ((m_type == UInt64) != (other.m_type == UInt64)) {
                // Testing the signed side is enough: a uint64 of 2^63 or more reads as a negative
                // int64, which cannot equal a signed value of zero or more.
                const Var& signedSide = m_type == UInt64 ? other : *this;
                if (cast::to<int64_t>(signedSide, false) < 0) return false;
            }
            return equalAs<C>(*this, other);
        } else if constexpr (C == Object) {
            // Objects are equal by address, not by content, and two null references are equal.
            return cast::to<ObjectRef>(*this, false).get() == cast::to<ObjectRef>(other, false).get();
        } else {
            return equalAs<C>(*this, other);
        }
    });
}

// --- indexing ---

Var Var::getImpl(const Var& key, String& error) const {
    // Old text must go first: an empty error is the caller's sign of success, since a null result
    // alone does not tell a failure from a stored null.
    error.clear();
    switch (m_type) {
        case StringType:
            if (key.canConvertTo(Int32)) {
                // The result is a code point, so "abc" with key 1 gives the uint32 98. An index
                // out of bounds is logged by String::get and gives 0, with error left empty.
                return Var(m_payload.string.get(cast::to<int32_t>(key, false)));
            }
            error = String("Key %1 cannot be used as an index of a string").arg(key.toSummaryString(true)).toString();
            return Var();
        case ListType:
            if (key.canConvertTo(Int32)) return m_payload.list[cast::to<int32_t>(key, false)];
            error = String("Key %1 cannot be used as an index of a list").arg(key.toSummaryString(true)).toString();
            return Var();
        case MapType:
            // The key is passed on as it is, and this branch sets no error, whatever the key.
            return m_payload.map.get(key);
        default:
            error = String("Var content is not indexable");
            return Var();
    }
}

Var Var::get(const Var& key, bool throwOnError) const {
    String error;
    Var result = getImpl(key, error);
    if (!error.isEmpty()) {
        // A thrown error is not logged here; a logged one leaves the caller with the null Var from
        // getImpl.
        if (throwOnError) throw std::runtime_error(error.toStdString());
        // The message is complete text, so it goes to the logger as it is (a key's text may
        // hold "%1").
        logMessage(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, __LINE__, "core::Var::get"), SourceInfo(), error,
                   false);
    }
    return result;
}

// --- text of a value in Strings and messages ---

String::String(const Var& value) : String(cast::to<String>(value, false)) {}

string::Formatter String::arg(const Var& value) const { return string::Formatter(*this).arg(value); }

// The cast leads to the String overload, not back to this one. A value with no conversion to text
// is logged and passed on as a default String.
string::Formatter& string::Formatter::arg(const Var& value) { return arg(cast::to<String>(value, false)); }

}  // namespace core
