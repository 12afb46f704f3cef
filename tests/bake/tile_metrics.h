#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace velorin {

// Mean absolute difference between neighbouring pixels across the wrap-around seams, against the
// same measure between pairs of neighbouring interior columns (rows). The seam is a single line,
// so it is compared with the spread of single interior lines: a tileable map has a seam no rougher
// than its rougher interior lines, while a map that does not tile jumps far above them. With
// `blockSize` 8 only the interior pairs that straddle a JPEG block edge count, since the seam is
// one too and block edges carry the coding error.
struct SeamReport {
    double horizontalSeam = 0.0;     // last column against first column
    double horizontalTypical = 0.0;  // 90th percentile over interior column pairs
    double verticalSeam = 0.0;       // last row against first row
    double verticalTypical = 0.0;
};

inline SeamReport measureSeams(const std::vector<uint8_t>& px, int w, int h, int channels, int blockSize = 1) {
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(px[(static_cast<size_t>(y) * w + x) * channels + c]);
    };
    // Mean difference between column (row) a and column (row) b.
    auto columnPair = [&](int a, int b) {
        double sum = 0.0;
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < channels; ++c) sum += std::abs(at(a, y, c) - at(b, y, c));
        return sum / (static_cast<double>(h) * channels);
    };
    auto rowPair = [&](int a, int b) {
        double sum = 0.0;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) sum += std::abs(at(x, a, c) - at(x, b, c));
        return sum / (static_cast<double>(w) * channels);
    };
    auto percentile90 = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() * 9 / 10, v.end());
        return v[v.size() * 9 / 10];
    };
    SeamReport r;
    std::vector<double> lines;
    for (int x = blockSize - 1; x + 1 < w; x += blockSize) lines.push_back(columnPair(x, x + 1));
    r.horizontalSeam = columnPair(w - 1, 0);
    r.horizontalTypical = percentile90(lines);
    lines.clear();
    for (int y = blockSize - 1; y + 1 < h; y += blockSize) lines.push_back(rowPair(y, y + 1));
    r.verticalSeam = rowPair(h - 1, 0);
    r.verticalTypical = percentile90(lines);
    return r;
}

}  // namespace velorin
