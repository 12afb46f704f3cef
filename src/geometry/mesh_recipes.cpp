#include "geometry/generators/generators.h"
#include "geometry/mesh_table.h"

// One row per mesh index. A null generator builds an empty mesh; the row still counts.
const MeshRecipe kMeshRecipes[kMeshCount] = {
    {fullScreenQuad, glenum::kQuads, kMaskPositionTexCoord, &PositionTexCoordLayout, "fullScreenQuad"},  // 0
    {generateParkStreetLamp, glenum::kQuads, kMaskSurface, &SurfaceLayout, "parkStreetLamp"},            // 1
    {generateHalfPipePlatform, glenum::kQuads, kMaskSurface, &SurfaceLayout, "halfPipePlatform"},                         // 2
    {generateHalfPipeFence, glenum::kQuads, kMaskSurface, &SurfaceLayout, "halfPipeFence"},                            // 3
    {generateSkateParkGround, glenum::kQuads, kMaskSurface, &SurfaceLayout, "skateParkGround"},                          // 4
    {generateSkateParkWall, glenum::kQuads, kMaskSurface, &SurfaceLayout, "skateParkWall"},                            // 5
    {generateTrapezoidWall, glenum::kQuads, kMaskSurface, &SurfaceLayout, "trapezoidWall"},                            // 6
    {generateRampComplex, glenum::kQuads, kMaskSurface, &SurfaceLayout, "rampComplex"},                              // 7
    {generateTrashCan, glenum::kQuads, kMaskSurface, &SurfaceLayout, "trashCan"},                                 // 8
    {generateBench, glenum::kQuads, kMaskSurface, &SurfaceLayout, "bench"},                                    // 9
    {generateAsphaltGroundPatch, glenum::kQuads, kMaskSurface, &SurfaceLayout, "asphaltGroundPatch"},                       // 10
    {generateLeftDirtGroundPatch, glenum::kQuads, kMaskSurface, &SurfaceLayout, "leftDirtGroundPatch"},                      // 11
    {generateRightDirtGroundPatch, glenum::kQuads, kMaskSurface, &SurfaceLayout, "rightDirtGroundPatch"},                     // 12
    {generateWhiteStrip, glenum::kQuads, kMaskSurface, &SurfaceLayout, "whiteStrip"},                               // 13
    {generateSkateParkGuardRail, glenum::kQuads, kMaskSurface, &SurfaceLayout, "skateParkGuardRail"},                       // 14
    {generateHorizontalGuardRail, glenum::kQuads, kMaskSurface, &SurfaceLayout, "horizontalGuardRail"},  // 15
    {generateInclinedGuardRail, glenum::kQuads, kMaskSurface, &SurfaceLayout, "inclinedGuardRail"},      // 16
    {generateBridgeWingWall, glenum::kQuads, kMaskSurface, &SurfaceLayout, "bridgeWingWall"},            // 17
    {generateBridgeEmbankmentSlope, glenum::kQuads, kMaskSurface, &SurfaceLayout, "bridgeEmbankmentSlope"},  // 18
    {generateBridgeDeck, glenum::kQuads, kMaskSurface, &SurfaceLayout, "bridgeDeck"},                    // 19
    {generateBridgePillar, glenum::kQuads, kMaskSurface, &SurfaceLayout, "bridgePillar"},                // 20
    {generateTallStreetLamp, glenum::kQuads, kMaskSurface, &SurfaceLayout, "tallStreetLamp"},            // 21
    {generateParkStreetLampEmissive, glenum::kQuads, kMaskSurface, &SurfaceLayout, "parkStreetLampEmissive"},  // 22
    {generateDistantLight, glenum::kQuads, kMaskSurface, &SurfaceLayout, "distantLight"},                // 23
    {generateConcreteBlock, glenum::kQuads, kMaskSurface, &SurfaceLayout, "concreteBlock"},                            // 24
    {generateGrass, glenum::kQuads, kMaskSurface, &SurfaceLayout, "grass"},                                    // 25
    {generateFence, glenum::kQuads, kMaskSurface, &SurfaceLayout, "fence"},                                    // 26
    {generateRoadEmbankment, glenum::kQuads, kMaskSurface, &SurfaceLayout, "roadEmbankment"},                           // 27
    {generatePedestrianFigure, glenum::kQuads, kMaskSurface, &SurfaceLayout, "pedestrianFigure"},                         // 28
    {generateDirtPatch, glenum::kQuads, kMaskSurface, &SurfaceLayout, "dirtPatch"},                                // 29
    {generateCatenaryMast, glenum::kQuads, kMaskSurface, &SurfaceLayout, "catenaryMast"},                             // 30
    {generateFloor, glenum::kQuads, kMaskSurface, &SurfaceLayout, "floor"},                                    // 31
    {generateCloverStreetLamp, glenum::kQuads, kMaskSurface, &SurfaceLayout, "cloverStreetLamp"},        // 32
    {generateCloverStreetLampEmissive, glenum::kQuads, kMaskSurface, &SurfaceLayout, "cloverStreetLampEmissive"},  // 33
    {generateStreetSpeaker, glenum::kQuads, kMaskSurface, &SurfaceLayout, "streetSpeaker"},                            // 34
    {generateExitSign, glenum::kQuads, kMaskSurface, &SurfaceLayout, "exitSign"},                                 // 35
    {generateExitSignEmissive, glenum::kQuads, kMaskSurface, &SurfaceLayout, "exitSignEmissive"},                         // 36
};
