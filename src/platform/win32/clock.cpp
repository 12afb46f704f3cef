#include "platform/clock.h"

// Comes first: the headers after it use its types without including it.
#include <windows.h>

#include <mmsystem.h>

namespace velorin {

// The multimedia timer at whatever resolution the system runs it: the frame pace comes from the
// vertical sync, so the timer resolution is never raised.
int32_t currentTimeMs() { return static_cast<int32_t>(timeGetTime()); }

}  // namespace velorin
