#pragma once

#include "math/vec.h"

#include <cstddef>
#include <cstdint>

namespace velorin {

// FNV-style hashes of bytes, names, integers and vectors.

constexpr uint32_t kFnvOffset = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;

// Each byte is multiplied by 255 before mixing; used for uniform names.
uint32_t hashName(const char* text);
// FNV-1a.
uint32_t hashBytes(const void* data, std::size_t n);
// hashBytes of the little-endian bytes of hashBytes(data, n).
uint32_t hashBytes2(const void* data, std::size_t n);
uint32_t hashInt(int32_t i);
// Hash of a Vec2's two float bit patterns.
uint32_t hashCell(Vec2 v);
// hashBytes2 of the value's bytes scaled by 2^-32.
float hashToUnit(float x);
float hashToUnit(Vec3 v);
// Entry (i AND 255) of the shuffled permutation table (built on first use).
int32_t perm(int32_t i);
inline int32_t hash2(int32_t a, int32_t b) { return perm(perm(a) + b); }

}  // namespace velorin
