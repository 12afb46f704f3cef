#pragma once

// The render device: every GPU resource of the program, addressed by typed handles (render/handles.h),
// and the one draw call.
//
// Usage (main thread, with a current GL context):
//
//   RenderDevice device;                       // or a zeroed heap block; init sets every field
//   if (!device.init(lookupGlProc)) ...      // a missing GL entry point: report it and end
//
//   // Loading: create and fill resources. Handles count from 0 per table; -1 means none.
//   MeshHandle mesh = device.createMesh();
//   device.setMeshData(mesh, glenum::kTriangles, layout, layoutCount, stride,
//                      vertexBytes, vertices, indexBytes, indices);   // indexBytes 0: not indexed
//   TextureHandle tex = device.createTexture();
//   SamplerParams sampler = kDefaultSampler;
//   device.setTextureImage(tex, w, h, kTextureRgba8, pixels, &sampler);
//   ProgramHandle program = device.createProgram();
//   ShaderSource sources[2] = {{glenum::kVertexShader, vsText}, {glenum::kFragmentShader, fsText}};
//   device.buildProgram(program, sources);
//   OffscreenTarget target;
//   TextureFormat formats[2] = {kTextureR11G11B10F, kTextureDepth};
//   target.init(device, w, h, 2, nullptr, formats);
//
//   // Drawing: plain records, passed by reference; the device sends only what changed.
//   RenderState state;                         // owns room for 84 uniforms
//   state.program = program;
//   state.uniforms.add(makeUniform1f("exposure", 1.0f));
//   state.uniforms.add(makeUniformTexture("colorTexture", tex));   // units 0, 1, ... in list order
//   device.clear(target.framebuffer, 0.0f, 0.0f);
//   device.draw(target.renderTarget(), rasterDepthLess, GeometryRef{mesh, indexCount}, state);
//
// Uniform names are kept by pointer: use literals or buffers that live as long as the program.
// GL enum values for the records are in render/gl_enums.h (glenum::kTriangles, glenum::kSrcAlpha, ...);
// rasterNoDepth / rasterDepthLess are filled by the static initialisers. createTextureStorage makes
// a render-target texture. Nothing outside render/ may touch GL state; the caches rely on it.

#include <cstdint>

#include "render/formats.h"
#include "render/gl_enums.h"
#include "render/gl_proc.h"
#include "render/handles.h"
#include "render/offscreen_target.h"
#include "render/render_state.h"
#include "render/uniform.h"
#include "render/uniform_cache.h"
#include "render/validation.h"

namespace velorin {

struct SamplerParams {
    unsigned minFilter;
    unsigned magFilter;
    float maxAnisotropy;
    unsigned wrapR;
    unsigned wrapS;
    unsigned wrapT;
};

// Linear filtering, no anisotropy, clamped: what render-target textures are created with.
inline constexpr SamplerParams kDefaultSampler = {glenum::kLinear,      glenum::kLinear,      1.0f,
                                                  glenum::kClampToEdge, glenum::kClampToEdge, glenum::kClampToEdge};

struct ShaderSource {
    unsigned type;     // glenum::kVertexShader or glenum::kFragmentShader
    const char* text;  // NUL-terminated GLSL, or null for no shader of this stage
};

struct DeviceFramebuffer {
    unsigned name;
    int width;  // size of the first attachment
    int height;
};

struct DeviceTexture {
    unsigned name;
    int width;
    int height;
    int layers;       // images of a 2D array texture; 0 for a 2D texture
    unsigned target;  // GL_TEXTURE_2D or GL_TEXTURE_2D_ARRAY once storage has been set, else 0
    unsigned format;  // GL pixel format of its TextureFormat; picks the framebuffer attachment point
    unsigned type;    // GL component type of its TextureFormat
};

struct DeviceProgram {
    unsigned program;
    unsigned vertexShader;
    unsigned fragmentShader;
    UniformCache uniforms;
};

struct MeshBuffer {
    const VertexAttributeDesc* layout;
    int attributeCount;
    int stride;
    unsigned primitive;
    unsigned vertexBuffer;
    unsigned indexBuffer;
    unsigned indexType;
    bool hasIndexBuffer;
};

template <typename Record>
struct DeviceTable {
    int count = 0;
    Record* items = nullptr;

    // The record of a valid handle of this table (no range check).
    Record& operator[](Handle<Record> handle) { return items[handle.index]; }
    const Record& operator[](Handle<Record> handle) const { return items[handle.index]; }
    // The same for the device's calls: in a debug build a handle outside the table ends the
    // process with a message naming `call` and the table `what`.
    Record& at(Handle<Record> handle, const char* call, const char* what) {
        if constexpr (kValidation) validateHandle(call, what, handle.index, count);
        return items[handle.index];
    }
    const Record& at(Handle<Record> handle, const char* call, const char* what) const {
        if constexpr (kValidation) validateHandle(call, what, handle.index, count);
        return items[handle.index];
    }
};

struct RenderDevice {
    static constexpr int kFramebufferCapacity = 1024;
    static constexpr int kProgramCapacity = 512;
    static constexpr int kTextureCapacity = 512;
    static constexpr int kMeshCapacity = 256;
    static constexpr int kTextureUnits = 32;
    static constexpr int kVertexAttributes = 16;

