/*
 * Finds an embedded shader by exact, case-sensitive file name, scanning the table from its first
 * row.
 */
#include "shaders/embedded_shaders.h"

#include <cstring>

namespace velorin {

const char* findEmbeddedShader(const char* fileName) {
    for (int i = 0; i < kEmbeddedShaderCount; ++i) {
        if (std::strcmp(kEmbeddedShaders[i].fileName, fileName) == 0) return kEmbeddedShaders[i].text;
    }
    return nullptr;
}

}  // namespace velorin
