/*
 * Constant placement data for the nodes that buildSceneGraph creates, where row i becomes node i.
 * A row's transform is relative to its parent, and matrices multiply down the chain when a subtree
 * is submitted. Prototypes are shared across subtrees: the lamp under row 28 in the bridge also
 * serves the street, and the one under row 83 in the skate park also serves the railway, so
 * editing their child rows changes both scenes. An instance may stand before its prototype, as row
 * 10 does, because the name is looked up only at submit, after the whole table has been read.
 */
#include "scene/scene_graph.h"

// The global scene graph. Row 0 is the root; its children are the five scene subtrees: lamp row
// (row 1), street (3), bridge (16), railway (36) and skate park (58). A rotation of (0, 0, 0, 0)
// means none.
// clang-format off
#define NONE nullptr
// All four components are zero, unlike the usual identity quaternion with w = 1. It has no length,
// so normalising it would divide by zero; the rotation has to reach the matrix code as it stands.
// SceneNode uses the same value as its default.
#define ZERO_ROTATION {0.0f, 0.0f, 0.0f, 0.0f}
// A half turn about the y axis: y = sin(90°) = 1 and w = cos(90°) = 0, as a quaternion holds half
// the angle. It maps (x, y, z) to (-x, y, -z), so heights stay the same while a lamp arm reaching
// along +x would reach along -x.
#define HALF_TURN {0.0f, 1.0f, 0.0f, 0.0f}
#define QUARTER_LEFT {0.0f, 0.707107f, 0.0f, 0.707107f}
// The inverse of QUARTER_LEFT, made by negating y. Rows 18 and 19 hang the same mesh at the same
// point with one of each, so the two copies face 180 degrees apart. Scale is applied before the
// turn: the 0.85 in row 19 shortens the mesh along its own x axis, which then lies along z, so a
// length of 10 becomes 8.5 in z.
#define QUARTER_RIGHT {0.0f, -0.707107f, 0.0f, 0.707107f}
// Has to be written out in each row that wants no scaling. buildSceneGraph copies the row's scale
// over the node's default of 1, and a row that left it out would get zeros and shrink its whole
// subtree to a point.
#define UNIT_SCALE {1.0f, 1.0f, 1.0f}
// Keeps the node at its parent's origin. The five subtree roots combine this with no rotation and
// unit scale, so they pass the incoming matrix on unchanged, and under an identity matrix the
// positions of their direct children are scene coordinates.
#define ORIGIN {0.0f, 0.0f, 0.0f}
#define SQUASHED {1.0f, 0.01f, 1.0f}

