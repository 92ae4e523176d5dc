// The editor links of one analysis, made with it and freed with it, on the analysis's thread:
// what each use of a name refers to, the hover and completion sources by token, the code-model
// node made from each token, the highlight kinds the resolution gave tokens, and the declarations
// by their name tokens. Tokens are keys by identity (the address their shared pointer holds). The
// resolution files its links with pool tasks while that thread waits, one task per table, each in
// the order of the walks.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/code_model/base_common.h"
#include "compiler/object_model/editor_links.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/declaration_tables.h"
#include "compiler/server/analysis/highlight_table.h"

namespace compiler {

struct Analysis::LinkTables {
    // Links a use to its declaration unless the use is linked already (its first declaration
    // stays); the hover generator replaces an earlier one of the use.
    void addHoverLink(const TokenPtr& use, const TokenPtr& declaration,
                      const std::shared_ptr<HoverGenerator>& generator) {
        addDefinitionLink(use, declaration);
        hoverLinks[use] = generator;
    }
    // The definition half of addHoverLink: the two definition tables only. The second form
    // takes the tokens over when the use is new (else they stay with the caller).
    void addDefinitionLink(const TokenPtr& use, const TokenPtr& declaration) {
        if (declarationOfUse.emplace(use, declaration).second && declaration)
            usesOfDeclaration.emplace(declaration, use);
    }
    void addDefinitionLink(TokenPtr&& use, TokenPtr&& declaration) {
        const auto [entry, added] = declarationOfUse.try_emplace(std::move(use), std::move(declaration));
        if (added && entry->second) usesOfDeclaration.emplace(entry->second, entry->first);
    }
    // Every table moved out as an item whose last owner frees it, so that a few threads can free
    // them at once; the tables are left empty.
    std::vector<std::shared_ptr<void>> takeTables() {
        std::vector<std::shared_ptr<void>> tables;
        const auto take = [&tables](auto& table) {
            tables.push_back(std::make_shared<std::decay_t<decltype(table)>>(std::move(table)));
            table.clear();
        };
        // The largest first: an entry per linked token once every file is resolved.
        take(hoverLinks);
        take(completionLinks);
        take(tokenLinks);
        take(highlights);
        take(declarationOfUse);
        take(usesOfDeclaration);
        take(resolvedFiles);
        take(declarations.methods);
        take(declarations.constants);
        take(variableDeclarations);
        return tables;
    }
    // A later producer of a token replaces an earlier one.
    void addCompletionLink(const TokenPtr& token, const CompletionProducer& producer) {
        completionLinks[token] = producer;
    }

    // Definition links: the declaration of each use (the first link of a use stays) and every
    // use of each declaration.
    std::unordered_map<TokenPtr, TokenPtr> declarationOfUse;
    std::unordered_multimap<TokenPtr, TokenPtr> usesOfDeclaration;
    // A later link replaces an earlier one.
    std::unordered_map<TokenPtr, std::shared_ptr<HoverGenerator>> hoverLinks;
    std::unordered_map<TokenPtr, CompletionProducer> completionLinks;
    // Files whose method bodies are resolved since the last reparse.
    std::unordered_set<std::string> resolvedFiles;
    // The node made from each token, filed by the resolution once its bodies are resolved (a
    // token's first node stays).
    std::unordered_map<TokenPtr, std::weak_ptr<code_model::BaseCommon<code_model::NoCodeGenerator>>> tokenLinks;
    // The highlight kinds the resolution gave tokens, filed with the token links (a token's last
    // one holds).
    HighlightTable highlights;
    // Kept with the model that a reparse carries over (Analysis::ModelKeep).
    DeclarationTables declarations;
    std::unordered_map<TokenPtr, std::weak_ptr<code_model::TypedValue>> variableDeclarations;
};

}  // namespace compiler
