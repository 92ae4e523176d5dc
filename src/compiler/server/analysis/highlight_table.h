// The highlight kinds that the resolution of the method bodies gives tokens in the editor in place
// of the tokenizer's (a name found to be a type, a constant, a global or member variable, or a
// method that calls dispatch to), by token identity: the parse's tokens keep their own kinds.
// Owned by one analysis, changed only on its thread.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "compiler/token.h"

namespace compiler {

class HighlightTable {
public:
    // The kind the editor shows for `token`: the last one set for it, else its own.
    uint16_t kindOf(const Token& token) const {
        if (m_kinds.empty()) return token.highlightKind;
        const auto found = m_kinds.find(&token);
        return found != m_kinds.end() ? found->second.kind : token.highlightKind;
    }
    // Shows `token` as `kind` from now on; the table holds the token while it has an entry.
    void set(const TokenPtr& token, uint16_t kind) {
        if (token) m_kinds.insert_or_assign(token.get(), Entry{token, kind});
    }
    size_t size() const { return m_kinds.size(); }
    void clear() { m_kinds.clear(); }

private:
    struct Entry {
        TokenPtr token;
        uint16_t kind = 0;
    };
    std::unordered_map<const Token*, Entry> m_kinds;
};

}  // namespace compiler
