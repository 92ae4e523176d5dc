// core::Map::Key and core::Map::KeyLess: the key of a map entry and the order of the key index.
// Users that iterate maps read keys through the accessors here without touching Boost.Variant.
#pragma once

#include <boost/variant/get.hpp>
#include <boost/variant/variant.hpp>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/map.h"
#include "objects/baseobj.h"

namespace core {

// The alternative's index is part of the key order, so the alternatives stay in this order.
struct Map::Key : boost::variant<int64_t, uint64_t, String, object::shared_ptr<object::BASEOBJ>> {
    using Variant = boost::variant<int64_t, uint64_t, String, object::shared_ptr<object::BASEOBJ>>;
    using ObjectRef = object::shared_ptr<object::BASEOBJ>;

    enum Kind : int { NegativeInteger = 0, Integer = 1, Text = 2, Object = 3 };

    // Integers of any width with one numeric value are one key: only negative values are kept
    // as int64, every other one as uint64.
    explicit Key(int64_t value) : Variant(integer(value)) {}
    explicit Key(int32_t value) : Key(static_cast<int64_t>(value)) {}
    explicit Key(uint64_t value) : Variant(value) {}
    explicit Key(uint32_t value) : Variant(static_cast<uint64_t>(value)) {}
    explicit Key(const String& text) : Variant(text) {}
    explicit Key(const ObjectRef& object) : Variant(object) {}

    const Variant& variant() const { return *this; }
    Kind kind() const { return static_cast<Kind>(which()); }
    bool isInteger() const { return which() <= Integer; }
    bool isNegative() const { return which() == NegativeInteger; }
    bool isText() const { return which() == Text; }
    bool isObject() const { return which() == Object; }

    // The integer of an integer key (0 for other keys); toInt64 wraps values above INT64_MAX,
    // toUInt64 wraps negative ones.
    int64_t toInt64() const {
        if (const auto* value = boost::get<int64_t>(&variant())) return *value;
        if (const auto* value = boost::get<uint64_t>(&variant())) return static_cast<int64_t>(*value);
        return 0;
    }
    uint64_t toUInt64() const { return static_cast<uint64_t>(toInt64()); }

    // The text of a text key; empty for other keys.
    const String& text() const {
        static const String empty;
        const auto* value = boost::get<String>(&variant());
        return value != nullptr ? *value : empty;
    }
    std::string_view textView() const {
        const auto* value = boost::get<String>(&variant());
        if (value == nullptr || value->content() == nullptr) return {};
        return value->content()->text;
    }

    // The object of an object key; a null reference for other keys.
    const ObjectRef& object() const {
        static const ObjectRef none;
        const auto* value = boost::get<ObjectRef>(&variant());
        return value != nullptr ? *value : none;
    }
    // The creation number that orders object keys; 0 for a null object.
    uint64_t objectNumber() const {
        const object::BASEOBJ* target = object().get();
        return target != nullptr ? target->unique_object_number : 0;
    }

    // Same alternative and equal value: equal integers, byte-equal texts, one object.
    friend bool operator==(const Key& a, const Key& b) { return compare(a, b) == 0; }
    friend bool operator!=(const Key& a, const Key& b) { return compare(a, b) != 0; }

    // Byte order of two texts (unsigned bytes; a prefix sorts first).
    static int compareText(std::string_view a, std::string_view b) {
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
        if (bytes != 0) return bytes;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const Key& a, const Key& b) {
        if (a.which() != b.which()) return a.which() < b.which() ? -1 : 1;
        switch (a.which()) {
            case NegativeInteger:
                return threeWay(*boost::get<int64_t>(&a.variant()), *boost::get<int64_t>(&b.variant()));
            case Integer:
                return threeWay(*boost::get<uint64_t>(&a.variant()), *boost::get<uint64_t>(&b.variant()));
            case Text:
                return compareText(a.textView(), b.textView());
            default:
                return threeWay(a.objectNumber(), b.objectNumber());
        }
    }

    // A text compared with a key, as if it were a text key.
    static int compare(const Key& a, std::string_view text) {
        if (a.which() != Text) return a.which() < Text ? -1 : 1;
        return compareText(a.textView(), text);
    }

private:
    template <typename T>
    static int threeWay(T x, T y) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    static Variant integer(int64_t value) {
        if (value < 0) return Variant(value);
        return Variant(static_cast<uint64_t>(value));
    }
};

// The key index's order. The text overloads let a lookup by text search without building a key.
struct Map::KeyLess {
    bool operator()(const Key& a, const Key& b) const { return Key::compare(a, b) < 0; }
    bool operator()(const Key& a, std::string_view b) const { return Key::compare(a, b) < 0; }
    bool operator()(std::string_view a, const Key& b) const { return Key::compare(b, a) > 0; }
};

}  // namespace core
