#include "png_encoder.h"

#include <array>
#include <cstring>

namespace velorin {

namespace {

constexpr int kHashBits = 15;
constexpr int32_t kWindowSize = 32768;  // farthest a deflate match may reach back
constexpr int kMinMatch = 4;            // shorter matches cost about as many bits as literals
constexpr int kMaxMatch = 258;
constexpr std::size_t kLargestRaw = std::size_t{1} << 30;

// ---- checksums -------------------------------------------------------------------------------

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

uint32_t crc32(const uint8_t* data, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const uint8_t* data, std::size_t size) {
    constexpr uint32_t kBase = 65521;
    constexpr std::size_t kBlock = 5552;  // the most bytes before the sums can overflow 32 bits
    uint32_t a = 1, b = 0;
    while (size > 0) {
        const std::size_t n = size < kBlock ? size : kBlock;
        for (std::size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        a %= kBase;
        b %= kBase;
        data += n;
        size -= n;
    }
    return (b << 16) | a;
}

// ---- fixed Huffman codes, bit-reversed for an LSB-first writer ---------------------------------

constexpr uint32_t reverseBits(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
    return r;
}

struct LiteralCode {
    uint32_t bits;
    int length;
};

constexpr LiteralCode fixedLiteralCode(int symbol) {
    if (symbol < 144) return {reverseBits(0x30u + static_cast<uint32_t>(symbol), 8), 8};
    if (symbol < 256) return {reverseBits(0x190u + static_cast<uint32_t>(symbol - 144), 9), 9};
    if (symbol < 280) return {reverseBits(static_cast<uint32_t>(symbol - 256), 7), 7};
    return {reverseBits(0xC0u + static_cast<uint32_t>(symbol - 280), 8), 8};
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// Code, extra bits and their count for every literal and match length, looked up per symbol.
struct FixedTables {
    std::array<LiteralCode, 288> literal{};
    std::array<LiteralCode, kMaxMatch + 1> length{};  // index = match length
};

constexpr FixedTables makeFixedTables() {
    FixedTables t{};
    for (int s = 0; s < 288; ++s) t.literal[static_cast<std::size_t>(s)] = fixedLiteralCode(s);
    for (int s = 0; s < 29; ++s) {
        const int count = s == 28 ? 1 : 1 << kLengthExtra[s];  // 258 has its own symbol
        for (int e = 0; e < count; ++e) {
            const int length = kLengthBase[s] + e;
            const LiteralCode code = fixedLiteralCode(257 + s);
            t.length[static_cast<std::size_t>(length)] = {code.bits | static_cast<uint32_t>(e) << code.length,
                                                          code.length + kLengthExtra[s]};
        }
    }
    return t;
}
constexpr FixedTables kFixed = makeFixedTables();

// ---- output ----------------------------------------------------------------------------------

struct BitWriter {
    uint8_t* out;
    uint64_t bits = 0;
    int count = 0;

    // At most 32 bits at a time; whole bytes leave once 32 have gathered.
    void put(uint32_t value, int length) {
        bits |= static_cast<uint64_t>(value) << count;
        count += length;
        if (count >= 32) {
            const uint32_t low = static_cast<uint32_t>(bits);
            std::memcpy(out, &low, 4);  // little-endian hosts only, as are all our targets
            out += 4;
            bits >>= 32;
            count -= 32;
        }
    }
    void finish() {
        while (count > 0) {
            *out++ = static_cast<uint8_t>(bits);
            bits >>= 8;
            count -= 8;
        }
        count = 0;
    }
};

void putDistance(BitWriter& w, uint32_t distance) {
    // Codes 0-3 are distances 1-4; above that each pair of codes covers one power of two, and
    // the code's own 5 bits are written reversed.
    const uint32_t d = distance - 1;
    uint32_t symbol, extraCount = 0;
    if (d < 4) {
        symbol = d;
    } else {
        const uint32_t top = 31u - static_cast<uint32_t>(__builtin_clz(d));
        symbol = 2 * top + ((d >> (top - 1)) & 1u);
        extraCount = top - 1;
    }
    const uint32_t extra = d & ((1u << extraCount) - 1u);
    w.put(reverseBits(symbol, 5) | extra << 5, 5 + static_cast<int>(extraCount));
}

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t hashAt(const uint8_t* p) { return (load32(p) * 2654435761u) >> (32 - kHashBits); }

int matchLength(const uint8_t* a, const uint8_t* b, int limit) {
    int n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + __builtin_ctzll(x ^ y) / 8;
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// One final block of fixed codes; returns the end of what was written.
uint8_t* deflateFixed(const uint8_t* data, int32_t size, int32_t* head, uint8_t* out) {
    BitWriter w{out};
    w.put(0x3, 3);  // BFINAL = 1, BTYPE = 01 (fixed Huffman)
    int32_t i = 0;
    const int32_t hashEnd = size - 4;  // last position whose four bytes can be loaded
    while (i <= hashEnd) {
        const uint32_t h = hashAt(data + i);
        const int32_t candidate = head[h];
        head[h] = i;
        if (candidate >= 0 && i - candidate <= kWindowSize && load32(data + candidate) == load32(data + i)) {
            const int limit = size - i < kMaxMatch ? size - i : kMaxMatch;
            const int length = 4 + matchLength(data + candidate + 4, data + i + 4, limit - 4);
            const LiteralCode& code = kFixed.length[static_cast<std::size_t>(length)];
            w.put(code.bits, code.length);
            putDistance(w, static_cast<uint32_t>(i - candidate));
            // The positions inside the match join the table, so a following row finds them.
            const int32_t end = i + length;
            for (int32_t k = i + 1; k < end && k <= hashEnd; ++k) head[hashAt(data + k)] = k;
            i = end;
        } else {
            const LiteralCode& code = kFixed.literal[data[i]];
            w.put(code.bits, code.length);
            ++i;
        }
    }
    for (; i < size; ++i) {
        const LiteralCode& code = kFixed.literal[data[i]];
        w.put(code.bits, code.length);
    }
    w.put(kFixed.literal[256].bits, kFixed.literal[256].length);  // end of block
    w.finish();
    return w.out;
}

uint8_t* putBigEndian32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
    return p + 4;
}

// Length, type and data are already in place at `chunk`; appends the CRC over type and data.
uint8_t* closeChunk(uint8_t* chunk, uint32_t dataSize) {
    putBigEndian32(chunk, dataSize);
    return putBigEndian32(chunk + 8 + dataSize, crc32(chunk + 4, 4 + dataSize));
}

}  // namespace

bool encodePngRgbFromBottomUpRgba(int width, int height, const uint8_t* rgbaBottomUp, PngScratch& scratch,
                                  std::vector<uint8_t>& png) {
    if (width <= 0 || height <= 0 || rgbaBottomUp == nullptr) return false;
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 3;
    if (rowBytes > kLargestRaw || static_cast<std::size_t>(height) > kLargestRaw / rowBytes) return false;
    const std::size_t raw = rowBytes * static_cast<std::size_t>(height);

    // Rows top first, each as filter type 1 ("sub"): a byte minus the same channel one pixel left.
    scratch.filtered.resize(raw);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in =
            rgbaBottomUp + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 4;
        uint8_t* out = scratch.filtered.data() + static_cast<std::size_t>(row) * rowBytes;
        *out++ = 1;
        uint8_t r = 0, g = 0, b = 0;
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = static_cast<uint8_t>(in[0] - r);
            out[1] = static_cast<uint8_t>(in[1] - g);
            out[2] = static_cast<uint8_t>(in[2] - b);
            r = in[0];
            g = in[1];
            b = in[2];
        }
    }

