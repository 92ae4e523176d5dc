// The field-list mechanism of the record layer: a record lists its fields once, as one constant
// table, and one routine (json_mapping.cpp) walks that table to read, write and name the record.
// Include this only in the source file that defines the records (their headers use
// KESTRO_JSON_DECLARE_RECORD from json_mapping.h).
//
//   KESTRO_JSON_RECORD(Position, "Position",
//                      KESTRO_JSON_FIELD(Position, line),
//                      KESTRO_JSON_FIELD(Position, character))
//
// placed at global scope, for a record support::JSON::LSP::Position. A member of type Optional<T>
// is an optional field (left empty when its key is absent, written only when set); any other
// member is required (a missing key throws ValueNotFound naming the field's marker type
// support::JSON::details::Element<support::JSON::details::LSP::Position_Tag,
// support::JSON::LSP::line>). Fields are read and written in the order listed; the first fault
// ends the read. KESTRO_JSON_BASE(Message) as the first entry reads and writes the fields of a
// base record first, under the base's own tag. KESTRO_JSON_FIELD_TOLERANT marks an optional
// member whose faulty value is not worth refusing the record for (a hint the server never uses):
// the fault is logged as a WARNING with its key path and the member stays empty.
// KESTRO_JSON_FIELD_KEY names a member whose key
// text differs from the member's name ("support" is held as support_); KESTRO_JSON_CONSTANT
// writes a fixed text under a key that the record does not store.
//
// Each row holds the member's offset and its reader and writer as pointers to functions of the
// member's TYPE (readMember<T>, writeMember<T>), so a codec is compiled once per value type,
// whatever the number of records and fields that use it; a record adds only its constant table
// and the one function that hands out its slot.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "support/json/json_mapping.h"

namespace support::JSON::details {

// One row of a record's field table.
struct FieldSpec {
    enum Kind : uint8_t { Required, Optional, Base, Constant, Tolerant };
    Kind kind;
    // The key text (Constant: the key written).
    const char* key;
    // The member's name, which names a missing required field (Constant: the text written).
    const char* member;
    // Base: the base record inside a record.
    void* (*access)(void* record);
    // Member fields: where the member lies inside the record, in bytes from its start.
    size_t offset;
    // Member fields: reads the value of a present key (Optional: the absent value empties it).
    void (*read)(void* member, const core::Var& value);
    // Member fields: sets `key` in `map` to the member's value; nothing for an empty optional.
    void (*write)(const void* member, const core::String& key, core::Map& map);
    // Base: the fields of the base record.
    void (*readFields)(void* base, const core::Map& map);
    void (*writeFields)(const void* base, core::Map& map);
};

// The field table of one record with its key texts made once; built on first use and read-only
// afterwards. The walkers are the only code that reads or writes any record's fields.
class RecordTable {
public:
    RecordTable(const char* name, const char* tag, const FieldSpec* fields, size_t count);

    const core::String& name() const { return m_name; }
    void read(void* record, const core::Var& value) const;
    core::Var write(const void* record) const;
    void readFields(void* record, const core::Map& map) const;
    void writeFields(const void* record, core::Map& map) const;

private:
    struct Row {
        const FieldSpec* spec;
        core::String key;
        core::String wrappedKey;  // ["key"], the step of a key path
        core::String text;        // Constant: the text written
    };

    // A tolerant member: read, or left empty with a WARNING when its value is faulty.
    void readTolerant(const Row& row, void* member, const core::Map& map) const;

    core::String m_name;
    const char* m_tag;
    std::vector<Row> m_rows;
};

// What a record's source defines: its names and its constant field list. Constant-initialised,
// so records need no start-up code; the table is made on first use (by any thread) and kept for
// the life of the process. Every record shares these few out-of-line functions.
class RecordSlot {
public:
    constexpr RecordSlot(const char* name, const char* tag, const FieldSpec* fields, size_t count)
        : m_name(name), m_tag(tag), m_fields(fields), m_count(count) {}

