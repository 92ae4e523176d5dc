// Builders of small token trees for the tests of the constant folder, the message directives and
// the object-model constant passes, with the object model's fixture library.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "object_model/library_fixture.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "core/var.h"

namespace fold_testing {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

// Every builder places its token on line 1 at the given column, so reports can be located.
inline TokenPtr placed(TokenPtr token, uint64_t column) {
    token->position.setLine(1);
    token->position.column = column;
    return token;
}

inline TokenPtr withChildren(TokenPtr node, std::initializer_list<TokenPtr> children) {
    for (const TokenPtr& child : children) node->appendChild(child);
    return node;
}

inline TokenPtr op(uint32_t id, std::initializer_list<TokenPtr> children, uint64_t column = 1) {
    return withChildren(placed(std::make_shared<Token>(Token::OperatorTag{}, id, TokenPtr()), column), children);
}

inline TokenPtr keyword(uint32_t id, std::initializer_list<TokenPtr> children, uint64_t column = 1) {
    return withChildren(placed(std::make_shared<Token>(Token::KeywordTag{}, id, TokenPtr()), column), children);
}

inline TokenPtr bare(uint32_t kind, std::initializer_list<TokenPtr> children) {
    return withChildren(std::make_shared<Token>(Token::BareTag{}, kind, TokenPtr()), children);
}

inline TokenPtr ident(const std::string& name, uint64_t column = 1) {
    return placed(std::make_shared<Token>(Token::IdentifierTag{}, name, TokenPtr()), column);
}

// A literal holding exactly `value` (its kind follows the value's type).
inline TokenPtr lit(const core::Var& value, uint64_t column = 1) {
    uint32_t kind = TokenKind::IntegralLiteral;
    switch (value.type()) {
    case core::Var::Null: kind = TokenKind::NullLiteral; break;
    case core::Var::Bool: kind = TokenKind::BooleanLiteral; break;
    case core::Var::Real32:
    case core::Var::Real64: kind = TokenKind::FloatingPointLiteral; break;
    case core::Var::StringType: kind = TokenKind::StringLiteral; break;
    default: break;
    }
    TokenPtr token = placed(std::make_shared<Token>(Token::BareTag{}, kind, TokenPtr()), column);
    token->value = value;
    return token;
}

inline TokenPtr nullLit(uint64_t column = 1) { return lit(core::Var(), column); }

inline TokenPtr ctConstant(const std::string& text, uint64_t column = 1) {
    TokenPtr token =
        placed(std::make_shared<Token>(Token::BareTag{}, TokenKind::CompileTimeConstant, TokenPtr()), column);
    token->value = core::Var(text);
    return token;
}

// A file token holding `node`, so that the node has a parent and a document path.
inline TokenPtr inFile(const TokenPtr& node, const std::string& path = "f.k") {
    TokenPtr file = std::make_shared<Token>(Token::FileTag{}, path);
    file->appendChild(node);
    return file;
}

// The tree without positions, noise or roles (`full` adds noise and roles), and without the
// @synthetic marks, which every built token and every computed literal carries.
inline std::string dump(const TokenPtr& token, bool full = false) {
    compiler::TokenDumpOptions options;
    options.noise = full;
    options.roles = full;
    std::string text = compiler::dumpToken(*token, options);
    const std::string mark = " @synthetic";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    return text;
}

// The fixture library of the object model's tests, installed for the life of the object.
using MapTypeLibrary = om_testing::FixtureLibrary;

// A constant with a value already set.
inline object_model::ConstantPtr valued(const std::string& name, const core::Var& value) {
    auto constant = std::make_shared<om_testing::ConstantT>(name, om_testing::TypePtr(), value, "");
    return constant;
}

// A declared constant without value: `constant int NAME = expression`.
inline object_model::ConstantPtr declared(const std::string& name, const TokenPtr& expression, uint64_t column = 1) {
    auto constant = std::make_shared<om_testing::ConstantT>(
        keyword(compiler::KeywordId::Constant, {ident("int"), ident(name), expression}, column));
    return constant;
}

}  // namespace fold_testing
