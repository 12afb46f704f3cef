#pragma once

// Height offsets of the two ramp surfaces, exposed so that tests can probe them at points where the
// ramp grids have no vertex.

// Half-pipe run-out: 1.8 (1 - c/4)^4 with c = x - 2.5, for 0 <= c <= 4 and z < 1.25; else 0.
float halfPipeRampHeight(float x, float z);
// Ramp-complex run-out: 1.5 (1 - c / 3.6)^2 with c = x - 1.25, for 0 <= c <= 3.6 and z < 0.65.
float rampComplexRampHeight(float x, float z);
