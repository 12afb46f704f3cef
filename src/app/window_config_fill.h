#pragma once

#include "render/window_config.h"

namespace velorin {

struct Settings;

// Fills every field from confirmed dialog choices; full screen takes the chosen monitor's size.
void fillWindowConfig(WindowConfig& config, const Settings& settings);

}  // namespace velorin
