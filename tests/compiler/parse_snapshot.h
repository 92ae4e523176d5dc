// What a file's parse holds, written down so that a later look tells what was written into it:
// every token reachable from the file tokens (children, noise, roles and the flat chain), each
// with its own fields and its links to the others. Taken by identity (the same token objects
// later) or compared with another parse of the same texts (the tokens matched by their place in
// the walk). A difference is named by the field it lies in, so that a test can say which kinds of
// writes a step makes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/token.h"

namespace testing_support {

class ParseSnapshot {
public:
    using Files = std::map<std::string, compiler::TokenPtr>;

    // The fields of one token; the links are to other tokens of the walk (null: none, or a token
    // the walk does not reach).
    struct Entry {
        uint16_t kind = 0, id = 0, highlightKind = 0;
        bool synthetic = false, builtIn = false, missing = false, skipped = false, construct = false;
        std::string value, sourceText;
        uint32_t line = 0, byteInLine = 0, byteLength = 0, column = 0, utf16Length = 0;
        const compiler::Token* parent = nullptr;
        std::vector<const compiler::Token*> children, noise;
        std::vector<std::pair<std::string, const compiler::Token*>> roles;
        const compiler::Token* prev = nullptr;
        const compiler::Token* next = nullptr;
        std::string file;
    };

    // What differs, by field: how many tokens, and the first few of them as examples.
    struct Differences {
        std::map<std::string, size_t> tokens;
        std::map<std::string, std::vector<std::string>> examples;
        std::set<std::string> fields() const {
            std::set<std::string> names;
            for (const auto& [name, count] : tokens) names.insert(name);
            return names;
        }
        std::string describe() const {
            std::string text;
            for (const auto& [name, count] : tokens) {
                text += name + ": " + std::to_string(count) + " tokens, e.g.";
                for (const std::string& example : examples.at(name)) text += " [" + example + "]";
                text += "\n";
            }
            return text;
        }
    };

    explicit ParseSnapshot(const Files& files) {
        for (const auto& [path, file] : files) {
            walk(file, path);
            // The flat chain of the file's lexemes, from the file token on.
            for (compiler::TokenPtr token = file ? file->nextToken.lock() : nullptr; token;
                 token = token->nextToken.lock())
                walk(token, path);
        }
    }

    size_t size() const { return m_order.size(); }

    // What was written into the tokens of `before` since it was taken: `now` is a snapshot of the
    // same files taken later. A token `now` no longer reaches counts as "unreachable".
    // With `only`, just the tokens it accepts are compared.
    static Differences written(const ParseSnapshot& before, const ParseSnapshot& now,
                               const std::function<bool(const compiler::Token*)>& only = {}) {
        Differences differences;
        for (const compiler::Token* token : before.m_order) {
            if (only && !only(token)) continue;
            const Entry& was = before.m_entries.at(token);
            const auto found = now.m_entries.find(token);
            if (found == now.m_entries.end()) {
                note(differences, "unreachable", was);
                continue;
            }
            compare(was, found->second, [](const compiler::Token* a) { return a; },
                    [&](const char* field) { note(differences, field, was); });
        }
        return differences;
    }

