#pragma once

#include <cstdint>
#include <vector>

#include "render/diagnostics/gl_call_log.h"
#include "render/offscreen_target.h"
#include "render/render_device.h"
#include "support/gl_fixture.h"

namespace velorin {

// GL enum values the tests look for in the call log.
namespace gltest {
inline constexpr unsigned kCullFace = 0x0B44;
inline constexpr unsigned kDepthTest = 0x0B71;
inline constexpr unsigned kBlend = 0x0BE2;
inline constexpr unsigned kClipDistance0 = 0x3000;
inline constexpr unsigned kCubeMapSeamless = 0x884F;
inline constexpr unsigned kPolygonOffsetFill = 0x8037;
inline constexpr unsigned kFramebuffer = 0x8D40;
inline constexpr unsigned kArrayBuffer = 0x8892;
inline constexpr unsigned kElementArrayBuffer = 0x8893;
inline constexpr unsigned kUnsignedInt = 0x1405;
inline constexpr unsigned kColorAttachment0 = 0x8CE0;
inline constexpr unsigned kDepthAttachment = 0x8D00;
inline constexpr unsigned kTextureMaxAnisotropy = 0x84FE;
inline constexpr unsigned kDepthFunc = 0x0B74;
inline constexpr unsigned kDepthWritemask = 0x0B72;
inline constexpr unsigned kArrayBufferBinding = 0x8894;
inline constexpr unsigned kElementArrayBufferBinding = 0x8895;
inline constexpr unsigned kTextureBinding2D = 0x8069;
inline constexpr unsigned kFramebufferBinding = 0x8CA6;
inline constexpr unsigned kCurrentProgram = 0x8B8D;
}  // namespace gltest

// A fresh device over the shared test context, with GL put back to its initial state first so the
// device's caches start out true. The call log is off unless a test starts it.
class RenderDeviceTest : public GlTest {
protected:
    RenderDevice device{};

    void SetUp() override;
    void TearDown() override;

    // A square over the whole viewport as two triangles (kQuadVertexCount vertices or indices),
    // (x, y) floats per vertex; indexed meshes hold two unused vertices first, so a draw that
    // ignored the indices would show.
    MeshHandle makeQuadMesh(bool indexed);
    static constexpr int kQuadVertexCount = 6;
    ProgramHandle makeProgram(const char* vertexSource, const char* fragmentSource);
    // An RGBA8 offscreen target of the given size.
    OffscreenTarget makeColourTarget(int width, int height);
    // RGBA8 pixels of a device framebuffer, bottom row first.
    std::vector<uint8_t> readPixels(FramebufferHandle framebuffer, int width, int height);
};

// Position-only vertex shader for the quads above.
extern const char* const kQuadVertexShader;
// Writes `uniform vec4 colour`.
extern const char* const kColourFragmentShader;

// One record of the log: name and leading arguments.
struct ExpectedCall {
    const char* name;
    std::vector<double> args;
};
// Empty string when the log holds exactly these calls (arguments compared as far as given), else a
// description of the difference.
std::string compareCallLog(const std::vector<ExpectedCall>& expected);

}  // namespace velorin
