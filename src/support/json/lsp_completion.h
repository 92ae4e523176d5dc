// "textDocument/completion": the parameters (position and trigger) are read; the items, or a
// list of them with defaults, are written.
#pragma once

#include <cstdint>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/lsp_enums.h"
#include "support/json/lsp_position_requests.h"

namespace support::JSON::LSP {

struct CompletionContext {
    CompletionTriggerKind triggerKind = CompletionTriggerKind::Invoked;
    Optional<core::String> triggerCharacter;
};
KESTRO_JSON_DECLARE_RECORD(CompletionContext);

struct CompletionParams : TextDocumentPositionParams {
    Optional<ProgressToken> workDoneToken;
    Optional<ProgressToken> partialResultToken;
    Optional<CompletionContext> context;
};
KESTRO_JSON_DECLARE_RECORD(CompletionParams);

struct CompletionItemLabelDetails {
    Optional<core::String> detail;
    Optional<core::String> description;
};
KESTRO_JSON_DECLARE_RECORD(CompletionItemLabelDetails);

struct InsertReplaceEdit {
    core::String newText;
    Range insert;
    Range replace;
};
KESTRO_JSON_DECLARE_RECORD(InsertReplaceEdit);

struct CompletionItem {
    core::String label;
    Optional<CompletionItemLabelDetails> labelDetails;
    Optional<CompletionItemKind> kind;
    Optional<Array<CompletionItemTag>> tags;
    Optional<core::String> detail;
    Optional<Variant<core::String, MarkupContent>> documentation;
    Optional<bool> deprecated;
    Optional<bool> preselect;
    Optional<core::String> sortText;
    Optional<core::String> filterText;
    Optional<core::String> insertText;
    Optional<int32_t> insertTextFormat;  // the protocol's insert text format number, written as held
    Optional<InsertTextMode> insertTextMode;
    Optional<Variant<TextEdit, InsertReplaceEdit>> textEdit;
    Optional<core::String> textEditText;
    Optional<Array<TextEdit>> additionalTextEdits;
    Optional<Array<core::String>> commitCharacters;
    Optional<Command> command;
    Optional<core::Var> data;  // written unchanged, JSON null included
};
KESTRO_JSON_DECLARE_RECORD(CompletionItem);

struct InsertReplaceRange {
    Range insert;
    Range replace;
};
KESTRO_JSON_DECLARE_RECORD(InsertReplaceRange);

struct CompletionItemDefaults {
    Optional<Array<core::String>> commitCharacters;
    Optional<Variant<Range, InsertReplaceRange>> editRange;
    Optional<int32_t> insertTextFormat;
    Optional<InsertTextMode> insertTextMode;
    Optional<core::Var> data;
};
KESTRO_JSON_DECLARE_RECORD(CompletionItemDefaults);

// The list record of the protocol (not the provider's own list of candidates).
struct CompletionList {
    bool isIncomplete = false;
    Optional<CompletionItemDefaults> itemDefaults;
    Array<CompletionItem> items;
};
KESTRO_JSON_DECLARE_RECORD(CompletionList);

// The answer: the items, a list, or null when nothing was found (never an empty array).
using CompletionResult = Variant<Array<CompletionItem>, CompletionList, Null>;

}  // namespace support::JSON::LSP
