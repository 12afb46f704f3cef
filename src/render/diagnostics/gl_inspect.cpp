/*
 * Reads GL state back from the current context and can reset it to known values. A query about an
 * object that must be bound first goes through a guard, which saves the present binding, binds the
 * object and restores the old binding when the function returns. Queries about global state go
 * straight to GL. Calls use the function table, the linked library, or a pointer looked up on
 * first use.
 */
#include "render/diagnostics/gl_inspect.h"

#include "render/gl_api.h"

namespace velorin {

namespace {

int integerState(GLenum pname) {
    GLint value = 0;
    GL_CALL(glGetIntegerv)(pname, &value);
    return value;
}

// Binds a 2D texture on the active unit for the lifetime of the guard.
struct TextureBinding {
    GLuint saved;
    // The old binding is read in the initialiser list, before the body replaces it.
    explicit TextureBinding(GLuint texture) : saved(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D))) {
        GL_CALL(glBindTexture)(GL_TEXTURE_2D, texture);
    }
    ~TextureBinding() { GL_CALL(glBindTexture)(GL_TEXTURE_2D, saved); }
};

// Binds a framebuffer (draw and read) for the lifetime of the guard.
struct FramebufferBinding {
    GLuint savedDraw;
    GLuint savedRead;
    // Binding GL_FRAMEBUFFER replaces both the draw and the read binding, and the two may differ,
    // so each is saved and restored by itself.
    explicit FramebufferBinding(GLuint framebuffer)
        : savedDraw(static_cast<GLuint>(integerState(GL_DRAW_FRAMEBUFFER_BINDING))),
          savedRead(static_cast<GLuint>(integerState(GL_READ_FRAMEBUFFER_BINDING))) {
        GL_CALL(glBindFramebuffer)(GL_FRAMEBUFFER, framebuffer);
    }
    ~FramebufferBinding() {
        GL_CALL(glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, savedDraw);
        GL_CALL(glBindFramebuffer)(GL_READ_FRAMEBUFFER, savedRead);
    }
};

}  // namespace

void resetGlStateToInitial() {
    GL_CALL(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
    GL_CALL(glUseProgram)(0);
    GL_CALL(glBindBuffer)(GL_ARRAY_BUFFER, 0);
    // The element buffer binding and the attribute switches below belong to the bound vertex array
    // object. That object is not changed here, so only its own state is reset.
    GL_CALL(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint i = 0; i < 16; ++i) GL_CALL(glDisableVertexAttribArray)(i);
    // glBindTexture acts on the active unit, so each unit has to be selected before its two
    // targets can be cleared. The loop ends on unit 31, hence the return to unit 0 after it.
    for (GLenum unit = 0; unit < 32; ++unit) {
        GL_CALL(glActiveTexture)(GL_TEXTURE0 + unit);
        GL_CALL(glBindTexture)(GL_TEXTURE_2D, 0);
        GL_CALL(glBindTexture)(GL_TEXTURE_2D_ARRAY, 0);
    }
    GL_CALL(glActiveTexture)(GL_TEXTURE0);
    GL_CALL(glPolygonMode)(GL_FRONT_AND_BACK, GL_FILL);
    GL_CALL(glDisable)(GL_CULL_FACE);
    GL_CALL(glCullFace)(GL_BACK);
    GL_CALL(glDisable)(GL_DEPTH_TEST);
    GL_CALL(glDepthFunc)(GL_LESS);
    GL_CALL(glDepthMask)(GL_TRUE);
    GL_CALL(glDisable)(GL_CLIP_DISTANCE0);
    GL_CALL(glDisable)(GL_BLEND);
    // One and zero as factors make the source replace the destination, for colour and alpha alike.
    GL_CALL(glBlendFuncSeparate)(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    GL_CALL(glBlendEquationSeparate)(GL_FUNC_ADD, GL_FUNC_ADD);
}

bool glCapabilityEnabled(unsigned capability) { return glIsEnabled(capability) == GL_TRUE; }

int glIntegerState(unsigned pname) { return integerState(pname); }

float textureParameterFloat(unsigned texture, unsigned pname) {
    TextureBinding binding(texture);
    GLfloat value = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, pname, &value);
    return value;
}

int textureLevelParameter(unsigned texture, int level, unsigned pname) {
    TextureBinding binding(texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &value);
    return value;
}

int textureLevelWidth(unsigned texture, int level) { return textureLevelParameter(texture, level, GL_TEXTURE_WIDTH); }

unsigned framebufferAttachmentName(unsigned framebuffer, unsigned attachment) {
    // Looked up once and kept for later calls, so a context must be current the first time.
    static const auto query = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
        glProcLookup()("glGetFramebufferAttachmentParameteriv"));
    FramebufferBinding binding(framebuffer);
    GLint type = GL_NONE;
    query(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // An empty attachment point reports the type GL_NONE and ends here, and only an occupied one
    // is asked for its name.
    if (type == GL_NONE) return 0;
    GLint name = 0;
    query(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return static_cast<unsigned>(name);
}

unsigned framebufferDrawBuffer(unsigned framebuffer, int i) {
    FramebufferBinding binding(framebuffer);
    // Draw buffers are state of the bound framebuffer, and their enums are consecutive: i = 2 asks
    // for GL_DRAW_BUFFER2.
    return static_cast<unsigned>(integerState(GL_DRAW_BUFFER0 + static_cast<GLenum>(i)));
}

unsigned textureOnUnit(int unit) {
    // GL reports the active unit as an enum (GL_TEXTURE0 + n), not as an index, so the saved value
    // goes back without an offset. The switch is needed because the texture binding query answers
    // for the active unit.
    GLint savedUnit = integerState(GL_ACTIVE_TEXTURE);
    GL_CALL(glActiveTexture)(GL_TEXTURE0 + static_cast<GLenum>(unit));
    unsigned name = static_cast<unsigned>(integerState(GL_TEXTURE_BINDING_2D));
    GL_CALL(glActiveTexture)(static_cast<GLenum>(savedUnit));
    return name;
}

int programUniformInt(unsigned program, const char* name) {
    static const auto getUniformiv = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(glProcLookup()("glGetUniformiv"));
    GLint location = GL_CALL(glGetUniformLocation)(program, name);
    // A name that is not active has location -1. The 0 returned for it looks the same as a uniform
    // that holds 0.
    if (location < 0) return 0;
    GLint value = 0;
    getUniformiv(program, location, &value);
    return value;
}

}  // namespace velorin
