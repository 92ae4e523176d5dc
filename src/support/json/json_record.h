// The field-list mechanism of the record layer: a record lists its fields once, and its reader,
// writer and type name follow from the list. Include this only in the source file that defines
// the records (their headers use KESTRO_JSON_DECLARE_RECORD from json_mapping.h).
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
// base record first, under the base's own tag. KESTRO_JSON_FIELD_KEY names a member whose key
// text differs from the member's name ("support" is held as support_); KESTRO_JSON_CONSTANT
// writes a fixed text under a key that the record does not store.
#pragma once

#include <algorithm>
#include <cstddef>

#include "support/json/json_mapping.h"

namespace support::JSON::details {

// A string literal usable as a template argument.
template <size_t N>
struct FixedString {
    constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// One shared String per key text, made on first use.
template <FixedString Key>
const core::String& keyText() {
    static const core::String text(Key.value);
    return text;
}
// ["key"], shared per key text.
template <FixedString Key>
const core::String& wrappedKey() {
    static const core::String text = wrapKey(keyText<Key>(), "[\"", "\"]");
    return text;
}

// The marker type of a required field; only its name is used (the expected type of a missing
// field).
template <typename Tag, typename FieldKey>
struct Element {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<Optional<T>> : std::true_type {};

template <typename M>
struct MemberPointer;
template <typename R, typename T>
struct MemberPointer<T R::*> {
    using Record = R;
    using Type = T;
};

template <auto Member, typename FieldKey, FixedString Key>
struct Field {
    using Type = typename MemberPointer<decltype(Member)>::Type;

    template <typename Tag, typename R>
    static void read(R& record, const core::Map& map) {
        try {
            if constexpr (IsOptional<Type>::value) {
                if (!map.hasKey(keyText<Key>())) {
                    (record.*Member).reset();
                    return;
                }
                Codec<Type>::read(record.*Member, map.get(keyText<Key>()));
            } else {
                if (!map.hasKey(keyText<Key>())) throw ValueNotFound(readableTypeName<Element<Tag, FieldKey>>());
                Codec<Type>::read(record.*Member, map.get(keyText<Key>()));
            }
        } catch (ProblematicKey& error) {
            error.prependKey(wrappedKey<Key>());
            throw;
        }
    }

    template <typename R>
    static void write(const R& record, core::Map& map) {
        if constexpr (IsOptional<Type>::value) {
            if (!(record.*Member)) return;
            map.set(keyText<Key>(), Codec<typename Type::value_type>::write(*(record.*Member)), true);
        } else {
            map.set(keyText<Key>(), Codec<Type>::write(record.*Member), true);
        }
    }
};

// The fields of a base record, read and written first under the base's tag.
template <typename Base>
struct BaseFields {
    template <typename Tag, typename R>
    static void read(R& record, const core::Map& map) {
        jsonReadFields(static_cast<Base&>(record), map);
    }
    template <typename R>
    static void write(const R& record, core::Map& map) {
        jsonWriteFields(static_cast<const Base&>(record), map);
    }
};

// A key written with a fixed text and not stored in the record (the "kind" of progress values).
// Reading leaves it alone.
template <FixedString Key, FixedString Value>
struct ConstantField {
    template <typename Tag, typename R>
    static void read(R&, const core::Map&) {}
    template <typename R>
    static void write(const R&, core::Map& map) {
        map.set(keyText<Key>(), core::Var(keyText<Value>()), true);
    }
};

template <typename R, FixedString Name, typename Tag, typename... Fields>
struct Record {
    static const core::String& name() { return keyText<Name>(); }

    static void readFields(R& record, const core::Map& map) { (Fields::template read<Tag>(record, map), ...); }
    static void writeFields(const R& record, core::Map& map) { (Fields::write(record, map), ...); }

    static void read(R& record, const core::Var& value) {
        if (!value.isMap()) throw InvalidValue(name(), value);
        readFields(record, mapOf(value));
    }
    static core::Var write(const R& record) {
        core::Map map;
        writeFields(record, map);
        return core::Var(map);
    }
};

}  // namespace support::JSON::details

#define KESTRO_JSON_FIELD(R, member) ::support::JSON::details::Field<&R::member, struct member, #member>
#define KESTRO_JSON_FIELD_KEY(R, member, key) ::support::JSON::details::Field<&R::member, struct member, key>
#define KESTRO_JSON_BASE(B) ::support::JSON::details::BaseFields<B>
#define KESTRO_JSON_CONSTANT(key, text) ::support::JSON::details::ConstantField<key, text>

// Defines the reader, writer and short type name of the record support::JSON::LSP::R. At global
// scope. The key types named by the fields are declared in support::JSON::LSP by their first use.
#define KESTRO_JSON_RECORD(R, NAME, ...)                                                                   \
    namespace support::JSON::details::LSP {                                                               \
    struct R##_Tag;                                                                                       \
    }                                                                                                     \
    namespace support::JSON::LSP {                                                                        \
    using R##_JsonRecord =                                                                                \
        ::support::JSON::details::Record<R, NAME, ::support::JSON::details::LSP::R##_Tag, __VA_ARGS__>;  \
    void jsonRead(R& out, const ::core::Var& value) { R##_JsonRecord::read(out, value); }                 \
    ::core::Var jsonWrite(const R& value) { return R##_JsonRecord::write(value); }                        \
    void jsonReadFields(R& out, const ::core::Map& map) { R##_JsonRecord::readFields(out, map); }         \
    void jsonWriteFields(const R& value, ::core::Map& map) { R##_JsonRecord::writeFields(value, map); }   \
    const ::core::String& jsonShortName(const R*) { return R##_JsonRecord::name(); }                      \
    }