    const RecordTable& table() const;

private:
    const char* m_name;
    const char* m_tag;
    const FieldSpec* m_fields;
    size_t m_count;
    mutable std::atomic<const RecordTable*> m_table{nullptr};
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<Optional<T>> : std::true_type {};

// The codec rows of one value type, shared by every field of that type.
template <typename T>
void readMember(void* member, const core::Var& value) {
    Codec<T>::read(*static_cast<T*>(member), value);
}
template <typename T>
void writeMember(const void* member, const core::String& key, core::Map& map) {
    const T& value = *static_cast<const T*>(member);
    if constexpr (IsOptional<T>::value) {
        if (value) map.set(key, Codec<typename T::value_type>::write(*value), true);
    } else {
        map.set(key, Codec<T>::write(value), true);
    }
}
template <typename B>
void readBaseFields(void* base, const core::Map& map) {
    jsonReadFields(*static_cast<B*>(base), map);
}
template <typename B>
void writeBaseFields(const void* base, core::Map& map) {
    jsonWriteFields(*static_cast<const B*>(base), map);
}

template <typename T>
constexpr FieldSpec memberField(const char* key, const char* member, size_t offset) {
    return {IsOptional<T>::value ? FieldSpec::Optional : FieldSpec::Required,
            key, member, nullptr, offset, &readMember<T>, &writeMember<T>, nullptr, nullptr};
}
template <typename B>
constexpr FieldSpec baseField(void* (*access)(void*)) {
    return {FieldSpec::Base, nullptr, nullptr, access, 0, nullptr, nullptr, &readBaseFields<B>, &writeBaseFields<B>};
}
template <typename T>
constexpr FieldSpec tolerantField(const char* key, const char* member, size_t offset) {
    static_assert(IsOptional<T>::value, "only an optional member can be left empty after a fault");
    return {FieldSpec::Tolerant, key, member, nullptr, offset, &readMember<T>, &writeMember<T>, nullptr, nullptr};
}
constexpr FieldSpec constantField(const char* key, const char* text) {
    return {FieldSpec::Constant, key, text, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
}

}  // namespace support::JSON::details

// The rows of a field list; `KestroJsonSelf` is the record whose table is being built. A member
// is reached by its offset (records derive at most from one base record, without virtual
// bases, which GCC and clang lay out with fixed offsets even where the standard does not
// promise it), so a field adds no code of its own.
#define KESTRO_JSON_FIELD(R, member) KESTRO_JSON_FIELD_KEY(R, member, #member)
#define KESTRO_JSON_FIELD_KEY(R, member, key) \
    ::support::JSON::details::memberField<decltype(KestroJsonSelf::member)>(key, #member, offsetof(KestroJsonSelf, member))
#define KESTRO_JSON_FIELD_TOLERANT(R, member) \
    ::support::JSON::details::tolerantField<decltype(KestroJsonSelf::member)>(#member, #member, offsetof(KestroJsonSelf, member))
#define KESTRO_JSON_BASE(B)                                                                     \
    ::support::JSON::details::baseField<B>(                                                     \
        [](void* record) -> void* { return static_cast<B*>(static_cast<KestroJsonSelf*>(record)); })
#define KESTRO_JSON_CONSTANT(key, text) ::support::JSON::details::constantField(key, text)

// Defines the slot of the record support::JSON::LSP::R (its names and field table), through which
// it is read, written and named. At global scope.
#define KESTRO_JSON_RECORD(R, NAME, ...)                                                                  \
    namespace support::JSON::LSP {                                                                       \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")            \
    struct R##_JsonFields {                                                                              \
        using KestroJsonSelf = R;                                                                        \
        static constexpr ::support::JSON::details::FieldSpec fields[] = {__VA_ARGS__};                   \
    };                                                                                                   \
    _Pragma("GCC diagnostic pop")                                                                        \
    static ::support::JSON::details::RecordSlot R##_jsonSlot(NAME, #R, R##_JsonFields::fields,           \
                                                             std::size(R##_JsonFields::fields));         \
    const ::support::JSON::details::RecordSlot& jsonRecord(const R*) { return R##_jsonSlot; }           \
    }
