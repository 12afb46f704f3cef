#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "geometry/mesh_table.h"

namespace velorin {

// CPU cost of the mesh table: each row alone (a fresh recipe builder per build, as the loading
// step does) and the whole table. Times are in milliseconds. The "pageFaults" counter shows how
// much of the 2,097,152-entry storage a build really touches: a zero-filled builder would fault in
// its full ~100 MB on every build.

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void buildRow(const MeshRecipe& recipe) {
    MeshBuilder builder(kRecipeCapacity);
    const Box bounds = buildMeshGeometry(recipe.row, builder);
    InterleavedVertices vertices = builder.interleave(recipe.attributeMask, *recipe.layout);
    benchmark::DoNotOptimize(bounds);
    benchmark::DoNotOptimize(vertices.data);
    vertices.release();
}

void BM_MeshRow(benchmark::State& state) {
    const MeshRecipe& recipe = kMeshRecipes[state.range(0)];
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        buildRow(recipe);
        faults += minorFaults() - before;
    }
    state.counters["pageFaults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.SetLabel(recipe.name);
}

void BM_MeshTable(benchmark::State& state) {
    for (auto _ : state) {
        for (const MeshRecipe& recipe : kMeshRecipes) buildRow(recipe);
    }
}

int registerRows() {
    for (int32_t i = 0; i < kMeshCount; ++i) {
        benchmark::RegisterBenchmark("BM_MeshRow", BM_MeshRow)->Arg(i)->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int kRowsRegistered = registerRows();

}  // namespace

BENCHMARK(BM_MeshTable)->Unit(benchmark::kMillisecond);

}  // namespace velorin
