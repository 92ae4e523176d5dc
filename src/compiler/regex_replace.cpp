// Copying forms of the in-place regular-expression replacements of core::String.
#include "compiler/regex_replace.h"

namespace compiler {
namespace {

// The end position of the window in the convention of core::String's ranged operations, where
// an end of 0 is the end of the text.
int32_t windowEnd(int32_t position, int32_t length) { return length == 0 ? 0 : position + length; }

}  // namespace

core::String regexReplace(const core::String& text, const core::String& pattern, const core::String& format,
                          int32_t position, int32_t length, bool caseSensitive) {
    core::String result = text;
    result.replaceRegexInplace(pattern, format, position, windowEnd(position, length), caseSensitive);
    return result;
}

core::String regexReplaceFirst(const core::String& text, const core::String& pattern, const core::String& format,
                               int32_t position, int32_t length, bool caseSensitive) {
    core::String result = text;
    result.replaceFirstRegexInplace(pattern, format, position, windowEnd(position, length), caseSensitive);
    return result;
}

}  // namespace compiler
