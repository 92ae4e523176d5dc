#include "compiler/parse_file.h"

#include <utility>

#include <tao/pegtl/parse_error.hpp>

#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/tokenizer.h"
#include "compiler/packer_passes.h"
#include "compiler/token_packer.h"

namespace compiler {
namespace {

bool isParkingDirective(const TokenPtr& token) {
    return token && token->kind == TokenKind::Keyword &&
           (token->id == KeywordId::HashIf || token->id == KeywordId::HashElseif || token->id == KeywordId::HashElse);
}

void configure(TokenPacker& packer, const ParseOptions& options) {
    packer.setConditionFolder(options.conditionFolder);
    packer.setConstantResolver(options.constantResolver);
}

TokenPtr packFile(const TokenPtr& tokenized, const ParseOptions& options) {
    TokenPacker pass1(TokenPacker::NextPass{}, tokenized);
    configure(pass1, options);
    runPass1(pass1, tokenized->children);

    TokenPacker pass2(TokenPacker::NextPass{}, pass1.currentToken());
    configure(pass2, options);
    runPass2(pass2, pass1.currentToken()->children);

    const TokenPtr file = pass2.currentToken();
    // The directive tokens stay where they are, only their children move; the packers of the
    // parked branches add to the directives' own lists, never to the file's noise.
    for (const TokenPtr& directive : file->noise) {
        if (!isParkingDirective(directive) || directive->children.empty()) continue;
        const TokenList parked = std::move(directive->children);
        directive->children.clear();
        TokenPacker pass3(TokenPacker::DisabledCode{}, directive);
        configure(pass3, options);
        runPass3(pass3, parked);
    }
    return file;
}

}  // namespace

TokenPtr parseFile(const std::string& path, std::string_view text, const ParseOptions& options) {
    // The tokenizer reports its own grammar errors.
    const TokenPtr tokenized = tokenizeFile(path, text);
    if (!tokenized) return nullptr;
    try {
        const TokenPtr file = packFile(tokenized, options);
        const AST_Processor processor(options.constantResolver);
        processor.processFile(file);
        return file;
    } catch (const tao::pegtl::parse_error& error) {
        const tao::pegtl::position& where = error.positions().front();
        code_model::reportError(5, core::SourceInfo("src/compiler/parse_file", __LINE__, "compiler::parseFile"),
                                core::SourceInfo(where.source, where.line, where.column, ""),
                                core::String(std::string(error.message())));
    } catch (const CompilerError&) {
        // Reported where it was raised.
    } catch (const CompilerFileError&) {
    } catch (const CompilerLineError&) {
    }
    return nullptr;
}

}  // namespace compiler
