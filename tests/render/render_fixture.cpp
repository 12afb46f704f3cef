/*
 * Gives render tests a ready device, small meshes, programs and targets to draw with, and ways to
 * check the result by pixels or by logged GL calls. SetUp prepares the context, the entry points
 * and the GL state before the device, and the helpers then work through that one device. A typical
 * test builds a quad and a program, draws into a colour target, and reads it back or passes its
 * expected calls to compareCallLog.
 */
#include "render_fixture.h"
#include "platform/gl_lookup.h"

#include <cstring>
#include <string>

#include "render/diagnostics/gl_inspect.h"
#include "render/diagnostics/readback.h"
#include "render/gl_proc.h"
#include "render/offscreen_target.h"

namespace velorin {

const char* const kQuadVertexShader = R"(#version 460
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

const char* const kColourFragmentShader = R"(#version 460
uniform vec4 colour;
out vec4 fragColour;
void main() { fragColour = colour; }
)";

namespace {

// The name matches the input of kQuadVertexShader; two floats make the stride of 8 bytes used in
// makeQuadMesh.
const VertexAttributeDesc kPositionLayout[] = {{"position", 2, kAttributeFloat}};

}  // namespace

// The order matters: GL functions need a context, and the reset must precede init. A failed ASSERT
// returns here, and the test body is then skipped.
void RenderDeviceTest::SetUp() {
    ASSERT_TRUE(ensureGlContext());
    ASSERT_TRUE(loadGlEntryPoints(lookupGlProc));
    resetGlStateToInitial();
    ASSERT_TRUE(device.init(lookupGlProc));
    initRasterStatePresets();
}

void RenderDeviceTest::TearDown() {
    // A test that leaves early on a failed ASSERT may still have the log running.
    stopGlCallLog();
    device.releaseTables();
}

MeshHandle RenderDeviceTest::makeQuadMesh(bool indexed) {
    // Two triangles, split as the mesh upload splits a quad. Indexed: two off-screen vertices come
    // first and the indices skip them.
    static const float kQuad[] = {-1, -1, 1, -1, -1, 1, 1, -1, 1, 1, -1, 1};
    static const float kPaddedQuad[] = {5, 5, 6, 6, -1, -1, 1, -1, 1, 1, -1, 1};
    // Indices 2, 3, 5 give (-1,-1), (1,-1), (-1,1), the first triangle of kQuad. Drawn without
    // indices, the first three vertices lie on one line and cover nothing, so only the upper right
    // half would fill.
    static const uint32_t kIndices[] = {2, 3, 5, 3, 4, 5};
    static_assert(sizeof kQuad / (2 * sizeof(float)) == kQuadVertexCount && sizeof kIndices / 4 == kQuadVertexCount);
    const MeshHandle mesh = device.createMesh();
    if (indexed)
        device.setMeshData(mesh, glenum::kTriangles, kPositionLayout, 1, 8, sizeof kPaddedQuad, kPaddedQuad,
                           sizeof kIndices, kIndices);
    else
        device.setMeshData(mesh, glenum::kTriangles, kPositionLayout, 1, 8, sizeof kQuad, kQuad, 0, nullptr);
    return mesh;
}

ProgramHandle RenderDeviceTest::makeProgram(const char* vertexSource, const char* fragmentSource) {
    const ProgramHandle program = device.createProgram();
    ShaderSource sources[2] = {{glenum::kVertexShader, vertexSource}, {glenum::kFragmentShader, fragmentSource}};
    device.buildProgram(program, sources);
    return program;
}

OffscreenTarget RenderDeviceTest::makeColourTarget(int width, int height) {
    OffscreenTarget target;
    const TextureFormat formats[] = {kTextureRgba8};
    target.init(device, width, height, 1, nullptr, formats);
    return target;
}

std::vector<uint8_t> RenderDeviceTest::readPixels(FramebufferHandle framebuffer, int width, int height) {
    // The cast comes first so that the whole product is computed in size_t; 16 x 16 needs 1024
    // bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // The framebuffer stays bound after the read.
    device.bindFramebuffer(framebuffer);
    finishGpuWork();
    readFramebufferRgba8(0, 0, width, height, pixels.data());
    return pixels;
}

// Lengths are compared first, so a missing or extra call is reported as a count and not as a
// mismatch further on.
std::string compareCallLog(const std::vector<ExpectedCall>& expected) {
    std::string problem;
    if (glCallLogSize() != static_cast<int>(expected.size())) {
        problem = "expected " + std::to_string(expected.size()) + " calls, got " + std::to_string(glCallLogSize());
    } else {
        for (size_t i = 0; i < expected.size() && problem.empty(); ++i) {
            const GlCallRecord& call = glCallLogAt(static_cast<int>(i));
            if (std::strcmp(glCallName(call), expected[i].name) != 0) {
                problem = "call " + std::to_string(i) + " is " + glCallName(call) + ", expected " + expected[i].name;
                break;
            }
            // At most four arguments are compared, exactly, as doubles. If several differ, the
            // message names the last one.
            for (size_t k = 0; k < expected[i].args.size() && k < 4; ++k)
                if (call.args[k] != expected[i].args[k])
                    problem = "call " + std::to_string(i) + " (" + expected[i].name + ") argument " +
                              std::to_string(k) + " differs";
        }
    }
    if (!problem.empty()) problem += "\nlog: " + describeGlCallLog();
    return problem;
}

}  // namespace velorin
