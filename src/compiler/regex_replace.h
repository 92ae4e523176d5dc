// Regular-expression replacement that returns a new text: the standard library text and the
// hover texts turn documentation markup into plain text with it.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace compiler {

// `text` with every match of `pattern` (Perl syntax) in the window that starts at `position` and
// spans `length` bytes replaced by `format` (Perl format: "$1" is the first group); a length of
// 0 reaches the end of the text, so 0 and 0 cover the whole text. The input stays unchanged.
core::String regexReplace(const core::String& text, const core::String& pattern, const core::String& format,
                          int32_t position = 0, int32_t length = 0, bool caseSensitive = true);
// The same, replacing only the first match.
core::String regexReplaceFirst(const core::String& text, const core::String& pattern, const core::String& format,
                               int32_t position = 0, int32_t length = 0, bool caseSensitive = true);

}  // namespace compiler
