// The eased tweens, one family of rows that two tables declare: the tween methods of `baseobj`
// and the runtime tween hooks among the global functions. An eased tween takes the rows that lead
// to the tweened value, the end value, the duration and the easing type, and comes in four forms
// after the easing type, in this order: nothing more, the three curve values, an offset into the
// tween, and both. The two tables write the same forms; what differs between them is a parameter
// of the family: the leading rows, the texts of the duration and the offset (the methods document
// both, the hooks neither), whether the tween enters script code, and the engine symbols (given
// by the hooks that take their end value by constant reference, else the rule's).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/type_library/declaration.h"

namespace type_library::eased_tweens {

// The easing type and the curve values, written alike in every eased tween.
inline constexpr ArgumentDecl kTweenType{"uint32", "tween_type", "Any of the tweener constants"};
inline constexpr ArgumentDecl kAmplitude{
    "real64", "amplitude",
    "Used in elastic and bounce, this value adjusts peak amplitude of curve. The higher the number, the "
    "higher the amplitude. Default value is 1.0."};
inline constexpr ArgumentDecl kPeriod{
    "real64", "period",
    "Used in elastic, this value adjusts period of decay of curve. A small period value will give a high "
    "frequency, a large value a small frequency. Default value is 0.3."};
inline constexpr ArgumentDecl kOvershoot{
    "real64", "overshoot",
    "Used in back. Adjusts overshoot of curve. 0 produces no overshoot, 1.70158 produces an overshoot of "
    "10%. Default value is 1.70158."};

// What a table writes its own way in all of its eased tweens: the duration row ("uint64"
// "duration") and the offset row ("uint64" "from_timepoint"), each with the table's text, and the
// rows' entersScript.
struct Style {
    ArgumentDecl duration;
    ArgumentDecl fromTimepoint;
    uint8_t entersScript = 0;
};

// The engine symbol of one form: `Stem` (the symbol up to the end value's code) followed by
// `Codes`, the codes of the form's parameters after the end value; null, the rule's symbol, when
// `Stem` is empty.
template <TypeName Stem, TypeName Codes>
inline constexpr std::array<std::string_view, 2> kSymbolParts{Stem.text, Codes.text};
template <TypeName Stem, TypeName Codes>
inline constexpr const char* kSymbol = [] {
    if constexpr (Stem.text[0] == '\0') {
        return static_cast<const char*>(nullptr);
    } else {
        return kJoined<kSymbolParts<Stem, Codes>>.data();
    }
}();

// The four forms of the method (or function) `Name` in the style `S`: the rows of `Path` at the
// indices `Step...`, an end value of type `T`, the duration and the easing type, then the form's
// own rows; with the engine symbols that `Stem` gives (see kSymbol).
template <TypeName Name, const Style& S, TypeName Stem, const ArgumentDecl* Path, TypeName T, size_t... Step>
inline constexpr MethodDecl kForms[] = {
    {.name = Name.text,
     .result = "void",
     .arguments = {Path[Step]..., {T.text, "end_value"}, S.duration, kTweenType},
     .symbol = kSymbol<Stem, "yj">,
     .entersScript = S.entersScript},
    {.name = Name.text,
     .result = "void",
     .arguments = {Path[Step]..., {T.text, "end_value"}, S.duration, kTweenType, kAmplitude, kPeriod, kOvershoot},
     .symbol = kSymbol<Stem, "yjddd">,
     .entersScript = S.entersScript},
    {.name = Name.text,
     .result = "void",
     .arguments = {Path[Step]..., {T.text, "end_value"}, S.duration, kTweenType, S.fromTimepoint},
     .symbol = kSymbol<Stem, "yjy">,
     .entersScript = S.entersScript},
    {.name = Name.text,
     .result = "void",
     .arguments = {Path[Step]..., {T.text, "end_value"}, S.duration, kTweenType, S.fromTimepoint, kAmplitude, kPeriod,
                   kOvershoot},
     .symbol = kSymbol<Stem, "yjyddd">,
     .entersScript = S.entersScript},
};

}  // namespace type_library::eased_tweens
