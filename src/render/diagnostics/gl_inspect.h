#pragma once

namespace velorin {

// State queries and a state reset for tests and tools. Each query restores the bindings it
// disturbs, so a device's caches stay true. Names are GL object names (DeviceTexture::name etc.).

// Puts the bindings and switches a new RenderDevice assumes back to GL's initial values: default
// framebuffer, no program, no buffers, no enabled vertex attributes, no 2D or 2D array textures on units 0..31
// (unit 0 active), fill mode, no culling, no depth test (depth less, writes on), no clip distance,
// blending off with the default functions. For test processes that make several devices.
void resetGlStateToInitial();

bool glCapabilityEnabled(unsigned capability);
int glIntegerState(unsigned pname);
float textureParameterFloat(unsigned texture, unsigned pname);
// Width of a mip level of a 2D texture; 0 when the level has no image.
int textureLevelWidth(unsigned texture, int level);
// Any integer parameter of a mip level of a 2D texture (GL_TEXTURE_DEPTH_SIZE, ...).
int textureLevelParameter(unsigned texture, int level, unsigned pname);
// GL name of the object attached at `attachment` of a framebuffer (0 when none).
unsigned framebufferAttachmentName(unsigned framebuffer, unsigned attachment);
// Draw buffer i of a framebuffer (GL_NONE is 0).
unsigned framebufferDrawBuffer(unsigned framebuffer, int i);
// GL name of the 2D texture bound on a texture unit.
unsigned textureOnUnit(int unit);
// Value of an int or sampler uniform of a linked program (0 when the name is not active).
int programUniformInt(unsigned program, const char* name);

}  // namespace velorin
