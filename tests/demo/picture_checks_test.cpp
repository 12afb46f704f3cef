// The checks a picture file passes before it is decoded refuse what would make the decoder
// misbehave or run away, and nothing a real photograph holds.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/image_jpeg_check.h"
#include "jpeg_assembly.h"
#include "scratch_directory.h"

namespace velorin {

namespace {

// Callback for the JPEG encoder: the context is the output vector, and each call adds its chunk at
// the end, so the file builds up in order.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A camera-like colour JPEG with detail in it.
std::vector<uint8_t> photograph(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    // Neighbouring bytes differ, so the encoder has real detail to code, unlike the flat grey
    // files.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * 37) ^ (i / 5));
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(appendBytes, &out, w, h, 3, rgb.data(), 90);
    return out;
}

// Takes a std::string rather than a C string, so text built with an explicit length keeps its
// embedded zero bytes.
std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds the outcome of reading the size and of decoding separately, so a test can tell which of
// the two refused a file. Width and height come from the decode, not from the size reader.
struct Decoded {
    bool sized = false;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // empty when the decode was refused
};

Decoded decode(const std::vector<uint8_t>& file) {
    Decoded d;
    int32_t w = 0, h = 0;
    d.sized = readImageSize(file.data(), file.size(), &w, &h);
    uint8_t* pixels = decodeImageRgba8(file.data(), file.size(), &d.width, &d.height);
    if (pixels) {
        // The pixels are copied at four bytes each before the decoder's buffer is freed, so the
        // result owns its data.
        d.rgba.assign(pixels, pixels + static_cast<std::size_t>(d.width) * d.height * 4);
        freeDecodedPixels(pixels);
    }
    return d;
}

}  // namespace

TEST(JpegChecks, MarkerBytesInsideMetadataDoNotRefuseAPhotograph) {
    const std::vector<uint8_t> plain = photograph(24, 16);
    // Where cameras and editors leave binary data, the bytes FF C4 followed by what would read as a
    // table of 16 x 32 codes.
    std::vector<uint8_t> trap = {0xFF, 0xC4, 0x01, 0x00, 0x00};
    // Sixteen counts of 0x20 = 32 would declare 512 codes, so a check that searched for FF C4
    // without stepping over whole segments would refuse this file.
    trap.insert(trap.end(), 16, 0x20);
    // The explicit length of 10 keeps the zero bytes, at which a plain C string would end.
    const std::vector<uint8_t> exif = concat(concat(bytesOf(std::string("Exif\0\0MM\0*", 10)), trap), {0, 0, 0, 8});
    const std::vector<uint8_t> icc = concat(concat(bytesOf(std::string("ICC_PROFILE\0\x01\x01", 14)), trap), trap);
    const std::vector<uint8_t> xmp = bytesOf(std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42));
    const std::vector<uint8_t> comment = concat(bytesOf("edited "), trap);

    std::vector<uint8_t> tagged = plain;
    // In front of the encoder's own first segment, in the order cameras write them.
    std::vector<uint8_t> metadata = jpegSegment(0xE1, exif);
    metadata = concat(metadata, jpegSegment(0xE1, xmp));
    metadata = concat(metadata, jpegSegment(0xE2, icc));
    metadata = concat(metadata, jpegSegment(0xFE, comment));
    // Offset 2 is just behind the two-byte start-of-image marker.
    insertBytes(tagged, 2, metadata);

    const Decoded reference = decode(plain);
    // Without this, two refused files would compare equal below and the test would prove nothing.
    ASSERT_FALSE(reference.rgba.empty());
    const Decoded got = decode(tagged);
    EXPECT_TRUE(got.sized);
    ASSERT_FALSE(got.rgba.empty()) << "the metadata made the photograph undecodable";
    EXPECT_EQ(got.width, 24);
    EXPECT_EQ(got.height, 16);
    // The metadata must not change a single pixel, not merely leave the file decodable.
    EXPECT_EQ(got.rgba, reference.rgba);
}

