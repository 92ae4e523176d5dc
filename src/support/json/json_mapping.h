// The JSON record layer: typed records of the language server protocol read from and written to
// the system's JSON values (core::Var holding maps, lists, texts, numbers, booleans and the null
// object). Readers check every member and report the first fault with the path of keys that leads
// to it and the type expected there; writers build sorted maps, so the text of every object lists
// its members in ascending byte order of their keys.
//
// Value types of the records:
//   int32_t        "integer": int8, int16 or int32 values only ("signed integer")
//   uint32_t       "uinteger": non-negative integers of at most 32 bits below 2^31 ("unsigned integer")
//   bool           bool values ("bool")
//   core::String   string values ("string")
//   core::Var      any value, a present null included
//   Null           only the null value ("null")
//   Empty          any map, its members not looked at ("empty")
//   Array<T>       a list whose every element T accepts ("array of " + T's name)
//   Variant<T...>  the first alternative that accepts the value ("either T or U ...")
//   Optional<T>    a field that may be absent (only as a record member)
//   ObjectMap<T>   an object whose member names are data (document URIs, annotation ids), each
//                  member's value a T ("object of " + T's name)
//   KeyedVariant   two records told apart by whether one member is present and not null
//   records        maps read field by field (see json_record.h); enumerations (lsp_enums.h)
//
// Records declare their fields once (json_record.h) and get their reader, writer and type name
// from that list (a constant field table walked by one routine); fromJSON/toJSON below reach every
// value type through details::Codec.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "core/var.h"

namespace support::JSON {

template <typename T>
using Array = std::vector<T>;
template <typename T>
using Optional = std::optional<T>;
template <typename... T>
using Variant = std::variant<T...>;
// The value of a member that may only be JSON null.
using Null = std::monostate;
// A member that must be an object whose content does not matter.
struct Empty {
    bool operator==(const Empty&) const = default;
};

// Byte order of texts: the order in which an object map is walked, and the order of the members
// in the JSON text that it becomes.
struct TextLess {
    bool operator()(const core::String& a, const core::String& b) const {
        return std::string_view(a.data(), a.size()) < std::string_view(b.data(), b.size());
    }
};
template <typename T>
using ObjectMap = std::map<core::String, T, TextLess>;

// A union of two records that one member tells apart (a document change with a "range" is a
// ranged change, one without is the whole text). A derived type names the member as
// `static constexpr const char selectorKey[]`: a value that holds that member, not null, is read
// as A, any other object as B, and the chosen record's own fault is reported with its key path,
// rather than being taken as a reason to try the other record.
template <typename A, typename B>
struct KeyedVariant : Variant<A, B> {
    using Alternatives = Variant<A, B>;
    using Alternatives::Alternatives;
    using Alternatives::operator=;
};

// A reading fault: the type that was expected and where (outermost key first, for example
// ["textDocument"]["uri"] or ["items"][2]). Thrown by value, caught by reference.
class ProblematicKey {
public:
    core::String expected;
    core::String keyPath;

