#include "app/driver.h"
#include "demo/static_init.h"
#include "platform/gl_environment.h"
#include "platform/runtime.h"

using namespace velorin;

// Process entry: exit-handler table, static initialisers, the driver, then the exit handlers.
int main() {
    // Before anything can load the GL driver (the setup dialog's toolkit may): it reads these once.
    requestGlCompatibilityProfile();
    initExitHandlerTable();
    runStaticInitializers();
    const int code = runDriver();
    exitProcess(code);
}
