// The file token above each of many tokens, for the lists of places that references and
// highlights make. Token::fileName takes every parent up to the file, and each one is a cache
// miss of its own: for thousands of uses that is most of the answer's time. The uses come body by
// body, so a walk keeps the parents it passed, and the next walk ends at the first parent found
// among them. That parent is recognised by its owner, without taking it: a token's parent link is
// the parent's own weak reference (Token::weak_from_this), so the same owner means the same token.
#pragma once

#include <memory>
#include <vector>

#include "compiler/token.h"

namespace compiler {

class TokenFiles {
public:
    // The file token that `token` lies below (the token itself when it is one), where
    // Token::fileName would find it, or null when the parent chain ends before a file. The
    // result stays valid while its tree does.
    const Token* fileOf(const Token& token) {
        if (token.kind == TokenKind::File) return &token;
        m_walk.clear();
        const Token* at = &token;
        while (true) {
            for (size_t known = 0; known < m_passed.size(); ++known) {
                if (sameOwner(at->parent, m_passed[known])) {
                    m_walk.insert(m_walk.end(), m_passed.begin() + known, m_passed.end());
                    m_passed.swap(m_walk);
                    return m_file;
                }
            }
            TokenPtr parent = at->parent.lock();
            if (!parent) {
                m_file = nullptr;
                break;
            }
            at = parent.get();
            m_walk.push_back(std::move(parent));
            if (at->kind == TokenKind::File) {
                m_file = at;
                break;
            }
        }
        m_passed.swap(m_walk);
        return m_file;
    }

private:
    static bool sameOwner(const std::weak_ptr<Token>& link, const TokenPtr& token) {
        return !link.owner_before(token) && !token.owner_before(link);
    }

    // The parents that the last walk passed, from the nearest up, all below m_file (held, so that
    // no other token can take an owner's place), and the walk under way.
    std::vector<TokenPtr> m_passed;
    std::vector<TokenPtr> m_walk;
    const Token* m_file = nullptr;
};

}  // namespace compiler
