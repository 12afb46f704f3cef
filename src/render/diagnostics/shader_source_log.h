#pragma once

#include <string>

namespace velorin {

// A diagnostic layer over the device's glShaderSource, for tests and tools: while it is on, the
// text of every shader the device hands the driver is kept, keyed by the GL shader name, exactly
// as sent (a device's DeviceProgram names its two shaders). Turn it on after RenderDevice::init
// (loading the entry points replaces the table) and off before loading them again.

void startShaderSourceLog();  // also forgets what an earlier log kept
void stopShaderSourceLog();   // puts the real function back

// The text last sent for `shader`, or empty when none was sent while the log was on.
std::string loggedShaderSource(unsigned shader);
int loggedShaderCount();

}  // namespace velorin
