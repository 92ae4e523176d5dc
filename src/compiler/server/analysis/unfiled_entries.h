// The entries of a map of paths that a build's filing did not reach: the maps an analysis takes
// over from the one before get each path's result at the entry its parse task found, and the
// entries of the paths that got none go.
#pragma once

#include <unordered_set>
#include <vector>

namespace compiler {

// Erases the entries of `map` but those `filed` names (each once), moving their values (but
// empty ones) to `gone` for the caller to free elsewhere. When as many were filed as the map
// holds, nothing is left over and the map is not walked.
template <class Map>
void eraseUnfiled(Map& map, const std::vector<typename Map::iterator>& filed,
                  std::vector<typename Map::mapped_type>& gone) {
    if (filed.size() == map.size()) return;
    std::unordered_set<const void*> kept;
    kept.reserve(filed.size());
    for (const typename Map::iterator& at : filed) kept.insert(&*at);
    for (auto at = map.begin(); at != map.end();) {
        if (kept.count(&*at) != 0) {
            ++at;
            continue;
        }
        if (at->second) gone.push_back(std::move(at->second));
        at = map.erase(at);
    }
}

}  // namespace compiler
