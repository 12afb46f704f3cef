#include "demo/static_init.h"

#include "demo/loading_state.h"
#include "math/noise.h"
#include "render/render_state.h"
#include "scene/name_registry.h"
#include "timeline/camera_tracks.h"
#include "timeline/curves.h"
#include "timeline/rotation_keys.h"

namespace velorin {

// The order of this table is the order in which globals are constructed. A slot whose module has no
// global state yet stays null and is skipped.
const StaticInitializer kStaticInitializers[] = {
    constructLoadingScreenState,  // loading-screen render state and its uniform array
    constructParamCurves,         // parameter-curve records (filled from the curve table during loading)
    constructNameRegistries,      // name registries: meshes, materials, prototypes
    buildRotationKeys,            // camera rotation-key table
    buildCameraTracks,            // camera keyframe tracks
    initGradientNoiseScale,       // gradient-noise output scale
    initRasterStatePresets,       // raster-state presets
};
const int kStaticInitializerCount = sizeof(kStaticInitializers) / sizeof(kStaticInitializers[0]);

void runStaticInitializers() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < kStaticInitializerCount; ++i)
        if (kStaticInitializers[i]) kStaticInitializers[i]();
}

}  // namespace velorin
