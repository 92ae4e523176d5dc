// The source files on disk that the editor has not open: the registration of a watcher for them
// with a client that takes it, and the client's notification of their changes.
#pragma once

#include "compiler/server/provider/provider.h"

namespace support::JSON::LSP {
struct DidChangeWatchedFilesParams;
}

namespace compiler::provider {

// On "initialized": "client/registerCapability" of "workspace/didChangeWatchedFiles" for every
// ".k" file of the workspace, only to a client that declares its dynamic registration. Nothing
// waits for the answer: a client that refuses still has its files checked at every reparse.
void watchSourceFiles(Context* context);

// "workspace/didChangeWatchedFiles": each file that changed, came or went and is not open loses
// the text read from it, so that the reparse this schedules reads the disk again. An open
// document keeps the editor's text; a change of a file no parse read, and of the library
// document, asks for nothing, but a new file does (an include may name it).
class Workspace_DidChangeWatchedFiles final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidChangeWatchedFilesParams& params);
};

}  // namespace compiler::provider
