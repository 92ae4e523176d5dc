// compiler::ParseCache: the look-up of a key, the entries kept and let go of.
#include "compiler/server/analysis/parse_cache.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "compiler/server/analysis/parsed_file.h"

namespace compiler {

ParseCache::Value ParseCache::find(const ParseKey& key) {
    Value found;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto entry = m_entries.find(key.path);
        if (entry != m_entries.end()) found = entry->second;
    }
    // The keys are compared outside the lock: a kept value is never written.
    if (found && found->key() && !found->edited() && found->key()->sameAs(key)) {
        m_hits.fetch_add(1, std::memory_order_relaxed);
        return found;
    }
    m_misses.fetch_add(1, std::memory_order_relaxed);
    if (found) {
        // The path's parse reads something else now: its entry goes at once (the parse about to
        // run takes its tree's memory as the free of the previous analysis stores it), unless
        // another task replaced it meanwhile. Freed here, outside the lock, when it was the last
        // share.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto entry = m_entries.find(key.path);
        if (entry != m_entries.end() && entry->second == found) m_entries.erase(entry);
    }
    return nullptr;
}

void ParseCache::keep(Value value) {
    if (!value || !value->key() || value->edited()) return;
    // The entry's name is the value's own path: the node is made anew with the value, never
    // left naming the one it replaces.
    const std::string_view path = value->key()->path;
    Value replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto entry = m_entries.find(path);
        if (entry != m_entries.end()) {
            replaced = std::move(entry->second);
            m_entries.erase(entry);
        }
        m_entries.emplace(path, std::move(value));
    }
}

bool ParseCache::drop(const std::string& path, const ParsedFile* value) {
    Value dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto entry = m_entries.find(path);
        if (entry == m_entries.end() || entry->second.get() != value) return false;
        dropped = std::move(entry->second);
        m_entries.erase(entry);
    }
    return true;
}

std::vector<ParseCache::Value> ParseCache::retainOnly(const std::set<std::string>& paths) {
    std::vector<Value> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The entries of `paths` move to a map of their own, node by node; what stays behind goes.
    Entries kept;
    kept.reserve(std::min(paths.size(), m_entries.size()));
    for (const std::string& path : paths) {
        auto node = m_entries.extract(std::string_view(path));
        if (!node.empty()) kept.insert(std::move(node));
    }
    dropped.reserve(m_entries.size());
    for (auto& [path, value] : m_entries) dropped.push_back(std::move(value));
    m_entries.swap(kept);
    return dropped;
}

size_t ParseCache::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

ParseCache::Counts ParseCache::counts() const {
    return {m_hits.load(std::memory_order_relaxed), m_misses.load(std::memory_order_relaxed)};
}

}  // namespace compiler
