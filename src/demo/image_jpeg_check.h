#pragma once

#include <cstddef>
#include <cstdint>

namespace velorin {

// The most scans a JPEG may hold before it is refused undecoded. The decoder passes over every
// block of the picture once per scan, so a file of a few kilobytes with thousands of tiny scans
// holds loading for minutes. Encoders write one scan per component, or about ten for a progressive
// file; even hand-written progressions stay far below this.
constexpr int kMaxJpegScans = 256;

// True unless `bytes` are a JPEG that the decoder must not see: one with a Huffman table whose
// code counts overrun the decoder's arrays, or with more than kMaxJpegScans scans. The file is
// walked segment by segment as the decoder walks it (markers, segment lengths, entropy-coded data
// after each scan header), so bytes inside comment and metadata segments are never taken for
// markers. Not a JPEG: true, the decoder judges it.
bool jpegFitsTheDecoder(const uint8_t* bytes, std::size_t size);

}  // namespace velorin
