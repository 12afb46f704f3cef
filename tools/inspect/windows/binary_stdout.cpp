#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace velorin {

namespace {

// Standard output starts in text mode on Windows, which writes "\r\n" for every "\n". The listings
// keep their plain line ends, so they compare byte for byte with the Linux build's. Set before
// main runs, so no subcommand needs to know.
const int kStdoutMode = _setmode(_fileno(stdout), _O_BINARY);

}  // namespace

}  // namespace velorin
