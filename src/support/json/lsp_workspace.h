// The server's requests about the workspace configuration: the registration for configuration
// changes ("client/registerCapability") and the question for a settings section
// ("workspace/configuration"). Written only; the settings that come back are plain JSON values.
#pragma once

#include "support/json/json_mapping.h"

namespace support::JSON::LSP {

struct Registration {
    core::String id;
    core::String method;
    Optional<core::Var> registerOptions;
};
KESTRO_JSON_DECLARE_RECORD(Registration);

struct RegistrationParams {
    Array<Registration> registrations;
};
KESTRO_JSON_DECLARE_RECORD(RegistrationParams);

struct ConfigurationItem {
    Optional<core::String> scopeUri;
    Optional<core::String> section;
};
KESTRO_JSON_DECLARE_RECORD(ConfigurationItem);

struct ConfigurationParams {
    Array<ConfigurationItem> items;
};
KESTRO_JSON_DECLARE_RECORD(ConfigurationParams);

}  // namespace support::JSON::LSP
