// compiler::Token: the tree (children, noise, roles), the swaps that put made-up tokens in the
// place of source tokens, position queries and the flat token sequence.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

#include "compiler/token.h"

namespace compiler {
namespace {

bool startsEarlier(const Token& candidate, const Token& current) {
    if (candidate.position.line() != current.position.line()) return candidate.position.line() < current.position.line();
    return candidate.position.column < current.position.column;
}

bool endsLater(const Token& candidate, const Token& current) {
    if (candidate.position.line() != current.position.line()) return candidate.position.line() > current.position.line();
    return candidate.position.column + candidate.position.utf16Length >
           current.position.column + current.position.utf16Length;
}

// Every token directly below `token` in the order children, roles (name order), noise.
template <typename Visit>
void forEachOwned(Token& token, Visit&& visit) {
    for (const TokenPtr& child : token.children) visit(child);
    for (const auto& [name, role] : token.roles) visit(role);
    for (const TokenPtr& item : token.noise) visit(item);
}

// The non-synthetic token of the subtree that is extreme by `better`.
TokenPtr extremeToken(Token& token, TokenPtr (Token::*recurse)(), bool (*better)(const Token&, const Token&)) {
    TokenPtr result = token.synthetic ? TokenPtr() : token.shared_from_this();
    forEachOwned(token, [&](const TokenPtr& owned) {
        if (!owned || owned->kind == TokenKind::File) return;
        TokenPtr candidate = ((*owned).*recurse)();
        if (candidate && (!result || better(*candidate, *result))) result = std::move(candidate);
    });
    return result;
}

void adopt(const TokenList& list, const TokenPtr& owner) {
    for (const TokenPtr& token : list) {
        if (token) token->parent = owner;
    }
}

void adopt(const TokenRoles& roles, const TokenPtr& owner) {
    for (const auto& [name, token] : roles) {
        if (token) token->parent = owner;
    }
}

// Moves `count` shared pointers from `from` to `to` (the ranges may overlap), leaving the places
// they came from raw memory. In the standard libraries this builds with, a shared pointer is two
// plain pointers that point nowhere into itself, so its bytes moved are the pointer moved: a long
// list (a file token's noise) makes room in the middle at the speed of one memory move, not one
// pointer at a time. Elsewhere each pointer is moved and its old place destroyed.
void relocate(TokenPtr* to, TokenPtr* from, size_t count) {
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
    static_assert(sizeof(TokenPtr) == 2 * sizeof(void*), "a shared pointer is an object and a control block pointer");
    if (count > 0) std::memmove(static_cast<void*>(to), static_cast<const void*>(from), count * sizeof(TokenPtr));
#else
    auto move = [&](size_t index) {
        new (to + index) TokenPtr(std::move(from[index]));
        from[index].~TokenPtr();
    };
    if (to < from) {
        for (size_t index = 0; index < count; ++index) move(index);
    } else {
        for (size_t index = count; index > 0; --index) move(index - 1);
    }
#endif
}

// A weak reference to a token that must be owned by a shared pointer, as the tree operations
// require (bad_weak_ptr otherwise, like shared_from_this). Cheaper than locking a shared one:
// the links it sets are weak anyway.
std::weak_ptr<Token> ownedSelf(Token& token) {
    std::weak_ptr<Token> self = token.weak_from_this();
    if (self.expired()) throw std::bad_weak_ptr();
    return self;
}

}  // namespace

// --- token lists ---

TokenList::TokenList(std::initializer_list<TokenPtr> items) {
    reserve(items.size());
    for (const TokenPtr& token : items) emplace_back(token);
}

TokenList::TokenList(const TokenList& other) {
    reserve(other.size());
    for (const TokenPtr& token : other) emplace_back(token);
}

TokenList& TokenList::operator=(const TokenList& other) {
    if (this != &other) {
        TokenList copy(other);
        swap(copy);
    }
    return *this;
}

void TokenList::clear() noexcept {
    if (!m_block) return;
    // Items are let go from the back, as a vector does. Freeing a large tree waits on memory more
    // than it computes, so the next item's token is fetched while this one is let go.
    TokenPtr* const items = m_block->items();
    for (uint32_t at = m_block->size; at > 0; --at) {
        if (at > 1) __builtin_prefetch(items[at - 2].get(), 1);
        items[at - 1].~TokenPtr();
    }
    ::operator delete(static_cast<void*>(m_block));
    m_block = nullptr;
}

void TokenList::grow(size_t count) {
    // 1, 3, 7, 15 ... items: with the 8-byte header each block fills an allocation class of the
    // usual allocators.
    const size_t capacity = std::max(count, 2 * this->capacity() + 1);
    if (capacity > UINT32_MAX) throw std::length_error("token list too long");
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + capacity * sizeof(TokenPtr)));
    block->size = 0;
    block->capacity = static_cast<uint32_t>(capacity);
    if (m_block) {
        relocate(block->items(), m_block->items(), m_block->size);
        block->size = m_block->size;
        ::operator delete(static_cast<void*>(m_block));
    }
    m_block = block;
}

