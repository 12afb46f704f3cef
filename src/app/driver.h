#pragma once

namespace velorin {

// The application: setup dialog, window and device, loading, then the real-time loop until the
// demo's time is over or the user quits. Returns the process exit code (always 0; fatal errors end
// the process on their own).
int runDriver();

}  // namespace velorin
