// Readers and writers of the records of the server's own messages.
#include "compiler/server/messaging_records.h"

#include "support/json/json_record.h"

// Defines the JSON mapping of the records declared in messaging_records.h, one macro call for each
// record. Every call lists all the fields its struct has, so a field added to, renamed in or
// removed from a struct has to be changed here as well.
KESTRO_JSON_RECORD(WorkDoneProgressCreateParams, "WorkDoneProgressCreateParams",
                   KESTRO_JSON_FIELD(WorkDoneProgressCreateParams, token))
KESTRO_JSON_RECORD(MessageActionItem, "MessageActionItem", KESTRO_JSON_FIELD(MessageActionItem, title))
KESTRO_JSON_RECORD(LogMessageParams, "LogMessageParams", KESTRO_JSON_FIELD(LogMessageParams, type),
                   KESTRO_JSON_FIELD(LogMessageParams, message))
KESTRO_JSON_RECORD(ShowMessageParams, "ShowMessageParams", KESTRO_JSON_FIELD(ShowMessageParams, type),
                   KESTRO_JSON_FIELD(ShowMessageParams, message))
KESTRO_JSON_RECORD(ShowMessageRequestParams, "ShowMessageRequestParams",
                   KESTRO_JSON_FIELD(ShowMessageRequestParams, type),
                   KESTRO_JSON_FIELD(ShowMessageRequestParams, message),
                   KESTRO_JSON_FIELD(ShowMessageRequestParams, actions))
