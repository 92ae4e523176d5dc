// compiler::tokenTreeFingerprint: one walk over a parse's tokens, hashing their fields and links.
#include "compiler/token_fingerprint.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/token.h"

namespace compiler {
namespace {

constexpr uint64_t kOffset = 0xcbf29ce484222325ull;

class Fingerprint {
public:
    // Links are hashed by the places of the tokens they name in the walk (so that another parse
    // of the same text gives the same), or by the tokens themselves.
    explicit Fingerprint(bool byIdentity = false) : m_byIdentity(byIdentity) {}

    uint64_t of(const Token& file) {
        walk(file);
        uint64_t hash = kOffset;
        for (const Token* token : m_order)
            for (const uint64_t part : digestOf(*token).parts) mix(hash, part);
        return hash;
    }

    // By identity: the tree's tokens in its order (a lexeme of the chain is among them, as every
    // parse's tree holds its chain), a token held twice met twice; no table of places is needed.
    std::vector<TokenDigest> digests(const Token& file) {
        std::vector<TokenDigest> all;
        std::vector<const Token*> pending{&file};
        while (!pending.empty()) {
            const Token* token = pending.back();
            pending.pop_back();
            if (!token) continue;
            all.push_back(digestOf(*token));
            for (const auto& [name, role] : token->roles) pending.push_back(role.get());
            for (size_t index = token->noise.size(); index-- > 0;) pending.push_back(token->noise[index].get());
            for (size_t index = token->children.size(); index-- > 0;) pending.push_back(token->children[index].get());
        }
        return all;
    }

    const std::vector<const Token*>& order() const { return m_order; }

private:
    void walk(const Token& file) {
        reach(&file);
        for (TokenPtr token = file.nextToken.lock(); token; token = token->nextToken.lock()) reach(token.get());
    }

    // The token's place in the walk, reaching it (and what it holds) on first sight.
    void reach(const Token* root) {
        std::vector<const Token*> pending{root};
        while (!pending.empty()) {
            const Token* token = pending.back();
            pending.pop_back();
            if (!token || !m_places.emplace(token, m_order.size()).second) continue;
            m_order.push_back(token);
            // Reversed, so that the walk takes the children in their order.
            for (const auto& [name, role] : token->roles) pending.push_back(role.get());
            for (size_t index = token->noise.size(); index-- > 0;) pending.push_back(token->noise[index].get());
            for (size_t index = token->children.size(); index-- > 0;) pending.push_back(token->children[index].get());
        }
    }

    uint64_t placeOf(const Token* token) const {
        if (!token) return 0;
        if (m_byIdentity) return reinterpret_cast<uintptr_t>(token);
        const auto found = m_places.find(token);
        // A link to a token the walk does not reach (one the model made) counts by itself.
        return found == m_places.end() ? ~uint64_t(0) : found->second + 1;
    }
    uint64_t placeOf(const std::weak_ptr<Token>& link) const { return placeOf(link.lock().get()); }

    static void mix(uint64_t& hash, uint64_t value) {
        // FNV-1a over the value's bytes, folded eight at a time.
        hash ^= value;
        hash *= 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    static void mix(uint64_t& hash, std::string_view text) {
        mix(hash, text.size());
        uint64_t word = 0;
        size_t filled = 0;
        for (const char c : text) {
            word = (word << 8) | static_cast<unsigned char>(c);
            if (++filled == 8) {
                mix(hash, word);
                word = 0;
                filled = 0;
            }
        }
        if (filled) mix(hash, word);
    }

    // The places are known once every token is reached: the links are hashed as places.
    TokenDigest digestOf(const Token& token) const {
        TokenDigest whole;
        whole.token = &token;
        std::array<uint64_t, 5>& digest = whole.parts;
        digest.fill(kOffset);
        uint64_t& own = digest[0];
        mix(own, uint64_t(token.kind) | uint64_t(token.id) << 16 | uint64_t(token.highlightKind) << 32);
        mix(own, uint64_t(token.synthetic) | uint64_t(token.builtIn) << 1 | uint64_t(token.missing) << 2 |
                     uint64_t(token.skipped) << 3 | uint64_t(token.construct.hasNode()) << 4);
        mix(own, token.valueText());
        mix(own, uint64_t(token.value.isString()));
        mix(own, token.sourceText);
        const TokenPosition& position = token.position;
        mix(digest[1], uint64_t(position.line()) << 32 | position.byteInLine);
        mix(digest[1], uint64_t(position.byteLength) << 32 | position.column);
        mix(digest[1], position.utf16Length);
        mix(digest[2], placeOf(token.parent));
        uint64_t& held = digest[3];
        mix(held, token.children.size());
        for (const TokenPtr& child : token.children) mix(held, placeOf(child.get()));
        mix(held, token.noise.size());
        for (const TokenPtr& lexeme : token.noise) mix(held, placeOf(lexeme.get()));
        mix(held, token.roles.size());
        for (const auto& [name, role] : token.roles) {
            mix(held, name);
            mix(held, placeOf(role.get()));
        }
        mix(digest[4], placeOf(token.prevToken));
        mix(digest[4], placeOf(token.nextToken));
        return whole;
    }

    bool m_byIdentity = false;
    std::unordered_map<const Token*, uint64_t> m_places;
    std::vector<const Token*> m_order;
};

}  // namespace

uint64_t tokenTreeFingerprint(const Token& file) { return Fingerprint().of(file); }

std::vector<TokenDigest> tokenTreeDigests(const Token& file) { return Fingerprint(true).digests(file); }

std::string firstDigestDifference(const std::vector<TokenDigest>& before, const Token& file) {
    const std::vector<TokenDigest> now = Fingerprint(true).digests(file);
    static constexpr const char* kParts[] = {"own fields", "place", "parent", "held tokens", "chain"};
    // The walks meet the same tokens in the same order until a token's list changed, which that
    // token's digest shows first.
    for (size_t index = 0; index < std::min(before.size(), now.size()); ++index) {
        const TokenDigest& was = before[index];
        if (now[index].token == was.token && now[index].parts == was.parts) continue;
        const Token& token = *was.token;
        std::string text = "token " + std::to_string(index) + " of the walk (" + Token::kindName(token.kind) + " '" +
                           token.sourceText + "' at " + std::to_string(token.position.line()) + ":" +
                           std::to_string(token.position.column) + "):";
        if (now[index].token != was.token) return text + " another token in its place";
        for (size_t part = 0; part < was.parts.size(); ++part)
            if (was.parts[part] != now[index].parts[part]) text += std::string(" ") + kParts[part];
        return text;
    }
    if (before.size() != now.size())
        return std::to_string(before.size()) + " tokens in the walk before, " + std::to_string(now.size()) + " now";
    return std::string();
}

}  // namespace compiler
