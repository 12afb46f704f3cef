#include "geometry/generators/generators.h"
#include "geometry/mesh_table.h"

namespace velorin {

// One row per mesh index. A null generator builds an empty mesh; the row still counts.
// clang-format off
const MeshRecipe kMeshRecipes[kMeshCount] = {
    {MeshRow::FullScreenQuad,           fullScreenQuad,                   glenum::kQuads, kMaskPositionTexCoord, &PositionTexCoordLayout, "fullScreenQuad"},
    {MeshRow::ParkStreetLamp,           generateParkStreetLamp,           glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "parkStreetLamp"},
    {MeshRow::HalfPipePlatform,         generateHalfPipePlatform,         glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "halfPipePlatform"},
    {MeshRow::HalfPipeFence,            generateHalfPipeFence,            glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "halfPipeFence"},
    {MeshRow::SkateParkGround,          generateSkateParkGround,          glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "skateParkGround"},
    {MeshRow::SkateParkWall,            generateSkateParkWall,            glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "skateParkWall"},
    {MeshRow::TrapezoidWall,            generateTrapezoidWall,            glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "trapezoidWall"},
    {MeshRow::RampComplex,              generateRampComplex,              glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "rampComplex"},
    {MeshRow::TrashCan,                 generateTrashCan,                 glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "trashCan"},
    {MeshRow::Bench,                    generateBench,                    glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "bench"},
    {MeshRow::AsphaltGroundPatch,       generateAsphaltGroundPatch,       glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "asphaltGroundPatch"},
    {MeshRow::LeftDirtGroundPatch,      generateLeftDirtGroundPatch,      glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "leftDirtGroundPatch"},
    {MeshRow::RightDirtGroundPatch,     generateRightDirtGroundPatch,     glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "rightDirtGroundPatch"},
    {MeshRow::WhiteStrip,               generateWhiteStrip,               glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "whiteStrip"},
    {MeshRow::SkateParkGuardRail,       generateSkateParkGuardRail,       glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "skateParkGuardRail"},
    {MeshRow::HorizontalGuardRail,      generateHorizontalGuardRail,      glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "horizontalGuardRail"},
    {MeshRow::InclinedGuardRail,        generateInclinedGuardRail,        glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "inclinedGuardRail"},
    {MeshRow::BridgeWingWall,           generateBridgeWingWall,           glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "bridgeWingWall"},
    {MeshRow::BridgeEmbankmentSlope,    generateBridgeEmbankmentSlope,    glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "bridgeEmbankmentSlope"},
    {MeshRow::BridgeDeck,               generateBridgeDeck,               glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "bridgeDeck"},
    {MeshRow::BridgePillar,             generateBridgePillar,             glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "bridgePillar"},
    {MeshRow::TallStreetLamp,           generateTallStreetLamp,           glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "tallStreetLamp"},
    {MeshRow::ParkStreetLampEmissive,   generateParkStreetLampEmissive,   glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "parkStreetLampEmissive"},
    {MeshRow::DistantLight,             generateDistantLight,             glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "distantLight"},
    {MeshRow::ConcreteBlock,            generateConcreteBlock,            glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "concreteBlock"},
    {MeshRow::Grass,                    generateGrass,                    glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "grass"},
    {MeshRow::Fence,                    generateFence,                    glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "fence"},
    {MeshRow::RoadEmbankment,           generateRoadEmbankment,           glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "roadEmbankment"},
    {MeshRow::PedestrianFigure,         generatePedestrianFigure,         glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "pedestrianFigure"},
    {MeshRow::DirtPatch,                generateDirtPatch,                glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "dirtPatch"},
    {MeshRow::CatenaryMast,             generateCatenaryMast,             glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "catenaryMast"},
    {MeshRow::Floor,                    generateFloor,                    glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "floor"},
    {MeshRow::CloverStreetLamp,         generateCloverStreetLamp,         glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "cloverStreetLamp"},
    {MeshRow::CloverStreetLampEmissive, generateCloverStreetLampEmissive, glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "cloverStreetLampEmissive"},
    {MeshRow::StreetSpeaker,            generateStreetSpeaker,            glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "streetSpeaker"},
    {MeshRow::ExitSign,                 generateExitSign,                 glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "exitSign"},
    {MeshRow::ExitSignEmissive,         generateExitSignEmissive,         glenum::kQuads, kMaskSurface,          &SurfaceLayout,          "exitSignEmissive"},
};
// clang-format on

}  // namespace velorin
