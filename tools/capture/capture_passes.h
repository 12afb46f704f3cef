#pragma once

// The capture's own marked work, and every layer's passes in the order a profile report lists them.

#include <iterator>
#include <vector>

#include "demo/pass_table.h"
#include "render/diagnostics/pass_profile.h"
#include "render/frame_pass.h"
#include "render/render_passes.h"

namespace velorin {

enum class CapturePass : uint8_t { ReadBack, Encoding, Count };

inline constexpr FramePassInfo kCapturePasses[] = {
    {"read-back", false},
    {"encoding", false},
};
static_assert(std::size(kCapturePasses) == static_cast<std::size_t>(CapturePass::Count));

constexpr FramePass capturePass(CapturePass pass) { return framePassOf(kCapturePasses, pass); }

// A frame's passes (the demo's pass table, row by row), the capture's, the unmarked remainder, then
// loading.
inline std::vector<FramePassTable> reportedPassTables() {
    std::vector<FramePassTable> tables;
    for (const DemoPassRow& row : demoPasses()) tables.push_back(reportedPasses(row));
    for (FramePassTable table :
         {FramePassTable(kCapturePasses), FramePassTable(kProfilePasses), FramePassTable(kRenderPasses)})
        tables.push_back(table);
    return tables;
}

}  // namespace velorin
