// compiler::tokenTreeFingerprint: one walk over a parse's tokens, hashing their fields and links.
#include "compiler/token_fingerprint.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/token.h"

namespace compiler {
namespace {

class Fingerprint {
public:
    uint64_t of(const Token& file) {
        reach(&file);
        for (TokenPtr token = file.nextToken.lock(); token; token = token->nextToken.lock()) reach(token.get());
        // The places are known once every token is reached: the links are hashed as places.
        for (const Token* token : m_order) hashToken(*token);
        return m_hash;
    }

private:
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
        const auto found = m_places.find(token);
        // A link to a token the walk does not reach (one the model made) counts by itself.
        return found == m_places.end() ? ~uint64_t(0) : found->second + 1;
    }
    uint64_t placeOf(const std::weak_ptr<Token>& link) const { return placeOf(link.lock().get()); }

    void mix(uint64_t value) {
        // FNV-1a over the value's bytes, folded eight at a time.
        m_hash ^= value;
        m_hash *= 0x100000001b3ull;
        m_hash ^= m_hash >> 29;
    }
    void mix(std::string_view text) {
        mix(text.size());
        uint64_t word = 0;
        size_t filled = 0;
        for (const char c : text) {
            word = (word << 8) | static_cast<unsigned char>(c);
            if (++filled == 8) {
                mix(word);
                word = 0;
                filled = 0;
            }
        }
        if (filled) mix(word);
    }

    void hashToken(const Token& token) {
        mix(uint64_t(token.kind) | uint64_t(token.id) << 16 | uint64_t(token.highlightKind) << 32);
        mix(uint64_t(token.synthetic) | uint64_t(token.builtIn) << 1 | uint64_t(token.missing) << 2 |
            uint64_t(token.skipped) << 3 | uint64_t(token.construct.hasNode()) << 4);
        mix(token.valueText());
        mix(uint64_t(token.value.isString()));
        mix(token.sourceText);
        const TokenPosition& position = token.position;
        mix(uint64_t(position.line()) << 32 | position.byteInLine);
        mix(uint64_t(position.byteLength) << 32 | position.column);
        mix(position.utf16Length);
        mix(placeOf(token.parent));
        mix(token.children.size());
        for (const TokenPtr& child : token.children) mix(placeOf(child.get()));
        mix(token.noise.size());
        for (const TokenPtr& lexeme : token.noise) mix(placeOf(lexeme.get()));
        mix(token.roles.size());
        for (const auto& [name, role] : token.roles) {
            mix(name);
            mix(placeOf(role.get()));
        }
        mix(placeOf(token.prevToken));
        mix(placeOf(token.nextToken));
    }

    std::unordered_map<const Token*, uint64_t> m_places;
    std::vector<const Token*> m_order;
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t tokenTreeFingerprint(const Token& file) { return Fingerprint().of(file); }

}  // namespace compiler
