#include "platform/fatal_error.h"

#include "platform/web/web_page.h"

#include <unistd.h>
#include <cstdio>

namespace velorin {

void fatalError(const char* message) {
    std::fprintf(stderr, "Fatal error: %s\n", message);
    std::fflush(stderr);
    // The page replaces the canvas by the message, so a reader sees it instead of a black picture.
    velorin_page_show_error(message);
    _exit(1);
}

}  // namespace velorin
