#pragma once

#include <string>
#include <vector>

namespace velorin {

// Seven uniform names for which the uniform cache has no room: names[0..5] each start their probe
// sequence on a different one of the six slots that names[6] probes, so once the six are cached
// every probe of the seventh finds an occupied slot.
struct UniformCollisionSet {
    std::vector<std::string> names;
};

UniformCollisionSet findUniformCollisionSet();

}  // namespace velorin
