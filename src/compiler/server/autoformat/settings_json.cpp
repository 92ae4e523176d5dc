// Reading and writing the formatter's settings as JSON, and the texts of their enumerations.
#include "compiler/server/autoformat/settings_json.h"

namespace support::Autoformat {

// Each table is built on first use (thread-safe one-time initialisation) and read-only afterwards.
// Texts are compared byte by byte: "Use_Tabs" is not "use_tabs".
#define KESTRO_AUTOFORMAT_ENUM(E, ...)                                                       \
    const JSON::details::StringEnum& jsonEnum(E) {                                           \
        static const JSON::details::StringEnum table = JSON::details::makeEnumTable(#E, {__VA_ARGS__}); \
        return table;                                                                        \
    }

KESTRO_AUTOFORMAT_ENUM(Amount, {"ignore", 0}, {"keep", 1}, {"remove", 2}, {"single", 3}, {"at_least_one", 4})
KESTRO_AUTOFORMAT_ENUM(Behaviour, {"inherit", 0}, {"override", 1}, {"disable", 2})
KESTRO_AUTOFORMAT_ENUM(CommentKind, {"none", 0}, {"line", 1}, {"short", 2})
KESTRO_AUTOFORMAT_ENUM(Indents, {"ignore", 0}, {"use_tabs", 1}, {"use_spaces", 2})
KESTRO_AUTOFORMAT_ENUM(Presence, {"ignore", 0}, {"remove", 1}, {"insert", 2})
KESTRO_AUTOFORMAT_ENUM(SimpleAmount, {"ignore", 0}, {"remove", 1}, {"single", 2}, {"at_least_one", 3})
KESTRO_AUTOFORMAT_ENUM(UsagePreference, {"ignore", 0}, {"replace", 1}, {"prefer", 2})

#undef KESTRO_AUTOFORMAT_ENUM

}  // namespace support::Autoformat

namespace support::JSON::details {

namespace {

// One key: absent and null members leave the field as it was; a fault gets the key in front of
// its path.
template <typename T>
void readKey(std::optional<T>& field, const core::Map& map, const char* key) {
    if (!holdsNonNull(map, key)) return;
    T value{};
    try {
        Codec<T>::read(value, map.get(key));
    } catch (ProblematicKey& error) {
        prependMember(error, key);
        throw;
    }
    field = value;
}

template <typename T>
void writeKey(const std::optional<T>& field, core::Map& map, const char* key) {
    if (field) map.set(key, Codec<T>::write(*field), true);
}

}  // namespace

void Codec<Autoformat::Settings>::read(Autoformat::Settings& out, const core::Var& value) {
    if (!value.isMap()) throw InvalidValue(name(), value);
    const core::Map map = mapOf(value);
    using namespace Autoformat;
#define KESTRO_SETTINGS_KEY(key, Type, byDefault, allOff, indentsOnly) readKey(out.key, map, #key);
#include "compiler/server/autoformat/settings_keys.inc"
#undef KESTRO_SETTINGS_KEY
}

core::Var Codec<Autoformat::Settings>::write(const Autoformat::Settings& value) {
    core::Map map;
    using namespace Autoformat;
#define KESTRO_SETTINGS_KEY(key, Type, byDefault, allOff, indentsOnly) writeKey(value.key, map, #key);
#include "compiler/server/autoformat/settings_keys.inc"
#undef KESTRO_SETTINGS_KEY
    return core::Var(map);
}

const core::String& Codec<Autoformat::Settings>::name() {
    static const core::String text("Settings");
    return text;
}

}  // namespace support::JSON::details
