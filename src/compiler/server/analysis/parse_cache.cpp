// compiler::ParseCache: the look-up of a key, the entries kept and let go of.
#include "compiler/server/analysis/parse_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "compiler/server/analysis/include_names.h"
#include "compiler/server/analysis/parsed_file.h"
#include "support/parallel_steps.h"

namespace compiler {

ParseCache::Shard& ParseCache::shardOf(std::string_view path) const {
    return m_shards[std::hash<std::string_view>()(path) % kShards];
}

ParseCache::Includes ParseCache::Shard::takeIncludes(std::string_view path) {
    const auto names = includes.find(path);
    if (names == includes.end()) return nullptr;
    Includes taken = std::move(names->second);
    includes.erase(names);
    return taken;
}

ParseCache::Value ParseCache::find(const ParseKey& key) {
    Shard& shard = shardOf(key.path);
    Value found;
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto entry = shard.entries.find(key.path);
        if (entry != shard.entries.end()) found = entry->second.value;
    }
    // The keys are compared outside the lock: a kept value is never written.
    if (found && found->key() && !found->edited() && found->key()->sameAs(key)) {
        shard.hits.fetch_add(1, std::memory_order_relaxed);
        return found;
    }
    shard.misses.fetch_add(1, std::memory_order_relaxed);
    if (found) {
        // The path's parse reads something else now: its entry goes at once (the parse about to
        // run takes its tree's memory as the free of the previous analysis stores it), unless
        // another task replaced it meanwhile. Freed here, outside the lock, when it was the last
        // share.
        Entry gone;
        Includes goneNames;
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto entry = shard.entries.find(key.path);
        if (entry != shard.entries.end() && entry->second.value == found) {
            gone = std::move(entry->second);
            goneNames = shard.takeIncludes(key.path);
            shard.entries.erase(entry);
        }
    }
    return nullptr;
}

void ParseCache::keep(Value value) {
    if (!value || !value->key() || value->edited()) return;
    // The entry's name is the value's own path: the node is made anew with the value, never
    // left naming the one it replaces.
    const std::string_view path = value->key()->path;
    Shard& shard = shardOf(path);
    Entry replaced;
    Includes replacedNames;
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto entry = shard.entries.find(path);
        if (entry != shard.entries.end()) {
            replaced = std::move(entry->second);
            replacedNames = shard.takeIncludes(path);
            shard.entries.erase(entry);
        }
        shard.entries.emplace(path, Entry{std::move(value)});
    }
}

bool ParseCache::drop(const std::string& path, const ParsedFile* value) {
    Shard& shard = shardOf(path);
    Entry dropped;
    Includes droppedNames;
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto entry = shard.entries.find(path);
        if (entry == shard.entries.end() || entry->second.value.get() != value) return false;
        dropped = std::move(entry->second);
        droppedNames = shard.takeIncludes(path);
        shard.entries.erase(entry);
    }
    return true;
}

std::vector<ParseCache::Value> ParseCache::retainOnly(const std::set<std::string>& paths) {
    std::vector<const std::string*> held;
    held.reserve(paths.size());
    for (const std::string& path : paths) held.push_back(&path);
    return retainHeld(held, nullptr);
}

std::vector<ParseCache::Value> ParseCache::retainHeld(const std::vector<const std::string*>& held,
                                                      support::ThreadPoolManager* pool) {
    // The entries of the paths held are marked with this retention's number; the others go.
    const uint64_t retention = ++m_retentions;
    support::forEachInParts(pool, held.size(), kRetentionParts, [this, &held, retention](size_t index) {
        const std::string& path = *held[index];
        Shard& shard = shardOf(path);
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto entry = shard.entries.find(path);
        if (entry != shard.entries.end()) entry->second.held = retention;
    });
    // Each shard swept on its own; the include names of the entries that go are freed outside the
    // locks too, here.
    struct Swept {
        std::vector<Value> values;
        std::vector<Includes> names;
    };
    std::vector<Swept> swept(kShards);
    support::forEachInParts(pool, kShards, kRetentionParts, [this, &swept, retention](size_t index) {
        Shard& shard = m_shards[index];
        std::lock_guard<std::mutex> lock(shard.mutex);
        for (auto entry = shard.entries.begin(); entry != shard.entries.end();) {
            if (entry->second.held == retention) {
                ++entry;
                continue;
            }
            swept[index].values.push_back(std::move(entry->second.value));
            if (Includes gone = shard.takeIncludes(entry->first)) swept[index].names.push_back(std::move(gone));
            entry = shard.entries.erase(entry);
        }
    });
    std::vector<Value> dropped;
    for (Swept& shard : swept) {
        for (Value& value : shard.values) dropped.push_back(std::move(value));
    }
    return dropped;
}

ParseCache::Includes ParseCache::includesOf(const std::string& path, const ParsedFile* value) const {
    Shard& shard = shardOf(path);
    Includes includes;
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto entry = shard.entries.find(path);
        if (entry != shard.entries.end() && entry->second.value.get() == value) {
            const auto names = shard.includes.find(path);
            if (names != shard.includes.end()) {
                includes = names->second;
            } else if (entry->second.includesNothing) {
                includes = IncludeNames::none();
            }
        }
    }
    if (includes) shard.includeHits.fetch_add(1, std::memory_order_relaxed);
    return includes;
}

void ParseCache::keepIncludes(const std::string& path, const ParsedFile* value, Includes includes) {
    if (!includes) return;
    Shard& shard = shardOf(path);
    // What it replaces goes outside the lock (with the argument, after the lock's end).
    std::lock_guard<std::mutex> lock(shard.mutex);
    const auto entry = shard.entries.find(path);
    if (entry == shard.entries.end() || entry->second.value.get() != value) return;
    entry->second.includesNothing = includes->directives.empty();
    if (includes->directives.empty()) {
        includes = shard.takeIncludes(entry->first);
        return;
    }
    // By the entry's own view of its path, which lives as long as the entry.
    std::swap(shard.includes[entry->first], includes);
}

size_t ParseCache::size() const {
    size_t count = 0;
    for (const Shard& shard : m_shards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        count += shard.entries.size();
    }
    return count;
}

ParseCache::Counts ParseCache::counts() const {
    Counts counts;
    for (const Shard& shard : m_shards) {
        counts.hits += shard.hits.load(std::memory_order_relaxed);
        counts.misses += shard.misses.load(std::memory_order_relaxed);
        counts.includeHits += shard.includeHits.load(std::memory_order_relaxed);
    }
    return counts;
}

}  // namespace compiler