    // Puts `key` in front of the key path; the readers call it on the way out of each member.
    void prependKey(const core::String& key);

protected:
    explicit ProblematicKey(const core::String& expectedType) : expected(expectedType) {}
};

// A member whose value has the wrong type or lies outside its set of values.
class InvalidValue : public ProblematicKey {
public:
    InvalidValue(const core::String& expectedType, const core::Var& offending);
    core::Var value;
};

// A required member that is missing.
class ValueNotFound : public ProblematicKey {
public:
    explicit ValueNotFound(const core::String& expectedType) : ProblematicKey(expectedType) {}
};

// "Invalid value at %1, expected type `%2`, encountered `%3` %4"
core::String errorText(const InvalidValue& error);
// "Value not found at %1, expected type `%2`"
core::String errorText(const ValueNotFound& error);

namespace details {

template <typename T>
struct TypeTag {};

// prefix + text + suffix.
core::String wrapKey(const core::String& text, const core::String& prefix, const core::String& suffix);

// The fully qualified name of a type as the run-time type information gives it, made readable;
// built once per type and shared.
core::String readableName(const std::type_info& type);
template <typename T>
const core::String& readableTypeName() {
    static const core::String name = readableName(typeid(T));
    return name;
}

// Reading and writing one value type; specialised below and in lsp_enums.h. The readers and
// writers of compound types stay out of line: each is compiled once per type and called, rather
// than copied into every caller, which keeps the record files quick to compile. The primary
// template serves records: it calls jsonRead/jsonWrite (below), which reach the record's table
// through the slot that KESTRO_JSON_DECLARE_RECORD declares next to the record (found by
// argument-dependent lookup). Inside compound names a record stands as
// its readable type name.
template <typename T, typename Enable = void>
struct Codec {
    static void read(T& out, const core::Var& value) { jsonRead(out, value); }
    static core::Var write(const T& value) { return jsonWrite(value); }
    static const core::String& name() { return readableTypeName<T>(); }
};

// The type name of a value type, as it appears in error texts and compound names.
template <typename T>
const core::String& typeName() {
    return Codec<T>::name();
}

// Scalars.
void readInteger(int32_t& out, const core::Var& value);
void readUInteger(uint32_t& out, const core::Var& value);
void readBool(bool& out, const core::Var& value);
void readString(core::String& out, const core::Var& value);
void readNull(const core::Var& value);
void readEmpty(const core::Var& value);
const core::String& integerName();
const core::String& uintegerName();
const core::String& boolName();
const core::String& stringName();
const core::String& nullName();
const core::String& emptyName();
const core::String& anyName();
// The null value as the writers emit it (JSON null).
core::Var nullValue();
// The shared list or map of a value already known to be one.
core::List listOf(const core::Var& value);
core::Map mapOf(const core::Var& value);

// Puts "[index]" in front of the key path of a fault inside an array element.
void prependIndex(ProblematicKey& error, uint32_t index);
// Puts ["key"] in front of the key path of a fault inside an object member.
void prependMember(ProblematicKey& error, const core::String& key);
// Visits the members of a map with text keys (every JSON object), in key order.
void forEachMember(const core::Map& map, const std::function<void(const core::String&, const core::Var&)>& visit);
// Whether `map` holds `key` with a value other than JSON null.
bool holdsNonNull(const core::Map& map, const char* key);

// "array of " + element name; "object of " + member value name; "either " + names joined by
// " or ".
core::String arrayName(const core::String& element);
core::String objectName(const core::String& element);
core::String eitherName(std::initializer_list<const core::String*> alternatives);

template <>
struct Codec<int32_t> {
    static void read(int32_t& out, const core::Var& value) { readInteger(out, value); }
    static core::Var write(int32_t value) { return core::Var(value); }
    static const core::String& name() { return integerName(); }
};
template <>
struct Codec<uint32_t> {
    static void read(uint32_t& out, const core::Var& value) { readUInteger(out, value); }
    static core::Var write(uint32_t value) { return core::Var(value); }
    static const core::String& name() { return uintegerName(); }
};
template <>
struct Codec<bool> {
    static void read(bool& out, const core::Var& value) { readBool(out, value); }
    static core::Var write(bool value) { return core::Var(value); }
    static const core::String& name() { return boolName(); }
};
template <>
struct Codec<core::String> {
    static void read(core::String& out, const core::Var& value) { readString(out, value); }
    static core::Var write(const core::String& value) { return core::Var(value); }
    static const core::String& name() { return stringName(); }
};
template <>
struct Codec<core::Var> {
    static void read(core::Var& out, const core::Var& value) { out = value; }
    static core::Var write(const core::Var& value) { return value; }
    static const core::String& name() { return anyName(); }
};
template <>
struct Codec<Null> {
    static void read(Null&, const core::Var& value) { readNull(value); }
    static core::Var write(const Null&) { return nullValue(); }
    static const core::String& name() { return nullName(); }
};
template <>
struct Codec<Empty> {
    static void read(Empty&, const core::Var& value) { readEmpty(value); }
    static core::Var write(const Empty&) { return core::Var(core::Map()); }
    static const core::String& name() { return emptyName(); }
};

template <typename T>
struct Codec<Array<T>> {
    [[gnu::noinline]] static void read(Array<T>& out, const core::Var& value) {
        if (!value.isList()) throw InvalidValue(name(), value);
        const core::List list = listOf(value);
        const uint32_t size = list.size();
        out.clear();
        out.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            try {
                Codec<T>::read(out.emplace_back(), list[int32_t(i)]);
            } catch (ProblematicKey& error) {
                prependIndex(error, i);
                throw;
            }
        }
    }
    [[gnu::noinline]] static core::Var write(const Array<T>& values) {
        core::List list;
        for (const T& item : values) list.append(Codec<T>::write(item));
        return core::Var(list);
    }
    static const core::String& name() {
        static const core::String text = arrayName(Codec<T>::name());
        return text;
    }
};

template <typename... T>
struct Codec<Variant<T...>> {
    [[gnu::noinline]] static void read(Variant<T...>& out, const core::Var& value) {
        if (!readFirst(out, value, std::index_sequence_for<T...>{})) throw InvalidValue(name(), value);
    }
    [[gnu::noinline]] static core::Var write(const Variant<T...>& value) { return writeHeld(value, std::index_sequence_for<T...>{}); }
    static const core::String& name() {
        static const core::String text = eitherName({&Codec<T>::name()...});
        return text;
    }

private:
    template <size_t I>
    using Alternative = std::variant_alternative_t<I, Variant<T...>>;

