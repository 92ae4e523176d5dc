// How packer passes 1 and 2 go on after a grammar error while the packer recovers (the language
// server's parse, which keeps a tree for every file): the rules that would end the pass report
// the error as the pass would and then leave out only what did not pack. A line that no item of
// its block takes, and a statement whose rules raise, are set aside as a line that fits no
// statement is (item); a block head that does not pack gives way to a placeholder, so that the
// block's body and its `end` keep their shape (recovering_head); a block whose `end` is missing
// ends where the error stands, with the `end` presumed (presuming). Without recovery each rule is
// the required rule it wraps, with its text and place. Included only by grammar sources.
#pragma once

#include <iterator>
#include <string>
#include <type_traits>

#include <tao/pegtl/apply_mode.hpp>
#include <tao/pegtl/parse_error.hpp>
#include <tao/pegtl/rewind_mode.hpp>
#include <tao/pegtl/rules.hpp>

#include "compiler/grammar_texts.h"
#include "compiler/impl/error_control.h"
#include "compiler/packer_input.h"
#include "compiler/token.h"
#include "compiler/token_packer.h"

namespace compiler::recovery {

namespace pegtl = tao::pegtl;

// The error as the pass would have reported it, once per place.
inline void report(TokenPacker& packer, const pegtl::parse_error& error) {
    const auto& positions = error.positions();
    const pegtl::position where = positions.empty() ? pegtl::position(0, 1, 0, std::string()) : positions.front();
    packer.reportGrammarError(uint32_t(where.line), uint32_t(where.column), where.source, error.message());
}

inline void report(TokenPacker& packer, const pegtl::position& where, std::string_view text) {
    packer.reportGrammarError(uint32_t(where.line), uint32_t(where.column), where.source, text);
}

inline void report(TokenPacker& packer, const pegtl::position& where, GrammarText text) {
    report(packer, where, grammarText(text));
}

// The line of `point` up to the line break of line `line` (or a later one that the undone part
// reached) is set aside, and the line break joins the current parent's noise as a statement's
// does.
inline void setAsideLine(TokenPacker& packer, const TokenPacker::RecoveryPoint& point, TokenListInput& in,
                         uint32_t line) {
    packer.setAside(point, in, packer.undoTo(point, in, line));
    if (!in.empty() && in.current()->kind == TokenKind::NewLine) {
        packer.appendNoise(in.current());
        in.bump();
    }
}

// The lines of a block that its items do not take: with Text, a line is set aside unless it ends
// the open blocks (TokenPacker::endsOpenBlock).
template <GrammarText Text>
struct block_lines {
    static constexpr GrammarText text = Text;
    static bool endsBlock(const TokenPacker& packer, const Token& token) { return packer.endsOpenBlock(token); }
};
// At the file level every line that no file statement takes is set aside.
struct file_lines {
    static constexpr GrammarText text = GrammarText::UnexpectedStatement;
    static bool endsBlock(const TokenPacker& /*packer*/, const Token& /*token*/) { return false; }
};

// One item of a block: Item (required with Required). While recovering, a grammar error inside
// Item is reported and the line set aside, and a line that Item does not take is reported with
// Lines' text and set aside, unless it ends the block: then the item fails.
template <typename Item, typename Lines, bool Required = false>
struct item {
    using rule_t = item;
    using subs_t = pegtl::type_list<Item>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        using Plain = std::conditional_t<Required, pegtl::must<Item>, Item>;
        if (A != pegtl::apply_mode::action || !packer.recovering) {
            return Control<Plain>::template match<A, M, Action, Control>(in, packer, states...);
        }
        if (in.empty()) return false;
        const TokenPacker::RecoveryPoint point = packer.recoveryPoint(in);
        try {
            if (Control<Item>::template match<A, M, Action, Control>(in, packer, states...)) return true;
        } catch (const pegtl::parse_error& error) {
            if (packer.nestingExceeded) throw;
            report(packer, error);
            setAsideLine(packer, point, in, uint32_t(error.positions().empty() ? 0 : error.positions().front().line));
            return true;
        }
        const Token& first = *in.current();
        if (Lines::endsBlock(packer, first)) return false;
        report(packer, TokenPacker::currentPosition(in), Lines::text);
        setAsideLine(packer, point, in, first.position.line());
        return true;
    }
};

