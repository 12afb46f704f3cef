// Escape pressed while the real program loads ends it with exit code 0. Loading a window-sized
// demo takes seconds even without asset files (five 2048 x 2048 texture sets, 37 meshes), and the
// key is sent as soon as the demo window shows, so it arrives during the loading steps.
#include <gtest/gtest.h>

#include <chrono>

#include "program_harness.h"

namespace velorin {

namespace {
bool isDialog(const WindowInfo& w) { return w.width == 400 && w.height == 200; }
bool isDemoWindow(const WindowInfo& w) { return !isDialog(w); }
}  // namespace

TEST(EscapeDuringLoading, EndsTheProgramWithExitCodeZero) {
    VirtualScreen screen({"1280x720x24"});
    ASSERT_TRUE(screen.ok()) << "Xvfb did not start";
    const std::string dir = makeTempDir("escape_during_loading");
    DemoProcess program(dir, baseEnvironment(screen.display()));
    ASSERT_TRUE(program.started());
    WindowInfo dialog, demo;
    ASSERT_TRUE(waitForWindow(screen.display(), kTitle, 60000, &dialog, isDialog)) << program.log();
    typeKeys(screen.display(), dialog.id, "Return");
    ASSERT_TRUE(waitForWindow(screen.display(), kTitle, 60000, &demo, isDemoWindow)) << program.log();
    const auto pressed = std::chrono::steady_clock::now();
    typeKeys(screen.display(), demo.id, "Escape");
    // A step can take long on a software rasteriser; the quit takes effect at the next one.
    EXPECT_EQ(program.waitExit(180000), 0) << program.log();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    // Far less than the 177 s the demo would play after loading.
    EXPECT_LT(seconds, 120.0) << program.log();
    EXPECT_EQ(program.log().find("Fatal error"), std::string::npos) << program.log();
}

}  // namespace velorin
