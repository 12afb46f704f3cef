#pragma once

#include <windows.h>

namespace velorin {

// The icon the executable carries as resource 1 (packaging/windows/resources.rc.in), for the
// title bar and the task bar; null in a program built without it, which then shows the default.
inline HICON programIcon(HINSTANCE instance) { return LoadIconA(instance, MAKEINTRESOURCEA(1)); }

}  // namespace velorin
