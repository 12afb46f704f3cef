#include "platform/gl_environment.h"

namespace velorin {

// A Windows OpenGL driver offers its compatibility context without being asked. (Under Wine, the
// Mesa variables belong to the Unix side and must be set before Wine starts.)
void requestGlCompatibilityProfile() {}

}  // namespace velorin
