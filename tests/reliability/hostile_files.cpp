#include "hostile_files.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace velorin {

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A noisy picture, so the coded data is long enough to cut inside it.
std::vector<unsigned char> noisyRgb(int w, int h) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    uint32_t state = 12345;
    for (unsigned char& b : rgb) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    return rgb;
}

std::vector<unsigned char> jpegBytes(int w, int h) {
    std::vector<unsigned char> out;
    const std::vector<unsigned char> rgb = noisyRgb(w, h);
    stbi_write_jpg_to_func(appendBytes, &out, w, h, 3, rgb.data(), 90);
    return out;
}

std::vector<unsigned char> pngBytes(int w, int h) {
    std::vector<unsigned char> out;
    const std::vector<unsigned char> rgb = noisyRgb(w, h);
    stbi_write_png_to_func(appendBytes, &out, w, h, 3, rgb.data(), w * 3);
    return out;
}

// Offset of the first byte of a marker's segment (after FF xx), or 0.
std::size_t findJpegMarker(const std::vector<unsigned char>& jpeg, unsigned char marker) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i + 2;
    return 0;
}

// Offset of a PNG chunk's data (after its length and type), or 0.
std::size_t findPngChunk(const std::vector<unsigned char>& png, const char* type) {
    for (std::size_t i = 8; i + 8 <= png.size();) {
        const uint32_t length =
            (uint32_t{png[i]} << 24) | (uint32_t{png[i + 1]} << 16) | (uint32_t{png[i + 2]} << 8) | png[i + 3];
        if (std::memcmp(&png[i + 4], type, 4) == 0) return i + 8;
        i += 12 + length;
    }
    return 0;
}

void zeroBytes(const std::string& path) { writeBytes(path, {}); }

void jpegCutInHeader(const std::string& path) {
    std::vector<unsigned char> jpeg = jpegBytes(64, 64);
    jpeg.resize(findJpegMarker(jpeg, 0xC0) + 4);  // inside the frame header
    writeBytes(path, jpeg);
}

void jpegCutInScan(const std::string& path) {
    std::vector<unsigned char> jpeg = jpegBytes(64, 64);
    const std::size_t scan = findJpegMarker(jpeg, 0xDA);
    jpeg.resize(scan + (jpeg.size() - scan) / 3);
    writeBytes(path, jpeg);
}

void pngCorruptData(const std::string& path) {
    std::vector<unsigned char> png = pngBytes(16, 16);
    const std::size_t data = findPngChunk(png, "IDAT");
    png[data] = 0x0F;  // a zlib header with an unknown compression method
    writeBytes(path, png);
}

void pngUnknownCriticalChunk(const std::string& path) {
    std::vector<unsigned char> png = pngBytes(16, 16);
    const std::size_t data = findPngChunk(png, "IDAT");
    std::memcpy(&png[data - 4], "IDXT", 4);  // upper-case first letter: critical, not skippable
    writeBytes(path, png);
}

void pngEmptyFirstDataChunk(const std::string& path) {
    // A legal but odd layout (no encoder writes it) on which the decoder copies zero bytes to a
    // null pointer, undefined behaviour: an empty IDAT chunk in front of the real one.
    std::vector<unsigned char> png = pngBytes(16, 16);
    const std::size_t chunk = findPngChunk(png, "IDAT") - 8;
    const unsigned char empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(chunk), empty, empty + 12);
    writeBytes(path, png);
}
void pngHugeHeader(const std::string& path) {
    std::vector<unsigned char> png = pngBytes(16, 16);
    const std::size_t ihdr = findPngChunk(png, "IHDR");
    const unsigned char side[4] = {0x00, 0x00, 0x75, 0x30};  // 30000
    std::memcpy(&png[ihdr], side, 4);
    std::memcpy(&png[ihdr + 4], side, 4);
    writeBytes(path, png);
}

void jpegOversizedHuffmanTable(const std::string& path) {
    std::vector<unsigned char> jpeg = jpegBytes(16, 16);
    const std::size_t table = findJpegMarker(jpeg, 0xC4);
    // Length (2), class and id (1), then the 16 code counts: 16 x 20 = 320 codes, past 256.
    for (int k = 0; k < 16; ++k) jpeg[table + 3 + k] = 20;
    writeBytes(path, jpeg);
}

void jpegBomb(const std::string& path) { writeBytes(path, jpegBombBytes()); }

void textFile(const std::string& path) {
    const char text[] = "This is a note about the textures, saved under a picture's name.\n";
    writeBytes(path, std::vector<unsigned char>(text, text + sizeof(text) - 1));
}

void directory(const std::string& path) { mkdir(path.c_str(), 0755); }

void namedPipe(const std::string& path) { mkfifo(path.c_str(), 0644); }

}  // namespace

std::vector<unsigned char> jpegBombBytes() {
    std::vector<unsigned char> jpeg = jpegBytes(16, 16);
    const std::size_t frame = findJpegMarker(jpeg, 0xC0);
    // Frame header: length (2), precision (1), height (2), width (2).
    const unsigned char side[2] = {0x4E, 0x20};  // 20000
    std::memcpy(&jpeg[frame + 3], side, 2);
    std::memcpy(&jpeg[frame + 5], side, 2);
    return jpeg;
}

const std::vector<HostileFile>& hostileFiles() {
    static const std::vector<HostileFile> kFiles = {
        {"zero-byte file", zeroBytes, false},
        {"JPEG cut inside its frame header", jpegCutInHeader, false},
        {"JPEG cut inside its scan", jpegCutInScan, true},
        {"PNG with a corrupt data chunk", pngCorruptData, false},
        {"PNG with an unknown critical chunk", pngUnknownCriticalChunk, false},
        {"PNG whose first data chunk is empty", pngEmptyFirstDataChunk, false},
        {"PNG declaring 30000 x 30000", pngHugeHeader, false},
        {"JPEG with a Huffman table of more than 256 codes", jpegOversizedHuffmanTable, false},
        {"JPEG declaring 20000 x 20000 (decompression bomb)", jpegBomb, false},
        {"text file under a picture's name", textFile, false},
        {"directory under a picture's name", directory, false},
        {"named pipe under a picture's name", namedPipe, false},
    };
    return kFiles;
}

unsigned char goodPictureByte(int x, int fileRow, int channel, int w, int seed) {
    return static_cast<unsigned char>(seed + 31 * x + 57 * fileRow + 101 * channel + (x * fileRow) % w);
}

void writeGoodPicture(const std::string& path, int w, int h, int seed) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] = goodPictureByte(x, y, c, w, seed);
    stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> jpegWithUndefinedAcTable() {
    // A flat picture: every block is its DC value and an end of block, so the scan still reaches
    // its end whatever the missing table decodes.
    std::vector<unsigned char> jpeg;
    const std::vector<unsigned char> grey(8 * 8 * 3, 128);
    stbi_write_jpg_to_func(appendBytes, &jpeg, 8, 8, 3, grey.data(), 90);
    // One table segment: class/id 0x00 (DC 0), 16 counts, its values, then 0x10 (AC 0), ...
    const std::size_t tables = findJpegMarker(jpeg, 0xC4) + 2;
    std::size_t dcValues = 0;
    for (int i = 0; i < 16; ++i) dcValues += jpeg[tables + 1 + i];
    const std::size_t acClass = tables + 17 + dcValues;
    if (jpeg[acClass] == 0x10) jpeg[acClass] = 0x12;  // AC 0 becomes AC 2
    return jpeg;
}

}  // namespace velorin
