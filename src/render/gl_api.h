#pragma once

// The OpenGL functions the device calls, reached through one table of pointers.
//
// Slots 0..69 are the extended entry points, filled by loadGlEntryPoints from a packed name list
// (empty names mark slots this program does not load). The slots after them hold the OpenGL 1.1
// functions, linked directly from the GL library; they sit in the same table only so that a
// diagnostic layer (render/diagnostics/gl_call_log.h) can count every call the device makes.
//
// Include this header only from render/*.cpp: it pulls in the GL headers.

#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>

#include "render/gl_proc.h"

// Extended entry points in list order, with their pointer types.
#define VELORIN_GL_LOADED_FUNCTIONS(X)                               \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                             \
    X(glBindBufferBase, PFNGLBINDBUFFERBASEPROC)                     \
    X(glBufferData, PFNGLBUFFERDATAPROC)                             \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                       \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                             \
    X(glDrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC)           \
    X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)       \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)             \
    X(glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC) \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)   \
    X(glVertexAttrib1f, PFNGLVERTEXATTRIB1FPROC)                     \
    X(glVertexAttrib3f, PFNGLVERTEXATTRIB3FPROC)                     \
    X(glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC)                     \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)           \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                       \
    X(glTexImage3D, PFNGLTEXIMAGE3DPROC)                             \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                     \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                         \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                       \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                       \
    X(glCreateShader, PFNGLCREATESHADERPROC)                         \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                       \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                         \
    X(glDetachShader, PFNGLDETACHSHADERPROC)                         \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)               \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                         \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                 \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                           \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                           \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                         \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                             \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)             \
    X(glUniform1fv, PFNGLUNIFORM1FVPROC)                             \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC)                             \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC)                             \
    X(glUniform4fv, PFNGLUNIFORM4FVPROC)                             \
    X(glUniform1iv, PFNGLUNIFORM1IVPROC)                             \
    X(glUniform2iv, PFNGLUNIFORM2IVPROC)                             \
    X(glUniform3iv, PFNGLUNIFORM3IVPROC)                             \
    X(glUniform4iv, PFNGLUNIFORM4IVPROC)                             \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                 \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                   \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)     \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)             \
    X(glDrawBuffers, PFNGLDRAWBUFFERSPROC)                           \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)         \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                   \
    X(glFramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC)   \
    X(glBlendEquationSeparate, PFNGLBLENDEQUATIONSEPARATEPROC)       \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)               \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                   \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)

// OpenGL 1.1 functions, linked directly.
#define VELORIN_GL_LINKED_FUNCTIONS(X) \
    X(glBindTexture)                   \
    X(glClear)                         \
    X(glClearColor)                    \
    X(glColorMask)                     \
    X(glCullFace)                      \
    X(glDepthFunc)                     \
    X(glDepthMask)                     \
    X(glDisable)                       \
    X(glEnable)                        \
    X(glGenTextures)                   \
    X(glGetIntegerv)                   \
    X(glPixelStorei)                   \
    X(glPolygonMode)                   \
    X(glPolygonOffset)                 \
    X(glTexImage2D)                    \
    X(glTexParameterf)                 \
    X(glTexParameteri)                 \
    X(glTexSubImage2D)                 \
    X(glViewport)

