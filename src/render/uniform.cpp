/*
 * Builds tagged uniform values, compares them and formats array element names. The make functions
 * start from one zeroed record and fill in the leading values; the type tag and component count
 * then tell uniformsEqual which union member to read and how far.
 */
#include "render/uniform.h"

#include "math/mat4.h"

namespace velorin {

namespace {

Uniform blankUniform(const char* name, int componentCount, int valueType) {
    Uniform u;
    u.name = name;
    u.componentCount = componentCount;
    u.valueType = valueType;
    // Zeroes all sixteen words, so values past the component count are defined; zero bits also
    // read as 0.0f.
    for (int k = 0; k < 16; ++k) u.values.i[k] = 0;
    return u;
}

}  // namespace

Uniform makeUniform1f(const char* name, float x) {
    Uniform u = blankUniform(name, 1, kUniformFloat);
    u.values.f[0] = x;
    return u;
}

Uniform makeUniform2f(const char* name, float x, float y) {
    Uniform u = blankUniform(name, 2, kUniformFloat);
    u.values.f[0] = x;
    u.values.f[1] = y;
    return u;
}

Uniform makeUniform3f(const char* name, float x, float y, float z) {
    Uniform u = blankUniform(name, 3, kUniformFloat);
    u.values.f[0] = x;
    u.values.f[1] = y;
    u.values.f[2] = z;
    return u;
}

Uniform makeUniform4f(const char* name, float x, float y, float z, float w) {
    Uniform u = blankUniform(name, 4, kUniformFloat);
    u.values.f[0] = x;
    u.values.f[1] = y;
    u.values.f[2] = z;
    u.values.f[3] = w;
    return u;
}

Uniform makeUniformInt(const char* name, int i) {
    Uniform u = blankUniform(name, 1, kUniformInt);
    u.values.i[0] = i;
    return u;
}

Uniform makeUniformTexture(const char* name, TextureHandle texture) {
    Uniform u = blankUniform(name, 1, kUniformTexture);
    u.values.i[0] = texture.index;
    return u;
}

Uniform makeUniformMat4(const char* name, const Mat4& m) {
    Uniform u = blankUniform(name, 16, kUniformFloat);
    for (int k = 0; k < 16; ++k) u.values.f[k] = m.m[k];
    return u;
}

bool uniformsEqual(const Uniform& a, const Uniform& b) {
    if (a.componentCount != b.componentCount || a.valueType != b.valueType) return false;
    int n = a.componentCount;
    // Keeps the loops inside the sixteen-value arrays whatever count the record carries.
    if (n < 0) n = 0;
    if (n > 16) n = 16;
    switch (a.valueType) {
    case kUniformFloat:
        // 0.0f and -0.0f compare equal here, so a change of sign alone on a zero counts as no
        // change.
        for (int k = 0; k < n; ++k)
            if (!(a.values.f[k] == b.values.f[k])) return false;
        return true;
    case kUniformInt:
        for (int k = 0; k < n; ++k)
            if (a.values.i[k] != b.values.i[k]) return false;
        return true;
    case kUniformTexture:
        return a.values.i[0] == b.values.i[0];
    default:
        return false;
    }
}

char* formatElementName(const char* name, int nameLength, int index, char* buffer) {
    char* out = buffer;
    for (int k = 0; k < nameLength; ++k) *out++ = name[k];
    *out++ = '[';
    // Decimal without a leading zero; the callers' indices stay below 100, so one or two digits.
    char digits[12];
    int digitCount = 0;
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest int, where
    // signed negation would overflow.
    unsigned value = index < 0 ? 0u - static_cast<unsigned>(index) : static_cast<unsigned>(index);
    do {
        // Digits come out lowest first, so 12 is stored as '2', '1' and copied out backwards
        // below. The do loop makes index 0 still yield one digit.
        digits[digitCount++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (index < 0) *out++ = '-';
    while (digitCount > 0) *out++ = digits[--digitCount];
    *out++ = ']';
    *out = '\0';
    return buffer;
}

}  // namespace velorin
