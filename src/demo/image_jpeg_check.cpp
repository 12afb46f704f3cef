// The JPEG checks made before the decoder (image_codec.cpp) sees a file.
//
// The walk must reach every segment the decoder reads, or a damaged table could hide where the
// walk does not look. Where the decoder would stop at damage (a stray byte between segments, an
// unknown marker, a restart marker outside its place) the walk goes on: looking at more segments
// than the decoder reads can only refuse a damaged file, never let one through.
#include "demo/image_jpeg_check.h"

namespace velorin {

namespace {

constexpr int kDefineHuffmanTables = 0xC4;
constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;

bool isRestart(int code) { return code >= 0xD0 && code <= 0xD7; }

// Markers that stand alone, without a length: the image start, restarts and the reserved TEM.
bool hasNoLength(int code) { return code == 0x01 || code == 0xD8 || isRestart(code); }

// One "define Huffman tables" segment, `at` on its length field, checked the way the decoder reads
// it: tables follow each other while the declared length lasts, each read whole even where it runs
// past that length, and bytes past the end of the file read as zero. The decoder builds each table
// in arrays of 256 codes without checking the 16 counts that declare them.
bool huffmanTablesFit(const uint8_t* bytes, std::size_t size, std::size_t at) {
    auto byteAt = [&](std::size_t i) -> int { return i < size ? bytes[i] : 0; };
    int64_t remaining = ((byteAt(at) << 8) | byteAt(at + 1)) - 2;
    std::size_t table = at + 2;
    while (remaining > 0 && table < size) {
        int codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += byteAt(table + k);
        if (codes > 256) return false;
        table += 17 + static_cast<std::size_t>(codes);
        remaining -= 17 + codes;
    }
    return true;
}

// Where the entropy-coded data that starts at `at` ends: the first 0xFF (of a run of them) whose
// next byte is neither a stuffed zero nor a restart marker, which is where the decoder's bit reader
// stops and looks for the next segment. The end of the bytes when there is none.
std::size_t endOfEntropyCodedData(const uint8_t* bytes, std::size_t size, std::size_t at) {
    while (at < size) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        std::size_t code = at + 1;
        while (code < size && bytes[code] == 0xFF) ++code;
        if (code >= size) return size;
        if (bytes[code] != 0x00 && !isRestart(bytes[code])) return at;
        at = code + 1;
    }
    return size;
}

}  // namespace

bool jpegFitsTheDecoder(const uint8_t* bytes, std::size_t size) {
    if (size < 2 || bytes[0] != 0xFF) return true;  // every JPEG starts with a marker
    int scans = 0;
    std::size_t at = 0;
    for (;;) {
        // The next marker: stray bytes, then a run of 0xFF fill bytes, then its code.
        while (at < size && bytes[at] != 0xFF) ++at;
        while (at < size && bytes[at] == 0xFF) ++at;
        if (at >= size) return true;
        const int code = bytes[at++];
        if (code == kEndOfImage) return true;  // the decoder reads nothing after it
        if (code == 0x00 || hasNoLength(code)) continue;
        if (at + 2 > size) return true;
        const std::size_t length = (std::size_t{bytes[at]} << 8) | bytes[at + 1];
        if (code == kDefineHuffmanTables && !huffmanTablesFit(bytes, size, at)) return false;
        // The decoder refuses a segment too short to hold its own length and stops there.
        if (length < 2) return true;
        at += length;
        if (code == kStartOfScan) {
            if (++scans > kMaxJpegScans) return false;
            at = endOfEntropyCodedData(bytes, size, at);
        }
    }
}

}  // namespace velorin
