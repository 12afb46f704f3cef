#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/mesh_table.h"
#include "math/mat4.h"
#include "render/render_device.h"
#include "scene/materials.h"
#include "scene/name_registry.h"
#include "scene/scene_graph.h"
#include "scene/scene_renderer.h"
#include "support/handle_printing.h"

namespace velorin {

namespace {

// Every name the five scene builds register, in their registration order.
// clang-format off
const char* const kMeshNames[] = {
    "streetLampPark103", "halfPipePlatform103", "halfPipeFence103", "skateParkGround103", "skateParkWall103",
    "skateParkWallTrapezoid103", "rampComplex103", "trashCan103", "bench103", "asphaltGroundPatch103",
    "dirtGroundPatchLeft103", "dirtGroundPatchRight103", "whiteStrip103", "skateParkGuardRail103",
    "guardRailHorizontal", "guardRailInclined", "bridgeAbutmentWingwall", "bridgeEmbankmentSlope", "bridge",
    "bridgePillar", "streetLampTall", "streetLampPark_emissive", "distantLight_emissive", "concreteBlock108",
    "grass108", "streetLamp108", "fence203", "roadEmbankment203", "pedestrian203", "dirtPatch203",
    "catenary203", "floor210", "streetLampClover", "streetLampClover_emissive", "streetSpeaker", "exitSign",
    "exitSign_emissive"};
// clang-format on
constexpr int kMeshNameCount = sizeof(kMeshNames) / sizeof(kMeshNames[0]);

const char* const kMaterialNames[] = {"emissive103", "trashCan", "white",     "aslphalt",    "concrete",
                                      "dirt",        "lawn",     "wildGrass", "streetLight", "streetLight_emissive",
                                      "wood",        "catenary", "default",   "ground",      "exitSign_emissive"};
constexpr int kMaterialNameCount = sizeof(kMaterialNames) / sizeof(kMaterialNames[0]);

// Stand-ins for the registered objects: mesh i carries device handle i, material k colour program
// 100 + k and depth program 200 + k, so every draw item tells which mesh and material it came from.
MeshRecord gFakeMeshes[kMeshNameCount];
Material gFakeMaterials[kMaterialNameCount];

MeshHandle meshIndexOf(const char* name) {
    for (int i = 0; i < kMeshNameCount; ++i)
        if (std::strcmp(kMeshNames[i], name) == 0) return MeshHandle{i};
    return MeshHandle{};
}

ProgramHandle programOf(const char* materialName, int32_t first = 100) {
    for (int k = 0; k < kMaterialNameCount; ++k)
        if (std::strcmp(kMaterialNames[k], materialName) == 0) return ProgramHandle{first + k};
    return ProgramHandle{};
}

ProgramHandle depthProgramOf(const char* materialName) { return programOf(materialName, 200); }

SceneRenderer& sharedRenderer() {
    static RenderDevice unusedDevice;  // submit never draws
    static SceneRenderer* renderer = createSceneRenderer(unusedDevice);
    return *renderer;
}

void expectMatrixNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-4f) {
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(actual.m[k], expected.m[k], tolerance) << "element " << k;
}

class SceneGraph : public ::testing::Test {
protected:
    SceneRenderer& renderer = sharedRenderer();

    void SetUp() override {
        constructNameRegistries();
        for (int i = 0; i < kMeshNameCount; ++i) {
            // "streetLamp108" is the street's second name for the park lamp: same record as the first.
            const int record = std::strcmp(kMeshNames[i], "streetLamp108") == 0 ? 0 : i;
            gFakeMeshes[i] = MeshRecord{MeshHandle{record}, 4, Vec3{-1, 0, -1}, Vec3{1, 2, 1}};
            meshRegistry.add(kMeshNames[i], &gFakeMeshes[record]);
        }
        for (int k = 0; k < kMaterialNameCount; ++k) {
            gFakeMaterials[k].reset();
            gFakeMaterials[k].colourProgram = programOf(kMaterialNames[k]);
            gFakeMaterials[k].depthProgram = depthProgramOf(kMaterialNames[k]);
            materialRegistry.add(kMaterialNames[k], &gFakeMaterials[k]);
        }
        buildSceneGraph();
        renderer.clear();
    }

