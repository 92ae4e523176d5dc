// The range checks of numeric literals: whether a constant held as int64, uint64, real32 or
// real64 fits a numeric target type by its value, with the cast kind it then has, and the error
// that an applied conversion reports when it does not fit.
#pragma once

#include <cstdint>

#include "compiler/object_model/items.h"

namespace core {
class String;
class Var;
}  // namespace core

namespace compiler {

class Token;

namespace code_model {

// The cast kinds a range check answers, by their place in the ordered list of cast kinds.
namespace literal_range {
enum : uint32_t { Incompatible = 0, Narrowing = 7, Widening = 9, Perfect = 11 };
}  // namespace literal_range

// What a range check says about one value and one target kind. `applies` is false when no
// check exists for the pair: the value is not held as int64, uint64, real32 or real64, or the
// target is not one of the numeric kinds 2 to 11, or it is the value's own kind; a literal
// then takes another path of its conversion.
struct LiteralRange {
    bool applies = false;
    bool fits = false;
    // The cast kind the conversion has: the pair's kind when the value fits, else Incompatible.
    uint32_t castKind = literal_range::Incompatible;
};

// The silent check of `value` against a target of kind `targetKind`. Bounds are inclusive and
// exact: integers compare as 64-bit signed or unsigned numbers, reals on their own value (so a
// real never compares against a 64-bit integer bound rounded to a real), a NaN fits nothing.
LiteralRange literalRange(const core::Var& value, uint32_t targetKind);

// The conversion of a literal's value to `target`: the pair's cast kind when the value fits,
// Incompatible when it does not or when no check applies to the pair. With `apply` true a value
// that does not fit reports the error "Constant '<value>' cannot fit into type `<target>`
// without losing bits" at `at` (the literal's token, in its own file); with `apply` false
// nothing is reported, so overload resolution can probe. Never throws for a misfit and never
// changes the literal: a caller that applies a fitting conversion stores `target` as the
// literal's type itself.
uint32_t checkLiteralRange(const core::Var& value, const object_model::TypePtr& target, bool apply, const Token& at);

// The value as the error prints it: integers in decimal, a real32 with 6 and a real64 with 15
// significant digits in general notation, "NaN", "-NaN", "Inf" or "-Inf" for the special reals.
core::String literalRangeValueText(const core::Var& value);

}  // namespace code_model
}  // namespace compiler
