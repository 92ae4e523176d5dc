#include "compiler/object_model/outline_pairs.h"

#include <algorithm>
#include <vector>

#include "compiler/object_model/structure_blocks.h"

namespace compiler {
namespace {

// The same place in its line; the lines are paired apart.
bool samePlace(const TokenPosition& a, const TokenPosition& b) {
    return a.byteInLine == b.byteInLine && a.column == b.column && a.byteLength == b.byteLength &&
           a.utf16Length == b.utf16Length && a.linePieces.size() == b.linePieces.size();
}

// The same token, with as many children unless `anyChildren`.
bool sameToken(const Token& a, const Token& b, bool anyChildren = false) {
    if (a.kind != b.kind || a.id != b.id || a.synthetic != b.synthetic || a.builtIn != b.builtIn ||
        a.missing != b.missing || a.skipped != b.skipped || a.sourceText != b.sourceText ||
        (!anyChildren && a.children.size() != b.children.size()) || a.roles.size() != b.roles.size() ||
        !samePlace(a.position, b.position))
        return false;
    // A token the parse made without text (a presumed name, a folded value) is known by its value.
    return !a.sourceText.empty() || a.value == b.value;
}

// What a carry may take of a file's root on its own, when it changed, came or went.
enum class Apart : uint8_t {
    None,
    Method,     // a global method whose body declares nothing
    Constant,   // a global constant
    Statement,  // a statement that the structure walk finds no declaration in, and no directive
};

// A member of a class's block that a carry may declare anew: a method whose body declares
// nothing, a property or a constant.
bool apartMember(const TokenPtr& child) {
    if (child && (child->isKeyword(KeywordId::Property) || child->isKeyword(KeywordId::Constant))) return true;
    const TokenPtr* body = child ? methodBodyOf(*child) : nullptr;
    return body && !declaresBelow(**body);
}

// Whether `child` is the block of the class that `declaration` declares.
bool classBlock(const Token& declaration, const TokenPtr& child) {
    return declaration.isKeyword(KeywordId::Define) && child && child == declaration.children.back() &&
           child->kind == TokenKind::Body;
}

Apart apartKind(const Token& root, const TokenPtr& child) {
    if (root.kind != TokenKind::File || !child) return Apart::None;
    if (const TokenPtr* body = methodBodyOf(*child)) return declaresBelow(**body) ? Apart::None : Apart::Method;
    if (child->isKeyword(KeywordId::Constant)) return Apart::Constant;
    if (child->isKeyword(KeywordId::HashInclude) || isDeclarationKeyword(*child)) return Apart::None;
    return !isStructureBlock(*child) || !declaresBelow(*child) ? Apart::Statement : Apart::None;
}

class Pairing {
public:
    Pairing(OutlinePairs& pairs, const RespelledDeclarations* respelled) : m_pairs(pairs), m_respelled(respelled) {}

