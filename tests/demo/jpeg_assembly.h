#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velorin {

// JPEG files put together byte by byte: one grey component whose blocks are all flat mid grey, with
// Huffman tables of a single one-bit code, so a file of any size or scan count costs a bit or two
// a block. Every block decodes to the value 128.

// Sequential: one scan, each block a DC difference of 0 and an end of block.
std::vector<uint8_t> flatGreyJpeg(int width, int height);
// Progressive: a DC scan, then `scans` - 1 scans refining the DC values' lowest bit (by 0).
std::vector<uint8_t> flatGreyProgressiveJpeg(int width, int height, int scans);

// A "define Huffman tables" segment for DC table 1 declaring `codesPerLength` codes of each of the
// 16 lengths (more than 16 in all overruns a decoder's 256-entry arrays), with that many values.
std::vector<uint8_t> huffmanTableSegment(int codesPerLength);

// The whole segment: marker, length, payload.
std::vector<uint8_t> jpegSegment(uint8_t marker, const std::vector<uint8_t>& payload);
// Offset of the `occurrence`-th (from 0) marker `marker` in an assembled file, whose only 0xFF
// bytes are those of its markers; the file's size when there is none.
std::size_t jpegMarkerOffset(const std::vector<uint8_t>& jpeg, uint8_t marker, int occurrence = 0);
void insertBytes(std::vector<uint8_t>& into, std::size_t at, const std::vector<uint8_t>& bytes);

}  // namespace velorin
