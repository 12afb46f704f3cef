#pragma once

namespace velorin {

// The pixel formats a texture can be created with and the component types of vertex attributes,
// as table rows addressed by id, and the rows vertex layouts are made of.

struct TextureFormatInfo {
    unsigned internalFormat;
    unsigned format;
    unsigned type;
};

enum TextureFormat : int {
    kTextureStencil = 0,
    kTextureDepth = 1,
    kTextureDepthStencil = 2,
    kTextureR8 = 3,
    kTextureRg8 = 4,
    kTextureRgb5A1 = 5,
    kTextureRgba8 = 6,
    kTextureRgba16 = 7,
    kTextureR16F = 8,
    kTextureRg16F = 9,
    kTextureRgba16F = 10,
    kTextureR32F = 11,
    kTextureRg32F = 12,
    kTextureRgba32F = 13,
    kTextureR11G11B10F = 14,
};
inline constexpr int kTextureFormatCount = 15;
extern const TextureFormatInfo kTextureFormats[kTextureFormatCount];

struct AttributeTypeInfo {
    unsigned glType;
    int bytesPerComponent;
};

enum AttributeType : int {
    kAttributeByte = 0,
    kAttributeUnsignedByte = 1,
    kAttributeInt = 2,
    kAttributeFloat = 3,
};
inline constexpr int kAttributeTypeCount = 4;
extern const AttributeTypeInfo kAttributeTypes[kAttributeTypeCount];

// One row of a vertex layout. A layout is a constant array of these; row i feeds generic vertex
// attribute i (the GLSL sources declare matching locations).
struct VertexAttributeDesc {
    const char* name;    // for readers of the tables only; the device ignores it
    int componentCount;  // 1 to 4
    int type;            // an AttributeType id
};

}  // namespace velorin
