#pragma once

#include <string>

#include "capture_options.h"

namespace velorin {

// Everything a capture can refuse before it loads the demo (loading alone takes minutes on a
// software renderer): outputs that cannot be written or would replace earlier work without
// --overwrite, a container or codec this ffmpeg cannot write. False with a one-line reason.
bool checkCaptureOutputs(const CaptureOptions& options, std::string& error);

// Makes the output folders that checkCaptureOutputs found missing (it creates nothing itself, so
// that neither --check nor a refusal leaves a folder behind).
bool createCaptureFolders(const CaptureOptions& options, std::string& error);

// Whether `name` is one of the files `pattern` (%d or %0Nd) numbers.
bool matchesFramePattern(const std::string& name, const std::string& pattern);

// The note for a size the pixel format pads ("65x37 is padded to 66x38 ..."); empty when none is.
std::string paddingNote(const CaptureOptions& options);

}  // namespace velorin
