// The capture tool's PNG encoder: what a reader gets back, the file's checksums, and matches at
// the far edge of the deflate window.
#include "png_encoder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "capture_output.h"
#include "tool_process.h"

namespace velorin {

namespace {

// Tightly packed RGBA with the bottom row first, the layout the encoder takes as input.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgbaBottomUp;
};

// A linear congruential generator with unsigned wraparound, so every run sees the same bytes. The
// top byte is returned because the low bits of such a generator repeat after short periods.
uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 24;
}

enum class Content { Flat, Noise, RowsRepeatEvery2, Gradient };

// The result depends only on size and content, as the generator restarts from the same state in
// each call. Alpha varies in all patterns but the flat one, so alpha leaking into the output would
// show.
Picture makePicture(int width, int height, Content content) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    uint32_t state = 12345;
    std::vector<uint8_t> rowA(static_cast<std::size_t>(width) * 4), rowB(rowA.size());
    for (uint8_t& v : rowA) v = static_cast<uint8_t>(nextRandom(state));
    for (uint8_t& v : rowB) v = static_cast<uint8_t>(nextRandom(state));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = p.rgbaBottomUp.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width * 4; ++x) {
            uint8_t v = 0;
            switch (content) {
            case Content::Flat:
                // Every pixel is (40, 70, 100, 255).
                v = x % 4 == 3 ? 255 : static_cast<uint8_t>(40 + 30 * (x % 4));
                break;
            case Content::Noise:
                v = static_cast<uint8_t>(nextRandom(state));
                break;
            case Content::RowsRepeatEvery2:
                // Even rows counted from the bottom take rowB and odd ones rowA, so a row matches
                // the one two back and never its neighbour.
                v = (y % 2 ? rowA : rowB)[static_cast<std::size_t>(x)];
                break;
            case Content::Gradient:
                // The value changes with column, row and channel, so a swapped axis or channel
                // shows up. Pixel 3, row 10, channel 2 gives 3 + 20 + 100 = 123; sums above 255
                // wrap.
                v = static_cast<uint8_t>((x / 4 + 2 * y + x % 4 * 50) & 255);
                break;
            }
            row[x] = v;
        }
    }
    return p;
}

// What a reader should see: rows top first, RGB.
std::vector<uint8_t> expectedRgb(const Picture& p) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(p.width) * p.height * 3);
    // Walking from the last stored row to the first turns the picture over, and stopping at c = 3
    // drops alpha.
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(p.rgbaBottomUp[(static_cast<std::size_t>(y) * p.width + x) * 4 + c]);
    return rgb;
}

// Returns an empty vector when the data cannot be decoded. The final 3 in the call asks for RGB
// whatever the file holds, so this alone does not prove that the file has no alpha.
std::vector<uint8_t> decodeRgb(const std::vector<uint8_t>& png, int& width, int& height) {
    int channels = 0;
    unsigned char* data =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 3);
    if (!data) return {};
    std::vector<uint8_t> rgb(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    return rgb;
}

uint32_t readBigEndian32(const uint8_t* p) {
    // The casts come before the shifts because a byte is promoted to signed int, where a top byte
    // of 0x80 or more would not fit after shifting by 24.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Bit at a time, straight from the polynomial (the encoder uses a table).
uint32_t crc32Bitwise(const uint8_t* data, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when a set bit is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Walks the chunks: each CRC must hold; returns the concatenated IDAT data, empty on a fault.
std::vector<uint8_t> checkedIdat(const std::vector<uint8_t>& png, std::string& fault) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
        fault = "no PNG signature";
        return {};
    }
    std::vector<uint8_t> idat;
    std::size_t at = 8;
    bool ended = false;
    // 12 bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= png.size()) {
        const uint32_t length = readBigEndian32(&png[at]);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        // Must come before the CRC check and the copy, which both trust the length read from the
        // file.
        if (at + 12 + length > png.size()) {
            fault = type + " runs past the end";
            return {};
        }
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // from the type onward.
        if (crc32Bitwise(&png[at + 4], 4 + length) != readBigEndian32(&png[at + 8 + length])) {
            fault = type + " has a wrong CRC";
            return {};
        }
        // The data is appended because a zlib stream may be split over several IDAT chunks, at any
        // byte.
        if (type == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8 + length]);
        at += 12 + length;
        if (type == "IEND") {
            ended = true;
            break;
        }
    }
    // Catches both a walk that ran out of chunks and bytes left after IEND. The collected data is
    // still returned in this case, so callers have to look at the fault text.
    if (!ended || at != png.size()) fault = "IEND missing or not last";
    return idat;
}

