// core::Map::SHARED_INTERNAL: the entries of a map, held in insertion order and in key order at
// once by one Boost.Multi_index container, so switching the iteration order costs nothing.
#pragma once

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>
#include <string_view>

#include "core/map_key.h"
#include "core/var.h"

namespace core {
namespace map_detail {

struct Entry {
    Map::Key key;
    Var value;
};

namespace bmi = boost::multi_index;

using Container = bmi::multi_index_container<
    Entry, bmi::indexed_by<bmi::sequenced<>,  // insertion order
                           bmi::ordered_unique<bmi::member<Entry, Map::Key, &Entry::key>, Map::KeyLess>>>;

}  // namespace map_detail

struct Map::SHARED_INTERNAL : map_detail::Container {
    using Entry = map_detail::Entry;

    const auto& insertionOrder() const { return get<0>(); }
    const auto& keyOrder() const { return get<1>(); }
    auto& keyOrder() { return get<1>(); }

    // Inserts a new entry at the end of the insertion order; an existing one takes the key and
    // value in its place when `replace`, and is otherwise left as it is with a warning.
    void set(const Key& key, const Var& value, bool replace);
    // The stored value, or the shared null Var.
    const Var& find(const Key& key) const;
    // The value stored under a text key, or null; builds no key.
    const Var* findText(std::string_view text) const {
        const auto& index = keyOrder();
        const auto found = index.find(text);
        return found != index.end() ? &found->value : nullptr;
    }
};

}  // namespace core