TokenList::iterator TokenList::insert(const_iterator position, TokenPtr token) {
    const size_t at = empty() ? 0 : static_cast<size_t>(position - begin());
    if (size() == capacity()) grow(size() + 1);
    TokenPtr* const place = m_block->items() + at;
    relocate(place + 1, place, m_block->size - at);
    new (place) TokenPtr(std::move(token));
    ++m_block->size;
    return place;
}

TokenList::iterator TokenList::insert(const_iterator position, const_iterator first, const_iterator last) {
    const size_t at = empty() ? 0 : static_cast<size_t>(position - begin());
    const size_t count = static_cast<size_t>(last - first);
    if (count == 0) return begin() + at;
    reserve(size() + count);
    TokenPtr* const place = m_block->items() + at;
    relocate(place + count, place, m_block->size - at);
    // Copying a shared pointer cannot throw either.
    for (size_t made = 0; made < count; ++made) new (place + made) TokenPtr(first[made]);
    m_block->size += static_cast<uint32_t>(count);
    return place;
}

TokenList::iterator TokenList::erase(const_iterator first, const_iterator last) {
    if (first == last) return begin() + (first - cbegin());
    iterator from = begin() + (first - cbegin());
    iterator to = begin() + (last - cbegin());
    for (iterator item = from; item != to; ++item) item->~TokenPtr();
    relocate(from, to, static_cast<size_t>(end() - to));
    m_block->size -= static_cast<uint32_t>(to - from);
    return from;
}

