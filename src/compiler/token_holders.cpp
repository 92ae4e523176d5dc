/*
 * Walks a token tree from its root with an explicit stack, keeping a map from each token reached
 * to the first place that holds it. A second holder of the same token adds a line of text, and so
 * does, on request, a token of the flat sequence that the walk did not meet. An empty result means
 * neither was found.
 */
#include "compiler/token_holders.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/token_dump.h"

namespace compiler {
namespace {

std::string named(const Token& token) {
    TokenDumpOptions alone;
    alone.children = false;
    alone.noise = false;
    alone.roles = false;
    alone.positions = true;
    return dumpToken(token, alone);
}

// Where a token stands: "the children of (keyword "loop" @2:3)", "the role "end" of ...".
std::string place(const Token& holder, const std::string& list) { return list + " of " + named(holder); }

}  // namespace

std::string tokenHolderFaults(const Token& root, bool wholeSequence) {
    // Each token reached, with the first place that holds it; the root is its tree's own.
    std::unordered_map<const Token*, std::string> held{{&root, "the root"}};
    std::string faults;
    std::vector<const Token*> pending{&root};
    const auto reach = [&](const Token& holder, const TokenPtr& token, const std::string& list) {
        if (!token) return;
        const auto [at, first] = held.emplace(token.get(), place(holder, list));
        if (first) {
            // Pushed only at its first holder, so a shared subtree is walked once and a cycle
            // cannot keep the loop running.
            pending.push_back(token.get());
            return;
        }
        // The map keeps the first place: three holders give two lines, both naming it.
        faults += "held twice: " + named(*token) + ", in " + at->second + " and in " + place(holder, list) + "\n";
    };
    while (!pending.empty()) {
        const Token& token = *pending.back();
        pending.pop_back();
        for (const TokenPtr& child : token.children) reach(token, child, "the children");
        for (const TokenPtr& noise : token.noise) reach(token, noise, "the noise");
        for (const auto& [name, role] : token.roles) reach(token, role, "the role \"" + name + "\"");
    }
    if (wholeSequence) {
        for (TokenPtr token = root.next().lock(); token; token = token->next().lock()) {
            if (!held.count(token.get())) faults += "held nowhere: " + named(*token) + "\n";
        }
    }
    return faults;
}

}  // namespace compiler
