#pragma once

#include <string>

namespace velorin {

// "[#####...]": `done` of `total` as a bar of 24.
std::string progressBar(int done, int total);

// One line of progress for a long capture: a bar, frames done, frames per second so far and the
// time the remaining frames will take at that rate.
std::string progressLine(int done, int total, double elapsedSeconds);

// h:mm:ss, or m:ss under an hour.
std::string formatDuration(double seconds);

}  // namespace velorin
