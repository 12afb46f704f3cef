#include "platform/win32/window_procedure.h"

namespace velorin {

LRESULT CALLBACK demoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:  // the window stays until the driver tears it down in order
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE) break;
        PostQuitMessage(0);
        return 0;
    case WM_SYSCOMMAND:
        // The whole value is compared: these two commands never carry extra bits.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace velorin
