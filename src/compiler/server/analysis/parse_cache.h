// compiler::ParseCache: the parses the project keeps across reparses, one value (parsed_file.h)
// per path, each with the key of what its parse read. A build's parse task looks a file's key up
// before it parses: a value whose key is the same (every setting equal, the text by its length and hashes)
// is taken instead of a parse, and the value of a parse that found none replaces the path's
// entry. So the old and the new analysis share the values of the files that did not change, and
// an unchanged file is neither parsed again nor freed. The project owns the cache and hands it to
// each reparse's build (AnalysisBuilder::Inputs::cache); once a build is over it keeps only the
// paths the new analysis holds (retainOnly, retainHeld), so it never holds more than one value per
// path and, between reparses, nothing the current analysis does not hold. An edit taken in place
// takes its file's value out first (drop): an edited value never goes back. Beside a value the
// shard keeps what the build worked out of its tree for the file's includes (IncludeNames,
// include_names.h), when it names any, which goes with the value: a build that takes the value
// looks only at the disk for its includes.
//
// Thread rule: any thread (the parse tasks on the pool, the main thread between builds). The
// entries lie in shards by their path's hash, each under a lock of its own (the parse tasks of a
// round of many small files look up and keep side by side): each shard's lock is a leaf, held only
// to look up, keep, drop or retain entries, never during a parse, a free or a callback, and the
// parts of a retention take them one after another (one retention at a time); a value the cache
// lets go of is freed outside them, on the caller's thread (a parse task's), or handed back to the
// caller (retainOnly, retainHeld), which frees it on the pool.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace support {
class ThreadPoolManager;
}

namespace compiler {

struct IncludeNames;
class ParsedFile;
struct ParseKey;

class ParseCache {
public:
    using Value = std::shared_ptr<const ParsedFile>;
    using Includes = std::shared_ptr<const IncludeNames>;

    // The path's value when its key is the same as `key`, else null, and the path's entry goes
    // (the parse that follows replaces it): it is freed on this thread once the lock is let go of,
    // unless another holder keeps it. Counts a hit or a miss.
    Value find(const ParseKey& key);
    // The value (which carries its key) becomes its path's entry; the one it replaces is freed on
    // this thread once the lock is let go of. A value without a key or one edited is not kept.
    void keep(Value value);
    // Takes the path's entry out when it is `value`; true when it was.
    bool drop(const std::string& path, const ParsedFile* value);
    // Keeps only the entries of `paths`; returns the others, for the caller to free on the pool.
    std::vector<Value> retainOnly(const std::set<std::string>& paths);
    // The same of the paths `held` points to (the paths an analysis holds, which stay where they
    // are meanwhile; a path twice or one without an entry no matter): each is one look-up of its
    // hash, and the look-ups and the shards' sweeps run in parts on `pool` (none: on this thread),
    // for they are as many as the project's files.
    std::vector<Value> retainHeld(const std::vector<const std::string*>& held, support::ThreadPoolManager* pool);
    // The include names kept with `value`, the path's entry: null when the entry holds another
    // value or none, or the names were not kept. Counts a hit when they were kept.
    Includes includesOf(const std::string& path, const ParsedFile* value) const;
    // Keeps `includes` with the path's entry when it holds `value`; otherwise nothing. A list of
    // no directive is kept as a mark of the entry (most files include nothing), and found as the
    // one empty list (IncludeNames::none).
    void keepIncludes(const std::string& path, const ParsedFile* value, Includes includes);

    size_t size() const;
    // How many look-ups found a value and how many found none, since the cache was made.
    // And how many look-ups of include names found them kept.
    struct Counts {
        uint64_t hits = 0;
        uint64_t misses = 0;
        uint64_t includeHits = 0;
    };
    Counts counts() const;

private:
    struct Entry {
        Value value;
        // The number of the last retention whose walk held the path.
        uint64_t held : 63 = 0;
        // The value's directives were found to be none.
        uint64_t includesNothing : 1 = 0;
    };
    // By the path of the value's key, which the name views: no second copy of the path.
    using Entries = std::unordered_map<std::string_view, Entry>;
    struct Shard {
        mutable std::mutex mutex;  // a leaf
        Entries entries;
        // The include names of the entries that have them (most files include nothing), by the
        // same view: each goes with its entry.
        std::unordered_map<std::string_view, Includes> includes;
        // Takes the names of an entry that goes out, for the caller to free outside the lock:
        // null when it had none.
        Includes takeIncludes(std::string_view path);
        // The shard's part of counts(): the look-ups of a round run on every core at once, and
        // counts they all wrote would be one line of memory passed between them.
        std::atomic<uint64_t> hits{0};
        std::atomic<uint64_t> misses{0};
        std::atomic<uint64_t> includeHits{0};
    };
    static constexpr size_t kShards = 64;
    // The parts of a retention's look-ups and sweeps.
    static constexpr size_t kRetentionParts = 8;
    Shard& shardOf(std::string_view path) const;
    mutable Shard m_shards[kShards];
    // The retentions so far (retainHeld, one at a time).
    uint64_t m_retentions = 0;
};

}  // namespace compiler
