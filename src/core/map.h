// core::Map: a shared, copy-on-write map of core::Var by integer, text or object key, kept in key
// order and insertion order at once (every JSON object lives in one).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/string.h"

namespace core {

class List;
class Var;

class Map {
public:
    // A key: a negative integer (int64), a non-negative integer (uint64), a text or an engine
    // object. Defined in core/map_key.h, which keeps Boost out of this widely included header.
    struct Key;
    // The order of keys: negative integers, other integers, texts by bytes, objects by creation.
    // Defined in core/map_key.h.
    struct KeyLess;
    // The entries in their two orders; defined in core/impl/map_internal.h.
    struct SHARED_INTERNAL;
    // Never set by this system; kept so that a map can carry per-object data of its own.
    struct Attachment {
        virtual ~Attachment() = default;
    };

    Map() noexcept = default;
    Map(const Map& other) noexcept;
    Map(Map&& other) noexcept;
    // Each element under its position: [a, b] gives {0: a, 1: b}.
    explicit Map(const List& list);
    Map& operator=(const Map& other) noexcept;
    Map& operator=(Map&& other) noexcept;
    ~Map();

    // Lookups never write to the Map and never create a content. A missing key gives null.
    Var get(const Var& key) const;
    Var get(const String& key) const;
    Var get(const char* key) const;
    // The stored value, or `fallback` when the key is null or absent; nothing is logged.
    const Var* find(const char* key, const Var* fallback) const;
    bool hasKey(const String& key) const;
    bool hasKey(const char* key) const;

    // Stores a value; with `replace` false an existing entry keeps its value (and a warning is
    // logged). Every form makes the content private first.
    void set(const String& key, const Var& value, bool replace = true);
    void set(const Var& key, const Var& value, bool replace, bool throwOnError);
    void set(const char* key, const Var& value, bool replace = true);
    void set(int64_t key, const Var& value, bool replace = true);

    SHARED_INTERNAL& detach();
    void clear();
    uint32_t size() const;
    bool isEmpty() const;

    bool operator==(const Map& other) const;
    bool operator!=(const Map& other) const { return !(*this == other); }
    bool approxEqual(const Map& other) const;
    bool notApproxEqual(const Map& other) const;

    // Visits every entry in iteration order (key order when `sorted`, else insertion order);
    // stops early when the visitor returns false.
    void forEach(const std::function<bool(const Key& key, const Var& value)>& visitor) const;

    bool sharesContentWith(const Map& other) const { return m_content && m_content == other.m_content; }

    // The text of one key as the map writer puts it: the number of an integer key, a text key in
    // double quotes, an object's own text or "null".
    static String keyToString(const Key& key);

    // --- text forms ---
#include "core/impl/map_text_members.inc"

    // true: iterate in key order; false: in insertion order. Not part of the shared content.
    bool sorted = true;

private:
    std::shared_ptr<SHARED_INTERNAL> m_content;
    std::unique_ptr<Attachment> m_attachment;
};

}  // namespace core
