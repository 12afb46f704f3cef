/*
 * Computes where the demo window's client area goes on a monitor.
 */
#include "platform/window.h"

namespace velorin {

const char kDemoTitle[] = "Velorin, by Korvex & Tamblin";

WindowPlacement placeWindow(int width, int height, int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight,
                            bool fullscreen) {
    WindowPlacement p;
    p.width = width;
    p.height = height;
    p.borderless = fullscreen;
    if (fullscreen) {
        p.x = monitorLeft;
        p.y = monitorTop;
    } else {
        // A 2000 wide window on a 1920 wide monitor at 0 gives -80 >> 1, so x is -40.
        p.x = monitorLeft + ((monitorWidth - width) >> 1);
        p.y = monitorTop + ((monitorHeight - height) >> 1);
    }
    return p;
}

}  // namespace velorin
