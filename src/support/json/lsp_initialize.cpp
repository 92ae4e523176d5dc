// Field lists of the handshake records: the "initialize" parameters and the server's answer.
#include "support/json/lsp_initialize.h"

#include "support/json/json_record.h"

KESTRO_JSON_RECORD(InitializeParams_clientInfo, "InitializeParams_clientInfo",
                   KESTRO_JSON_FIELD(InitializeParams_clientInfo, name),
                   KESTRO_JSON_FIELD(InitializeParams_clientInfo, version))

KESTRO_JSON_RECORD(WorkspaceFolder, "WorkspaceFolder",
                   KESTRO_JSON_FIELD(WorkspaceFolder, uri),
                   KESTRO_JSON_FIELD(WorkspaceFolder, name))

KESTRO_JSON_RECORD(InitializeParams, "InitializeParams",
                   KESTRO_JSON_FIELD(InitializeParams, workDoneToken),
                   KESTRO_JSON_FIELD(InitializeParams, processId),
                   KESTRO_JSON_FIELD(InitializeParams, clientInfo),
                   KESTRO_JSON_FIELD(InitializeParams, locale),
                   KESTRO_JSON_FIELD(InitializeParams, rootPath),
                   KESTRO_JSON_FIELD(InitializeParams, rootUri),
                   KESTRO_JSON_FIELD(InitializeParams, initializationOptions),
                   KESTRO_JSON_FIELD(InitializeParams, capabilities),
                   KESTRO_JSON_FIELD(InitializeParams, trace),
                   KESTRO_JSON_FIELD(InitializeParams, workspaceFolders))

KESTRO_JSON_RECORD(InitializeResult_serverInfo, "InitializeResult_serverInfo",
                   KESTRO_JSON_FIELD(InitializeResult_serverInfo, name),
                   KESTRO_JSON_FIELD(InitializeResult_serverInfo, version))

KESTRO_JSON_RECORD(InitializeResult, "InitializeResult",
                   KESTRO_JSON_FIELD(InitializeResult, capabilities),
                   KESTRO_JSON_FIELD(InitializeResult, serverInfo))

