#pragma once

#include <cstdint>

namespace velorin {

struct MeshRecord;
struct Material;
struct SceneNode;

// Names to shared objects: two parallel lists of up to 256 entries. Lookup is exact,
// case-sensitive and returns the first registration of a name, so a later duplicate never
// shadows an earlier one. Names are kept by pointer (literals or constant tables).
template <typename T>
struct NameRegistry {
    static constexpr int32_t kCapacity = 256;

    int32_t count = 0;
    const char* names[kCapacity] = {};
    T* values[kCapacity] = {};

    void clear() { count = 0; }
    // Entries past the capacity are dropped: the constant data never gets there.
    void add(const char* name, T* value) {
        if (count >= kCapacity) return;
        names[count] = name;
        values[count] = value;
        ++count;
    }
    // The value of the first entry with exactly this name, or null.
    T* find(const char* name) const;
};

// Compares two NUL-terminated names byte by byte.
bool namesEqual(const char* a, const char* b);

template <typename T>
T* NameRegistry<T>::find(const char* name) const {
    if (!name) return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (namesEqual(names[i], name)) return values[i];
    return nullptr;
}

// The three registries every scene shares. Scene builds fill the mesh and material ones;
// buildSceneGraph fills the prototypes.
extern NameRegistry<const MeshRecord> meshRegistry;
extern NameRegistry<Material> materialRegistry;
extern NameRegistry<const SceneNode> prototypeRegistry;

// Static initialiser: empties all three registries.
void constructNameRegistries();

}  // namespace velorin
