/*
 * Builds the node hierarchy from the constant tables and walks it to emit draw items. The build
 * makes three passes: it fills the nodes, attaches meshes, then links children to parents.
 * Materials and meshes are resolved during the build, so their registries must be full by then,
 * while prototypes are looked up at each submit. Nodes live in one static array, so a rebuild
 * changes them in place.
 */
#include "scene/scene_graph.h"

#include "math/transform.h"
#include "scene/materials.h"
#include "scene/name_registry.h"
#include "scene/scene_renderer.h"

namespace velorin {

const SceneNode* sceneRoot = nullptr;

namespace {

// One node per table row, built at the end of loading and kept for the whole run.
SceneNode gSceneNodes[kSceneNodeRowCount];

}  // namespace

Mat4 SceneNode::localMatrix() const {
    const Transform pose{position, rotation};
    // Scale acts first, then the pose: in row 17 a vertex at x = 3 becomes 6, then -5 after the
    // move by -11.
    return pose.toMatrix() * scaling(scale.x, scale.y, scale.z);
}

void SceneNode::submit(SceneRenderer& renderer, const Mat4& parent) const {
    const Mat4 m = parent * localMatrix();
    // The prototype's own matrix is skipped because only its children are submitted. Row 10 thus
    // draws its lamp at (5.5, 0, 6), whatever position row 28 has.
    if (prototypeName) {
        // An instance draws the prototype's children in its own place; its own contents are unused.
        if (const SceneNode* prototype = prototypeRegistry.find(prototypeName))
            for (int32_t i = 0; i < prototype->childCount; ++i) prototype->children[i]->submit(renderer, m);
        return;
    }
    if (meshCount > 0) {
        const Material* drawMaterial = material ? material : materialRegistry.find("default");
        if (drawMaterial)
            for (int32_t i = 0; i < meshCount; ++i) renderer.add(*meshes[i].mesh, *drawMaterial, m);
    }
    for (int32_t i = 0; i < childCount; ++i) children[i]->submit(renderer, m);
}

void buildSceneGraph() {
    prototypeRegistry.clear();
    for (int32_t i = 0; i < kSceneNodeRowCount; ++i) {
        const SceneNodeRow& row = kSceneNodeRows[i];
        SceneNode& node = gSceneNodes[i];
        // Resets the mesh and child counts, which the later passes append to; otherwise a rebuild
        // would list everything twice.
        node = SceneNode{};
        node.name = row.name;
        node.position = Vec3{row.position[0], row.position[1], row.position[2]};
        node.rotation = Quat{row.rotation[0], row.rotation[1], row.rotation[2], row.rotation[3]};
        node.scale = Vec3{row.scale[0], row.scale[1], row.scale[2]};
        node.prototypeName = row.prototypeName;
        // An unknown name leaves null, so submit falls back to "default".
        if (row.materialName) node.material = materialRegistry.find(row.materialName);
        if (row.isPrototype) {
            node.isPrototype = true;
            prototypeRegistry.add(row.name, &node);
        }
    }
    // An attachment whose mesh was never registered is left out rather than drawn from nowhere.
    for (const MeshAttachmentRow& row : kMeshAttachmentRows) {
        SceneNode& node = gSceneNodes[row.node];
        const MeshRecord* mesh = meshRegistry.find(row.meshName);
        if (!mesh || node.meshCount >= kSceneNodeMeshCapacity) continue;
        node.meshes[node.meshCount++] = SceneNodeMesh{mesh, row.meshName};
    }
    sceneRoot = nullptr;
    for (int32_t i = 0; i < kSceneNodeRowCount; ++i) {
        const int32_t parent = kSceneNodeRows[i].parent;
        if (parent < 0) {
            sceneRoot = &gSceneNodes[i];
            continue;
        }
        // Linking in row order gives sceneSubtree its indices.
        SceneNode& parentNode = gSceneNodes[parent];
        if (parentNode.childCount < kSceneNodeChildCapacity)
            parentNode.children[parentNode.childCount++] = &gSceneNodes[i];
    }
}

const SceneNode* sceneSubtree(int32_t which) {
    if (!sceneRoot || which < 0 || which >= sceneRoot->childCount) return nullptr;
    return sceneRoot->children[which];
}

}  // namespace velorin
