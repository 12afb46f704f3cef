#pragma once

namespace velorin {

// OpenGL enum values that callers outside render/ put into device records (blend and raster
// states, primitive modes, samplers, shader types), so that no other layer includes GL headers.
namespace glenum {

// Primitive modes
inline constexpr unsigned kTriangles = 0x0004;
inline constexpr unsigned kQuads = 0x0007;  // builder faces only: the device is never asked to draw quads

// Blend equations and factors
inline constexpr unsigned kFuncAdd = 0x8006;
inline constexpr unsigned kFuncSubtract = 0x800A;
inline constexpr unsigned kFuncReverseSubtract = 0x800B;
inline constexpr unsigned kMin = 0x8007;
inline constexpr unsigned kMax = 0x8008;
inline constexpr unsigned kZero = 0;
inline constexpr unsigned kOne = 1;
inline constexpr unsigned kSrcColor = 0x0300;
inline constexpr unsigned kOneMinusSrcColor = 0x0301;
inline constexpr unsigned kSrcAlpha = 0x0302;
inline constexpr unsigned kOneMinusSrcAlpha = 0x0303;
inline constexpr unsigned kDstAlpha = 0x0304;
inline constexpr unsigned kOneMinusDstAlpha = 0x0305;
inline constexpr unsigned kDstColor = 0x0306;
inline constexpr unsigned kOneMinusDstColor = 0x0307;

// Faces, depth functions, polygon modes
inline constexpr unsigned kFront = 0x0404;
inline constexpr unsigned kBack = 0x0405;
inline constexpr unsigned kNever = 0x0200;
inline constexpr unsigned kLess = 0x0201;
inline constexpr unsigned kEqual = 0x0202;
inline constexpr unsigned kLequal = 0x0203;
inline constexpr unsigned kGreater = 0x0204;
inline constexpr unsigned kGequal = 0x0206;
inline constexpr unsigned kAlways = 0x0207;
inline constexpr unsigned kPoint = 0x1B00;
inline constexpr unsigned kLine = 0x1B01;
inline constexpr unsigned kFill = 0x1B02;

// Sampler filters and wraps
inline constexpr unsigned kNearest = 0x2600;
inline constexpr unsigned kLinear = 0x2601;
inline constexpr unsigned kNearestMipmapNearest = 0x2700;
inline constexpr unsigned kLinearMipmapNearest = 0x2701;
inline constexpr unsigned kNearestMipmapLinear = 0x2702;
inline constexpr unsigned kLinearMipmapLinear = 0x2703;
inline constexpr unsigned kRepeat = 0x2901;
inline constexpr unsigned kClampToEdge = 0x812F;
inline constexpr unsigned kMirroredRepeat = 0x8370;

// Shader stages
inline constexpr unsigned kVertexShader = 0x8B31;
inline constexpr unsigned kFragmentShader = 0x8B30;

}  // namespace glenum

}  // namespace velorin
