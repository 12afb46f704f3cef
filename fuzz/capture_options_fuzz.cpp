// Arbitrary bytes as velorin-capture's command line: NUL bytes separate the arguments. A parse
// that succeeds must leave options the tool can act on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/capture_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    CaptureOptions options;
    std::string error;
    const bool ok = parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    if (!ok) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (options.width < 1 || options.width > 16384 || options.height < 1 || options.height > 16384) std::abort();
    if (options.graphicsIndex < 0 || options.graphicsIndex > 2) std::abort();
    if (options.sequence()) {
        // Fixed steps over a range: the chosen times play no part.
        if (options.fps < 1 || options.fps > 1000) std::abort();
        if (options.fromMs < 0 || options.fromMs >= options.toMs || options.toMs > kLastCaptureTime) std::abort();
        return 0;
    }
    if (options.times.empty() || options.outDir.empty()) std::abort();
    for (std::size_t i = 0; i < options.times.size(); ++i) {
        if (options.times[i] < 0 || options.times[i] > kLastCaptureTime) std::abort();
        if (i > 0 && options.times[i] <= options.times[i - 1]) std::abort();
        if (frameFileName(options.times[i]).size() != 16) std::abort();
    }
    return 0;
}
