/*
 * Holds the shared registries and the name comparison behind their lookups.
 */
#include "scene/name_registry.h"

namespace velorin {

bool namesEqual(const char* a, const char* b) {
    // Null equals only null.
    if (!a || !b) return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // Unequal if one name is a prefix: "bridge" ends where "bridgePillar" has 'P'.
    return *a == *b;
}

NameRegistry<const MeshRecord> meshRegistry;
NameRegistry<Material> materialRegistry;
NameRegistry<const SceneNode> prototypeRegistry;

void constructNameRegistries() {
    meshRegistry.clear();
    materialRegistry.clear();
    prototypeRegistry.clear();
}

}  // namespace velorin
