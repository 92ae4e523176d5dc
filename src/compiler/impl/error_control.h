// compiler::ErrorControl: the PEGTL control class of every grammar of the compiler. It behaves
// like PEGTL's normal control except when a required rule fails: the parse error it throws carries
// exactly the rule's text (compiler/grammar_texts.h) and one position, the place where the
// required rule was attempted. Only grammar sources (and their tests) include this header.
#pragma once

#include <string>

#include <tao/pegtl/normal.hpp>
#include <tao/pegtl/parse_error.hpp>
#include <tao/pegtl/position.hpp>
#include <tao/pegtl/rewind_mode.hpp>

#include "compiler/grammar_texts.h"

namespace compiler {

// The position a parse error reports for an input: the input's own position(). For text inputs
// that is PEGTL's position; the packer's input over tokens (compiler::TokenListInput) answers
// with TokenPacker::currentPosition, the token it stands at (the last token at the end).
template <typename Input>
struct ErrorPosition {
    static tao::pegtl::position of(const Input& in) { return in.position(); }
};

template <typename Rule>
struct ErrorControl : tao::pegtl::normal<Rule> {
    // The rule's text, made on the first raise of the rule and shared by every later one.
    static const std::string& message() {
        static const std::string text(grammarText(RuleText<Rule>::value));
        return text;
    }

    template <typename Input, typename... States>
    [[noreturn]] static void raise(const Input& in, States&&... /*states*/) {
        throw tao::pegtl::parse_error(message(), ErrorPosition<Input>::of(in));
    }

    // PEGTL lets a required rule that fails stop anywhere inside its match; here every rule that
    // fails goes back to where it began, so an error points at the start of what was required.
    template <tao::pegtl::apply_mode A, tao::pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename Input, typename... States>
    [[nodiscard]] static bool match(Input& in, States&&... states) {
        constexpr auto mode = M == tao::pegtl::rewind_mode::dontcare ? tao::pegtl::rewind_mode::required : M;
        return tao::pegtl::normal<Rule>::template match<A, mode, Action, Control>(in, states...);
    }
};

}  // namespace compiler
