#include "demo/static_init.h"
#include "platform/runtime.h"

// Process entry: exit-handler table, static initialisers, then the driver.
int main() {
    initExitHandlerTable();
    runStaticInitializers();
    exitProcess(0);
}