namespace velorin {

namespace glapi {

inline constexpr int kLoadedSlotCount = 70;
inline constexpr int kLoadedNameCount = 52;

// The packed list: one NUL-terminated name per slot; a lone NUL is a slot left unloaded.
// clang-format off
inline constexpr char kEntryPointList[] =
    "glBindBuffer\0" "glBindBufferBase\0" "glBufferData\0" "\0"
    "glDeleteBuffers\0" "glGenBuffers\0" "\0"
    "glDrawArraysInstanced\0" "glDrawElementsInstanced\0" "\0"
    "glBindAttribLocation\0" "glDisableVertexAttribArray\0" "glEnableVertexAttribArray\0" "\0"
    "glVertexAttrib1f\0" "\0" "glVertexAttrib3f\0" "glVertexAttrib4f\0" "glVertexAttribPointer\0" "\0"
    "glActiveTexture\0" "glTexImage3D\0" "glGenerateMipmap\0" "\0"
    "glAttachShader\0" "glCompileShader\0" "glCreateProgram\0" "glCreateShader\0"
    "glDeleteProgram\0" "glDeleteShader\0" "glDetachShader\0" "glGetProgramInfoLog\0"
    "glGetProgramiv\0" "glGetShaderInfoLog\0" "glGetShaderiv\0" "glLinkProgram\0"
    "glShaderSource\0" "glUseProgram\0" "\0"
    "glGetUniformLocation\0" "glUniform1fv\0" "glUniform2fv\0" "glUniform3fv\0" "glUniform4fv\0"
    "glUniform1iv\0" "glUniform2iv\0" "glUniform3iv\0" "glUniform4iv\0" "\0" "\0"
    "glUniformMatrix4fv\0" "\0"
    "glBindFramebuffer\0" "\0" "glCheckFramebufferStatus\0" "glDeleteFramebuffers\0"
    "glDrawBuffers\0" "glFramebufferTexture2D\0" "glGenFramebuffers\0" "glFramebufferTextureLayer\0" "\0" "\0"
    "glBlendEquationSeparate\0" "glBlendFuncSeparate\0" "\0"
    "glBindVertexArray\0" "glGenVertexArrays\0" "\0" "\0" "\0";

// Name of list entry `slot` ("" for an unloaded slot).
constexpr std::string_view entryPointName(int slot) {
    const char* p = kEntryPointList;
    for (int i = 0; i < slot; ++i) p += std::string_view(p).size() + 1;
    return std::string_view(p);
}

// Slot of a named entry point in the list, or -1.
constexpr int loadedSlot(std::string_view name) {
    for (int i = 0; i < kLoadedSlotCount; ++i)
        if (entryPointName(i) == name) return i;
    return -1;
}

constexpr int countNamedSlots() {
    int named = 0;
    for (int i = 0; i < kLoadedSlotCount; ++i) named += entryPointName(i).empty() ? 0 : 1;
    return named;
}
static_assert(countNamedSlots() == kLoadedNameCount);
// clang-format on
static_assert(
    sizeof(kEntryPointList) - 1 ==
        [] {
            std::size_t bytes = 0;
            for (int i = 0; i < kLoadedSlotCount; ++i) bytes += entryPointName(i).size() + 1;
            return bytes;
        }(),
    "the packed list holds exactly 70 slots");

#define VELORIN_GL_DECLARE_LOADED(fn, type)            \
    using T_##fn = type;                               \
    inline constexpr int kSlot_##fn = loadedSlot(#fn); \
    static_assert(kSlot_##fn >= 0, #fn " is in the list");
VELORIN_GL_LOADED_FUNCTIONS(VELORIN_GL_DECLARE_LOADED)
#undef VELORIN_GL_DECLARE_LOADED

#define VELORIN_GL_DECLARE_LINKED(fn) using T_##fn = decltype(&::fn);
VELORIN_GL_LINKED_FUNCTIONS(VELORIN_GL_DECLARE_LINKED)
#undef VELORIN_GL_DECLARE_LINKED

#define VELORIN_GL_LINKED_ENUM(fn) kSlot_##fn,
enum LinkedSlot : int {
    kLinkedBefore = kLoadedSlotCount - 1,
    VELORIN_GL_LINKED_FUNCTIONS(VELORIN_GL_LINKED_ENUM) kSlotCount
};
#undef VELORIN_GL_LINKED_ENUM

// Every function the device calls, by slot.
extern GlProc gSlots[kSlotCount];

// Name of any slot, loaded or linked ("" for an unloaded list slot).
const char* slotName(int slot);

}  // namespace glapi

// The function in a slot, with its own type: GL_CALL(glEnable)(GL_BLEND).
#define GL_CALL(fn) (reinterpret_cast<::velorin::glapi::T_##fn>(::velorin::glapi::gSlots[::velorin::glapi::kSlot_##fn]))

}  // namespace velorin
