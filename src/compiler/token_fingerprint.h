// A fingerprint of everything a file's parse holds: every token reachable from the file token
// (children, noise, roles and the flat chain of lexemes), each with its own fields and its links
// to the others, taken as places in one walk. Two walks of the same tokens give the same number
// unless something wrote into them between: a field, a link, a child list. The parse's values are
// kept across reparses and shared by analyses, and nothing may write into them after the parse; a
// build made to check that takes the fingerprint as the parse ends and again as the value goes.
#pragma once

#include <cstdint>

namespace compiler {

class Token;

uint64_t tokenTreeFingerprint(const Token& file);

}  // namespace compiler
