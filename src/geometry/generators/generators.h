#pragma once

#include <cstdint>

#include "geometry/mesh_builder.h"

// Every object generator of the mesh table, by row. Each takes the recipe's empty builder and leaves
// the finished object in it. Objects that come in a solid and an emissive variant have one
// generator with a flag and two thin entry points for the table.

// street_lamps.cpp
void generateParkStreetLamp(MeshBuilder& out, bool emissive);
void generateParkStreetLamp(MeshBuilder& out);           // row 1
void generateParkStreetLampEmissive(MeshBuilder& out);   // row 22
void generateTallStreetLamp(MeshBuilder& out);           // row 21
void generateDistantLight(MeshBuilder& out);             // row 23
void generateCloverStreetLamp(MeshBuilder& out, bool emissive);
void generateCloverStreetLamp(MeshBuilder& out);         // row 32
void generateCloverStreetLampEmissive(MeshBuilder& out); // row 33

// bridge.cpp
void generateHorizontalGuardRail(MeshBuilder& out);      // row 15
void generateInclinedGuardRail(MeshBuilder& out);        // row 16
void generateBridgeWingWall(MeshBuilder& out);           // row 17
void generateBridgeEmbankmentSlope(MeshBuilder& out);    // row 18
void generateBridgeDeck(MeshBuilder& out);               // row 19
void generateBridgePillar(MeshBuilder& out);             // row 20

// Skate-park objects
void generateHalfPipePlatform(MeshBuilder& out);         // row 2
void generateHalfPipeFence(MeshBuilder& out);            // row 3
void generateRampComplex(MeshBuilder& out);              // row 7
void generateTrashCan(MeshBuilder& out);                 // row 8
void generateBench(MeshBuilder& out);                    // row 9
void generateSkateParkGuardRail(MeshBuilder& out);       // row 14

// Skate-park ground, walls and patches
void generateSkateParkGround(MeshBuilder& out);          // row 4
void generateSkateParkWall(MeshBuilder& out);            // row 5
void generateTrapezoidWall(MeshBuilder& out);            // row 6
void generateAsphaltGroundPatch(MeshBuilder& out);       // row 10
void generateLeftDirtGroundPatch(MeshBuilder& out);      // row 11
void generateRightDirtGroundPatch(MeshBuilder& out);     // row 12
void generateWhiteStrip(MeshBuilder& out);               // row 13

// Railway scene
void generateFence(MeshBuilder& out);                    // row 26
void generateRoadEmbankment(MeshBuilder& out);           // row 27
void generatePedestrianFigure(MeshBuilder& out);         // row 28
void generateDirtPatch(MeshBuilder& out);                // row 29
void generateCatenaryMast(MeshBuilder& out);             // row 30

// Street and lamp-row objects
void generateConcreteBlock(MeshBuilder& out);            // row 24
void generateGrass(MeshBuilder& out);                    // row 25
void generateFloor(MeshBuilder& out);                    // row 31
void generateStreetSpeaker(MeshBuilder& out);            // row 34
void generateExitSign(MeshBuilder& out, bool emissive);
void generateExitSign(MeshBuilder& out);                 // row 35
void generateExitSignEmissive(MeshBuilder& out);         // row 36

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
