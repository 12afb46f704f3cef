/*
 * Compiles and links shaders with their error logs, and asks linked programs about their uniforms,
 * attributes, outputs and samplers. The functions take their GL entry points from one table that
 * is filled on first use. If an entry point is missing, compiling and linking fail with a message,
 * and the queries return -1 or empty counts. A typical run compiles two shaders, links them,
 * queries the program and deletes the objects, which belong to the caller. The pixel reads at the
 * end use linked GL functions and do not depend on the table.
 */
#include "render/diagnostics/shader_check.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "render/gl_proc.h"

namespace velorin {

namespace {

// Entry points resolved on first use; the tests and tools that call these have one context.
struct ShaderCheckApi {
    PFNGLCREATESHADERPROC createShader;
    PFNGLSHADERSOURCEPROC shaderSource;
    PFNGLCOMPILESHADERPROC compileShader;
    PFNGLGETSHADERIVPROC getShaderiv;
    PFNGLGETSHADERINFOLOGPROC getShaderInfoLog;
    PFNGLDELETESHADERPROC deleteShader;
    PFNGLCREATEPROGRAMPROC createProgram;
    PFNGLATTACHSHADERPROC attachShader;
    PFNGLLINKPROGRAMPROC linkProgram;
    PFNGLGETPROGRAMIVPROC getProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC getProgramInfoLog;
    PFNGLDELETEPROGRAMPROC deleteProgram;
    PFNGLGETUNIFORMLOCATIONPROC getUniformLocation;
    PFNGLGETATTRIBLOCATIONPROC getAttribLocation;
    PFNGLGETFRAGDATALOCATIONPROC getFragDataLocation;
    PFNGLGETACTIVEUNIFORMPROC getActiveUniform;
    bool complete;
};

// Fills one table entry. The flag is only ever cleared here, so a single missing function marks
// the whole table as incomplete, whatever is resolved after it.
template <typename T>
void resolve(T& slot, const char* name, bool& complete) {
    const GlProcLookup lookup = glProcLookup();
    slot = lookup ? reinterpret_cast<T>(lookup(name)) : nullptr;
    if (!slot) complete = false;
}

const ShaderCheckApi& api() {
    static ShaderCheckApi a{};
    static bool loaded = false;
    // Runs once, and what the first call finds is kept, so a context has to be current by then.
    // The flag starts as true because resolve can only clear it.
    if (!loaded) {
        loaded = true;
        a.complete = true;
        resolve(a.createShader, "glCreateShader", a.complete);
        resolve(a.shaderSource, "glShaderSource", a.complete);
        resolve(a.compileShader, "glCompileShader", a.complete);
        resolve(a.getShaderiv, "glGetShaderiv", a.complete);
        resolve(a.getShaderInfoLog, "glGetShaderInfoLog", a.complete);
        resolve(a.deleteShader, "glDeleteShader", a.complete);
        resolve(a.createProgram, "glCreateProgram", a.complete);
        resolve(a.attachShader, "glAttachShader", a.complete);
        resolve(a.linkProgram, "glLinkProgram", a.complete);
        resolve(a.getProgramiv, "glGetProgramiv", a.complete);
        resolve(a.getProgramInfoLog, "glGetProgramInfoLog", a.complete);
        resolve(a.deleteProgram, "glDeleteProgram", a.complete);
        resolve(a.getUniformLocation, "glGetUniformLocation", a.complete);
        resolve(a.getAttribLocation, "glGetAttribLocation", a.complete);
        resolve(a.getFragDataLocation, "glGetFragDataLocation", a.complete);
        resolve(a.getActiveUniform, "glGetActiveUniform", a.complete);
    }
    return a;
}

// Every sampler type of OpenGL 4.6: float, signed and unsigned integer.
constexpr GLenum kSamplerTypes[] = {
    GL_SAMPLER_1D,
    GL_SAMPLER_2D,
    GL_SAMPLER_3D,
    GL_SAMPLER_CUBE,
    GL_SAMPLER_1D_SHADOW,
    GL_SAMPLER_2D_SHADOW,
    GL_SAMPLER_1D_ARRAY,
    GL_SAMPLER_2D_ARRAY,
    GL_SAMPLER_1D_ARRAY_SHADOW,
    GL_SAMPLER_2D_ARRAY_SHADOW,
    GL_SAMPLER_2D_MULTISAMPLE,
    GL_SAMPLER_2D_MULTISAMPLE_ARRAY,
    GL_SAMPLER_CUBE_SHADOW,
    GL_SAMPLER_BUFFER,
    GL_SAMPLER_2D_RECT,
    GL_SAMPLER_2D_RECT_SHADOW,
    GL_SAMPLER_CUBE_MAP_ARRAY,
    GL_SAMPLER_CUBE_MAP_ARRAY_SHADOW,
    GL_INT_SAMPLER_1D,
    GL_INT_SAMPLER_2D,
    GL_INT_SAMPLER_3D,
    GL_INT_SAMPLER_CUBE,
    GL_INT_SAMPLER_1D_ARRAY,
    GL_INT_SAMPLER_2D_ARRAY,
    GL_INT_SAMPLER_2D_MULTISAMPLE,
    GL_INT_SAMPLER_2D_MULTISAMPLE_ARRAY,
    GL_INT_SAMPLER_BUFFER,
    GL_INT_SAMPLER_2D_RECT,
    GL_INT_SAMPLER_CUBE_MAP_ARRAY,
    GL_UNSIGNED_INT_SAMPLER_1D,
    GL_UNSIGNED_INT_SAMPLER_2D,
    GL_UNSIGNED_INT_SAMPLER_3D,
    GL_UNSIGNED_INT_SAMPLER_CUBE,
    GL_UNSIGNED_INT_SAMPLER_1D_ARRAY,
    GL_UNSIGNED_INT_SAMPLER_2D_ARRAY,
    GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE,
    GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE_ARRAY,
    GL_UNSIGNED_INT_SAMPLER_BUFFER,
    GL_UNSIGNED_INT_SAMPLER_2D_RECT,
    GL_UNSIGNED_INT_SAMPLER_CUBE_MAP_ARRAY,
};

// Other uniforms, such as floats, matrices and images, are not in the list and give false.
bool isSamplerType(GLenum type) {
    for (GLenum sampler : kSamplerTypes)
        if (type == sampler) return true;
    return false;
}

// Writes to the log only on failure, so a caller that clears the log first hands back an empty one
// on success.
bool usable(std::string& log) {
    if (api().complete) return true;
    log = "OpenGL shader entry points are unavailable (no current context?)";
    return false;
}

// Shaders and programs report their logs through parallel query functions.
template <typename GetIv, typename GetLog>
void readInfoLog(GLuint object, GetIv getIv, GetLog getLog, std::string& log) {
    // The length GL reports includes the terminating null, so 0 and 1 both mean an empty log. For
    // the log "abc" it is 4: the buffer gets four characters, GL fills them with the text and the
    // null, and the resize leaves three.
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        log.clear();
        return;
    }
    log.assign(static_cast<size_t>(length), '\0');
    getLog(object, length, nullptr, log.data());
    log.resize(static_cast<size_t>(length - 1));
}

}  // namespace

