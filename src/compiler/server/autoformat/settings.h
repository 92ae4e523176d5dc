// The formatter's settings: the record of its optional keys (generated from settings_keys.inc),
// the enumerations of their values, the three built-in records, and the layers whose chain
// answers every key (a key a layer leaves unset is looked up below it or in the default set).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class Var;
}

namespace support::Autoformat {

// The enumerated values of the keys; the JSON texts of each are in settings_json.cpp, in value
// order from 0.
enum class Amount : uint32_t { Ignore, Keep, Remove, Single, AtLeastOne };
enum class Behaviour : uint32_t { Inherit, Override, Disable };
enum class CommentKind : uint32_t { None, Line, Short };
enum class Indents : uint32_t { Ignore, UseTabs, UseSpaces };
enum class Presence : uint32_t { Ignore, Remove, Insert };
enum class SimpleAmount : uint32_t { Ignore, Remove, Single, AtLeastOne };
enum class UsagePreference : uint32_t { Ignore, Replace, Prefer };

// Any subset of the keys: each field is unset or holds a value. Fields carry their JSON names.
struct Settings {
#define KESTRO_SETTINGS_KEY(key, Type, byDefault, allOff, indentsOnly) std::optional<Type> key;
#include "compiler/server/autoformat/settings_keys.inc"
#undef KESTRO_SETTINGS_KEY

    bool operator==(const Settings&) const = default;

    // Every key set, to the value the formatter uses when no layer sets it; behaviour "override".
    static const Settings& defaults();
    // Every key set to "do nothing": false, 0 or the first enumeration value; behaviour
    // "disable" and no limit on consecutive empty lines.
    static const Settings& allOff();
    // As the all-off set, but behaviour "inherit" and the two indentation keys unset.
    static const Settings& indentsOnly();
};

// One layer of a settings chain; immutable once made, shared between the chains built on it.
class SettingsLayer {
public:
    using Ptr = std::shared_ptr<const SettingsLayer>;

    enum class Kind : uint32_t {
        Base = 0,     // made by the settings loaders; never removed by a directive
        Pushed = 1,   // a "push" mark: sets nothing, inherits everything
        Applied = 2,  // "off", "indents_only" and directives with settings
    };

    SettingsLayer(Ptr parent, Kind kind, std::string name, Settings settings = {});
    // The settings read from a JSON object; a read error (support::JSON::InvalidValue) leaves
    // the constructor and no layer is made.
    SettingsLayer(Ptr parent, Kind kind, std::string name, const core::Var& json);

    const Settings& settings() const { return m_settings; }
    const Ptr& parent() const { return m_parent; }
    Kind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }

    // The effective value of every key but `behaviour` (which is read from settings() of the
    // layer in question, without lookup). The reference stays valid while this layer lives.
#define KESTRO_SETTINGS_KEY(key, Type, byDefault, allOff, indentsOnly) const Type& key() const;
#define KESTRO_SETTINGS_BEHAVIOUR(...)
#include "compiler/server/autoformat/settings_keys.inc"
#undef KESTRO_SETTINGS_KEY

    // The in-source directives without settings: each maps the current layer to the next one.
    // "push", "off" and "indents_only" build a layer on `current`; "on", "restore", "pop" and
    // "reset" hand back `current` or a layer below it.
    using Directive = Ptr (*)(const Ptr& current);
    // The directive of a keyword, or null for a word that is none of the seven.
    static Directive directive(std::string_view keyword);
    // A directive that carries settings: an Applied layer read from `json` on `current`.
    static Ptr applySettings(const Ptr& current, const core::Var& json);

private:
    // The settings that answer a key: those of the first layer down the chain whose settings pass
    // `isSet`, or the default set where the chain ends or a layer cuts it off.
    template <typename IsSet>
    const Settings& lookup(IsSet isSet) const;

    Settings m_settings;
    Ptr m_parent;
    Kind m_kind;
    std::string m_name;
};

}  // namespace support::Autoformat
