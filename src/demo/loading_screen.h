#pragma once

struct RenderDevice;
struct Window;
class ShaderTable;

// The progress bar shown while the demo loads: 75 steps, one after each unit of loading work.
// Each step keeps the window responsive, draws the bar at n / 75 and presents it; a quit request
// ends the process (exit code 0) in the step that sees it.
namespace LoadingScreen {

constexpr int kStepCount = 75;

// Called by the driver before the Demo exists: remembers device and window and builds its own
// full-window quad.
void init(RenderDevice& device, Window& window, int width, int height);

// The same for a headless context: `pump` returns false on a quit request, `present` shows the
// back buffer. Tools and tests use it.
using PumpFunction = bool (*)();
using PresentFunction = void (*)();
void initWith(RenderDevice& device, PumpFunction pump, PresentFunction present, int width, int height);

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