unsigned compileShaderChecked(ShaderStage stage, const char* text, std::string& log) {
    log.clear();
    if (!usable(log)) return 0;
    const ShaderCheckApi& gl = api();
    GLuint shader = gl.createShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (shader == 0) {
        log = "glCreateShader failed";
        return 0;
    }
    // Without a length array GL reads the text up to its null terminator.
    gl.shaderSource(shader, 1, &text, nullptr);
    gl.compileShader(shader);
    GLint ok = GL_FALSE;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log belongs to the shader object and has to be read before the delete below.
    readInfoLog(shader, gl.getShaderiv, gl.getShaderInfoLog, log);
    // Some drivers give no text, and this line keeps a failed compile from returning an empty log.
    if (log.empty()) log = "compile failed without an info log";
    gl.deleteShader(shader);
    return 0;
}

unsigned linkProgramChecked(unsigned vertexShader, unsigned fragmentShader, std::string& log) {
    log.clear();
    if (!usable(log)) return 0;
    const ShaderCheckApi& gl = api();
    GLuint program = gl.createProgram();
    if (program == 0) {
        log = "glCreateProgram failed";
        return 0;
    }
    // Neither shader is detached or deleted here, whether the link succeeds or fails, so the
    // caller still has to delete both.
    gl.attachShader(program, vertexShader);
    gl.attachShader(program, fragmentShader);
    gl.linkProgram(program);
    GLint ok = GL_FALSE;
    gl.getProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    readInfoLog(program, gl.getProgramiv, gl.getProgramInfoLog, log);
    if (log.empty()) log = "link failed without an info log";
    // Only the program made here is dropped. The 0 returned leaves the caller no name to clean up.
    gl.deleteProgram(program);
    return 0;
}

void deleteShaderObject(unsigned shader) {
    // GL only flags a shader that is still attached to a program and frees it once it is detached,
    // so shaders may be deleted right after linking. The name 0 is skipped, so the result of a
    // failed compile can be passed in.
    if (shader != 0 && api().complete) api().deleteShader(shader);
}

void deleteProgramObject(unsigned program) {
    if (program != 0 && api().complete) api().deleteProgram(program);
}

int programUniformLocation(unsigned program, const char* name) {
    // A missing entry point gives the same -1 as a name that is not active.
    return api().complete ? api().getUniformLocation(program, name) : -1;
}

ProgramSamplers programSamplers(unsigned program) {
    ProgramSamplers samplers;
    // Both counts are 0 for program 0, the result of a failed link.
    if (!api().complete || program == 0) return samplers;
    const ShaderCheckApi& gl = api();
    GLint active = 0;
    gl.getProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    for (GLint i = 0; i < active; ++i) {
        GLchar name[256];
        GLint size = 0;
        GLenum type = 0;
        // GL lists an array as a single active uniform and gives its element count in size, which
        // is 1 for a plain uniform. The name is not used, so it does not matter if a long one is
        // cut to fit.
        gl.getActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
        if (!isSamplerType(type)) continue;
        // A plain sampler and an array of four give 5 units and 1 array.
        samplers.units += size;
        if (size > 1) ++samplers.arrays;
    }
    return samplers;
}

int programAttributeLocation(unsigned program, const char* name) {
    return api().complete ? api().getAttribLocation(program, name) : -1;
}

int programOutputLocation(unsigned program, const char* name) {
    // This asks for the colour number of a fragment shader output, so it is -1 for a name that is
    // not an output.
    return api().complete ? api().getFragDataLocation(program, name) : -1;
}

void readFramebufferRgba32f(int x, int y, int width, int height, float* out) {
    // An RGBA float pixel takes 16 bytes, so rows are already aligned to 4 and come without
    // padding: out needs width * height * 4 floats. The alignment stays set after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, out);
}

// The choice is stored in the bound read framebuffer and lasts until it is changed, so bind the
// framebuffer first.
void setReadAttachment(int index) { glReadBuffer(static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + index)); }

}  // namespace velorin
