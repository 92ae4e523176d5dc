// What the structure walk of the object model's build looks into, shared by the build and by the
// comparison of a file's two parses that tells whether the model's declarations can be kept.
#pragma once

#include "compiler/token.h"

namespace compiler {

// The statements and blocks that the structure walk looks into as they are: files, bodies,
// includes and the branches of control statements.
inline bool isStructureBlock(const Token& token) {
    if (token.kind == TokenKind::File || token.kind == TokenKind::Body) return true;
    if (token.kind != TokenKind::Keyword) return false;
    switch (token.id) {
    case KeywordId::HashInclude:
    case KeywordId::Case:
    case KeywordId::Elseif:
    case KeywordId::Else:
    case KeywordId::If:
    case KeywordId::Loop:
    case KeywordId::Scope:
    case KeywordId::Switch: return true;
    default: return false;
    }
}

// Whether `token` is a declaration that the structure walk makes an item of, or whose block it
// looks through for them.
inline bool isDeclarationKeyword(const Token& token) {
    if (token.kind != TokenKind::Keyword) return false;
    switch (token.id) {
    case KeywordId::Constant:
    case KeywordId::Property:
    case KeywordId::Define:
    case KeywordId::Instance:
    case KeywordId::Method: return true;
    default: return false;
    }
}

// Whether the structure walk finds a declaration among the children of `parent` or in the blocks
// below them that it looks into.
inline bool declaresBelow(const Token& parent) {
    for (const TokenPtr& child : parent.children) {
        if (!child) continue;
        if (isStructureBlock(*child)) {
            if (declaresBelow(*child)) return true;
        } else if (isDeclarationKeyword(*child)) {
            return true;
        }
    }
    return false;
}

// The body of a `method` declaration (its last child, a body), or null.
inline const TokenPtr* methodBodyOf(const Token& declaration) {
    if (!declaration.isKeyword(KeywordId::Method) || declaration.children.empty()) return nullptr;
    const TokenPtr& body = declaration.children.back();
    return body && body->kind == TokenKind::Body ? &body : nullptr;
}

// Whether `child` of a root that the start-file walk reached is a statement that the model's file
// token of that file lists (all but the declarations, see ObjectModel::scanFile): the walks meet
// it there, below `___main`.
inline bool listedByAFileToken(const Token& child) {
    return child.kind != TokenKind::Keyword ||
           (child.id != KeywordId::Constant && child.id != KeywordId::Method && child.id != KeywordId::Define);
}

// Whether `token` stands among the contents of a method body in which the structure walk finds
// no declaration (what a file's outline leaves out, see outline_pairs.h): it climbs to the nearest
// method body above it.
inline bool withinInertBody(const Token& token) {
    const Token* below = &token;
    for (TokenPtr above = token.parent.lock(); above; below = above.get(), above = above->parent.lock()) {
        const TokenPtr* body = methodBodyOf(*above);
        if (body && body->get() == below) return below != &token && !declaresBelow(*below);
    }
    return false;
}

// The declaration that holds `token` and that a carry may take apart when an edit taken in place
// respelled it (see outline_pairs.h): the nearest of its ancestors, or itself, that is a child of a
// file's root or stands in the block of a `define`; null for a token outside every one.
inline const Token* respelledDeclaration(const Token& token) {
    const Token* below = &token;
    for (TokenPtr above = token.parent.lock(); above; below = above.get(), above = above->parent.lock()) {
        if (above->kind == TokenKind::File) return below;
        const TokenPtr owner = above->kind == TokenKind::Body ? above->parent.lock() : TokenPtr();
        if (owner && owner->isKeyword(KeywordId::Define) && owner->children.back() == above) return below;
    }
    return nullptr;
}

}  // namespace compiler