    // What differs between two parses of the same texts (`a` one that steps ran on, `b` a fresh
    // one): the tokens are matched by their place in the walk, the links by the places of the
    // tokens they name. Walks of different lengths differ in "structure" and are not compared
    // further.
    static Differences apart(const ParseSnapshot& a, const ParseSnapshot& b) {
        Differences differences;
        if (a.m_order.size() != b.m_order.size()) {
            differences.tokens["structure"] = 1;
            differences.examples["structure"] = {std::to_string(a.m_order.size()) + " tokens against " +
                                                 std::to_string(b.m_order.size())};
            return differences;
        }
        std::unordered_map<const compiler::Token*, const compiler::Token*> toB;
        for (size_t index = 0; index < a.m_order.size(); ++index) toB[a.m_order[index]] = b.m_order[index];
        const auto mapped = [&toB](const compiler::Token* token) -> const compiler::Token* {
            if (!token) return nullptr;
            const auto found = toB.find(token);
            return found == toB.end() ? token : found->second;
        };
        for (size_t index = 0; index < a.m_order.size(); ++index) {
            const Entry& was = a.m_entries.at(a.m_order[index]);
            compare(was, b.m_entries.at(b.m_order[index]), mapped,
                    [&](const char* field) { note(differences, field, was); });
        }
        return differences;
    }

private:
    void walk(const compiler::TokenPtr& token, const std::string& file) {
        if (!token || m_entries.count(token.get())) return;
        m_order.push_back(token.get());
        m_keep.push_back(token);
        Entry& entry = m_entries[token.get()];
        entry.kind = token->kind;
        entry.id = token->id;
        entry.highlightKind = token->highlightKind;
        entry.synthetic = token->synthetic;
        entry.builtIn = token->builtIn;
        entry.missing = token->missing;
        entry.skipped = token->skipped;
        entry.construct = token->construct.hasNode();
        entry.value = token->valueText() + (token->value.isString() ? "" : "#");
        entry.sourceText = token->sourceText;
        entry.line = token->position.line();
        entry.byteInLine = token->position.byteInLine;
        entry.byteLength = token->position.byteLength;
        entry.column = token->position.column;
        entry.utf16Length = token->position.utf16Length;
        entry.parent = token->parent.lock().get();
        entry.prev = token->prevToken.lock().get();
        entry.next = token->nextToken.lock().get();
        entry.file = file;
        for (const compiler::TokenPtr& child : token->children) entry.children.push_back(child.get());
        for (const compiler::TokenPtr& child : token->noise) entry.noise.push_back(child.get());
        for (const auto& [name, role] : token->roles) entry.roles.emplace_back(name, role.get());
        // The entry is complete before the walk goes on: the map may move its nodes' neighbours,
        // never the nodes themselves.
        for (const compiler::TokenPtr& child : token->children) walk(child, file);
        for (const compiler::TokenPtr& child : token->noise) walk(child, file);
        for (const auto& [name, role] : token->roles) walk(role, file);
    }

    template <typename Map, typename Note>
    static void compare(const Entry& a, const Entry& b, const Map& map, const Note& differs) {
        if (a.kind != b.kind || a.id != b.id) differs("kind");
        if (a.highlightKind != b.highlightKind) differs("highlight kind");
        if (a.synthetic != b.synthetic || a.builtIn != b.builtIn || a.missing != b.missing ||
            a.skipped != b.skipped)
            differs("flags");
        if (a.construct != b.construct) differs("construct");
        if (a.value != b.value) differs("value");
        if (a.sourceText != b.sourceText) differs("source text");
        if (a.line != b.line || a.byteInLine != b.byteInLine || a.byteLength != b.byteLength ||
            a.column != b.column || a.utf16Length != b.utf16Length)
            differs("position");
        if (map(a.parent) != b.parent) differs("parent");
        if (!sameLinks(a.children, b.children, map)) differs("children");
        if (!sameLinks(a.noise, b.noise, map)) differs("noise");
        bool sameRoles = a.roles.size() == b.roles.size();
        for (size_t index = 0; sameRoles && index < a.roles.size(); ++index)
            sameRoles = a.roles[index].first == b.roles[index].first && map(a.roles[index].second) == b.roles[index].second;
        if (!sameRoles) differs("roles");
        if (map(a.prev) != b.prev || map(a.next) != b.next) differs("chain links");
    }

    template <typename Map>
    static bool sameLinks(const std::vector<const compiler::Token*>& a, const std::vector<const compiler::Token*>& b,
                          const Map& map) {
        if (a.size() != b.size()) return false;
        for (size_t index = 0; index < a.size(); ++index)
            if (map(a[index]) != b[index]) return false;
        return true;
    }

    static void note(Differences& differences, const std::string& field, const Entry& token) {
        ++differences.tokens[field];
        std::vector<std::string>& examples = differences.examples[field];
        if (examples.size() >= 3) return;
        const size_t slash = token.file.rfind('/');
        examples.push_back(compiler::Token::kindName(token.kind) + " '" + token.sourceText + "' in " +
                           token.file.substr(slash == std::string::npos ? 0 : slash + 1) + ":" +
                           std::to_string(token.line) + ":" + std::to_string(token.column));
    }

    std::vector<const compiler::Token*> m_order;
    std::unordered_map<const compiler::Token*, Entry> m_entries;
    // The tokens stay alive while the snapshot names them, so that no later token takes the
    // address of one that was freed.
    std::vector<compiler::TokenPtr> m_keep;
};

}  // namespace testing_support
