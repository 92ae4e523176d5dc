// The quick fixes: for each optional diagnostic whose rewrite is mechanical, a function that reads
// the token tree of the last parse around the diagnostic and returns the text edits that rewrite
// the code into the recommended form. The code-action provider offers one diagnostic's edits; the
// apply-all command runs every fix of every stored report. A fix never changes the server: when
// the tokens around the diagnostic do not have the expected shape it returns no edits.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/server/server_ids.h"
#include "core/string.h"

namespace support::JSON::LSP {
struct Diagnostic;
struct TextEdit;
}  // namespace support::JSON::LSP

namespace compiler {

namespace provider {
class Context;
}  // namespace provider

// The record layer's array of text edits (its arrays are vectors).
using QuickFixEdits = std::vector<support::JSON::LSP::TextEdit>;

// A fix: the server's context (provider/context.h), the document (a "file:" URI as the client
// sends it, or a file path) and the diagnostic as it was published. Its edits all apply to the
// unchanged document and never overlap; edits with one start are insertions followed by at most
// one removal, as the protocol requires (an editor may otherwise apply a removal to the inserted
// text). Empty when there is nothing to fix. Main thread.
using QuickFix = std::function<QuickFixEdits(provider::Context& context, const core::String& document,
                                             const support::JSON::LSP::Diagnostic& diagnostic)>;
using QuickFixTable = std::unordered_map<core::String, QuickFix, StringHash>;

// The fixes by the name of the option that controls their diagnostic (the diagnostic's code),
// compared byte for byte. Built once, read-only afterwards.
const QuickFixTable& quickFixes();

// The fixes, each of the signature above.
using QuickFixFunction = QuickFixEdits(provider::Context& context, const core::String& document,
                                       const support::JSON::LSP::Diagnostic& diagnostic);
QuickFixFunction fixArray;
QuickFixFunction fixIncludeOnce;
QuickFixFunction fixPreIncDecOperator;
QuickFixFunction fixRedundantExplicitTweenType;
QuickFixFunction fixConstantSyntax;
QuickFixFunction fixCommaSeparatedLoop;
QuickFixFunction fixNotAllowedOverride;
QuickFixFunction fixSeparateElseIf;
QuickFixFunction fixProcedureStyleCall;
QuickFixFunction fixRedundantExplicitCast;
QuickFixFunction fixMissingOverride;

}  // namespace compiler
