// compiler::scanDeclaredNames and compiler::LeftOutNames: the names that a text may declare,
// found by one walk over its characters (no tokens, no tree, no memory beyond the names), for the
// files that the memory budget leaves out of the analysis. A report of a name that cannot be
// resolved in an analysed file is held back only when such a file may declare that name: any
// other is the error it is.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace compiler {

// What the walk finds in a text, as views into it, in the text's order (a name may repeat).
// Comments and string literals are passed over; a statement ends at a line end that no backslash
// continues, or at ";". The names that a statement may declare:
//   - the word after `method` (a method);
//   - the third word of `define BASE NAME` and of `instance CLASS NAME` (a class, an instance);
//   - the word after a type at the statement's start, with or without `constant` or `property`
//     before it (`int32 total`, `list<Ball> balls`, `int32[] all`, `constant int32 LIMIT`): a
//     variable, a constant or a property. A local variable is among them: the walk does not tell
//     scopes apart, so it may find more than the file declares, never less.
// A statement that begins with any other keyword (`return`, `if`, `loop` ...) declares nothing.
struct NamesScan {
    std::vector<std::string_view> names;
    // The names written in `#include "..."` directives, as written.
    std::vector<std::string_view> includes;
};
NamesScan scanDeclaredNames(std::string_view text);

// The names that the files left out may declare, each with the files (their indices in the order
// they were charged) that may. Held as hashes of the names: a lookup may, with a chance of about
// one in 2^64 per name, find a name that no file declares, which only holds back one more report.
class LeftOutNames {
public:
    // Files one name (or its hash) under a file; then seal() before any lookup.
    void add(uint32_t file, std::string_view name) { addHash(file, hashOf(name)); }
    void addHash(uint32_t file, uint64_t hash) { m_entries.emplace_back(hash, file); }
    void seal();

    // The files that may declare the name, in ascending order, each once; empty when none.
    std::vector<uint32_t> filesDeclaring(std::string_view name) const;
    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }

    static uint64_t hashOf(std::string_view name);

private:
    // (hash, file), sorted and unique once sealed.
    std::vector<std::pair<uint64_t, uint32_t>> m_entries;
};

}  // namespace compiler