    bool pair(const TokenPtr& a, const TokenPtr& b) {
        if (!a || !b) return !a && !b;
        // An old declaration respelled in place is no counterpart of anything: it is set apart.
        if (m_respelled && m_respelled->count(a.get())) return false;
        const auto [entry, added] = m_pairs.tokens.emplace(a.get(), b);
        // A token met twice (a role that names a child) pairs with the same counterpart.
        if (!added) return entry->second == b;
        if (!sameToken(*a, *b) || !pairLines(*a, *b)) return false;
        noteLines(*a, *b);
        if (const TokenPtr* oldBody = methodBodyOf(*a)) {
            const TokenPtr* newBodyOf = methodBodyOf(*b);
            if (!newBodyOf) return false;
            const TokenPtr& newBody = *newBodyOf;
            // The header as any tokens, the body as one when the walk finds no declaration in it.
            for (size_t index = 0; index + 1 < a->children.size(); ++index) {
                if (!pair(childAt(a, index), childAt(b, index))) return false;
            }
            if (!pairRoles(*a, *b)) return false;
            if (!declaresBelow(**oldBody) && !declaresBelow(*newBody)) {
                m_pairs.tokens.emplace(oldBody->get(), newBody);
                m_pairs.bodies.emplace_back(*oldBody, newBody);
                return true;
            }
            return pair(*oldBody, newBody);
        }
        auto left = a->children.begin();
        for (auto right = b->children.begin(); right != b->children.end(); ++left, ++right) {
            // Tried apart first, so that one that differs leaves nothing in the pairs.
            const Apart kind = apartKind(*a, *left);
            if (kind != Apart::None && kind == apartKind(*b, *right) && !alike(*left, *right)) {
                if (kind == Apart::Method) m_pairs.redeclared.emplace_back(*left, *right);
                if (kind == Apart::Constant) m_pairs.redefined.emplace_back(*left, *right);
                if (kind == Apart::Statement) {
                    m_pairs.statements.emplace_back(*left, *right);
                    m_pairs.tokens.emplace(left->get(), *right);
                }
                continue;
            }
            if (classBlock(*a, *left) && *right) {
                if (!pairMembers(a, *left, *right)) return false;
                continue;
            }
            if (!pair(*left, *right)) return false;
        }
        return pairRoles(*a, *b);
    }

    // The blocks of a class's two declarations: member by member, a member a carry may declare
    // anew (apartMember) set apart where it differs, or (their numbers differ) around one stretch
    // of such members that came and went.
    bool pairMembers(const TokenPtr& declaration, const TokenPtr& a, const TokenPtr& b) {
        const auto [entry, added] = m_pairs.tokens.emplace(a.get(), b);
        if (!added) return entry->second == b;
        if (!sameToken(*a, *b, true) || !pairLines(*a, *b)) return false;
        noteLines(*a, *b);
        const TokenList& before = a->children;
        const TokenList& after = b->children;
        if (before.size() == after.size()) {
            for (size_t index = 0; index < before.size(); ++index) {
                if (apartMember(before[index]) && apartMember(after[index]) && !alike(before[index], after[index])) {
                    m_pairs.members.push_back({declaration, before[index], after[index]});
                    continue;
                }
                if (!pair(before[index], after[index])) return false;
            }
            return pairRoles(*a, *b);
        }
        const auto [head, tail] = alikeEnds(before, after);
        for (size_t index = head; index + tail < before.size(); ++index) {
            if (!apartMember(before[index])) return false;
            m_pairs.members.push_back({declaration, before[index], TokenPtr()});
        }
        for (size_t index = head; index + tail < after.size(); ++index) {
            if (!apartMember(after[index])) return false;
            m_pairs.members.push_back({declaration, TokenPtr(), after[index]});
        }
        return pairEnds(before, after, head, tail) && pairRoles(*a, *b);
    }

