#pragma once

// Times every marked pass of a frame (render/frame_pass.h) by draining the GL pipeline at each
// mark: on a software rasteriser a pass's work would otherwise run on into the next one's calls.
// Draining changes the frame's pace, not its pixels.
//
// Usage (tools, tests, benchmarks; main thread):
//
//   startPassProfile();                  // installs the hook
//   beginProfiledFrame();
//   demo.frame(clock);
//   { const PassScope s(capturePass(CapturePass::ReadBack)); readBackBufferRgba8(...); }
//   FrameProfile profile;
//   endProfiledFrame(profile);           // the passes plus "other", summing to totalMs
//   stopPassProfile();

#include <cstdint>

#include "render/frame_pass.h"

namespace velorin {

// The profile's own row: everything of a frame outside the marked passes (scene updates, draw
// lists, uniform lists).
inline constexpr FramePassInfo kProfilePasses[] = {{"other", false}};
inline constexpr FramePass kOtherPass = &kProfilePasses[0];

struct PassTime {
    FramePass pass;
    int32_t index;  // the light of a per-light pass, else -1
    double ms;
    int32_t draws;  // times the pass was entered this frame (both eyes in anaglyph mode count)
};

struct FrameProfile {
    static constexpr int32_t kCapacity = 64;
    PassTime entries[kCapacity];
    int32_t count = 0;
    double totalMs = 0.0;
    // Marks that came outside beginProfiledFrame/endProfiledFrame or did not fit.
    int32_t strayMarks = 0;

    // The entry of (pass, index), or null.
    const PassTime* find(FramePass pass, int32_t index = -1) const;
    // Summed over the indices of a per-light pass.
    double msOf(FramePass pass) const;
};

void startPassProfile();
void stopPassProfile();
bool passProfileActive();
void beginProfiledFrame();
// Drains the pipeline, closes the frame and files the unmarked remainder under kOtherPass.
void endProfiledFrame(FrameProfile& out);
// Files time measured by the caller (work that runs off the GL thread, such as encoding).
void addProfiledTime(FramePass pass, double ms);

}  // namespace velorin
