#include "platform/clock.h"

#include "platform/web/web_page.h"

#include <cmath>

namespace velorin {

int32_t currentTimeMs() {
    // The page's milliseconds follow the music once it plays, so a slow page drops frames instead
    // of letting the picture fall behind the sound. Wrapped like the desktop's 32-bit tick counter.
    const double ms = std::floor(velorin_page_now_ms());
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

}  // namespace velorin
