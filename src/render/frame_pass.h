#pragma once

// The mark that names a pass of a frame for a profile, and the record a pass is named by. Each
// layer names the passes it marks inside its own work in its own table (render/render_passes.h,
// scene/scene_passes.h, post/post_passes.h, the capture tool's passes), and the demo's pass table
// names the ones its frame marks; a pass is its row, so two layers' passes never share an id and
// the device knows no pass of the demo's.
//
// Usage (any layer that draws):
//
//   void BloomPyramid::run(...) {
//       const PassScope scope(postPass(PostPass::BloomPyramid));
//       ...draws...
//   }
//
// A scope costs one test of a null pointer when nothing listens; a profiler (tools and tests,
// render/diagnostics/pass_profile.h) installs framePassHook to time what lies between the marks.

#include <cstdint>
#include <span>

namespace velorin {

struct FramePassInfo {
    const char* name;  // what a profile reports the pass as
    bool perLight;     // reported once per light, with the light's index
};

// A pass: its row in its layer's table.
using FramePass = const FramePassInfo*;

// A layer's table of passes, in the order a report lists them.
using FramePassTable = std::span<const FramePassInfo>;

constexpr const FramePassInfo& framePassInfo(FramePass pass) { return *pass; }

// Row `pass` of `table`, for a layer's enumeration of its rows.
template <typename Pass>
constexpr FramePass framePassOf(FramePassTable table, Pass pass) {
    return &table[static_cast<std::size_t>(pass)];
}

// begin true when a pass starts, false when it ends; index is the light of a per-light pass, else -1.
using FramePassHook = void (*)(FramePass pass, int32_t index, bool begin);
extern FramePassHook framePassHook;

class PassScope {
public:
    explicit PassScope(FramePass pass, int32_t index = -1) : pass_(pass), index_(index) {
        if (framePassHook) framePassHook(pass_, index_, true);
    }
    ~PassScope() {
        if (framePassHook) framePassHook(pass_, index_, false);
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    FramePass pass_;
    int32_t index_;
};

}  // namespace velorin
