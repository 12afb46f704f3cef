#include "timeline/rotation_keys.h"

#include <cmath>

namespace velorin {

Quat gRotationKeys[kRotationKeyCount];

// x, y, z, w; each entry is scaled to unit length when the table is built.
const int8_t kPackedRotationKeys[kRotationKeyCount][4] = {
    {-3, -6, -2, 123},   //  0  shot 0
    {0, 32, -1, -1},     //  1  shot 1
    {0, 97, -5, -1},     //  2  shot 2 start
    {0, 102, -4, -1},    //  3  shot 2 end
    {-1, 104, -2, -12},  //  4  shot 3 start
    {-1, 91, -2, -14},   //  5  shot 3 end
    {7, -19, 1, 124},    //  6  shot 4 start
    {6, -13, 0, 113},    //  7  shot 4 end
    {4, -21, 0, 105},    //  8  shot 5
    {0, 52, 0, 121},     //  9  shot 6 start
    {-1, 31, 0, 80},     // 10  shot 6 end
    {-2, 124, -9, -31},  // 11  shot 7 start
    {-1, 93, -7, -19},   // 12  shot 7 end
};

void buildRotationKeys() {
    for (int i = 0; i < kRotationKeyCount; ++i) {
        const float x = kPackedRotationKeys[i][0];
        const float y = kPackedRotationKeys[i][1];
        const float z = kPackedRotationKeys[i][2];
        const float w = kPackedRotationKeys[i][3];
        const float len = std::sqrt(x * x + y * y + z * z + w * w);
        gRotationKeys[i] = Quat{x / len, y / len, z / len, w / len};
    }
}

}  // namespace velorin
