#include "timeline/rotation_keys.h"

#include <cmath>

Quat gRotationKeys[kRotationKeyCount];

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
