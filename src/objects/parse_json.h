// object::parseJson: a JSON text read into the system's values (maps, lists, texts, numbers,
// booleans and the caller's stand-in for JSON null).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace core {
class String;
class Var;
}  // namespace core

namespace object {

// The deepest nesting of arrays and objects that parseJson accepts. Values are destroyed and
// written out recursively, so a document nested without bound could exhaust the stack there
// even though the reader itself does not recurse.
inline constexpr uint32_t kJsonNestingLimit = 512;

// The value of the JSON text `text` (an optional UTF-8 byte-order mark is skipped). JSON null
// becomes a copy of `nullValue`; numbers take the narrowest of int32, uint32, int64 and uint64
// that holds them exactly, anything else real64. Comments, trailing commas and the literals
// NaN, Inf and Infinity are accepted. A lone surrogate escape ("\ud800" without its low half, or
// a low half alone) reads as U+FFFD; an escaped surrogate pair is its one code point. A text
// that is not valid JSON, or nests deeper than kJsonNestingLimit, is logged as one WARNING with
// the position of the fault and the text around it, and gives a null Var (type 0). Reentrant.
core::Var parseJson(const core::String& text, const core::Var& nullValue);

// What parseJson makes of a number beyond real64 (such as 1e400).
enum class HugeNumbers {
    Refused,   // the text is not read: such a number is a fault
    Infinite,  // it reads as the infinity of its sign (a zero with a huge exponent as zero), as
               // JavaScript reads it: a client's message stays readable, and answerable
};
core::Var parseJson(const core::String& text, const core::Var& nullValue, HugeNumbers hugeNumbers);

// The text of the value that `path` names in the JSON text `text` (the keys of nested objects,
// from the outermost one), as it is written there: its bytes from its first to its last, without
// the blanks and comments around it. Where an object holds a key more than once the last one
// counts, as in parseJson's values. Empty when `text` is no object that holds the path. Meant for
// a text that parseJson has read; any other text gives some part of it or nothing, never a fault.
core::String jsonValueText(const core::String& text, std::initializer_list<const char*> path);

}  // namespace object
