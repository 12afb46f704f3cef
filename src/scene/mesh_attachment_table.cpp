#include "scene/scene_graph.h"

namespace velorin {

// Meshes hung on the nodes of scene_node_table.cpp, by node row. A node listed more than once
// carries its meshes in this order.
const MeshAttachmentRow kMeshAttachmentRows[kMeshAttachmentRowCount] = {
    // lamp row
    {2, "floor210"},
    // street
    {4, "floor210"},
    {5, "grass108"},
    {6, "grass108"},
    {7, "concreteBlock108"},
    {8, "concreteBlock108"},
    // bridge
    {17, "floor210"},
    {18, "bridgeAbutmentWingwall"},
    {19, "bridgeAbutmentWingwall"},
    {20, "bridgeAbutmentWingwall"},
    {21, "bridgeAbutmentWingwall"},
    {22, "bridgeEmbankmentSlope"},
    {23, "guardRailHorizontal"},
    {24, "guardRailInclined"},
    {25, "bridge"},
    {26, "bridgePillar"},
    {27, "trashCan103"},
    {29, "streetLampPark103"},
    {30, "streetLampPark_emissive"},
    // railway
    {37, "floor210"},
    {38, "fence203"},
    {39, "roadEmbankment203"},
    {40, "pedestrian203"},
    {41, "catenary203"},
    {42, "dirtPatch203"},
    {51, "distantLight_emissive"},
    // skate park
    {59, "floor210"},
    {60, "skateParkGround103"},
    {61, "whiteStrip103"},
    {62, "whiteStrip103"},
    {64, "whiteStrip103"},
    {65, "asphaltGroundPatch103"},
    {66, "dirtGroundPatchLeft103"},
    {67, "dirtGroundPatchRight103"},
    {68, "skateParkWall103"},
    {69, "skateParkWallTrapezoid103"},
    {70, "skateParkGuardRail103"},
    {71, "skateParkGuardRail103"},
    {72, "skateParkGuardRail103"},
    {73, "bench103"},
    {74, "bench103"},
    {75, "trashCan103"},
    {76, "rampComplex103"},
    {77, "rampComplex103"},
    {79, "halfPipePlatform103"},
    {80, "halfPipeFence103"},
    {81, "halfPipeFence103"},
    {82, "halfPipeFence103"},
    {84, "streetLampPark103"},
    {85, "streetLampPark_emissive"},
};

}  // namespace velorin
