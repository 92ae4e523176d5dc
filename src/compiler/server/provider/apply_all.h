// The command "applyAllCodeActions": the quick fixes of every current diagnostic (of the open
// documents, or of every reported file) at once. Per file only fixes that do not overlap are
// kept; all of them go to the editor in one "workspace/applyEdit" request, and once the editor
// has applied them the user learns how many were applied and skipped, and may run the command
// again ("Continue") for the skipped ones, which usually fit once the others are in the text.
#pragma once

#include <cstdint>
#include <memory>

#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"

namespace compiler::provider {

// One command call, shared by its start, the progress callbacks, the reply table (until the
// editor answers the edit request) and the "Continue" action. Main thread.
class Workspace_ApplyEdit final : public Provider {
public:
    Workspace_ApplyEdit(Context* context, bool openOnly) : Provider(context), openOnly(openOnly) {}

    // Asks the editor for a progress token "applyAllCodeActions_N" (N counts the runs of the
    // process from 1) and runs once it answers, or at once without progress support.
    void start();
    // One pass over the stored reports: collect the fixes, keep the ones that do not overlap,
    // send them. The editor's text store is left as it is: the editor applies the edits and
    // sends them back as changes.
    void run();
    // The editor's answer to the edit request.
    void process(support::JSON::Exchange& exchange) override;

    // The progress token of the current run (reset when the editor refused it).
    ProgressToken token = int32_t(0);
    const bool openOnly;
    // Fixes kept and fixes left out because they overlapped a kept one, in the last run.
    uint64_t applied = 0;
    uint64_t skipped = 0;

private:
    struct ProgressCallbacks;
};

}  // namespace compiler::provider
