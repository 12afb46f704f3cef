// The one start-up the demo and the tools share: the pieces run in the order context, device,
// loading screen, the program's work before loading, Demo and loading, end of the loading screen;
// a piece that fails stops everything after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/asset_path.h"
#include "demo/demo.h"
#include "demo/demo_startup.h"
#include "demo/static_init.h"
#include "platform/gl_lookup.h"
#include "render/render_device.h"
#include "render/window_config.h"
#include "support/gl_fixture.h"

namespace velorin {

namespace {

std::vector<std::string> gCalls;
bool gContextOpens = true;

// On refusal the reason is a string literal, so the pointer is still good when the test reads it
// from startup.detail.
bool openContext(void*, const WindowConfig& config, const char** error) {
    gCalls.push_back("context " + std::to_string(config.windowWidth) + "x" + std::to_string(config.windowHeight));
    if (!gContextOpens) {
        *error = "no display here";
        return false;
    }
    return ensureGlContext();
}
GlProc lookup(const char* name) {
    // The lookup runs once per GL function name, so a run of calls is logged as one entry. A
    // lookup after some other piece would add a second "device" and break the expected order.
    if (gCalls.empty() || gCalls.back() != "device") gCalls.push_back("device");
    return lookupGlProc(name);
}
// Logging the step counter shows when this piece runs: 0 means that the loading screen is up but
// no step has been taken.
void beforeLoad(void*) { gCalls.push_back("before load, step " + std::to_string(LoadingScreen::stepCounter())); }
bool pump() {
    const std::string call = "loading step";
    // Repeated steps collapse into one entry too. Reading back() needs a log that is not empty,
    // which holds because opening the context has already added an entry.
    if (gCalls.back() != call) gCalls.push_back(call);
    return true;
}

StartupPieces recordingPieces() {
    StartupPieces pieces;
    pieces.openContext = openContext;
    pieces.beforeLoad = beforeLoad;
    pieces.lookup = lookup;
    pieces.pump = pump;
    return pieces;
}

WindowConfig smallConfig() {
    WindowConfig config;
    config.renderWidth = 40;
    config.renderHeight = 30;
    config.windowWidth = config.windowHeight = GlTest::kWidth;
    config.fullscreen = false;
    config.qualityUp = 1;
    config.qualityDown = 2;
    return config;
}

}  // namespace

TEST(DemoStartup, RunsThePiecesInOrderAndHandsBackALoadedDemo) {
    runStaticInitializers();
    gCalls.clear();
    gContextOpens = true;
    // The Demo keeps a pointer to this object, as checked below, so it must be a named variable
    // that outlives the startup result.
    WindowConfig config = smallConfig();
    const Startup startup = startDemo(config, kDemoAssetFolder, recordingPieces());
    // Stops on failure, because the checks below dereference the demo and the device, which are
    // null when the context does not open.
    ASSERT_EQ(startup.failure, StartupFailure::None) << startup.detail;
    ASSERT_NE(startup.demo, nullptr);
    ASSERT_NE(startup.device, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"context 64x64", "device", "before load, step 0", "loading step"}));
    EXPECT_EQ(LoadingScreen::stepCounter(), -1) << "the loading screen is finished";
    EXPECT_EQ(startup.demo->config, &config);
    EXPECT_EQ(startup.demo->device, startup.device);
    EXPECT_EQ(startup.device->programs.count, kShaderProgramCount) << "the Demo was loaded";
}

TEST(DemoStartup, AContextThatDoesNotOpenStopsTheStartUpWithItsReason) {
    gCalls.clear();
    gContextOpens = false;
    WindowConfig config = smallConfig();
    const Startup startup = startDemo(config, kDemoAssetFolder, recordingPieces());
    EXPECT_EQ(startup.failure, StartupFailure::NoContext);
    EXPECT_STREQ(startup.detail, "no display here");
    EXPECT_EQ(startup.demo, nullptr);
    EXPECT_EQ(startup.device, nullptr);
    // The single entry proves that neither the lookup, the work before loading nor a loading step
    // ran after the refusal.
    EXPECT_EQ(gCalls, std::vector<std::string>{"context 64x64"});
}

}  // namespace velorin
