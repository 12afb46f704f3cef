#include "shaders/embedded_shaders.h"

#include <cstring>

const char* findEmbeddedShader(const char* fileName) {
    for (int i = 0; i < kEmbeddedShaderCount; ++i) {
        if (std::strcmp(kEmbeddedShaders[i].fileName, fileName) == 0) return kEmbeddedShaders[i].text;
    }
    return nullptr;
}
