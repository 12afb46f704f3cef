#pragma once

namespace velorin {

// The resolution scenes are rendered at before the post-processing resolves them to the chosen
// one: 1.6 times the chosen size up to 1200 lines, 1.2 times above (integer arithmetic,
// truncating).
struct InternalResolution {
    int width;
    int height;
};

inline InternalResolution internalResolution(int renderWidth, int renderHeight) {
    const int factor = renderHeight <= 1200 ? 160 : 120;
    return {renderWidth * factor / 100, renderHeight * factor / 100};
}

}  // namespace velorin