    // Signature, IHDR, one IDAT, IEND. Fixed codes spend at most 9 bits on a byte.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::size_t idatBound = 2 + raw + raw / 8 + 16 + 4;
    png.resize(8 + 25 + 12 + idatBound + 12);
    uint8_t* p = png.data();
    std::memcpy(p, kSignature, 8);
    p += 8;

    uint8_t* chunk = p;
    std::memcpy(chunk + 4, "IHDR", 4);
    uint8_t* d = putBigEndian32(chunk + 8, static_cast<uint32_t>(width));
    d = putBigEndian32(d, static_cast<uint32_t>(height));
    d[0] = 8;  // bits per channel
    d[1] = 2;  // colour type: RGB
    d[2] = 0;  // deflate
    d[3] = 0;  // adaptive filtering
    d[4] = 0;  // not interlaced
    p = closeChunk(chunk, 13);

    chunk = p;
    std::memcpy(chunk + 4, "IDAT", 4);
    uint8_t* z = chunk + 8;
    z[0] = 0x78;  // deflate, 32 KiB window
    z[1] = 0x01;  // fastest level; 0x7801 is a multiple of 31 as the header check asks
    scratch.head.assign(std::size_t{1} << kHashBits, -1);
    z = deflateFixed(scratch.filtered.data(), static_cast<int32_t>(raw), scratch.head.data(), z + 2);
    z = putBigEndian32(z, adler32(scratch.filtered.data(), raw));
    p = closeChunk(chunk, static_cast<uint32_t>(z - (chunk + 8)));

    chunk = p;
    std::memcpy(chunk + 4, "IEND", 4);
    p = closeChunk(chunk, 0);
    png.resize(static_cast<std::size_t>(p - png.data()));
    return true;
}

}  // namespace velorin
