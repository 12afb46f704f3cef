#pragma once

#include <benchmark/benchmark.h>

namespace velorin {

struct RenderDevice;

// A small offscreen GL context with the device initialised and the raster presets built, for a
// benchmark's set-up. On failure the benchmark is skipped with the reason and false comes back.
bool openBenchmarkGl(benchmark::State& state, RenderDevice& device);

}  // namespace velorin
