#pragma once

// The global scene graph: a static hierarchy of named nodes built once at the end of loading from
// two constant tables (scene_node_table.cpp, mesh_attachment_table.cpp).
//
// Usage:
//
//   buildSceneGraph();                       // after every scene build registered its meshes
//                                            // and materials; sets sceneRoot
//   renderer.clear();
//   sceneSubtree(kBridgeSubtree)->submit(renderer, identity());
//
// A node without a material draws its meshes with the material registered as "default"; children
// do not inherit materials. A node naming a prototype draws the prototype's children under its
// own matrix instead of its own meshes and children.

#include <cstdint>

#include "math/mat4.h"
#include "math/quat.h"
#include "math/vec.h"

namespace velorin {

struct MeshRecord;
struct Material;
struct SceneRenderer;

constexpr int32_t kSceneNodeMeshCapacity = 64;
constexpr int32_t kSceneNodeChildCapacity = 64;

struct SceneNodeMesh {
    const MeshRecord* mesh;
    const char* name;
};

struct SceneNode {
    const char* name = nullptr;
    Vec3 position;
    Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // all zero: no rotation
    Vec3 scale{1.0f, 1.0f, 1.0f};
    bool isPrototype = false;
    const char* prototypeName = nullptr;
    const Material* material = nullptr;  // of this node's own meshes only
    int32_t meshCount = 0;
    SceneNodeMesh meshes[kSceneNodeMeshCapacity] = {};
    int32_t childCount = 0;
    const SceneNode* children[kSceneNodeChildCapacity] = {};

    // translation(position) * rotation(rotation) * scale(scale); the rotation is not normalised.
    Mat4 localMatrix() const;
    // Adds the draw items of this subtree under `parent`.
    void submit(SceneRenderer& renderer, const Mat4& parent) const;
};

// One row of the node table; a row's parent always precedes it (-1 for the root).
struct SceneNodeRow {
    int32_t parent;
    const char* name;
    uint8_t isPrototype;
    const char* prototypeName;
    const char* materialName;
    float position[3];
    float rotation[4];  // x, y, z, w
    float scale[3];
};

struct MeshAttachmentRow {
    int32_t node;
    const char* meshName;
};

constexpr int32_t kSceneNodeRowCount = 92;
constexpr int32_t kMeshAttachmentRowCount = 50;
extern const SceneNodeRow kSceneNodeRows[kSceneNodeRowCount];
extern const MeshAttachmentRow kMeshAttachmentRows[kMeshAttachmentRowCount];

// The children of the root, one subtree per scene, in table order (rows 1, 3, 16, 36, 58).
enum SceneSubtree : int32_t {
    kLampRowSubtree = 0,
    kStreetSubtree = 1,
    kBridgeSubtree = 2,
    kRailwaySubtree = 3,
    kSkateParkSubtree = 4,
};

extern const SceneNode* sceneRoot;

// Builds the nodes from the tables, fills prototypeRegistry and sets sceneRoot. Call once the
// mesh and material registries are complete; calling it again rebuilds from scratch.
void buildSceneGraph();
// sceneRoot's child `which` (null before buildSceneGraph).
const SceneNode* sceneSubtree(int32_t which);

}  // namespace velorin
