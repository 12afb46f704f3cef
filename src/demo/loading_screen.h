#pragma once

namespace velorin {

struct RenderDevice;
class ShaderTable;

// The progress bar shown while the demo loads: 75 steps, one after each unit of loading work.
// Each step keeps the window responsive, draws the bar at n / 75 and presents it; a quit request
// ends the process (exit code 0) in the step that sees it.
namespace LoadingScreen {

constexpr int kStepCount = 75;

// Called before the Demo exists: remembers the device and how to keep the window responsive and
// show a frame, and builds its own full-window quad. `pump` returns false on a quit request;
// `present` shows the back buffer (null: nothing to show, as in tests).
using PumpFunction = bool (*)();
using PresentFunction = void (*)();
void init(RenderDevice& device, PumpFunction pump, PresentFunction present, int width, int height);

// One progress step. The first call that gets a shader table picks up its loading-bar program.
void step(const ShaderTable* table);

// Stops drawing: later steps only pump messages.
void finish();

// Steps drawn so far (-1 once finished).
int stepCounter();

// Optional observer called after every counted step with its number (tools time the steps).
using StepObserver = void (*)(int step);
void setStepObserver(StepObserver observer);

}  // namespace LoadingScreen

}  // namespace velorin
