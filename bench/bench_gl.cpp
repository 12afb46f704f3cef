/*
 * Brings up GL in dependency order: the context first, entry points only once it has opened, then
 * known state, the device's own lookup and the raster presets. A failing stage skips the benchmark
 * and ends set-up.
 */
#include "bench_gl.h"
#include "platform/gl_lookup.h"

#include "platform/offscreen_context.h"
#include "render/diagnostics/gl_inspect.h"
#include "render/gl_proc.h"
#include "render/render_device.h"
#include "render/render_state.h"

namespace velorin {

bool openBenchmarkGl(benchmark::State& state, RenderDevice& device) {
    const char* error = "";
    if (!openOffscreenContext(64, 64, &error) || !loadGlEntryPoints(lookupGlProc)) {
        state.SkipWithError(error);
        return false;
    }
    resetGlStateToInitial();
    if (!device.init(lookupGlProc)) {
        state.SkipWithError("missing GL entry point");
        return false;
    }
    initRasterStatePresets();
    return true;
}

}  // namespace velorin
