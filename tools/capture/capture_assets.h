#pragma once

#include <string>

#include "capture_options.h"

namespace velorin {

// The most bytes a soundtrack may have: the baked one is about 4 MB; a file of gigabytes is a
// mistake, and ffmpeg would read all of it before the first frame.
constexpr uint64_t kMaxSoundtrackBytes = uint64_t{256} << 20;

// Whether a video of this request gets the soundtrack at `path` (a chunk does not), and if so
// whether it is one: a readable regular file of at most kMaxSoundtrackBytes that the demo would play
// (an MP3 stream, the players' own decision) and that the video's encoder, ffmpeg, decodes sound
// from. False with a line naming the path and the fault.
bool checkSoundtrack(const CaptureOptions& options, const std::string& path, std::string& error);

// Refuses outputs (video, frames, frame folder, report) that resolve, symbolic links followed, to
// the asset folder or into it: a capture must never replace the files it renders from.
bool checkOutputsOutsideAssets(const CaptureOptions& options, const std::string& assetFolder, std::string& error);

// What a --check that accepted the request found: "the request can run: all 33 pictures would
// load, the soundtrack plays" (the parts it judged; `pictures` < 0: none judged).
std::string acceptedCheckText(const CaptureOptions& options, int pictures);

}  // namespace velorin
