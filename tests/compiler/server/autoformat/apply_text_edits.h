// Applying the formatter's protocol text edits to a text as an editor does, so that tests compare
// texts rather than edit lists. The edits are applied by the protocol's strict rule
// (`compiler/server/apply_lsp_edits.h`); a list that breaks it fails the running test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/server/apply_lsp_edits.h"
#include "support/json/lsp_core.h"

namespace testing_support {

// The text with the edits applied; the unchanged source, and a failure of the test, when the list
// is one that editors may apply differently.
inline std::string applyTextEdits(const std::string& source, const std::vector<support::JSON::LSP::TextEdit>& edits) {
    AppliedLspEdits applied = applyLspEdits(source, edits);
    if (!applied.text) {
        ADD_FAILURE() << "the text edits break the protocol's rule: " << applied.refusal;
        return source;
    }
    return std::move(*applied.text);
}

}  // namespace testing_support
