/*
 * Asks Mesa for 4.6 compatibility through environment variables, keeping values already set.
 */
#include "platform/gl_environment.h"

#include <cstdlib>

namespace velorin {

void requestGlCompatibilityProfile() {
    setenv("MESA_GL_VERSION_OVERRIDE", "4.6COMPAT", 0);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "460", 0);
}

}  // namespace velorin
