// The source files on disk that the editor has not open: the registration of a watcher for them
// with a client that takes it, and the client's notification of their changes.
#pragma once

#include "compiler/server/provider/provider.h"

namespace support::JSON::LSP {
struct DidChangeWatchedFilesParams;
}

namespace compiler::provider {

// On "initialized": "client/registerCapability" of "workspace/didChangeWatchedFiles" for every
// ".k" file of the workspace, to a client that declares its dynamic registration. Without it, or
// when the client refuses the registration, the server watches the files itself
// (Project::watchFilesInServer); with it, the server watches them too until the client's first
// report of one (Project::watchFilesUntilClientReports).
void watchSourceFiles(Context* context);

// "workspace/didChangeWatchedFiles": each file that changed, came or went and is not open loses
// the text read from it, and a file that a parse could not read is tried again, so that the
// reparse this schedules reads the disk again. An open document keeps the editor's text; a change
// of a file no parse read or tried, and of the library document, asks for nothing, but a new file
// does (an include may name it), and so does any report of a name that an include reached through
// a link (it may name another file now). The first report of a file of the project ends the
// server's own checks that waited for one.
class Workspace_DidChangeWatchedFiles final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidChangeWatchedFilesParams& params);
};

}  // namespace compiler::provider
