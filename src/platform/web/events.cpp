#include "platform/events.h"

#include "platform/web/web_page.h"

namespace velorin {

// The page keeps its own events: Escape and leaving full screen set its quit flag, which is all the
// demo listens to.
bool pumpMessages() { return velorin_page_quit_requested() == 0; }

}  // namespace velorin
