/*
 * Holds the one hook PassScope tests, null until a profiler installs it.
 */
#include "render/frame_pass.h"

namespace velorin {

FramePassHook framePassHook = nullptr;

}  // namespace velorin
