#pragma once

#include "geometry/mesh_builder.h"

// Every object generator of the mesh table, by row. Each takes the recipe's empty builder and leaves
// the finished object in it. Objects that come in a solid and an emissive variant have one
// generator with a flag and two thin entry points for the table.

// street_lamps.cpp
void generateParkStreetLamp(MeshBuilder& out, bool emissive);
void generateParkStreetLamp(MeshBuilder& out);
void generateParkStreetLampEmissive(MeshBuilder& out);
void generateTallStreetLamp(MeshBuilder& out);
void generateDistantLight(MeshBuilder& out);
void generateCloverStreetLamp(MeshBuilder& out, bool emissive);
void generateCloverStreetLamp(MeshBuilder& out);
void generateCloverStreetLampEmissive(MeshBuilder& out);

// bridge.cpp
void generateHorizontalGuardRail(MeshBuilder& out);
void generateInclinedGuardRail(MeshBuilder& out);
void generateBridgeWingWall(MeshBuilder& out);
void generateBridgeEmbankmentSlope(MeshBuilder& out);
void generateBridgeDeck(MeshBuilder& out);
void generateBridgePillar(MeshBuilder& out);

// Skate-park objects
void generateHalfPipePlatform(MeshBuilder& out);
void generateHalfPipeFence(MeshBuilder& out);
void generateRampComplex(MeshBuilder& out);
void generateTrashCan(MeshBuilder& out);
void generateBench(MeshBuilder& out);
void generateSkateParkGuardRail(MeshBuilder& out);

// Skate-park ground, walls and patches
void generateSkateParkGround(MeshBuilder& out);
void generateSkateParkWall(MeshBuilder& out);
void generateTrapezoidWall(MeshBuilder& out);
void generateAsphaltGroundPatch(MeshBuilder& out);
void generateLeftDirtGroundPatch(MeshBuilder& out);
void generateRightDirtGroundPatch(MeshBuilder& out);
void generateWhiteStrip(MeshBuilder& out);

// Railway scene
void generateFence(MeshBuilder& out);
void generateRoadEmbankment(MeshBuilder& out);
void generatePedestrianFigure(MeshBuilder& out);
void generateDirtPatch(MeshBuilder& out);
void generateCatenaryMast(MeshBuilder& out);

// Street and lamp-row objects
void generateConcreteBlock(MeshBuilder& out);
void generateGrass(MeshBuilder& out);
void generateFloor(MeshBuilder& out);
void generateStreetSpeaker(MeshBuilder& out);
void generateExitSign(MeshBuilder& out, bool emissive);
void generateExitSign(MeshBuilder& out);
void generateExitSignEmissive(MeshBuilder& out);