TEST(JpegChecks, OversizedHuffmanTableIsFoundWhereverTheDecoderReadsOne) {
    // One spot for an extra Huffman table: the offset is measured in the untouched file, and the
    // prefix goes in ahead of the table.
    struct Place {
        const char* label;
        std::vector<uint8_t> file;
        std::size_t at;
        std::vector<uint8_t> prefix;  // bytes in front of the table
    };
    const std::vector<uint8_t> sequential = flatGreyJpeg(16, 16);
    const std::vector<uint8_t> progressive = flatGreyProgressiveJpeg(16, 16, 3);
    const Place places[] = {
        {"before the frame header", sequential, jpegMarkerOffset(sequential, 0xC0), {}},
        // Before the frame the decoder steps over stray bytes to the next marker.
        {"after stray bytes before the frame", sequential, jpegMarkerOffset(sequential, 0xC0), {0x12, 0x34, 0x00}},
        {"between progressive scans", progressive, jpegMarkerOffset(progressive, 0xDA, 1), {}},
        {"after the last scan", sequential, jpegMarkerOffset(sequential, 0xD9), {}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.label);
        std::vector<uint8_t> good = place.file, bad = place.file;
        // One code of each length makes 16 in all, well inside 256. It defines DC table 1, while
        // the scans use table 0, so the extra table leaves the picture unaffected.
        insertBytes(good, place.at, concat(place.prefix, huffmanTableSegment(1)));
        // Differs from the good file only in the table's size, so a refusal can be put down to the
        // 16 x 20 = 320 codes.
        insertBytes(bad, place.at, concat(place.prefix, huffmanTableSegment(20)));
        EXPECT_FALSE(decode(good).rgba.empty()) << "the file must be one the decoder reads";
        EXPECT_TRUE(decode(bad).rgba.empty()) << "320 codes in a table of 256 reached the decoder";
    }
}

TEST(JpegChecks, FileWithAbsurdlyManyScansIsRefusedBeforeDecoding) {
    struct Case {
        int scans;
        bool decodes;
    };
    // Tries both sides of the limit: exactly kMaxJpegScans still decodes and one more does not.
    const Case cases[] = {{1, true}, {10, true}, {kMaxJpegScans, true}, {kMaxJpegScans + 1, false}, {20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scans);
        const Decoded got = decode(flatGreyProgressiveJpeg(8, 8, c.scans));
        // Reading the size must refuse the file too, not only the decode.
        EXPECT_EQ(got.sized, c.decodes);
        // Fatal on a mismatch, so the first pixel is read below only when there is one.
        ASSERT_EQ(!got.rgba.empty(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(got.rgba[0], 128);
        }
    }
    // Scans of a sequential file count alike.
    std::vector<uint8_t> repeated = flatGreyJpeg(8, 8);
    const std::size_t end = jpegMarkerOffset(repeated, 0xD9);
    const std::size_t scan = jpegMarkerOffset(repeated, 0xDA);
    // Copies the scan header together with its coded data, which is everything from the scan
    // marker up to the end marker.
    const std::vector<uint8_t> oneScan(repeated.begin() + static_cast<std::ptrdiff_t>(scan),
                                       repeated.begin() + static_cast<std::ptrdiff_t>(end));
    // Each insertion pushes the end marker back, so the same offset stays right. With the original
    // scan the file then holds kMaxJpegScans + 1, one over the limit.
    for (int i = 0; i < kMaxJpegScans; ++i) insertBytes(repeated, end, oneScan);
    EXPECT_TRUE(decode(repeated).rgba.empty());
}

namespace {

class PictureSize : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a directory to write to.
    void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
    std::string write(const char* name, const std::vector<uint8_t>& bytes) {
        const std::string path = (scratch_.path() / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    ScratchDirectory scratch_{"velorin-picture-size"};
};

}  // namespace

TEST_F(PictureSize, PhotographOf4096SquareWrapsIntoASmallerImage) {
    FloatImage image;
    image.allocate(8, 8, 1);
    loadImageChannels(write("big.jpg", flatGreyJpeg(4096, 4096)).c_str(), 1, false, image, 0);
    // Every source pixel is 128, so all 64 values must be 128 / 255 whichever source pixel lands
    // there; an untouched one would stand out.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(image.data[i], 128.0f / 255.0f) << i;
    image.release();
}

TEST_F(PictureSize, HeaderPastTheBoundIsRefusedUndecoded) {
    // One column more than 8192 x 8192, in a file of 260 KB: decoding it would take over 300 MB.
    FloatImage image;
    // The test relies on the new image holding zeros, since those are what show afterwards that
    // nothing was loaded.
    image.allocate(8, 8, 1);
    // 1025 x 1024 blocks at 2 bits each come to 262,400 bytes of coded data, which is why so large
    // a picture fits in a small file.
    loadImageChannels(write("bomb.jpg", flatGreyJpeg(8193, 8192)).c_str(), 1, false, image, 0);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(image.data[i], 0.0f) << i;
    image.release();
}

}  // namespace velorin
