#pragma once

#include "render/window_config.h"

namespace velorin {

struct Settings;

// Fills every field from confirmed dialog choices (through the WindowChoices they hold).
void fillWindowConfig(WindowConfig& config, const Settings& settings);

}  // namespace velorin
