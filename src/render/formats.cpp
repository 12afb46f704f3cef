#include "render/formats.h"

#include "render/gl_api.h"

namespace velorin {

const TextureFormatInfo kTextureFormats[kTextureFormatCount] = {
    // Sized depth and stencil formats: an unsized one leaves the precision to the driver (a
    // 16-bit depth buffer loses distant lamps and rings the fogged sky).
    {GL_STENCIL_INDEX8, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE},
    {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGBA16, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_R16F, GL_RED, GL_FLOAT},
    {GL_RG16F, GL_RG, GL_FLOAT},
    {GL_RGBA16F, GL_RGBA, GL_FLOAT},
    {GL_R32F, GL_RED, GL_FLOAT},
    {GL_RG32F, GL_RG, GL_FLOAT},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
};

// Rows follow AttributeType. Three components of kAttributeFloat take 3 x 4 = 12 bytes.
const AttributeTypeInfo kAttributeTypes[kAttributeTypeCount] = {
    {GL_BYTE, 1},
    {GL_UNSIGNED_BYTE, 1},
    {GL_INT, 4},
    {GL_FLOAT, 4},
};

}  // namespace velorin
