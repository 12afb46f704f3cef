#pragma once

#include <cstdint>

// Pieces of the railway generators exposed for tests.

// A value in [0, 1) that depends only on n: the second-order byte hash of n's four bytes, over 2^32.
float hashedUnit(int32_t n);

// Height of the road embankment at (x, z) before its sideways wander: the bank's profile across the
// track plus noise that fades in from the track's edge.
float roadEmbankmentHeight(float x, float z);