TEST(PngEncoder, ReadersGetBackThePixelsAndEveryChecksumHolds) {
    struct Case {
        const char* name;
        int width, height;
        Content content;
    };
    // 5461 px makes a row 16384 bytes, so a row two back is exactly the 32 KiB window away; at
    // 5462 px it lies just outside and must not be matched.
    const Case cases[] = {
        {"one pixel", 1, 1, Content::Noise},
        {"one column", 1, 37, Content::Gradient},
        {"flat, longer runs than a match holds", 300, 200, Content::Flat},
        {"noise, all literals", 257, 129, Content::Noise},
        {"gradient", 640, 360, Content::Gradient},
        {"rows repeating at the window's reach", 5461, 6, Content::RowsRepeatEvery2},
        {"rows repeating just past it", 5462, 6, Content::RowsRepeatEvery2},
    };
    PngScratch scratch;  // shared across cases, as a writer reuses it from frame to frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = makePicture(c.width, c.height, c.content);
        std::vector<uint8_t> png;
        ASSERT_TRUE(encodePngRgbFromBottomUpRgba(c.width, c.height, picture.rgbaBottomUp.data(), scratch, png));

        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = decodeRgb(png, width, height);
        ASSERT_EQ(width, c.width) << stbi_failure_reason();
        ASSERT_EQ(height, c.height);
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole pictures.
        EXPECT_TRUE(rgb == expectedRgb(picture));

        std::string fault;
        const std::vector<uint8_t> zlib = checkedIdat(png, fault);
        ASSERT_TRUE(fault.empty()) << fault;
        // Two header bytes and the four-byte checksum are the least a zlib stream needs; the
        // offsets below rely on them.
        ASSERT_GE(zlib.size(), 6u);
        // The two header bytes read as one big-endian number must be a multiple of 31: 0x7801 is
        // 30721, or 31 * 991.
        EXPECT_EQ((zlib[0] << 8 | zlib[1]) % 31, 0) << "zlib header check";
        // Each row carries one filter byte before its pixels, so 300 x 200 gives 200 * 901 =
        // 180200 bytes. The buffer has one byte more, so output that is too long cannot pass as
        // the right length.
        const std::size_t raw = static_cast<std::size_t>(c.height) * (1 + 3 * static_cast<std::size_t>(c.width));
        // The reader is given the trailing checksum too: it may look a few bytes ahead.
        std::vector<char> inflated(raw + 1);
        const int n = stbi_zlib_decode_noheader_buffer(inflated.data(), static_cast<int>(inflated.size()),
                                                       reinterpret_cast<const char*>(zlib.data() + 2),
                                                       static_cast<int>(zlib.size() - 2));
        ASSERT_EQ(n, static_cast<int>(raw));
        // The checksum runs over the inflated rows, filter bytes included. Bytes 1 and 2 take (a,
        // b) from (1, 0) to (2, 2) and then (4, 6), stored as 0x00060004.
        uint32_t a = 1, b = 0;
        for (std::size_t i = 0; i < raw; ++i) {
            a = (a + static_cast<uint8_t>(inflated[i])) % 65521;
            b = (b + a) % 65521;
        }
        EXPECT_EQ(readBigEndian32(&zlib[zlib.size() - 4]), b << 16 | a) << "Adler-32 of the filtered rows";
    }
}

TEST(PngEncoder, RepeatsAreFoundAsFarAsTheWindowReaches) {
    // Two random rows alternating: within the window the second pair onward is all matches.
    PngScratch scratch;
    std::vector<uint8_t> near, far;
    const Picture a = makePicture(5461, 6, Content::RowsRepeatEvery2);
    const Picture b = makePicture(5462, 6, Content::RowsRepeatEvery2);
    ASSERT_TRUE(encodePngRgbFromBottomUpRgba(a.width, a.height, a.rgbaBottomUp.data(), scratch, near));
    ASSERT_TRUE(encodePngRgbFromBottomUpRgba(b.width, b.height, b.rgbaBottomUp.data(), scratch, far));
    // Pixel bytes of one row of the narrower picture, without its filter byte.
    const std::size_t rowBytes = 3 * 5461;
    // Six rows of noise would take about 98 KB. Two stored rows plus cheap matches stay well under
    // the limit of three rows, 49149 bytes.
    EXPECT_LT(near.size(), 3 * rowBytes) << "rows 3-6 repeat rows 1-2 from 32 KiB back";
    // Random bytes do not shrink, so without matches the file is larger than its pixel data.
    EXPECT_GT(far.size(), 6 * rowBytes) << "nothing repeats within the window";
    // Flat colour compresses to almost nothing.
    const Picture flat = makePicture(300, 200, Content::Flat);
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePngRgbFromBottomUpRgba(flat.width, flat.height, flat.rgbaBottomUp.data(), scratch, png));
    // The limit is 3600 bytes for 180000 bytes of pixels.
    EXPECT_LT(png.size(), 300u * 200u * 3u / 50u);
}

TEST(PngEncoder, RefusesEmptyOrOversizedPictures) {
    PngScratch scratch;
    std::vector<uint8_t> png;
    // Only one pixel lies behind this pointer, so the large size further down has to be refused
    // before any pixel is read.
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(encodePngRgbFromBottomUpRgba(0, 1, pixel, scratch, png));
    EXPECT_FALSE(encodePngRgbFromBottomUpRgba(1, 0, pixel, scratch, png));
    EXPECT_FALSE(encodePngRgbFromBottomUpRgba(-3, 2, pixel, scratch, png));
    EXPECT_FALSE(encodePngRgbFromBottomUpRgba(1, 1, nullptr, scratch, png));
    // The raw rows would pass 1 GiB: refused before anything is allocated for them.
    EXPECT_FALSE(encodePngRgbFromBottomUpRgba(1 << 16, 1 << 14, pixel, scratch, png));
    // Still empty after all five calls, so none of the refusals left rows behind in the scratch.
    EXPECT_TRUE(scratch.filtered.empty());
}

TEST(PngEncoder, FramePngFileHoldsTheFrameTopRowFirst) {
    ScratchDir dir("velorin-png");
    ASSERT_FALSE(dir.path().empty());
    // The gradient differs from row to row, so a file written upside down would not match.
    const Picture picture = makePicture(33, 17, Content::Gradient);
    const std::string path = dir.path() + "/frame.png";
    std::string error;
    ASSERT_TRUE(writeFramePng(path, picture.width, picture.height, picture.rgbaBottomUp.data(), error)) << error;
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(data, nullptr);
    const std::vector<uint8_t> rgb(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 17);
    // stb_image reports the file's own channel count here, not the 3 requested, so this shows that
    // the file is stored without alpha.
    EXPECT_EQ(channels, 3);
    EXPECT_TRUE(rgb == expectedRgb(picture));
}

}  // namespace

}  // namespace velorin
