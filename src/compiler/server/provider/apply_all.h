// The command "applyAllCodeActions": the quick fixes of every current diagnostic (of the open
// documents, or of every reported file) at once, through the flow of workspace_command.h. Per file
// only fixes that do not overlap are kept; once the editor has applied them the user learns how
// many were applied and skipped, and may run the command again ("Continue") for the skipped ones,
// which usually fit once the others are in the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/server/provider/workspace_command.h"

namespace compiler::provider {

class ApplyAll final : public WorkspaceCommand {
public:
    ApplyAll(Context* context, bool openOnly);

private:
    // One pass over the stored reports: collect the fixes, keep the ones that do not overlap.
    // The reports inside the bodies of the files the editor has not opened exist only once those
    // are resolved: the every-file form resolves every file first.
    std::vector<FileEdits> make(const ProgressToken& token) override;
    // The fixes of one file on the text the server holds now (the project made current first).
    std::optional<FileEdits> remake(const std::string& path) override;
    // The count of the fixes the editor took, and "Continue" when some were skipped.
    void delivered(const EditDelivery::Outcome& outcome) override;
};

}  // namespace compiler::provider
