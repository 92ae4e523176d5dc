// The command "applyAllCodeActions": the quick fixes of every current diagnostic (of the open
// documents, or of every reported file) at once. Per file only fixes that do not overlap are
// kept; the edit delivery (edit_delivery.h) hands them to the editor, and once the editor has
// applied them the user learns how many were applied and skipped, and may run the command again
// ("Continue") for the skipped ones, which usually fit once the others are in the text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "compiler/server/provider/edit_delivery.h"
#include "compiler/server/server_ids.h"

namespace support::JSON {
class Exchange;
}  // namespace support::JSON

namespace compiler::provider {

class Context;

// One command call, shared by its start, the progress callbacks, the delivery of its edits and
// the "Continue" action. Main thread.
class Workspace_ApplyEdit final : public std::enable_shared_from_this<Workspace_ApplyEdit> {
public:
    Workspace_ApplyEdit(Context* context, bool openOnly) : context(context), openOnly(openOnly) {}

    // Asks the editor for a progress token "applyAllCodeActions_N" (N counts the runs of the
    // process from 1) and runs once it answers, or at once without progress support.
    void start();
    // One pass over the stored reports: collect the fixes, keep the ones that do not overlap,
    // deliver them. The editor's text store is left as it is: the editor applies the edits and
    // sends them back as changes.
    void run();
    // The fixes of one file on the text the server holds now (the project made current first).
    std::optional<FileEdits> fixFile(const std::string& path);

    Context* const context;
    // The command's answer, for the first run (the one "Continue" starts answers nothing).
    std::unique_ptr<support::JSON::Exchange> answer;
    // The progress token of the current run (reset when the editor refused it).
    ProgressToken token = int32_t(0);
    const bool openOnly;
    // Fixes applied and fixes left out because they overlapped a kept one, in the last run.
    uint64_t applied = 0;
    uint64_t skipped = 0;

private:
    struct ProgressCallbacks;
    // The editor has taken what it took of the last run's edits.
    void delivered(const EditDelivery::Outcome& outcome);
};

}  // namespace compiler::provider
