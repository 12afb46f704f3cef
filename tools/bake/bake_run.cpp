/*
 * Turns the selected options into files on disk. Optional stale checking first narrows the
 * selection, then the image parts run in sequence on the calling thread while the soundtrack runs
 * on its own thread if there is more than one worker. Image parts share one path: pixels are
 * generated, described by OutFile entries, encoded in parallel and written in order. The first
 * failure among the images stops the remaining image work, but a running soundtrack thread is
 * still joined before the result is returned.
 */
#include "bake_run.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bake_check.h"
#include "bake_encode.h"
#include "bake_files.h"
#include "bake_parallel.h"
#include "bake_progress.h"
#include "cards.h"
#include "material.h"
#include "soundtrack.h"

namespace velorin {

namespace bake {
namespace {

struct OutFile {
    std::string name;
    int width = 0, height = 0, channels = 0;
    const std::vector<uint8_t>* pixels = nullptr;
    bool png = false;
    std::vector<uint8_t> encoded;
    bool ok = false;
};

// Stores only the address of `pixels`, so that vector must stay alive and in place until
// encodeAndWrite returns. Width and height both get `size`; a caller with a picture that isn't
// square corrects the height afterwards.
OutFile outFile(const char* name, int size, int channels, const std::vector<uint8_t>& pixels) {
    OutFile f;
    f.name = name;
    f.width = f.height = size;
    f.channels = channels;
    f.pixels = &pixels;
    return f;
}

// Encodes the files side by side (on the baker's workers) and writes them in list order.
bool encodeAndWrite(std::vector<OutFile>& files, const std::string& folder, std::string& error) {
    // Each index touches only its own OutFile, so the workers need no lock. Failures are kept in
    // `ok` and turned into an error message later, on one thread.
    parallelFor(static_cast<int>(files.size()), [&files](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            OutFile& f = files[static_cast<size_t>(i)];
            f.ok = f.png ? encodePng(*f.pixels, f.width, f.height, f.channels, f.encoded)
                         : encodeJpeg(*f.pixels, f.width, f.height, f.channels, kJpegQuality, f.encoded);
        }
    });
    for (OutFile& f : files) {
        if (!f.ok) {
            error = "cannot encode " + f.name;
            return false;
        }
        // A failure here leaves the earlier files of the list on disk and the later ones
        // unwritten.
        if (!writeFileAtomic(folder + "/" + f.name, f.encoded, error)) return false;
    }
    return true;
}

bool bakeMaterials(const BakeOptions& options, const std::string& folder, BakeProgress& progress, std::string& error) {
    for (int i = 0; i < kMaterialRecipeCount; ++i) {
        const MaterialRecipe& recipe = kMaterialRecipes[i];
        int size = options.materialSize > 0 ? options.materialSize : recipe.size;
        // The entries in `files` point into `maps`, which therefore lives for the whole iteration;
        // encodeAndWrite is finished with it before the next set starts.
        MaterialMaps maps;
        bakeMaterialMaps(recipe, size, maps);
        std::vector<OutFile> files;
        files.push_back(outFile(recipe.colourFile, size, 3, maps.colour));
        files.push_back(outFile(recipe.roughFile, size, 1, maps.rough));
        files.push_back(outFile(recipe.normalFile, size, 3, maps.normal));
        files.push_back(outFile(recipe.dispFile, size, 1, maps.disp));
        if (recipe.aoFile) files.push_back(outFile(recipe.aoFile, size, 1, maps.ao));
        if (!encodeAndWrite(files, folder, error)) return false;
        if (options.verbose) std::printf("velorin-bake: %s done\n", recipe.label);
        progress.partDone(recipe.label);
    }
    return true;
}

bool bakeSignAndCards(const BakeOptions& options, const std::string& folder, std::string& error) {
    std::vector<Picture> pictures;
    if (options.sign) {
        pictures.emplace_back();
        drawExitSign(pictures.back());
    }
    if (options.cards) {
        for (int c = 0; c < kCardCount; ++c) {
            pictures.emplace_back();
            if (!drawCard(c, pictures.back(), error)) return false;
        }
    }
    // Addresses into `pictures` are taken only now that it has stopped growing. Another
    // emplace_back could move the Picture objects and leave the stored pixel pointers dangling.
    std::vector<OutFile> files;
    for (const Picture& p : pictures) {
        OutFile f = outFile(p.name, p.width, p.channels, p.pixels);
        f.height = p.height;
        f.png = true;
        files.push_back(f);
    }
    return encodeAndWrite(files, folder, error);
}

// --if-stale: keeps only the parts that have a missing or wrong-size file, saying why.
void selectStaleParts(BakeOptions& options) {
    bool* const parts[] = {&options.materials, &options.sign, &options.cards, &options.music};
    for (bool* part : parts) *part = false;
    for (const ExpectedAsset& asset : expectedAssets()) {
        // The numeric value of `asset.part` picks the flag, so the order of `parts` has to match
        // that enum.
        bool& part = *parts[static_cast<int>(asset.part)];
        // One bad file is enough to rebake a part, so its other files are skipped and a single
        // reason is printed per part.
        if (part) continue;
        const std::string problem = assetProblem(options.outDir, asset);
        if (problem.empty()) continue;
        part = true;
        if (!options.quiet)
            std::printf("velorin-bake: %s/%s: %s\n", options.outDir.c_str(), asset.path.c_str(), problem.c_str());
    }
}

}  // namespace

bool runBake(const BakeOptions& requested, std::string& error) {
    BakeOptions options = requested;
    if (options.ifStale) {
        selectStaleParts(options);
        if (!options.materials && !options.sign && !options.cards && !options.music) {
            if (options.verbose) std::printf("velorin-bake: the assets in %s are complete\n", options.outDir.c_str());
            return true;
        }
    }
    overrideWorkerCount(options.jobs);
    auto start = std::chrono::steady_clock::now();
    std::string textures = options.outDir + "/textures";
    if (!makeDirectories(textures, error)) return false;
    // Sign and cards together count as one part, matching the single partDone call for both. Six
    // material sets with everything selected give 6 + 1 + 1 = 8.
    const int parts = (options.materials ? kMaterialRecipeCount : 0) + (options.sign || options.cards ? 1 : 0) +
                      (options.music ? 1 : 0);
    BakeProgress progress(parts, options.quiet);

    // The soundtrack is one long serial job; with more than one worker it runs beside the image work.
    bool musicOk = true;
    // Kept apart from `error`, which the image work may write at the same time from the calling
    // thread.
    std::string musicError;
    double musicSeconds = 0.0;
    SynthTiming synth;
    const auto bakeMusic = [&] {
        auto t0 = std::chrono::steady_clock::now();
        std::vector<uint8_t> mp3;
        musicOk = bakeSoundtrackMp3(mp3, musicError, &synth) &&
                  writeFileAtomic(options.outDir + "/velorin4.mp3", mp3, musicError);
        musicSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        progress.partDone("soundtrack");
    };
    std::thread music;
    // With a single worker the thread object stays empty, and the soundtrack is baked after the
    // images instead.
    if (options.music && workerCount() > 1) music = std::thread(bakeMusic);
    bool ok = true;
    if (ok && (options.sign || options.cards)) {
        ok = bakeSignAndCards(options, textures, error);
        if (ok) progress.partDone("sign and cards");
    }
    if (ok && options.materials) ok = bakeMaterials(options, textures, progress, error);
    // The join also happens when the images failed: destroying a joinable std::thread ends the
    // program, and the lambda uses locals of this function by reference. Only after it may
    // musicOk, musicError and the timings be read.
    if (music.joinable())
        music.join();
    else if (ok && options.music)
        bakeMusic();
    progress.end();
    // If both sides failed, the image error is the one reported.
    if (ok && !musicOk) {
        error = musicError;
        ok = false;
    }
    if (!ok) return false;
    if (options.quiet) return true;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velorin-bake: baked into %s in %.1f s on %d threads\n", options.outDir.c_str(), seconds,
                workerCount());
    // The speed factor is sound length over CPU time, so 200 s synthesized in 4 s of CPU time
    // would print 50x; a zero CPU time prints 0x instead of dividing by zero.
    if (options.music)
        std::printf(
            "velorin-bake: %.0f s of soundtrack synthesized in %.2f s wall, %.2f s CPU (%.0fx real time on one "
            "core); with MP3 encoding %.1f s\n",
            static_cast<double>(kSoundtrackSeconds), synth.wallSeconds, synth.cpuSeconds,
            synth.cpuSeconds > 0.0 ? static_cast<double>(kSoundtrackSeconds) / synth.cpuSeconds : 0.0, musicSeconds);
    return true;
}

}  // namespace bake

}  // namespace velorin
