#pragma once

// The real program under a private X server: its setup dialog, the keys that confirm it, the demo
// window that follows and the way the program ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program_harness.h"

namespace velorin {

constexpr int kWindowTimeoutMs = 60000;
// Quitting during loading takes effect at the next loading step; a step can take a while on a
// software rasteriser.
constexpr int kExitTimeoutMs = 180000;

class ProgramTest : public ::testing::Test {
protected:
    void startScreen(const std::vector<std::string>& screens) {
        screen_ = std::make_unique<VirtualScreen>(screens);
        ASSERT_TRUE(screen_->ok()) << "Xvfb did not start";
    }

    // Starts the program and waits for its setup dialog.
    void startProgram(const std::string& name, std::vector<std::string> extraEnv = {}) {
        if (!screen_) startScreen({"1920x1080x24"});
        workDir_ = makeTempDir(name);
        std::vector<std::string> env = baseEnvironment(screen_->display());
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        program_ = std::make_unique<DemoProcess>(workDir_, env);
        ASSERT_TRUE(program_->started());
        waitForDialog();
    }

    void waitForDialog() {
        ASSERT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &dialog_,
                                  [this](const WindowInfo& w) { return isDialog(w); }))
            << "no setup dialog; program log:\n"
            << program_->log();
    }

    // Keys into the dialog, then the demo window that follows.
    WindowInfo confirmDialog(const std::string& keys) {
        typeKeys(display(), dialog_.id, keys);
        WindowInfo demo;
        EXPECT_TRUE(waitForWindow(display(), kTitle, kWindowTimeoutMs, &demo,
                                  [this](const WindowInfo& w) { return isDemoWindow(w); }))
            << "no demo window; program log:\n"
            << program_->log();
        return demo;
    }

    // Confirms the dialog with `keys`, expects the demo window's client area at (x, y) with the given
    // size, and ends the run with Escape.
    void expectRunPlacedAt(const std::string& keys, int x, int y, int width, int height) {
        const WindowInfo demo = confirmDialog(keys);
        EXPECT_TRUE(placedAt(demo, x, y, width, height));
        typeKeys(display(), demo.id, "Escape");
        expectCleanExit();
    }

    static ::testing::AssertionResult placedAt(const WindowInfo& w, int x, int y, int width, int height) {
        if (w.x == x && w.y == y && w.width == width && w.height == height) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "client area " << w.width << "x" << w.height << " at " << w.x << ","
                                             << w.y << ", not " << width << "x" << height << " at " << x << "," << y;
    }

    // From the focused "Test" button: back to the check box, untick it, back to the resolution list,
    // `choose` there (moves up from "Native"), then forward to the button again.
    static std::string windowedKeys(const std::string& choose) {
        return "shift+Tab space shift+Tab shift+Tab shift+Tab " + choose + " Tab Tab Tab Tab Return";
    }

    void expectCleanExit() {
        const int code = program_->waitExit(kExitTimeoutMs);
        EXPECT_EQ(code, 0) << program_->log();
        EXPECT_EQ(program_->log().find("Fatal error"), std::string::npos) << program_->log();
    }

    // The dialog is told from the demo window by its client size.
    bool isDialog(const WindowInfo& w) const { return w.width == dialogWidth_ && w.height == dialogHeight_; }
    bool isDemoWindow(const WindowInfo& w) const { return !isDialog(w); }

    const std::string& display() const { return screen_->display(); }

    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<DemoProcess> program_;
    std::string workDir_;
    WindowInfo dialog_;
    int dialogWidth_ = 400;  // at 96 DPI on an unscaled desktop
    int dialogHeight_ = 200;
};

}  // namespace velorin