    void TearDown() override { constructNameRegistries(); }

    int submitScene(int32_t which) {
        renderer.clear();
        const SceneNode* subtree = sceneSubtree(which);
        EXPECT_NE(subtree, nullptr);
        if (subtree) subtree->submit(renderer, identity());
        return renderer.count;
    }

    void expectItem(int index, const char* mesh, const char* material, Vec3 position) {
        SCOPED_TRACE(index);
        ASSERT_LT(index, renderer.count);
        const DrawItem& item = renderer.items[index];
        EXPECT_EQ(item.mesh.mesh, meshIndexOf(mesh)) << mesh;
        EXPECT_EQ(item.colourState.program, programOf(material)) << material;
        EXPECT_EQ(item.depthState.program, depthProgramOf(material)) << material;
        EXPECT_NEAR(item.ws_from_os.m[12], position.x, 1e-4f);
        EXPECT_NEAR(item.ws_from_os.m[13], position.y, 1e-4f);
        EXPECT_NEAR(item.ws_from_os.m[14], position.z, 1e-4f);
    }
};

TEST_F(SceneGraph, TablesAreWellFormed) {
    EXPECT_EQ(kSceneNodeRows[0].parent, -1);
    for (int i = 1; i < kSceneNodeRowCount; ++i) {
        EXPECT_GE(kSceneNodeRows[i].parent, 0) << i;
        EXPECT_LT(kSceneNodeRows[i].parent, i) << "a parent precedes its child, row " << i;
        if (kSceneNodeRows[i].materialName) {
            EXPECT_NE(materialRegistry.find(kSceneNodeRows[i].materialName), nullptr) << i;
        }
    }
    for (const MeshAttachmentRow& row : kMeshAttachmentRows) {
        EXPECT_GE(row.node, 0);
        EXPECT_LT(row.node, kSceneNodeRowCount);
        EXPECT_TRUE(meshIndexOf(row.meshName).valid()) << row.meshName;
    }
    ASSERT_NE(sceneRoot, nullptr);
    ASSERT_EQ(sceneRoot->childCount, 5);
    // Scene subtrees are the rows 1, 3, 16, 36 and 58: their first children are rows 2, 4, 17, 37, 59.
    EXPECT_EQ(sceneSubtree(kLampRowSubtree)->childCount, 1);
    EXPECT_EQ(sceneSubtree(kStreetSubtree)->childCount, 6);
    EXPECT_EQ(sceneSubtree(kBridgeSubtree)->childCount, 17);
    EXPECT_EQ(sceneSubtree(kRailwaySubtree)->childCount, 7);
    EXPECT_EQ(sceneSubtree(kSkateParkSubtree)->childCount, 26);
    EXPECT_EQ(prototypeRegistry.count, 3);
    EXPECT_NE(prototypeRegistry.find("mainStreetLight"), nullptr);
    EXPECT_NE(prototypeRegistry.find("streetLight103"), nullptr);
    EXPECT_NE(prototypeRegistry.find("distantLight"), nullptr);
}

TEST_F(SceneGraph, EachSubtreeSubmitsItsDrawItemCount) {
    // The lamp row adds its other 20 items itself; the floor is its only graph item.
    EXPECT_EQ(submitScene(kLampRowSubtree), 1);
    EXPECT_EQ(submitScene(kStreetSubtree), 17);
    EXPECT_EQ(submitScene(kBridgeSubtree), 23);
    EXPECT_EQ(submitScene(kRailwaySubtree), 25);
    EXPECT_EQ(submitScene(kSkateParkSubtree), 36);
    // Clearing and submitting again gives the same list, not a longer one.
    EXPECT_EQ(submitScene(kSkateParkSubtree), 36);
}

TEST_F(SceneGraph, BridgeItemsMaterialsAndPlaces) {
    submitScene(kBridgeSubtree);
    expectItem(0, "floor210", "ground", Vec3{-11, 0, -150});
    expectItem(10, "trashCan103", "trashCan", Vec3{-8.5f, 0, -18});
    // The prototype row drawn in place: its lamp post has no material and takes "default".
    expectItem(11, "streetLampPark103", "default", Vec3{-0.5f, 0.5f, 23.5f});
    expectItem(12, "streetLampPark_emissive", "streetLight_emissive", Vec3{-0.5f, 0.5f, 23.5f});
    // First instance (row 31): the prototype's children under the instance's own matrix.
    expectItem(13, "streetLampPark103", "default", Vec3{-14.7f, 0.5f, -25.5f});
    const Mat4 expected =
        translation(-14.7f, 0.5f, -25.5f) * fromRotationTranslation(Quat{0, 0.707107f, 0, 0.707107f}, Vec3{});
    expectMatrixNear(renderer.items[13].ws_from_os, expected);
    // The floor's scale (2, 1, 1) stretches x only.
    expectMatrixNear(renderer.items[0].ws_from_os, translation(-11, 0, -150) * scaling(2, 1, 1));
}

TEST_F(SceneGraph, StreetFloorIsSquashedAndLampsAreInstances) {
    submitScene(kStreetSubtree);
    expectItem(0, "floor210", "ground", Vec3{0, 0, 0});
    expectMatrixNear(renderer.items[0].ws_from_os, scaling(1.0f, 0.01f, 1.0f));
    expectItem(1, "grass108", "lawn", Vec3{-10, 0.1f, 50});
    // Lamps: group node at x = 5.5, instances half-turned at z = 6, 32, ...
    for (int lamp = 0; lamp < 6; ++lamp) {
        const float z = 6.0f + 26.0f * static_cast<float>(lamp);
        expectItem(5 + 2 * lamp, "streetLampPark103", "default", Vec3{5.5f, 0, z});
        expectItem(6 + 2 * lamp, "streetLampPark_emissive", "streetLight_emissive", Vec3{5.5f, 0, z});
        // Half turn about Y: x and z axes flipped.
        EXPECT_NEAR(renderer.items[5 + 2 * lamp].ws_from_os.m[0], -1.0f, 1e-6f);
        EXPECT_NEAR(renderer.items[5 + 2 * lamp].ws_from_os.m[10], -1.0f, 1e-6f);
    }
}

TEST_F(SceneGraph, RailwayDistantLightsMultiplyInstanceAndChildScales) {
    submitScene(kRailwaySubtree);
    expectItem(3, "pedestrian203", "default", Vec3{2.5f, 0, 17.5f});
    // Item 18: prototype row 50 drawn in place (under group 43), child scale 0.25.
    expectItem(18, "distantLight_emissive", "streetLight_emissive", Vec3{5.5f, 3.5f, 40});
    expectMatrixNear(renderer.items[18].ws_from_os, translation(5.5f, 3.5f, 40) * scaling(0.25f, 0.25f, 0.25f));
    // Item 20: instance row 53 with scale 0.2, so 0.05 in all.
    expectItem(20, "distantLight_emissive", "streetLight_emissive", Vec3{40.5f, 1.4f, 16});
    expectMatrixNear(renderer.items[20].ws_from_os, translation(40.5f, 1.4f, 16) * scaling(0.05f, 0.05f, 0.05f));
    // Item 24: instance row 57, scale (3.5, 1, 1) times 0.25.
    expectMatrixNear(renderer.items[24].ws_from_os, translation(0, 5, 100) * scaling(0.875f, 0.25f, 0.25f));
    // Lamps instance the skate park's prototype: head with "emissive103".
    expectItem(7, "streetLampPark_emissive", "emissive103", Vec3{5.5f, 0, -20});
}

TEST_F(SceneGraph, SkateParkNestedGroupsAndDefaultMaterial) {
    submitScene(kSkateParkSubtree);
    expectItem(4, "whiteStrip103", "white", Vec3{34, -0.89f, -1.3f});  // row 64 under group 63
    expectItem(10, "skateParkGuardRail103", "default", Vec3{12.8f, 1.6f, 5.6f});
    expectMatrixNear(renderer.items[10].ws_from_os, translation(12.8f, 1.6f, 5.6f) * scaling(2, 2, 2));
    expectItem(18, "halfPipePlatform103", "concrete", Vec3{-0.8f, -1, -9.1f});  // rows 78 + 79
    expectItem(22, "streetLampPark103", "default", Vec3{-7.2f, 0.5f, -6});      // prototype in place
    expectItem(23, "streetLampPark_emissive", "emissive103", Vec3{-7.2f, 0.5f, -6});
    expectItem(35, "streetLampPark_emissive", "emissive103", Vec3{35, 0.5f, -15});
}

TEST_F(SceneGraph, FirstRegistrationOfANameWins) {
    // streetLamp108 and streetLampPark103 are both the park lamp; an earlier duplicate name is kept.
    Material other;
    other.reset();
    other.colourProgram = ProgramHandle{999};
    materialRegistry.add("ground", &other);
    buildSceneGraph();
    submitScene(kLampRowSubtree);
    EXPECT_EQ(renderer.items[0].colourState.program, programOf("ground"));
}

TEST(SceneNodeSubmit, PrototypesZeroRotationAndMaterialsAreNotInherited) {
    constructNameRegistries();
    Material fallback, own;
    fallback.reset();
    fallback.colourProgram = ProgramHandle{5};
    own.reset();
    own.colourProgram = ProgramHandle{6};
    materialRegistry.add("default", &fallback);
    MeshRecord mesh{MeshHandle{3}, 6, Vec3{}, Vec3{1, 1, 1}};

    SceneNode child;
    child.position = Vec3{0, 1, 0};
    child.meshes[child.meshCount++] = SceneNodeMesh{&mesh, "m"};
    SceneNode parent;
    parent.position = Vec3{10, 0, 0};  // rotation (0, 0, 0, 0): unrotated
    parent.material = &own;
    parent.meshes[parent.meshCount++] = SceneNodeMesh{&mesh, "m"};
    parent.children[parent.childCount++] = &child;

    SceneRenderer& renderer = sharedRenderer();
    renderer.clear();
    parent.submit(renderer, translation(0, 0, 5));
    ASSERT_EQ(renderer.count, 2);
    EXPECT_EQ(renderer.items[0].colourState.program, ProgramHandle{6});
    EXPECT_EQ(renderer.items[1].colourState.program, ProgramHandle{5});  // child: "default", not the parent's
    expectMatrixNear(renderer.items[0].ws_from_os, translation(10, 0, 5));
    expectMatrixNear(renderer.items[1].ws_from_os, translation(10, 1, 5));

    // An instance of a prototype without children draws nothing, and ignores its own meshes.
    SceneNode emptyPrototype;
    emptyPrototype.name = "empty";
    emptyPrototype.isPrototype = true;
    prototypeRegistry.add("empty", &emptyPrototype);
    SceneNode instance;
    instance.prototypeName = "empty";
    instance.meshes[instance.meshCount++] = SceneNodeMesh{&mesh, "m"};
    instance.children[instance.childCount++] = &child;
    renderer.clear();
    instance.submit(renderer, identity());
    EXPECT_EQ(renderer.count, 0);

    // An unknown prototype name yields nothing either.
    instance.prototypeName = "missing";
    instance.submit(renderer, identity());
    EXPECT_EQ(renderer.count, 0);

    // An instance of a prototype with the parent as child: the prototype's own transform is unused.
    SceneNode prototype;
    prototype.position = Vec3{100, 100, 100};
    prototype.children[prototype.childCount++] = &parent;
    prototypeRegistry.add("lamp", &prototype);
    instance.prototypeName = "lamp";
    instance.position = Vec3{0, 0, -3};
    instance.submit(renderer, identity());
    ASSERT_EQ(renderer.count, 2);
    expectMatrixNear(renderer.items[0].ws_from_os, translation(10, 0, -3));
    constructNameRegistries();
}

TEST(SceneNodeSubmit, LocalMatrixIsTranslationRotationScale) {
    SceneNode node;
    node.position = Vec3{1, 2, 3};
    node.rotation = Quat{0, 1, 0, 0};
    node.scale = Vec3{2, 3, 4};
    const Mat4 expected = translation(1, 2, 3) * rotationY(3.14159265f) * scaling(2, 3, 4);
    expectMatrixNear(node.localMatrix(), expected, 1e-5f);
    node.rotation = Quat{0, 0, 0, 0};
    expectMatrixNear(node.localMatrix(), translation(1, 2, 3) * scaling(2, 3, 4), 0.0f);
}

}  // namespace

}  // namespace velorin
