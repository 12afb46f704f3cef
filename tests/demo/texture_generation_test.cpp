#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "demo/float_image.h"
#include "demo/random_texture.h"
#include "demo/texture_generation.h"
#include "math/hash.h"
#include "math/noise.h"

namespace velorin {

namespace {

// Independent FNV-1a, so the random texture's hash composition is checked against the written
// definition rather than against itself.
uint32_t fnv1a(const uint8_t* bytes, int n) {
    uint32_t h = 0x811C9DC5u;
    for (int i = 0; i < n; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

float referenceHash(int32_t a, int32_t b, int32_t c) {
    uint8_t bytes[12];
    const int32_t v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) bytes[i * 4 + j] = static_cast<uint8_t>(static_cast<uint32_t>(v[i]) >> (8 * j));
    uint32_t first = fnv1a(bytes, 12);
    uint8_t again[4];
    for (int j = 0; j < 4; ++j) again[j] = static_cast<uint8_t>(first >> (8 * j));
    return static_cast<float>(fnv1a(again, 4)) * 0x1p-32f;
}

std::atomic<int> gCalls{0};

// Records where it was called, so the split of rows among workers can be checked pixel by pixel.
void coordinatePixel(float* out, const PixelContext& c) {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    out[0] = static_cast<float>(c.x);
    out[1] = static_cast<float>(c.y);
    out[2] = c.u;
    out[3] = c.v;
    out[4] = static_cast<float>(c.width * 1000 + c.height);
    // Values past the image's channel count must not land in the image.
    for (int i = 5; i < kMaxPixelChannels; ++i) out[i] = -1.0f;
}

// Counts the pixels computed on the thread that asked for the image.
pthread_t gCaller;
std::atomic<int> gCallerPixels{0};

void coordinatePixelOnWhichThread(float* out, const PixelContext& c) {
    if (pthread_equal(pthread_self(), gCaller)) gCallerPixels.fetch_add(1, std::memory_order_relaxed);
    coordinatePixel(out, c);
}

// A user id no account uses, so the thread limit below counts this process's threads alone.
constexpr uid_t kSpareUid = 54321;

// Child process body: generates with `workers` workers while the process may hold at most
// `threadLimit` threads, and exits 0 only when the image equals the one-thread image and the
// calling thread computed between `minCallerRows` and `maxCallerRows` rows. Root is exempt from the
// limit, so a root child first becomes a user of its own.
void generateUnderThreadLimit(int32_t workers, rlim_t threadLimit, int32_t minCallerRows, int32_t maxCallerRows) {
    constexpr int32_t kWidth = 16, kHeight = 70;
    FloatImage single, limited;
    single.allocate(kWidth, kHeight, 5);
    limited.allocate(kWidth, kHeight, 5);
    generateRows(single, coordinatePixel, 0, kHeight);
    if (geteuid() == 0 && setresuid(kSpareUid, kSpareUid, kSpareUid) != 0) std::_Exit(3);
    const rlimit limit{threadLimit, threadLimit};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0) std::_Exit(4);

    gCaller = pthread_self();
    gCallerPixels = 0;
    gCalls = 0;
    generateWithWorkers(limited, coordinatePixelOnWhichThread, workers);
    const bool same = std::memcmp(single.data, limited.data, sizeof(float) * kWidth * kHeight * 5) == 0 &&
                      gCalls.load() == kWidth * kHeight;
    const int32_t callerRows = gCallerPixels.load() / kWidth;
    if (!same) std::_Exit(1);
    std::_Exit(callerRows >= minCallerRows && callerRows <= maxCallerRows ? 0 : 2);
}

PixelContext contextAt(int32_t x, int32_t y, int32_t w, int32_t h) {
    PixelContext c{};
    c.width = w;
    c.height = h;
    c.x = x;
    c.y = y;
    c.u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
    c.v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    return c;
}

}  // namespace

TEST(RandomTexturePixel, ChannelsFollowTheirHashDefinitions) {
    const int32_t points[][2] = {{0, 0}, {1, 0}, {0, 1}, {17, 200}, {255, 255}, {128, 3}};
    for (const auto& p : points) {
        float out[kMaxPixelChannels] = {};
        randomTexturePixel(out, contextAt(p[0], p[1], 256, 256));
        EXPECT_EQ(out[0], referenceHash(p[0], p[1], 15)) << p[0] << "," << p[1];
        EXPECT_EQ(out[1], referenceHash(p[0], p[1], -15)) << p[0] << "," << p[1];
        float sum = 0.0f;
        for (int i = 0; i < 16; ++i) sum += referenceHash(p[0], p[1], i);
        EXPECT_EQ(out[3], sum * 0.0625f) << p[0] << "," << p[1];
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(out[c], 0.0f);
            EXPECT_LE(out[c], 1.0f);
        }
    }
}

