#pragma once

#include <windows.h>

namespace velorin {

// The demo window's procedure: Escape, the close box and the window's destruction become a quit
// message; screen saver and monitor power-off requests are swallowed while the demo runs.
LRESULT CALLBACK demoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velorin