namespace velorin {

// Row numbers act as keys: the parent column and the mesh attachment table both refer to them, and
// the subtree order follows them. Inserting a row means renumbering later parents and attachments
// and raising kSceneNodeRowCount. A prototypeName must match the name of a row with isPrototype
// set (28, 50 or 83), or the instance draws nothing. To trace one, row 53 stands at (35, 1.4, 16)
// under row 43 at x = 5.5, so it lands at (40.5, 1.4, 16); its scale of 0.2 times the 0.25 of row
// 51 draws the light at 0.05 of its size.
const SceneNodeRow kSceneNodeRows[kSceneNodeRowCount] = {
    // parent, name, isPrototype, prototypeName, materialName, position, rotation, scale
    {-1, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},  // 0 root

    // ---- lamp row
    {0, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},      // 1
    {1, NONE, 0, NONE, "ground", ORIGIN, ZERO_ROTATION, UNIT_SCALE},  // 2

    // ---- street
    {0, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},                          // 3
    {3, NONE, 0, NONE, "ground", ORIGIN, ZERO_ROTATION, SQUASHED},                        // 4
    {3, NONE, 0, NONE, "lawn", {-10.0f, 0.1f, 50.0f}, ZERO_ROTATION, UNIT_SCALE},         // 5
    {3, NONE, 0, NONE, "lawn", {4.5f, 0.03f, 50.0f}, ZERO_ROTATION, UNIT_SCALE},          // 6
    {3, NONE, 0, NONE, "concrete", {-1.2f, 0.0f, 5.0f}, ZERO_ROTATION, UNIT_SCALE},       // 7
    {3, NONE, 0, NONE, "concrete", {-1.2f, 0.0f, 25.0f}, ZERO_ROTATION, UNIT_SCALE},      // 8
    {3, NONE, 0, NONE, NONE, {5.5f, 0.0f, 0.0f}, ZERO_ROTATION, UNIT_SCALE},              // 9
    {9, NONE, 0, "mainStreetLight", NONE, {0.0f, 0.0f, 6.0f}, HALF_TURN, UNIT_SCALE},     // 10
    {9, NONE, 0, "mainStreetLight", NONE, {0.0f, 0.0f, 32.0f}, HALF_TURN, UNIT_SCALE},    // 11
    {9, NONE, 0, "mainStreetLight", NONE, {0.0f, 0.0f, 58.0f}, HALF_TURN, UNIT_SCALE},    // 12
    {9, NONE, 0, "mainStreetLight", NONE, {0.0f, 0.0f, 84.0f}, HALF_TURN, UNIT_SCALE},    // 13
    {9, NONE, 0, "mainStreetLight", NONE, {0.0f, 0.0f, 110.0f}, HALF_TURN, UNIT_SCALE},   // 14
    {9, NONE, 0, "mainStreetLight", NONE, {0.0f, 0.0f, 136.0f}, HALF_TURN, UNIT_SCALE},   // 15

    // ---- bridge
    {0, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},                                          // 16
    {16, NONE, 0, NONE, "ground", {-11.0f, 0.0f, -150.0f}, ZERO_ROTATION, {2.0f, 1.0f, 1.0f}},            // 17
    {16, NONE, 0, NONE, "wood", ORIGIN, QUARTER_RIGHT, UNIT_SCALE},                                       // 18
    {16, NONE, 0, NONE, "wood", ORIGIN, QUARTER_LEFT, {0.85f, 1.0f, 1.0f}},                               // 19
    {16, NONE, 0, NONE, "wood", {-11.0f, 0.0f, -2.0f}, QUARTER_RIGHT, UNIT_SCALE},                        // 20
    {16, NONE, 0, NONE, "wood", {-11.0f, 0.0f, -2.0f}, QUARTER_LEFT, {0.8f, 1.0f, 1.0f}},                 // 21
    {16, NONE, 0, NONE, "wildGrass", {7.75f, -0.25f, 1.0f}, QUARTER_RIGHT, UNIT_SCALE},                   // 22
    {16, NONE, 0, NONE, "wood", {1.3f, -0.2f, 20.7f}, ZERO_ROTATION, UNIT_SCALE},                         // 23
    {16, NONE, 0, NONE, "wood", {3.3f, -0.2f, 11.5f}, {0.0f, 0.649448f, 0.0f, 0.760406f}, UNIT_SCALE},    // 24
    {16, NONE, 0, NONE, "concrete", {0.0f, 3.2f, 0.0f}, {0.0f, 0.996917f, 0.0f, 0.0784591f}, UNIT_SCALE}, // 25
    {16, NONE, 0, NONE, "concrete", {-9.2f, 0.0f, -28.0f}, ZERO_ROTATION, UNIT_SCALE},                    // 26
    {16, NONE, 0, NONE, "trashCan", {-8.5f, 0.0f, -18.0f}, ZERO_ROTATION, UNIT_SCALE},                    // 27
    {16, "mainStreetLight", 1, NONE, NONE, {-0.5f, 0.5f, 23.5f}, HALF_TURN, UNIT_SCALE},                  // 28
    {28, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},                                         // 29
    {28, NONE, 0, NONE, "streetLight_emissive", ORIGIN, ZERO_ROTATION, UNIT_SCALE},                       // 30
    {16, NONE, 0, "mainStreetLight", NONE, {-14.7f, 0.5f, -25.5f}, QUARTER_LEFT, UNIT_SCALE},             // 31
    {16, NONE, 0, "mainStreetLight", NONE, {1.5f, 0.5f, -24.5f}, HALF_TURN, UNIT_SCALE},                  // 32
    {16, NONE, 0, "mainStreetLight", NONE, {-30.5f, 0.5f, -52.5f}, ZERO_ROTATION, UNIT_SCALE},            // 33
    {16, NONE, 0, "mainStreetLight", NONE, {-29.5f, 0.5f, -64.0f}, ZERO_ROTATION, UNIT_SCALE},            // 34
    {16, NONE, 0, "mainStreetLight", NONE, {-28.5f, 0.5f, -76.5f}, ZERO_ROTATION, UNIT_SCALE},            // 35

    // ---- railway
    {0, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},                                       // 36
    {36, NONE, 0, NONE, "ground", ORIGIN, ZERO_ROTATION, SQUASHED},                                    // 37
    {36, NONE, 0, NONE, "wood", {-0.4f, 0.0f, 20.0f}, ZERO_ROTATION, UNIT_SCALE},                      // 38
    {36, NONE, 0, NONE, "wildGrass", {5.2f, 0.0f, 80.0f}, ZERO_ROTATION, UNIT_SCALE},                  // 39
    {36, NONE, 0, NONE, NONE, {2.5f, 0.0f, 17.5f}, ZERO_ROTATION, UNIT_SCALE},                         // 40
    {36, NONE, 0, NONE, "catenary", {9.0f, -1.0f, -4.2f}, ZERO_ROTATION, UNIT_SCALE},                  // 41
    {36, NONE, 0, NONE, "dirt", {-9.1f, 0.01f, -17.5f}, ZERO_ROTATION, UNIT_SCALE},                    // 42
    {36, NONE, 0, NONE, NONE, {5.5f, 0.0f, 0.0f}, ZERO_ROTATION, UNIT_SCALE},                          // 43
    {43, NONE, 0, "streetLight103", NONE, {0.0f, 0.0f, -20.0f}, HALF_TURN, UNIT_SCALE},                // 44
    {43, NONE, 0, "streetLight103", NONE, {0.0f, 0.0f, -5.0f}, HALF_TURN, UNIT_SCALE},                 // 45
    {43, NONE, 0, "streetLight103", NONE, {0.0f, 0.0f, 10.0f}, HALF_TURN, UNIT_SCALE},                 // 46
    {43, NONE, 0, "streetLight103", NONE, {0.0f, 0.0f, 25.0f}, HALF_TURN, UNIT_SCALE},                 // 47
    {43, NONE, 0, "streetLight103", NONE, {0.0f, 0.0f, 40.0f}, HALF_TURN, UNIT_SCALE},                 // 48
    {43, NONE, 0, "streetLight103", NONE, {0.0f, 0.0f, 55.0f}, HALF_TURN, UNIT_SCALE},                 // 49
    {43, "distantLight", 1, NONE, NONE, {0.0f, 3.5f, 40.0f}, ZERO_ROTATION, UNIT_SCALE},               // 50
    {50, NONE, 0, NONE, "streetLight_emissive", ORIGIN, ZERO_ROTATION, {0.25f, 0.25f, 0.25f}},         // 51
    {43, NONE, 0, "distantLight", NONE, {0.0f, -3.5f, 55.0f}, HALF_TURN, UNIT_SCALE},                  // 52
    {43, NONE, 0, "distantLight", NONE, {35.0f, 1.4f, 16.0f}, ZERO_ROTATION, {0.2f, 0.2f, 0.2f}},      // 53
    {43, NONE, 0, "distantLight", NONE, {50.0f, 3.1f, 22.0f}, ZERO_ROTATION, {0.25f, 0.25f, 0.25f}},   // 54
    {43, NONE, 0, "distantLight", NONE, {-12.0f, 6.4f, 40.0f}, ZERO_ROTATION, {0.5f, 0.5f, 0.5f}},     // 55
    {43, NONE, 0, "distantLight", NONE, {22.0f, 2.4f, 50.0f}, ZERO_ROTATION, {0.5f, 0.5f, 0.5f}},      // 56
    {43, NONE, 0, "distantLight", NONE, {-5.5f, 5.0f, 100.0f}, ZERO_ROTATION, {3.5f, 1.0f, 1.0f}},     // 57

    // ---- skate park
    {0, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},                                      // 58
    {58, NONE, 0, NONE, "ground", {-50.0f, 0.0f, 0.0f}, ZERO_ROTATION, SQUASHED},                     // 59
    {58, NONE, 0, NONE, "ground", {15.0f, 0.1f, 2.0f}, ZERO_ROTATION, UNIT_SCALE},                    // 60
    {58, NONE, 0, NONE, "white", {16.0f, -0.89f, 16.0f}, ZERO_ROTATION, UNIT_SCALE},                  // 61
    {58, NONE, 0, NONE, "white", {21.7f, -0.89f, 17.0f}, ZERO_ROTATION, UNIT_SCALE},                  // 62
    {58, NONE, 0, NONE, NONE, {34.0f, -0.89f, -1.3f}, ZERO_ROTATION, UNIT_SCALE},                     // 63
    {63, NONE, 0, NONE, "white", ORIGIN, QUARTER_LEFT, UNIT_SCALE},                                   // 64
    {58, NONE, 0, NONE, "ground", {-3.86f, 0.11f, 12.946f}, HALF_TURN, UNIT_SCALE},                   // 65
    {58, NONE, 0, NONE, "lawn", {-6.91f, 0.1f, 11.5f}, HALF_TURN, UNIT_SCALE},                        // 66
    {58, NONE, 0, NONE, "dirt", {-0.3f, 0.105f, 11.81f}, HALF_TURN, UNIT_SCALE},                      // 67
    {58, NONE, 0, NONE, "concrete", {-2.0f, 0.0f, 8.0f}, ZERO_ROTATION, UNIT_SCALE},                  // 68
    {58, NONE, 0, NONE, "concrete", {18.5f, -1.0f, 5.4f}, ZERO_ROTATION, UNIT_SCALE},                 // 69
    {58, NONE, 0, NONE, NONE, {12.8f, 1.6f, 5.6f}, ZERO_ROTATION, {2.0f, 2.0f, 2.0f}},                // 70
    {58, NONE, 0, NONE, NONE, {18.8f, 1.2f, 5.1f}, QUARTER_RIGHT, UNIT_SCALE},                        // 71
    {58, NONE, 0, NONE, NONE, {18.8f, 1.8f, 5.1f}, QUARTER_RIGHT, UNIT_SCALE},                        // 72
    {58, NONE, 0, NONE, "wood", {14.0f, 0.0f, -16.0f}, ZERO_ROTATION, UNIT_SCALE},                    // 73
    {58, NONE, 0, NONE, "wood", {7.0f, 0.0f, -16.0f}, ZERO_ROTATION, UNIT_SCALE},                     // 74
    {58, NONE, 0, NONE, "trashCan", {11.0f, 0.0f, -16.0f}, ZERO_ROTATION, UNIT_SCALE},                // 75
    {58, NONE, 0, NONE, "concrete", {12.5f, -1.0f, -10.0f}, ZERO_ROTATION, UNIT_SCALE},               // 76
    {58, NONE, 0, NONE, "concrete", {1.3f, -1.2f, -2.0f}, ZERO_ROTATION, UNIT_SCALE},                 // 77
    {58, NONE, 0, NONE, NONE, {-0.1f, -1.0f, -9.1f}, ZERO_ROTATION, UNIT_SCALE},                      // 78
    {78, NONE, 0, NONE, "concrete", {-0.7f, 0.0f, 0.0f}, ZERO_ROTATION, UNIT_SCALE},                  // 79
    {78, NONE, 0, NONE, "concrete", {0.25f, 1.6f, 0.8f}, QUARTER_LEFT, UNIT_SCALE},                   // 80
    {78, NONE, 0, NONE, "concrete", {0.25f, 1.6f, -0.95f}, ZERO_ROTATION, UNIT_SCALE},                // 81
    {78, NONE, 0, NONE, "concrete", {0.25f, 1.6f, 0.95f}, ZERO_ROTATION, UNIT_SCALE},                 // 82
    {58, "streetLight103", 1, NONE, NONE, {-7.2f, 0.5f, -6.0f}, ZERO_ROTATION, UNIT_SCALE},           // 83
    {83, NONE, 0, NONE, NONE, ORIGIN, ZERO_ROTATION, UNIT_SCALE},                                     // 84
    {83, NONE, 0, NONE, "emissive103", ORIGIN, ZERO_ROTATION, UNIT_SCALE},                            // 85
    {58, NONE, 0, "streetLight103", NONE, {-7.2f, 0.5f, 4.0f}, ZERO_ROTATION, UNIT_SCALE},            // 86
    {58, NONE, 0, "streetLight103", NONE, {-7.2f, 0.5f, 24.0f}, ZERO_ROTATION, UNIT_SCALE},           // 87
    {58, NONE, 0, "streetLight103", NONE, {5.0f, 0.5f, -15.0f}, QUARTER_RIGHT, UNIT_SCALE},           // 88
    {58, NONE, 0, "streetLight103", NONE, {15.0f, 0.5f, -15.0f}, QUARTER_RIGHT, UNIT_SCALE},          // 89
    {58, NONE, 0, "streetLight103", NONE, {25.0f, 0.5f, -15.0f}, QUARTER_RIGHT, UNIT_SCALE},          // 90
    {58, NONE, 0, "streetLight103", NONE, {35.0f, 0.5f, -15.0f}, QUARTER_RIGHT, UNIT_SCALE},          // 91
};
// clang-format on

}  // namespace velorin
