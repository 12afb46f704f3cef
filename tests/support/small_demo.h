#pragma once

#include <gtest/gtest.h>

#include "demo/demo.h"
#include "demo/loading_screen.h"
#include "demo/static_init.h"
#include "platform/gl_lookup.h"
#include "render/render_device.h"
#include "render/window_config.h"
#include "support/gl_fixture.h"

namespace velorin {

// A device and the loading screen on the shared offscreen context, and the choices of a small
// windowed run (40 x 30, so a 64 x 48 internal size; Low quality, the fewest scattering steps)
// into the 64 x 64 default framebuffer, ready for Demo::load.
class SmallDemoTest : public GlTest {
protected:
    static bool keepRunning() { return true; }
    void SetUp() override {
        ASSERT_TRUE(ensureGlContext());
        runStaticInitializers();
        ASSERT_TRUE(device_.init(lookupGlProc));
        LoadingScreen::init(device_, keepRunning, nullptr, kWidth, kHeight);
        config_.renderWidth = 40;
        config_.renderHeight = 30;
        config_.windowWidth = kWidth;
        config_.windowHeight = kHeight;
        config_.fullscreen = false;
        config_.qualityUp = 1;
        config_.qualityDown = 2;
    }
    void TearDown() override {
        LoadingScreen::finish();
        device_.releaseTables();
    }
    RenderDevice device_;
    WindowConfig config_;
};

}  // namespace velorin
