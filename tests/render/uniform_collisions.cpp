/*
 * Searches generated names for a set that fills every slot one name can probe, asking UniformCache
 * itself for the slots so that the result follows its hash.
 */
#include "uniform_collisions.h"

#include <set>

#include "render/uniform_cache.h"

namespace velorin {

UniformCollisionSet findUniformCollisionSet() {
    for (int t = 0; t < 1000; ++t) {
        std::string last = "blocked" + std::to_string(t);
        int slots[6];
        std::set<int> distinct;
        for (int probe = 0; probe < 6; ++probe) {
            slots[probe] = UniformCache::probeSlot(last.c_str(), probe);
            distinct.insert(slots[probe]);
        }
        if (distinct.size() != 6) continue;
        UniformCollisionSet set;
        for (int s : slots) {
            for (int n = 0; n < 100000; ++n) {
                std::string candidate = "filler" + std::to_string(n);
                // The six slots differ, so the fillers found differ too, although each search
                // restarts at filler0.
                if (UniformCache::probeSlot(candidate.c_str(), 0) != s) continue;
                set.names.push_back(candidate);
                break;
            }
        }
        if (set.names.size() != 6) continue;
        set.names.push_back(last);
        return set;
    }
    // Empty names signal a failed search.
    return {};
}

}  // namespace velorin
