#pragma once

namespace velorin {

// Drains the event queue. Returns false as soon as a quit request is taken from it (window close,
// Escape, or the application's quit event); events behind it stay queued. True once the queue is empty.
bool pumpMessages();

}  // namespace velorin
