#pragma once

#include <cstdint>

#include "render/handles.h"
#include "render/validation.h"

namespace velorin {

struct Mat4;

enum UniformValueType : int {
    kUniformFloat = 0,
    kUniformInt = 1,
    kUniformTexture = 2,
};

union UniformValues {
    float f[16];
    int32_t i[16];
};

// One uniform value of a draw. The name is not copied: it must outlive every draw with the program
// (string literals or static buffers).
struct Uniform {
    const char* name;
    int componentCount;    // 1..4, or 16 for a 4x4 matrix
    int valueType;         // UniformValueType
    UniformValues values;  // for a texture, i[0] is the texture handle's index
};

Uniform makeUniform1f(const char* name, float x);
Uniform makeUniform2f(const char* name, float x, float y);
Uniform makeUniform3f(const char* name, float x, float y, float z);
Uniform makeUniform4f(const char* name, float x, float y, float z, float w);
Uniform makeUniformInt(const char* name, int i);
Uniform makeUniformTexture(const char* name, TextureHandle texture);
// The texture of a uniform made by makeUniformTexture.
inline TextureHandle uniformTexture(const Uniform& uniform) { return TextureHandle{uniform.values.i[0]}; }
Uniform makeUniformMat4(const char* name, const Mat4& m);

// Same count and type, and the same first `componentCount` values: floats compare as floats (a NaN
// never equals itself, so it is always sent again), ints and texture handles as words.
bool uniformsEqual(const Uniform& a, const Uniform& b);

// A list over caller-provided storage of kCapacity uniforms.
struct UniformList {
    int count = 0;
    Uniform* items = nullptr;

    // The storage every list gets from its RenderState.
    static constexpr int kCapacity = 84;

    void clear() { count = 0; }
    // A uniform past the capacity is dropped: writing it would run over the storage, and a draw
    // missing its last uniforms is the lesser fault. A debug build says so.
    void add(const Uniform& uniform) {
        if (count < kCapacity)
            items[count++] = uniform;
        else if constexpr (kValidation)
            validationReport("UniformList::add", "the list already holds its %d uniforms; \"%s\" is dropped", kCapacity,
                             uniform.name ? uniform.name : "");
    }
};

// Writes name[0..nameLength) + "[" + index in decimal + "]" and a NUL into `buffer` (callers reserve
// 32 bytes per name), e.g. ("lightColors", 11, 3) -> "lightColors[3]". Returns buffer.
char* formatElementName(const char* name, int nameLength, int index, char* buffer);

}  // namespace velorin
