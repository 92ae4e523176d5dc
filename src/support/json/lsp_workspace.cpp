// Field lists of the workspace requests' and notifications' records.
#include "support/json/lsp_workspace.h"

#include "support/json/json_record.h"

// Ties the members of the workspace records to their JSON keys, for two directions of traffic. The
// registration and configuration records go out to the client; registerOptions holds a plain JSON
// value, so the watcher options have to be converted to one before they are stored in a
// Registration. The file events come in through getParams, and "type" is a bare number here, so
// telling creation, change and deletion apart is left to the handler.
KESTRO_JSON_RECORD(Registration, "Registration",
                   KESTRO_JSON_FIELD(Registration, id),
                   KESTRO_JSON_FIELD(Registration, method),
                   KESTRO_JSON_FIELD(Registration, registerOptions))

KESTRO_JSON_RECORD(RegistrationParams, "RegistrationParams",
                   KESTRO_JSON_FIELD(RegistrationParams, registrations))

KESTRO_JSON_RECORD(ConfigurationItem, "ConfigurationItem",
                   KESTRO_JSON_FIELD(ConfigurationItem, scopeUri),
                   KESTRO_JSON_FIELD(ConfigurationItem, section))

KESTRO_JSON_RECORD(ConfigurationParams, "ConfigurationParams",
                   KESTRO_JSON_FIELD(ConfigurationParams, items))

KESTRO_JSON_RECORD(FileSystemWatcher, "FileSystemWatcher",
                   KESTRO_JSON_FIELD(FileSystemWatcher, globPattern))

KESTRO_JSON_RECORD(DidChangeWatchedFilesRegistrationOptions, "DidChangeWatchedFilesRegistrationOptions",
                   KESTRO_JSON_FIELD(DidChangeWatchedFilesRegistrationOptions, watchers))

KESTRO_JSON_RECORD(FileEvent, "FileEvent",
                   KESTRO_JSON_FIELD(FileEvent, uri),
                   KESTRO_JSON_FIELD(FileEvent, type))

KESTRO_JSON_RECORD(DidChangeWatchedFilesParams, "DidChangeWatchedFilesParams",
                   KESTRO_JSON_FIELD(DidChangeWatchedFilesParams, changes))