TEST(RandomTexturePixel, NoiseChannelTilesAcrossTheTexture) {
    // Channel 2 runs over exactly one noise period from u = 0 to u = 1, so a shift by a whole
    // texture in either direction gives the same value; at the pixel centre (0, 0) it is the noise
    // of (8/512, 8/512).
    for (int y = 0; y < 256; y += 37) {
        for (int x = 0; x < 256; x += 41) {
            PixelContext c = contextAt(x, y, 256, 256);
            float base[kMaxPixelChannels], shifted[kMaxPixelChannels];
            randomTexturePixel(base, c);
            c.u += 1.0f;
            c.v += 1.0f;
            randomTexturePixel(shifted, c);
            EXPECT_NEAR(base[2], shifted[2], 2e-5f) << x << "," << y;
        }
    }
    PixelContext c = contextAt(0, 0, 256, 256);
    EXPECT_EQ(c.u, 0.001953125f);
    float out[kMaxPixelChannels];
    randomTexturePixel(out, c);
    EXPECT_EQ(out[2], (gradientNoise(Vec2{0.015625f, 0.015625f}, 8.0f) + 1.0f) * 0.5f);
    EXPECT_NE(out[2], 0.5f);  // not a lattice point, so not the noise's zero
}

TEST(GenerateRows, FillsEachPixelFromItsOwnContext) {
    FloatImage image;
    image.allocate(7, 5, 5);
    gCalls = 0;
    generateRows(image, coordinatePixel, 1, 4);
    EXPECT_EQ(gCalls.load(), 7 * 3);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const float* p = image.data + (y * 7 + x) * 5;
            if (y < 1 || y >= 4) {
                for (int c = 0; c < 5; ++c) EXPECT_EQ(p[c], 0.0f) << "row outside the range was written";
                continue;
            }
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[2], (static_cast<float>(x) + 0.5f) / 7.0f);
            EXPECT_EQ(p[3], (static_cast<float>(y) + 0.5f) / 5.0f);
            EXPECT_EQ(p[4], 7005.0f);
        }
    }
    image.release();
}

TEST(GenerateParallel, EveryWorkerCountGivesTheSameImage) {
    struct Case {
        int32_t width, height, workers;
    };
    // 128 workers on 100 rows: all but the last get empty ranges.
    const Case cases[] = {{64, 64, 1}, {64, 64, 2}, {64, 64, 7}, {33, 100, 128}, {16, 256, 12}, {9, 3, 5}};
    for (const Case& k : cases) {
        FloatImage single;
        single.allocate(k.width, k.height, 5);
        generateRows(single, coordinatePixel, 0, k.height);

        FloatImage parallel;
        parallel.allocate(k.width, k.height, 5);
        gCalls = 0;
        generateWithWorkers(parallel, coordinatePixel, k.workers);
        EXPECT_EQ(gCalls.load(), k.width * k.height) << k.workers << " workers: pixels computed twice or skipped";
        EXPECT_EQ(std::memcmp(single.data, parallel.data, sizeof(float) * k.width * k.height * 5), 0)
            << k.workers << " workers, " << k.height << " rows";
        single.release();
        parallel.release();
    }
}

// When the system refuses threads, the rows of the workers it refused are computed on the calling
// thread: the image comes out whole and the same, and loading goes on.
TEST(GenerateParallelDeathTest, RefusedThreadsLeaveTheirRowsToTheCaller) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer runs threads of its own, so a process thread limit no longer says how many
    // workers can start; the plain build runs this case.
    GTEST_SKIP() << "thread limits are not meaningful under ThreadSanitizer";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A limit of one thread: none of the 7 workers starts, all 70 rows are the caller's.
    EXPECT_EXIT(generateUnderThreadLimit(7, 1, 70, 70), ::testing::ExitedWithCode(0), "");
    // A limit of three: some workers start (each has 10 rows), the caller takes the rest. Only a
    // root child can count on a user of its own; an ordinary user's other processes use the limit.
    if (geteuid() == 0) {
        EXPECT_EXIT(generateUnderThreadLimit(7, 3, 10, 60), ::testing::ExitedWithCode(0), "");
    }
}

TEST(GenerateParallel, RandomTextureIsBitIdenticalForOneTwoAndSevenWorkers) {
    perm(0);
    std::vector<float> reference;
    for (int32_t workers : {1, 2, 7}) {
        FloatImage image;
        image.allocate(256, 256, 4);
        generateWithWorkers(image, randomTexturePixel, workers);
        std::vector<float> pixels(image.data, image.data + 256 * 256 * 4);
        image.release();
        if (reference.empty()) {
            reference = pixels;
            continue;
        }
        EXPECT_EQ(std::memcmp(reference.data(), pixels.data(), pixels.size() * sizeof(float)), 0)
            << workers << " workers";
    }
    FloatImage image;
    image.allocate(256, 256, 4);
    generateParallel(image, randomTexturePixel);
    EXPECT_EQ(std::memcmp(reference.data(), image.data, reference.size() * sizeof(float)), 0);
    image.release();
}

TEST(GenerateParallel, ProcessorCountIsPositiveAndStable) {
    const int32_t n = processorCount();
    EXPECT_GE(n, 1);
    EXPECT_EQ(processorCount(), n);
}

}  // namespace velorin
