// Digests of everything a file's parse holds: every token of its tree (children, noise and roles,
// which hold the flat chain of lexemes too), each with its own fields and its links to the others.
// Two walks of the same tokens give the same digests unless something wrote into them between: a
// field, a link, a child list. The parse's values are kept across reparses and shared by analyses,
// and nothing may write into them after the parse; a build made to check that takes the digests
// as the parse ends and compares them as the value is taken again and as it goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

class Token;

// The tree's tokens in the walk's order, each with one hash per part of it (its own fields, its place in the text, its parent, what it holds, its neighbours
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
