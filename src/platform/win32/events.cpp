/*
 * Empties the calling thread's message queue without waiting, and returns false as soon as it
 * takes out WM_QUIT.
 */
#include "platform/events.h"

#include <windows.h>

namespace velorin {

bool pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

}  // namespace velorin
