/*
 * Times one fractal-noise or cell-noise evaluation per iteration. The sample point moves every
 * time and DoNotOptimize consumes the result, so the compiler can neither reuse an earlier value
 * nor drop the call.
 */
#include "math/noise.h"

#include <benchmark/benchmark.h>

namespace velorin {

static void BM_FractalNoise(benchmark::State& state) {
    const int octaves = static_cast<int>(state.range(0));
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.0137f;
        benchmark::DoNotOptimize(fractalNoise({x, x * 0.61f}, octaves, 5.0f, 0.4f, 0.6f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FractalNoise)->Arg(1)->Arg(4);

static void BM_CellNoise(benchmark::State& state) {
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.0137f;
        benchmark::DoNotOptimize(cellNoise({x, x * 0.61f}, 100.0f, 2.5f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CellNoise);

}  // namespace velorin
