#pragma once

#include "render/window_config.h"

struct Settings;

// Fills every field from confirmed dialog choices; full screen takes the chosen monitor's size.
void fillWindowConfig(WindowConfig& config, const Settings& settings);
