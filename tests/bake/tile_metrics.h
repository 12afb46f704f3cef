#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

// Mean absolute difference between neighbouring pixels across the wrap-around seams, against the
// same measure between neighbouring interior columns and rows. A tileable map has seams no
// rougher than its interior. With `blockSize` 8 only the interior pairs that straddle a JPEG block
// edge count, since the seam is one too and block edges carry the coding error.
struct SeamReport {
  double horizontalSeam = 0.0;      // last column against first column
  double horizontalInterior = 0.0;  // every other pair of adjacent columns
  double verticalSeam = 0.0;        // last row against first row
  double verticalInterior = 0.0;
};

inline SeamReport measureSeams(const std::vector<uint8_t>& px, int w, int h, int channels, int blockSize = 1) {
  SeamReport r;
  auto at = [&](int x, int y, int c) { return static_cast<int>(px[(static_cast<size_t>(y) * w + x) * channels + c]); };
  double interior = 0.0, seam = 0.0;
  long pairs = 0;
  for (int y = 0; y < h; ++y)
    for (int c = 0; c < channels; ++c) {
      seam += std::abs(at(w - 1, y, c) - at(0, y, c));
      for (int x = blockSize - 1; x + 1 < w; x += blockSize, ++pairs) interior += std::abs(at(x, y, c) - at(x + 1, y, c));
    }
  r.horizontalSeam = seam / (h * channels);
  r.horizontalInterior = interior / static_cast<double>(pairs);
  interior = seam = 0.0;
  pairs = 0;
  for (int x = 0; x < w; ++x)
    for (int c = 0; c < channels; ++c) {
      seam += std::abs(at(x, h - 1, c) - at(x, 0, c));
      for (int y = blockSize - 1; y + 1 < h; y += blockSize, ++pairs) interior += std::abs(at(x, y, c) - at(x, y + 1, c));
    }
  r.verticalSeam = seam / (w * channels);
  r.verticalInterior = interior / static_cast<double>(pairs);
  return r;
}