    template <size_t... I>
    static bool readFirst(Variant<T...>& out, const core::Var& value, std::index_sequence<I...>) {
        return (tryAlternative<I>(out, value) || ...);
    }
    // Each alternative is read in place, so that no record is moved or copied on the way (after a
    // fault the variant holds a partly read alternative, thrown away with the value around it). An
    // alternative's own error, key path included, is dropped: only the variant's name counts.
    template <size_t I>
    static bool tryAlternative(Variant<T...>& out, const core::Var& value) {
        try {
            Codec<Alternative<I>>::read(out.template emplace<I>(), value);
            return true;
        } catch (ProblematicKey&) {
            return false;
        }
    }
    // Dispatch on the index rather than through std::visit: lighter to compile per variant type.
    template <size_t... I>
    static core::Var writeHeld(const Variant<T...>& value, std::index_sequence<I...>) {
        core::Var out;
        static_cast<void>((writeIfHeld<I>(value, out) || ...));
        return out;
    }
    template <size_t I>
    static bool writeIfHeld(const Variant<T...>& value, core::Var& out) {
        const auto* held = std::get_if<I>(&value);
        if (held == nullptr) return false;
        out = Codec<Alternative<I>>::write(*held);
        return true;
    }
};

template <typename T>
struct Codec<ObjectMap<T>> {
    [[gnu::noinline]] static void read(ObjectMap<T>& out, const core::Var& value) {
        if (!value.isMap()) throw InvalidValue(name(), value);
        out.clear();
        forEachMember(mapOf(value), [&out](const core::String& key, const core::Var& member) {
            try {
                Codec<T>::read(out[key], member);
            } catch (ProblematicKey& error) {
                prependMember(error, key);
                throw;
            }
        });
    }
    [[gnu::noinline]] static core::Var write(const ObjectMap<T>& values) {
        core::Map map;
        for (const auto& [key, item] : values) map.set(key, Codec<T>::write(item), true);
        return core::Var(map);
    }
    static const core::String& name() {
        static const core::String text = objectName(Codec<T>::name());
        return text;
    }
};

template <typename T>
struct IsKeyedVariant {
    template <typename A, typename B>
    static std::true_type test(const KeyedVariant<A, B>*);
    static std::false_type test(...);
    static constexpr bool value = decltype(test(static_cast<const T*>(nullptr)))::value;
};

// A keyed variant: named as its own type in compound names; a value that is no object is refused
// with the names of both alternatives.
template <typename T>
struct Codec<T, std::enable_if_t<IsKeyedVariant<T>::value>> {
    using Alternatives = typename T::Alternatives;
    using A = std::variant_alternative_t<0, Alternatives>;
    using B = std::variant_alternative_t<1, Alternatives>;