    // A root whose children differ in number: the children before and after one stretch pair
    // one to one, and the stretch holds only what a carry takes apart, on both sides.
    bool pairAround(const TokenPtr& a, const TokenPtr& b) {
        if (a->kind != TokenKind::File || !sameToken(*a, *b, true)) return false;
        m_pairs.tokens.emplace(a.get(), b);
        if (!pairLines(*a, *b)) return false;
        noteLines(*a, *b);
        const TokenList& before = a->children;
        const TokenList& after = b->children;
        const auto [head, tail] = alikeEnds(before, after);
        for (size_t index = head; index + tail < before.size(); ++index) {
            if (apartKind(*a, before[index]) == Apart::None) return false;
            m_pairs.removed.push_back(before[index]);
        }
        for (size_t index = head; index + tail < after.size(); ++index) {
            if (apartKind(*b, after[index]) == Apart::None) return false;
            m_pairs.added.push_back(after[index]);
        }
        return pairEnds(before, after, head, tail) && pairRoles(*a, *b);
    }

private:
    // How many children at the start and at the end of two lists are alike, one to one.
    std::pair<size_t, size_t> alikeEnds(const TokenList& before, const TokenList& after) {
        size_t head = 0;
        while (head < before.size() && head < after.size() && alike(before[head], after[head])) ++head;
        size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               alike(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
            ++tail;
        return {head, tail};
    }

    // The `head` children at the start and the `tail` at the end pair one to one.
    bool pairEnds(const TokenList& before, const TokenList& after, size_t head, size_t tail) {
        for (size_t index = 0; index < head; ++index) {
            if (!pair(before[index], after[index])) return false;
        }
        for (size_t index = 1; index <= tail; ++index) {
            if (!pair(before[before.size() - index], after[after.size() - index])) return false;
        }
        return true;
    }

    // Whether two tokens pair, tried apart: the pairs are left as they were either way.
    bool alike(const TokenPtr& a, const TokenPtr& b) const {
        OutlinePairs apart;
        return Pairing(apart, m_respelled).pair(a, b);
    }

    bool pairRoles(const Token& a, const Token& b) {
        auto left = a.roles.begin();
        for (auto right = b.roles.begin(); right != b.roles.end(); ++left, ++right) {
            if (left->first != right->first || !pair(left->second, right->second)) return false;
        }
        return true;
    }

    // The lines a token covers pair with those of its counterpart, one to one.
    bool pairLines(const Token& a, const Token& b) {
        const uint32_t first = a.position.line();
        const uint32_t now = b.position.line();
        const size_t covered = a.position.linePieces.empty() ? 1 : a.position.linePieces.size();
        for (uint32_t line = 0; line < covered; ++line) {
            const auto [old, added] = m_pairs.lines.emplace(first + line, now + line);
            if (!added && old->second != now + line) return false;
            const auto [back, backAdded] = m_newLines.emplace(now + line, first + line);
            if (!backAdded && back->second != first + line) return false;
        }
        return true;
    }

    void noteLines(const Token& a, const Token& b) {
        if (m_pairs.oldLines) return;
        const SourceLine* oldLine = a.position.lineRef.record();
        const SourceLine* newLine = b.position.lineRef.record();
        if (oldLine && newLine) {
            m_pairs.oldLines = oldLine->table();
            m_pairs.newLines = newLine->table();
        }
    }

    OutlinePairs& m_pairs;
    const RespelledDeclarations* m_respelled;
    // By each new line of the outline, the old one.
    std::unordered_map<uint32_t, uint32_t> m_newLines;
};

}  // namespace

size_t textLines(const TokenPtr& root) {
    if (!root) return 0;
    for (const TokenPtr& child : root->children) {
        if (!child) continue;
        if (const SourceLine* line = child->position.lineRef.record()) return line->table()->size();
    }
    return 0;
}

namespace {

// The pairs one way: child by child, or around one stretch of the root's children.
std::optional<OutlinePairs> pairOneWay(const TokenPtr& oldRoot, const TokenPtr& newRoot, bool around,
                                       const RespelledDeclarations* respelled) {
    OutlinePairs pairs;
    Pairing pairing(pairs, respelled);
    if (around ? !pairing.pairAround(oldRoot, newRoot) : !pairing.pair(oldRoot, newRoot)) return std::nullopt;
    // The lines keep their order: a token never moves past another.
    std::vector<std::pair<uint32_t, uint32_t>> order(pairs.lines.begin(), pairs.lines.end());
    std::sort(order.begin(), order.end());
    for (size_t index = 1; index < order.size(); ++index) {
        if (order[index].second <= order[index - 1].second) return std::nullopt;
    }
    pairs.path = newRoot->valueText();
    return pairs;
}

}  // namespace

std::optional<OutlinePairs> pairOutlines(const TokenPtr& oldRoot, const TokenPtr& newRoot,
                                         const RespelledDeclarations* respelled) {
    if (!oldRoot || !newRoot) return std::nullopt;
    // As many children: child by child first, then (one came where another went) around them.
    if (oldRoot->children.size() == newRoot->children.size()) {
        if (std::optional<OutlinePairs> pairs = pairOneWay(oldRoot, newRoot, false, respelled)) return pairs;
    }
    return pairOneWay(oldRoot, newRoot, true, respelled);
}

}  // namespace compiler
