// core::TextStyle: the layout choices of the JSON-like text forms of values (indentation, line
// breaks, spaces around separators, small math types as objects or arrays, non-text map keys).
#pragma once

#include <cstdint>

#include "core/string.h"

namespace core {

class TextStyle {
public:
    // What happens to map keys that are not text.
    enum InvalidKeys : uint32_t { ConvertKeys = 0, SkipKeys = 1, KeepKeys = 2 };
    // How vec2, vec3, vec4 and quat values are written.
    enum Structures : uint32_t { StructuresAsObjects = 0, StructuresAsArrays = 1 };
    // The bits of the `spaces` option.
    enum Spaces : uint32_t { SpaceBeforeColon = 1, SpaceAfterColon = 2, SpaceAfterComma = 4 };
    // The `new_lines` option.
    enum NewLines : uint32_t { LineFeed = 0, CarriageReturnLineFeed = 1, SingleLine = 2 };

    // The style of the outermost level. A negative indentSize indents by one tab, 1 to 8 by that
    // many spaces (more by 8); out-of-range structures and invalidKeys count as 0.
    TextStyle(int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys, uint32_t spaces);

    // The style one level deeper: the line break carries one more indentation unit.
    TextStyle nested() const;

    String indent;     // one level of indentation
    String separator;  // between two elements or two entries
    String colon;      // between a key and its value
    String newline;    // the line break and the indentation of the current level; empty on one line
    uint32_t structures = StructuresAsObjects;
    uint32_t invalidKeys = ConvertKeys;
    // Set for the compact forms: one line, no spaces, map keys all made text. That is the form of
    // every outgoing JSON-RPC message: its text is always valid JSON, so nulls and non-finite
    // reals are written null, every string is escaped as JSON requires, and colours, data and
    // XML nodes are written as JSON strings. The other forms are for people and keep the lighter
    // escaping of the display texts.
    bool strictJson = false;
};

}  // namespace core
