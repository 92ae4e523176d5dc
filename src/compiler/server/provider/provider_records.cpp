// Readers and writers of the lifecycle records.
#include "compiler/server/provider/provider_records.h"

#include "support/json/json_record.h"

KESTRO_JSON_RECORD(CancelParams, "CancelParams", KESTRO_JSON_FIELD(CancelParams, id))
