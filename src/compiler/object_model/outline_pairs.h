// Two parses of one file compared for what the object model's build reads of them: when the
// declarations are the same, each token of the old parse that the model may hold has its
// counterpart in the new one, and the model built over the old parse can be kept for the new.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/token.h"

namespace compiler {

// The outline of a parse is every token of its tree (children and roles, from the file's root)
// but the contents of the method bodies in which the structure walk finds no declaration; the
// noise and the flat chain are not part of it. Two outlines are the same when they have the same
// shape and each token the same kind, id, flags, text and place in its line (byte, column and
// lengths), the tokens of one old line on one new line and those of different old lines on
// different new lines, in the same order: lines that came or went inside a body move what
// follows, and a longer line above moves the lines' byte offsets.
//
// A global method declared in the file's root whose body declares nothing is no part of the
// outline when it differs: the model declares it again on its own (its name, arguments, return
// type, attributes or body changed). Such a declaration is paired with the one in its place in the
// new root, which must be one too; its tokens have no counterparts, and its lines none.
//
// So is a global constant of the root: the build files it, resolves its type and folds the values
// of all the constants at once. It is paired with the constant in its place in the new root.
//
// So is a statement of the root that declares nothing (a global's declaration, a call) and is no
// directive: the model only lists it and runs the constant passes over it. It is paired with the
// statement in its place in the new root, which must be one too, as one token: its own tokens have
// no counterparts, and its lines none. Where such statements, global methods or constants came or
// went in one stretch of the root, the root's other children pair around them, those before and
// those after the stretch.
//
// So is a method of a class's block (a `define`'s last child) whose body declares nothing, or a
// property of it: the carry declares it anew in its class, when nothing else of the build reads
// it. It is paired with the member in its place in the new block; where such members came or went
// in one stretch of the block, its other members pair around them.
struct OutlinePairs {
    // A member of a class's block that changed, went (no new one) or came (no old one).
    struct MemberChange {
        TokenPtr declaration;  // the class's old declaration
        TokenPtr old, now;
    };

    // By each token of the old outline, its counterpart in the new one.
    std::unordered_map<const Token*, TokenPtr> tokens;
    // The method bodies whose contents are left out, old and new, in the order of the text.
    std::vector<std::pair<TokenPtr, TokenPtr>> bodies;
    // The global method declarations of the root that differ, old and new, in the order of the text.
    std::vector<std::pair<TokenPtr, TokenPtr>> redeclared;
    // The global constants of the root that differ, old and new, in the order of the text.
    std::vector<std::pair<TokenPtr, TokenPtr>> redefined;
    // The statements of the root that declare nothing and differ, old and new, in the order of the
    // text; each old one's counterpart is the new one.
    std::vector<std::pair<TokenPtr, TokenPtr>> statements;
    // The statements of the root that declare nothing, its global methods whose bodies declare
    // nothing and its global constants that went, and those that came, in the order of the text:
    // a root whose children differ in number pairs those before and after them.
    std::vector<TokenPtr> removed, added;
    // The members of classes' blocks that changed, went or came, in the order of the text.
    std::vector<MemberChange> members;
    // The line tables of the two texts, where their tokens have one.
    LineTable* oldLines = nullptr;
    LineTable* newLines = nullptr;
    // By each line of the old outline's tokens, the line of their counterparts.
    std::unordered_map<uint32_t, uint32_t> lines;
    // The file's path (its root's value).
    std::string path;

    // The new line of an old outline line, or 0 for a line without outline tokens.
    uint32_t newLine(uint32_t old) const {
        const auto found = lines.find(old);
        return found == lines.end() ? 0 : found->second;
    }

    // The new counterpart of an old token, or null for a token outside the old outline.
    TokenPtr counterpart(const Token* old) const {
        const auto found = tokens.find(old);
        return found == tokens.end() ? TokenPtr() : found->second;
    }
};

// The lines of a parse's text, as its tokens' line table has them (0 without one).
size_t textLines(const TokenPtr& root);

// Whether a model may be carried over to new parses of files of `changed` of the project's
// `lines`: the carry holds the old and the new trees of the changed files at once, where a build
// frees the old ones beside the parse, so it is for changes of files that are small at all or a
// small part of the project.
// The project's lines are counted (`lines`) only for a change of more than small files.
template <class Lines>
bool carriesChangeOf(size_t changed, const Lines& lines) {
    return changed <= 10000 || changed <= lines() / 4;
}

// The old declarations (children of a root or methods of a class's block) in which an edit taken
// in place respelled a name or a literal: the old tree reads as the new text there, so they are
// never alike anything and are set apart where a carry takes them apart (`respelledDeclaration`).
using RespelledDeclarations = std::unordered_set<const Token*>;

// The pairs of two parses of one file whose outlines are the same; nothing when they differ.
std::optional<OutlinePairs> pairOutlines(const TokenPtr& oldRoot, const TokenPtr& newRoot,
                                         const RespelledDeclarations* respelled = nullptr);

}  // namespace compiler
