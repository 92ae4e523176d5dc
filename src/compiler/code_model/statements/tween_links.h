// What completion offers inside a tween statement: the easing names wherever a tween type is being
// written, and at the end of an unfinished line the visible names, the opening bracket or the
// keyword of the next bracketed section. The walks themselves are the Tween node's; the tables
// and the line rule stand here so that they can be read and tested on their own.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "compiler/token.h"

namespace compiler::code_model {

// The easing curves of the engine's tweens, in the order completion offers them. A constant
// table: nothing is built at run time, so any thread may read it at any time.
const std::array<std::string_view, 56>& tweenTypeNames();

// The keyword that opens the section after a bracketed one, by the closed section's position
// among the children of the `tween` token: after the values (1) comes `in`, after the timeouts
// (2) `tween`, after the tween types (3) `from`. Position 0 (the target) has the empty text.
const std::array<std::string_view, 4>& tweenSectionKeywords();

// What the end of a tween statement's line offers, decided by the line's last significant token.
struct TweenLineOffer {
    enum Kind {
        Nothing,
        VisibleNames,      // the names visible at the statement, when nothing is typed; at the line end
        VisibleNamesHere,  // the same, registered at the last token itself (a "," or "[")
        Bracket,           // "[", the start of a bracketed section
        SectionKeyword,    // tweenSectionKeywords()[section]
    };
    Kind kind = Nothing;
    size_t section = 0;
};

// The rule for the tween statement `tween` (its own token) whose line ends with `last`. The
// bracketed form is told by its values: the statement's second child is an opening bracket.
TweenLineOffer tweenLineOffer(const Token& tween, const TokenPtr& last);

}  // namespace compiler::code_model
