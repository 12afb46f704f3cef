#include "capture_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A whole decimal number in [low, high]; no signs, spaces or trailing characters.
bool parseInt(const char* text, long low, long high, long& out) {
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, CaptureOptions& options) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseInt(text.substr(0, x).c_str(), 1, 16384, w) || !parseInt(text.substr(x + 1).c_str(), 1, 16384, h))
        return false;
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
    return true;
}

bool isSequenceArgument(const std::string& arg) {
    return arg == "--video" || arg == "--frames" || arg == "--fps" || arg == "--from" || arg == "--to";
}

bool parseSequenceArgument(const std::string& arg, const std::string& value, CaptureOptions& options,
                           std::string& error) {
    if (arg == "--video" || arg == "--frames") {
        if (value.empty()) {
            error = arg + " needs a " + (arg == "--video" ? "file name" : "directory");
            return false;
        }
        (arg == "--video" ? options.videoPath : options.framesDir) = value;
        return true;
    }
    long number = 0;
    if (arg == "--fps") {
        if (!parseInt(value.c_str(), 1, 1000, number)) {
            error = "--fps: '" + value + "' is not a whole number of frames per second from 1 to 1000";
            return false;
        }
        options.fps = static_cast<int>(number);
        return true;
    }
    if (!parseInt(value.c_str(), 0, kLastCaptureTime, number)) {
        error = arg + ": '" + value + "' is not a demo time in milliseconds from 0 to 177000";
        return false;
    }
    (arg == "--from" ? options.fromMs : options.toMs) = static_cast<int32_t>(number);
    return true;
}

bool checkSequenceOptions(const CaptureOptions& options, bool timesGiven, std::string& error) {
    if (!options.sequence()) {
        error = "--fps needs --video FILE or --frames DIR";
        return false;
    }
    if (timesGiven) {
        error = "--at cannot be combined with --video or --frames";
        return false;
    }
    if (options.fps == 0) {
        error = "--video and --frames need --fps N";
        return false;
    }
    if (options.fromMs >= options.toMs) {
        error = "--from " + std::to_string(options.fromMs) + " is not before --to " + std::to_string(options.toMs);
        return false;
    }
    return true;
}

bool parseTimes(const std::string& text, CaptureOptions& options, std::string& error) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long ms = 0;
        if (!parseInt(item.c_str(), 0, kLastCaptureTime, ms)) {
            error = "--at: '" + item + "' is not a demo time in milliseconds from 0 to 177000";
            return false;
        }
        options.times.push_back(static_cast<int32_t>(ms));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options, std::string& error) {
    bool timesGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--size" || arg == "--quality" || arg == "--at" || arg == "--out" ||
                                arg == "--report" || isSequenceArgument(arg);
        if (arg == "--stereo") {
            options.stereo = true;
            continue;
        }
        if (!takesValue) {
            error = "unknown argument '" + arg + "' (expected --size WxH, --quality low|medium|high, --stereo, "
                    "--at MS[,MS...], --out DIR, --report FILE, --video FILE, --frames DIR, --fps N, --from MS, --to MS)";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--size") {
            if (!parseSize(value, options)) {
                error = "--size: '" + value + "' is not WIDTHxHEIGHT with both from 1 to 16384";
                return false;
            }
        } else if (arg == "--quality") {
            if (value == "low") options.graphicsIndex = 0;
            else if (value == "medium") options.graphicsIndex = 1;
            else if (value == "high") options.graphicsIndex = 2;
            else {
                error = "--quality: '" + value + "' is not one of low, medium, high";
                return false;
            }
        } else if (isSequenceArgument(arg)) {
            if (!parseSequenceArgument(arg, value, options, error)) return false;
        } else if (arg == "--at") {
            if (!parseTimes(value, options, error)) return false;
            timesGiven = true;
        } else if (arg == "--out") {
            if (value.empty()) {
                error = "--out needs a directory";
                return false;
            }
            options.outDir = value;
        } else {
            if (value.empty()) {
                error = "--report needs a file name";
                return false;
            }
            options.reportPath = value;
        }
    }
    if (options.sequence() || options.fps != 0 || options.fromMs != 0 || options.toMs != kLastCaptureTime)
        return checkSequenceOptions(options, timesGiven, error);
    if (!timesGiven) options.times.push_back(0);
    std::sort(options.times.begin(), options.times.end());
    options.times.erase(std::unique(options.times.begin(), options.times.end()), options.times.end());
    return true;
}

std::string frameFileName(int32_t ms) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", static_cast<int>(ms));
    return name;
}

const char* qualityName(int graphicsIndex) {
    static const char* const kNames[3] = {"low", "medium", "high"};
    return graphicsIndex >= 0 && graphicsIndex < 3 ? kNames[graphicsIndex] : "unknown";
}
