// Field lists of the completion records.
#include "support/json/lsp_completion.h"

#include "support/json/json_record.h"

KESTRO_JSON_RECORD(CompletionContext, "CompletionContext",
                   KESTRO_JSON_FIELD(CompletionContext, triggerKind),
                   KESTRO_JSON_FIELD(CompletionContext, triggerCharacter))

KESTRO_JSON_RECORD(CompletionParams, "CompletionParams",
                   KESTRO_JSON_BASE(TextDocumentPositionParams),
                   KESTRO_JSON_FIELD(CompletionParams, workDoneToken),
                   KESTRO_JSON_FIELD(CompletionParams, partialResultToken),
                   KESTRO_JSON_FIELD(CompletionParams, context))

KESTRO_JSON_RECORD(CompletionItemLabelDetails, "CompletionItemLabelDetails",
                   KESTRO_JSON_FIELD(CompletionItemLabelDetails, detail),
                   KESTRO_JSON_FIELD(CompletionItemLabelDetails, description))

KESTRO_JSON_RECORD(InsertReplaceEdit, "InsertReplaceEdit",
                   KESTRO_JSON_FIELD(InsertReplaceEdit, newText),
                   KESTRO_JSON_FIELD(InsertReplaceEdit, insert),
                   KESTRO_JSON_FIELD(InsertReplaceEdit, replace))

KESTRO_JSON_RECORD(CompletionItem, "CompletionItem",
                   KESTRO_JSON_FIELD(CompletionItem, label),
                   KESTRO_JSON_FIELD(CompletionItem, labelDetails),
                   KESTRO_JSON_FIELD(CompletionItem, kind),
                   KESTRO_JSON_FIELD(CompletionItem, tags),
                   KESTRO_JSON_FIELD(CompletionItem, detail),
                   KESTRO_JSON_FIELD(CompletionItem, documentation),
                   KESTRO_JSON_FIELD(CompletionItem, deprecated),
                   KESTRO_JSON_FIELD(CompletionItem, preselect),
                   KESTRO_JSON_FIELD(CompletionItem, sortText),
                   KESTRO_JSON_FIELD(CompletionItem, filterText),
                   KESTRO_JSON_FIELD(CompletionItem, insertText),
                   KESTRO_JSON_FIELD(CompletionItem, insertTextFormat),
                   KESTRO_JSON_FIELD(CompletionItem, insertTextMode),
                   KESTRO_JSON_FIELD(CompletionItem, textEdit),
                   KESTRO_JSON_FIELD(CompletionItem, textEditText),
                   KESTRO_JSON_FIELD(CompletionItem, additionalTextEdits),
                   KESTRO_JSON_FIELD(CompletionItem, commitCharacters),
                   KESTRO_JSON_FIELD(CompletionItem, command),
                   KESTRO_JSON_FIELD(CompletionItem, data))

KESTRO_JSON_RECORD(InsertReplaceRange, "InsertReplaceRange",
                   KESTRO_JSON_FIELD(InsertReplaceRange, insert),
                   KESTRO_JSON_FIELD(InsertReplaceRange, replace))

KESTRO_JSON_RECORD(CompletionItemDefaults, "CompletionItemDefaults",
                   KESTRO_JSON_FIELD(CompletionItemDefaults, commitCharacters),
                   KESTRO_JSON_FIELD(CompletionItemDefaults, editRange),
                   KESTRO_JSON_FIELD(CompletionItemDefaults, insertTextFormat),
                   KESTRO_JSON_FIELD(CompletionItemDefaults, insertTextMode),
                   KESTRO_JSON_FIELD(CompletionItemDefaults, data))

KESTRO_JSON_RECORD(CompletionList, "CompletionList",
                   KESTRO_JSON_FIELD(CompletionList, isIncomplete),
                   KESTRO_JSON_FIELD(CompletionList, itemDefaults),
                   KESTRO_JSON_FIELD(CompletionList, items))
