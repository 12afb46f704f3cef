#include "platform/clock.h"

#include <mmsystem.h>
#include <windows.h>

namespace velorin {

// The multimedia timer at whatever resolution the system runs it: the frame pace comes from the
// vertical sync, so the timer resolution is never raised.
int32_t currentTimeMs() { return static_cast<int32_t>(timeGetTime()); }

}  // namespace velorin