// Where a recovery sets aside what did not pack: the current parent, or (pass 1) the directive
// whose line it is.
struct into_current {
    static TokenPtr of(const TokenPacker& packer) { return packer.current; }
};
struct into_directive {
    static TokenPtr of(const TokenPacker& packer) {
        return !packer.conditions.empty() && packer.conditions.back().directive ? packer.conditions.back().directive
                                                                                 : packer.root;
    }
};

// Head, required. While recovering, a grammar error inside it (or Head not matching) is
// reported, what Head built is undone, the rest of its line up to the line break is set aside
// (into Target) and Then runs there: the placeholder of what Head would have given (and the line
// break, when Head would have taken it).
template <typename Head, typename Then, typename Target = into_current>
struct recovering_head {
    using rule_t = recovering_head;
    using subs_t = pegtl::type_list<Head, Then>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        if (A != pegtl::apply_mode::action || !packer.recovering) {
            return Control<pegtl::must<Head>>::template match<A, M, Action, Control>(in, packer, states...);
        }
        const TokenPacker::RecoveryPoint point = packer.recoveryPoint(in);
        try {
            return Control<pegtl::must<Head>>::template match<A, M, Action, Control>(in, packer, states...);
        } catch (const pegtl::parse_error& error) {
            if (packer.nestingExceeded) throw;
            report(packer, error);
            const auto taken =
                packer.undoTo(point, in, uint32_t(error.positions().empty() ? 0 : error.positions().front().line));
            packer.setAside(point, in, taken, Target::of(packer));
            (void)Control<Then>::template match<A, M, Action, Control>(in, packer, states...);
            return true;
        }
    }
};

// End, a rule that raises where a block's `end` is missing. While recovering, the error is
// reported and Presume stands in for the `end` at this place, where the next line begins.
template <typename End, typename Presume>
struct presuming {
    using rule_t = presuming;
    using subs_t = pegtl::type_list<End, Presume>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        if (A != pegtl::apply_mode::action || !packer.recovering) {
            return Control<End>::template match<A, M, Action, Control>(in, packer, states...);
        }
        try {
            return Control<End>::template match<A, M, Action, Control>(in, packer, states...);
        } catch (const pegtl::parse_error& error) {
            if (packer.nestingExceeded) throw;
            report(packer, error);
            (void)Control<Presume>::template match<A, M, Action, Control>(in, packer, states...);
            return true;
        }
    }
};

// Rule, required. While recovering, where Rule does not match but what follows it is written (Ahead
// matches there), the error that Rule raises is reported and Presume stands in for Rule: a name
// not typed yet, or deleted, before the rest of its head.
template <typename Rule, typename Ahead, typename Presume>
struct presumed_before {
    using rule_t = presumed_before;
    using subs_t = pegtl::type_list<Rule, Ahead, Presume>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        if (A != pegtl::apply_mode::action || !packer.recovering) {
            return Control<pegtl::must<Rule>>::template match<A, M, Action, Control>(in, packer, states...);
        }
        if (Control<Rule>::template match<A, M, Action, Control>(in, packer, states...)) return true;
        if (!Control<pegtl::at<Ahead>>::template match<A, M, Action, Control>(in, packer, states...)) {
            Control<Rule>::raise(static_cast<const TokenListInput&>(in), packer);
        }
        report(packer, TokenPacker::currentPosition(in), Control<Rule>::message());
        return Control<Presume>::template match<A, M, Action, Control>(in, packer, states...);
    }
};

// Consumes nothing: Method(the input token before the place), the last token of a block that
// ends here. An empty pointer at the input's start.
template <void (TokenPacker::*Method)(const TokenPtr&)>
struct apply_before {
    using rule_t = apply_before;
    using subs_t = pegtl::empty_list;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... /*states*/) {
        if constexpr (A == pegtl::apply_mode::action) {
            (packer.*Method)(in.iterator() != in.begin() ? *std::prev(in.iterator()) : TokenPtr());
        }
        return true;
    }
};

}  // namespace compiler::recovery
