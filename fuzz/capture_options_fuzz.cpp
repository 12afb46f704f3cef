// Arbitrary bytes as velorin-capture's command line: NUL bytes separate the arguments. A parse
// that succeeds must leave options the tool can act on; help and refusals must say something.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/capture_options.h"
#include "capture/video_formats.h"
#include "capture/video_plan.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Starts with one empty argument, so empty input still gives an argc of 1. The bytes "a", NUL,
    // "b" give two arguments, and a trailing NUL adds an empty last one.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    // Pointers are taken only once args has stopped growing, since growth could move the strings
    // and leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    CaptureOptions options;
    const cli::ParseResult result = parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options);
    if (result.status != cli::Parsed::Run) {
        if (result.text.empty()) std::abort();  // help has a text, a refusal a reason
        // A refusal must fit on one line; help text may span several.
        if (result.status == cli::Parsed::Refused && result.text.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (options.width < 1 || options.width > 16384 || options.height < 1 || options.height > 16384) std::abort();
    if (options.graphicsIndex < 0 || options.graphicsIndex > 2) std::abort();
    if (options.codec < 0 || options.codec >= kVideoCodecCount) std::abort();
    if (options.pixelFormat < 0 || options.pixelFormat >= kPixelFormatCount) std::abort();
    if (options.sequence()) {
        // Fixed steps over a range: the chosen times play no part.
        if (!options.rate.valid() || options.rate.perSecond() > 1000.0) std::abort();
        // The range includes its start and excludes its end, so an empty range is refused as well.
        if (options.fromMs < 0 || options.fromMs >= options.toMs || options.toMs > kLastCaptureTime) std::abort();
        const FrameSpan span = framesBetween(options.fromMs, options.toMs, options.rate);
        // The first frame may not precede the range and the last must fall before its end. With 40
        // ms steps over 0 to 100, frames 0 to 2 pass, while an end of 4 puts the last at 120 and
        // aborts.
        if (span.count() < 0 || frameTime(span.first, options.rate) < options.fromMs) std::abort();
        if (span.count() > 0 && frameTime(span.end - 1, options.rate) >= options.toMs) std::abort();
        if (sequenceFileName(options.framePattern, span.first).find('/') != std::string::npos) std::abort();
        // The limit belongs to the chosen codec, whose index was checked above.
        if (options.crf > kVideoCodecs[options.codec].largestCrf) std::abort();
        return 0;
    }
    if (options.times.empty() || options.outDir.empty()) std::abort();
    for (std::size_t i = 0; i < options.times.size(); ++i) {
        if (options.times[i] < 0 || options.times[i] > kLastCaptureTime) std::abort();
        // Times must strictly increase, which also rules out duplicates.
        if (i > 0 && options.times[i] <= options.times[i - 1]) std::abort();
        if (frameFileName(options.times[i]).size() != 16) std::abort();
    }
    return 0;
}
