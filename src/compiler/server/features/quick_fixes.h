// The quick fixes: for each optional diagnostic whose rewrite is mechanical, a function of the
// analysis that reads the token tree around the diagnostic and returns the text edits that rewrite
// the code into the recommended form. The code-action provider offers one diagnostic's edits; the
// apply-all command runs every fix of every stored report. A fix only reads: when the tokens
// around the diagnostic do not have the expected shape it returns no edits. The analysis is read
// as it is, nothing resolved first: the constants' fix leaves a file whose bodies are not
// resolved alone, since it finds no links there.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/string.h"
#include "support/json/request_id.h"

namespace support::JSON::LSP {
struct Diagnostic;
struct TextEdit;
}  // namespace support::JSON::LSP

namespace compiler {

class Analysis;

namespace features {

// The record layer's array of text edits (its arrays are vectors).
using QuickFixEdits = std::vector<support::JSON::LSP::TextEdit>;

// A fix: the analysis, the path of the document, its current text (the editor's, which may be
// newer than the analysis) and the diagnostic as the editor holds it, which may be older than
// both. Its edits all apply to the current text and never overlap; edits with one start are
// insertions followed by at most one removal, as the protocol requires (an editor may otherwise
// apply a removal to the inserted text). Empty when there is nothing to fix. Main thread.
using QuickFixFunction = QuickFixEdits(const Analysis& analysis, const std::string& path, const std::string& text,
                                       const support::JSON::LSP::Diagnostic& diagnostic);
using QuickFix = QuickFixFunction*;
using QuickFixTable = std::unordered_map<core::String, QuickFix, support::JSON::StringHash>;

// The fixes by the name of the option that controls their diagnostic (the diagnostic's code),
// compared byte for byte. Built once, read-only afterwards.
const QuickFixTable& quickFixes();

// The edits of the fix that the diagnostic's code names; none for a diagnostic without a code,
// with a number for its code or with a code that names no fix.
QuickFixEdits quickFix(const Analysis& analysis, const std::string& path, const std::string& text,
                       const support::JSON::LSP::Diagnostic& diagnostic);

// The fixes, each of the signature above.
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

}  // namespace features
}  // namespace compiler
