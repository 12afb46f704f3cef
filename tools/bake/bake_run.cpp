#include "bake_run.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bake_encode.h"
#include "bake_files.h"
#include "bake_parallel.h"
#include "cards.h"
#include "material.h"
#include "soundtrack.h"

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

OutFile outFile(const char* name, int size, int channels, const std::vector<uint8_t>& pixels) {
  OutFile f;
  f.name = name;
  f.width = f.height = size;
  f.channels = channels;
  f.pixels = &pixels;
  return f;
}

// Encodes the files side by side (one thread each) and writes them in list order.
bool encodeAndWrite(std::vector<OutFile>& files, const std::string& folder, std::string& error) {
  std::vector<std::thread> threads;
  for (OutFile& f : files) {
    threads.emplace_back([&f] {
      f.ok = f.png ? encodePng(*f.pixels, f.width, f.height, f.channels, f.encoded)
                   : encodeJpeg(*f.pixels, f.width, f.height, f.channels, kJpegQuality, f.encoded);
    });
  }
  for (std::thread& t : threads) t.join();
  for (OutFile& f : files) {
    if (!f.ok) {
      error = "cannot encode " + f.name;
      return false;
    }
    if (!writeFileAtomic(folder + "/" + f.name, f.encoded, error)) return false;
  }
  return true;
}

bool bakeMaterials(const BakeOptions& options, const std::string& folder, std::string& error) {
  for (int i = 0; i < kMaterialRecipeCount; ++i) {
    const MaterialRecipe& recipe = kMaterialRecipes[i];
    int size = options.materialSize > 0 ? options.materialSize : recipe.size;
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
  std::vector<OutFile> files;
  for (const Picture& p : pictures) {
    OutFile f = outFile(p.name, p.width, p.channels, p.pixels);
    f.height = p.height;
    f.png = true;
    files.push_back(f);
  }
  return encodeAndWrite(files, folder, error);
}

}  // namespace

bool runBake(const BakeOptions& options, std::string& error) {
  auto start = std::chrono::steady_clock::now();
  std::string textures = options.outDir + "/textures";
  if (!makeDirectories(textures, error)) return false;

  // The soundtrack is one long serial job; it runs beside the image work, which uses every core.
  bool musicOk = true;
  std::string musicError;
  double musicSeconds = 0.0;
  SynthTiming synth;
  std::thread music;
  if (options.music) {
    music = std::thread([&] {
      auto t0 = std::chrono::steady_clock::now();
      std::vector<uint8_t> mp3;
      musicOk = bakeSoundtrackMp3(mp3, musicError, &synth) &&
                writeFileAtomic(options.outDir + "/velorin4.mp3", mp3, musicError);
      musicSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
  }
  bool ok = true;
  if (ok && (options.sign || options.cards)) ok = bakeSignAndCards(options, textures, error);
  if (ok && options.materials) ok = bakeMaterials(options, textures, error);
  if (music.joinable()) music.join();
  if (ok && !musicOk) {
    error = musicError;
    ok = false;
  }
  if (!ok) return false;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("velorin-bake: baked into %s in %.1f s on %d threads\n", options.outDir.c_str(), seconds, workerCount());
  if (options.music)
    std::printf("velorin-bake: %.0f s of soundtrack synthesized in %.2f s wall, %.2f s CPU (%.0fx real time on one "
                "core); with MP3 encoding %.1f s\n",
                static_cast<double>(kSoundtrackSeconds), synth.wallSeconds, synth.cpuSeconds,
                synth.cpuSeconds > 0.0 ? static_cast<double>(kSoundtrackSeconds) / synth.cpuSeconds : 0.0, musicSeconds);
  return true;
}

}  // namespace bake