bool operator==(const TokenList& a, const TokenList& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

// --- tree ---

const TokenRoles::Map& TokenRoles::emptyMap() {
    static const Map empty;
    return empty;
}

void Token::appendChild(const TokenPtr& token) {
    std::weak_ptr<Token> self = ownedSelf(*this);
    children.push_back(token);
    if (token) token->parent = std::move(self);
}

void Token::prependChild(const TokenPtr& token) {
    std::weak_ptr<Token> self = ownedSelf(*this);
    children.insert(children.begin(), token);
    if (token) token->parent = std::move(self);
}

void Token::appendNoise(const TokenPtr& token) {
    std::weak_ptr<Token> self = ownedSelf(*this);
    noise.push_back(token);
    if (token) token->parent = std::move(self);
}

void Token::setRole(const std::string& name, const TokenPtr& token) {
    std::weak_ptr<Token> self = ownedSelf(*this);
    roles[name] = token;
    if (token) token->parent = std::move(self);
}

TokenPtr Token::findRole(const std::string& name) const {
    const auto found = roles.find(name);
    return found != roles.end() ? found->second : TokenPtr();
}

TokenPtr Token::removeChild(TokenList::const_iterator at) {
    TokenPtr child = *at;
    children.erase(at);
    if (child) child->parent.reset();
    return child;
}

TokenPtr Token::popChild() { return children.empty() ? TokenPtr() : removeChild(std::prev(children.end())); }

TokenPtr Token::popFrontChild() { return children.empty() ? TokenPtr() : removeChild(children.begin()); }

TokenPtr& Token::lastChild() { return children.back(); }

void Token::transferRolesAndNoise(const TokenPtr& target) {
    shared_from_this();  // the same ownership rule as the other tree operations
    // Onto itself there is nothing to move (and appending to the noise being walked would never end).
    if (target.get() == this) return;
    for (const auto& [name, role] : roles) target->setRole(name, role);
    roles.clear();
    if (noise.empty()) return;
    // The pointers move as they are; only the parent links change.
    const std::weak_ptr<Token> owner = ownedSelf(*target);
    for (const TokenPtr& item : noise) {
        if (item) item->parent = owner;
    }
    if (target->noise.empty()) {
        target->noise.swap(noise);
    } else {
        target->noise.insert(target->noise.end(), noise.begin(), noise.end());
        noise.clear();
    }
}

void Token::forEach(const std::function<void(const TokenPtr&)>& callback) {
    if (!callback) throw std::bad_function_call();
    callback(shared_from_this());
    // Copies of the lists, so that a callback may rearrange what it visits.
    const TokenList childList = children;
    for (const TokenPtr& child : childList) {
        if (child) child->forEach(callback);
    }
    const TokenList noiseList = noise;
    for (const TokenPtr& item : noiseList) {
        if (item) item->forEach(callback);
    }
    const auto roleMap = roles;
    for (const auto& [name, role] : roleMap) {
        if (role) role->forEach(callback);
    }
}

void Token::swapContents(const TokenPtr& other, bool withSubtrees) {
    TokenPtr self = shared_from_this();
    if (!other || other.get() == this) return;
    Token& that = *other;

    // The id follows the kind where it has a meaning.
    const auto hasId = [](uint32_t k) { return k == TokenKind::Operator || k == TokenKind::Keyword; };
    const uint32_t ownId = id;
    const bool ownHasId = hasId(kind);
    if (hasId(that.kind)) id = that.id;
    if (ownHasId) that.id = ownId;
    std::swap(kind, that.kind);

    std::swap(value, that.value);
    std::swap(sourceText, that.sourceText);
    std::swap(position, that.position);
    std::swap(synthetic, that.synthetic);
    // Bit-fields, exchanged one by one.
    const bool ownBuiltIn = builtIn, ownMissing = missing, ownSkipped = skipped;
    builtIn = that.builtIn;
    missing = that.missing;
    skipped = that.skipped;
    that.builtIn = ownBuiltIn;
    that.missing = ownMissing;
    that.skipped = ownSkipped;
    std::swap(highlightKind, that.highlightKind);

    if (withSubtrees) {
        std::swap(children, that.children);
        std::swap(roles, that.roles);
        std::swap(noise, that.noise);
        adopt(children, self);
        adopt(roles, self);
        adopt(noise, self);
        adopt(that.children, other);
        adopt(that.roles, other);
        adopt(that.noise, other);
    }

    // Each object moves to the other's place in the flat sequence, so the sequence still lists
    // the same contents in the same order.
    const TokenPtr ownPrev = prevToken.lock();
    const TokenPtr ownNext = nextToken.lock();
    const TokenPtr otherPrev = that.prevToken.lock();
    const TokenPtr otherNext = that.nextToken.lock();
    // Links two places of the sequence; an empty side clears the other's link.
    const auto link = [](const TokenPtr& first, const TokenPtr& second) {
        if (first) first->nextToken = second;
        if (second) second->prevToken = first;
    };
    if (ownNext == other) {
        // this, other  ->  other, this
        link(ownPrev, other);
        link(other, self);
        link(self, otherNext);
    } else if (otherNext == self) {
        // other, this  ->  this, other
        link(otherPrev, self);
        link(self, other);
        link(other, ownNext);
    } else {
        link(otherPrev, self);
        link(self, otherNext);
        link(ownPrev, other);
        link(other, ownNext);
    }

    std::swap(construct, that.construct);
}

void Token::swapAndKeepAsNoise(const TokenPtr& other, bool withSubtrees) {
    swapContents(other, withSubtrees);
    appendNoise(other);
}

void Token::swapAndKeepAsRole(const std::string& name, const TokenPtr& other, bool withSubtrees) {
    swapContents(other, withSubtrees);
    setRole(name, other);
}

// --- positions ---

TokenPtr Token::firstToken() { return extremeToken(*this, &Token::firstToken, startsEarlier); }

TokenPtr Token::lastToken() { return extremeToken(*this, &Token::lastToken, endsLater); }

TokenPtr Token::realToken() {
    if (!synthetic) return shared_from_this();
    for (const TokenList* list : {&children, &noise}) {
        for (const TokenPtr& token : *list) {
            if (!token) continue;
            if (TokenPtr found = token->realToken()) return found;
        }
    }
    for (const auto& [name, role] : roles) {
        if (!role) continue;
        if (TokenPtr found = role->realToken()) return found;
    }
    return TokenPtr();
}

// --- flat sequence ---

void Token::setNext(const TokenPtr& token) {
    std::weak_ptr<Token> self = ownedSelf(*this);
    nextToken = token;
    if (token) token->prevToken = std::move(self);
}

TokenPtr Token::findNext(const TokenPredicate& predicate) const {
    for (TokenPtr token = nextToken.lock(); token; token = token->nextToken.lock()) {
        if (predicate(token)) return token;
    }
    return TokenPtr();
}

TokenPtr Token::findPrevious(const TokenPredicate& predicate) const {
    for (TokenPtr token = prevToken.lock(); token; token = token->prevToken.lock()) {
        if (predicate(token)) return token;
    }
    return TokenPtr();
}

TokenPtr Token::nextSignificant() const {
    return findNext([](const TokenPtr& token) {
        return token->kind != TokenKind::Comment && token->kind != TokenKind::Whitespace;
    });
}

TokenPtr Token::previousSignificant() const {
    return findPrevious([](const TokenPtr& token) {
        return token->kind != TokenKind::Comment && token->kind != TokenKind::Whitespace;
    });
}

TokenPtr Token::lineEnd(const TokenPtr& token) {
    TokenPtr current = token;
    while (current && current->nextToken.expired()) {
        TokenPtr parent = current->parent.lock();
        if (!parent) break;
        current = std::move(parent);
    }
    if (!current || current->kind == TokenKind::NewLine) return current;
    return current->findNext([](const TokenPtr& candidate) { return candidate->kind == TokenKind::NewLine; });
}

void Token::markDisabled() {
    highlightKind = HighlightKind::Disabled;
    for (TokenPtr token = prevToken.lock(); token && token->highlightKind == HighlightKind::Whitespace;
         token = token->prevToken.lock()) {
        token->highlightKind = HighlightKind::Disabled;
    }
    for (TokenPtr token = nextToken.lock(); token && token->highlightKind == HighlightKind::Whitespace;
         token = token->nextToken.lock()) {
        token->highlightKind = HighlightKind::Disabled;
    }
}

}  // namespace compiler