    [[gnu::noinline]] static void read(T& out, const core::Var& value) {
        if (!value.isMap()) throw InvalidValue(alternativesName(), value);
        if (holdsNonNull(mapOf(value), T::selectorKey)) {
            Codec<A>::read(out.template emplace<0>(), value);
        } else {
            Codec<B>::read(out.template emplace<1>(), value);
        }
    }
    static core::Var write(const T& value) { return Codec<Alternatives>::write(value); }
    static const core::String& name() { return readableTypeName<T>(); }
    static const core::String& alternativesName() {
        static const core::String text = eitherName({&Codec<A>::name(), &Codec<B>::name()});
        return text;
    }
};

// An optional member: the absent value (type 0) leaves it empty; any other value, null
// included, is read by T's reader.
template <typename T>
struct Codec<Optional<T>> {
    [[gnu::noinline]] static void read(Optional<T>& out, const core::Var& value) {
        if (!value.isValid()) {
            out.reset();
            return;
        }
        // Read in place, so that a record is never moved on the way; a fault leaves the member
        // empty, as it was in the fresh record being read.
        try {
            Codec<T>::read(out.emplace(), value);
        } catch (...) {
            out.reset();
            throw;
        }
    }
    // The absent value when empty; record writers skip empty fields before calling this.
    static core::Var write(const Optional<T>& value) { return value ? Codec<T>::write(*value) : core::Var(); }
    static const core::String& name() { return Codec<T>::name(); }
};

}  // namespace details

// Fills `out` from `value` or throws InvalidValue / ValueNotFound (both ProblematicKey).
template <typename T>
void fromJSON(T& out, const core::Var& value) {
    details::Codec<T>::read(out, value);
}

// The JSON value of `value`: a map for a record, a list for an array, the held alternative of a
// variant.
template <typename T>
core::Var toJSON(const T& value) {
    return details::Codec<T>::write(value);
}

}  // namespace support::JSON

namespace support::JSON::details {

// A record's names and field table (json_record.h). Every record is read, written and named
// through these few functions, so a record adds no code of its own beyond its table.
class RecordSlot;
void readRecord(const RecordSlot& slot, void* record, const core::Var& value);
core::Var writeRecord(const RecordSlot& slot, const void* record);
void readRecordFields(const RecordSlot& slot, void* record, const core::Map& map);
void writeRecordFields(const RecordSlot& slot, const void* record, core::Map& map);
const core::String& recordName(const RecordSlot& slot);

}  // namespace support::JSON::details

namespace support::JSON::LSP {

// The reader, writer and short name of every record that declares its slot (below); found by
// argument-dependent lookup, as the records live in this namespace.
template <typename R>
auto jsonRead(R& out, const core::Var& value) -> decltype(jsonRecord(&out), void()) {
    details::readRecord(jsonRecord(&out), &out, value);
}
template <typename R>
auto jsonWrite(const R& value) -> decltype(jsonRecord(&value), core::Var()) {
    return details::writeRecord(jsonRecord(&value), &value);
}
template <typename R>
auto jsonReadFields(R& out, const core::Map& map) -> decltype(jsonRecord(&out), void()) {
    details::readRecordFields(jsonRecord(&out), &out, map);
}
template <typename R>
auto jsonWriteFields(const R& value, core::Map& map) -> decltype(jsonRecord(&value), void()) {
    details::writeRecordFields(jsonRecord(&value), &value, map);
}
template <typename R>
auto jsonShortName(const R* record) -> decltype(jsonRecord(record), std::declval<const core::String&>()) {
    return details::recordName(jsonRecord(record));
}

}  // namespace support::JSON::LSP

// Declares, next to a record in its namespace, the slot through which the record layer reads,
// writes and names it. Use after the record's definition, inside the record's namespace
// (support::JSON::LSP); the definition comes from KESTRO_JSON_RECORD (json_record.h) in one
// source file.
#define KESTRO_JSON_DECLARE_RECORD(R) const ::support::JSON::details::RecordSlot& jsonRecord(const R*)
