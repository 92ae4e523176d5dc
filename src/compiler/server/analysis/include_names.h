// compiler::IncludeNames: what a file's `#include` directives name, worked out from its tree, its
// path and the root alone, in the text's order: each name made absolute, its folder and its last
// element, and its normal form. What is left to look at is the disk: whether the name is a link,
// and the canonical form of its folder. The parse cache keeps a file's list beside its value
// (parse_cache.h), so a file whose parse is taken again has only the disk looked at.
//
// A start file may include every file of the project, so a directive costs little: a name that
// is plain (its parts each a name of their own, after an optional "./") is the root's or the
// file's folder followed by a view of the directive's own string, which the list's tree keeps;
// only an odd name (a part ".", "..", a doubled or a last separator, an absolute name) or one
// below an odd root is held whole in the list's text, made as the path's own operations make it.
//
// Thread rule: a list is made on one thread and never written after; any thread reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace compiler {

class Token;

struct IncludeNames {
    // What stands before a directive's `tail`: the root's prefix, the file's folder's, or nothing
    // (the tail is the whole name, in `text`).
    enum Base : uint32_t { Root = 0, Folder = 1, Whole = 2 };
    struct Directive {
        // The name after its base: a view of the directive's own string, or of `text`.
        std::string_view tail;
        // Where the folder ends and the leaf begins in the whole name.
        uint32_t folderEnd : 31 = 0;
        // False for a directive that names no file (no name, or one whose quote is left open).
        uint32_t namesFile : 1 = 0;
        uint32_t leafAt : 29 = 0;
        // The folder's canonical form joined with the leaf gives the canonical name, unless the
        // name is a link: a leaf that is a name of its own (not ".", ".."), in a folder named.
        uint32_t joinable : 1 = 0;
        uint32_t base : 2 = Root;
    };

    IncludeNames() = default;
    // The directives' views stand in `text` and in the tree's strings: a list is never copied.
    IncludeNames(const IncludeNames&) = delete;
    IncludeNames& operator=(const IncludeNames&) = delete;

    // What the directives of `file` name, `path` being the file's and `root` the project's root.
    // Most files include nothing: they share one empty list (`none`).
    static const std::shared_ptr<const IncludeNames>& none();
    static std::shared_ptr<const IncludeNames> of(const std::shared_ptr<Token>& file, const std::string& path,
                                                  const std::string& root);

    // Whether a directive's name is taken from the file's folder ("./"), else from the root.
    static bool fromFolder(std::string_view name) { return name.size() >= 2 && name[0] == '.' && name[1] == '/'; }

    // The name made absolute, followed by a zero byte: in `buffer` unless it stands whole in `text`.
    std::string_view named(const Directive& directive, std::string& buffer) const;
    // The normal form of the `index`th directive's name, `named` being the name.
    std::string_view normal(size_t index, std::string_view named) const;
    static std::string_view folder(const Directive& directive, std::string_view named) {
        return named.substr(0, directive.folderEnd);
    }
    static std::string_view leaf(const Directive& directive, std::string_view named) {
        return named.substr(directive.leafAt);
    }

    std::vector<Directive> directives;
    // The root's prefix and the file's folder's, each with the separator that joins a name to it.
    std::string rootPrefix, folderPrefix;
    // The odd names and the normal forms that are not their names, each followed by a zero byte.
    std::string text;
    // By the directive's index, in its order: the normal forms held in `text`.
    std::vector<std::pair<uint32_t, std::string_view>> normals;
    // Holds the directives' own strings.
    std::shared_ptr<const Token> tree;
};

}  // namespace compiler
