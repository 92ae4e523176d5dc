// The sets of enumeration values that a client announces in its capabilities (symbol kinds,
// code action kinds, markup kinds, position encodings, ...). Clients newer than this server send
// values it does not know; such a value is dropped from the set instead of failing the whole
// "initialize" request. An element of the wrong JSON type still fails, as for any array.
#pragma once

#include <utility>

#include "support/json/json_mapping.h"
#include "support/json/lsp_enums.h"

namespace support::JSON::LSP {

// The known values of a client's set, in the order the client sent them, duplicates kept.
template <typename E>
struct ValueSet : Array<E> {
    using Array<E>::Array;
};

}  // namespace support::JSON::LSP

namespace support::JSON::details {

// Whether `value` has the JSON type of an element of E's set: a signed integer of at most 32 bits
// for a numeric enumeration, a text for a string enumeration.
template <typename E>
bool hasEnumElementType(const core::Var& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(jsonEnum(E{}))>, NumericEnum>) {
        return value.isSignedInteger() && !value.isInt64();
    } else {
        return value.isString();
    }
}

template <typename E>
struct Codec<LSP::ValueSet<E>> {
    static void read(LSP::ValueSet<E>& out, const core::Var& value) {
        if (!value.isList()) throw InvalidValue(name(), value);
        const core::List list = listOf(value);
        const uint32_t size = list.size();
        out.clear();
        out.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            const core::Var& element = list[int32_t(i)];
            try {
                if (!hasEnumElementType<E>(element)) throw InvalidValue(Codec<E>::name(), element);
                E item{};
                try {
                    Codec<E>::read(item, element);
                } catch (const InvalidValue&) {
                    continue;  // a value of the right type this server does not know
                }
                out.push_back(item);
            } catch (ProblematicKey& error) {
                error.prependKey(wrapKey(core::String::number(i, core::String::Decimal, 0, false), "[", "]"));
                throw;
            }
        }
    }
    static core::Var write(const LSP::ValueSet<E>& values) { return Codec<Array<E>>::write(values); }
    static const core::String& name() { return Codec<Array<E>>::name(); }
};

}  // namespace support::JSON::details