    DeviceTable<DeviceFramebuffer> framebuffers;
    DeviceTable<DeviceProgram> programs;
    DeviceTable<DeviceTexture> textures;
    DeviceTable<MeshBuffer> meshes;

    // What the device last set; a draw issues GL calls only where a request differs from these.
    int viewport[4] = {-1, -1, -1, -1};
    RasterState rasterState;
    BlendState blendState;
    unsigned polygonMode = glenum::kFill;
    FramebufferHandle boundFramebuffer;
    ProgramHandle currentProgram;
    TextureHandle unitTextures[kTextureUnits] = {};
    MeshHandle boundMesh;
    bool attributeEnabled[kVertexAttributes] = {};
    // Upper bound on every texture's anisotropy. Mesa's software rasteriser (llvmpipe 22.x) can
    // spin forever in anisotropic sampling when a shader's texture gradients degenerate, so on that
    // driver textures are filtered without anisotropy; on every other driver nothing is clamped.
    float anisotropyCeiling = 16.0f;
    // The one vertex array object, made and bound by init and never unbound: a core-profile
    // context draws nothing without one, and each mesh's attribute setup lives in it as the
    // compatibility profile's default object held it before.
    unsigned vertexArray = 0;

    // Loads the GL entry points through `lookup`; false (with nothing allocated) when one is
    // missing, naming the first missing one in `*missing` when given. Otherwise allocates the
    // tables and sets the caches to GL's initial state.
    bool init(GlProcLookup lookup, const char** missing = nullptr);
    // Returns the host memory of the tables (not the GL objects). For tests and tools that make
    // more than one device in a process; the demo's device lives until the process ends.
    void releaseTables();

    MeshHandle createMesh();
    void setMeshData(MeshHandle mesh, unsigned primitiveMode, const VertexAttributeDesc* layout, int attributeCount,
                     int stride, int vertexBytes, const void* vertexData, int indexBytes, const void* indexData);
    TextureHandle createTexture();
    // data null creates render-target storage.
    void setTextureImage(TextureHandle texture, int width, int height, TextureFormat format, const void* data,
                         const SamplerParams* sampler);
    // `layers` images of width x height in one 2D array texture, read in a shader through one
    // sampler2DArray; a framebuffer draws into one layer of it. data: the layers one after the
    // other, or null for render-target storage. Sampled like render targets, without mipmaps.
    void setTextureArrayImage(TextureHandle texture, int width, int height, int layers, TextureFormat format,
                              const void* data, const SamplerParams& sampler);
    // Replaces all texels of a texture made by setTextureImage, same size and format. Uploads take
    // tightly packed rows of any width.
    void updateTextureImage(TextureHandle texture, const void* data);
    ProgramHandle createProgram();
    // sources: vertex then fragment. Rebuilds in place and forgets every cached uniform value.
    void buildProgram(ProgramHandle program, const ShaderSource* sources);
    // Attaches the textures in order (at most 4 colour attachments); leaves the framebuffer bound.
    // An array texture attaches layer layers[i] (layer 0 without `layers`).
    FramebufferHandle createFramebuffer(const TextureHandle* textures, int count, const int* layers = nullptr);

    // The one draw call.
    void draw(const RenderTarget& target, const RasterState& raster, const GeometryRef& geometry,
              const RenderState& state);
    // Clears the whole framebuffer: colour to (red, green, 0, 0), depth to 1.
    void clear(FramebufferHandle framebuffer, float red, float green);

    // The cached binding steps of a draw.
    void bindFramebuffer(FramebufferHandle framebuffer);
    void useProgram(ProgramHandle program);
    void setUniforms(const Uniform* uniforms, int count);
    void bindTexture(TextureHandle texture, int unit);
    void bindMesh(MeshHandle mesh);
    void applyState(const int* viewportXywh, unsigned polygonMode, const RasterState& raster, const BlendState& blend);
};

// A texture with storage for width x height of `format`, no data, default sampler.
TextureHandle createTextureStorage(RenderDevice& device, int width, int height, TextureFormat format);
// The same with `sampler`'s filters and wraps.
TextureHandle createSampledTextureStorage(RenderDevice& device, int width, int height, TextureFormat format,
                                          const SamplerParams& sampler);
// A 2D array texture of `layers` such images, default sampler.
TextureHandle createTextureArrayStorage(RenderDevice& device, int width, int height, int layers, TextureFormat format);

}  // namespace velorin
