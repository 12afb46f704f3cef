#include "demo/static_init.h"
#include "platform/driver.h"
#include "platform/runtime.h"

// Process entry: exit-handler table, static initialisers, the driver, then the exit handlers.
int main() {
    initExitHandlerTable();
    runStaticInitializers();
    const int code = runDriver();
    exitProcess(code);
}
