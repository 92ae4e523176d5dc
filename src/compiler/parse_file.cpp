#include "compiler/parse_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <tao/pegtl/parse_error.hpp>

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/tokenizer.h"
#include "compiler/packer_passes.h"
#include "compiler/token_packer.h"
#include "core/log_source.h"
#include "support/threadpool_manager.h"

namespace {
KESTRO_LOG_SOURCE(kSource);
}  // namespace

namespace compiler {
namespace {

bool isParkingDirective(const TokenPtr& token) {
    return token && token->kind == TokenKind::Keyword &&
           (token->id == KeywordId::HashIf || token->id == KeywordId::HashElseif || token->id == KeywordId::HashElse);
}

// The directives of a conditional block, which hold their line's condition and line break and
// the lines of an inactive branch.
bool isBlockDirective(const TokenPtr& token) { return isParkingDirective(token) || token->isKeyword(KeywordId::HashEnd); }

void configure(TokenPacker& packer, const ParseOptions& options) {
    packer.setConditionFolder(options.conditionFolder);
    packer.setConstantResolver(options.constantResolver);
    // Inactive branches are set aside whole when they do not pack (setAsideBranch).
    packer.recovering = options.recoverFromErrors && !packer.disabledCode;
}

void setStage(const ParseOptions& options, int stage) {
    if (options.stage) *options.stage = stage;
}

TokenPtr runPass1On(const TokenPtr& tokenized, const ParseOptions& options, TokenArena* arena) {
    TokenPacker pass1(TokenPacker::NextPass{}, tokenized, arena);
    configure(pass1, options);
    try {
        runPass1(pass1, tokenized->children);
    } catch (const ParseStopped&) {
        keepStoppedTrees({pass1.takeTree()});
        throw;
    }
    return pass1.currentToken();
}

void packInactiveBranch(const TokenPtr& directive, const TokenList& parked, const ParseOptions& options,
                        TokenArena* arena) {
    TokenPacker pass3(TokenPacker::DisabledCode{}, directive, arena);
    configure(pass3, options);
    runPass3(pass3, parked);
}

// Whether a token of the flat sequence between the first and the last line of `directive`'s
// branch is one of that branch's lexemes: not a blank or a comment, nor what the file keeps as
// noise (empty lines, the directives), nor a line or a branch of a directive nested in it, nor a
// stray directive's line that pass 1 set aside in the directive's own noise.
bool lexemeOfBranch(const TokenPtr& token, const TokenPtr& directive) {
    if (token->kind == TokenKind::Whitespace || token->kind == TokenKind::Comment) return false;
    if (token->parent.lock() == directive &&
        std::find(directive->noise.begin(), directive->noise.end(), token) != directive->noise.end()) {
        return false;
    }
    for (TokenPtr up = token->parent.lock(); up; up = up->parent.lock()) {
        if (up == directive) return true;
        if (up->kind == TokenKind::File || isBlockDirective(up)) return false;
    }
    // A node that the failed run took out of its tree again.
    return true;
}

// A branch that pass 3 could not pack keeps every line as written, set aside in one body of its
// directive as a line that fits no statement is: the failed run may have moved its lexemes into
// a partial tree, exchanged some of them with nodes of its own (they keep their places in the
// flat sequence) or left the rest in none, so the lexemes are gathered from the flat sequence,
// between the tokens that stood before and after the branch, before anything of the partial
// tree is let go.
void setAsideBranch(const TokenPtr& directive, const TokenPtr& before, const TokenPtr& after, TokenArena* arena) {
    const TokenList partial = std::move(directive->children);
    directive->children.clear();
    std::vector<TokenPtr> lexemes;
    for (TokenPtr token = before->next().lock(); token && token != after; token = token->next().lock()) {
        if (lexemeOfBranch(token, directive)) lexemes.push_back(token);
    }
    const TokenPtr body = makeToken(arena, Token::BareTag{}, TokenKind::Body, directive);
    directive->appendChild(body);
    for (const TokenPtr& lexeme : lexemes) body->appendSkipped(lexeme);
}

void packPasses2And3(TokenPacker& pass2, const TokenPtr& packed1, const ParseOptions& options, TokenArena* arena);

TokenPtr packFile(const TokenPtr& tokenized, const ParseOptions& options, TokenArena* arena) {
    TokenPtr packed1 = runPass1On(tokenized, options, arena);
    setStage(options, 2);

    TokenPacker pass2(TokenPacker::NextPass{}, packed1, arena);
    configure(pass2, options);
    try {
        packPasses2And3(pass2, packed1, options, arena);
    } catch (const ParseStopped&) {
        // The nodes that pass 2 made, which nothing else holds, are its tree's; pass 1's holds
        // every lexeme once more.
        keepStoppedTrees({pass2.takeTree(), std::move(packed1)});
        throw;
    }
    setStage(options, 3);
    return pass2.currentToken();
}

void packPasses2And3(TokenPacker& pass2, const TokenPtr& packed1, const ParseOptions& options, TokenArena* arena) {
    runPass2(pass2, packed1->children);

    const TokenPtr file = pass2.currentToken();
    // The directive tokens stay where they are, only their children move; the packers of the
    // parked branches add to the directives' own lists, never to the file's noise.
    for (const TokenPtr& directive : file->noise) {
        if (!isParkingDirective(directive) || directive->children.empty()) continue;
        const TokenList parked = std::move(directive->children);
        directive->children.clear();
        if (!options.quietInactiveBranches) {
            packInactiveBranch(directive, parked, options, arena);
            continue;
        }
        // Outside the branch's own lexemes, which pass 3 may exchange with nodes of its own.
        const TokenPtr before = parked.front()->prevToken.lock();
        const TokenPtr after = parked.back()->nextToken.lock();
        const DiscardReportsScope quiet;
        try {
            packInactiveBranch(directive, parked, options, arena);
        } catch (const ParseStopped&) {
            throw;
        } catch (...) {
            // Compiled-out code has no findings; its text stays and the next branch is packed
            // all the same.
            setAsideBranch(directive, before, after, arena);
        }
    }
}

}  // namespace

TokenPtr parseFile(const std::string& path, std::string_view text, const ParseOptions& options) {
    // A file's findings are reported once each, however many ways its parse came to them.
    const UniqueReportsScope unique;
    // The tokenizer reports its own grammar errors.
    setStage(options, 0);
    // The file's tokens are made together and freed together; what outlives the tree keeps its
    // part of the arena alive.
    const TokenArena::Handle arena(text.size());
    TokenPtr tokenized = tokenizeFile(path, text, arena.get(), options.recoverFromErrors);
    if (!tokenized) return nullptr;
    setStage(options, 1);
    TokenPtr file;
    try {
        throwIfStopRequested();
        file = packFile(tokenized, options, arena.get());
        throwIfStopRequested();
        AST_Processor processor(options.constantResolver);
        processor.recovering = options.recoverFromErrors;
        processor.processFile(file);
        setStage(options, 4);
        return file;
    } catch (const ParseStopped&) {
        // Every lexeme hangs below the tokenizer's file token.
        keepStoppedTrees({std::move(file), std::move(tokenized)});
        throw;
    } catch (const tao::pegtl::parse_error& error) {
        const tao::pegtl::position& where = error.positions().front();
        code_model::reportError(5, core::SourceInfo(kSource, __LINE__, "compiler::parseFile"),
                                core::SourceInfo(where.source, where.line, where.column, ""),
                                core::String(std::string(error.message())));
    } catch (const CompilerError&) {
        // Reported where it was raised.
    } catch (const CompilerFileError&) {
    } catch (const CompilerLineError&) {
    }
    return nullptr;
}

void throwIfStopRequested() {
    if (support::ThreadPoolManager::stopRequested()) throw ParseStopped();
}

TokenPtr rebuildPartialTree(const std::string& path, std::string_view text, int stage, const ParseOptions& options) {
    if (stage != 1 && stage != 2) return nullptr;
    const DiscardReportsScope quiet;
    try {
        const TokenArena::Handle arena(text.size());
        const TokenPtr tokenized = tokenizeFile(path, text, arena.get(), options.recoverFromErrors);
        if (!tokenized || stage == 1) return tokenized;
        return runPass1On(tokenized, options, arena.get());
    } catch (...) {
        // The first run filed what went wrong; without a tree there is nothing to keep.
        return nullptr;
    }
}

}  // namespace compiler
