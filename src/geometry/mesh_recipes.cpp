#include "geometry/generators/generators.h"
#include "geometry/mesh_table.h"

// One row per mesh index. A null generator builds an empty mesh; the row still counts.
const MeshRecipe kMeshRecipes[kMeshCount] = {
    {fullScreenQuad, kQuadPrimitive, kMaskPositionTexCoord, &PositionTexCoordLayout, "fullScreenQuad"},  // 0
    {generateParkStreetLamp, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "parkStreetLamp"},            // 1
    {generateHalfPipePlatform, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "halfPipePlatform"},                         // 2
    {generateHalfPipeFence, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "halfPipeFence"},                            // 3
    {generateSkateParkGround, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "skateParkGround"},                          // 4
    {generateSkateParkWall, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "skateParkWall"},                            // 5
    {generateTrapezoidWall, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "trapezoidWall"},                            // 6
    {generateRampComplex, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "rampComplex"},                              // 7
    {generateTrashCan, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "trashCan"},                                 // 8
    {generateBench, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bench"},                                    // 9
    {generateAsphaltGroundPatch, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "asphaltGroundPatch"},                       // 10
    {generateLeftDirtGroundPatch, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "leftDirtGroundPatch"},                      // 11
    {generateRightDirtGroundPatch, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "rightDirtGroundPatch"},                     // 12
    {generateWhiteStrip, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "whiteStrip"},                               // 13
    {generateSkateParkGuardRail, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "skateParkGuardRail"},                       // 14
    {generateHorizontalGuardRail, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "horizontalGuardRail"},  // 15
    {generateInclinedGuardRail, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "inclinedGuardRail"},      // 16
    {generateBridgeWingWall, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgeWingWall"},            // 17
    {generateBridgeEmbankmentSlope, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgeEmbankmentSlope"},  // 18
    {generateBridgeDeck, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgeDeck"},                    // 19
    {generateBridgePillar, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "bridgePillar"},                // 20
    {generateTallStreetLamp, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "tallStreetLamp"},            // 21
    {generateParkStreetLampEmissive, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "parkStreetLampEmissive"},  // 22
    {generateDistantLight, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "distantLight"},                // 23
    {generateConcreteBlock, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "concreteBlock"},                            // 24
    {generateGrass, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "grass"},                                    // 25
    {generateFence, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "fence"},                                    // 26
    {generateRoadEmbankment, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "roadEmbankment"},                           // 27
    {generatePedestrianFigure, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "pedestrianFigure"},                         // 28
    {generateDirtPatch, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "dirtPatch"},                                // 29
    {generateCatenaryMast, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "catenaryMast"},                             // 30
    {generateFloor, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "floor"},                                    // 31
    {generateCloverStreetLamp, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "cloverStreetLamp"},        // 32
    {generateCloverStreetLampEmissive, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "cloverStreetLampEmissive"},  // 33
    {generateStreetSpeaker, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "streetSpeaker"},                            // 34
    {generateExitSign, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "exitSign"},                                 // 35
    {generateExitSignEmissive, kQuadPrimitive, kMaskSurface, &SurfaceLayout, "exitSignEmissive"},                         // 36
};
