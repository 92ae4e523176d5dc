// The handshake: the parameters of the client's "initialize" request (its identity, its root
// folders and its capabilities) and the server's answer (its capabilities, name and version).
// The binder table of the providers reads the parameters with support::JSON::getParams
// (messages.h), which sets the error answer on the exchange on failure.
#pragma once

#include "support/json/json_mapping.h"
#include "support/json/lsp_client_capabilities.h"
#include "support/json/lsp_core.h"
#include "support/json/lsp_enums.h"
#include "support/json/lsp_server_capabilities.h"

namespace support::JSON::LSP {

struct InitializeParams_clientInfo {
    core::String name{};
    Optional<core::String> version{};
};
KESTRO_JSON_DECLARE_RECORD(InitializeParams_clientInfo);

// "uri" is kept as the client's text.
struct WorkspaceFolder {
    core::String uri{};
    core::String name{};
};
KESTRO_JSON_DECLARE_RECORD(WorkspaceFolder);

// "processId", "rootUri" and "capabilities" are required; "processId", "rootPath", "rootUri" and
// "workspaceFolders" may be JSON null (the Null alternative).
struct InitializeParams {
    Optional<ProgressToken> workDoneToken{};
    Variant<int32_t, Null> processId{};
    Optional<InitializeParams_clientInfo> clientInfo{};
    Optional<core::String> locale{};
    Optional<Variant<core::String, Null>> rootPath{};
    Variant<DocumentUri, Null> rootUri{};
    Optional<core::Var> initializationOptions{};
    ClientCapabilities capabilities{};
    Optional<TraceValue> trace{};
    Optional<Variant<Array<WorkspaceFolder>, Null>> workspaceFolders{};
};
KESTRO_JSON_DECLARE_RECORD(InitializeParams);

struct InitializeResult_serverInfo {
    core::String name{};
    Optional<core::String> version{};
};
KESTRO_JSON_DECLARE_RECORD(InitializeResult_serverInfo);

// The answer to "initialize". toJSON(result) gives the whole result value;
// jsonWriteFields(result, map) adds "capabilities" and, when set, "serverInfo" to a map the
// caller made.
struct InitializeResult {
    ServerCapabilities capabilities{};
    Optional<InitializeResult_serverInfo> serverInfo{};
};
KESTRO_JSON_DECLARE_RECORD(InitializeResult);

}  // namespace support::JSON::LSP
