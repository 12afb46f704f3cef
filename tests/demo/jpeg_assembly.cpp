/*
 * Assembles small JPEG streams from a common header, one or more scans and an end marker. The
 * header's only Huffman code is the single bit 0, so the coded picture data is a run of zero bits
 * whose length follows from the number of 8 x 8 blocks. Each segment goes through jpegSegment,
 * which works out the length field, while the picture data is appended bare after its scan header.
 */
#include "jpeg_assembly.h"

namespace velorin {

namespace {

// High byte first, as JPEG stores its numbers; bits above the low 16 are dropped.
void put16(std::vector<uint8_t>& out, std::size_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// `bits` zero bits of entropy-coded data, the last byte padded with ones as the format asks.
void zeroBits(std::vector<uint8_t>& out, int64_t bits) {
    out.insert(out.end(), static_cast<std::size_t>(bits / 8), 0x00);
    // For 10 bits this follows one 0x00 byte with 0xFF >> 2 = 0x3F. The shift is 1 to 7 here, so
    // the padding byte is never 0xFF and cannot look like the start of a marker.
    if (bits % 8) out.push_back(static_cast<uint8_t>(0xFF >> (bits % 8)));
}

// Partial blocks count as whole ones: 9 x 8 pixels give 2 blocks. The product is taken in 64 bits.
int64_t blockCount(int width, int height) { return int64_t{(width + 7) / 8} * ((height + 7) / 8); }

std::vector<uint8_t> header(int width, int height, uint8_t frameMarker) {
    std::vector<uint8_t> out = {0xFF, 0xD8};
    std::vector<uint8_t> quantisation(65, 1);
    quantisation[0] = 0;  // 8-bit table 0, every step 1
    append(out, jpegSegment(0xDB, quantisation));
    const auto h = static_cast<uint8_t>(height >> 8), hl = static_cast<uint8_t>(height);
    const auto w = static_cast<uint8_t>(width >> 8), wl = static_cast<uint8_t>(width);
    // Sample precision, height before width, then one component with 1 x 1 sampling and
    // quantisation table 0. A width of 8193 is stored as 0x20, 0x01.
    append(out, jpegSegment(frameMarker, {8, h, hl, w, wl, 1, 1, 0x11, 0}));
    // DC table 0 and AC table 0: the one-bit code 0 for symbol 0 (a zero difference; end of block).
    for (const uint8_t tableClass : {uint8_t{0x00}, uint8_t{0x10}}) {
        // One byte for class and table number, 16 code counts by length, and one symbol, left at
        // 0.
        std::vector<uint8_t> table(18, 0);
        table[0] = tableClass;
        table[1] = 1;
        append(out, jpegSegment(0xC4, table));
    }
    return out;
}

void endOfImage(std::vector<uint8_t>& out) {
    out.push_back(0xFF);
    out.push_back(0xD9);
}

}  // namespace

std::vector<uint8_t> jpegSegment(uint8_t marker, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out = {0xFF, marker};
    // The length field counts its own two bytes but not the marker.
    put16(out, payload.size() + 2);
    append(out, payload);
    return out;
}

std::vector<uint8_t> flatGreyJpeg(int width, int height) {
    std::vector<uint8_t> out = header(width, height, 0xC0);
    append(out, jpegSegment(0xDA, {1, 1, 0x00, 0, 63, 0}));
    // One bit for the DC difference and one for the end of block: 16 x 16 pixels have 4 blocks, so
    // 8 bits.
    zeroBits(out, 2 * blockCount(width, height));
    endOfImage(out);
    return out;
}

std::vector<uint8_t> flatGreyProgressiveJpeg(int width, int height, int scans) {
    std::vector<uint8_t> out = header(width, height, 0xC2);
    for (int s = 0; s < scans; ++s) {
        // Spectral selection 0..0 (DC only); the refinements have Ah = 1, Al = 0.
        append(out, jpegSegment(0xDA, {1, 1, 0x00, 0, 0, static_cast<uint8_t>(s == 0 ? 0x00 : 0x10)}));
        zeroBits(out, blockCount(width, height));
    }
    endOfImage(out);
    return out;
}

std::vector<uint8_t> huffmanTableSegment(int codesPerLength) {
    std::vector<uint8_t> table = {0x01};  // class DC, table 1
    table.insert(table.end(), 16, static_cast<uint8_t>(codesPerLength));
    // The count byte and the value list must agree: 20 codes per length need 320 values.
    table.insert(table.end(), static_cast<std::size_t>(16 * codesPerLength), 0x00);
    return jpegSegment(0xC4, table);
}

std::size_t jpegMarkerOffset(const std::vector<uint8_t>& jpeg, uint8_t marker, int occurrence) {
    // The counter drops only on a matching pair, so occurrence 1 passes over the first match and
    // returns the second.
    for (std::size_t at = 0; at + 1 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == marker && occurrence-- == 0) return at;
    return jpeg.size();
}

void insertBytes(std::vector<uint8_t>& into, std::size_t at, const std::vector<uint8_t>& bytes) {
    // The offset may equal the size, which appends; the source must be a different vector from the
    // destination.
    into.insert(into.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
}

}  // namespace velorin
