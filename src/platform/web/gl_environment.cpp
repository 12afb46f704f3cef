#include "platform/gl_environment.h"

namespace velorin {

// The browser chooses its own GL implementation; there is nothing to ask of it before the context.
void requestGlCompatibilityProfile() {}

}  // namespace velorin
