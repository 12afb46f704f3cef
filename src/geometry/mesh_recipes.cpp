#include "geometry/generators/generators.h"
#include "geometry/mesh_table.h"

// One row per mesh index. A null generator builds an empty mesh; the row still counts.
const MeshRecipe kMeshRecipes[kMeshCount] = {
    {fullScreenQuad, kQuadPrimitive, kMaskPositionTexCoord, &PositionTexCoordLayout, "fullScreenQuad"},  // 0
    {generateParkStreetLamp, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "parkStreetLamp"},            // 1
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "halfPipePlatform"},                         // 2
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "halfPipeFence"},                            // 3
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "skateParkGround"},                          // 4
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "skateParkWall"},                            // 5
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "trapezoidWall"},                            // 6
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "rampComplex"},                              // 7
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "trashCan"},                                 // 8
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bench"},                                    // 9
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "asphaltGroundPatch"},                       // 10
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "leftDirtGroundPatch"},                      // 11
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "rightDirtGroundPatch"},                     // 12
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "whiteStrip"},                               // 13
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "skateParkGuardRail"},                       // 14
    {generateHorizontalGuardRail, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "horizontalGuardRail"},  // 15
    {generateInclinedGuardRail, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "inclinedGuardRail"},      // 16
    {generateBridgeWingWall, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgeWingWall"},            // 17
    {generateBridgeEmbankmentSlope, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgeEmbankmentSlope"},  // 18
    {generateBridgeDeck, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgeDeck"},                    // 19
    {generateBridgePillar, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgePillar"},                // 20
    {generateTallStreetLamp, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "tallStreetLamp"},            // 21
    {generateParkStreetLampEmissive, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "parkStreetLampEmissive"},  // 22
    {generateDistantLight, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "distantLight"},                // 23
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "concreteBlock"},                            // 24
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "grass"},                                    // 25
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "fence"},                                    // 26
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "roadEmbankment"},                           // 27
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "pedestrianFigure"},                         // 28
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "dirtPatch"},                                // 29
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "catenaryMast"},                             // 30
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "floor"},                                    // 31
    {generateCloverStreetLamp, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "cloverStreetLamp"},        // 32
    {generateCloverStreetLampEmissive, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "cloverStreetLampEmissive"},  // 33
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "streetSpeaker"},                            // 34
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "exitSign"},                                 // 35
    {nullptr, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "exitSignEmissive"},                         // 36
};
