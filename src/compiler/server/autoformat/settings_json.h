// The JSON form of the formatter's settings: the record is read key by key (a bad member is
// reported with its key path, e.g. ["indent_size"]), every enumeration travels as one of its
// lower-case texts. Reached through support::JSON::fromJSON / toJSON.
#pragma once

#include "compiler/server/autoformat/settings.h"
#include "support/json/lsp_enums.h"

namespace support::Autoformat {

// The text tables of the enumerations, found by the record layer's enumeration codec.
const JSON::details::StringEnum& jsonEnum(Amount);
const JSON::details::StringEnum& jsonEnum(Behaviour);
const JSON::details::StringEnum& jsonEnum(CommentKind);
const JSON::details::StringEnum& jsonEnum(Indents);
const JSON::details::StringEnum& jsonEnum(Presence);
const JSON::details::StringEnum& jsonEnum(SimpleAmount);
const JSON::details::StringEnum& jsonEnum(UsagePreference);

}  // namespace support::Autoformat

namespace support::JSON::details {

// A record of settings: only an object is accepted; members that are absent or null leave their
// key as it was, members with other names are ignored, and the first bad key (in key order) ends
// the read. Written back as an object of the keys that are set.
template <>
struct Codec<Autoformat::Settings> {
    static void read(Autoformat::Settings& out, const core::Var& value);
    static core::Var write(const Autoformat::Settings& value);
    static const core::String& name();
};

}  // namespace support::JSON::details
