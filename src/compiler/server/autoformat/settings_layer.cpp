// Settings layers: the lookup of a key through a chain, and the directives that move the current
// layer of a document.
#include <array>
#include <utility>

#include "compiler/server/autoformat/settings.h"
#include "compiler/server/autoformat/settings_json.h"

namespace support::Autoformat {

SettingsLayer::SettingsLayer(Ptr parent, Kind kind, std::string name, Settings settings)
    : m_settings(std::move(settings)), m_parent(std::move(parent)), m_kind(kind), m_name(std::move(name)) {}

SettingsLayer::SettingsLayer(Ptr parent, Kind kind, std::string name, const core::Var& json)
    : m_parent(std::move(parent)), m_kind(kind), m_name(std::move(name)) {
    JSON::fromJSON(m_settings, json);
}

// A layer answers the keys it sets; for the others "inherit" (or no behaviour) asks the layer
// below, while "override" and "disable" cut the chain there and answer from the default set.
template <typename IsSet>
const Settings& SettingsLayer::lookup(IsSet isSet) const {
    for (const SettingsLayer* layer = this; layer != nullptr; layer = layer->m_parent.get()) {
        const Settings& settings = layer->m_settings;
        if (isSet(settings)) return settings;
        if (settings.behaviour && *settings.behaviour != Behaviour::Inherit) break;
    }
    return Settings::defaults();
}

#define KESTRO_SETTINGS_KEY(key, Type, byDefault, allOff, indentsOnly)                        \
    const Type& SettingsLayer::key() const {                                                  \
        return *lookup([](const Settings& settings) { return settings.key.has_value(); }).key; \
    }
#define KESTRO_SETTINGS_BEHAVIOUR(...)
#include "compiler/server/autoformat/settings_keys.inc"
#undef KESTRO_SETTINGS_KEY

namespace {

using Ptr = SettingsLayer::Ptr;
using Kind = SettingsLayer::Kind;

Ptr onTop(const Ptr& current, Kind kind, const Settings& settings) {
    return std::make_shared<const SettingsLayer>(current, kind, std::string(), settings);
}

Ptr push(const Ptr& current) { return onTop(current, Kind::Pushed, Settings()); }
Ptr off(const Ptr& current) { return onTop(current, Kind::Applied, Settings::allOff()); }
Ptr indentsOnly(const Ptr& current) { return onTop(current, Kind::Applied, Settings::indentsOnly()); }

// "on" ends only an "off" (or another directive layer that disables itself).
Ptr on(const Ptr& current) {
    const auto& behaviour = current->settings().behaviour;
    const bool disables = behaviour && *behaviour == Behaviour::Disable;
    return current->kind() != Kind::Base && disables ? current->parent() : current;
}

Ptr restore(const Ptr& current) { return current->kind() != Kind::Base ? current->parent() : current; }

// Down to the nearest "push" mark, which stays; never below the first loader layer.
Ptr pop(const Ptr& current) {
    if (current->kind() == Kind::Base) return current;
    Ptr layer = current;
    while (layer->kind() != Kind::Pushed && layer->kind() != Kind::Base && layer->parent()) layer = layer->parent();
    return layer;
}

Ptr reset(const Ptr& current) {
    Ptr layer = current;
    while (layer->kind() != Kind::Base && layer->parent()) layer = layer->parent();
    return layer;
}

constexpr std::array<std::pair<std::string_view, SettingsLayer::Directive>, 7> kDirectives{{
    {"push", push},
    {"off", off},
    {"indents_only", indentsOnly},
    {"on", on},
    {"restore", restore},
    {"pop", pop},
    {"reset", reset},
}};

}  // namespace

SettingsLayer::Directive SettingsLayer::directive(std::string_view keyword) {
    for (const auto& [word, operation] : kDirectives) {
        if (word == keyword) return operation;
    }
    return nullptr;
}

Ptr SettingsLayer::applySettings(const Ptr& current, const core::Var& json) {
    return std::make_shared<const SettingsLayer>(current, Kind::Applied, std::string(), json);
}

}  // namespace support::Autoformat
