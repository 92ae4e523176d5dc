// The server's requests about the workspace: the registrations ("client/registerCapability") for
// configuration changes and for changes of the source files on disk, and the question for a
// settings section ("workspace/configuration"), written only (the settings that come back are
// plain JSON values); and the client's notification of changed files, read only.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/messages.h"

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

// The registration options of "workspace/didChangeWatchedFiles": the files the client watches,
// by a glob pattern ("kind" left out: created, changed and deleted).
struct FileSystemWatcher {
    core::String globPattern;
};
KESTRO_JSON_DECLARE_RECORD(FileSystemWatcher);

struct DidChangeWatchedFilesRegistrationOptions {
    Array<FileSystemWatcher> watchers;
};
KESTRO_JSON_DECLARE_RECORD(DidChangeWatchedFilesRegistrationOptions);

// One change of a watched file: 1 created, 2 changed, 3 deleted (any other number is read as a
// change).
struct FileEvent {
    DocumentUri uri;
    uint32_t type = 0;
};
KESTRO_JSON_DECLARE_RECORD(FileEvent);

struct DidChangeWatchedFilesParams {
    Array<FileEvent> changes;
};
KESTRO_JSON_DECLARE_RECORD(DidChangeWatchedFilesParams);

}  // namespace support::JSON::LSP

namespace support::JSON {

// A change the client reports once: dropped quietly, a changed file would stay unread until
// the next reparse with nothing in the log to tell why.
template <>
struct WarnWhenDropped<LSP::DidChangeWatchedFilesParams> : std::true_type {};

}  // namespace support::JSON
