// compiler::tokenTreeDigests: one walk over a parse's tokens, hashing their fields and links.
#include "compiler/token_fingerprint.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "compiler/token.h"

namespace compiler {
namespace {

constexpr uint64_t kOffset = 0xcbf29ce484222325ull;

// Each token of a tree in its walk's order (children, noise and roles; the parse's tree holds
// every lexeme of its chain), a token held twice met twice, each with its digest: its links are
// hashed by the tokens they name.
class Digests {
public:
    std::vector<TokenDigest> of(const Token& file) const {
        std::vector<TokenDigest> all;
        std::vector<const Token*> pending{&file};
        while (!pending.empty()) {
            const Token* token = pending.back();
            pending.pop_back();
            if (!token) continue;
            all.push_back(digestOf(*token));
            // Reversed, so that the walk takes the children in their order.
            for (const auto& [name, role] : token->roles) pending.push_back(role.get());
            for (size_t index = token->noise.size(); index-- > 0;) pending.push_back(token->noise[index].get());
            for (size_t index = token->children.size(); index-- > 0;) pending.push_back(token->children[index].get());
        }
        return all;
    }

private:
    static uint64_t named(const Token* token) { return reinterpret_cast<uintptr_t>(token); }
    static uint64_t named(const std::weak_ptr<Token>& link) { return named(link.lock().get()); }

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

    static TokenDigest digestOf(const Token& token) {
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
        mix(digest[2], named(token.parent));
        uint64_t& held = digest[3];
        mix(held, token.children.size());
        for (const TokenPtr& child : token.children) mix(held, named(child.get()));
        mix(held, token.noise.size());
        for (const TokenPtr& lexeme : token.noise) mix(held, named(lexeme.get()));
        mix(held, token.roles.size());
        for (const auto& [name, role] : token.roles) {
            mix(held, name);
            mix(held, named(role.get()));
        }
        mix(digest[4], named(token.prevToken));
        mix(digest[4], named(token.nextToken));
        return whole;
    }

};

}  // namespace

std::vector<TokenDigest> tokenTreeDigests(const Token& file) { return Digests().of(file); }

std::string firstDigestDifference(const std::vector<TokenDigest>& before, const Token& file) {
    const std::vector<TokenDigest> now = Digests().of(file);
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
