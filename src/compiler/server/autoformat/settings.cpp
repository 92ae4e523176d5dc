// The built-in settings records, generated from the key table.
#include "compiler/server/autoformat/settings.h"

namespace support::Autoformat {

namespace {

// KEEP_UNSET in the key table: the key stays unset in that built-in record.
constexpr std::nullopt_t KEEP_UNSET = std::nullopt;

enum class Column { Default, AllOff, IndentsOnly };

Settings builtIn(Column column) {
    Settings settings;
#define KESTRO_SETTINGS_KEY(key, Type, byDefault, allOff, indentsOnly)                                  \
    settings.key = column == Column::Default ? std::optional<Type>(byDefault)                           \
                 : column == Column::AllOff  ? std::optional<Type>(allOff)                              \
                                             : std::optional<Type>(indentsOnly);
#include "compiler/server/autoformat/settings_keys.inc"
#undef KESTRO_SETTINGS_KEY
    return settings;
}

}  // namespace

const Settings& Settings::defaults() {
    static const Settings settings = builtIn(Column::Default);
    return settings;
}

const Settings& Settings::allOff() {
    static const Settings settings = builtIn(Column::AllOff);
    return settings;
}

const Settings& Settings::indentsOnly() {
    static const Settings settings = builtIn(Column::IndentsOnly);
    return settings;
}

}  // namespace support::Autoformat
