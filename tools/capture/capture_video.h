#pragma once

#include <string>
#include <vector>

#include "capture_options.h"
#include "capture_report.h"

class Demo;
struct WindowConfig;

// Before anything is loaded: the encoder exists and the video file and frame directory can be
// written. False with a one-line reason.
bool checkSequenceOutputs(const CaptureOptions& options, std::string& error);

// Shows the loading steps on stderr (a sequence capture loads for minutes on a software renderer).
void showLoadingStep(int step);

// Renders the frames of options.fromMs..toMs at options.fps steps into the video (through ffmpeg)
// and/or the PNG sequence, with a progress line on stderr. Ctrl-C stops after the frame in flight
// and still finishes the video. Returns the process exit code; `frames` gets each frame's timing.
int captureSequence(Demo& demo, const WindowConfig& config, const CaptureOptions& options,
                    std::vector<CaptureFrame>& frames);
