// CPU work of the texture sets: reading and decoding the pictures, sRGB conversion and packing into
// RGBA8 (everything the loading step does before the upload), and the random texture's generation
// with one and two workers. The photo sets read synthetic JPEGs of their real sizes, written once
// into a scratch directory laid out like the demo's working directory.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "demo/float_image.h"
#include "demo/random_texture.h"
#include "demo/texture_generation.h"
#include "demo/texture_set.h"
#include "math/hash.h"
#include "platform/runtime.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), size);
}

// A noisy picture, so the decoder does the work of a photograph rather than of a flat colour.
std::string syntheticJpeg(int width, int height, int channels) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
    uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        h = (h ^ static_cast<uint32_t>(i)) * 16777619u;
        pixels[i] = static_cast<uint8_t>((i / channels) % 251 + (h >> 29));
    }
    std::string jpeg;
    stbi_write_jpg_to_func(appendBytes, &jpeg, width, height, channels, pixels.data(), 90);
    return jpeg;
}

// Writes every file the photo sets read, at the set's size, under a scratch asset root.
struct SyntheticAssets {
    fs::path root;
    SyntheticAssets() {
        char pattern[] = "/tmp/velorin-texture-bench-XXXXXX";
        root = mkdtemp(pattern);
        const fs::path dir = root / "textures";
        fs::create_directories(dir);
        std::map<std::string, std::string> cache;  // one encoded picture per size and channel count
        for (int set = 1; set < kTextureSetCount; ++set) {
            const TextureSetJob& job = textureSetRow(set);
            for (const TextureFileEntry& file : textureSetFiles(set)) {
                const std::string key = std::to_string(job.width) + "x" + std::to_string(job.height) + "/" +
                                        std::to_string(file.channelCount);
                auto it = cache.find(key);
                if (it == cache.end())
                    it = cache.emplace(key, syntheticJpeg(job.width, job.height, file.channelCount)).first;
                std::ofstream(root / file.name, std::ios::binary) << it->second;
            }
        }
    }
    ~SyntheticAssets() { fs::remove_all(root); }
};

// The scratch asset root, written on first use.
const char* ensureAssets() {
    static SyntheticAssets assets;
    static const std::string root = assets.root.string();
    return root.c_str();
}

}  // namespace

static void BM_TextureSetCpuWork(benchmark::State& state) {
    const char* root = ensureAssets();
    perm(0);
    const int set = static_cast<int>(state.range(0));
    const TextureSetJob& job = textureSetRow(set);
    auto* rgba = static_cast<uint8_t*>(memAlloc(static_cast<std::size_t>(job.width) * job.height * 4));
    for (auto _ : state) {
        FloatImage image;
        buildTextureSetImage(job, image, root);
        int first = 0;
        for (int i = 0; i < job.textureCount; ++i) {
            packTextureChannels(image, first, job.channelCounts[i], rgba);
            first += job.channelCounts[i];
            benchmark::DoNotOptimize(rgba[0]);
        }
        image.release();
    }
    memFree(rgba);
    state.SetLabel(std::to_string(job.width) + "x" + std::to_string(job.height));
}
BENCHMARK(BM_TextureSetCpuWork)->DenseRange(0, kTextureSetCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_RandomTextureGeneration(benchmark::State& state) {
    perm(0);
    const int workers = static_cast<int>(state.range(0));
    FloatImage image;
    image.allocate(256, 256, 4);
    for (auto _ : state) {
        generateWithWorkers(image, randomTexturePixel, workers);
        benchmark::DoNotOptimize(image.data[0]);
    }
    image.release();
}
BENCHMARK(BM_RandomTextureGeneration)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace velorin
