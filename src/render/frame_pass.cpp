#include "render/frame_pass.h"

namespace velorin {

// The table is indexed by the enumeration: a row out of place would file times under another name.
static_assert([] {
    for (int32_t i = 0; i < kFramePassCount; ++i)
        if (static_cast<int32_t>(kFramePasses[i].pass) != i) return false;
    return true;
}());

FramePassHook framePassHook = nullptr;

}  // namespace velorin
