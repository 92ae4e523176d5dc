// The files that one build's `#include` directives name, by directive: the build resolves each
// name once (on disk, through links, or to a document the editor has open) and the trees keep
// the directives as parsed.
#pragma once

#include <string>
#include <unordered_map>

namespace compiler {

class Token;

// The path of the file each followed `#include` includes, by its directive token: a directive
// that names no file, names one that is not there, or is not followed, has no entry.
using IncludeTable = std::unordered_map<const Token*, std::string>;

// The path `directive` includes, or null.
inline const std::string* includedPath(const IncludeTable& table, const Token& directive) {
    const auto found = table.find(&directive);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace compiler
