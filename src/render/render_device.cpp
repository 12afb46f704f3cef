/*
 * Fills the fixed tables of meshes, textures, programs and framebuffers that the draw path reads,
 * and sets its caches to their starting values. A create call appends a record and returns its
 * index as the handle; the set and build calls then find the record by that handle and give it
 * content. init comes first, since the tables have no memory before it. Uploads put back the
 * binding they displaced, so the cached bindings stay true. Where new content makes a cached mesh
 * or program outdated, the cache gets a stale handle, and createFramebuffer records its own
 * binding instead.
 */
#include "render/render_device.h"
#include "render/render_passes.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime.h"
#include "render/gl_api.h"

namespace velorin {

namespace {

// Marks a binding cache whose GL state no longer matches any handle, so the next request rebinds.
template <typename Record>
constexpr Handle<Record> kStaleBinding{-2};

// The table has its full capacity from the start and never grows, so a record keeps its address,
// and references to it stay good while further resources are created.
template <typename Record>
void allocateTable(DeviceTable<Record>& table, int capacity) {
    table.count = 0;
    table.items = static_cast<Record*>(memAllocZeroed(capacity, sizeof(Record)));
}

// Clearing the pointer and the count makes a second release do nothing.
template <typename Record>
void releaseTable(DeviceTable<Record>& table) {
    if (table.items) memFree(table.items);
    table.items = nullptr;
    table.count = 0;
}

// The info logs of the stages that did not compile and of a program that did not link. Only builds
// with validation call it (clang flags it as unneeded in the others).
[[maybe_unused]] void reportBuildLogs(int index, const GLuint* shaders, GLuint program) {
    // Indexed by position in the shader array, so the order must match the sources given to
    // buildProgram: 0 vertex, 1 fragment.
    static const char* const kStages[2] = {"vertex", "fragment"};
    char log[4096];
    for (int s = 0; s < 2; ++s) {
        // Name 0 marks a stage that had no source text, so there is no status to ask for.
        if (!shaders[s]) continue;
        GLint compiled = 0;
        GL_CALL(glGetShaderiv)(shaders[s], GL_COMPILE_STATUS, &compiled);
        if (compiled) continue;
        // Ends the string beforehand, so an empty log prints as nothing instead of leftover stack
        // bytes.
        log[0] = '\0';
        GL_CALL(glGetShaderInfoLog)(shaders[s], sizeof log, nullptr, log);
        validationReport("RenderDevice::buildProgram", "program %d: the %s shader does not compile:\n%s", index,
                         kStages[s], log);
    }
    GLint linked = 0;
    GL_CALL(glGetProgramiv)(program, GL_LINK_STATUS, &linked);
    if (linked) return;
    log[0] = '\0';
    GL_CALL(glGetProgramInfoLog)(program, sizeof log, nullptr, log);
    validationReport("RenderDevice::buildProgram", "program %d does not link:\n%s", index, log);
}

// Asks GL itself, not the device's caches. For texture queries the answer concerns the active unit
// only, so the matching restore has to happen before another unit is made active.
GLuint savedBinding(GLenum query) {
    GLint name = 0;
    GL_CALL(glGetIntegerv)(query, &name);
    return static_cast<GLuint>(name);
}

// What binding and attaching a texture need to know of its storage.
void describeTexture(DeviceTexture& texture, int width, int height, int layers, GLenum target,
                     const TextureFormatInfo& info) {
    texture.width = width;
    texture.height = height;
    texture.layers = layers;
    // The target also tells bindTexture and createFramebuffer which kind of texture this is, and
    // updateTextureImage repeats the format and type below, so the record must always describe the
    // latest storage.
    texture.target = target;
    texture.format = info.format;
    texture.type = info.type;
}

// Wrap R only matters for cube maps, which are never created.
void setWraps(GLenum target, const SamplerParams& sampler) {
    // Acts on the texture bound to this target on the active unit, so callers bind their texture
    // first.
    GL_CALL(glTexParameteri)(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(sampler.wrapS));
    GL_CALL(glTexParameteri)(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(sampler.wrapT));
}

// The sampler a render target of this format is read through. WebGL 2 filters no depth texture:
// through a linear filter one is incomplete and reads as zero, so the browser reads depth from the
// nearest texel.
SamplerParams readableSampler(const TextureFormatInfo& info, SamplerParams sampler) {
#ifdef __EMSCRIPTEN__
    // Packed depth-stencil formats count as depth here too. Both filters are replaced, whatever
    // the caller asked for; the wraps pass through.
    if (info.format == GL_DEPTH_COMPONENT || info.format == GL_DEPTH_STENCIL)
        sampler.minFilter = sampler.magFilter = GL_NEAREST;
#else
    (void)info;
#endif
    return sampler;
}

// Render-target storage: no mipmaps, and a little anisotropy whatever the sampler asks.
void setRenderTargetSampling(GLenum target, const SamplerParams& sampler, float anisotropyCeiling) {
    // Only level 0 exists in such storage, so the filter must not be a mipmap one, or the texture
    // would be incomplete.
    GL_CALL(glTexParameteri)(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(sampler.minFilter));
    GL_CALL(glTexParameteri)(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(sampler.magFilter));
    // The sampler's own maxAnisotropy is not read: with a ceiling of 16 the result is 2, with the
    // llvmpipe ceiling of 1 it is 1.
    GL_CALL(glTexParameterf)(target, GL_TEXTURE_MAX_ANISOTROPY, std::min(2.0f, anisotropyCeiling));
    setWraps(target, sampler);
}

}  // namespace

// The entry points are loaded before anything else because the GL calls below go through them; a
// failure returns before a table is allocated.
bool RenderDevice::init(GlProcLookup lookup, const char** missing) {
    if (!loadGlEntryPoints(lookup, missing)) return false;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null renderer string counts as any other driver and gets the ceiling of 16.
    anisotropyCeiling = (renderer && std::strstr(renderer, "llvmpipe")) ? 1.0f : 16.0f;
    // Every texel array the device uploads is tightly packed, whatever the width of a row.
    GL_CALL(glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
    // The element buffer binding and the attribute setup belong to the bound vertex array, so this
    // one has to be in place before meshes are filled or bound.
    GL_CALL(glGenVertexArrays)(1, &vertexArray);
    GL_CALL(glBindVertexArray)(vertexArray);
    allocateTable(framebuffers, kFramebufferCapacity);
    allocateTable(programs, kProgramCapacity);
    allocateTable(textures, kTextureCapacity);
    allocateTable(meshes, kMeshCapacity);
    // No real viewport has a negative width, so the first draw always sends its own.
    for (int& v : viewport) v = -1;
    // The caches are only assigned, without GL calls to match, so the context must still be in its
    // initial state here. GL starts with the depth test off, which is what applyState selects for
    // GL_ALWAYS without depth writes.
    rasterState = RasterState{0, GL_ALWAYS, false, false};
    blendState = BlendState{};
    polygonMode = GL_FILL;
    boundFramebuffer = FramebufferHandle{};
    currentProgram = ProgramHandle{};
    for (TextureHandle& t : unitTextures) t = TextureHandle{};
    boundMesh = MeshHandle{};
    for (bool& enabled : attributeEnabled) enabled = false;
    return true;
}

// The uniform caches hang off the program records, so they are released before the table that
// holds them. The loop stops at count because createProgram allocates a cache only for the records
// it hands out.
void RenderDevice::releaseTables() {
    for (int p = 0; p < programs.count; ++p) programs.items[p].uniforms.release();
    releaseTable(framebuffers);
    releaseTable(programs);
    releaseTable(textures);
    releaseTable(meshes);
}

// Both buffer names are made at once, even for a mesh that never gets indices; hasIndexBuffer, not
// the name, decides how it is drawn.
MeshHandle RenderDevice::createMesh() {
    if constexpr (kValidation) validateCapacity("RenderDevice::createMesh", "mesh", meshes.count, kMeshCapacity);
    MeshBuffer mesh{};
    GL_CALL(glGenBuffers)(1, &mesh.vertexBuffer);
    GL_CALL(glGenBuffers)(1, &mesh.indexBuffer);
    mesh.layout = nullptr;
    mesh.attributeCount = 0;
    mesh.primitive = GL_TRIANGLES;
    mesh.indexType = GL_UNSIGNED_INT;
    mesh.hasIndexBuffer = false;
    meshes.items[meshes.count] = mesh;
    // The old count is the handle and the raised count the next free row: the first mesh is 0, the
    // second 1.
    return MeshHandle{meshes.count++};
}

// Can be called again on the same mesh to replace its content. The vertex and index bytes are
// copied by glBufferData, but the layout is kept by pointer and read at each bind, so it must
// outlive the mesh.
void RenderDevice::setMeshData(MeshHandle handle, unsigned primitiveMode, const VertexAttributeDesc* layout,
                               int attributeCount, int stride, int vertexBytes, const void* vertexData, int indexBytes,
                               const void* indexData) {
    MeshBuffer& mesh = meshes.at(handle, "RenderDevice::setMeshData", "mesh");
    mesh.primitive = primitiveMode;
    mesh.layout = layout;
    mesh.attributeCount = attributeCount;
    mesh.stride = stride;

    GLuint savedArray = savedBinding(GL_ARRAY_BUFFER_BINDING);
    GL_CALL(glBindBuffer)(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    GL_CALL(glBufferData)(GL_ARRAY_BUFFER, vertexBytes, vertexData, GL_STATIC_DRAW);
    GL_CALL(glBindBuffer)(GL_ARRAY_BUFFER, savedArray);

    // Index state is reset first, so refilling an indexed mesh without indices turns it into a
    // plain vertex mesh.
    mesh.indexType = GL_UNSIGNED_INT;
    mesh.hasIndexBuffer = false;
    // Both a size and data are required; otherwise the draw takes the glDrawArraysInstanced path.
    // Indices are 32 bits wide, so one triangle is 12 bytes.
    if (indexBytes != 0 && indexData != nullptr) {
        // This binding is what an indexed draw reads. Left on the new buffer, it would make the
        // mesh currently bound draw with the wrong indices, as bindMesh would see no change.
        GLuint savedElements = savedBinding(GL_ELEMENT_ARRAY_BUFFER_BINDING);
        GL_CALL(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        GL_CALL(glBufferData)(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indexData, GL_STATIC_DRAW);
        GL_CALL(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, savedElements);
        mesh.hasIndexBuffer = true;
    }
    // The attribute pointers and the element binding set up for this mesh follow its old layout
    // and index state; make the next draw set them up again.
    if (boundMesh == handle) boundMesh = kStaleBinding<MeshBuffer>;
}

// Only reserves a name. GL fixes the kind of texture at its first bind, so a handle filled as a 2D
// texture cannot later become an array, or the other way round.
TextureHandle RenderDevice::createTexture() {
    if constexpr (kValidation)
        validateCapacity("RenderDevice::createTexture", "texture", textures.count, kTextureCapacity);
    DeviceTexture texture{};
    GL_CALL(glGenTextures)(1, &texture.name);
    textures.items[textures.count] = texture;
    return TextureHandle{textures.count++};
}

// The sampler is read with and without data, so it must not be null. The data pointer picks the
// path: texels get the sampler's filters, mipmaps and anisotropy, while null gets the
// render-target settings.
void RenderDevice::setTextureImage(TextureHandle handle, int width, int height, TextureFormat format, const void* data,
                                   const SamplerParams* sampler) {
    const TextureFormatInfo& info = kTextureFormats[format];
    DeviceTexture& texture = textures.at(handle, "RenderDevice::setTextureImage", "texture");
    describeTexture(texture, width, height, 0, GL_TEXTURE_2D, info);

    // The upload borrows whichever unit is active. Restoring its binding keeps unitTextures true;
    // otherwise bindTexture could skip a bind that is needed.
    GLuint saved = savedBinding(GL_TEXTURE_BINDING_2D);
    GL_CALL(glBindTexture)(GL_TEXTURE_2D, texture.name);
    {
        const PassScope scope(renderPass(RenderPass::TextureUpload));
        const GLint internalFormat = static_cast<GLint>(info.internalFormat);
        GL_CALL(glTexImage2D)(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, info.format, info.type, data);
    }
    if (data) {
        if (sampler->minFilter >= GL_LINEAR_MIPMAP_NEAREST) {
            const PassScope scope(renderPass(RenderPass::MipmapBuild));
            GL_CALL(glGenerateMipmap)(GL_TEXTURE_2D);
        }
        GL_CALL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(sampler->minFilter));
        GL_CALL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(sampler->magFilter));
        // A request of 8 stays 8 under the usual ceiling of 16 and becomes 1 on llvmpipe.
        const float anisotropy = std::min(sampler->maxAnisotropy, anisotropyCeiling);
        GL_CALL(glTexParameterf)(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, anisotropy);
        setWraps(GL_TEXTURE_2D, *sampler);
    } else {
        setRenderTargetSampling(GL_TEXTURE_2D, readableSampler(info, *sampler), anisotropyCeiling);
    }
    GL_CALL(glBindTexture)(GL_TEXTURE_2D, saved);
}

// Takes the render-target sampling even when texels are given, and builds no mipmaps.
void RenderDevice::setTextureArrayImage(TextureHandle handle, int width, int height, int layers, TextureFormat format,
                                        const void* data, const SamplerParams& sampler) {
    const TextureFormatInfo& info = kTextureFormats[format];
    DeviceTexture& texture = textures.at(handle, "RenderDevice::setTextureArrayImage", "texture");
    describeTexture(texture, width, height, layers, GL_TEXTURE_2D_ARRAY, info);

    // Array textures have a binding point of their own on each unit, so this one is saved and the
    // 2D binding is left untouched.
    GLuint saved = savedBinding(GL_TEXTURE_BINDING_2D_ARRAY);
    GL_CALL(glBindTexture)(GL_TEXTURE_2D_ARRAY, texture.name);
    {
        const PassScope scope(renderPass(RenderPass::TextureUpload));
        const GLint internalFormat = static_cast<GLint>(info.internalFormat);
        GL_CALL(glTexImage3D)
        (GL_TEXTURE_2D_ARRAY, 0, internalFormat, width, height, layers, 0, info.format, info.type, data);
    }
    setRenderTargetSampling(GL_TEXTURE_2D_ARRAY, sampler, anisotropyCeiling);
    GL_CALL(glBindTexture)(GL_TEXTURE_2D_ARRAY, saved);
}

// Writes into the existing storage at level 0, with the size, format and type noted by
// setTextureImage; data must therefore hold width x height texels of that format.
void RenderDevice::updateTextureImage(TextureHandle handle, const void* data) {
    const DeviceTexture& texture = textures.at(handle, "RenderDevice::updateTextureImage", "texture");
    GLuint saved = savedBinding(GL_TEXTURE_BINDING_2D);
    GL_CALL(glBindTexture)(GL_TEXTURE_2D, texture.name);
    GL_CALL(glTexSubImage2D)(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, texture.format, texture.type, data);
    GL_CALL(glBindTexture)(GL_TEXTURE_2D, saved);
}

// The record is filled in place, so its uniform cache is allocated where it will stay. Until
// buildProgram runs, the GL name is 0, and setUniforms sends nothing for such a program.
ProgramHandle RenderDevice::createProgram() {
    if constexpr (kValidation)
        validateCapacity("RenderDevice::createProgram", "program", programs.count, kProgramCapacity);
    DeviceProgram& program = programs.items[programs.count];
    program.program = 0;
    program.vertexShader = 0;
    program.fragmentShader = 0;
    program.uniforms.allocate();
    return ProgramHandle{programs.count++};
}

// Reads exactly two sources. Their position decides the stage they are recorded as; type only
// tells GL what to create.
void RenderDevice::buildProgram(ProgramHandle handle, const ShaderSource* sources) {
    DeviceProgram& program = programs.at(handle, "RenderDevice::buildProgram", "program");
    // GL ignores deletion of name 0, so the first build can take the same path as a rebuild.
    GL_CALL(glDeleteProgram)(program.program);
    GL_CALL(glDeleteShader)(program.vertexShader);
    GL_CALL(glDeleteShader)(program.fragmentShader);
    program.program = 0;
    program.vertexShader = 0;
    program.fragmentShader = 0;
    // A newly linked program starts with its uniforms at their defaults; remembered values would
    // make setUniforms skip sends that are needed.
    program.uniforms.clear();
    // A program in use stays in use after deletion until another is made current; the next draw
    // must switch to the new GL program even though the handle is the same.
    if (currentProgram == handle) currentProgram = kStaleBinding<DeviceProgram>;

    GLuint shaders[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        if (!sources[s].text) continue;
        shaders[s] = GL_CALL(glCreateShader)(sources[s].type);
        const GLchar* text = sources[s].text;
        // The null length array tells GL that the text ends at its NUL.
        GL_CALL(glShaderSource)(shaders[s], 1, &text, nullptr);
        GL_CALL(glCompileShader)(shaders[s]);
    }
    // The shader names are kept so that the next rebuild can delete them.
    program.vertexShader = shaders[0];
    program.fragmentShader = shaders[1];
    program.program = GL_CALL(glCreateProgram)();
    GL_CALL(glAttachShader)(program.program, shaders[0]);
    GL_CALL(glAttachShader)(program.program, shaders[1]);
    GL_CALL(glLinkProgram)(program.program);
    // Runs after linking, so one call can report compile and link errors together.
    if constexpr (kValidation) reportBuildLogs(handle.index, shaders, program.program);
}

// Storage must be set on the textures beforehand, because their recorded size, format and target
// decide everything below. With a count of 0 the recorded size stays 0 x 0.
FramebufferHandle RenderDevice::createFramebuffer(const TextureHandle* attachments, int count, const int* layers) {
    if constexpr (kValidation)
        validateCapacity("RenderDevice::createFramebuffer", "framebuffer", framebuffers.count, kFramebufferCapacity);
    DeviceFramebuffer framebuffer{};
    if (count > 0) {
        const DeviceTexture& first = textures.at(attachments[0], "RenderDevice::createFramebuffer", "texture");
        framebuffer.width = first.width;
        framebuffer.height = first.height;
    }
    GL_CALL(glGenFramebuffers)(1, &framebuffer.name);
    GL_CALL(glBindFramebuffer)(GL_FRAMEBUFFER, framebuffer.name);
    const FramebufferHandle handle{framebuffers.count};
    // The new framebuffer stays bound, so the cache has to name it, or a later request for the
    // previous one would be skipped as already bound.
    boundFramebuffer = handle;

    GLenum drawBuffers[4];
    int colourCount = 0;
    for (int i = 0; i < count; ++i) {
        const DeviceTexture& texture = textures.at(attachments[i], "RenderDevice::createFramebuffer", "texture");
        GLenum point;
        switch (texture.format) {
        case GL_STENCIL_INDEX:
            point = GL_STENCIL_ATTACHMENT;
            break;
        case GL_DEPTH_COMPONENT:
            point = GL_DEPTH_ATTACHMENT;
            break;
        case GL_DEPTH_STENCIL:
            point = GL_DEPTH_STENCIL_ATTACHMENT;
            break;
        default:
            // Colour points count every attachment before them, depth ones included.
            point = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            // For attachments colour, depth, colour the list becomes colour points 0 and 2, with
            // colourCount 2.
            if (colourCount < 4) drawBuffers[colourCount++] = point;
            break;
        }
        // layers is indexed by attachment position, not by array texture: if only the third
        // attachment is an array, its layer is layers[2].
        if (texture.target == GL_TEXTURE_2D_ARRAY)
            GL_CALL(glFramebufferTextureLayer)(GL_FRAMEBUFFER, point, texture.name, 0, layers ? layers[i] : 0);
        else
            GL_CALL(glFramebufferTexture2D)(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, texture.name, 0);
    }
    // With depth attachments only, the count is 0, which turns colour output off for this
    // framebuffer.
    GL_CALL(glDrawBuffers)(colourCount, drawBuffers);

    // The handle was taken from the count before the loop; raising the count last makes the record
    // reachable by the checked lookups.
    framebuffers[handle] = framebuffer;
    framebuffers.count = handle.index + 1;
    return handle;
}

// Null data reserves the layers without filling them; they hold undefined texels until something
// draws into them.
TextureHandle createTextureArrayStorage(RenderDevice& device, int width, int height, int layers, TextureFormat format) {
    const TextureHandle texture = device.createTexture();
    device.setTextureArrayImage(texture, width, height, layers, format, nullptr, kDefaultSampler);
    return texture;
}

TextureHandle createTextureStorage(RenderDevice& device, int width, int height, TextureFormat format) {
    return createSampledTextureStorage(device, width, height, format, kDefaultSampler);
}

// The sampler is used only during this call, so a temporary will do.
TextureHandle createSampledTextureStorage(RenderDevice& device, int width, int height, TextureFormat format,
                                          const SamplerParams& sampler) {
    const TextureHandle texture = device.createTexture();
    device.setTextureImage(texture, width, height, format, nullptr, &sampler);
    return texture;
}

}  // namespace velorin
