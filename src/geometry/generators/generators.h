#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

namespace velorin {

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

// ---- Pieces of the generators that tests probe on their own

// railway.cpp: a value in [0, 1) that depends only on n, the second-order byte hash of n's four
// bytes over 2^32; and the height of the road embankment at (x, z) before its sideways wander, the
// bank's profile across the track plus noise that fades in from the track's edge.
float hashedUnit(int32_t n);
float roadEmbankmentHeight(float x, float z);

// skate_park_objects.cpp: height offsets of the two ramp surfaces, at points where the ramp grids
// have no vertex.
// Half-pipe run-out: 1.8 (1 - c/4)^4 with c = x - 2.5, for 0 <= c <= 4 and z < 1.25; else 0.
float halfPipeRampHeight(float x, float z);
// Ramp-complex run-out: 1.5 (1 - c / 3.6)^2 with c = x - 1.25, for 0 <= c <= 3.6 and z < 0.65.
float rampComplexRampHeight(float x, float z);

// street_objects.cpp: the exit sign's lathed disc before its windows are separated, a thick puck
// with a recessed window in each face, heights -0.5 .. 0.5 (replaces what `b` held); and whether the
// face starting at index-list position `first` of the puck belongs to a window: one of its corners
// lies below |y| = 0.46 within radius 0.22 of the axis.
MeshBuilder& makeExitSignPuck(MeshBuilder& b);
bool isExitSignWindowFace(const MeshBuilder& puck, int32_t first);

}  // namespace velorin
