#pragma once

namespace velorin {

struct Settings;

// Shows the setup window and returns once it has been destroyed: confirmed through its button with
// the choices recorded in `settings`, or closed any other way with `settings.confirmed` still false
// (also when no window can be shown at all).
void runSetupDialog(Settings& settings);

// Builds the setup window with its controls and defaults and shows it, without running its event
// loop. Returns the toolkit window (a GtkWidget*, or the HWND on Windows), or null when the toolkit
// cannot start or the window cannot be created.
void* buildSetupDialog(Settings& settings);

// Heights of the resolution entries, in list order.
extern int gResolutionHeights[5];
extern int gResolutionCount;

}  // namespace velorin
