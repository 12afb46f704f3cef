#pragma once

#include <cstdint>
#include <vector>

namespace velorin {

// A PNG encoder built for speed on captured frames: every row gets the "sub" filter, and the
// deflate stream is one block of fixed Huffman codes fed by a single-probe hash match finder.
// Files come out a little larger than a thorough encoder makes them, several times faster; any
// PNG reader gets back exactly the pixels given.

// Scratch memory kept between pictures, so a writer that encodes frame after frame of one size
// allocates only for the first.
struct PngScratch {
    std::vector<uint8_t> filtered;  // the rows as PNG stores them, filter byte first
    std::vector<int32_t> head;      // hash of four bytes -> last position seen, or -1
};

// Encodes a width x height RGBA8 picture given bottom row first (as GL reads it back) as an 8-bit
// RGB PNG, top row first, alpha dropped. `png` is replaced by the file's bytes. False for an empty
// or oversized picture.
bool encodePngRgbFromBottomUpRgba(int width, int height, const uint8_t* rgbaBottomUp, PngScratch& scratch,
                                  std::vector<uint8_t>& png);

}  // namespace velorin
