// compiler::PlacedTokens: a view of the tokens the object model holds beside the parse's trees
// that the edits taken in place move with the parse's tokens: the stand-ins of its rewrites, the
// declarations of the generated methods and `___main`'s declaration. It points into the model's
// own tables (ObjectModel::placedTokens) and copies none of them, so it is valid while the model
// is and reads nothing else; an empty view stands for no model.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace compiler {

class Token;

class PlacedTokens {
public:
    using TokenPtr = std::shared_ptr<Token>;
    using Rewrites = std::unordered_map<const Token*, TokenPtr>;
    // By a class's declaration, the declarations of its generated methods (a share of the class
    // that holds them).
    using Generated = std::unordered_map<const Token*, std::shared_ptr<const std::vector<TokenPtr>>>;

    PlacedTokens() = default;
    PlacedTokens(const Rewrites& rewrites, const Generated& generated, const TokenPtr& main)
        : m_rewrites(&rewrites), m_generated(&generated), m_main(&main) {}

    // Calls `each` with every token of the view (never null), the stand-ins first, until it
    // returns false; false then.
    template <class Each>
    bool forEach(Each&& each) const {
        if (m_rewrites)
            for (const auto& [replaced, standIn] : *m_rewrites)
                if (standIn && !each(standIn)) return false;
        if (m_generated)
            for (const auto& [declaration, generated] : *m_generated)
                if (generated)
                    for (const TokenPtr& token : *generated)
                        if (token && !each(token)) return false;
        return !m_main || !*m_main || each(*m_main);
    }
    bool empty() const {
        return forEach([](const TokenPtr&) { return false; });
    }

private:
    const Rewrites* m_rewrites = nullptr;
    const Generated* m_generated = nullptr;
    const TokenPtr* m_main = nullptr;
};

}  // namespace compiler
