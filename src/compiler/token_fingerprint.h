// A fingerprint of everything a file's parse holds: every token reachable from the file token
// (children, noise, roles and the flat chain of lexemes), each with its own fields and its links
// to the others, taken as places in one walk. Two walks of the same tokens give the same number
// unless something wrote into them between: a field, a link, a child list. The parse's values are
// kept across reparses and shared by analyses, and nothing may write into them after the parse; a
// build made to check that takes the fingerprint as the parse ends and again as the value goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

class Token;

uint64_t tokenTreeFingerprint(const Token& file);

// The same walk, token by token, for a check of the same tokens later: each token with one hash
// per part of it (its own fields, its place in the text, its parent, what it holds, its neighbours
// in the chain), its links hashed by the tokens they name.
struct TokenDigest {
    const Token* token = nullptr;
    std::array<uint64_t, 5> parts{};
};
std::vector<TokenDigest> tokenTreeDigests(const Token& file);
// The first token of the walk whose parts differ from `before` (taken of the same tokens earlier,
// which are still alive), or that another token took the place of, named with the parts that
// differ ("own fields", "place", "parent", "held tokens", "chain"); empty when nothing differs.
std::string firstDigestDifference(const std::vector<TokenDigest>& before, const Token& file);

}  // namespace compiler
