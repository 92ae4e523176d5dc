// The notifications that keep the server's copy of each open document current.
#pragma once

#include "compiler/server/provider/provider.h"

namespace support::JSON::LSP {
struct DidOpenTextDocumentParams;
struct DidChangeTextDocumentParams;
struct DidCloseTextDocumentParams;
struct DidSaveTextDocumentParams;
}  // namespace support::JSON::LSP

namespace compiler::provider {

// "textDocument/didOpen": the whole text of the document.
class TextDocument_DidOpen final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidOpenTextDocumentParams& params);
};

// "textDocument/didChange": the changes in their order, whole texts and ranges mixed.
class TextDocument_DidChange final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidChangeTextDocumentParams& params);
};

// "textDocument/didClose".
class TextDocument_DidClose final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidCloseTextDocumentParams& params);
};

// "textDocument/didSave".
class TextDocument_DidSave final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidSaveTextDocumentParams& params);
};

}  // namespace compiler::provider
