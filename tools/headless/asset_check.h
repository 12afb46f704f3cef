#pragma once

#include <string>
#include <vector>

namespace velorin {

// Every picture file the demo reads (the texture sets' and the overlay cards'), relative to the
// asset folder ("textures/..."), each once.
std::vector<std::string> demoPictureFiles();

// One line for each picture under `folder` that the demo would not load: what stands at its path
// (missing, a folder, a named pipe, a symbolic-link loop, unreadable, too large) or, for a file,
// why the demo's own decoder refuses its header (an arithmetic-coded, lossless or 12-bit JPEG, a
// picture of more than 8192 x 8192 pixels). Empty when every one would load. `total` gets the
// number of pictures judged.
std::vector<std::string> pictureFaults(const std::string& folder, int* total = nullptr);

}  // namespace velorin
