// compiler::TokenListInput: the grammar library's input for the token-packer passes. It walks a
// list of tokens instead of characters: a rule consumes whole tokens, a failed rule goes back to
// where it began (the library's marker), and the input is at its end when the walk has reached
// the end of the list. Included only by grammar sources and the packer.
#pragma once

#include <cstddef>

#include <tao/pegtl/internal/marker.hpp>
#include <tao/pegtl/position.hpp>
#include <tao/pegtl/rewind_mode.hpp>

#include "compiler/token.h"

namespace compiler {

class TokenListInput;

// What an action sees of its match: where the matched range begins, on which input.
class TokenActionInput {
public:
    using input_t = TokenListInput;
    using iterator_t = TokenList::const_iterator;

    TokenActionInput(const iterator_t& begin, const TokenListInput& input) noexcept : m_begin(begin), m_input(input) {}

    const iterator_t& iterator() const noexcept { return m_begin; }
    const TokenListInput& input() const noexcept { return m_input; }
    // The first token of the matched range; "Unexpected end of file" when the range begins at
    // the end of the list. The reference stays valid as long as the input's list.
    const TokenPtr& token() const;

private:
    iterator_t m_begin;
    const TokenListInput& m_input;
};

class TokenListInput {
public:
    using iterator_t = TokenList::const_iterator;
    using action_t = TokenActionInput;

    // Reads the whole of `tokens`, which must outlive the input and keep its elements in place
    // while the input reads it (appending elsewhere is fine; std::list never moves elements).
    explicit TokenListInput(const TokenList& tokens) noexcept
        : m_list(&tokens), m_current(tokens.begin()), m_end(tokens.end()) {}

    TokenListInput(const TokenListInput&) = delete;
    TokenListInput& operator=(const TokenListInput&) = delete;

    bool empty() const noexcept { return m_current == m_end; }
    // The token at the current place (an empty pointer at the end).
    const TokenPtr& current() const noexcept {
        static const TokenPtr none;
        return empty() ? none : *m_current;
    }
    void bump(std::size_t count = 1) noexcept {
        for (; count > 0 && m_current != m_end; --count) ++m_current;
    }

    const TokenList& list() const noexcept { return *m_list; }
    iterator_t begin() const noexcept { return m_list->begin(); }
    iterator_t end() const noexcept { return m_end; }
    iterator_t& iterator() noexcept { return m_current; }
    const iterator_t& iterator() const noexcept { return m_current; }

    template <tao::pegtl::rewind_mode M>
    auto mark() noexcept {
        return tao::pegtl::internal::marker<iterator_t, M>(m_current);
    }

    // The packer position of the current place (compiler::TokenPacker::currentPosition).
    tao::pegtl::position position() const;

private:
    const TokenList* m_list;
    iterator_t m_current;
    iterator_t m_end;
};

}  // namespace compiler
