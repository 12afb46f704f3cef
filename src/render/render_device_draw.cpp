/*
 * Turns a draw request into GL calls, sending mostly what differs from the state the device last
 * set. draw binds the mesh and program, sends the uniforms, which also bind the textures, then
 * selects the framebuffer and fixed state before issuing the instanced call. Each binding step
 * compares a handle with its cache and records the new one after the GL call. The caches are
 * shared with the resource calls, which mark an entry stale when its object was rebuilt, so GL
 * state changed elsewhere would go unnoticed.
 */
#include "render/gl_api.h"
#include "render/render_device.h"

#include <cstdint>

namespace velorin {

void RenderDevice::draw(const RenderTarget& target, const RasterState& raster, const GeometryRef& geometry,
                        const RenderState& state) {
    bindMesh(geometry.mesh);
    // Must come before setUniforms, which works on currentProgram: glUniform calls reach only the
    // program in use.
    useProgram(state.program);
    setUniforms(state.uniforms.items, state.uniforms.count);
    bindFramebuffer(target.framebuffer);
    const int targetViewport[4] = {target.x, target.y, target.width, target.height};
    applyState(targetViewport, state.polygonMode, raster, state.blend);
#ifndef __EMSCRIPTEN__
    // WebGL 2 always filters cube maps across their faces and has no switch for it.
    GL_CALL(glEnable)(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
    // Without a mesh the call still leaves program, uniforms, framebuffer and state set, but draws
    // nothing.
    if (!geometry.mesh.valid()) return;
    const MeshBuffer& mesh = meshes.at(geometry.mesh, "RenderDevice::draw", "mesh");
    // geometry.first counts indices or vertices, not bytes: 6 becomes byte offset 24 with an index
    // buffer, and plain vertex 6 without one.
    if (mesh.hasIndexBuffer) {
        // The index buffer is bound: the "pointer" is a byte offset into it.
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(geometry.first) * sizeof(uint32_t));
        GL_CALL(glDrawElementsInstanced)(mesh.primitive, geometry.count, GL_UNSIGNED_INT, offset, state.instanceCount);
    } else {
        GL_CALL(glDrawArraysInstanced)(mesh.primitive, geometry.first, geometry.count, state.instanceCount);
    }
}

void RenderDevice::clear(FramebufferHandle framebuffer, float red, float green) {
    bindFramebuffer(framebuffer);
    GL_CALL(glClearColor)(red, green, 0.0f, 0.0f);
    // Depth writes must be on for the depth clear to happen; only that field of the cache changes.
    GL_CALL(glDepthMask)(GL_TRUE);
    // Keeps the cache equal to GL. If the last state had depth writes off and the next draw asks
    // for the same, the comparison now fails and the mask is sent again; otherwise that draw would
    // write depth.
    rasterState.depthWrite = true;
    GL_CALL(glClear)(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// An invalid handle selects name 0, the default framebuffer. A stale cache entry equals no handle
// in use, so it always leads to a bind.
void RenderDevice::bindFramebuffer(FramebufferHandle handle) {
    if (handle == boundFramebuffer) return;
    GL_CALL(glBindFramebuffer)
    (GL_FRAMEBUFFER, handle.valid() ? framebuffers.at(handle, "RenderDevice::bindFramebuffer", "framebuffer").name : 0);
    boundFramebuffer = handle;
}

void RenderDevice::useProgram(ProgramHandle handle) {
    if (handle == currentProgram) return;
    GL_CALL(glUseProgram)(handle.valid() ? programs.at(handle, "RenderDevice::useProgram", "program").program : 0);
    currentProgram = handle;
}

// Leaves the given unit active when it binds, and the active unit untouched when the cache already
// matches.
void RenderDevice::bindTexture(TextureHandle handle, int unit) {
    // Units beyond the cached range cannot be tracked; the lists of the system never get there.
    if (unit < 0 || unit >= kTextureUnits) return;
    if (unitTextures[unit] == handle) return;
    GL_CALL(glActiveTexture)(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (handle.valid()) {
        const DeviceTexture& texture = textures.at(handle, "RenderDevice::bindTexture", "texture");
        // A texture that never received an image is bound as an empty 2D texture (it samples as
        // black), which leaves every other binding alone.
        GL_CALL(glBindTexture)(texture.target ? texture.target : GL_TEXTURE_2D, texture.name);
    } else {
        GL_CALL(glBindTexture)(GL_TEXTURE_2D, 0);
    }
    unitTextures[unit] = handle;
}

void RenderDevice::bindMesh(MeshHandle handle) {
    if (handle == boundMesh) return;
    int enabledUpTo = 0;
    if (handle.valid()) {
        const MeshBuffer& mesh = meshes.at(handle, "RenderDevice::bindMesh", "mesh");
        // glVertexAttribPointer captures the buffer bound at that moment, so the vertex buffer has
        // to be bound before the loop.
        GL_CALL(glBindBuffer)(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        GL_CALL(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, mesh.hasIndexBuffer ? mesh.indexBuffer : 0);
        uintptr_t offset = 0;
        // The position in the layout is the attribute location, so layouts and shaders must agree
        // on the order. Attributes are packed one after another: three 4-byte components followed
        // by two more start at offsets 0 and 12.
        for (int i = 0; i < mesh.attributeCount && i < kVertexAttributes; ++i) {
            const VertexAttributeDesc& attribute = mesh.layout[i];
            const AttributeTypeInfo& type = kAttributeTypes[attribute.type];
            GL_CALL(glEnableVertexAttribArray)(static_cast<GLuint>(i));
            const void* pointer = reinterpret_cast<const void*>(offset);
            const GLuint index = static_cast<GLuint>(i);
            const GLint size = attribute.componentCount;
            // GL_FALSE leaves integer components unscaled: a stored 255 reaches the shader as
            // 255.0, not 1.0.
            GL_CALL(glVertexAttribPointer)(index, size, type.glType, GL_FALSE, mesh.stride, pointer);
            attributeEnabled[i] = true;
            offset += static_cast<uintptr_t>(attribute.componentCount * type.bytesPerComponent);
        }
        enabledUpTo = mesh.attributeCount;
    } else {
        GL_CALL(glBindBuffer)(GL_ARRAY_BUFFER, 0);
        GL_CALL(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Turns off what an earlier mesh left on. Going from five attributes to three disables 3 and
    // 4, which would otherwise still read from the old mesh's buffer.
    for (int i = enabledUpTo; i < kVertexAttributes; ++i) {
        if (!attributeEnabled[i]) continue;
        GL_CALL(glDisableVertexAttribArray)(static_cast<GLuint>(i));
        attributeEnabled[i] = false;
    }
    boundMesh = handle;
}

// Walks the list once. Texture uniforms take units 0, 1, 2 and so on in list order; values and
// unnamed entries take none, so texture, float, texture uses units 0 and 1.
void RenderDevice::setUniforms(const Uniform* uniforms, int count) {
    if (!currentProgram.valid()) return;
    DeviceProgram& program = programs[currentProgram];
    if (program.program == 0) return;
    UniformCache& cache = program.uniforms;
    GLint unit = 0;
    for (int k = 0; k < count; ++k) {
        const Uniform& u = uniforms[k];
        if (!u.name) continue;
        bool isTexture = u.valueType == kUniformTexture;
        if (!cache.testAndUpdate(u, isTexture ? unit : -1)) {
            // An unchanged sampler uniform still needs its texture bound, since units are shared
            // by all programs and another may have replaced it. The unit advances here too, or
            // later textures would shift down by one.
            if (isTexture) bindTexture(uniformTexture(u), unit++);
            continue;
        }
        // Looked up only for values that have to be sent. A name the program does not use gives
        // -1, which the glUniform calls silently ignore.
        GLint location = GL_CALL(glGetUniformLocation)(program.program, u.name);
        switch (u.valueType) {
        case kUniformFloat:
            switch (u.componentCount) {
            case 1:
                GL_CALL(glUniform1fv)(location, 1, u.values.f);
                break;
            case 2:
                GL_CALL(glUniform2fv)(location, 1, u.values.f);
                break;
            case 3:
                GL_CALL(glUniform3fv)(location, 1, u.values.f);
                break;
            case 4:
                GL_CALL(glUniform4fv)(location, 1, u.values.f);
                break;
            case 16:
                // GL_FALSE means the 16 floats are taken column by column.
                GL_CALL(glUniformMatrix4fv)(location, 1, GL_FALSE, u.values.f);
                break;
            default:
                break;
            }
            break;
        case kUniformInt:
            switch (u.componentCount) {
            case 1:
                GL_CALL(glUniform1iv)(location, 1, u.values.i);
                break;
            case 2:
                GL_CALL(glUniform2iv)(location, 1, u.values.i);
                break;
            case 3:
                GL_CALL(glUniform3iv)(location, 1, u.values.i);
                break;
            case 4:
                GL_CALL(glUniform4iv)(location, 1, u.values.i);
                break;
            default:
                break;
            }
            break;
        case kUniformTexture:
            // The sampler receives the unit number before the increment below, so it matches the
            // unit the texture is bound to.
            GL_CALL(glUniform1iv)(location, 1, &unit);
            bindTexture(uniformTexture(u), unit++);
            break;
        default:
            break;
        }
    }
}

void RenderDevice::applyState(const int* v, unsigned mode, const RasterState& raster, const BlendState& blend) {
    if (v[0] != viewport[0] || v[1] != viewport[1] || v[2] != viewport[2] || v[3] != viewport[3]) {
        GL_CALL(glViewport)(v[0], v[1], v[2], v[3]);
        for (int k = 0; k < 4; ++k) viewport[k] = v[k];
    }
    if (mode != polygonMode) {
        GL_CALL(glPolygonMode)(GL_FRONT_AND_BACK, mode);
        polygonMode = mode;
    }
    if (!(raster == rasterState)) {
        if (raster.cullFace != 0) {
            GL_CALL(glEnable)(GL_CULL_FACE);
            GL_CALL(glCullFace)(raster.cullFace);
        } else {
            GL_CALL(glDisable)(GL_CULL_FACE);
        }
        // Always passing and writing nothing equals no depth test. GL_ALWAYS with writes still
        // needs the test enabled, because GL writes no depth while it is off. The depth mask can
        // be left as it is here, as the other branch sends it whenever the test comes back on.
        if (raster.depthFunction == GL_ALWAYS && !raster.depthWrite) {
            GL_CALL(glDisable)(GL_DEPTH_TEST);
        } else {
            GL_CALL(glEnable)(GL_DEPTH_TEST);
            GL_CALL(glDepthFunc)(raster.depthFunction);
            GL_CALL(glDepthMask)(raster.depthWrite ? GL_TRUE : GL_FALSE);
        }
        if (raster.colourWrite != rasterState.colourWrite) {
            const GLboolean write = raster.colourWrite ? GL_TRUE : GL_FALSE;
            GL_CALL(glColorMask)(write, write, write, write);
        }
        if (raster.depthBehind != rasterState.depthBehind) {
            if (raster.depthBehind) {
                GL_CALL(glEnable)(GL_POLYGON_OFFSET_FILL);
                // Factor 0 ignores the slope; 2 units add twice the smallest resolvable depth
                // step, so the surface loses against one at the same depth under a less-than test.
                GL_CALL(glPolygonOffset)(0.0f, 2.0f);
            } else {
                GL_CALL(glDisable)(GL_POLYGON_OFFSET_FILL);
            }
        }
        if (raster.clipPlane)
            GL_CALL(glEnable)(GL_CLIP_DISTANCE0);
        else
            GL_CALL(glDisable)(GL_CLIP_DISTANCE0);
        // Assigned last, because the colour mask and offset checks above compare with the previous
        // state.
        rasterState = raster;
    }
    if (!(blend == blendState)) {
        // Only the switch is turned off; factors and equations stay in GL, and the next blend that
        // is not default sends them all again.
        if (blend.isDefault()) {
            GL_CALL(glDisable)(GL_BLEND);
        } else {
            GL_CALL(glEnable)(GL_BLEND);
            GL_CALL(glBlendFuncSeparate)(blend.srcRgb, blend.dstRgb, blend.srcAlpha, blend.dstAlpha);
            GL_CALL(glBlendEquationSeparate)(blend.equationRgb, blend.equationAlpha);
        }
        blendState = blend;
    }
}

}  // namespace velorin
