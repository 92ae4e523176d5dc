// compiler::ParseCache: the look-up of a key, the entries kept and let go of.
#include "compiler/server/analysis/parse_cache.h"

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
    const std::string& path = value->key()->path;
    Value replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Value& entry = m_entries[path];
        replaced = std::exchange(entry, std::move(value));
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
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (paths.count(entry->first) != 0) {
            ++entry;
            continue;
        }
        dropped.push_back(std::move(entry->second));
        entry = m_entries.erase(entry);
    }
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
